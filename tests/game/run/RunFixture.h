// A run's player car on a stage: the game state of a fresh start, the generated car art, the play
// screen the car reads, and the car set up for a run on the road's centre.
#pragma once

#include <memory>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/display/Stage.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "game/state/StateFixture.h"
#include "objects/Hero.h"
#include "objects/PatStat/PatStatMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

class RunTest : public StateTest {
 protected:
  void SetUp() override {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    StateTest::SetUp();
    Assets::stageWidth = 320;
    Assets::stageHeight = 480;
    Assets::stageWCenter = 160;
    Assets::stageHCenter = 240;
    Assets::stageRightMax = 50;
    Assets::touchMoveDist = Assets::touchMoveDistGlobal = 0;
    Assets::mAssetCarMgr->purge();
    Assets::inGame = InGame::create();
    Assets::layerFrontGround = std::make_shared<engine::Sprite>();
    LevelMgr::g_isAutoPlay = false;
    LevelMgr::g_stageGroundType = 0;
    LevelMgr::g_isBumper = LevelMgr::g_isBigTire = false;
    LevelMgr::g_slowMoveHero = 0;
    LevelMgr::m_tutorialClearState = 1;
    PatStatMgr::g_carSpeed = 0;
    // The catalogue: each car id's index picks its model (idx + 1).
    for (int32_t id = 100; id <= 114; ++id) addItem(id, id - 100);
    stage = std::make_shared<engine::Stage>();
    hero = std::make_shared<Hero>();
    stage->addChild(hero);
  }

  void TearDown() override {
    hero.reset();
    stage.reset();
    Assets::inGame.reset();
    Assets::layerFrontGround.reset();
    CarMgr::curSelectCar.reset();
    CarMgr::vecCars.clear();
    Assets::mAssetCarMgr->purge();
    StateTest::TearDown();
    engine::Log::setQuiet(false);
  }

  // Puts car `carID` in garage slot 1 (slot 0 keeps car 100), makes it current and starts a run.
  void startRun(int32_t carID = 100) {
    if (carID != 100) CarMgr::vecCars[1]->carID = carID;
    CarMgr::g_curCarID = carID;
    hero->initCharInfo();
    for (int i = 0; i < 10 && !hero->_textloadComplete; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
    ASSERT_TRUE(hero->_textloadComplete) << "car " << carID << " never became ready";
  }

  void frames(int n, double curve = 0) {
    for (int i = 0; i < n; ++i) {
      hero->move(curve);
      engine::Clock::instance().advance(1000.0 / 60.0);
    }
  }

  Car1& car() { return *CarMgr::curSelectCar; }
  int indexIn(const std::shared_ptr<engine::DisplayObject>& layer) const { return hero->getChildIndex(layer.get()); }

  std::shared_ptr<engine::Stage> stage;
  std::shared_ptr<Hero> hero;
};

}  // namespace fw
