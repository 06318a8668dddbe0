// The game's achievements and leaderboard on the game-services platform, read from their table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "struct/STRUCT_ACHIEVEMENT.h"

namespace engine {
struct GameAchievement;
}  // namespace engine

namespace fw {

class AchievementMgr {
 public:
  AchievementMgr() = delete;

  static constexpr std::string_view json_achievement = "data/achievement.json";

  // Achievements under their position ("1", "2", ...), leaderboards under "rank" + rankIdx
  // ("rank1"). Both maps share each record, so a state change shows through either.
  inline static std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>> dic_achievement;
  inline static std::map<std::string, std::shared_ptr<STRUCT_ACHIEVEMENT>> dic_achievementFromId;

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  // Builds both maps from the table; every state starts at 0.
  static void init();

  // The record of achievement `idx` (1-based), of leaderboard `rankIdx`, or of a platform id;
  // null when the table has none.
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getAchievement(int32_t idx);
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getRank(int32_t rankIdx);
  static std::shared_ptr<STRUCT_ACHIEVEMENT> getById(const std::string& id);

  // Asks the game services to unlock every achievement (1 to 12 and 14 to 20) whose condition the
  // player's state meets and that the platform has not confirmed yet. Runs at every refresh of
  // the bottom bar's coins and diamonds.
  static void checkAchievement();
  // Achievement 13 after a stage clear that missed no coin.
  static void checkCoinAchieve();
  // The platform confirmed an unlock: a record not unlocked before becomes unlocked and pays one
  // diamond, saved at once. True when the diamond was paid.
  static bool unlockedOnPlatform(const std::string& id);
  // The platform's achievement list after sign-in: each known record takes the platform's state.
  static void loadPlatformStates(const std::vector<engine::GameAchievement>& list);
};

}  // namespace fw
