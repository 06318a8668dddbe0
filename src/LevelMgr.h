// The player's shared state: wallet, car keys, crew, account, tutorial flags, the run's combat state and stat formulas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "socketNetwork/STURCT_NETWORK/STRUCT_TIME_STAMP.h"
#include "struct/STRUCT_RANK_USER.h"

namespace fw {

// Holds its state in static fields and cannot be instantiated. The fields are public and unguarded
// by a lock, so code on another thread must not touch them at the same time. Writing a field
// directly skips the caps and label updates that setters such as setGranadeCnt and setBoosterCnt
// apply.
class LevelMgr {
 public:
  LevelMgr() = delete;

  // ---- Wallet ----
  static inline int32_t g_CashMoney = 0;
  static inline int32_t g_Diamond = 0;

  // ---- Car keys ----
  static inline std::vector<int32_t> g_vecCarKey;  // 0 empty, 10..40 normal, 50 gold
  static inline int32_t g_basicKeyPlayCnt = 5;
  static inline int32_t g_extraKeyCnt = 0;
  static inline int32_t g_goldKeyIdxCnt = 1;
  static inline int32_t g_lastKeyUseNum = 0;
  // Adds one coin to the result of getAddCoinWhenGoldKey.
  static inline bool g_goldKeyStage = false;
  static inline bool g_usingGameTicket = false;
  static constexpr int32_t KEY_CHARGE_TIME_MS = 60 * 5;  // seconds per free key (60 x Assets::KeyChargeDelay)
  // Counted in seconds although the constant's name ends in MS; it starts at 60 x 5 = 300.
  static inline int32_t g_KeyRemainTimeSec = KEY_CHARGE_TIME_MS;
  // Server time stamps of the key countdown and of the server's clock; nothing fills or reads them.
  static inline STRUCT_TIME_STAMP g_KeyRemainTime;
  static inline STRUCT_TIME_STAMP g_ServerTime;
  // init gives the keys the values 10, 20 and so on up to this count times 10, so a sixth key
  // would receive 60, outside the normal and gold values.
  static constexpr int32_t MAX_VISIBLE_KEY = 5;
  static constexpr int32_t MAX_TIME_GAME_TICKET_CNT = 5;
  static constexpr int32_t MAX_CASH_GAME_TICKET_CNT = 5;

  // ---- Current crew ----
  static inline int32_t g_curMainDriverID = 0;
  // Finds the driver's catalogue record, while g_curMainDriverID finds the enchant number; change
  // the two together or the energy sum mixes two drivers.
  static inline int32_t g_curMainDriverIdx = 0;
  static inline int32_t g_curAsistCharID = 0;
  // Goes with g_curAsistCharID in the same way, through dic_asistItemIdx.
  static inline int32_t g_curAsistCharIdx = 0;

  // ---- Account identity and login token ----
  static inline std::string g_UDID;
  static inline std::optional<std::string> saveid;
  static inline std::string g_guestUDID;
  static inline bool g_isSaveGuestPlay = false;
  static inline bool g_isGuestPlay = false;
  static inline std::vector<uint8_t> g_token;
  // Holds the text "null" when there is no token, so testing for an empty string does not detect
  // that case.
  static inline std::string g_tokenString = "null";

  // ---- Tutorial, hint and first-login state ----
  static inline int32_t m_tutorialClearState = 0;
  static inline int32_t m_FristLoginState = 0;
  static inline int32_t m_tutorialBuyOneChance = 0;
  static inline bool m_tutoNoSpawnMonState = false;
  static inline bool g_isAutoPlay = true;  // auto mode of the run; kept in the profile
  static inline int32_t g_avoidGranadeCnt = 0;
  static inline int32_t g_avoidC4Cnt = 0;
  static inline int32_t g_tutoEneryItemCnt = 0;
  static inline int32_t g_tutoItemBoxCnt = 0;
  static inline int32_t saveC4BombTutorialCnt = 0;
  static inline int32_t saveTurnelTutorialState = 0;
  static inline int32_t saveDieTutorialState = 0;
  // 0 pending, 1 a gold box was earned, 2 done. It starts as done and changes on loading only when
  // the tutorial store has content.
  static inline int32_t saveGachaTutorialState = 2;
  // Kept in the tutorial store beside the hint flags; a negative stored number is outside the
  // range asked for on loading.
  static inline int32_t g_angryPower = 0;
  static inline bool saveJailCarScript = false;

  // ---- Start items for the next run ----
  static constexpr int32_t MAX_ITEM_SLOT = 8;
  static constexpr int32_t specialItem = 10000;
  static inline bool g_isBumper = false;
  static inline bool g_isBoosterTimeUp = false;
  static inline bool g_isBigTire = false;
  // Has an effect on coins only through g_startItemDoubleCoin, which reset derives from it.
  static inline bool g_isGetDoubleCoin = false;
  static inline bool g_isGetDoubleExp = false;
  // 0 is a free slot. setSlotItem fills from the front and keeps item numbers unique; code writing
  // here directly has to keep both rules.
  static inline std::vector<int32_t> g_arrItemSlot = std::vector<int32_t>(MAX_ITEM_SLOT, 0);
  // Parallel to the pet inventory: entry i belongs to pet slot i, and init creates one false for
  // each slot.
  static inline std::vector<bool> g_vecIsPatCheck;

  // ---- Other player fields ----
  static inline int32_t g_allSumStageClearMoneyLocal = 0;
  static inline int32_t g_expandItemPrice = 0;
  static inline int32_t g_price_buyItemNumber = 0;
  static inline int32_t g_inviteInfo = 0;
  static inline bool g_UseBankLevel = false;
  static inline bool g_tutoRewardGetState = false;
  static inline int32_t g_allSumStageClearMoney = 0;

  // ---- Store names ----
  static inline const std::string saveSharedData = "fennowhirlSaveData5";
  static inline const std::string saveID = "saveID3";
  // Names the store shared by saveLocalData and loadLocalData. Under a changed name loading would
  // open another store and no longer find the hints saved before.
  static inline const std::string saveTutorial = "tutorialData";
  static inline const std::string saveSchoolAndFriendList = "schoolfrienddata";

  // ---- Tables (built by init) ----
  // Four ranking rows that no ranking uses.
  static inline std::vector<STRUCT_RANK_USER> g_rankInfo;
  static inline std::vector<int32_t> arrlevelUpExp;  // experience from level L to L + 1 at entry L - 1
  // A car gains no level past this one.
  static constexpr int32_t MAX_CAR_LEVEL = 81;
  // The experience from `level` to the next; 0 for a level outside the table.
  static int32_t levelUpExp(int32_t level);
  static inline std::vector<int32_t> g_arrRulletPrice;  // gun-upgrade roulette price by gun level

  // ---- Coin count-up, coin series, death sounds ----
  static inline int32_t g_oldCoinCnt = 0;
  // Falls back to 0 only when getCoinComboSoundNum is asked after a pause, so between coins it can
  // still hold the count of a finished series.
  static inline int32_t g_getCoinComboSoundNum = 0;
  // In milliseconds of the general game clock, not of the lap clock that can be paused.
  static inline int32_t g_getCoinComboLastTime = 0;
  // shakeMonDieSound works with a fixed 9 entries, so a shorter list would be indexed past its end
  // and the extra entries of a longer one would not be shuffled.
  static inline std::vector<int32_t> m_arrMonDieSound = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Position of the next sound, kept below the list's size by getMonSoundIdx. reset shuffles the
  // list without moving it, so a run can begin in the middle of a round.
  static inline int32_t m_MonCurIdx = 0;
  static inline bool m_comboCoinResetStart = false;
  // The number at which one temporary coin counter carries into the next.
  static constexpr int32_t MAX_TEMP_COIN_CNT = 50;
  // The plain total. The three counters below split the same amount as 2500 x the third + 50 x the
  // second + the first: 130 coins are 0, 2 and 30.
  static inline int32_t g_TempCoinIdx = 0;
  static inline int32_t g_TempCoinLastIdx = 0;
  static inline int32_t g_TempCoin10LastIdx = 0;
  static inline int32_t g_TempCoin100LastIdx = 0;

  // ---- Run: result and life ----
  static inline int32_t g_inGameCoin = 0;
  static inline int32_t g_lostinGameCoin = 0;
  static inline int32_t g_inGameExp = 0;
  static inline int32_t g_rewardGachaDiamondCnt = 0;
  static inline bool g_isDie = false;
  static inline bool g_isStageClear = false;
  static inline bool g_isSaveRecord = false;
  static inline bool g_isLiveChance = false;
  // Set back to 1 at each reset, so what is left over from one run is not carried into the next.
  static inline int32_t g_isLiveChanceCnt = 1;
  static inline bool g_gameoverScenePassState = false;
  static inline bool g_isEnergyZero = false;
  static inline int32_t g_groundfps = 30;
  static inline int32_t g_DieShakeCarTime = 0;
  static inline int32_t m_PlayerHp = 0;
  static constexpr int32_t m_startHp = 1;

  // ---- Run: lap time and road ----
  static inline int32_t g_stageLapTime = 0;
  static inline int32_t g_stageCurLapTime = 0;
  // The lap clock's reading when the run began, equal to g_stageLapTime right after reset.
  static inline int32_t g_stageStartLapTime = 0;
  static constexpr int32_t STAGELAPTIME_INCREASE = 3000;
  // Ten entries that reset sets to 0 in place, keeping the length given here.
  static inline std::vector<int32_t> g_vecStageClearLapTime = std::vector<int32_t>(10, 0);
  static inline int32_t g_curStageSumClearLapTime = 0;
  static inline int32_t g_stageGroundType = 0;
  static inline int32_t g_stageGroundSize = 0;

  // ---- Run: guns, ammunition and boosters ----
  static constexpr int32_t CAR_LVUP_PISTOL_POWER = 1;
  static constexpr int32_t CAR_LVUP_GRANADE_POWER = 5;
  static constexpr int32_t CAR_LVUP_SHOTGUN_POWER = 5;
  static constexpr int32_t CAR_LVUP_MACHINEGUN_POWER = 1;
  static inline int32_t g_curGunNumber = 0;
  // A copy made by setGun, without the bonuses that allSumGunDamage adds on top.
  static inline int32_t g_curGunDamage = 0;
  // An interval despite its name: it gets smaller as the car's level rises, and a smaller value
  // means faster fire.
  static inline int32_t g_curGunBulletSpeed = 0;
  // The last weapon other than the normal gun that setGun was given.
  static inline int32_t g_GunStack = 0;
  static inline int32_t g_oldGunNumber = 0;
  static inline int32_t g_oldGunStack = 0;
  static inline int32_t g_BulletCnt = 0;
  // Serves twice: as part of the bullet cap in addBulletCnt and as part of the starting count in
  // reset. Raising it by 5 raises both by 5.
  static inline int32_t g_BulletStartCnt = 10;
  static inline bool g_BulletFireState = false;
  static inline bool g_BulletFireOneTickState = false;
  static inline bool g_BulletCntIsZero = false;
  static inline bool g_BulletGetState = false;
  static inline int32_t g_GranadeCnt = 0;
  static inline int32_t g_GranadeCurCnt = 0;
  static constexpr int32_t g_GranadeMaxCnt = 5;
  static inline std::vector<bool> g_GranadeFireState = std::vector<bool>(g_GranadeMaxCnt, false);
  static inline int32_t g_GranadeMaxUpCnt = 0;
  static inline int32_t g_GranadeHaveStarting = 0;
  static inline int32_t g_MissileCnt = 0;
  // Unsigned, so subtracting below 0 would give a huge count instead of a negative one; test for 0
  // before taking one away.
  static inline uint32_t g_BoosterItemCnt = 0;
  static inline int32_t g_boosterStartContinueTime = 6000;
  static inline int32_t g_boosterStartContinueTime2 = 7000;
  static inline bool m_bBoosterSpeedArrow = false;

  // ---- Run: hits on the car ----
  static inline bool m_CollState = false;
  static inline int32_t m_CollTime = 0;
  static inline int32_t m_BulletCollPower = 0;
  static inline bool m_GranadeCollState = false;
  static inline int32_t m_GranadeCollTime = 0;
  static inline int32_t m_MonGranadePower = 0;
  static inline bool m_EnemyGranadeBomb = false;
  static inline bool m_MissileBombState = false;
  static inline int32_t m_MissileBombTime = 0;
  static inline int32_t g_slowMoveHero = 0;
  static inline int32_t g_C4GoldStill = 0;

  // ---- Run: damage and coin modifiers ----
  static inline int32_t g_inviteAddPower = 0;
  // Rewritten by each allSumGunDamage call to the pet's buff or 0, so a value set from outside
  // does not last.
  static inline int32_t g_BulletMinPower = 0;
  // A chance from 0 to 100. At 100 or more the bonus applies to every hit, as the draw stays below
  // 100.
  static inline int32_t g_BulletMinPowerPercent = 0;
  static inline int32_t g_BulletRedHpPower = 0;
  static inline int32_t g_BulletComboPower = 0;
  static inline int32_t g_BulletComboAddDamage = 0;
  static inline int32_t g_eventDoubleCoin = 1;
  // A factor and not a flag: 1 for normal coins, 2 for doubled ones.
  static inline int32_t g_startItemDoubleCoin = 1;
  static inline int32_t g_getItemDoubleEffect = 0;

  // ---- Run: kill combos, tunnel and coin trains ----
  static inline int32_t _nKillCombo = 0;
  static inline int32_t _nKillCnt = 0;
  static inline bool _bKillComboState = false;
  static inline int32_t _nKillComboTime = 0;
  static inline int32_t _nKillComboTurnel = 0;
  static inline int32_t _nKillComboCoinTurnel = 0;
  static inline int32_t _nKillComboCoinTurnelMax = 0;
  static inline int32_t _nKillComboTurnelTime = 0;
  static inline int32_t _nKillComboTurnelTime2 = 0;
  static inline bool m_turnelIn = false;
  static inline bool m_turnelInAllBlack = false;
  static inline int32_t m_turnelInTime = 0;
  static inline bool m_turnelItemCreateState = false;
  static inline bool m_turnelWhiteOverlap = false;
  static inline bool g_luckyCarState = false;
  static inline bool m_MonsterCoinPosNewAim = false;
  static inline double m_MonsterCoinPosRanNum = 0;
  static inline int32_t _MoveDir = 1;
  static inline double g_startCoinComboMove = 0;

  // ---- Car and crew values copied for the run ----
  static inline int32_t g_pistolCritical = 0;
  static inline int32_t g_machineCritical = 0;
  static inline int32_t g_shotgunCritical = 0;
  static inline int32_t g_granadeCritical = 0;
  static inline int32_t g_granadeitemboxUp = 0;
  static inline int32_t g_machineitemboxUp = 0;
  static inline int32_t g_shotgunitemboxUp = 0;
  static inline int32_t g_makeCoinAttack = 0;
  static inline int32_t g_criticalPer = 0;
  static inline int32_t g_coinGetEasySkill = 0;
  static inline int32_t g_bulletSpeedSkill = 0;
  static inline int32_t g_bulletSpeedSkillVal = 0;
  static inline int32_t g_counterGranadeAttackState = 0;
  static inline int32_t g_redHpBulletPowerUp = 0;
  static inline int32_t g_damagePerSec = 0;
  static inline int32_t g_patAddExp = 0;
  // The upper end of the random pet coins, itself not reached; the lower end is
  // g_patBuffAddCoinMin.
  static inline int32_t g_patBuffAddCoin = 0;
  // 0 switches the pet's coins off, even when g_patBuffAddCoin is set.
  static inline int32_t g_patBuffAddCoinMin = 0;

  // ---- Equipment sums (written by the sum operations) ----
  static inline int32_t g_pistolPowerUp = 0, g_pistolPowerUp2 = 0, g_pistolPowerUp3 = 0, g_pistolPowerUpSum = 0;
  // In each of these groups the first field is the driver's part, the second the assistant's and
  // the third the car's; the sum is what the damage formulas read.
  static inline int32_t g_shotgunPowerUp = 0, g_shotgunPowerUp2 = 0, g_shotgunPowerUp3 = 0, g_shotgunPowerUpSum = 0;
  static inline int32_t g_machinegunPowerUp = 0, g_machinegunPowerUp2 = 0, g_machinegunPowerUp3 = 0,
                        g_machinegunPowerUpSum = 0;
  static inline int32_t g_granadePowerUp = 0, g_granadePowerUp2 = 0, g_granadePowerUp3 = 0, g_granadePowerUpSum = 0;
  // Here the third part comes from the pet and not from the car, and each part is already
  // multiplied by 1 plus its enchant number.
  static inline int32_t g_energyUp = 0, g_energyUp2 = 0, g_energyUp3 = 0, g_energyUpSum = 0;
  // Keeps the last result of getCarLevelDamage, whichever weapon number that was for.
  static inline int32_t g_curCarLevelDamage = 0;

  // ---- Other run fields ----
  static constexpr int32_t m_EnemyHpMaxUI = 200;
  // Grows by the same amounts as g_inGameCoin but is a separate counter, so it can be set back
  // without touching the coins of the run.
  static inline int32_t g_inLevelUpGameCoinCnt = 0;
  static inline std::vector<int32_t> g_vecRankClearLapTime = std::vector<int32_t>(10, 0);
  static inline bool m_CreateCoinFromHp = false;
  static inline int32_t m_EnemyHp = 0;
  static inline bool m_comboCoinResetStop = false;
  static inline int32_t g_PlayerGoalDistance = 0;

  // ---- Start-up and small stores ----
  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  // Meant for one call on empty tables. A second call without resetState before it appends the
  // prices, keys and experience needs once more, giving ten keys instead of five.
  static void init();
  static void tutorialInit();
  // Writes the tutorial state under "tutorialState" into its store and flushes at once.
  static void saveTutorialState();
  // Writes the five hint values together, so load them before the first save or the stored ones
  // are replaced by the starting values.
  static void saveLocalData();
  static void loadLocalData();
  static void saveToken();
  static void loadToken();
  static void saveSchoolFriendRequest();
  static void loadSchoolFriendRequest();

  // ---- Weapon and bonus formulas ----
  static int32_t getStatPistol();
  static int32_t getStatShotgun();
  static int32_t getStatMachinegun();
  static int32_t getStatGranade();
  static int32_t getGranadeDamage();
  static int32_t getStatPistolSpeed();
  static int32_t getStatShotgunSpeed();
  static int32_t getStatMachinegunSpeed();
  static void setGun(int32_t val);
  static int32_t allSumGunDamage();
  static int32_t getSumPistolPower();
  static int32_t getSumShotgunPower();
  static int32_t getSumMachinegunPower();
  static int32_t getSumGranadePower();
  static int32_t getSumEneryUp();
  // Has to be called on its own after an equipment change, as checkItemChangeStat leaves it out.
  static int32_t getSumGranadeHaveStarting();
  // Run this before setGun when the crew or car changes; in the other order the gun copies damage
  // based on the old sums.
  static void checkItemChangeStat();
  static void setGranadeCnt(int32_t val);
  static void addBulletCnt(int32_t val);
  static void setBoosterCnt(int32_t val);
  static void setInviteAddPower(int32_t friendCnt);
  static int32_t getEnableKeyCnt();
  static int32_t getAddCoinWhenGoldKey();
  static int32_t getStageLvGap();
  static int32_t getCarLevelDamage(int32_t weaponNum);
  static void setSlotItem(int32_t itemNumber);

  // ---- Experience, coins, speed, sounds ----
  static void addExp(int32_t val);
  // The default of 1 writes the label at once; any other amount starts the count-up. The wallet
  // and the run's coins are raised in both cases, with or without a label.
  static void addInGameCoin(int32_t addVal = 1);
  static void addGetCoinComboSoundNum(int32_t val);
  static int32_t getCoinComboSoundNum();
  static void update();
  static int32_t getCurSpeed() { return m_curSpeed; }
  // Lifts the value to the car's minimum but sets no upper limit: with a minimum of 40, 20 becomes
  // 40 while 130 stays 130. Until the first reset the minimum is 0.
  static void setCurSpeed(int32_t value) { m_curSpeed = value < m_myCarMinSpeed ? m_myCarMinSpeed : value; }
  static int32_t getNextUpSpeed() { return m_nextUpSpeed; }
  // Stored unchecked, so keeping the target between the car's minimum and maximum is up to the
  // caller.
  static void setNextUpSpeed(int32_t value) { m_nextUpSpeed = value; }
  static int32_t getNextUpAccelSpeed() { return m_nextUpAccelSpeed; }
  static void setNextUpAccelSpeed(int32_t value) { m_nextUpAccelSpeed = value; }
  static int32_t getMyCarMaxSpeed() { return m_myCarMaxSpeed; }
  static int32_t getMyCarMinSpeed() { return m_myCarMinSpeed; }
  static int32_t getSpeedBoosterStep1() { return m_SpeedBoosterStep1; }
  static int32_t getSpeedBoosterStep2() { return m_SpeedBoosterStep2; }
  static uint32_t getBoosterItemCnt() { return g_BoosterItemCnt; }
  static bool getComboCoinReset() { return m_comboCoinResetStart; }
  static void setComboCoinReset(bool value) { m_comboCoinResetStart = value; }
  static int32_t getTempComboCoin() { return m_TempComboGetCoin; }
  static void setTempComboCoin(int32_t value) { m_TempComboGetCoin = value; }
  static int32_t getComboCoin() { return m_comboGetCoin; }
  static void setComboCoin(int32_t value) { m_comboGetCoin = value; }
  static int32_t getComboCnt() { return m_comboCnt; }
  static void shakeMonDieSound();
  // Returns a value from the shuffled list, 1 to 9, and not a position in it. Each call moves on,
  // so ask once for each sound played.
  static int32_t getMonSoundIdx();
  // A negative amount takes money away; the balance stops at 0, so check getMoney before a payment
  // that must be covered in full.
  static void addMoney(int32_t add);
  static int32_t getMoney() { return m_money; }
  static void addTempCoinUI();
  static void delTempCoinUI();

  // ---- The run reset ----
  static void reset();

 private:
  // The enter-frame listener of the count-up, which removes itself once the label has reached the
  // total.
  static void frameCoinAdd();
  static void showCoinLabel(int32_t value);

  static inline const std::string saveTokenData = "saveToken";
  // update moves it step by step towards m_nextUpSpeed; setCurSpeed jumps to a value.
  static inline int32_t m_curSpeed = 0;
  static inline int32_t m_nextUpSpeed = 0;
  static inline int32_t m_nextUpAccelSpeed = 0;
  static inline int32_t m_myCarMinSpeed = 0;
  static inline int32_t m_myCarMaxSpeed = 0;
  static constexpr int32_t m_SpeedBoosterStep1 = 10;
  static constexpr int32_t m_SpeedBoosterStep2 = 20;
  // Separate from the wallet g_CashMoney: addMoney changes only this field and addInGameCoin only
  // the other.
  static inline int32_t m_money = 0;
  static inline int32_t m_comboGetCoin = 0;
  static inline int32_t m_TempComboGetCoin = 0;
  static inline int32_t m_comboCnt = 0;  // kill counter that only reset writes
};

}  // namespace fw
