// Recording fake of the game services for tests: the sign-in state and player are fields a test
// sets; calls are recorded; tests emit the service's events themselves.
#pragma once

#include "engine/platform/native/GameServices.h"
#include "support/native/CallRecorder.h"

namespace engine {

// Commands append a CallRecorder entry and do nothing else, while queries answer from the public
// fields and leave no trace in the record. A test therefore sets the fields before the game asks.
class FakeGameServices : public GameServices, public CallRecorder {
 public:
  bool supported = true;
  // signIn and signOut leave this untouched, so a test flips it itself to imitate a finished
  // sign-in.
  bool signedInNow = false;
  std::string playerId;
  std::string playerName;

  bool isSupported() override { return supported; }
  void create(int clientOptions) override { record("create", clientOptions); }
  std::string version() override { return "fake"; }
  bool isSignedIn() override { return signedInNow; }
  void signIn() override { record("signIn"); }
  void signOut() override { record("signOut"); }
  std::string currentPlayerId() override { return playerId; }
  std::string currentPlayerName() override { return playerName; }
  void unlockAchievement(const std::string& id) override { record("unlockAchievement", id); }
  // Numbers are stored as decimal text: id "a" with 3 steps gives the arguments "a" and "3".
  void incrementAchievement(const std::string& id, int steps) override { record("incrementAchievement", id, steps); }
  void revealAchievement(const std::string& id) override { record("revealAchievement", id); }
  void loadAchievements() override { record("loadAchievements"); }
  void submitScore(const std::string& boardId, int64_t score) override { record("submitScore", boardId, score); }
  void loadLeaderboards() override { record("loadLeaderboards"); }
  void loadScores(const std::string& boardId) override { record("loadScores", boardId); }
  void showAchievements() override { record("showAchievements"); }
  // Called without a board, it still records one argument, an empty string.
  void showLeaderboard(const std::string& boardId = {}) override { record("showLeaderboard", boardId); }
};

}  // namespace engine
