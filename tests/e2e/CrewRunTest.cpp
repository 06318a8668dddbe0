// The real executable, headless: a bank run on auto-drive through a wave with a pet and both
// sub-weapons on the car, and a continue bought after the car's last HP, whose diamond is in the
// stored profile at once (the process is killed right after, before the run could be booked).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ScriptedRun.h"

namespace e2etest {
namespace {

class CrewRun : public ScriptedRun {
 protected:
  CrewRun() : ScriptedRun("fw_e2e_crew") {}

  // Pet 401 at enchant 2, the left machine gun 5004 and the right shotgun 5008, 3 diamonds, auto-drive owned.
  static void storeCrew() {
    auto profile = engine::LocalStore::open("localsavefennow");
    engine::IntArrays pets(30, engine::IntArray{0, 0, -1});
    pets[0] = {401, 1, 2};
    profile.setIntArrays("arrPet", pets);
    profile.setInt("g_curPatID", 401);
    engine::IntArrays subs(10, engine::IntArray{-1, 0, 0});
    subs[0] = {1, 0, 5004};
    subs[1] = {0, 4, 5008};
    profile.setIntArrays("arrSubWeapon", subs);
    profile.setInt("g_curSubLeftID", 5004);
    profile.setInt("g_curSubRightID", 5008);
    profile.setInt("g_Diamond", 3);
    profile.setInt("g_haveAutoDrive", 1);  // the run shows its auto button, which the player presses
    ASSERT_TRUE(profile.flush());
  }
  double xOf(const std::string& cls) const {
    for (const auto& n : tree)
      if (n.cls == cls) return n.x + n.w / 2;
    return -1;
  }
};

TEST_F(CrewRun, AutoDriveThroughAWaveWithThePetAndBothSubWeapons) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    storeCrew();
  });
  const std::vector<std::string> script = {"40 harness startrun 0", "50 tap 30 70", "60 harness wave 2 4 3 7 102",
                                           shot(200, "wave"), shot(420, "later")};
  ASSERT_EQ(run(script, 420), 0) << log;
  EXPECT_TRUE(showsTexture("자동전투 링")) << "the run's auto button switched auto-drive on";
  EXPECT_NE(log.find("harness: wave of, 5"), std::string::npos) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  EXPECT_TRUE(showsTexture("팻01-")) << "the pet rides on the car";
  EXPECT_TRUE(showsTexture("서브머신건L-")) << "the left machine gun";
  EXPECT_TRUE(showsTexture("서브샷건R-")) << "the right shotgun";
  EXPECT_TRUE(showsTexture("가로등")) << "street lamps beside the first waves' road";
}

TEST_F(CrewRun, APaidContinueIsStoredBeforeTheRunEnds) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    storeCrew();
  });
  // Where the offer's continue button stands: a first run up to the offer.
  const std::vector<std::string> upToOffer = {"40 harness startrun 0", "50 tap 30 70", "60 harness wave 2 4",
                                              "200 harness continue"};
  // The death check opens the offer 0.9 s after the last HP.
  ASSERT_EQ(run(upToOffer, 270), 0) << log;
  ASSERT_TRUE(shows("Button", "continuebt"));
  ASSERT_TRUE(shows("Button", "giveupbt"));
  const std::string tap = tapOn(275, "Button", "continuebt");

  const fs::path data = dir / "live";
  fs::remove_all(data);
  fs::copy(dir / "seed", data, fs::copy_options::recursive);
  {
    std::ofstream out(dir / "c.txt");
    out << "40 harness startrun 0\n50 tap 30 70\n60 harness wave 2 4\n200 harness continue\n"
        << shot(270, "offer") << "\n"
        << tap << "\n"
        << shot(285, "continued") << "\n";
  }
  const std::string logPath = (dir / "live.log").string();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string exe = testsupport::gameExecutable();
    const std::string dataDir = data.string(), script = (dir / "c.txt").string();
    execl(exe.c_str(), exe.c_str(), "--headless", "--frames", "100000", "--seed", "3", "--date", "2026-05-04T18:00",
          "--locale", "en-US", "--data-dir", dataDir.c_str(), "--script", script.c_str(), "--log", logPath.c_str(),
          "--frame-ms", "16", static_cast<char*>(nullptr));
    _exit(127);
  }
  bool bought = false;
  for (int i = 0; i < 600 && !bought; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bought = testsupport::readFile(logPath).find("continue bought") != std::string::npos;
  }
  // A moment for the frames after it (real-time frames, so the run is still on), then the process dies
  // with no chance to save anything more.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string gameLog = testsupport::readFile(logPath);
  ASSERT_TRUE(bought) << gameLog;
  EXPECT_NE(gameLog.find("harness: continue offered with, 3, diamonds"), std::string::npos) << gameLog;
  EXPECT_TRUE(WIFSIGNALED(status)) << "killed mid-run";
  EXPECT_EQ(gameLog.find("SendGameOver"), std::string::npos) << "the run was never booked";
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  const auto stored = engine::LocalStore::open("localsavefennow").getInt("g_Diamond");
  engine::LocalStore::closeAll();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, 2) << "the continue's diamond is spent in the stored profile";
}

}  // namespace
}  // namespace e2etest
