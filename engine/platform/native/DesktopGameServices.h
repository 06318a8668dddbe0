// Game services on the desktop: not supported; calls that a device answers with an event are
// answered with their failure event, so callers waiting for one get it.
#pragma once

#include "engine/platform/native/DeferredCalls.h"
#include "engine/platform/native/GameServices.h"

namespace engine {

class DesktopGameServices : public GameServices {
 public:
  void create(int) override {}
  void signIn() override;
  void signOut() override {}
  void unlockAchievement(const std::string&) override { fail("unlockAchievementFailed"); }
  void incrementAchievement(const std::string&, int) override { fail("incrementAchievementFailed"); }
  void revealAchievement(const std::string&) override { fail("revealAchievementFailed"); }
  void loadAchievements() override { fail("loadAchievementsFailed"); }
  void submitScore(const std::string&, int64_t) override { fail("submitScoreFailed"); }
  void loadLeaderboards() override { fail("loadLeaderboardsFailed"); }
  void loadScores(const std::string&) override { fail("loadScoresFailed"); }
  void showAchievements() override {}
  void showLeaderboard(const std::string& = {}) override {}

 private:
  void fail(const char* type);
  DeferredCalls later_;
};

}  // namespace engine
