// The real executable, headless: a run of stage 0 through the run harness, then a scripted wave of
// five enemy cars (two ordinary cars, the two-wheeler, a middle boss and a boss) that enter from the
// screen sides onto the road, drawn from the monster packs with no picture missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stage-box centre of the first shown object drawn with `texture` in a display-list dump.
double shownCentre(const std::string& tree, const std::string& texture) {
  std::istringstream lines(tree);
  const std::string tag = "texture=\"" + texture + "\"";
  for (std::string line; std::getline(lines, line);) {
    if (line.find(tag) == std::string::npos || line.find("visible=true") == std::string::npos) continue;
    const size_t x = line.find(" x="), w = line.find(" width=");
    if (x != std::string::npos && w != std::string::npos)
      return std::stod(line.substr(x + 3)) + std::stod(line.substr(w + 7)) / 2;
  }
  return std::nan("");
}

TEST(EnemyWave, ScriptedWaveEntersFromTheSidesOntoTheRoad) {
  const char* bin = std::getenv("FW_BINARY_DIR");
  const std::string exe = std::string(bin ? bin : "../..") + "/src/fennowhirl";
  const fs::path dir = fs::temp_directory_path() / ("fw_e2e_wave_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  auto p = [&](const char* name) { return (dir / name).string(); };
  std::ofstream(dir / "s.txt") << "40 harness startrun 0\n"
                               << "60 harness wave 2 4 3 7 102\n"
                               << "70 tree " << p("early.txt") << "\n"
                               << "200 tree " << p("late.txt") << "\n"
                               << "201 screenshot " << p("late.png") << "\n";
  const std::string cmd = exe + " --headless --frames 210 --seed 3 --date 2026-05-04T18:00 --locale en-US" +
                          " --data-dir " + p("data") + " --script " + p("s.txt") + " --log " + p("log.txt") + " 2>" +
                          p("err.txt");
  const int status = std::system(cmd.c_str());
  const std::string log = read(dir / "log.txt") + read(dir / "err.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("harness: wave of, 5"), std::string::npos) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  EXPECT_EQ(log.find("monster data set error"), std::string::npos) << log;

  // Each body starts off screen at a side and ends on the road.
  const std::string early = read(dir / "early.txt"), late = read(dir / "late.txt");
  for (const char* body : {"적2-2본체", "적4-2본체", "적3-3본체", "적7-2본체", "보스102-2본체"}) {
    SCOPED_TRACE(body);
    const double a = shownCentre(early, body), b = shownCentre(late, body);
    ASSERT_FALSE(std::isnan(a)) << early;
    ASSERT_FALSE(std::isnan(b)) << late;
    EXPECT_TRUE(a < 0 || a > 320) << a;
    EXPECT_GT(b, -20);
    EXPECT_LT(b, 340);
  }
  EXPECT_TRUE(fs::exists(dir / "late.png"));
  fs::remove_all(dir);
}

}  // namespace
