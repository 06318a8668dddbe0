#include "AchievementMgr.h"

#include "EmbeddedTables.h"
#include "engine/util/Json.h"

namespace fw {

namespace {

std::shared_ptr<STRUCT_ACHIEVEMENT> find(const std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>>& map,
                                         const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

void AchievementMgr::init() {
  dic_achievement.clear();
  dic_achievementFromId.clear();
  // Positions count every entry, also one that cannot be read, so the numbering stays fixed.
  EmbeddedTables::eachRow(json_achievement, [](const engine::json::Value& row, size_t i) {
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
