/*
 * Fills the static tables of StageMgr from embedded JSON and answers lookups on them.
 * initStageJson empties the tables, then runs one reader per table; the readers walk rows through
 * EmbeddedTables and write straight into the shared static fields. The wave reader has to run
 * before the star and diamond lists are sized, since it works out the stage count. The lookups
 * search the filled maps and return a fixed fallback for an unknown key, so before loading they
 * give only fallbacks. resetState empties the same tables and also puts progress and run state
 * back to their starting values.
 */
#include "StageMgr.h"

#include <algorithm>
#include <utility>

#include "EmbeddedTables.h"
#include "engine/util/Json.h"
#include "engine/util/Num.h"
#include "log.h"

namespace fw {

namespace json = engine::json;

namespace {

using T = EmbeddedTables;

// Integer fields of an item row, each read from the key of the same name.
constexpr std::pair<const char*, int32_t STRUCT_ITEM_LIST::*> kItemInts[] = {
    {"itemID", &STRUCT_ITEM_LIST::itemID},
    {"idx", &STRUCT_ITEM_LIST::idx},
    {"itemClass", &STRUCT_ITEM_LIST::itemClass},
    {"coinUp", &STRUCT_ITEM_LIST::coinUp},
    {"keyUp", &STRUCT_ITEM_LIST::keyUp},
    {"infoLine", &STRUCT_ITEM_LIST::infoLine},
    {"energyUp", &STRUCT_ITEM_LIST::energyUp},
    {"granadePowerUp", &STRUCT_ITEM_LIST::granadePowerUp},
    {"machinegunPowerUp", &STRUCT_ITEM_LIST::machinegunPowerUp},
    {"shotgunPowerUp", &STRUCT_ITEM_LIST::shotgunPowerUp},
    {"pistolPowerUp", &STRUCT_ITEM_LIST::pistolPowerUp},
    {"bulletPowerUp", &STRUCT_ITEM_LIST::bulletPowerUp},
    {"coinGetPlus", &STRUCT_ITEM_LIST::coinGetPlus},
    {"expGetPlus", &STRUCT_ITEM_LIST::expGetPlus},
    {"redHpBulletPowerUp", &STRUCT_ITEM_LIST::redHpBulletPowerUp},
    {"makeCoinAttack", &STRUCT_ITEM_LIST::makeCoinAttack},
    {"counterGranadeAttackState", &STRUCT_ITEM_LIST::counterGranadeAttackState},
    {"coinGetEasySkill", &STRUCT_ITEM_LIST::coinGetEasySkill},
    {"enchantHp", &STRUCT_ITEM_LIST::enchantHp},
    {"enchantGranadePower", &STRUCT_ITEM_LIST::enchantGranadePower},
    {"enchantAddExp", &STRUCT_ITEM_LIST::enchantAddExp},
    {"enchantShotgunSpeed", &STRUCT_ITEM_LIST::enchantShotgunSpeed},
    {"enchantMachinegunSpeed", &STRUCT_ITEM_LIST::enchantMachinegunSpeed},
    {"enchantPistolSpeed", &STRUCT_ITEM_LIST::enchantPistolSpeed},
    {"protectCnt", &STRUCT_ITEM_LIST::protectCnt},
    {"criticalPer", &STRUCT_ITEM_LIST::criticalPer},
    {"damagePerSec", &STRUCT_ITEM_LIST::damagePerSec},
    {"bulletSpeedSkill", &STRUCT_ITEM_LIST::bulletSpeedSkill},
    {"c4easyDestroy", &STRUCT_ITEM_LIST::c4easyDestroy},
    {"carSpeed", &STRUCT_ITEM_LIST::carSpeed},
    {"price", &STRUCT_ITEM_LIST::price},
    {"diamondprice", &STRUCT_ITEM_LIST::diamondprice},
    {"friendInvited", &STRUCT_ITEM_LIST::friendInvited},
    {"stageUnlock", &STRUCT_ITEM_LIST::stageUnlock},
    {"coinLoadage", &STRUCT_ITEM_LIST::coinLoadage},
    {"pistolCritical", &STRUCT_ITEM_LIST::pistolCritical},
    {"machineCritical", &STRUCT_ITEM_LIST::machineCritical},
    {"shotgunCritical", &STRUCT_ITEM_LIST::shotgunCritical},
    {"granadeitemboxUp", &STRUCT_ITEM_LIST::granadeitemboxUp},
    {"machineitemboxUp", &STRUCT_ITEM_LIST::machineitemboxUp},
    {"shotgunitemboxUp", &STRUCT_ITEM_LIST::shotgunitemboxUp},
    {"granadeCritical", &STRUCT_ITEM_LIST::granadeCritical},
    {"granadeMaxUp", &STRUCT_ITEM_LIST::granadeMaxUp},
    {"granadeHaveStarting", &STRUCT_ITEM_LIST::granadeHaveStarting},
    {"subgunPower", &STRUCT_ITEM_LIST::subgunPower},
    {"subgunSpeed", &STRUCT_ITEM_LIST::subgunSpeed},
    {"subgunEnchantPower", &STRUCT_ITEM_LIST::subgunEnchantPower},
    {"subgunEnchantSpeed", &STRUCT_ITEM_LIST::subgunEnchantSpeed},
    {"subgunChargeTime", &STRUCT_ITEM_LIST::subgunChargeTime},
    {"subLeft", &STRUCT_ITEM_LIST::subLeft},
    {"subRight", &STRUCT_ITEM_LIST::subRight},
    {"nodieTimeIncrease", &STRUCT_ITEM_LIST::nodieTimeIncrease},
};

// Stars and stage diamonds are exchanged with the server for stages 0 to 19.
constexpr int32_t kStageListMin = 20;

STRUCT_ITEM_LIST::Utf16Buffer textField(const json::Value& row, std::string_view key) {
  return STRUCT_ITEM_LIST::utf16(json::textAt(row, key));
}

void readItemList() {
  const std::string_view table = StageMgr::json_ItemList;
  T::eachRow(table, [&](const json::Value& row, size_t i) {
    // The id is the catalogue key, so a row without it is dropped whole. The checks on Name and
    // statImg further down ignore their result and keep the row.
    if (!T::require(row, "itemID", table, i)) {
      T::complain(table, i, "row skipped");
      return;
    }
    STRUCT_ITEM_LIST item;
    // Copies each integer column through its member pointer; a new integer column needs only an
    // entry in kItemInts to be loaded here.
    for (const auto& [key, field] : kItemInts) item.*field = T::intField(row, key, table, i);
    T::require(row, "Name", table, i);
    T::require(row, "statImg", table, i);
    // An empty name is not stored, which leaves the record with the default name of its struct.
    if (const std::string name = json::textAt(row, "Name"); !name.empty()) item.name = STRUCT_ITEM_LIST::utf16(name);
    item.statImg = textField(row, "statImg");
    if (row.contains("invenImg")) item.invenImg = textField(row, "invenImg");
    if (row.contains("upgradeImg")) item.upgradeImg = textField(row, "upgradeImg");
    if (row.contains("itemExplain")) item.itemExplain = textField(row, "itemExplain");
    // The price in cash is kept as text, with "0" standing in when the row gives none.
    item.cash = STRUCT_ITEM_LIST::utf16(json::has(row, "cash") ? json::textAt(row, "cash") : std::string("0"));

    // Both numbers are copied out first because the record is moved into the catalogue before the
    // lists below need them.
    const int32_t id = item.itemID;
    const int32_t idx = item.idx;
    StageMgr::dic_itemInfo[id] = std::move(item);
    StageMgr::vec_itemID.push_back(id);
    // The hundred an id falls in picks its inventory list: id 205 with idx 3 gives
    // dic_driverItemIdx[3] = 205 and is appended to the driver list. Ids outside 200 to 499 are
    // found only through dic_itemInfo and vec_itemID.
    if (id >= 200 && id <= 299) {
      StageMgr::dic_driverItemIdx[idx] = id;
      StageMgr::vec_DriverItemID.push_back(id);
    } else if (id >= 300 && id <= 399) {
      StageMgr::dic_asistItemIdx[idx] = id;
      StageMgr::vec_AssistItemID.push_back(id);
    } else if (id >= 400 && id <= 499) {
      StageMgr::dic_patItemIdx[idx] = id;
      StageMgr::vec_PetItemID.push_back(id);
    }
  });
}

void readStageLocks() {
  const std::string_view table = StageMgr::json_stageLock;
  T::eachRow(table, [&](const json::Value& row, size_t i) {
    T::require(row, "stage", table, i);
    auto lock = std::make_shared<STRUCT_STAGE_LOCK_TABLE>();
    lock->stage = T::intField(row, "stage", table, i);
    lock->diamond = T::intField(row, "diamond", table, i);
    lock->coin = T::intField(row, "coin", table, i);
    lock->inviteCnt = T::intField(row, "inviteCnt", table, i);
    // The map takes its share of the record first; the push_back below moves the pointer away and
    // leaves `lock` null, so the two lines can't be swapped.
    StageMgr::dic_stageLock[lock->stage] = lock;
    StageMgr::vec_stageLock.push_back(std::move(lock));
  });
}

// The table is flat: a header row with TypeCnt is followed by that many entry rows. A header at
// row 0 with TypeCnt 3 owns rows 1 to 3, and the next header is expected at row 4. This is why the
// rows are walked with a cursor and not with eachRow.
void readMonsterWaves() {
  const std::string_view table = StageMgr::json_Monster;
  const auto rows = T::rows(table);
  if (!rows) return;
  size_t cursor = 0;
  while (cursor < rows->size()) {
    // The cursor moves on before any check, so the `continue` paths below can't loop on the same
    // row.
    const size_t headerAt = cursor++;
    const json::Value& header = (*rows)[headerAt];
    if (!T::isRow(header, table, headerAt)) continue;
    const int32_t n = T::intField(header, "TypeCnt", table, headerAt);
    // Without a positive count there are no entries to collect: nothing is stored, and the
    // following row is tried as a header.
    if (n <= 0) continue;
    T::require(header, "wave", table, headerAt);
    const int32_t wave = T::intField(header, "wave", table, headerAt);
    const int32_t lapTime = T::intField(header, "lapTime", table, headerAt);
    const int32_t groundType = T::intField(header, "groundType", table, headerAt);
    const int32_t groundSize = std::max(50, T::intField(header, "groundSize", table, headerAt));
    const int32_t infiniteStage = T::intField(header, "infiniteStage", table, headerAt);

    std::vector<STRUCT_MONSTER_CREATE_TABLE> entries;
    // The reservation is capped by the rows left, so a TypeCnt of 1000000 with 12 rows remaining
    // reserves 12 and not a million.
    entries.reserve(static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(rows->size() - cursor))));
    for (int32_t k = 0; k < n && cursor < rows->size(); ++k) {
      const size_t at = cursor++;
      const json::Value& row = (*rows)[at];
      STRUCT_MONSTER_CREATE_TABLE entry;
      // A row that fails this check still uses up one slot, with a default entry. Skipping it
      // without counting would pull the next header into this wave.
      if (T::isRow(row, table, at)) {
        if (json::has(row, "TypeCnt"))
          T::complain(table, at, "an entry of wave " + std::to_string(wave) + " carries `TypeCnt`; read as an entry");
        T::require(row, "MonsterType", table, at);
        entry.type = T::intField(row, "MonsterType", table, at);
        entry.cnt = T::intField(row, "count", table, at);
      }
      entries.push_back(entry);
    }
    // The loop stops short only when the rows run out, so nothing is left to read and leaving the
    // outer loop loses no later wave.
    if (static_cast<int32_t>(entries.size()) < n) {
      T::complain(table, headerAt,
                  "wave " + std::to_string(wave) + " promises " + std::to_string(n) +
                      " entries but the table ends after " + std::to_string(entries.size()) + "; wave not stored");
      break;
    }
    StageMgr::g_vecStage1MonsterCreateType[wave] = std::move(entries);
    // The table gives seconds and the game keeps milliseconds: 60 becomes 60000.
    StageMgr::g_vecStageLapTime[wave] = engine::num::mul32(lapTime, 1000);
    StageMgr::g_vecStageGroundType[wave] = groundType;
    StageMgr::g_vecStageGroundSize[wave] = groundSize;
    // Waves flagged as infinite don't count towards the normal stages. The last unflagged wave
    // read sets the level, not the highest one, so row order matters. With ten waves to a stage, a
    // final wave of 200 gives 20 stages.
    if (infiniteStage != 1) StageMgr::g_MaxStageLevel = wave;
    StageMgr::g_MaxStage = StageMgr::g_MaxStageLevel / 10;
  }
}

// The bank maps are keyed by the bank number in the row, while g_arrStageLevel is indexed by row
// position. The two agree only when banks are listed from 0 without gaps; a mismatch is logged and
// the row is still stored.
void readBanks() {
  const std::string_view table = StageMgr::json_bankData;
  T::eachRow(table, [&](const json::Value& row, size_t i) {
    T::require(row, "bankNumber", table, i);
    STRUCT_BANK_DATA bank;
    bank.bankNumber = T::intField(row, "bankNumber", table, i);
    bank.coinLoadage = T::intField(row, "coinLoadage", table, i);
    bank.level = T::intField(row, "level", table, i);
    bank.maxlevel = T::intField(row, "maxlevel", table, i);
    bank.minlevel = T::intField(row, "minlevel", table, i);
    if (bank.bankNumber != static_cast<int32_t>(i))
      T::complain(
          table, i,
          "holds bank " + std::to_string(bank.bankNumber) + "; banks must be listed by number from 0 without gaps");
    StageMgr::dic_bankData[bank.bankNumber] = bank;
    StageMgr::dic_tableBankMaxLevel[bank.bankNumber] = bank.maxlevel;
    // The level array has a fixed size of 50, so row 50 and later still reach the bank maps but
    // have no slot for a level.
    if (i < StageMgr::g_arrStageLevel.size()) {
      StageMgr::g_arrStageLevel[i] = bank.level;
    } else {
      T::complain(
          table, i,
          "beyond the " + std::to_string(StageMgr::g_arrStageLevel.size()) + " stage levels; its level is not kept");
    }
  });
}

}  // namespace

// The values repeat the initialisers in the class declaration, so a default changed there has to
// be changed here too. The tables stay empty afterwards until initStageJson runs again.
void StageMgr::resetState() {
  clearTables();
  g_CurStageIdx = 0;
  g_CurMonCreateLevel = 0;
  g_LastMonCreateLevel = 0;
  g_isDiamondBankStage = false;
  g_curDiamondBankStage = 0;
  // An empty optional means no date at all, as at process start, which differs from a date of
  // zero.
  g_lastDiamondBankGetDate.reset();
  g_lastChargeBankLoadage = engine::Clock::instance().wallTime();
  g_lastedLockOpenStage = 0;
  g_ClearStageIdx = 0;
  g_stageClearRerawdCarID = 0;
  g_infiniteFinalRank = 0;
  g_curMapStageIdx = 0;
  g_CurRankType = 1;
  g_coinLoadage = 0;
  g_startCoinLoadage = 0;
  g_stageAllClear = false;
  isInfiniteMode = false;
  isEventMode = false;
  isEventStage = false;
  // Gives up this class's share of both managers; each is destroyed here if nothing else holds it.
  _monMgr = nullptr;
  _itemMgr = nullptr;
  g_arrStage1Index = 0;
  g_stage1createEnd = false;
  g_addLayerState = false;
  isBossStage = false;
  isNextStageBoss = false;
  g_StageTimeItem = 0;
  g_StageTimeSecondBullet = 0;
  g_StageTimeSecondGranade = 0;
  g_arrStage1ItemCreateTimeGranade = {8, 16, 24, 32, 40, 48, 56, 64, 72};
  g_arrStage1ItemCreateGranade = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  g_arrStage1ItemGranadeIndex = 0;
  g_StageTimeTurnelItem = 0;
  g_StageTimeSecondTurnelItem = 0;
  g_arrStage1TurnelItemCreateTime = {1};
  g_arrStage1TurnelItemCreate = {10};
  g_arrStage1TurnelItemIndex = 0;
  _TurnelItemSpwaning = false;
  _TurnelItemPosRanNum = 0;
  _MoveDir = 1;
  g_StageTimeMonster = 0;
  // g_runGeneration only counts up: a clear still pending from before a reset stays stale.
}

void StageMgr::initStageJson() {
  // Start-up calls this once; clearing first keeps a second call from doubling the lists.
  clearTables();
  readItemList();
  readStageLocks();
  readMonsterWaves();

  g_rankInfoGainCoin.assign(100, STRUCT_RANK_USER{});

  // g_MaxStage is final only once the waves are read. The lists are never shorter than 20: 15
  // stages in the table still give 20 entries, while 25 give 25.
  int32_t stageCount = g_MaxStage;
  if (stageCount < kStageListMin) {
    log("table " + std::string(json_Monster) + ": " + std::to_string(g_MaxStage) +
        " stages; the star and diamond lists keep " + std::to_string(kStageListMin) + " entries");
    stageCount = kStageListMin;
  }
  // Both lists start at zero, so saved stars and diamonds have to be put in after this call or
  // they are wiped.
  g_stageAchievement.assign(static_cast<size_t>(stageCount), 0);
  g_stageGetDiamond.assign(static_cast<size_t>(stageCount), 0);

  readBanks();
}

// Besides the tables this wipes the stars, stage diamonds and bank levels. Pointers obtained
// earlier from getItemInfo or getStageLock must not be used after it.
void StageMgr::clearTables() {
  dic_itemInfo.clear();
  vec_itemID.clear();
  dic_driverItemIdx.clear();
  vec_DriverItemID.clear();
  dic_asistItemIdx.clear();
  vec_AssistItemID.clear();
  dic_patItemIdx.clear();
  vec_PetItemID.clear();
  dic_stageLock.clear();
  vec_stageLock.clear();
  g_vecStage1MonsterCreateType.clear();
  g_vecStageLapTime.clear();
  g_vecStageGroundType.clear();
  g_vecStageGroundSize.clear();
  g_MaxStageLevel = 0;
  g_MaxStage = 0;
  dic_bankData.clear();
  dic_tableBankMaxLevel.clear();
  g_rankInfoGainCoin.clear();
  g_stageAchievement.clear();
  g_stageGetDiamond.clear();
  g_arrStageLevel.fill(0);
}

// Scans to the end without stopping at the first match, so the result follows table order and not
// the highest number: open locks listed as 5 then 3 give 3.
int32_t StageMgr::getLastedOpenUnlockStage() {
  int32_t last = -1;
  for (const auto& lock : vec_stageLock)
    if (lock->isClear == 1) last = lock->stage;
  return last;
}

// Reads the separate map of table caps and not dic_bankData, whose records can be changed. A
// negative cap counts as 0.
int32_t StageMgr::tableMaxLevel(int32_t bank) {
  const auto it = dic_tableBankMaxLevel.find(bank);
  return it == dic_tableBankMaxLevel.end() ? 0 : std::max(it->second, 0);
}

// Uses find because operator[] would insert an empty bank record for every unknown stage asked
// about.
int32_t StageMgr::getCoinLoadage(int32_t stage) {
  const auto it = dic_bankData.find(stage);
  return it == dic_bankData.end() ? 1 : it->second.coinLoadage;
}

// The record stays owned by the shared pointers, so callers must not delete it; a change made
// through the pointer also shows in vec_stageLock.
STRUCT_STAGE_LOCK_TABLE* StageMgr::getStageLock(int32_t stage) {
  const auto it = dic_stageLock.find(stage);
  return it == dic_stageLock.end() ? nullptr : it->second.get();
}

bool StageMgr::canStartStage(int32_t stage) {
  // Tested first, so neither a lock nor the player's progress can hold this stage back.
  if (stage == EVENT_STAGE_NUM) return true;
  // With g_LastMonCreateLevel at 5, stage 5 may start if it has no lock, but with a closed lock it
  // has to wait until the level is 6 or the lock is opened.
  if (const STRUCT_STAGE_LOCK_TABLE* lock = getStageLock(stage))
    return lock->isClear == 1 || stage < g_LastMonCreateLevel;
  return stage <= g_LastMonCreateLevel;
}

void StageMgr::initInstance(std::shared_ptr<MonsterMgr> monMgr, std::shared_ptr<ItemMgr> itemMgr) {
  _monMgr = std::move(monMgr);
  _itemMgr = std::move(itemMgr);
}

int32_t StageMgr::getAllAchievementCnt() {
  int32_t total = 0;
  for (int32_t stars : g_stageAchievement) total = engine::num::add32(total, stars);
  return total;
}

// Whole division drops the remainder: 2 stars give 0 and 44 give 14.
int32_t StageMgr::getAchievementHpup() { return getAllAchievementCnt() / 3; }

// An index outside the 50 slots yields level 0 instead of reading past the array.
int32_t StageMgr::getCurStageLevel() {
  if (g_CurStageIdx < 0 || g_CurStageIdx >= static_cast<int32_t>(g_arrStageLevel.size())) return 0;
  return g_arrStageLevel[static_cast<size_t>(g_CurStageIdx)];
}

// The pointer leads into the map itself; adding other items doesn't move the record, so it holds
// until the tables are cleared.
const STRUCT_ITEM_LIST* StageMgr::getItemInfo(int32_t itemID) {
  auto it = dic_itemInfo.find(itemID);
  return it == dic_itemInfo.end() ? nullptr : &it->second;
}

// Parses the table anew on each call and stores nothing in the class. Repeated ids are kept and
// none is checked against the catalogue, so a caller has to expect null from getItemInfo for an id
// listed here.
std::vector<int32_t> StageMgr::readShopList(std::string_view table) {
  std::vector<int32_t> ids;
  T::eachRow(table, [&](const json::Value& row, size_t i) {
    if (T::require(row, "itemID", table, i)) ids.push_back(T::intField(row, "itemID", table, i));
  });
  return ids;
}

}  // namespace fw
