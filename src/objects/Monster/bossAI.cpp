/*
 * Runs a boss car's attacks and minion calls for a car it holds only weakly, so each use locks the
 * pointer first. An attack raises the action state, then either starts a frame handler that paces
 * a grenade volley or has the car fire bullets at once. The volley lowers the state itself when
 * its count is reached.
 */
#include "objects/Monster/bossAI.h"

#include <algorithm>

#include "Assets.h"
#include "StageMgr.h"
#include "engine/display/Event.h"
#include "engine/util/Clock.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"

namespace fw {

namespace {
int32_t now() { return engine::Clock::instance().nowMsInt(); }
}  // namespace

bossAI::bossAI(const std::shared_ptr<Monster>& _mon) : mon(_mon) {}

void bossAI::setActionState(bool v) {
  mActionState = v;
  if (!v) mActionTime = now();
}

// A level below 0 matches no range and gets 7, the same as levels above 30.
int32_t bossAI::volleySize(int32_t level) {
  if (level >= 0 && level <= 5) return 3;
  if (level >= 6 && level <= 10) return 4;
  if (level >= 11 && level <= 15) return 5;
  if (level >= 16 && level <= 30) return 6;
  return 7;
}

// Level 10 gives 800 ms; from level 35 on the floor of 300 holds.
int32_t bossAI::volleyGap(int32_t level) { return std::max(300, 1000 - 20 * level); }

void bossAI::spawnMonster() {
  const auto& mgr = Assets::MonMgr;
  if (!mgr) return;
  // Steps 0 to 7 make one cycle, so the call after step 7 starts again at 0.
  if (createMonsterTypeCnt > 7) createMonsterTypeCnt = 0;
  const auto car = mgr->createMonster(minionType(createMonsterTypeCnt), createMonsterTypeCnt);
  // No free car of the type: the step stays, so the same type is asked for at the next call.
  if (!car) return;
  if (mgr->m_MonLayerBackCar) mgr->m_MonLayerBackCar->addChild(car);
  createMonsterTypeCnt += 1;
}

void bossAI::onAttackAction() {
  mActionState = true;
  if (StageMgr::g_CurStageIdx % 2 == 0) {
    granadeShootCnt = 0;
    granadeFirstFire = true;
    // granadeShootTime is kept from the last volley, so the first throw can come on the first
    // frame if the gap has already passed.
    addEventListener(engine::Event::ENTER_FRAME, this, &bossAI::frameGranadeVolley);
  } else if (const auto car = mon.lock()) {
    // The division drops the remainder: indexes 5, 7 and 9 all give 12 bullets, and 11 gives 14.
    car->addBullet(10 + 2 * (StageMgr::g_CurStageIdx / 5));
    car->onBulletFire();
  }
}

void bossAI::onBulletFireAction() {
  if (const auto car = mon.lock()) {
    car->addBullet(10);
    car->onBulletFire();
  }
}

void bossAI::frameGranadeVolley() {
  const auto car = mon.lock();
  if (!car || !car->_isBoss) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &bossAI::frameGranadeVolley);
    return;
  }
  const int32_t level = StageMgr::getCurStageLevel();
  // Tested before the pacing, so the attack ends on the frame after the last throw.
  if (granadeShootCnt >= volleySize(level)) {
    setActionState(false);
    granadeShootCnt = 0;
    removeEventListener(engine::Event::ENTER_FRAME, this, &bossAI::frameGranadeVolley);
    return;
  }
  const int32_t t = now();
  if (t - granadeShootTime > volleyGap(level)) {
    car->setCharEmotion(7);
    granadeShootTime = t;
    granadeShootCnt += 1;
  }
}

void bossAI::destroy() {
  granadeFirstFire = false;
  setActionState(false);
  removeEventListeners();
}

}  // namespace fw
