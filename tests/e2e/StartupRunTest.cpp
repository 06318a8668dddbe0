// The real executable started headless: it loads every pack of the chain and shows the title with the
// buttons its stored account calls for, and never fetches a picture that no pack holds.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "data"); }

  // Five seconds of the game from a fresh start: a screenshot and a dump of the display list.
  int runFiveSeconds() {
    std::ofstream(dir / "s.txt") << "300 screenshot " << (dir / "shot.png").string() << "\n300 tree "
                                 << (dir / "tree.txt").string() << "\n";
    const std::string cmd = testsupport::gameExecutable() +
                            " --headless --frames 310 --seed 3 --date 2026-05-04T18:00 --locale en-US" +
                            " --data-dir " + (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                            " --log " + (dir / "log.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    log = testsupport::readFile(dir / "log.txt") + testsupport::readFile(dir / "err.txt");
    tree = testsupport::readFile(dir / "tree.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Whether the dump shows an object of `cls` named `name` (any name when empty) with that visibility.
  bool shows(const std::string& cls, const std::string& name, bool visible) const {
    std::istringstream lines(tree);
    const std::string head = cls + " name=\"" + name;
    const std::string seen = std::string(" visible=") + (visible ? "true" : "false");
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos || line.compare(at, head.size(), head) != 0) continue;
      if (!name.empty() && line.compare(at + head.size(), 1, "\"") != 0) continue;
      if (line.find(seen) != std::string::npos) return true;
    }
    return false;
  }

  testsupport::ScratchDir dir{"fw_e2e_startup"};
  std::string log, tree;
};

TEST_F(StartupRun, FreshStartShowsTheTitleWithTheLoginButtons) {
  ASSERT_EQ(runFiveSeconds(), 0) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  // Each pack of the chain has reached the screen: the title's art comes from the title pack and the
  // locale pack, the lasting screens were built by the in-game pack's completion.
  EXPECT_TRUE(shows("MainMenu", "", true)) << tree;
  EXPECT_NE(tree.find("texture=\"title bank\""), std::string::npos);
  EXPECT_NE(tree.find("texture=\"title logo-Fennow\""), std::string::npos);
  EXPECT_TRUE(shows("InGame", "", false)) << tree;
  EXPECT_TRUE(shows("CashWindowScreen", "", false)) << tree;
  EXPECT_TRUE(shows("LoadingInfo", "", true)) << tree;
  for (const char* button : {"facebookLogin", "googleLogin", "guestLogin"})
    EXPECT_TRUE(shows("Button", button, true)) << button << "\n" << tree;
  EXPECT_TRUE(shows("Button", "startbtn", false)) << tree;

  SDL_Surface* png = IMG_Load((dir / "shot.png").string().c_str());
  ASSERT_NE(png, nullptr) << "no screenshot";
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 568);
  // The title's art is drawn, not an empty frame: the picture holds many colours.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(argb, nullptr);
  std::set<uint32_t> colours;
  for (int y = 0; y < argb->h; y += 4) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; x += 4) colours.insert(row[x]);
  }
  SDL_FreeSurface(argb);
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(StartupRun, StoredAccountShowsTheStartButton) {
  engine::AppConfig::instance().setDataDir((dir / "data").string());
  {
    auto account = engine::LocalStore::open("saveQID");
    account.setText("QID", "g0123456789");
    account.setBool("g_isSaveGuestPlay", false);
    account.setInt("g_loginPlatform", 2);
    ASSERT_TRUE(account.flush());
  }
  engine::LocalStore::closeAll();
  ASSERT_EQ(runFiveSeconds(), 0) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  EXPECT_TRUE(shows("Button", "startbtn", true)) << tree;
  for (const char* button : {"facebookLogin", "googleLogin", "guestLogin"})
    EXPECT_TRUE(shows("Button", button, false)) << button << "\n" << tree;
}

}  // namespace
