// The executable run headless with a script: it writes what the script asks and exits cleanly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
 protected:
  // Runs the game; a run that names no data folder gets one of its own, so no test touches the
  // player's saves or waits on another test's copy of the game.
  int run(const std::string& args) {
    const std::string data =
        args.find("--data-dir") == std::string::npos ? " --data-dir " + (dir / "saves").string() : "";
    const int status = std::system((testsupport::gameExecutable() + " " + args + data + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  testsupport::ScratchDir dir{"fw_e2e"};
};

TEST_F(HeadlessRun, ScriptedScreenshotAndTreeAreWrittenOnGameTime) {
  const fs::path shot = dir / "shot.png", tree = dir / "tree.txt", last = dir / "last.txt";
  const fs::path script = write("s.txt", "0 tap 160 300\n60 screenshot " + shot.string() + "\n60 tree " +
                                             tree.string() + "\n100 key back\n99999 tree " + last.string() + "\n");
  // 100,000 frames are nearly 28 minutes of game time. Paced to the real clock the run would
  // outlast the test's time limit many times over, so reaching the last frame at all shows that a
  // headless run moves on game time alone. (How fast it runs is bench_startup's to measure.)
  const int exitCode =
      run("--headless --frames 100000 --seed 7 --date 2026-03-01T12:30 --locale ja-JP --server 127.0.0.1:7000 "
          "--data-dir " +
          (dir / "data").string() + " --script " + script.string() + " --log " + (dir / "log.txt").string());
  EXPECT_EQ(exitCode, 0);
  SDL_Surface* png = IMG_Load(shot.string().c_str());
  ASSERT_NE(png, nullptr) << "no screenshot";
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 568);
  SDL_FreeSurface(png);
  const std::string dump = testsupport::readFile(tree);
  EXPECT_EQ(dump.rfind("Stage name=\"\" x=0 y=0 width=320 height=568 visible=true", 0), 0u) << dump;
  EXPECT_TRUE(fs::exists(last)) << "the run ended before its last frame";
}

TEST_F(HeadlessRun, BadScriptLinesAreLoggedWithTheirNumberAndSkipped) {
  const fs::path tree = dir / "tree.txt";
  const fs::path script = write("s.txt", "# comment\n\n3 fly 1 2\n4 down x 2\nnope tap 1 1\n5 key home\n6 tree " +
                                             tree.string() + "\n7 harness\n8 harness fly away\n");
  const fs::path log = dir / "log.txt";
  EXPECT_EQ(run("--headless --frames 10 --script " + script.string() + " --log " + log.string()), 0);
  const std::string text = testsupport::readFile(log);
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
                         "--headless --script /nonexistent/script.txt",
                         "--headless --frames=-3",
                         "--headless=1",
                         "--headless stray"};
  for (const char* args : cases) EXPECT_EQ(run(args), 2) << args;
  EXPECT_EQ(run("--headless --frames 3 --script " + dir.path().string()), 2) << "a folder is no script";
}

TEST_F(HeadlessRun, AnOutputThatCannotBeWrittenFailsTheRunAndNamesTheFile) {
  const fs::path good = dir / "tree.txt";
  const std::string badShot = (dir / "missing" / "shot.png").string();
  const std::string badTree = (dir / "missing" / "tree.txt").string();
  struct Case {
    std::string script;
    int code;
    std::string logged;
  };
  const Case cases[] = {
      {"1 tree " + good.string() + "\n", 0, ""},
      {"1 screenshot " + badShot + "\n2 tree " + good.string() + "\n", 1, badShot},
      {"1 tree " + badTree + "\n2 tree " + good.string() + "\n", 1, badTree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path log = dir / "log.txt";
    fs::remove(log);
    const fs::path script = write("s.txt", c.script);
    EXPECT_EQ(run("--headless --frames 5 --script " + script.string() + " --log " + log.string()), c.code);
    EXPECT_NE(testsupport::readFile(log).find(c.logged), std::string::npos) << testsupport::readFile(log);
    EXPECT_TRUE(fs::exists(good)) << "the other outputs are still written";
    fs::remove(good);
  }
}

TEST_F(HeadlessRun, TerminationSignalEndsTheRunCleanly) {
  // No frame limit: only the signal ends it; the exiting listeners run and the exit code is 0,
  // not death by the signal. It is sent once the run is under way (its first frame has written a
  // tree), however long a busy machine takes to start the game.
  const fs::path log = dir / "log.txt", data = dir / "data", running = dir / "running.txt";
  const fs::path script = write("s.txt", "1 tree " + running.string() + "\n");
  const std::string start = testsupport::gameExecutable() + " --headless --data-dir " + data.string() + " --script " +
                            script.string() + " --log " + log.string() + " 2>/dev/null & pid=$!; ";
  const std::string untilRunning =
      "while [ ! -e " + running.string() + " ] && kill -0 $pid 2>/dev/null; do sleep 0.05; done; ";
  const int status = std::system(("sh -c '" + start + untilRunning + "kill -TERM $pid; wait $pid'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(testsupport::readFile(log).find("run: stopped by signal 15"), std::string::npos)
      << testsupport::readFile(log);
  EXPECT_TRUE(fs::exists(data / "stores.db"));
}

TEST_F(HeadlessRun, QuitEndsTheRunEarly) {
  // (The back key's default action is the game's to keep or not; the frame loop tests cover it.)
  const fs::path early = dir / "early.txt", late = dir / "late.txt";
  const fs::path script = write("s.txt", "2 tree " + early.string() + "\n3 quit\n50 tree " + late.string() + "\n");
  EXPECT_EQ(run("--headless --frames 100 --script " + script.string()), 0);
  EXPECT_TRUE(fs::exists(early));
  EXPECT_FALSE(fs::exists(late));
}

}  // namespace
