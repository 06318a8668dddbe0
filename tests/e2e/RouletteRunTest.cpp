// The real executable, headless, played by script: from the garage the pistol's upgrade button
// opens the gun-upgrade wheel, the start button takes its price, a stroke across the wheel spins
// it, the wheel stops, pays and shows the reward pop-up; its close shows the wheel at the next
// level and the exit leads back to the garage. Buttons are found by name in the display dump.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedRun.h"

namespace {

using e2etest::ScriptedRun;

class RouletteRun : public ScriptedRun {
 protected:
  RouletteRun() : ScriptedRun("fw_e2e_roulette") {}

  int32_t storedInt(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const auto value = engine::LocalStore::open(store).getInt(key);
    engine::LocalStore::closeAll();
    return value.value_or(-1);
  }
};

constexpr int kGarage = 340;

TEST_F(RouletteRun, TheGarageUpgradesThePistolOnTheWheel) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  std::vector<std::string> script = {"310 tap 160 400"};
  ASSERT_EQ(run(script, kGarage), 0) << log;
  ASSERT_TRUE(shows("Button", "upgrade")) << "the garage opens with the pistol's panel";
  script.push_back(tapOn(kGarage + 5, "Button", "upgrade"));

  ASSERT_EQ(run(script, kGarage + 15), 0) << log;
  ASSERT_TRUE(shows("UpgradeShop", "")) << log;
  EXPECT_FALSE(shows("Store", ""));
  ASSERT_TRUE(shows("Button", "startRullet"));
  EXPECT_TRUE(shows("Button", "successRullet"));
  EXPECT_TRUE(showsTexture("가차아이템1 판"));
  script.push_back(shot(kGarage + 14, "01_gun_wheel"));
  script.push_back(tapOn(kGarage + 20, "Button", "startRullet"));
  // A quick stroke to the right across the top of the wheel.
  for (const char* line : {" down 120 120", " move 140 118", " up 140 118"})
    script.push_back(std::to_string(kGarage + 60 + static_cast<int>(script.size())) + line);
  script.push_back(shot(kGarage + 80, "02_wheel_spinning"));
  script.push_back(shot(kGarage + 1100, "03_reward_pop_up"));

  ASSERT_EQ(run(script, kGarage + 1100), 0) << log;
  ASSERT_TRUE(shows("Button", "gachaClose")) << "the wheel stopped, paid and shows its prize";
  EXPECT_EQ(storedInt("localsavefennow", "pistolLv"), 1) << "the payout saves the new level";
  EXPECT_EQ(storedInt("localsavefennow", "g_CashMoney"), 1234 - 500);
  script.push_back(tapOn(kGarage + 1110, "Button", "gachaClose"));
  script.push_back(shot(kGarage + 1120, "04_wheel_again"));

  ASSERT_EQ(run(script, kGarage + 1125), 0) << log;
  EXPECT_FALSE(shows("Button", "gachaClose"));
  ASSERT_TRUE(shows("Button", "rulletExit"));
  script.push_back(tapOn(kGarage + 1130, "Button", "rulletExit"));
  script.push_back(shot(kGarage + 1140, "05_back_in_the_garage"));

  ASSERT_EQ(run(script, kGarage + 1145), 0) << log;
  EXPECT_FALSE(shows("UpgradeShop", ""));
  EXPECT_TRUE(shows("Store", ""));
  EXPECT_TRUE(shows("Button", "upgrade")) << "back in the garage with the pistol's panel";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
