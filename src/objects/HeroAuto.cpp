// Auto-drive: with no finger on the road the car steers itself, away from shots about to land, over
// coins about to be picked up, and otherwise toward the first enemy car so the guns find a target.
// It keeps no state: every frame starts from the car's x and the scene.
#include <algorithm>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/Hero.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

constexpr double kThreatDivisor = 4;
constexpr double kChaseDivisor = 15;

}  // namespace

void Hero::updateAutoMode(double /*_x*/) {
  const auto& car = CarMgr::curSelectCar;
  if (LevelMgr::g_isDie || !car || !car->car_light_bright) return;
  if (LevelMgr::m_tutorialClearState == 0) {
    const auto stopped = [](const std::shared_ptr<engine::Juggler>& clock) { return clock && clock->isStop(); };
    if (stopped(Assets::enenmyGranadeJuggler) || stopped(Assets::itemJuggler)) return;
    // Hand-off to the tutorial overlay: also return while its fuel bubble (m_getEnergy) shows or its
    // sub-step (getTutorialLvByLv) is 10.
  }
  if (LevelMgr::g_isAutoPlay) {
    // Until the stage director has laid out a wave's cars once, auto-drive waits.
    if (!StageMgr::g_addLayerState) return;
    const double before = x();
    double pos = before;
    auto dodge = [&](double threatX, double margin) {
      pos = autoPull(pos, autoDodgePoint(threatX, margin), kThreatDivisor);
    };
    // Hand-off to the helicopter missile: while Missile::g_MissileState, dodge Missile::g_LastMissilePosX
    // by 120.
    const auto& mgr = Assets::MonMgr;
    const int32_t live = mgr ? mgr->getMonsterVecLen() : 0;
    for (int32_t i = 0; i < live; ++i) {
      const auto& mon = mgr->getMonster(i);
      if (!mon) continue;
      for (const auto& flame : mon->m_BulletExplosion)
        if (flame && flame->visible()) dodge(flame->x(), 120);
      if (mon->img_BulletWarning && mon->img_BulletWarning->visible()) dodge(mon->img_BulletWarning->x(), 100);
    }
    // Hand-off to the enemy grenades and sticky bombs: for each set i of getGranadeLength(), dodge by 100
    // every visible grenade clip of getGranadeBombMv(i) in its last 4 frames, then every visible
    // sticky-bomb clip of getC4GranadeBombMv(i) in its last 6 frames.
    // Hand-off to the coin pools: pull (divisor 4) to the first visible enemy coin of getCoinMv() in its
    // last 5 frames, then likewise to the first tunnel coin of InGame::getTurnelCoin(); the chase below
    // runs only while the enemy coin pool has no coin on screen (m_CurScreenCoinCnt 0).
    if (live > 0 && mgr->getMonster(0)) pos = autoPull(pos, mgr->getMonster(0)->x(), kChaseDivisor);
    const double half = car->car_light_bright->width() / 2;
    pos = std::clamp(pos, half, std::max(half, 320 - half));
    setX(static_cast<float>(pos));
    Assets::touchMoveDistGlobal = x() - before;
    Assets::touchMoveDist_C4Bomb = Assets::touchMoveDistGlobal;
  }
  Assets::HeroX = x();
  Assets::HeroY = y();
}

}  // namespace fw
