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
#include "objects/EnemyC4Bomb.h"
#include "objects/EnemyGranade.h"
#include "objects/Hero.h"
#include "objects/Missile.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"
#include "screens/tutorialScreen.h"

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
    if (const auto& lesson = Assets::inTutorial) {
      if (lesson->m_getEnergy && lesson->m_getEnergy->visible()) return;
      if (lesson->getTutorialLvByLv() == 10) return;
    }
  }
  if (LevelMgr::g_isAutoPlay) {
    // Until the stage director has laid out a wave's cars once, auto-drive waits.
    if (!StageMgr::g_addLayerState) return;
    const double before = x();
    double pos = before;
    auto dodge = [&](double threatX, double margin) {
      pos = autoPull(pos, autoDodgePoint(threatX, margin), kThreatDivisor);
    };
    if (Missile::g_MissileState) dodge(Missile::g_LastMissilePosX, 120);
    const auto& mgr = Assets::MonMgr;
    const int32_t live = mgr ? mgr->getMonsterVecLen() : 0;
    for (int32_t i = 0; i < live; ++i) {
      const auto& mon = mgr->getMonster(i);
      if (!mon) continue;
      for (const auto& flame : mon->m_BulletExplosion)
        if (flame && flame->visible()) dodge(flame->x(), 120);
      if (mon->img_BulletWarning && mon->img_BulletWarning->visible()) dodge(mon->img_BulletWarning->x(), 100);
    }
    // A clip within its last n frames is about to land (a shot) or to be picked up (a coin).
    const auto landing = [](const std::shared_ptr<engine::MovieClip>& clip, int32_t n) {
      return clip && clip->visible() && clip->currentFrame() >= clip->numFrames() - n;
    };
    if (mgr)
      for (int32_t i = 0; i < MonsterMgr::MAX_GRANADE_SET_CNT; ++i) {
        if (const auto& set = mgr->getGranadeBombMv(i))
          for (const auto& clip : set->m_Granade)
            if (landing(clip, 4)) dodge(clip->x(), 100);
        if (const auto& set = mgr->getC4BombMv(i))
          for (const auto& clip : set->m_Granade)
            if (landing(clip, 6)) dodge(clip->x(), 100);
      }
    const auto chaseCoin = [&](const std::shared_ptr<EnemyCoin>& pool) {
      if (!pool || pool->m_CurScreenCoinCnt <= 0) return;
      for (const auto& clip : pool->m_Coin)
        if (landing(clip, 5)) {
          pos = autoPull(pos, clip->x(), kThreatDivisor);
          return;
        }
    };
    const auto& enemyCoins = mgr ? mgr->getCoinMv() : nullptr;
    chaseCoin(enemyCoins);
    if (Assets::inGame) chaseCoin(Assets::inGame->getTurnelCoin());
    const bool coinsOnScreen = enemyCoins && enemyCoins->m_CurScreenCoinCnt > 0;
    if (!coinsOnScreen && live > 0 && mgr->getMonster(0)) pos = autoPull(pos, mgr->getMonster(0)->x(), kChaseDivisor);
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
