// The real executable, headless, played by script from the title: a first guest goes straight into
// the tutorial's run-start scene; a player whose tutorial is cleared reaches the garage with the
// bottom bar, the stage map and the run launch, and the message windows open over them. No game
// server listens, so every run is offline. Buttons are found by name in the display dump.
// FW_E2E_SHOTS=DIR keeps the screenshots there for a look.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

// One object of the display dump: class, name, box on the stage, visibility, texture.
struct Node {
  std::string cls, name, texture;
  float x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
};

std::string field(const std::string& line, const std::string& key) {
  const auto at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  size_t from = at + key.size() + 2;
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  return line.substr(from, line.find(' ', from) - from);
}

std::vector<Node> parseTree(const std::string& tree) {
  std::vector<Node> nodes;
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    Node n;
    n.cls = line.substr(at, line.find(' ', at) - at);
    n.name = field(line, "name");
    n.texture = field(line, "texture");
    n.visible = field(line, "visible") == "true";
    try {
      n.x = std::stof(field(line, "x"));
      n.y = std::stof(field(line, "y"));
      n.w = std::stof(field(line, "width"));
      n.h = std::stof(field(line, "height"));
    } catch (...) {
      continue;
    }
    nodes.push_back(n);
  }
  return nodes;
}

class TitleFlowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "seed");
    if (const char* keep = std::getenv("FW_E2E_SHOTS")) {
      shots = fs::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
      fs::create_directories(shots);
    } else {
      shots = dir.path();
    }
  }

  // Writes stores into the seed data folder that every run starts from.
  template <class F>
  void seed(F&& write) {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir((dir / "seed").string());
    write();
    engine::LocalStore::closeAll();
  }
  static void storeMember() {
    auto account = engine::LocalStore::open("saveQID");
    account.setText("QID", "g0123456789");
    account.setBool("g_isSaveGuestPlay", false);
    account.setInt("g_loginPlatform", 2);
    ASSERT_TRUE(account.flush());
  }
  // A player who has played before: the tutorial is cleared and a profile is stored (with an empty
  // profile the title replays the tutorial).
  static void storeTutorialCleared() {
    auto shared = engine::LocalStore::open("fennowhirlSaveData5");
    shared.setInt("tutorialState", 1);
    ASSERT_TRUE(shared.flush());
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_CashMoney", 1234);
    profile.setInt("g_Diamond", 56);
    ASSERT_TRUE(profile.flush());
  }

  // Runs the game from a fresh copy of the seed folder with these script lines up to frame `last`,
  // which dumps the tree. Returns the exit status.
  int run(const std::vector<std::string>& script, int last) {
    const int frames = last + 1;
    ++runs;
    const fs::path data = dir / ("data" + std::to_string(runs));
    fs::remove_all(data);
    fs::copy(dir / "seed", data, fs::copy_options::recursive);
    const fs::path s = dir / "s.txt";
    {
      std::ofstream out(s);
      for (const auto& line : script) out << line << "\n";
      out << frames - 1 << " tree " << (dir / "tree.txt").string() << "\n";
    }
    const std::string cmd = testsupport::gameExecutable() + " --headless --frames " + std::to_string(frames) +
                            " --seed 3 --date 2026-05-04T18:00 --locale en-US --data-dir " + data.string() +
                            " --script " + s.string() + " --log " + (dir / "log.txt").string() + " 2>" +
                            (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    log = testsupport::readFile(dir / "log.txt");
    tree = parseTree(testsupport::readFile(dir / "tree.txt"));
    lastData = data;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::optional<Node> find(const std::string& cls, const std::string& name) const {
    for (const auto& n : tree)
      if (n.cls == cls && n.name == name) return n;
    return std::nullopt;
  }
  bool shows(const std::string& cls, const std::string& name) const {
    auto n = find(cls, name);
    return n && n->visible;
  }
  // Whether a shown object draws a picture whose name starts with `texture` (clips show frames).
  bool showsTexture(const std::string& texture) const {
    for (const auto& n : tree)
      if (n.texture.rfind(texture, 0) == 0 && n.visible) return true;
    return false;
  }
  // "FRAME tap X Y" at the centre of the named button of the last dump.
  std::string tapOn(int frame, const std::string& cls, const std::string& name) const {
    auto n = find(cls, name);
    EXPECT_TRUE(n) << name;
    if (!n) return "# no " + name;
    return std::to_string(frame) + " tap " + std::to_string(n->x + n->w / 2) + " " + std::to_string(n->y + n->h / 2);
  }
  std::string shot(int frame, const std::string& name) const {
    return std::to_string(frame) + " screenshot " + (shots / (name + ".png")).string();
  }
  std::string storedText(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    auto value = engine::LocalStore::open(store).getText(key);
    engine::LocalStore::closeAll();
    return value.value_or("");
  }

  testsupport::ScratchDir dir{"fw_e2e_title"};
  fs::path shots, lastData;
  int runs = 0;
  std::string log;
  std::vector<Node> tree;
};

// The title is decided by frame 300 in every run below.
constexpr int kTitleFrame = 300;

TEST_F(TitleFlowRun, FirstGuestGoesFromTheTitleIntoTheTutorialRunStart) {
  ASSERT_EQ(run({shot(kTitleFrame, "title")}, kTitleFrame + 1), 0) << log;
  ASSERT_TRUE(shows("Button", "guestLogin"));
  EXPECT_TRUE(showsTexture("title credit"));
  EXPECT_TRUE(find("MovieClip", "") && showsTexture("title_cat"));

  const std::string guest = tapOn(kTitleFrame + 10, "Button", "guestLogin");
  // The cat runs for about a second, two seconds pass, then the bomb clip plays and the run starts.
  ASSERT_EQ(run({guest, shot(kTitleFrame + 40, "cat")}, kTitleFrame + 41), 0) << log;
  EXPECT_FALSE(shows("Button", "startbtn")) << "the tutorial road hides touch-to-play";
  for (const char* b : {"guestLogin", "facebookLogin", "googleLogin"}) EXPECT_FALSE(shows("Button", b)) << b;
  EXPECT_FALSE(shows("CashWindowScreen", "")) << "the tutorial run does not pass the garage";
  const std::string id = storedText("saveQID", "QID");
  EXPECT_EQ(id.rfind("t", 0), 0u) << id;
  EXPECT_GT(id.size(), 2u);

  ASSERT_EQ(run({guest, shot(kTitleFrame + 200, "bomb")}, kTitleFrame + 400), 0) << log;
  EXPECT_NE(log.find("startGameScene: no run builder yet for stage 0"), std::string::npos) << log;
  // Offline: the login request goes to a server that is not there (or to no request builder yet);
  // the game goes on from the local profile.
  EXPECT_TRUE(log.find("connect error!") != std::string::npos ||
              log.find("no request builder yet, connectSendLogin") != std::string::npos)
      << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(TitleFlowRun, ClearedTutorialGoesToTheGarageTheMapAndTheRunLaunch) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";
  ASSERT_EQ(run({tap, shot(kTitleFrame + 30, "garage")}, kTitleFrame + 30), 0) << log;
  ASSERT_TRUE(shows("CashWindowScreen", "")) << "the garage opens with the bar";
  EXPECT_TRUE(shows("MovieButton", "nextBt"));
  EXPECT_FALSE(shows("MovieButton", "startBt"));
  EXPECT_FALSE(shows("Button", "prevBt"));
  EXPECT_TRUE(showsTexture("상점-하단 레이아웃"));
  EXPECT_TRUE(showsTexture("자동차 열쇠")) << "slot 0 holds the first key";
  EXPECT_FALSE(shows("MainMenu", ""));

  const std::string next = tapOn(kTitleFrame + 40, "MovieButton", "nextBt");
  ASSERT_EQ(run({tap, next, shot(kTitleFrame + 60, "map")}, kTitleFrame + 60), 0) << log;
  EXPECT_TRUE(shows("MovieButton", "startBt"));
  EXPECT_TRUE(shows("Button", "prevBt"));
  EXPECT_FALSE(shows("MovieButton", "nextBt"));

  // Start: the key clip plays for two seconds, then the title comes back in its run-start mode with
  // a tip and no buttons, and the bar goes.
  const std::string start = tapOn(kTitleFrame + 70, "MovieButton", "startBt");
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 80, "launch")}, kTitleFrame + 160), 0) << log;
  EXPECT_TRUE(shows("CashWindowScreen", "")) << "the key is spent only after two seconds";
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 200, "runstart")}, kTitleFrame + 200), 0) << log;
  EXPECT_FALSE(shows("CashWindowScreen", ""));
  EXPECT_TRUE(shows("MainMenu", ""));
  EXPECT_TRUE(showsTexture("title_cat"));
  EXPECT_TRUE(showsTexture("팁 ")) << "a tip shows during the run-start scene";
  for (const char* b : {"startbtn", "guestLogin", "facebookLogin", "googleLogin"})
    EXPECT_FALSE(shows("Button", b)) << b;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(TitleFlowRun, MessageWindowsOpenOverTheGarageAndTheMap) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    // No key in any slot and a countdown that has just begun.
    auto keys = engine::LocalStore::open("localsaveKey");
    keys.setIntArray("g_vecCarKey", {0, 0, 0, 0, 0});
    keys.setInt("g_basicKeyPlayCnt", 0);
    keys.setInt("g_extraKeyCnt", 0);
    ASSERT_TRUE(keys.flush());
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_KeyRemainTimeSec", -300);
    ASSERT_TRUE(profile.flush());
  });
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";

  // The back key in the garage asks whether to leave the game; its cancel closes it.
  ASSERT_EQ(
      run({tap, std::to_string(kTitleFrame + 30) + " key back", shot(kTitleFrame + 50, "exit")}, kTitleFrame + 50), 0)
      << log;
  ASSERT_TRUE(shows("ExitWindow", "")) << "the exit confirmation";
  EXPECT_TRUE(showsTexture("종료탈퇴확인창-종료"));
  EXPECT_TRUE(shows("Button", "exitWindowOk"));
  const std::string cancel = tapOn(kTitleFrame + 60, "Button", "exitWindowCancel");
  ASSERT_EQ(run({tap, std::to_string(kTitleFrame + 30) + " key back", cancel}, kTitleFrame + 70), 0) << log;
  EXPECT_FALSE(find("ExitWindow", "")) << "cancel closes the window and the game goes on";

  // Start on the map with no key: the key shortage notice, at once and without the key wait.
  ASSERT_EQ(run({tap}, kTitleFrame + 30), 0) << log;
  const std::string next = tapOn(kTitleFrame + 40, "MovieButton", "nextBt");
  ASSERT_EQ(run({tap, next}, kTitleFrame + 60), 0) << log;
  const std::string start = tapOn(kTitleFrame + 70, "MovieButton", "startBt");
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 90, "nokey")}, kTitleFrame + 90), 0) << log;
  ASSERT_TRUE(shows("ExitWindow", ""));
  EXPECT_TRUE(showsTexture("이동-열쇠부족"));
  EXPECT_TRUE(shows("CashWindowScreen", "")) << "no launch: the map and its bar stay";
  EXPECT_FALSE(showsTexture("자동차 열쇠")) << "the key row shows the empty slots";
  EXPECT_FALSE(showsTexture("car key "));

  // Its OK leads to the shop's keys.
  const std::string ok = tapOn(kTitleFrame + 100, "Button", "exitWindowOk");
  ASSERT_EQ(run({tap, next, start, ok, shot(kTitleFrame + 110, "shop")}, kTitleFrame + 110), 0) << log;
  EXPECT_FALSE(find("ExitWindow", ""));
  EXPECT_TRUE(shows("Shop", ""));
  EXPECT_FALSE(shows("MovieButton", "startBt"));
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
