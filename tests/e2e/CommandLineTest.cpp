// The command line: getopt's two value forms, help and version on standard output with exit 0,
// bad values refused with the usage and exit 2, the save folder without HOME.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/App.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Takes the arguments by value because argv needs writable char pointers, and these copies live
// until App::parse returns. The program name goes in before any pointer is taken: an insert can
// move the strings and leave earlier pointers dangling.
App::Parsed parse(std::vector<std::string> args, App::Options& out, std::string& error) {
  args.insert(args.begin(), "fennowhirl");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // As in main, argv ends with a null pointer that the count leaves out, so argc comes from args
  // and not from argv.
  argv.push_back(nullptr);
  return App::parse(static_cast<int>(args.size()), argv.data(), out, error);
}

// Flattens the options into one line in a fixed order, so a case can check a value together with
// the name of the field after it. A seed that was not given prints as "none", which keeps it apart
// from a given seed of 0.
std::string describe(const App::Options& o) {
  return "headless=" + std::to_string(o.headless) + " frames=" + std::to_string(o.frames) +
         " seed=" + (o.seed ? std::to_string(*o.seed) : "none") + " dataDir=" + o.dataDir + " date=" + o.date +
         " locale=" + o.locale + " server=" + o.server + " script=" + o.script + " log=" + o.log +
         " frameMs=" + std::to_string(o.frameMs) + " rankServer=" + o.rankServer;
}

TEST(CommandLine, ParsesBothValueFormsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    App::Parsed want;
    std::string check;  // a part of describe() of the parsed options
  };
  // Where a check ends in the next field's name it also proves where the value stops:
  // "dataDir=/tmp/a b date" fails if the path is cut at its space or runs on. The long seed is
  // 2^64 - 1, the largest value 64 unsigned bits hold.
  const Case cases[] = {
      {{}, App::Parsed::Run, "headless=0 frames=-1 seed=none dataDir= date= locale= server= script= log="},
      {{"--help"}, App::Parsed::Help, ""},
      {{"-h"}, App::Parsed::Help, ""},
      {{"--version"}, App::Parsed::Version, ""},
      {{"--headless", "--help"}, App::Parsed::Help, ""},
      {{"--frames=300"}, App::Parsed::Run, "frames=300"},
      {{"--frames", "300"}, App::Parsed::Run, "frames=300"},
      {{"--frames=0"}, App::Parsed::Run, "frames=0"},
      {{"--seed=18446744073709551615"}, App::Parsed::Run, "seed=18446744073709551615"},
      {{"--data-dir=/tmp/a b"}, App::Parsed::Run, "dataDir=/tmp/a b date"},
      {{"--data-dir", "/tmp/x=y"}, App::Parsed::Run, "dataDir=/tmp/x=y date"},
      {{"--date=2026-03-01T12:30"}, App::Parsed::Run, "date=2026-03-01T12:30"},
      {{"--locale=ko-KR", "--headless"}, App::Parsed::Run, "headless=1"},
      {{"--locale=ko-KR", "--headless"}, App::Parsed::Run, "locale=ko-KR server"},
      {{"--server=::1:7000"}, App::Parsed::Run, "server=::1:7000"},
      {{"--script=run.txt", "--log", "log.txt"}, App::Parsed::Run, "script=run.txt log=log.txt"},
      {{"--headless", "--frame-ms", "2"}, App::Parsed::Run, "frameMs=2"},
      {{"--rank-server=https://rank.example:8443/"}, App::Parsed::Run, "rankServer=https://rank.example:8443/"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    App::Options o;
    std::string error;
    // The result is asserted first, so a wrong one ends the test with the parser's own message
    // before options that may be half filled are compared.
    ASSERT_EQ(parse(c.args, o, error), c.want) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(describe(o).find(c.check), std::string::npos) << describe(o);
  }
}

TEST(CommandLine, RefusesBadValuesWithTheReasonAndTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  // Some values have the right form but are still refused: February has no 30th day, and port
  // 99999 is above the highest port, 65535. An option that needs a value takes the next word even
  // when it looks like a flag, so "--frames --seed 4" complains about '--seed'. A stray word is
  // refused even with valid options after it.
  const Case cases[] = {
      {{"--frames=-3"}, "--frames needs a whole number from 0, not '-3'"},
      {{"--frames="}, "--frames needs a whole number from 0, not ''"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "--seed", "4"}, "--frames needs a whole number from 0, not '--seed'"},
      {{"--seed=abc"}, "--seed needs a whole number"},
      {{"--date", "2026-02-30T10:00"}, "--date needs YYYY-MM-DDTHH:MM"},
      {{"--server=nohost"}, "--server needs HOST:PORT"},
      {{"--server=host:99999"}, "--server needs HOST:PORT"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--frame-ms=-1"}, "--frame-ms needs a number of milliseconds from 0 to 1000"},
      {{"--rank-server=127.0.0.1:7003"}, "--rank-server needs an http:// or https:// address"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus=1"},
      {{"-x"}, "unknown option -x"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=me"}, "--help takes no value"},
      {{"stray"}, "unexpected argument stray"},
      {{"--headless", "stray", "--frames", "3"}, "unexpected argument stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    App::Options o;
    std::string error;
    ASSERT_EQ(parse(c.args, o, error), App::Parsed::Bad);
    // rfind from position 0 can match only at the very start, so this is a prefix test: the reason
    // must come first, and the usage may follow it.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_NE(error.find("usage: fennowhirl"), std::string::npos) << error;
  }
}

struct Output {
  int code = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the executable through the shell; `env` goes before it (e.g. "env -u HOME").
Output runGame(const std::string& env, const std::string& args) {
  const char* bin = std::getenv("FW_BINARY_DIR");
  // The process id in the name keeps test programs running at the same time out of each other's
  // output. Calls within one program share the folder in turn, each removing it at its end.
  const fs::path dir = fs::temp_directory_path() / ("fw_cli_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cmd = env + " " + std::string(bin ? bin : "../..") + "/src/fennowhirl " + args + " >" +
                          (dir / "out").string() + " 2>" + (dir / "err").string();
  const int status = std::system(cmd.c_str());
  Output o;
  // std::system returns a wait status, not the exit code; on Linux an exit with 2 arrives as 512,
  // so it has to be unpacked. A shell that did not exit normally gives -1, which no expected code
  // equals.
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = slurp(dir / "out");
  o.err = slurp(dir / "err");
  // Both outputs are in memory by now, so the folder can go.
  fs::remove_all(dir);
  return o;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero) {
  const Output help = runGame("", "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.err.empty()) << help.err;
  // Every flag on a line of its own, the save folder and the language's sources.
  for (const char* line :
       {"--headless", "--frames N", "--seed N", "--data-dir DIR", "--date YYYY-MM-DDTHH:MM", "--locale ll-CC",
        "--server HOST:PORT", "--script FILE", "--log FILE", "--rank-server URL", "-h, --help", "--version"})
    EXPECT_NE(help.out.find(std::string("\n  ") + line + " "), std::string::npos) << line;
  // These words may stand anywhere in the help, unlike the flags above, which must each open a
  // line after two spaces. The dollar sign is literal text here: no shell expands it.
  for (const char* word : {"$XDG_DATA_HOME/fennowhirl", "~/.local/share/fennowhirl", "LC_ALL", "en-US"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  const Output version = runGame("", "--version");
  EXPECT_EQ(version.code, 0);
  // Only the name before the version is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("fennowhirl ", 0), 0u) << version.out;

  // A refused value leaves standard output empty, so a caller that pipes it gets no usage text
  // mixed into its data.
  const Output bad = runGame("", "--frames=many");
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("usage: fennowhirl"), std::string::npos) << bad.err;
}

TEST(CommandLine, TheSaveFolderFollowsXdgAndWithoutHomeTheAccount) {
  // The expected home comes from the account database and not from HOME, since the last two cases
  // remove that variable. getpwuid may reuse its storage on a later call, so the path is copied
  // into a string below.
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  const std::string account = std::string(pw->pw_dir) + "/.local/share/fennowhirl";
  struct Case {
    const char* env;
    std::string folder;
  };
  // The XDG rules accept absolute paths only, so "relative/data" counts as unset and the account's
  // home is used, as in the case with neither variable.
  const Case cases[] = {
      {"env -u XDG_DATA_HOME HOME=/home/player", "/home/player/.local/share/fennowhirl"},
      {"env XDG_DATA_HOME=/srv/data HOME=/home/player", "/srv/data/fennowhirl"},
      {"env -u HOME -u XDG_DATA_HOME", account},
      {"env -u HOME XDG_DATA_HOME=relative/data", account},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    const Output help = runGame(c.env, "--help");
    // The help names the folder it resolved, so no game has to start and no save folder is needed.
    // The full stop closes the match: a longer path that merely begins with the expected one
    // fails.
    EXPECT_NE(help.out.find("here that is " + c.folder + "."), std::string::npos) << help.out;
  }
}

}  // namespace
}  // namespace engine
