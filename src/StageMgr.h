// The item catalogue, the stage tables (waves, banks, locks) and stage progress; the stage
// director's per-run state lives here too, so that every screen reads one set of fields.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/util/Clock.h"
#include "struct/STRUCT_BANK_DATA.h"
#include "struct/STRUCT_ITEM_LIST.h"
#include "struct/STRUCT_MONSTER_CREATE_TABLE.h"
#include "struct/STRUCT_RANK_USER.h"
#include "struct/STRUCT_STAGE_LOCK_TABLE.h"

namespace fw {

class MonsterMgr;
class ItemMgr;

class StageMgr {
 public:
  StageMgr() = delete;

  // ---- embedded tables (names of the files packed into the executable) ----
  static constexpr std::string_view json_ItemList = "data/itemList.json";
  static constexpr std::string_view json_stageLock = "data/stageLock.json";
  static constexpr std::string_view json_Monster = "data/monster.json";
  static constexpr std::string_view json_bankData = "data/bankData.json";
  static constexpr std::string_view json_ShopListCar = "data/shopListCar.json";
  static constexpr std::string_view json_ShopListDriver = "data/shopListDriver.json";
  static constexpr std::string_view json_ShopListAssist = "data/shopListAssist.json";
  static constexpr std::string_view json_ShopListPet = "data/shopListPet.json";
  static constexpr std::string_view json_ShopListEtc = "data/shopListEtc.json";
  static constexpr std::string_view json_ShopListInvite = "data/shopListInvite.json";

  // ---- catalogue and stage tables, filled by initStageJson ----
  inline static std::map<int32_t, STRUCT_ITEM_LIST> dic_itemInfo;
  inline static std::vector<int32_t> vec_itemID;
  inline static std::map<int32_t, int32_t> dic_driverItemIdx;
  inline static std::vector<int32_t> vec_DriverItemID;
  inline static std::map<int32_t, int32_t> dic_asistItemIdx;
  inline static std::vector<int32_t> vec_AssistItemID;
  inline static std::map<int32_t, int32_t> dic_patItemIdx;
  inline static std::vector<int32_t> vec_PetItemID;
  // The stage locks in table order, and the same records by stage: a lock opened through either
  // (the unlock window, an invitation, the login reply, the profile load) shows through both.
  inline static std::map<int32_t, std::shared_ptr<STRUCT_STAGE_LOCK_TABLE>> dic_stageLock;
  inline static std::vector<std::shared_ptr<STRUCT_STAGE_LOCK_TABLE>> vec_stageLock;
  // Keyed by wave key (wave counter + 1): stage s has s*10+1 .. s*10+10, the tenth its boss.
  inline static std::map<int32_t, std::vector<STRUCT_MONSTER_CREATE_TABLE>> g_vecStage1MonsterCreateType;
  inline static std::map<int32_t, int32_t> g_vecStageLapTime;     // ms
  inline static std::map<int32_t, int32_t> g_vecStageGroundType;  // 0 normal, 1 stone, 2 ice
  inline static std::map<int32_t, int32_t> g_vecStageGroundSize;  // road half-width, >= 50
  inline static int32_t g_MaxStageLevel = 0;
  inline static int32_t g_MaxStage = 0;
  inline static std::map<int32_t, STRUCT_BANK_DATA> dic_bankData;
  // The level cap each bank has in the bank table, by bank: a stored profile may lower a bank's
  // cap, never raise it beyond this.
  inline static std::map<int32_t, int32_t> dic_tableBankMaxLevel;
  inline static std::vector<STRUCT_RANK_USER> g_rankInfoGainCoin;

  // ---- progress and mode ----
  inline static int32_t g_CurStageIdx = 0;
  inline static int32_t g_CurMonCreateLevel = 0;
  inline static int32_t g_LastMonCreateLevel = 0;
  inline static std::array<int32_t, 50> g_arrStageLevel{};
  inline static std::vector<int32_t> g_stageAchievement;
  inline static std::vector<int32_t> g_stageGetDiamond;
  inline static bool g_isDiamondBankStage = false;
  inline static int32_t g_curDiamondBankStage = 0;  // drawn below the frontier after each run and each profile load
  inline static std::optional<std::time_t> g_lastDiamondBankGetDate;
  inline static std::time_t g_lastChargeBankLoadage = engine::Clock::instance().wallTime();
  inline static int32_t g_lastedLockOpenStage = 0;
  inline static int32_t g_ClearStageIdx = 0;
  inline static int32_t g_stageClearRerawdCarID = 0;
  inline static int32_t g_infiniteFinalRank = 0;
  inline static int32_t g_curMapStageIdx = 0;
  inline static int32_t g_CurRankType = 1;
  inline static int32_t g_coinLoadage = 0;
  inline static int32_t g_startCoinLoadage = 0;
  inline static bool g_stageAllClear = false;  // frontier reached 15; not saved
  inline static bool isInfiniteMode = false;
  inline static bool isEventMode = false;
  inline static bool isEventStage = false;

  // ---- constants ----
  static constexpr int32_t EVENT_STAGE_NUM = 16;
  static constexpr int32_t EVENT_STAGE_NUM_LEVEL = 0;
  static constexpr int32_t EVENT_STAGE_NUM_LOAD = 240;
  static constexpr int32_t EVENT_STAGE_QOBELO = 2;
  static constexpr int32_t EVENT_ENTER_1 = 4;
  static constexpr int32_t EVENT_ENTER_2 = 6;
  static constexpr int32_t EVENT_ENTER_3 = 8;
  static constexpr int32_t EVENT_ENTER_4 = 10;
  static constexpr int32_t EVENT_ENTER_5 = 14;
  static constexpr int32_t g_LastStage = 14;
  static constexpr int32_t COIN_LOADAGE_RANDOM = 20;
  static constexpr std::array<int32_t, 19> g_MonsterSpawnCnt = {1, 2, 2, 3, 3, 3, 3, 3, 3, 3,
                                                                4, 4, 4, 4, 4, 5, 5, 5, 5};

  // ---- run state of the stage director ----
  inline static std::shared_ptr<MonsterMgr> _monMgr;
  inline static std::shared_ptr<ItemMgr> _itemMgr;
  inline static int32_t g_arrStage1Index = 0;
  inline static bool g_stage1createEnd = false;
  inline static bool g_addLayerState = false;
  inline static bool isBossStage = false;
  inline static bool isNextStageBoss = false;
  inline static int32_t g_StageTimeItem = 0;
  inline static int32_t g_StageTimeSecondBullet = 0;
  inline static int32_t g_StageTimeSecondGranade = 0;
  inline static std::vector<int32_t> g_arrStage1ItemCreateTimeGranade = {8, 16, 24, 32, 40, 48, 56, 64, 72};
  inline static std::vector<int32_t> g_arrStage1ItemCreateGranade = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  inline static int32_t g_arrStage1ItemGranadeIndex = 0;
  inline static int32_t g_StageTimeTurnelItem = 0;
  inline static int32_t g_StageTimeSecondTurnelItem = 0;
  inline static std::vector<int32_t> g_arrStage1TurnelItemCreateTime = {1};
  inline static std::vector<int32_t> g_arrStage1TurnelItemCreate = {10};
  inline static int32_t g_arrStage1TurnelItemIndex = 0;
  inline static bool _TurnelItemSpwaning = false;
  inline static double _TurnelItemPosRanNum = 0;
  inline static int32_t _MoveDir = 1;
  inline static int32_t g_StageTimeMonster = 0;
  // Numbers the runs: init raises it when a run is set up and endRun when the run is left (the menus
  // come back). Whatever a run starts that outlives the frame it was started in (frame handlers,
  // tweens, delayed calls) belongs to the number it was started under and ends with it: it asks
  // `isRunLive` before it acts (delayed calls through `withinRun`) and stops without acting once the
  // number has moved on. Run set-up also detaches the previous run's frame handlers outright, so
  // none of them meets the new run.
  inline static uint32_t g_runGeneration = 0;

  // ---- operations ----
  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  // Parses the item list, stage locks, monster waves and bank data; start-up calls it once.
  static void initStageJson();
  // `stage` of the last open lock in table order; -1 when none is open.
  static int32_t getLastedOpenUnlockStage();
  // The coins left in the bank of stage `stage`; 1 for a stage without a bank record, so that such
  // a stage never counts as robbed.
  static int32_t getCoinLoadage(int32_t stage);
  // The lock record of a stage, or null when the stage has no lock.
  static STRUCT_STAGE_LOCK_TABLE* getStageLock(int32_t stage);
  // Whether a run of stage `stage` may start: the endless stage always; a locked stage once its
  // lock is open or the player has gone past it; any other stage once it is reached.
  static bool canStartStage(int32_t stage);
  static void initInstance(std::shared_ptr<MonsterMgr> monMgr, std::shared_ptr<ItemMgr> itemMgr);
  // Total stars over all stages, and the HP bonus they give (a third of them).
  static int32_t getAllAchievementCnt();
  static int32_t getAchievementHpup();
  static int32_t getCurStageLevel();

  // The catalogue record of an item, or null when the catalogue has none.
  static const STRUCT_ITEM_LIST* getItemInfo(int32_t itemID);
  // The level cap the bank table gives a stage's bank (0 for a stage without one): no stage level
  // of play goes beyond it, whatever a stored profile says.
  static int32_t tableMaxLevel(int32_t bank);
  // The item ids of one of the shop's lists (json_ShopList*), in row order; empty on a bad table.
  static std::vector<int32_t> readShopList(std::string_view table);

  // ---- the stage director of a run ----
  // The wave's lap time, road type and road half-width stored under a wave key; a key the table
  // does not hold gives 60 s of a normal road 50 px wide, with a log line.
  struct WaveRoad {
    int32_t lapTime = 60000;
    int32_t groundType = 0;
    int32_t groundSize = 50;
  };
  static WaveRoad waveRoad(int32_t key);
  // Whether the rows under a wave key hold a boss type.
  static bool waveHasBoss(int32_t key);
  // What a cleared boss wave of a bank stage waits before the stage clear: 4 s on the frontier's
  // stage numbers 2, 4, 6, 8 and 11, else 2.5 s with the pet's win action; the car-skill icon shown
  // (stage numbers 2 to 8 when the haul empties the bank), or -1.
  struct ClearDelay {
    double seconds = 2.5;
    bool petWin = true;
    int32_t skillIcon = -1;
  };
  static ClearDelay clearDelay(int32_t stageIdx, bool frontier, bool bankEmptied, int32_t skillIcons = 4);
  static void resetStage();
  static void init();
  static void resetStageTime() { g_StageTimeMonster = 0; }
  static void resetRankInfo() {}
  static int32_t getLastClearStageNum() { return g_LastMonCreateLevel; }
  static void updateCreateMonster();
  static void updateCreateItem(double heroCenterX);
  static void onStageClear();
  static void frameCreateTurnelItem();
  static void onCompleteTurnelTutorial();
  // The run being played has been left: its work ends (see g_runGeneration).
  static void endRun() { g_runGeneration += 1; }
  // Whether the run numbered `generation` is still the one being played: no later run set up and
  // the run not left.
  static bool isRunLive(uint32_t generation) { return generation == g_runGeneration; }
  // `call` bound to the run being played now: it does nothing once that run has ended.
  static std::function<void()> withinRun(std::function<void()> call);

 private:
  static void scheduleStageClear(double seconds);
  static void waveAdvance();
  static void stageClearOfBank();
  static void detachDirectorHandlers();
  // Empties every table initStageJson fills, with the star, diamond and level lists.
  static void clearTables();
};

}  // namespace fw
