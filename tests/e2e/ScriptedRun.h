// The real executable, headless, played by script: a seed data folder that every run copies, the
// display dump read back as a list of objects, taps on named buttons, screenshots. No game server
// listens, so every run is offline. FW_E2E_SHOTS=DIR keeps the screenshots there for a look.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "support/Files.h"

namespace e2etest {

namespace fs = std::filesystem;

struct Node {
  std::string cls, name, texture, text;
  float x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
};

inline std::string field(const std::string& line, const std::string& key) {
  const auto at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  size_t from = at + key.size() + 2;
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  return line.substr(from, line.find(' ', from) - from);
}

inline std::vector<Node> parseTree(const std::string& tree) {
  std::vector<Node> nodes;
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    Node n;
    n.cls = line.substr(at, line.find(' ', at) - at);
    n.name = field(line, "name");
    n.texture = field(line, "texture");
    n.text = field(line, "text");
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

class ScriptedRun : public ::testing::Test {
 protected:
  explicit ScriptedRun(const std::string& scratchPrefix) : dir(scratchPrefix) {}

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
  // profile the title replays the tutorial). The garage's three offers were shown on this device
  // before, so none waits for an answer over the garage.
  static void storeTutorialCleared() {
    auto shared = engine::LocalStore::open("fennowhirlSaveData5");
    shared.setInt("tutorialState", 1);
    ASSERT_TRUE(shared.flush());
    auto offers = engine::LocalStore::open("savePopUp");
    for (const char* key : {"g_EventPopupState1", "g_EventPopupState2", "g_EventPopupState3"})
      offers.setBool(key, true);
    ASSERT_TRUE(offers.flush());
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_CashMoney", 1234);
    profile.setInt("g_Diamond", 56);
    ASSERT_TRUE(profile.flush());
  }

  // Runs the game from a fresh copy of the seed folder with these script lines up to frame `last`,
  // which dumps the tree. Returns the exit status. `again`: on the last run's folder as it was left,
  // as the next start of the game finds it.
  int run(const std::vector<std::string>& script, int last, bool again = false) {
    const int frames = last + 1;
    ++runs;
    const bool reuse = again && !lastData.empty();
    const fs::path data = reuse ? lastData : dir / ("data" + std::to_string(runs));
    if (!reuse) {
      fs::remove_all(data);
      fs::copy(dir / "seed", data, fs::copy_options::recursive);
    }
    const fs::path s = dir / "s.txt";
    {
      std::ofstream out(s);
      for (const auto& line : script) out << line << "\n";
      out << frames - 1 << " tree " << (dir / "tree.txt").string() << "\n";
    }
    const std::string cmd = launcher + testsupport::gameExecutable() + " --headless --frames " +
                            std::to_string(frames) + " --seed 3 --date 2026-05-04T18:00 --locale en-US --data-dir " +
                            data.string() + " --script " + s.string() + " --log " + (dir / "log.txt").string() +
                            extraFlags + " 2>" + (dir / "err.txt").string();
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
  std::optional<int32_t> storedInt(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    auto value = engine::LocalStore::open(store).getInt(key);
    engine::LocalStore::closeAll();
    return value;
  }
  std::string storedText(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    auto value = engine::LocalStore::open(store).getText(key);
    engine::LocalStore::closeAll();
    return value.value_or("");
  }

  // More command-line flags for every run (" --server 127.0.0.1:PORT", say), and what starts the
  // game ("timeout -s TERM 5 ", say).
  std::string extraFlags, launcher;
  testsupport::ScratchDir dir;
  fs::path shots, lastData;
  int runs = 0;
  std::string log;
  std::vector<Node> tree;
};

}  // namespace e2etest
