// The platform's game services: sign-in with player id and name, achievements, leaderboards and
// their views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

struct GameAchievement {
  std::string id;
  std::string name;
  std::string description;
  // A double holds whole milliseconds of this size exactly; a 32-bit integer would overflow.
  double lastUpdate = 0;  // ms since the epoch
  // The default is the unlocked value, so code that fills this in must set the state of an
  // achievement not yet earned.
  int state = 0;          // 0 unlocked, 1 revealed, 2 hidden
  bool incremental = false;
  int currentSteps = 0;
  int totalSteps = 0;
};

struct GameLeaderboard {
  std::string id;
  std::string name;
};

struct GameScore {
  std::string displayScore;
  // The same width as submitScore and scoreSubmitted use, so a score above the 32-bit range passes
  // through unchanged.
  int64_t score = 0;
  std::string displayRank;
  int64_t rank = 0;
  std::string playerName;
  std::string playerId;
  double timestamp = 0;
};

struct GameServicesFailure {
  std::string type;  // the operation that failed, e.g. "submitScoreFailed"
  std::string reason;
};

// Used directly, this class is the missing service: commands only log, queries answer false or an
// empty string, and no event is emitted, so a caller that waits for an answer should ask
// isSupported first. An implementation overrides the calls and reports results through the events.
// ServiceType is inherited, so NativeServices::install puts a derived class in this interface's
// slot.
class GameServices : public NativeService {
 public:
  using ServiceType = GameServices;
  // The name begins the log line, as in "native: game services is not available (signIn)".
  GameServices() : NativeService("game services") {}
  virtual bool isSupported() { return false; }
  virtual void create(int /*clientOptions*/) { missing("create"); }
  virtual std::string version() { return {}; }
  virtual bool isSignedIn() { return false; }
  virtual void signIn() { missing("signIn"); }
  virtual void signOut() { missing("signOut"); }
  virtual std::string currentPlayerId() { return {}; }
  virtual std::string currentPlayerName() { return {}; }
  virtual void unlockAchievement(const std::string&) { missing("unlockAchievement"); }
  virtual void incrementAchievement(const std::string&, int /*steps*/) { missing("incrementAchievement"); }
  virtual void revealAchievement(const std::string&) { missing("revealAchievement"); }
  virtual void loadAchievements() { missing("loadAchievements"); }
  virtual void submitScore(const std::string& /*boardId*/, int64_t) { missing("submitScore"); }
  virtual void loadLeaderboards() { missing("loadLeaderboards"); }
  virtual void loadScores(const std::string& /*boardId*/) { missing("loadScores"); }
  virtual void showAchievements() { missing("showAchievements"); }
  // An empty board id shows every board.
  virtual void showLeaderboard(const std::string& /*boardId*/ = {}) { missing("showLeaderboard"); }

  // Listeners belong to this object, not to the registry's slot: when another service takes the
  // slot, they must be added again there.
  NativeEvent<> signedIn;
  NativeEvent<std::string> signInFailed;  // reason
  NativeEvent<> signedOut;
  NativeEvent<std::string> achievementUnlocked;  // achievement id
  NativeEvent<std::string> achievementIncremented;
  NativeEvent<std::string> achievementRevealed;
  NativeEvent<std::vector<GameAchievement>> achievementsLoaded;
  NativeEvent<std::string, int64_t> scoreSubmitted;  // board id, score
  NativeEvent<std::vector<GameLeaderboard>> leaderboardsLoaded;
  NativeEvent<std::string, std::vector<GameScore>> scoresLoaded;  // board id, scores
  NativeEvent<> viewDismissed;
  // One event serves several operations, so a listener has to look at type to learn which one
  // failed; a failed sign-in also has signInFailed.
  NativeEvent<GameServicesFailure> failed;
};

}  // namespace engine
