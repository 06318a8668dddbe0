// The game's achievements and leaderboard on the game-services platform, read from their table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "struct/STRUCT_ACHIEVEMENT.h"

namespace fw {

class AchievementMgr {
 public:
  AchievementMgr() = delete;

  static constexpr std::string_view json_achievement = "data/achievement.json";

  // Achievements under their position ("1", "2", ...), leaderboards under "rank" + rankIdx
  // ("rank1"). Both maps share each record, so a state change shows through either.
  inline static std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>> dic_achievement;
  inline static std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>> dic_achievementFromId;

  // Builds both maps from the table; every state starts at 0.
  static void init();

  // The record of achievement `idx` (1-based), of leaderboard `rankIdx`, or of a platform id;
  // null when the table has none.
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getAchievement(int32_t idx);
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getRank(int32_t rankIdx);
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getById(const std::string& id);
};

}  // namespace fw
