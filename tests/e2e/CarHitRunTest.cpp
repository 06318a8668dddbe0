// The real executable, headless: a run of stage 0 played at level 9 with its continue offer used.
// Two middle bosses throw red sticky bombs that stick to the car; the first ones blow up and break
// its look, the later ones are shaken off by alternating swipes and fly off; then a wave of grenade
// throwers hits the car, it dies and the arrest car drives up. FW_E2E_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;

// Shown objects of a display-list dump drawn with a texture whose name starts with `prefix`.
int shown(const std::string& tree, const std::string& prefix, double minX = -1e9, double maxX = 1e9) {
  std::istringstream lines(tree);
  const std::string tag = "texture=\"" + prefix;
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(tag) == std::string::npos || line.find("visible=true") == std::string::npos) continue;
    const size_t x = line.find(" x=");
    const double at = x == std::string::npos ? 0 : std::stod(line.substr(x + 3));
    if (at >= minX && at <= maxX) ++n;
  }
  return n;
}

TEST(CarHitRun, StickyBombsStickBlowAndAreShakenOffThenTheCarDies) {
  const char* bin = std::getenv("FW_BINARY_DIR");
  const std::string exe = std::string(bin ? bin : "../..") + "/src/fennowhirl";
  const fs::path dir = fs::temp_directory_path() / ("fw_e2e_carhit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  fs::path shots = dir;
  if (const char* keep = std::getenv("FW_E2E_SHOTS")) {
    shots = fs::path(keep) / "CarHitRun";
    fs::create_directories(shots);
  }
  auto p = [&](const char* name) { return (dir / name).string(); };
  auto shot = [&](const char* name) { return (shots / name).string(); };
  std::ofstream script(dir / "s.txt");
  script << "40 harness startrun 0\n42 harness level 9\n42 harness offerused\n60 harness wave 7 7\n"
         << "300 screenshot " << shot("1_bombs_coming.png") << "\n"
         << "380 tree " << p("stuck.txt") << "\n380 screenshot " << shot("2_bombs_stuck.png") << "\n"
         << "560 down 160 400\n";
  int f = 560, x = 160;
  for (int i = 0; i < 16; ++i) {
    f += 3;
    x = x == 160 ? 175 : 160;
    script << f << " move " << x << " 400\n";
  }
  script << f + 1 << " screenshot " << shot("3_shaken_off.png") << "\n"
         << f + 2 << " up " << x << " 400\n"
         << "680 tree " << p("off.txt") << "\n"
         << "700 harness wave 2 2 4 5\n"
         << "1000 tree " << p("dead.txt") << "\n1000 screenshot " << shot("4_dead.png") << "\n";
  script.close();
  const std::string cmd = exe + " --headless --frames 1320 --seed 3 --date 2026-05-04T18:00 --locale en-US" +
                          " --data-dir " + p("data") + " --script " + p("s.txt") + " --log " + p("log.txt") + " 2>" +
                          p("err.txt");
  const int status = std::system(cmd.c_str());
  const std::string log = readFile(dir / "log.txt") + readFile(dir / "err.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("harness: wave of, 2"), std::string::npos) << log;
  EXPECT_NE(log.find("harness: wave of, 4"), std::string::npos) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;

  // Red bombs stick on the car (around x 160) and the hint tells how to get them off.
  const std::string stuck = readFile(dir / "stuck.txt");
  EXPECT_GE(shown(stuck, "C4bomb/수류탄붙음", 120, 200), 2) << stuck;
  // After the swipes no bomb is left on the car, and a blast has broken its look.
  const std::string off = readFile(dir / "off.txt");
  EXPECT_EQ(shown(off, "C4bomb/수류탄붙음"), 0);
  EXPECT_GE(shown(off, "내차1 본네트(파손)"), 1);
  // A grenade kills the car, its continue offer made already: the arrest car drives up and the
  // run ends as destroyed.
  const std::string dead = readFile(dir / "dead.txt");
  EXPECT_GE(shown(dead, "체포차-2본체"), 1) << dead;
  EXPECT_EQ(dead.find("continuebt"), std::string::npos) << "no continue offer: " << dead;
  EXPECT_NE(log.find("run handed over:, car destroyed"), std::string::npos) << log;
  for (const char* name : {"1_bombs_coming.png", "2_bombs_stuck.png", "3_shaken_off.png", "4_dead.png"})
    EXPECT_TRUE(fs::exists(shots / name)) << name;
  fs::remove_all(dir);
}

}  // namespace
