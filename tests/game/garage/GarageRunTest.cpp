// A scripted visit to the garage from a profile whose tutorial is cleared: the garage shown as the
// title's start button shows it, a car switched, a driver equipped and the driver's info panel
// open, each step drawn into a screenshot under garage_shots/ for looking at.
#include <filesystem>

#include "GarageFixture.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

class GarageRun : public GarageTest {
 protected:
  void shoot(const std::string& name) {
    std::filesystem::create_directories("garage_shots");
    engine::Renderer renderer;
    renderer.renderStage(*stage, backend);
    ASSERT_TRUE(backend.savePng("garage_shots/" + name + ".png"));
  }
  // A tap where the player's finger would go.
  void tap(float x, float y) {
    stage->touch(1, engine::TouchPhase::Began, x, y);
    frames(1);
    stage->touch(1, engine::TouchPhase::Ended, x, y);
    frames(1);
  }
  engine::OffscreenBackend backend{320, 568, 1};
};

TEST_F(GarageRun, FromTheStartButtonToTheDriversPanel) {
  LevelMgr::m_tutorialClearState = 1;
  LevelMgr::g_CashMoney = 25000;
  StageMgr::g_LastMonCreateLevel = 6;
  gachaMgr::itemGet(gachaMgr::car, 104, 1);
  gachaMgr::itemGet(gachaMgr::driver, 203, 1);
  gachaMgr::itemGet(gachaMgr::assist, 302, 1);
  stage->setColor(0x203040);
  openGarage();
  shoot("01_garage");
  // A granted car comes selected.
  ASSERT_EQ(CarMgr::curSelectCar->carID, 104);
  const engine::Point centre = CarMgr::curSelectCar->localToGlobal({0, 0});
  EXPECT_FLOAT_EQ(centre.x, 160);
  EXPECT_FLOAT_EQ(centre.y, 90);

  // The bag: 4 guns, 3 boosts, cars 100 and 104, drivers 200 and 203, assistants 300 and 302.
  // Icons stand 77 px apart from x 10 (the window at 160, its first page at -150) and 80 px apart
  // from y 215; a button's origin is its top left corner, so the finger goes 30 px in.
  auto iconAt = [](int slot) {
    return engine::Point{10.0f + 77.0f * (slot % 4) + 30, 215.0f + 80.0f * (slot / 4) + 30};
  };
  const auto& bag = inventory().vecInventoryBag;
  auto slotOf = [&](int32_t id) { return static_cast<int>(std::find(bag.begin(), bag.end(), id) - bag.begin()); };

  const engine::Point starter = iconAt(slotOf(100));
  tap(starter.x, starter.y);
  frames(3);
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  ASSERT_TRUE(CarMgr::curSelectCar->bodyBuilt());
  EXPECT_EQ(CarMgr::curSelectCar->carID, 100);
  shoot("02_car_switched");

  const engine::Point driver = iconAt(slotOf(203));
  tap(driver.x, driver.y);
  frames(2);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 203);
  EXPECT_TRUE(store->vec_img_Carboy_Driver[3]->visible());
  ASSERT_TRUE(openPanel());
  EXPECT_EQ(openPanel()->m_itemid, 203);
  shoot("03_driver_panel");

  const engine::Point boost = iconAt(slotOf(10002));
  tap(boost.x, boost.y);
  frames(2);
  EXPECT_TRUE(LevelMgr::g_isGetDoubleCoin);
  shoot("04_boost_bought");

  for (const std::string& line : engine::Log::recent())
    EXPECT_EQ(line.find("missing texture"), std::string::npos) << line;
}

}  // namespace
}  // namespace fw
