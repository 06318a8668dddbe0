// The run's road in the real executable, headless: the first-run lesson from a fresh profile to
// the garage with the tutorial saved; a launch from the map; a cleared bank stage booked at the fake
// game server (SaveGameOver, then the reward car's SaveCar) and the bonus wheel after it; a death
// back to the map; the pause menu, the background and the back key during a run; and kills at
// random moments that never lose coins the game had reported saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "ScriptedRun.h"
#include "peer/FakeGameServer.h"
#include "peer/PeerFields.h"

namespace {

using e2etest::ScriptedRun;
namespace fs = std::filesystem;

constexpr int kTitle = 300;
constexpr int kGarage = kTitle + 30;
constexpr int kMap = kGarage + 80;
// START! pressed on the map: the key wait, the title's run-start scene and the stage packs.
constexpr int kLaunch = kMap + 10;
constexpr int kLive = kLaunch + 560;

class RunRoad : public ScriptedRun {
 protected:
  RunRoad() : ScriptedRun("fw_e2e_runroad") {}

  // A signed-in player with the tutorial cleared, at frontier `frontier` on stage `stage`, whose
  // bank `stage` holds `bankCoins`.
  static void storePlayer(int32_t frontier, int32_t stage, int32_t bankCoins) {
    storeMember();
    storeTutorialCleared();
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_LastMonCreateLevel", frontier);
    profile.setInt("g_CurStageIdx", stage);
    profile.setInt("g_CurMonCreateLevel", stage * 10);  // as the map sets it with the stage
    engine::IntArrays banks;
    for (int32_t j = 0; j < stage; ++j) banks.push_back({j, 0, 1, 5});
    banks.push_back({stage, bankCoins, 1, 5});
    profile.setIntArrays("arrBankData", banks);
    ASSERT_TRUE(profile.flush());
  }
  // Title, garage, map and START!: the lines that bring a run up.
  static std::vector<std::string> toRun() {
    return {std::to_string(kTitle + 10) + " tap 160 400", std::to_string(kGarage + 10) + " tap 286 538",
            std::to_string(kLaunch) + " tap 286 538"};
  }
  static std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
  int storedInt(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const auto value = engine::LocalStore::open(store).getInt(key);
    engine::LocalStore::closeAll();
    return value.value_or(-1);
  }
};

TEST_F(RunRoad, AFreshProfileLearnsToSteerMeetsThePoliceAndLeavesTheLessonForTheGarage) {
  // The guest button, the lesson's run; the finger drags the car right, then left.
  std::vector<std::string> s = {std::to_string(kTitle + 10) + " tap 280 510"};
  const int lesson = kTitle + 700;
  auto drag = [&](int at, int from, int to) {
    s.push_back(std::to_string(at) + " down " + std::to_string(from) + " 300");
    for (int i = 1; i <= 10; ++i)
      s.push_back(std::to_string(at + i) + " move " + std::to_string(from + (to - from) * i / 10) + " 300");
    s.push_back(std::to_string(at + 11) + " up " + std::to_string(to) + " 300");
  };
  drag(lesson, 160, 300);
  drag(lesson + 30, 300, 20);
  s.push_back(shot(lesson - 10, "lesson-steer"));
  s.push_back(shot(lesson + 500, "lesson-police"));
  ASSERT_EQ(run(s, lesson + 500), 0) << log;
  EXPECT_NE(log.find("run live on stage 0"), std::string::npos) << log;
  EXPECT_TRUE(showsTexture("3 공격해") || showsTexture("2 피해") || showsTexture("돼지꼬리 경찰"))
      << "past the steering marks the police car's lesson shows";
  EXPECT_EQ(storedInt("fennowhirlSaveData5", "tutorialState"), -1) << "not cleared yet";

  // The pause button, then leave: the lesson counts as cleared, its reward opens, the map comes.
  const std::string pause = std::to_string(lesson + 510) + " tap 295 20";
  const std::string leave = std::to_string(lesson + 520) + " tap 160 130";
  ASSERT_EQ(run(with(s, {pause, shot(lesson + 515, "lesson-pause"), leave, shot(lesson + 600, "lesson-reward")}),
                lesson + 600),
            0)
      << log;
  EXPECT_EQ(storedInt("fennowhirlSaveData5", "tutorialState"), 1);
  EXPECT_TRUE(shows("ExitWindow", "")) << "the tutorial reward";
  EXPECT_TRUE(shows("MapScreen", ""));

  // The reward taken, the back key steps from the map to the garage.
  const std::string get = std::to_string(lesson + 610) + " tap 160 365";
  const std::string back = std::to_string(lesson + 630) + " key back";
  ASSERT_EQ(run(with(s, {pause, leave, get, back, shot(lesson + 660, "lesson-garage")}), lesson + 660), 0) << log;
  EXPECT_FALSE(find("ExitWindow", "") && shows("ExitWindow", ""));
  EXPECT_FALSE(shows("MapScreen", ""));
  EXPECT_TRUE(shows("MovieButton", "nextBt")) << "the garage with its bar";
  EXPECT_EQ(storedInt("fennowhirlSaveData5", "tutorialState"), 1);
  EXPECT_EQ(storedInt("localsavefennow", "g_Diamond"), 10) << "the tutorial's reward";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(RunRoad, ABankStageClearedIsBookedAtTheServerAndTheBonusWheelFollows) {
  seed([] {
    storePlayer(2, 2, 50);
    // The player owns auto-drive and left it on: the run shows its auto button and drives itself.
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_haveAutoDrive", 1);
    profile.setBool("g_isAutoPlay", true);
    // The starting car at its top enchant and level 30 with every gun at level 10, so that it
    // outlives the stage whatever the draws of the run.
    profile.setIntArrays("arrCar", {{0, 100, 0, 30, 0, 9}});
    for (const char* gun : {"pistolLv", "GranadeLv", "ShotgunLv", "MachinegunLv"}) profile.setInt(gun, 10);
    ASSERT_TRUE(profile.flush());
  });
  peer::FakeGameServer server;
  ASSERT_TRUE(server.start());
  std::atomic<bool> stop = false;
  std::thread pump([&] {
    while (!stop) {
      server.pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  extraFlags = " --server 127.0.0.1:" + std::to_string(server.port());
  // The whole stage under auto-drive, with the cars' levels of the profile: its ten waves, their
  // tunnels, the boss wave and the clear summary; the closing white fade books the run. The stage
  // plays at its lowest level.
  const std::string easy = std::to_string(kLive + 5) + " harness level 0";
  const int end = kLive + 13500;
  const int status =
      run(with(toRun(), {shot(kMap, "map"), easy, shot(kLive + 50, "run"), shot(kLive + 60 * 60, "mid-stage"),
                         shot(kLive + 11800, "clear-summary"), shot(kLive + 13400, "bonus-wheel")}),
          end);
  stop = true;
  pump.join();
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("run live on stage 2"), std::string::npos) << log;
  for (int w = 20; w < 29; ++w)
    EXPECT_NE(log.find("wave cleared:, " + std::to_string(w) + "\n"), std::string::npos) << w << "\n" << log;
  EXPECT_NE(log.find("boss wave cleared:, 29"), std::string::npos) << log;
  EXPECT_NE(log.find("run handed over:, stage clear"), std::string::npos) << log;
  EXPECT_EQ(log.find("harness: no run to end"), std::string::npos);
  const int cash = storedInt("localsavefennow", "g_CashMoney");
  EXPECT_NE(log.find("run booked and saved: coins " + std::to_string(cash)), std::string::npos) << log;
  EXPECT_EQ(storedInt("localsavefennow", "g_LastMonCreateLevel"), 3) << "the next stage opens";
  EXPECT_EQ(storedInt("localsavefennow", "g_CurStageIdx"), 3);

  // At the server: SaveGameOver first, then the reward car's SaveCar, each exactly as its fields say.
  const auto& requests = server.requests();
  std::vector<int32_t> order;
  for (const auto& r : requests)
    if (r.number == 20 || r.number == 11) order.push_back(r.number);
  ASSERT_EQ(order, (std::vector<int32_t>{20, 11})) << log;
  for (const auto& r : requests) {
    if (r.number != 20 && r.number != 11) continue;
    SCOPED_TRACE(r.number);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    const peer::Fields fields = peer::decodeFields(r);
    EXPECT_EQ(peer::encodeRequest(r.number, r.version, fields), r.bytes) << "every byte is one of its fields";
    if (r.number == 20) {
      // The wallet gains the run's coins and the bank's haul of 50 (and a perfect clear's bonus).
      const int32_t gained = static_cast<int32_t>(fields.at("gainCoin").number);
      EXPECT_GT(gained, 50) << "the coins the car picked up come with the haul";
      EXPECT_EQ(fields.at("coins").number, cash);
      if (fields.at("stars").number < 3) {
        EXPECT_EQ(cash, 1234 + gained);
      }
      EXPECT_GE(cash, 1234 + gained);
      EXPECT_EQ(fields.at("stage").number, 2);
      EXPECT_EQ(fields.at("lastUnlocked").number, 3);
      EXPECT_EQ(fields.at("stageNumber").number, 2);
      EXPECT_EQ(fields.at("stageLevel").number, 1) << "the level played at, 0, one up for the clear";
      EXPECT_EQ(fields.at("bankLeft").number, 0);
      // The stars follow the coins the run lost before the clear (3 with none lost).
      EXPECT_GE(fields.at("stars").number, 1);
      EXPECT_LE(fields.at("stars").number, 3);
    } else {
      EXPECT_EQ(fields.at("car[0].id").number, 100);
      EXPECT_EQ(fields.at("car[1].id").number, 107) << "the event car of stage 2";
    }
  }
  EXPECT_TRUE(shows("UpgradeShop", "")) << "the bonus wheel's screen";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(RunRoad, PauseBackgroundAndBackKeyDuringARunThenADeathLeadsToTheMap) {
  seed([] { storePlayer(3, 3, 900); });
  const int t = kLive + 30;
  const std::vector<std::string> pause = {std::to_string(t) + " tap 295 20", shot(t + 5, "paused")};
  ASSERT_EQ(run(with(toRun(), pause), t + 5), 0) << log;
  EXPECT_TRUE(shows("Image", "") && showsTexture("pause_scene"));
  EXPECT_TRUE(shows("Button", "continuebt"));
  EXPECT_TRUE(shows("Button", "exitbt"));

  // Continue, then the game goes to the background and comes back: the first frame opens the menu.
  const std::vector<std::string> away = {std::to_string(t + 10) + " tap 160 80", std::to_string(t + 20) + " deactivate",
                                         std::to_string(t + 40) + " activate", shot(t + 45, "back-from-away")};
  ASSERT_EQ(run(with(with(toRun(), pause), away), t + 45), 0) << log;
  EXPECT_TRUE(showsTexture("pause_scene")) << "opened again after the background";

  // The back key closes the menu, opens it, closes it.
  std::vector<std::string> keys;
  for (int i = 0; i < 3; ++i) keys.push_back(std::to_string(t + 50 + 10 * i) + " key back");
  ASSERT_EQ(run(with(with(with(toRun(), pause), away), keys), t + 85), 0) << log;
  EXPECT_FALSE(showsTexture("pause_scene"));
  EXPECT_FALSE(shows("Button", "continuebt"));
  EXPECT_TRUE(shows("InGame", "") || find("InGame", "")) << "still in the run";

  // The car destroyed on a bank stage: the run is booked as not cleared and the map comes back.
  // Auto-drive off (its button), the continue offer used, the stage's enemies throw hard, and the
  // car standing still loses its last HP.
  const std::vector<std::string> death = {std::to_string(t + 95) + " tap 30 68",
                                          std::to_string(t + 100) + " harness level 9",
                                          std::to_string(t + 100) + " harness offerused",
                                          std::to_string(t + 110) + " harness wave 7 7",
                                          std::to_string(t + 400) + " harness wave 2 2 4 5",
                                          shot(t + 1995, "after-death")};
  ASSERT_EQ(run(with(with(with(with(toRun(), pause), away), keys), death), t + 2000), 0) << log;
  EXPECT_NE(log.find("run handed over:, car destroyed"), std::string::npos) << log;
  EXPECT_TRUE(shows("MapScreen", "")) << "a death on a bank stage leads to the stage map";
  EXPECT_FALSE(showsTexture("pause_scene"));
  // The coins picked up before the death are kept; the bank's haul is not paid.
  const std::string booked = "SaveGameOver stage, 3, stars, 0, bank, 900, gained, ";
  const size_t at = log.find(booked);
  ASSERT_NE(at, std::string::npos) << log;
  const int gained = std::atoi(log.c_str() + at + booked.size());
  EXPECT_LT(gained, 50) << "no haul for a death";
  EXPECT_NE(log.find("run booked and saved: coins " + std::to_string(1234 + gained)), std::string::npos) << log;
  EXPECT_EQ(storedInt("localsavefennow", "g_CashMoney"), 1234 + gained);
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

// The game started on `data` with `script`, killed once its log holds `killAtLine` lines (never when
// negative); the lines its log holds at the end. Kills follow the run's progress, not the clock, so
// a slow machine moves them no later in the run.
size_t playAndKill(const std::string& data, const std::string& script, const std::string& logFile, int64_t killAtLine) {
  std::filesystem::remove(logFile);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string game = testsupport::gameExecutable();
    ::freopen("/dev/null", "w", stderr);
    ::execl(game.c_str(), game.c_str(), "--headless", "--frames", "1400", "--seed", "3", "--date", "2026-05-04T18:00",
            "--locale", "en-US", "--data-dir", data.c_str(), "--script", script.c_str(), "--log", logFile.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto lines = [&] {
    const std::string text = testsupport::readFile(logFile);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  int status = 0;
  if (killAtLine >= 0) {
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (lines() >= static_cast<size_t>(killAtLine)) {
        ::kill(pid, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  ::waitpid(pid, &status, 0);
  return lines();
}

// The coins of the last "run booked and saved" line of a log; -1 for none.
int32_t lastSavedCoins(const std::string& log) {
  const std::string mark = "run booked and saved: coins ";
  const auto at = log.rfind(mark);
  return at == std::string::npos ? -1 : std::stoi(log.substr(at + mark.size()));
}

TEST_F(RunRoad, KillsAtRandomMomentsOfARunNeverLoseCoinsReportedSaved) {
  seed([] {
    storePlayer(3, 3, 100000);
    // Keys for every launch of the test.
    auto keys = engine::LocalStore::open("localsaveKey");
    keys.setInt("g_extraKeyCnt", 100);
    ASSERT_TRUE(keys.flush());
  });
  const fs::path data = dir / "kept";
  fs::copy(dir / "seed", data, fs::copy_options::recursive);
  const fs::path script = dir / "kill.txt";
  {
    std::ofstream out(script);
    for (const auto& line : with(toRun(), {std::to_string(kLive + 60) + " harness clear", "1399 quit"}))
      out << line << "\n";
  }
  auto storedCoins = [&] {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(data.string());
    const auto coins = engine::LocalStore::open("localsavefennow").getInt("g_CashMoney");
    engine::LocalStore::closeAll();
    return coins.value_or(-1);
  };
  // A whole run first: it books its haul and says so, and tells how many log lines a run writes.
  const std::string firstLog = (dir / "kill-0.txt").string();
  const size_t whole = playAndKill(data.string(), script.string(), firstLog, -1);
  int32_t saved = lastSavedCoins(testsupport::readFile(firstLog));
  ASSERT_GT(saved, 1234) << testsupport::readFile(firstLog);
  EXPECT_EQ(storedCoins(), saved);

  std::mt19937 random(25);
  std::uniform_int_distribution<int64_t> moment(0, static_cast<int64_t>(whole + whole / 10));
  int killedAfterABooking = 0;
  for (int kill = 1; kill <= 30; ++kill) {
    SCOPED_TRACE(kill);
    const std::string logFile = (dir / ("kill-" + std::to_string(kill) + ".txt")).string();
    playAndKill(data.string(), script.string(), logFile, moment(random));
    const int32_t reported = lastSavedCoins(testsupport::readFile(logFile));
    if (reported >= 0) {
      ++killedAfterABooking;
      saved = std::max(saved, reported);
    }
    const int32_t coins = storedCoins();
    ASSERT_GE(coins, saved) << "coins the game had reported saved are gone";
    saved = coins;
  }
  // Restarted once more and left to finish: the profile loads and the next booking adds to it.
  const std::string lastLog = (dir / "kill-last.txt").string();
  playAndKill(data.string(), script.string(), lastLog, -1);
  EXPECT_GT(lastSavedCoins(testsupport::readFile(lastLog)), saved);
  EXPECT_GT(killedAfterABooking, 0) << "some kills came after a booking";
  EXPECT_LT(killedAfterABooking, 30) << "some kills came before one";
}

}  // namespace
