// The assistant's two thrown weapons: the grenade throw, released to the play screen's launcher at
// the throw clip's seventh frame, with the golden aura that follows it, and the missile special,
// whose clip launches player missiles at least 300 ms apart until its load runs out.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

constexpr int kReleaseFrame = 6;
constexpr int32_t kMissileGapMs = 300;

int32_t now() { return engine::Clock::instance().nowMsInt(); }

}  // namespace

void Hero::onAnimateCharAtGranadeFire() {
  _granadeFireState = true;
  if (car_char_granadeFire && car_char_granadeFire->numFrames() > kReleaseFrame)
    car_char_granadeFire->setFrameDuration(kReleaseFrame, 1.0);
  setCharEmotion(6);
}

void Hero::frameAnimCharGranadeFire() {
  const auto& mc = car_char_granadeFire;
  if (!mc || mc->currentFrame() != kReleaseFrame) return;
  mc->removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameAnimCharGranadeFire);
  mc->pause();
  _granadeFireState = false;
  // The slot is the in-flight count, not a free slot (the launcher restarts a slot still flying).
  const auto slot = static_cast<size_t>(LevelMgr::g_GranadeCurCnt);
  if (slot < LevelMgr::g_GranadeFireState.size()) LevelMgr::g_GranadeFireState[slot] = true;
  Assets::playSound("granadeShootVoice");
  Assets::playSound("granade");
  if (effect_granadeFire) {
    if (const auto face = getCharBright()) {
      effect_granadeFire->setX(face->x() - face->width() / 2.5f);
      effect_granadeFire->setY(face->y() - face->height() / 2.5f);
    }
    effect_granadeFire->setVisible(true);
    effect_granadeFire->stop();
    effect_granadeFire->play();
    effect_granadeFire->addEventListener(engine::Event::COMPLETE, this, &Hero::endGranadeEffect);
  }
  LevelMgr::setGranadeCnt(LevelMgr::g_GranadeCnt - 1);
  LevelMgr::g_GranadeCurCnt = std::min(LevelMgr::g_GranadeCurCnt + 1, LevelMgr::g_GranadeMaxCnt);
}

void Hero::endGranadeEffect() {
  effect_granadeFire->removeEventListener(engine::Event::COMPLETE, this, &Hero::endGranadeEffect);
  effect_granadeFire->stop();
  effect_granadeFire->setVisible(false);
}

void Hero::onGranadeFireSuperEffect() {
  if (mvGoldSuperEffect) mvGoldSuperEffect->setVisible(true);
  m_SuperEffectTimeOfGranade = now();
  addEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameSuperEffOnGranade);
}

// The aura's extra time is read afresh each frame from the mounted sub-weapons.
void Hero::frameSuperEffOnGranade() {
  if (now() - m_SuperEffectTimeOfGranade <= m_constSuperEffectTimeOfGranade + SubWeaponMgr::getGranadeSuperEffectTime())
    return;
  if (mvGoldSuperEffect) mvGoldSuperEffect->setVisible(false);
  removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameSuperEffOnGranade);
}

void Hero::onAnimateCharAtMissileFire() {
  m_MissileFireState = true;
  m_missileTimer = now();
  setCharEmotion(14);
}

void Hero::endAnimCharMissileFire() {
  const auto& mc = car_char_gunMissileLeftFire;
  if (!mc || mc->numFrames() < 2) return;
  const int32_t t = now();
  if (mc->currentFrame() == mc->numFrames() - 1) {
    mc->pause();
    mc->setCurrentFrame(1);
    if (t - m_missileTimer > kMissileGapMs) {
      m_missileTimer = t;
      mc->play();
    }
  }
  if (mc->currentFrame() != 1 || t - m_missileFireTime <= kMissileGapMs) return;
  LevelMgr::g_MissileCnt -= 1;
  if (LevelMgr::g_MissileCnt <= 0) {
    // A load of 4 gives 3 missiles: the fourth count ends the special.
    mc->removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::endAnimCharMissileFire);
    mc->stop();
    LevelMgr::g_MissileCnt = 0;
    m_MissileFireState = false;
    setCharEmotion(0);
    if (_gunMgr) _gunMgr->setWeapon(GunMgr::E_GUN_NORMAL);
    return;
  }
  Assets::playSound("granade");
  if (Assets::inGame) Assets::inGame->createHeroMissile();
  m_missileFireTime = t;
  onEffectSpark(true);
}

void Hero::updateTurnelTutorialYPos() {
  if (C4ShakeIdx < 0 || C4ShakeIdx >= static_cast<int32_t>(C4ShakePower.size())) C4ShakeIdx = 0;
  if (TurnelTutorialImage)
    TurnelTutorialImage->setY(TurnelTutorialImage->y() +
                              static_cast<float>(C4ShakePower[static_cast<size_t>(C4ShakeIdx)]));
  if (++C4ShakeIdx > 5) C4ShakeIdx = 0;
}

}  // namespace fw
