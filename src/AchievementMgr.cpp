/*
 * Ties the player's progress to the achievements of the game-services platform. init fills two
 * maps that share each record, one keyed by table position or "rank" number and one by platform
 * id. loadPlatformStates then writes the platform's state into the records; until that happens
 * each state is 0, and a record at 0 is neither requested nor paid. The two check methods compare
 * game counters with fixed thresholds and send unlock requests, and unlockedOnPlatform closes the
 * loop: it sets the record to 0, pays a diamond and saves.
 */
#include "AchievementMgr.h"

#include "CarMgr.h"
#include "EmbeddedTables.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Json.h"
#include "engine/util/Num.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/CommonChar.h"

namespace fw {

namespace {

std::shared_ptr<STRUCT_ACHIEVEMENT> find(const std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>>& map,
                                         const std::string& key) {
  // Looked up with find, since operator[] would insert an empty pointer under a key that the table
  // lacks.
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

void AchievementMgr::resetState() {
  dic_achievement.clear();
  dic_achievementFromId.clear();
}

void AchievementMgr::init() {
  dic_achievement.clear();
  dic_achievementFromId.clear();
  // Positions count every entry, also one that cannot be read, so the numbering stays fixed.
  EmbeddedTables::eachRow(json_achievement, [](const engine::json::Value& row, size_t i) {
    // The first row gets position 1. A leaderboard row uses up a position too: if row 21 has
    // rankIdx 1, it is stored as "rank1" and getAchievement(21) answers null.
    const int32_t k = static_cast<int32_t>(i) + 1;
    EmbeddedTables::require(row, "id", json_achievement, i);
    auto record = std::make_shared<STRUCT_ACHIEVEMENT>();
    record->idx = k;
    record->id = engine::json::textAt(row, "id");
    record->rankIdx = EmbeddedTables::intField(row, "rankIdx", json_achievement, i);
    record->state = 0;
    if (record->rankIdx == 0) {
      dic_achievement[std::to_string(k)] = record;
    } else {
      dic_achievement["rank" + std::to_string(record->rankIdx)] = record;
    }
    // Rows are stored by assignment, so of two rows with the same id the later one is the one
    // getById finds.
    dic_achievementFromId[record->id] = record;
  });
}

std::shared_ptr<STRUCT_ACHIEVEMENT> AchievementMgr::getAchievement(int32_t idx) {
  return find(dic_achievement, std::to_string(idx));
}

std::shared_ptr<STRUCT_ACHIEVEMENT> AchievementMgr::getRank(int32_t rankIdx) {
  return find(dic_achievement, "rank" + std::to_string(rankIdx));
}

std::shared_ptr<STRUCT_ACHIEVEMENT> AchievementMgr::getById(const std::string& id) {
  return find(dic_achievementFromId, id);
}

}  // namespace fw

namespace fw {

namespace {

// Asks for the unlock of achievement `idx` when its condition holds and the platform has not
// confirmed it; a record the table lacks is skipped.
void requestWhen(int32_t idx, bool condition) {
  if (!condition) return;
  const auto record = AchievementMgr::getAchievement(idx);
  // State 0 is the state after a confirmed unlock and also the one init sets, so nothing is
  // requested before the platform's list has arrived. While the state stays nonzero, the request
  // is repeated at each check whose condition holds.
  if (!record || record->state == 0) return;
  engine::NativeServices::gameServices().unlockAchievement(record->id);
}

bool allStageDiamondsTaken() {
  constexpr size_t kBankStages = 15;
  const auto& taken = StageMgr::g_stageGetDiamond;
  // A list shorter than 15 entries counts as not complete, which also keeps the loop below within
  // its bounds. Entries after the fifteenth are ignored.
  if (taken.size() < kBankStages) return false;
  for (size_t i = 0; i < kBankStages; ++i)
    if (taken[i] != 1) return false;
  return true;
}

}  // namespace

void AchievementMgr::checkAchievement() {
  // Stands in when no car is selected, so the gun conditions read default values instead of a null
  // pointer.
  static const CommonChar none;
  const CommonChar& c = CarMgr::curCommonCarData ? *CarMgr::curCommonCarData : none;
  const int32_t coins = LevelMgr::g_CashMoney;
  const int32_t rank = StageMgr::g_infiniteFinalRank;
  // The cast on the first operand makes the whole sum 64-bit, so four large levels cannot
  // overflow.
  const int64_t gunSum = static_cast<int64_t>(c.price_CurLevel_PistolGun) + c.price_CurLevel_Granade +
                         c.price_CurLevel_ShotGun + c.price_CurLevel_MachineGun;
  // The first argument is the row's position in the table, so moving rows there would attach these
  // conditions to other achievements. The tests are independent and one pass can request several:
  // a final rank of 22 meets 4, 8 and 11, but not 15, which needs 25.
  requestWhen(1, coins >= 200);
  requestWhen(2, c.price_CurLevel_PistolGun >= 4);
  requestWhen(3, PatStatMgr::getCurPetCnt() >= 1);
  requestWhen(4, rank >= 10);
  requestWhen(5, c.price_CurLevel_Granade >= 4);
  requestWhen(6, CarMgr::getCurCarCnt() >= 2);
  requestWhen(7, c.price_CurLevel_MachineGun >= 4);
  requestWhen(8, rank >= 15);
  requestWhen(9, DriverStatMgr::getMainDriverCurCnt() >= 2);
  requestWhen(10, coins >= 30000);
  requestWhen(11, rank >= 20);
  requestWhen(12, DriverStatMgr::getAssistDriverCurCnt() >= 2);
  requestWhen(14, StageMgr::g_LastMonCreateLevel >= 15);
  requestWhen(15, rank >= 25);
  requestWhen(16, allStageDiamondsTaken());
  requestWhen(17, gunSum >= 4 * CommonChar::MAX_GUN_STAT);
  requestWhen(18, rank >= 30);
  requestWhen(19, coins >= 1000000);
  requestWhen(20, rank >= 40);
}

// A count of 0 also holds before any coin has been missed, so the caller has to choose the moment;
// that is why 13 is not tested with the others.
void AchievementMgr::checkCoinAchieve() { requestWhen(13, LevelMgr::g_lostinGameCoin == 0); }

bool AchievementMgr::unlockedOnPlatform(const std::string& id) {
  const auto record = getById(id);
  // A confirmation that arrives twice finds state 0 the second time and pays nothing.
  if (!record || record->state == 0) return false;
  record->state = 0;
  LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, 1);
  // Saved at once, so a diamond paid by the platform is not lost with the process.
  LocalSaveMgr::saveAllData();
  return true;
}

void AchievementMgr::loadPlatformStates(const std::vector<engine::GameAchievement>& list) {
  // Ids that the table does not hold are skipped, and records that the list does not mention keep
  // their state.
  for (const engine::GameAchievement& a : list)
    if (const auto record = getById(a.id)) record->state = a.state;
}

}  // namespace fw
