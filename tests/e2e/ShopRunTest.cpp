// The real executable, headless, in the shop: from the garage into the shop, a car bought for
// coins, a gold-box pack for diamonds, and a coin pack for money through the desktop store, once
// completing and once refused. No game server listens; the purchases are the game's own.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedRun.h"

namespace {

using e2etest::ScriptedRun;

class ShopRun : public ScriptedRun {
 protected:
  ShopRun() : ScriptedRun("fw_e2e_shop") {}

  void SetUp() override {
    ScriptedRun::SetUp();
    seed([] {
      storeMember();
      storeTutorialCleared();
      auto profile = engine::LocalStore::open("localsavefennow");
      profile.setInt("g_CashMoney", 50000);
      profile.setInt("g_Diamond", 56);
      ASSERT_TRUE(profile.flush());
    });
  }

  int storedInt(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const auto value = engine::LocalStore::open(store).getInt(key);
    engine::LocalStore::closeAll();
    return value.value_or(-1);
  }

  // The script so far, to which each step adds its lines.
  std::vector<std::string> script;
  int at = kTitleFrame + 10;
  // Adds a tap on the named button of the last dump, `wait` frames on.
  void tap(const std::string& cls, const std::string& name, int wait = 20) {
    script.push_back(tapOn(at, cls, name));
    at += wait;
  }
  ::testing::AssertionResult runTo(const std::string& shotName) {
    std::vector<std::string> lines = script;
    lines.push_back(shot(at, shotName));
    const int status = run(lines, at);
    if (status != 0) return ::testing::AssertionFailure() << "status " << status << "\n" << log;
    return ::testing::AssertionSuccess();
  }

  // The row's buy button, the confirmation window, its OK, and the window closed after the grant.
  ::testing::AssertionResult buy(int32_t id, const std::string& what) {
    tap("Button", "buy " + std::to_string(id));
    if (auto r = runTo("confirm " + what); !r) return r;
    if (!shows("BuyWindow", "buy window")) return ::testing::AssertionFailure() << "no confirmation for " << id;
    tap("Button", "ok", 30);
    if (auto r = runTo(what + " bought"); !r) return r;
    if (shows("BuyWindow", "buy window")) return ::testing::AssertionFailure() << "the window stays after " << id;
    return ::testing::AssertionSuccess();
  }

  static constexpr int kTitleFrame = 300;
};

TEST_F(ShopRun, ACarForCoinsAndAGoldBoxPackForDiamonds) {
  script = {std::to_string(kTitleFrame + 10) + " tap 160 400"};
  at = kTitleFrame + 30;
  ASSERT_TRUE(runTo("garage"));
  tap("Button", "shop", 40);
  ASSERT_TRUE(runTo("shop pets"));
  EXPECT_TRUE(shows("Button", "buy 404")) << "no pet owned: the shop opens on the pets";
  tap("MovieButton", "tab 0", 30);
  ASSERT_TRUE(runTo("shop cars"));
  ASSERT_TRUE(shows("Button", "buy 107")) << "the car page, its art loaded";
  EXPECT_TRUE(showsTexture("상점위UI"));

  ASSERT_TRUE(buy(107, "car"));
  EXPECT_EQ(storedInt("localsavefennow", "g_CashMoney"), 50000 - 12000);

  // The coins page; a drag up brings the gold-box pack into view.
  tap("MovieButton", "tab 4", 10);
  for (const int y : {400, 300, 200, 101, 100})
    script.push_back(std::to_string(at++) + (y == 400 ? " down" : " move") + " 160 " + std::to_string(y));
  script.push_back(std::to_string(at) + " up 160 100");
  at += 30;
  ASSERT_TRUE(runTo("coins page"));
  ASSERT_TRUE(buy(1007, "box"));
  EXPECT_EQ(storedInt("localsavefennow", "g_Diamond"), 56 - 15);
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

// The desktop store answers as a device without billing unless a test asks it to complete.
TEST_F(ShopRun, ACoinPackForMoneyThroughTheDesktopStore) {
  const struct {
    const char* harness;  // the store's answer set by the script, if any
    bool refused;
  } cases[] = {{nullptr, true}, {"store accepts", false}, {"store refuses", true}};
  for (const auto& c : cases) {
    const bool refused = c.refused;
    SCOPED_TRACE(c.harness ? c.harness : "default");
    script = {std::to_string(kTitleFrame + 10) + " tap 160 400"};
    if (c.harness) script.push_back(std::to_string(kTitleFrame + 11) + " harness " + c.harness);
    at = kTitleFrame + 30;
    ASSERT_TRUE(runTo("garage"));
    tap("Button", "shop", 40);
    ASSERT_TRUE(runTo("shop"));
    tap("MovieButton", "tab 4", 20);
    ASSERT_TRUE(runTo("coins"));
    tap("Button", "buy 1");
    ASSERT_TRUE(runTo(refused ? "confirm money refused" : "confirm money"));
    tap("Button", "ok", 30);
    ASSERT_TRUE(runTo(refused ? "money refused" : "money bought"));
    if (refused) {
      EXPECT_NE(log.find("Failure purchasing coin1"), std::string::npos) << log;
      EXPECT_NE(log.find("billing is not available on this device"), std::string::npos) << log;
      EXPECT_TRUE(shows("BuyWindow", "buy window")) << "the window waits for a cancel";
      EXPECT_EQ(storedInt("localsavefennow", "g_CashMoney"), 50000) << "nothing granted";
    } else {
      EXPECT_NE(log.find("Successful purchase of coin1"), std::string::npos) << log;
      EXPECT_NE(log.find("onBuyComplete()!"), std::string::npos);
      EXPECT_FALSE(shows("BuyWindow", "buy window"));
      EXPECT_EQ(storedInt("localsavefennow", "g_CashMoney"), 50000 + 3000);
      EXPECT_NE(log.find("Did consume item:coin1"), std::string::npos);
    }
    EXPECT_EQ(log.find("purchaseToken"), std::string::npos) << "no receipt in the log";
    EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  }
}

}  // namespace
