// A run's enemy side on a stage: the game state of a fresh start, the generated monster art, the
// player car in the road's centre and the enemy manager with its pool built for a stage list.
#pragma once

#include <memory>
#include <vector>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "game/state/StateFixture.h"
#include "objects/Hero.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

class EnemyTest : public StateTest {
 protected:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  void SetUp() override {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    StateTest::SetUp();
    Assets::stageWidth = 320;
    Assets::stageHeight = 480;
    Assets::stageRightMax = 50;
    Assets::HeroX = 160;
    Assets::inGame = InGame::create();
    Assets::layerFrontGround = std::make_shared<engine::Sprite>();
    Assets::layerBackGround = std::make_shared<engine::Sprite>();
    Assets::vecCreateMonType.clear();
    LevelMgr::m_tutorialClearState = 1;
    engine::Juggler::defaultJuggler()->purge();
    stage = std::make_shared<engine::Stage>();
    hero = std::make_shared<Hero>();
    hero->setX(160);
    hero->setY(216);
    mgr = MonsterMgr::create(hero, nullptr);
    stage->addChild(mgr);
    stage->addChild(hero);
    mgr->createCoinBurst = [this](int32_t amount, double, double, int32_t, bool, bool big) {
      drops.push_back({amount, big});
    };
  }

  void TearDown() override {
    mgr->delAllMonster(true);
    mgr.reset();
    Assets::MonMgr.reset();
    Assets::delAllMonster = nullptr;
    hero.reset();
    stage.reset();
    engine::Juggler::defaultJuggler()->purge();
    Assets::inGame.reset();
    Assets::layerFrontGround.reset();
    Assets::layerBackGround.reset();
    Assets::vecCreateMonType.clear();
    Assets::mAssetMonMgr->purge();
    Assets::mAssetMgr->purge();
    Assets::mAssetsGlobal->purge();
    StateTest::TearDown();
    engine::Log::setQuiet(false);
  }

  // Loads the monster art of the stage list and builds the pool from it.
  void buildPool(const std::vector<int32_t>& types) {
    Assets::mAssetMonMgr->enqueuePack(AssetResource::enemy01);
    Assets::mAssetMonMgr->enqueuePack(AssetResource::BossCommon);
    for (int32_t t : types) Assets::prepareMonsterTexture(t);
    Assets::prepareInGameTexture();
    Assets::mAssetsGlobal->enqueuePack(AssetPackCatalogue::locale("ko-KR"));
    int pending = 3;
    for (const auto& m : {Assets::mAssetMonMgr, Assets::mAssetMgr, Assets::mAssetsGlobal})
      m->loadQueue([&](double r) { pending -= r >= 1 ? 1 : 0; });
    for (int i = 0; i < 400 && pending > 0; ++i) engine::FrameHooks::runAll(kFrameMs);
    ASSERT_EQ(pending, 0);
    engine::Log::clearRecent();
    mgr->createTextureMonster(0);
  }

  // One frame of the enemy side: the manager's step, then the clips and delayed calls.
  void frame(double scroll = 0) {
    mgr->MonsterUpdate(scroll);
    engine::Clock::instance().advance(kFrameMs);
    engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
  }
  void frames(int n, double scroll = 0) {
    for (int i = 0; i < n; ++i) frame(scroll);
  }
  void advanceMs(double ms) {
    engine::Clock::instance().advance(ms);
    engine::Juggler::defaultJuggler()->advanceTime(ms / 1000);
  }

  // A car held in the player car's aim (it does not wander), its entry over.
  std::shared_ptr<Monster> spawnInAim(int32_t type) {
    auto mon = mgr->createMonster(type);
    if (!mon) return mon;
    // The lucky car's crossing never ends; it is caught on its way.
    if (type != Monster::_MONTYPE_LUCKY_CAR)
      for (int i = 0; i < 300 && mon->getSpwaningState(); ++i) mon->update(0);
    mon->_AI_MOVE_SPEED_MIN = mon->_AI_MOVE_SPEED_MAX = 0;
    place(mon, hero->x() + hero->getAimPoint());
    mon->setY(hero->y());
    return mon;
  }
  // Where a held car stands on the road from now on.
  static void place(const std::shared_ptr<Monster>& mon, double x) {
    mon->_nMoveStartingX = x;
    mon->_nMovingX = 0;
    mon->setX(static_cast<float>(x));
  }

  struct Drop {
    int32_t amount;
    bool big;
  };
  std::vector<Drop> drops;
  std::shared_ptr<engine::Stage> stage;
  std::shared_ptr<Hero> hero;
  std::shared_ptr<MonsterMgr> mgr;
};

}  // namespace fw
