/*
 * Runs one enemy's grenades through flight, landing and blast, with eight slots of three pictures
 * each. onGranadeFire starts a hidden flight clip; updateFlight steers the visible ones sideways
 * by the clip's frame number; when the clip completes, endAnimGranadeFire swaps it for the blast
 * and flags a hit in LevelMgr. The blast's own end lowers m_CurGranadeCnt, so a throw counts from
 * launch until its blast is over. While the tutorial is not cleared, tutorialFreeze can stop the
 * shared grenade clock in mid-flight.
 */
#include "objects/EnemyGranade.h"

#include <cmath>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Random.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/Monster/bossAI.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

constexpr float kClipFps = 30;

// The road's lateral scroll for the player car where it is now.
double roadScroll() { return (Assets::HeroX - 160) * Assets::stageRightMax / 100.0; }

double bonnetX() {
  const auto& car = CarMgr::curSelectCar;
  return car && car->car_bonnet_bright ? car->car_bonnet_bright->x() : 0;
}

bool isColourBoss(int32_t t) { return t >= Monster::_MONTYPE_COLOR_BOSS1 && t <= Monster::_MONTYPE_COLOR_BOSS20; }

bool tutorialCleared() { return LevelMgr::m_tutorialClearState != 0; }

bool grenadeClockRunning() { return Assets::enenmyGranadeJuggler && !Assets::enenmyGranadeJuggler->isStop(); }

}  // namespace

EnemyGranade::EnemyGranade() {
  const auto effects = Assets::getAtlasEffectSpark();
  const auto blasts = Assets::getAtlasMissileBomb();
  for (int32_t j = 0; j < MAX_GRANADE_CNT; ++j) {
    const auto i = static_cast<size_t>(j);
    auto flight = std::make_shared<engine::MovieClip>(effects->getTextures("granadeColor/수류탄 적"), kClipFps);
    Assets::setCenterMC(flight.get());
    flight->stop();
    flight->setVisible(false);
    flight->setTouchable(false);
    auto blast = std::make_shared<engine::MovieClip>(blasts->getTextures("미사일 폭발-앞-"), kClipFps);
    Assets::setCenterMC(blast.get());
    blast->setScale(2);
    blast->stop();
    blast->setVisible(false);
    blast->setTouchable(false);
    // The blast frees its slot of the set when it has played once.
    blast->addEventListener(engine::Event::COMPLETE, this, [this, i](engine::Event&) {
      // The visible test keeps a COMPLETE event from a blast that is already put away from
      // lowering the count again.
      const auto& b = m_GranadeBomb[i];
      if (!b->visible()) return;
      b->stop();
      b->setVisible(false);
      if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->remove(b.get());
      if (m_CurGranadeCnt > 0) m_CurGranadeCnt -= 1;
    });
    auto guide = std::make_shared<engine::Image>(effects->getTexture("수류탄 가이드 포인트"));
    Assets::setCenterImage(guide.get());
    guide->setVisible(false);
    guide->setTouchable(false);
    addChild(flight);
    addChild(blast);
    addChild(guide);
    m_Granade[i] = std::move(flight);
    m_GranadeBomb[i] = std::move(blast);
    m_GranadeGuideInfo[i] = std::move(guide);
  }
}

void EnemyGranade::releaseClips() {
  for (size_t i = 0; i < MAX_GRANADE_CNT; ++i) {
    addChild(m_Granade[i]);
    addChild(m_GranadeBomb[i]);
    addChild(m_GranadeGuideInfo[i]);
  }
}

void EnemyGranade::onGranadeFire(int32_t enemyX, int32_t enemyY, int32_t type) {
  if (m_CurGranadeCnt >= MAX_GRANADE_CNT) return;
  int32_t j = -1;
  for (int32_t k = 0; k < MAX_GRANADE_CNT; ++k)
    if (!m_Granade[idx(k)]->visible()) {
      j = k;
      break;
    }
  // Every flight clip is busy while blasts still hold the count below 8: the throw is dropped.
  if (j < 0) return;
  const auto i = idx(j);
  const double h = roadScroll();
  if (const auto sound = Assets::getSound("enemyGranade")) {
    auto channel = sound->play();
    // The channel is kept just for the lesson, where tutorialFreeze stores its position before it
    // stops the sound.
    if (!tutorialCleared()) soundCh = channel;
  }
  const auto& clip = m_Granade[i];
  // Flights and blasts are on the enemy-grenade clock only while they play.
  if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->add(clip);
  // The road scroll is added here and s is taken off again in updateFlight, so a grenade thrown
  // with both at 30 begins its flight at enemyX.
  clip->setX(static_cast<float>(enemyX + h));
  clip->setY(static_cast<float>(enemyY));
  clip->setVisible(true);
  clip->stop();
  clip->play();
  if (StageMgr::getCurStageLevel() < 10) {
    const auto& guide = m_GranadeGuideInfo[i];
    // The guide starts nearly clear and updateFlight raises it by 0.004 a frame before the landing
    // phase: 30 frames bring it from 0.1 to about 0.22.
    guide->setAlpha(0.1f);
    guide->setX(clip->x());
    guide->setY(clip->y() + 10);
    guide->setVisible(true);
  }
  // A boss fixes the side once per volley; every other thrower at each throw.
  const auto car = mon.lock();
  bool takeSide = true;
  if (car && car->_isBoss) {
    // A boss without its AI object takes no new side and keeps the one of the throw before.
    takeSide = car->_BossAI && car->_BossAI->granadeFirstFire;
    if (takeSide) car->_BossAI->granadeFirstFire = false;
  }
  if (takeSide) {
    m_GoalGranadeLeftOrRight = Assets::HeroX > enemyX ? 1 : Assets::HeroX < enemyX ? -1 : 0;
  }
  m_moveBombX[i] = 0;
  m_lastGroundMoveBombX[i] = 0;
  m_startBombX[i] = enemyX + h;
  m_randomPosX[i] = engine::Random::instance().next();
  m_throwerType[i] = type;
  clip->removeEventListeners(engine::Event::COMPLETE);
  clip->addEventListener(engine::Event::COMPLETE, this,
                         [this, j, type](engine::Event&) { endAnimGranadeFire(j, type); });
  m_CurGranadeCnt += 1;
}

void EnemyGranade::updateFlight(double s) {
  if (m_CurGranadeCnt <= 0) return;
  const double b = bonnetX();
  for (size_t i = 0; i < MAX_GRANADE_CNT; ++i) {
    const auto& clip = m_Granade[i];
    if (!clip->visible()) continue;
    const auto& guide = m_GranadeGuideInfo[i];
    const int32_t f = clip->currentFrame();
    const double x = clip->x();
    if (f >= GUIDE_FADE_FRAME) guide->setAlpha(guide->alpha() + 0.06f);
    if (f >= LANDING_FRAME) {
      // The glide has its own sum on top of m_moveBombX, which stays as the flight left it, so the
      // grenade does not jump when it reaches frame 35.
      m_lastGroundMoveBombX[i] += (160 - s / 2 - x) / 60;
      clip->setX(static_cast<float>(m_startBombX[i] - s + m_moveBombX[i] + m_lastGroundMoveBombX[i]));
      guide->setX(clip->x());
      continue;
    }
    guide->setAlpha(guide->alpha() + 0.004f);
    const int32_t type = m_throwerType[i];
    if (isColourBoss(type)) {
      // A colour boss scatters its grenades. The number drawn at the throw fixes one target for
      // the whole flight: 0.25 gives 360 and 0.5 gives 160.
      const double target = 560 - 800 * m_randomPosX[i];
      m_moveBombX[i] += (target - x) / 60;
      clip->setX(static_cast<float>(m_startBombX[i] - s + m_moveBombX[i]));
      guide->setX(clip->x());
      continue;
    }
    // This call may pause the grenade clock, so it has to come before the test below. On the
    // freezing frame the grenade then stops sideways as well, not just in its animation.
    tutorialFreeze(*clip);
    if (!(tutorialCleared() || grenadeClockRunning())) continue;
    const bool boss101 = type == Monster::_MONTYPE_BOSS1;
    if (m_GoalGranadeLeftOrRight == -1) {
      const double target = boss101 ? 160 : 160 + s / 4;
      m_moveBombX[i] += (target - x) / 60;
    } else if (m_GoalGranadeLeftOrRight == 1) {
      // With s at 40 and the bonnet at 5 the target is 160 + 10 + 60 = 230. The divisor of 40
      // instead of 60 makes throws to the right close in faster.
      const double target = (boss101 ? 160 : 160 + s / 4) + 12 * b;
      m_moveBombX[i] += (target - x) / 40;
    } else {
      continue;
    }
    clip->setX(static_cast<float>(m_startBombX[i] - s + m_moveBombX[i]));
    guide->setX(clip->x());
  }
}

void EnemyGranade::tutorialFreeze(const engine::MovieClip& clip) {
  if (tutorialCleared() || clip.currentFrame() < FREEZE_FRAME) return;
  const auto& tutorial = Assets::inTutorial;
  // GranadeStopState lets the freeze happen once; endAnimGranadeFire clears it after a dodged
  // grenade in the matching lesson step.
  if (!tutorial || tutorial->GranadeStopState) return;
  tutorial->GranadeStopState = true;
  if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->pause();
  if (soundCh) {
    Assets::enenmyGranadeSoundStopPos = soundCh->position();
    soundCh->stop();
  }
  if (const auto& mgr = Assets::MonMgr)
    engine::Juggler::defaultJuggler()->delayedCall(2.0, mgr, [] {
      if (const auto& m = Assets::MonMgr) m->onContinueTutorialGranade();
    });
}

void EnemyGranade::endAnimGranadeFire(int32_t j, int32_t type) {
  const auto i = idx(j);
  const auto& clip = m_Granade[i];
  clip->removeEventListeners(engine::Event::COMPLETE);
  clip->stop();
  clip->setVisible(false);
  m_GranadeGuideInfo[i]->setVisible(false);
  // The blast takes the flight's place on the clock. The count is left alone here, since the
  // blast's COMPLETE listener lowers it.
  if (const auto& clock = Assets::enenmyGranadeJuggler) {
    clock->remove(clip.get());
    clock->add(m_GranadeBomb[i]);
  }
  const double x = clip->x();
  // The range test leans on the order of the _MONTYPE_ values: a type numbered between these two
  // counts as a big thrower.
  const bool bigThrower = (type >= Monster::_MONTYPE_BOSS1 && type <= Monster::_MONTYPE_COLOR_BOSS20) ||
                          type == Monster::_MONTYPE_INFINITE_CAR;
  const auto& blast = m_GranadeBomb[i];
  blast->setX(static_cast<float>(x));
  blast->setY(clip->y() + (bigThrower ? 10.f : -5.f));
  blast->setVisible(true);
  blast->stop();
  blast->play();
  LevelMgr::m_EnemyGranadeBomb = true;
  // A landing exactly 50 px away is a miss. The hit is left in LevelMgr as a flag and a power; no
  // HP is taken here.
  if (std::abs(Assets::HeroX - x) < HIT_RANGE) {
    LevelMgr::m_GranadeCollState = true;
    LevelMgr::m_MonGranadePower = m_power;
  } else if (!tutorialCleared() && Assets::inTutorial && Assets::inTutorial->getTutorialLevel() == 0 &&
             Assets::inTutorial->getTutorialLvByLv() == 5) {
    LevelMgr::g_avoidGranadeCnt += 1;
    Assets::inTutorial->GranadeStopState = false;
  }
}

}  // namespace fw
