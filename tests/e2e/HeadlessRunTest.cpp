// The executable run headless with a script: it writes what the script asks and exits cleanly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string executable() {
  const char* bin = std::getenv("FW_BINARY_DIR");
  return std::string(bin ? bin : "../..") + "/src/fennowhirl";
}

struct RunResult {
  int exitCode = -1;
  double wallMs = 0;
};

RunResult run(const std::string& args) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system((executable() + " " + args + " 2>/dev/null").c_str());
  RunResult r;
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("fw_e2e_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  fs::path dir;
};

TEST_F(HeadlessRun, ScriptedScreenshotAndTreeAreWrittenQuickly) {
  const fs::path shot = dir / "shot.png", tree = dir / "tree.txt";
  const fs::path script = write(
      "s.txt", "0 tap 160 300\n60 screenshot " + shot.string() + "\n60 tree " + tree.string() + "\n100 key back\n");
  const RunResult r =
      run("--headless --frames 120 --seed 7 --date 2026-03-01T12:30 --locale ja-JP --server 127.0.0.1:7000 "
          "--data-dir " +
          (dir / "data").string() + " --script " + script.string() + " --log " + (dir / "log.txt").string());
  EXPECT_EQ(r.exitCode, 0);
  // 120 frames paced at 60 a second would take 2 s: a headless run must run on virtual time.
  // (The run's own speed is measured by bench_startup; this only catches real-time pacing.)
  EXPECT_LT(r.wallMs, 1900) << "the headless run waited for real time";
  SDL_Surface* png = IMG_Load(shot.string().c_str());
  ASSERT_NE(png, nullptr) << "no screenshot";
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 568);
  SDL_FreeSurface(png);
  const std::string dump = read(tree);
  EXPECT_EQ(dump.rfind("Stage name=\"\" x=0 y=0", 0), 0u) << dump;
}

TEST_F(HeadlessRun, BadScriptLinesAreLoggedWithTheirNumberAndSkipped) {
  const fs::path tree = dir / "tree.txt";
  const fs::path script = write("s.txt", "# comment\n\n3 fly 1 2\n4 down x 2\nnope tap 1 1\n5 key home\n6 tree " +
                                             tree.string() + "\n7 harness\n8 harness fly away\n");
  const fs::path log = dir / "log.txt";
  const RunResult r = run("--headless --frames 10 --script " + script.string() + " --log " + log.string());
  EXPECT_EQ(r.exitCode, 0);
  const std::string text = read(log);
  for (const char* line :
       {":3: unknown command 'fly'", ":4: down needs X and Y", ":5: the frame must be", ":6: the only key is back",
        ":8: harness needs a command", "harness: unknown command, fly away"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_TRUE(fs::exists(tree)) << "the good line after the bad ones still runs";
}

TEST_F(HeadlessRun, RefusesBadFlagsWithUsage) {
  const char* cases[] = {"--headless --frames -3",
                         "--headless --frames",
                         "--headless --bogus",
                         "--headless --date 2026-02-30T10:00",
                         "--headless --date yesterday",
                         "--headless --server nohost",
                         "--headless --server host:99999",
                         "--headless --seed abc",
                         "--headless --script /nonexistent/script.txt"};
  for (const char* args : cases) EXPECT_EQ(run(args).exitCode, 2) << args;
}

TEST_F(HeadlessRun, QuitEndsTheRunEarly) {
  // (The back key's default action is the game's to keep or not; the frame loop tests cover it.)
  const fs::path early = dir / "early.txt", late = dir / "late.txt";
  const fs::path script = write("s.txt", "2 tree " + early.string() + "\n3 quit\n50 tree " + late.string() + "\n");
  EXPECT_EQ(run("--headless --frames 100 --script " + script.string()).exitCode, 0);
  EXPECT_TRUE(fs::exists(early));
  EXPECT_FALSE(fs::exists(late));
}

}  // namespace
