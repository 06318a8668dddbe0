/*
 * Implements the static player state: building its tables, storing small flags and the login
 * token, working out weapon numbers from car and crew, and moving experience, coins and speed
 * during a run. resetState empties the fields and init then appends the tables, so that order
 * matters. Equipment changes flow through the getSum functions into the sum fields, which the
 * getStat formulas read; setGun copies a formula's result into the current-gun fields, and
 * allSumGunDamage adds the other bonuses to that copy. reset prepares a run and reads the tutorial
 * state, which therefore has to be loaded before it.
 */
#include "LevelMgr.h"

#include <climits>
#include <functional>
#include <memory>

#include "Assets.h"
#include "CarMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/ListenerKey.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "screens/InGame/InGame.h"

namespace fw {

using engine::num::add32;
using engine::num::mul32;
using engine::num::sub32;

namespace {

// Weapon kinds of the car's gun switch.
constexpr int32_t E_GUN_NORMAL = 0;
constexpr int32_t E_GUN_MACHINE = 1;
constexpr int32_t E_GUN_SHOT = 2;
// The kinds skip 3, so setGun(3) reaches its default case and keeps the damage and interval of the
// gun before.
constexpr int32_t E_GUN_MISSILE = 4;

int32_t gameTimer() { return engine::Clock::instance().nowMsInt(); }

// The lap clock: the milliseconds the lap-time animation clock has run, so it stands still while
// that clock is paused. It reads 0 before the play screen has made the clock.
int32_t lapTimer() {
  return Assets::LapTimeJuggler ? engine::num::toInt(Assets::LapTimeJuggler->elapsedTime() * 1000) : 0;
}

// With no car data selected the formulas read a default-constructed record instead of a null
// pointer. The record is static, so the returned reference stays valid after the call.
const CommonChar& common() {
  static const CommonChar none;
  return CarMgr::curCommonCarData ? *CarMgr::curCommonCarData : none;
}

// Level 1 stands in when no car is selected, which makes every "level - 1" term in the interval
// formulas 0.
int32_t carLevel() { return CarMgr::curSelectCar ? CarMgr::curSelectCar->curCarLevel : 1; }

// The catalogue records of the crew: main driver, assistant, and the car (or, for energy, the pet).
const STRUCT_ITEM_LIST* driverItem() {
  // The driver's index is first translated to a catalogue number through dic_driverItemIdx; the
  // car in carItem needs no such step because its id is the catalogue number itself.
  return StageMgr::getItemInfo(engine::num::lookup(StageMgr::dic_driverItemIdx, LevelMgr::g_curMainDriverIdx));
}
const STRUCT_ITEM_LIST* assistItem() {
  return StageMgr::getItemInfo(engine::num::lookup(StageMgr::dic_asistItemIdx, LevelMgr::g_curAsistCharIdx));
}
const STRUCT_ITEM_LIST* carItem() { return StageMgr::getItemInfo(CarMgr::g_curCarID); }

// Reads one bonus from a catalogue record through f. A null record counts as 0, so an empty crew
// place adds nothing to a sum.
template <class F>
int32_t fieldOf(const STRUCT_ITEM_LIST* item, F f) {
  return item ? f(*item) : 0;
}

// Keeps a firing interval at 1 or more, since car levels and assistant bonuses keep subtracting
// from it.
int32_t floorOne(int32_t v) { return v < 1 ? 1 : v; }

// Shortens by 20 per car level like the shotgun's interval, but starts from 700 instead of 900 and
// takes no assistant bonus. With a base delay of 150 and car level 11 it is 700 + 150 - 200 = 650.
int32_t missileInterval() {
  return sub32(add32(700, common().m_BulletFireDelaySpeed), mul32(20, sub32(carLevel(), 1)));
}

// A car level-up in a run: the play screen's show, the sound, the car's HP to its maximum and the
// missile gun.
void onCarLevelUp() {
  // The screen's show and the sound do not need a hero; the refill and the gun change do, so the
  // function leaves between the two when there is no screen or no hero yet.
  const auto& screen = Assets::inGame;
  if (screen) screen->onLevelUp();
  Assets::playSound("levelup");
  if (!screen || !screen->getHero()) return;
  Hero& hero = *screen->getHero();
  hero.setHP(hero.getMaxHP());
  if (const auto& gun = hero.getGunMgr()) gun->setWeapon(GunMgr::E_GUN_MISSILE);
}

// The play screen's grenade label.
void showGranadeLabel(int32_t count) {
  if (const auto& label = Assets::inGame->text_GranadeCnt) label->setText(std::to_string(count));
}

// The label belongs to the selected car's object, not to the play screen, so it can be absent
// while a run is on and has to be tested before each use.
bool hasCoinLabel() { return CarMgr::curSelectCar && CarMgr::curSelectCar->text_coinLoadage; }

// The play screen whose enter-frame event drives the coin count-up, and the count-up's listener key.
std::weak_ptr<engine::EventDispatcher> coinCountUpHost;
// The key is built from the address of coinCountUpHost, which gives attach and detach the same
// identity although the listener itself is a fresh lambda each time.
const engine::ListenerKey kCoinCountUpKey = engine::ListenerKey::of(&coinCountUpHost, 1);

// Does nothing to a screen that is already gone: the host is held weakly, so the count-up never
// keeps an old play screen alive. frameCoinAdd calls this from inside the very event it removes
// the listener from.
void detachCoinCountUp() {
  if (const auto host = coinCountUpHost.lock()) host->removeEventListener(engine::Event::ENTER_FRAME, kCoinCountUpKey);
  coinCountUpHost.reset();
}

// Attaches the count-up to the play screen's enter-frame event; a second attach has no effect.
void attachCoinCountUp(std::function<void()> step) {
  if (!Assets::inGame) return;
  // A count-up still attached to an earlier play screen is removed there first; otherwise two
  // screens could drive the same counter.
  if (coinCountUpHost.lock() != Assets::inGame) detachCoinCountUp();
  Assets::inGame->addEventListener(engine::Event::ENTER_FRAME, kCoinCountUpKey,
                                   [step = std::move(step)](engine::Event&) { step(); });
  // Remembered after attaching, because detachCoinCountUp can find the listener only through this
  // pointer.
  coinCountUpHost = Assets::inGame;
}

}  // namespace

// ---------------------------------------------------------------- start-up and small stores

void LevelMgr::resetState() {
  // Clearing the key, pet-check, price and experience tables here is what lets init append to them
  // again without doubling their entries. The fixed-size vectors are rebuilt at full length
  // instead, since other code indexes or fills them without init.
  g_CashMoney = 0;
  g_Diamond = 0;
  g_vecCarKey.clear();
  g_basicKeyPlayCnt = 5;
  g_extraKeyCnt = 0;
  g_goldKeyIdxCnt = 1;
  g_lastKeyUseNum = 0;
  g_goldKeyStage = false;
  g_usingGameTicket = false;
  g_KeyRemainTimeSec = KEY_CHARGE_TIME_MS;
  g_KeyRemainTime = {};
  g_ServerTime = {};
  g_curMainDriverID = 0;
  g_curMainDriverIdx = 0;
  g_curAsistCharID = 0;
  g_curAsistCharIdx = 0;
  g_UDID.clear();
  saveid.reset();
  g_guestUDID.clear();
  g_isSaveGuestPlay = false;
  g_isGuestPlay = false;
  g_token.clear();
  g_tokenString = "null";
  m_tutorialClearState = 0;
  m_FristLoginState = 0;
  m_tutorialBuyOneChance = 0;
  m_tutoNoSpawnMonState = false;
  g_isAutoPlay = true;
  g_avoidGranadeCnt = 0;
  g_avoidC4Cnt = 0;
  g_tutoEneryItemCnt = 0;
  g_tutoItemBoxCnt = 0;
  saveC4BombTutorialCnt = 0;
  saveTurnelTutorialState = 0;
  saveDieTutorialState = 0;
  // 2 means done, so the gacha hint stays off until loadLocalData reads a store that says
  // otherwise.
  saveGachaTutorialState = 2;
  g_angryPower = 0;
  saveJailCarScript = false;
  g_isBumper = false;
  g_isBoosterTimeUp = false;
  g_isBigTire = false;
  g_isGetDoubleCoin = false;
  g_isGetDoubleExp = false;
  g_arrItemSlot = std::vector<int32_t>(MAX_ITEM_SLOT, 0);
  g_vecIsPatCheck.clear();
  g_allSumStageClearMoneyLocal = 0;
  g_expandItemPrice = 0;
  g_price_buyItemNumber = 0;
  g_inviteInfo = 0;
  g_UseBankLevel = false;
  g_tutoRewardGetState = false;
  g_allSumStageClearMoney = 0;
  arrlevelUpExp.clear();
  g_arrRulletPrice.clear();
  g_rankInfo.clear();
  g_oldCoinCnt = 0;
  g_getCoinComboSoundNum = 0;
  g_getCoinComboLastTime = 0;
  m_arrMonDieSound = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  m_MonCurIdx = 0;
  m_comboCoinResetStart = false;
  g_TempCoinIdx = 0;
  g_TempCoinLastIdx = 0;
  g_TempCoin10LastIdx = 0;
  g_TempCoin100LastIdx = 0;
  g_inGameCoin = 0;
  g_lostinGameCoin = 0;
  g_inGameExp = 0;
  g_rewardGachaDiamondCnt = 0;
  g_isDie = false;
  g_isStageClear = false;
  g_isSaveRecord = false;
  g_isLiveChance = false;
  g_isLiveChanceCnt = 1;
  g_gameoverScenePassState = false;
  g_isEnergyZero = false;
  g_groundfps = 30;
  g_DieShakeCarTime = 0;
  m_PlayerHp = 0;
  g_stageLapTime = 0;
  g_stageCurLapTime = 0;
  g_stageStartLapTime = 0;
  g_vecStageClearLapTime = std::vector<int32_t>(10, 0);
  g_curStageSumClearLapTime = 0;
  g_stageGroundType = 0;
  g_stageGroundSize = 0;
  g_curGunNumber = 0;
  g_curGunDamage = 0;
  g_curGunBulletSpeed = 0;
  g_GunStack = 0;
  g_oldGunNumber = 0;
  g_oldGunStack = 0;
  g_BulletCnt = 0;
  g_BulletStartCnt = 10;
  g_BulletFireState = false;
  g_BulletFireOneTickState = false;
  g_BulletCntIsZero = false;
  g_BulletGetState = false;
  g_GranadeCnt = 0;
  g_GranadeCurCnt = 0;
  // One flag for each of the g_GranadeMaxCnt grenades; reset later only refills this vector and
  // relies on its length.
  g_GranadeFireState = std::vector<bool>(g_GranadeMaxCnt, false);
  g_GranadeMaxUpCnt = 0;
  g_GranadeHaveStarting = 0;
  g_MissileCnt = 0;
  g_BoosterItemCnt = 0;
  g_boosterStartContinueTime = 6000;
  g_boosterStartContinueTime2 = 7000;
  m_bBoosterSpeedArrow = false;
  m_CollState = false;
  m_CollTime = 0;
  m_BulletCollPower = 0;
  m_GranadeCollState = false;
  m_GranadeCollTime = 0;
  m_MonGranadePower = 0;
  m_EnemyGranadeBomb = false;
  m_MissileBombState = false;
  m_MissileBombTime = 0;
  g_slowMoveHero = 0;
  g_C4GoldStill = 0;
  g_inviteAddPower = 0;
  g_BulletMinPower = 0;
  g_BulletMinPowerPercent = 0;
  g_BulletRedHpPower = 0;
  g_BulletComboPower = 0;
  g_BulletComboAddDamage = 0;
  g_eventDoubleCoin = 1;
  g_startItemDoubleCoin = 1;
  g_getItemDoubleEffect = 0;
  _nKillCombo = 0;
  _nKillCnt = 0;
  _bKillComboState = false;
  _nKillComboTime = 0;
  _nKillComboTurnel = 0;
  _nKillComboCoinTurnel = 0;
  _nKillComboCoinTurnelMax = 0;
  _nKillComboTurnelTime = 0;
  _nKillComboTurnelTime2 = 0;
  m_turnelIn = false;
  m_turnelInAllBlack = false;
  m_turnelInTime = 0;
  m_turnelItemCreateState = false;
  m_turnelWhiteOverlap = false;
  g_luckyCarState = false;
  m_MonsterCoinPosNewAim = false;
  m_MonsterCoinPosRanNum = 0;
  _MoveDir = 1;
  g_startCoinComboMove = 0;
  g_pistolCritical = 0;
  g_machineCritical = 0;
  g_shotgunCritical = 0;
  g_granadeCritical = 0;
  g_granadeitemboxUp = 0;
  g_machineitemboxUp = 0;
  g_shotgunitemboxUp = 0;
  g_makeCoinAttack = 0;
  g_criticalPer = 0;
  g_coinGetEasySkill = 0;
  g_bulletSpeedSkill = 0;
  g_bulletSpeedSkillVal = 0;
  g_counterGranadeAttackState = 0;
  g_redHpBulletPowerUp = 0;
  g_damagePerSec = 0;
  g_patAddExp = 0;
  g_patBuffAddCoin = 0;
  g_patBuffAddCoinMin = 0;
  g_pistolPowerUp = 0;
  g_pistolPowerUp2 = 0;
  g_pistolPowerUp3 = 0;
  g_pistolPowerUpSum = 0;
  g_shotgunPowerUp = 0;
  g_shotgunPowerUp2 = 0;
  g_shotgunPowerUp3 = 0;
  g_shotgunPowerUpSum = 0;
  g_machinegunPowerUp = 0;
  g_machinegunPowerUp2 = 0;
  g_machinegunPowerUp3 = 0;
  g_machinegunPowerUpSum = 0;
  g_granadePowerUp = 0;
  g_granadePowerUp2 = 0;
  g_granadePowerUp3 = 0;
  g_granadePowerUpSum = 0;
  g_energyUp = 0;
  g_energyUp2 = 0;
  g_energyUp3 = 0;
  g_energyUpSum = 0;
  g_curCarLevelDamage = 0;
  g_inLevelUpGameCoinCnt = 0;
  g_vecRankClearLapTime = std::vector<int32_t>(10, 0);
  m_CreateCoinFromHp = false;
  m_EnemyHp = 0;
  m_comboCoinResetStop = false;
  g_PlayerGoalDistance = 0;
  m_curSpeed = 0;
  m_nextUpSpeed = 0;
  m_nextUpAccelSpeed = 0;
  m_myCarMinSpeed = 0;
  m_myCarMaxSpeed = 0;
  m_money = 0;
  m_comboGetCoin = 0;
  m_TempComboGetCoin = 0;
  m_comboCnt = 0;
}

void LevelMgr::init() {
  // Fifty prices, each 1.2 times the one before with the fraction cut off: 500, 600, 720, 864,
  // then 1036 from 1036.8. The rounded price is the base of the next step, so fractions do not
  // accumulate.
  g_arrRulletPrice.push_back(500);
  for (int i = 1; i < 50; ++i) g_arrRulletPrice.push_back(engine::num::toInt(g_arrRulletPrice.back() * 1.2));

  // Every pet slot starts with id 0 and enchant -1, except the first, which gets pet 400. The
  // check flags grow in step, one for each slot. resetState clears the flags but not PatStatMgr's
  // inventory, so a second init needs that list emptied as well.
  for (int32_t i = 0; i < PatStatMgr::MAX_PET_POOL; ++i) {
    STRUCT_PAT_STAT slot;
    slot.enchant = -1;
    slot.idx = 0;
    slot.id = i == 0 ? 400 : 0;
    PatStatMgr::g_vecPetInvenID.push_back(slot);
    g_vecIsPatCheck.push_back(false);
  }
  // Gives 10, 20, 30, 40 and 50: four normal keys and one gold key, all of them filled.
  for (int32_t i = 0; i < MAX_VISIBLE_KEY; ++i) g_vecCarKey.push_back((i + 1) * 10);
  g_rankInfo.assign(4, STRUCT_RANK_USER{});

  // The step between entries grows by 10 each time: 40, 90, 150, 220 and so on. Each entry is the
  // full need of one level, not a running total, because addExp puts the car's experience back to
  // 0 at a level-up. The 90 entries reach past MAX_CAR_LEVEL.
  arrlevelUpExp.push_back(40);
  for (int32_t i = 1; i < 90; ++i) arrlevelUpExp.push_back(arrlevelUpExp.back() + 40 + 10 * i);
}

void LevelMgr::tutorialInit() {
  const auto store = engine::LocalStore::open(saveSharedData);
  // A state for which readRanged gives no value becomes 0, which reset treats as a tutorial not
  // yet cleared.
  m_tutorialClearState = LocalSaveMgr::readRanged(store, "tutorialState", 0, 1).value_or(0);
}

void LevelMgr::saveTutorialState() {
  auto store = engine::LocalStore::open(saveSharedData);
  store.setInt("tutorialState", m_tutorialClearState);
  if (!store.flush()) log("tutorial state: the store could not be written");
}

void LevelMgr::saveLocalData() {
  auto store = engine::LocalStore::open(saveTutorial);
  store.setInt("saveC4BombTutorialCnt", saveC4BombTutorialCnt);
  store.setInt("saveTurnelTutorialState", saveTurnelTutorialState);
  store.setInt("angryPower", g_angryPower);
  store.setInt("saveDieTutorialState", saveDieTutorialState);
  store.setInt("saveGachaTutorialState", saveGachaTutorialState);
  store.flush();
}

void LevelMgr::loadLocalData() {
  const auto store = engine::LocalStore::open(saveTutorial);
  // An empty store leaves the fields as they are, so the gacha state keeps its starting 2. Once
  // the store holds something, a key that gives no value is read as 0 instead, which for the gacha
  // state means pending.
  if (store.size() == 0) return;
  // Not among the values saveLocalData writes, so a load starts it from false again.
  saveJailCarScript = false;
  saveC4BombTutorialCnt = LocalSaveMgr::readRanged(store, "saveC4BombTutorialCnt", 0, INT32_MAX).value_or(0);
  saveTurnelTutorialState = LocalSaveMgr::readRanged(store, "saveTurnelTutorialState", 0, 1).value_or(0);
  g_angryPower = LocalSaveMgr::readRanged(store, "angryPower", 0, INT32_MAX).value_or(0);
  saveDieTutorialState = LocalSaveMgr::readRanged(store, "saveDieTutorialState", 0, 1).value_or(0);
  // 0 pending, 1 a gold box was earned, 2 done.
  saveGachaTutorialState = LocalSaveMgr::readRanged(store, "saveGachaTutorialState", 0, 2).value_or(0);
}

void LevelMgr::saveToken() {
  auto store = engine::LocalStore::open(saveTokenData);
  store.setText("token", g_tokenString);
  // Flushed at once: a token left pending is lost when the process is killed.
  store.flush();
}

void LevelMgr::loadToken() {
  const auto store = engine::LocalStore::open(saveTokenData);
  // The text "null" stands for having no token, both for an empty store and for one without the
  // entry.
  g_tokenString = store.size() != 0 ? LocalSaveMgr::readText(store, "token").value_or("null") : "null";
}

void LevelMgr::saveSchoolFriendRequest() { engine::LocalStore::open(saveSchoolAndFriendList).flush(); }

void LevelMgr::loadSchoolFriendRequest() { (void)engine::LocalStore::open(saveSchoolAndFriendList); }

// ---------------------------------------------------------------- weapon and bonus formulas

int32_t LevelMgr::getStatPistol() { return add32(add32(3, common().price_CurLevel_PistolGun), g_pistolPowerUpSum); }

// Each shotgun upgrade level is worth 5 points on a base of 20: level 4 with an equipment sum of 6
// gives 20 + 6 + 20 = 46. The pistol and machine gun gain 1 point per level on bases of 3 and 2.
int32_t LevelMgr::getStatShotgun() {
  return add32(add32(20, g_shotgunPowerUpSum), mul32(5, common().price_CurLevel_ShotGun));
}

int32_t LevelMgr::getStatMachinegun() {
  return add32(add32(2, g_machinegunPowerUpSum), common().price_CurLevel_MachineGun);
}

int32_t LevelMgr::getStatGranade() { return getGranadeDamage(); }

// Reads g_granadePowerUpSum as last written, so getSumGranadePower has to run after a crew or car
// change before this value is right.
int32_t LevelMgr::getGranadeDamage() {
  return add32(add32(40, g_granadePowerUpSum), mul32(5, common().price_CurLevel_Granade));
}

// The result is a delay between shots, so smaller is faster. A base delay of 200, car level 11 and
// an assistant bonus of 10 give 200 - 30 - 10 = 160; whatever would fall below 1 becomes 1.
int32_t LevelMgr::getStatPistolSpeed() {
  const int32_t d = common().m_BulletFireDelaySpeed;
  return floorOne(sub32(sub32(d, mul32(3, sub32(carLevel(), 1))), DriverStatMgr::g_AssistPistolSpeed));
}

// Starts 900 above the car's base delay and loses 20 per car level: a base delay of 200 at level
// 11 without an assistant gives 1100 - 200 = 900.
int32_t LevelMgr::getStatShotgunSpeed() {
  const int32_t d = common().m_BulletFireDelaySpeed;
  return floorOne(sub32(sub32(add32(900, d), mul32(20, sub32(carLevel(), 1))), DriverStatMgr::g_AssistShotgunSpeed));
}

// Starts 50 below the car's base delay and then loses 3 per car level as the pistol does, so it
// meets the floor of 1 earlier than the pistol for equal assistant bonuses.
int32_t LevelMgr::getStatMachinegunSpeed() {
  const int32_t d = common().m_BulletFireDelaySpeed;
  return floorOne(sub32(sub32(sub32(d, 50), mul32(3, sub32(carLevel(), 1))), DriverStatMgr::g_AssistMachinegunSpeed));
}

// Copies the damage and interval as they are at this moment. An upgrade, level-up or equipment
// change afterwards reaches the current gun only through another call.
void LevelMgr::setGun(int32_t val) {
  // Taken before the switch to the new kind; setting the same gun twice therefore makes the old
  // and the current number equal.
  g_oldGunNumber = g_curGunNumber;
  switch (val) {
    case E_GUN_NORMAL:
      g_curGunDamage = getStatPistol();
      g_curGunBulletSpeed = getStatPistolSpeed();
      break;
    case E_GUN_MACHINE:
      g_curGunBulletSpeed = getStatMachinegunSpeed();
      g_curGunDamage = getStatMachinegun();
      break;
    case E_GUN_SHOT:
      g_curGunBulletSpeed = getStatShotgunSpeed();
      g_curGunDamage = getStatShotgun();
      break;
    case E_GUN_MISSILE:
      // The missile gun has no floor on its interval: from car level 44 on it is negative.
      g_curGunBulletSpeed = missileInterval();
      // The missile gun has no damage formula of its own and uses the shotgun's.
      g_curGunDamage = getStatShotgun();
      break;
    default:
      break;
  }
  // Remembers the last special weapon; going back to the normal gun leaves it in place.
  if (val != E_GUN_NORMAL) g_GunStack = val;
  g_curGunNumber = val;
}

// Adds the chance-based pet bonus, the gun's copied damage and the other bonuses. Each call with
// an active pet buff draws again, so two calls for one shot can give different results and the
// value should be kept if it is needed twice.
int32_t LevelMgr::allSumGunDamage() {
  if (Pat::g_patBuffDamage > 0) {
    const double r = engine::Random::instance().next() * 100;
    // The draw lies from 0 up to but below 100. At a percent of 30 a draw of 12 grants the buff
    // and one of 55 does not; at 0 the test can never pass.
    g_BulletMinPower = g_BulletMinPowerPercent > r ? Pat::g_patBuffDamage : 0;
  } else {
    g_BulletMinPower = 0;
  }
  return add32(
      add32(add32(add32(common().price_CurLevel_bulletPower, g_BulletMinPower), g_curGunDamage), g_BulletRedHpPower),
      g_inviteAddPower);
}

namespace {

// Writes the three part fields and the sum of one equipment bonus, and returns the sum.
int32_t sumInto(int32_t a, int32_t b, int32_t c, int32_t& p1, int32_t& p2, int32_t& p3, int32_t& sum) {
  p1 = a;
  p2 = b;
  p3 = c;
  sum = add32(add32(a, b), c);
  return sum;
}

}  // namespace

int32_t LevelMgr::getSumPistolPower() {
  auto f = [](const STRUCT_ITEM_LIST& i) { return i.pistolPowerUp; };
  return sumInto(fieldOf(driverItem(), f), fieldOf(assistItem(), f), fieldOf(carItem(), f), g_pistolPowerUp,
                 g_pistolPowerUp2, g_pistolPowerUp3, g_pistolPowerUpSum);
}

int32_t LevelMgr::getSumShotgunPower() {
  auto f = [](const STRUCT_ITEM_LIST& i) { return i.shotgunPowerUp; };
  return sumInto(fieldOf(driverItem(), f), fieldOf(assistItem(), f), fieldOf(carItem(), f), g_shotgunPowerUp,
                 g_shotgunPowerUp2, g_shotgunPowerUp3, g_shotgunPowerUpSum);
}

int32_t LevelMgr::getSumMachinegunPower() {
  auto f = [](const STRUCT_ITEM_LIST& i) { return i.machinegunPowerUp; };
  return sumInto(fieldOf(driverItem(), f), fieldOf(assistItem(), f), fieldOf(carItem(), f), g_machinegunPowerUp,
                 g_machinegunPowerUp2, g_machinegunPowerUp3, g_machinegunPowerUpSum);
}

// The driver's and assistant's extra grenade power counts only when their catalogue record is
// found; without one the whole term is 0. The car's term is its record alone.
int32_t LevelMgr::getSumGranadePower() {
  const STRUCT_ITEM_LIST* d = driverItem();
  const STRUCT_ITEM_LIST* a = assistItem();
  const int32_t driver = d ? add32(d->granadePowerUp, DriverStatMgr::g_DriverAddGranadePower) : 0;
  const int32_t assist = a ? add32(a->granadePowerUp, DriverStatMgr::g_AssistAddGranadePower) : 0;
  auto f = [](const STRUCT_ITEM_LIST& i) { return i.granadePowerUp; };
  return sumInto(driver, assist, fieldOf(carItem(), f), g_granadePowerUp, g_granadePowerUp2, g_granadePowerUp3,
                 g_granadePowerUpSum);
}

int32_t LevelMgr::getSumEneryUp() {
  // An item not owned has the enchant number -1, which makes its term 0.
  auto term = [](const STRUCT_ITEM_LIST* item, int32_t enchantNum) {
    return item ? mul32(item->energyUp, add32(1, enchantNum)) : 0;
  };
  // The record is found by the crew index but the enchant number by the crew ID, so both fields
  // have to name the same person. An energyUp of 10 with enchant number 2 gives 10 x 3 = 30.
  const int32_t driver = term(driverItem(), DriverStatMgr::getMainDriverEnchantNum(g_curMainDriverID));
  const int32_t assist = term(assistItem(), DriverStatMgr::getAssistDriverEnchantNum(g_curAsistCharID));
  const int32_t pet =
      term(StageMgr::getItemInfo(PatStatMgr::g_curPatID), PatStatMgr::getPetEnchantNum(PatStatMgr::g_curPatID));
  return sumInto(driver, assist, pet, g_energyUp, g_energyUp2, g_energyUp3, g_energyUpSum);
}

// Kept apart from the power sums: it stores only the total, and checkItemChangeStat does not
// refresh it.
int32_t LevelMgr::getSumGranadeHaveStarting() {
  auto f = [](const STRUCT_ITEM_LIST& i) { return i.granadeHaveStarting; };
  g_GranadeHaveStarting = add32(add32(fieldOf(driverItem(), f), fieldOf(assistItem(), f)), fieldOf(carItem(), f));
  return g_GranadeHaveStarting;
}

void LevelMgr::checkItemChangeStat() {
  // Before the catalogue is loaded no record would be found and sums worked out earlier would be
  // overwritten with zeros.
  if (StageMgr::dic_itemInfo.empty()) return;
  getSumPistolPower();
  getSumShotgunPower();
  getSumEneryUp();
  getSumMachinegunPower();
  getSumGranadePower();
}

// Replaces the count instead of adding to it. The cap is the upgrade level plus 5 plus the car's
// own extra: with level 3 and an extra of 1 it is 9, so setting 12 stores 9. The label shows the
// capped number.
void LevelMgr::setGranadeCnt(int32_t val) {
  g_GranadeCnt = val;
  const int32_t cap = add32(add32(common().price_CurLevel_granadeMaxCnt, 5), CarMgr::getCurGranadeMaxUp());
  if (g_GranadeCnt > cap) g_GranadeCnt = cap;
  if (Assets::inGame) showGranadeLabel(g_GranadeCnt);
}

// An upgrade level of 4 caps the bullets at 3 x 4 + 10 = 22. Only the upper end is limited; a
// negative val simply subtracts.
void LevelMgr::addBulletCnt(int32_t val) {
  g_BulletCnt = add32(g_BulletCnt, val);
  const int32_t cap = add32(mul32(3, common().price_CurLevel_bulletMaxCnt), g_BulletStartCnt);
  if (g_BulletCnt >= cap) g_BulletCnt = cap;
}

void LevelMgr::setBoosterCnt(int32_t val) {
  g_BoosterItemCnt = static_cast<uint32_t>(val);
  // Compared in 64 bits because the count is unsigned and the cap signed. Level 2 gives a cap of
  // 5. A negative val turns into a very large unsigned number and so also ends at the cap.
  const int64_t cap = static_cast<int64_t>(common().price_CurLevel_boosterMaxCnt) + 3;
  if (static_cast<int64_t>(g_BoosterItemCnt) > cap) g_BoosterItemCnt = static_cast<uint32_t>(cap);
}

// One friend gives 0, three give 2, and five or more give the highest bonus of 4; a count of 0 is
// lifted to 0 as well.
void LevelMgr::setInviteAddPower(int32_t friendCnt) {
  int32_t v = sub32(friendCnt, 1);
  if (v < 0) v = 0;
  if (v > 4) v = 4;
  g_inviteAddPower = v;
}

int32_t LevelMgr::getEnableKeyCnt() {
  int32_t n = 0;
  for (int32_t k : g_vecCarKey)
    if (k != 0) ++n;
  return n;
}

int32_t LevelMgr::getAddCoinWhenGoldKey() {
  int32_t p = 0;
  if (g_patBuffAddCoinMin != 0) {
    const double r = engine::Random::instance().next();
    // The pet's coins run from the minimum up to just below g_patBuffAddCoin, because the draw
    // stays below 1. With 2 and 5 a draw of 0.5 gives 2 + 1 = 3, and 5 itself is not reached.
    p = add32(g_patBuffAddCoinMin,
              engine::num::toInt(r * (static_cast<double>(g_patBuffAddCoin) - g_patBuffAddCoinMin)));
  }
  return g_goldKeyStage ? add32(1, p) : p;
}

int32_t LevelMgr::getStageLvGap() {
  const auto it = StageMgr::dic_bankData.find(StageMgr::g_CurStageIdx);
  if (it == StageMgr::dic_bankData.end()) {
    log("getStageLvGap() null.");
    return 0;
  }
  const int32_t idx = StageMgr::g_CurStageIdx;
  // A stage index outside the level list counts as level 0, which leaves no gap for any bank entry
  // whose minimum is 0 or more.
  const int32_t level =
      idx >= 0 && idx < static_cast<int32_t>(StageMgr::g_arrStageLevel.size()) ? StageMgr::g_arrStageLevel[idx] : 0;
  const int32_t gap = sub32(level, it->second.minlevel);
  return gap <= 0 ? 0 : gap;
}

// These numbers are not setGun's kinds. At car level 1 cases 0, 1 and 2 give 3, 40 and 20, the
// bases of the pistol, grenade and shotgun formulas. An unknown number returns the result of the
// previous call.
int32_t LevelMgr::getCarLevelDamage(int32_t weaponNum) {
  const int32_t L = carLevel();
  switch (weaponNum) {
    case 0:
      g_curCarLevelDamage = add32(L, 2);
      break;
    case 1:
      g_curCarLevelDamage = add32(mul32(L, 5), 35);
      break;
    case 2:
      g_curCarLevelDamage = add32(mul32(L, 5), 15);
      break;
    case 3:
      g_curCarLevelDamage = L;
      break;
    default:
      break;
  }
  return g_curCarLevelDamage;
}

// An item already in a slot is not added again, and when all slots are taken the new one is
// dropped without a signal to the caller. 0 marks a free slot, so it cannot serve as an item
// number.
void LevelMgr::setSlotItem(int32_t itemNumber) {
  for (int32_t v : g_arrItemSlot)
    if (v == itemNumber) return;
  for (int32_t& v : g_arrItemSlot) {
    if (v == 0) {
      v = itemNumber;
      return;
    }
  }
}

// ---------------------------------------------------------------- experience, coins, speed, sounds

int32_t LevelMgr::levelUpExp(int32_t level) {
  // The upper bound is the table's size, so before init has run each level gives 0.
  const auto& t = arrlevelUpExp;
  if (level < 1 || level > static_cast<int32_t>(t.size())) return 0;
  return t[static_cast<size_t>(level - 1)];
}

void LevelMgr::addExp(int32_t val) {
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  car->inLevelUpEXP = add32(car->inLevelUpEXP, val);
  g_inGameExp = add32(g_inGameExp, val);
  const int32_t need = levelUpExp(car->curCarLevel);
  car->nextCarLevelExp = sub32(need, car->inLevelUpEXP);
  // At the top level the experience keeps adding up but the remaining need is shown as 0, and the
  // return keeps the level-up below from running.
  if (car->curCarLevel >= MAX_CAR_LEVEL) {
    car->curCarLevel = MAX_CAR_LEVEL;
    car->nextCarLevelExp = 0;
    return;
  }
  // One call raises the car by one level at most and drops the surplus. At level 1 the need is 40:
  // 30 held plus 25 gained makes 55, the car becomes level 2 with 0 experience and 90 still to go.
  if (need <= car->inLevelUpEXP) {
    car->inLevelUpEXP = 0;
    car->curCarLevel += 1;
    car->nextCarLevelExp = levelUpExp(car->curCarLevel);
    // Comes last so that the screen and hero code it calls finds the car's new level and need
    // already written.
    onCarLevelUp();
  }
}

void LevelMgr::addInGameCoin(int32_t addVal) {
  // Taken before the coins are added, because this old total is where the count-up starts.
  g_oldCoinCnt = add32(StageMgr::g_coinLoadage, g_inGameCoin);
  g_CashMoney = engine::num::addSat32(g_CashMoney, addVal);
  g_inGameCoin = add32(g_inGameCoin, addVal);
  g_inLevelUpGameCoinCnt = add32(g_inLevelUpGameCoinCnt, addVal);
  if (!hasCoinLabel()) return;
  if (addVal == 1) {
    showCoinLabel(add32(StageMgr::g_coinLoadage, g_inGameCoin));
  } else {
    // Also while a count-up runs: a play screen made since then takes over the frames.
    attachCoinCountUp([] { frameCoinAdd(); });
  }
}

// Runs once per frame until the shown number passes the total. From 100 to 200 it shows 100, 140
// and 180 with a sound each; at 220 it shows the exact 200 and detaches. The total is read anew
// each frame, so coins earned meanwhile are included.
void LevelMgr::frameCoinAdd() {
  const int32_t total = add32(StageMgr::g_coinLoadage, g_inGameCoin);
  if (g_oldCoinCnt <= total) {
    showCoinLabel(g_oldCoinCnt);
    g_oldCoinCnt = add32(g_oldCoinCnt, 40);
    Assets::playSound("Coin");
  } else {
    showCoinLabel(total);
    detachCoinCountUp();
  }
}

void LevelMgr::showCoinLabel(int32_t value) {
  if (hasCoinLabel()) CarMgr::curSelectCar->text_coinLoadage->setText(std::to_string(value));
}

void LevelMgr::addGetCoinComboSoundNum(int32_t val) {
  g_getCoinComboSoundNum = add32(g_getCoinComboSoundNum, val);
  g_getCoinComboLastTime = gameTimer();
}

int32_t LevelMgr::getCoinComboSoundNum() {
  const int32_t now = gameTimer();
  // The series ends only when more than 400 ms have passed since the last coin; a gap of exactly
  // 400 continues it. Every 5 coins raise the step: 12 give step 2, and 30 or more stay at 5.
  if (sub32(now, g_getCoinComboLastTime) > 400) {
    g_getCoinComboLastTime = now;
    g_getCoinComboSoundNum = 0;
  }
  return g_getCoinComboSoundNum >= 30 ? 5 : g_getCoinComboSoundNum / 5;
}

// Climbs by 1 but drops by 10, and also climbs when equal to the target. With a target of 40 the
// speed goes 40, 41, 31, 32 and upwards again, so it moves around the target instead of resting on
// it. It writes the field directly, past setCurSpeed's minimum.
void LevelMgr::update() { m_curSpeed = m_curSpeed <= m_nextUpSpeed ? add32(m_curSpeed, 1) : sub32(m_curSpeed, 10); }

void LevelMgr::shakeMonDieSound() {
  for (int i = 8; i >= 0; --i) {
    // The index runs from 0 to 7: a draw of 0.5 gives 4.5 - 1 = 3.5, cut to 3. Since 8 is never
    // drawn, the first swap always moves the last entry away, so the sound that closed one round
    // does not close the next.
    int32_t j = engine::num::toInt(engine::Random::instance().next() * 9 - 1);
    if (j < 0) j = 0;  // a draw of exactly 0 would name the entry before the first
    std::swap(m_arrMonDieSound[static_cast<size_t>(i)], m_arrMonDieSound[static_cast<size_t>(j)]);
  }
}

int32_t LevelMgr::getMonSoundIdx() {
  // Read before the index moves on, because the wrap-around shuffles the array and would change
  // the entry.
  const int32_t v = m_arrMonDieSound[static_cast<size_t>(m_MonCurIdx)];
  if (++m_MonCurIdx >= static_cast<int32_t>(m_arrMonDieSound.size())) {
    m_MonCurIdx = 0;
    shakeMonDieSound();
  }
  return v;
}

void LevelMgr::addMoney(int32_t add) {
  m_money = add32(m_money, add);
  if (m_money <= 0) m_money = 0;
}

void LevelMgr::addTempCoinUI() {
  ++g_TempCoinIdx;
  // The three counters work like digits in base MAX_TEMP_COIN_CNT, which is 50, whatever the 10
  // and 100 in their names suggest. The 50th coin turns 49, 0 into 0, 1, and the 2500th raises the
  // third counter.
  if (++g_TempCoinLastIdx >= MAX_TEMP_COIN_CNT) {
    g_TempCoinLastIdx = 0;
    if (++g_TempCoin10LastIdx >= MAX_TEMP_COIN_CNT) {
      g_TempCoin10LastIdx = 0;
      ++g_TempCoin100LastIdx;
    }
  }
}

void LevelMgr::delTempCoinUI() {
  --g_TempCoinIdx;
  if (--g_TempCoinLastIdx < 0) {
    // Borrows from the next counter that is not 0. From 0, 0, 1 (2500 coins) one removal gives 49,
    // 49, 0, which is 2499; with nothing left to borrow from, the lowest counter stays at 0.
    if (g_TempCoin10LastIdx > 0) {
      g_TempCoinLastIdx = MAX_TEMP_COIN_CNT - 1;
      --g_TempCoin10LastIdx;
    } else if (g_TempCoin100LastIdx > 0) {
      g_TempCoinLastIdx = MAX_TEMP_COIN_CNT - 1;
      g_TempCoin10LastIdx = MAX_TEMP_COIN_CNT - 1;
      --g_TempCoin100LastIdx;
    } else {
      g_TempCoinLastIdx = 0;
    }
  }
}

// ---------------------------------------------------------------- the run reset

void LevelMgr::reset() {
  // Only the fields named here are set for the new run. The earned coins and experience and
  // g_isDie keep their values.
  g_BulletComboPower = 0;
  g_slowMoveHero = 0;
  g_C4GoldStill = 0;
  g_isLiveChance = false;
  g_isLiveChanceCnt = 1;
  Assets::g_stageClearSoundState = false;
  g_MissileCnt = 0;
  std::fill(g_vecStageClearLapTime.begin(), g_vecStageClearLapTime.end(), 0);
  g_isEnergyZero = false;
  g_luckyCarState = false;
  g_PlayerGoalDistance = 0;

  // The start is a reading of the lap clock and not 0, so a lap's length has to be taken as a
  // difference from it.
  g_stageLapTime = lapTimer();
  g_stageStartLapTime = g_stageLapTime;

  _bKillComboState = false;
  _nKillCombo = 0;
  _nKillCnt = 0;
  m_comboCnt = 0;

  // A player past the tutorial starts with boosters equal to the upgrade level, 3 below the cap,
  // and with two thirds of the upgradable bullets: level 4 gives 2 x 4 + 10 = 18 of 22. The
  // grenade count is left as it stands. During the tutorial all three start at 0.
  if (m_tutorialClearState == 1) {
    g_BoosterItemCnt = static_cast<uint32_t>(common().price_CurLevel_boosterMaxCnt);
    g_BulletCnt = add32(mul32(2, common().price_CurLevel_bulletMaxCnt), g_BulletStartCnt);
  } else {
    g_BoosterItemCnt = 0;
    setGranadeCnt(0);
    g_BulletCnt = 0;
  }

  // The current speed, its target and the minimum start equal, so the car neither speeds up from a
  // stop nor falls back to an old target.
  m_curSpeed = 40;
  m_nextUpSpeed = 40;
  m_myCarMinSpeed = 40;
  m_myCarMaxSpeed = 100;

  m_comboGetCoin = 0;
  m_TempComboGetCoin = 0;
  std::fill(g_GranadeFireState.begin(), g_GranadeFireState.end(), false);
  g_GranadeCurCnt = 0;
  g_TempCoinIdx = 0;
  g_TempCoinLastIdx = 0;
  g_TempCoin10LastIdx = 0;
  g_TempCoin100LastIdx = 0;

  m_CollState = false;
  m_GranadeCollState = false;
  m_MissileBombState = false;
  g_BulletFireState = false;
  g_BulletGetState = false;
  m_turnelIn = false;
  m_turnelInAllBlack = false;
  g_getItemDoubleEffect = 0;

  // The bonus-coin hour runs from 13:00 to 13:59 local time.
  g_eventDoubleCoin = engine::Clock::instance().localTime().tm_hour == 13 ? 2 : 1;
  // The start item becomes a factor here and nowhere else in this class, so its flag has to be set
  // before the reset of the run it is meant for.
  g_startItemDoubleCoin = g_isGetDoubleCoin ? 2 : 1;

  shakeMonDieSound();
}

}  // namespace fw
