// The player car's main gun: the ready animation, the per-frame fire loop with its stop tests and
// shot interval, the look and sound of a shot for each gun, and the spent casings.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }

void restart(const std::shared_ptr<engine::MovieClip>& mc) {
  if (!mc) return;
  mc->stop();
  mc->play();
}

}  // namespace

// Entry to the fire loop: the ready clip plays once and its COMPLETE event hands over to
// endAnimCharFireBullet, which starts startBulletFire on each frame. Without a ready clip the loop
// isn't started from here.
void Hero::onAnimateCharAtFireBullet() {
  setCharEmotion(3);
  if (!car_char_gunFireReady) return;
  restart(car_char_gunFireReady);
  car_char_gunFireReady->addEventListener(engine::Event::COMPLETE, this, &Hero::endAnimCharFireBullet);
}

void Hero::endAnimCharFireBullet() {
  car_char_gunFireReady->removeEventListeners();
  car_char_gunFireReady->setVisible(false);
  setCharEmotion(4);
  addEventListener(engine::Event::ENTER_FRAME, this, &Hero::startBulletFire);
}

// Ends the loop by taking startBulletFire off ENTER_FRAME. m_BulletFireStop is left as it is, so
// the caller that acts on it has to clear it.
void Hero::stopBulletFire() {
  removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::startBulletFire);
  _bulletFireState = false;
  setCharEmotion(5);
  if (effect_gunFire) effect_gunFire->setVisible(false);
  LevelMgr::g_BulletFireState = false;
  _bulletPower = LevelMgr::allSumGunDamage();
}

// Runs once a frame while firing: the stop tests come first, then the interval test, then one shot
// for the current gun.
void Hero::startBulletFire() {
  if (LevelMgr::g_C4GoldStill == 1) {
    stopBulletFire();
    m_BulletFireStop = false;
    return;
  }
  if (!Assets::inGameTouchState) {
    stopBulletFire();
    LevelMgr::g_BulletCntIsZero = true;
    return;
  }
  if (m_BulletFireStop || LevelMgr::m_turnelIn || LevelMgr::g_isDie) {
    stopBulletFire();
    m_BulletFireStop = false;
    return;
  }
  // Unlike the tests above, this one doesn't return. The listener is gone, but if the interval has
  // passed this same call still fires a shot. The booster state ignores the bullet count.
  if (!_bBoosterState && LevelMgr::g_BulletCnt <= 0) {
    stopBulletFire();
    LevelMgr::g_BulletCntIsZero = true;
  }

  // The wait between shots in ms. With a gun speed of 200 and a skill value of 30 it is 170, or
  // 120 during the special jump; the test is strict, so 120 ms is too soon and 121 fires.
  int32_t interval = LevelMgr::g_curGunBulletSpeed - LevelMgr::g_bulletSpeedSkillVal;
  if (_bSpecialJumpStateEnble) interval -= 50;
  const int32_t t = now();
  if (!(t - m_BulletFireKeepTime > interval)) return;

  switch (LevelMgr::g_curGunNumber) {
    case GunMgr::E_GUN_SHOT: {
      if (effect_gunFire) {
        if (const auto face = getCharBright()) {
          effect_gunFire->setX(face->x() - face->width() / 2.5f);
          effect_gunFire->setY(face->y() - 60);
        }
        effect_gunFire->setVisible(true);
        restart(effect_gunFire);
        effect_gunFire->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
          effect_gunFire->removeEventListeners();
          effect_gunFire->setVisible(false);
          effect_gunFire->stop();
          LevelMgr::g_BulletFireState = false;
        });
      }
      replayFiringClip();
      onJump(false);
      Assets::playSound("shotgun");
      break;
    }
    case GunMgr::E_GUN_MACHINE:
      replayFiringClip();
      Assets::playSound("machinegun");
      break;
    // This gun replays no firing clip and shares the shotgun's sound.
    case GunMgr::E_GUN_MISSILE:
      onCurveEffect(10, false);
      Assets::playSound("shotgun");
      break;
    default:
      replayFiringClip();
      Assets::playSound("fireBullet");
      break;
  }
  onEffEmptyBullet();
  if (!_bBoosterState && LevelMgr::g_BulletCnt <= 0) {
    LevelMgr::g_BulletFireOneTickState = true;
    _bulletPower = LevelMgr::allSumGunDamage();
  }
  LevelMgr::g_BulletFireState = true;
  m_BulletFireKeepTime = t;
}

// Old listeners are dropped before the new one is added, so a shot that interrupts the clip leaves
// a single COMPLETE handler.
void Hero::replayFiringClip() {
  const auto& mc = car_char_gunFireLeft;
  if (!mc) return;
  restart(mc);
  mc->removeEventListeners();
  mc->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
    const auto& clip = car_char_gunFireLeft;
    clip->removeEventListeners();
    clip->stop();
    // Frames count from 0, so resting on frame 3 needs at least four of them.
    if (clip->numFrames() > 3) clip->setCurrentFrame(3);
  });
}

// Throws out one casing per shot: the first idle clip is used, and if all are still playing none
// is shown. It starts at x -60 to -51 and y -45 to -36.
void Hero::onEffEmptyBullet() {
  for (const auto& shell : m_mvBullet) {
    if (!shell || shell->isPlaying()) continue;
    auto& rnd = engine::Random::instance();
    const int32_t a = static_cast<int32_t>(rnd.next() * 10);
    const int32_t b = static_cast<int32_t>(rnd.next() * 10);
    shell->setX(static_cast<float>(-60 + a));
    shell->setY(static_cast<float>(-45 + b));
    shell->setVisible(true);
    restart(shell);
    // The raw pointer keeps the clip's own listener from owning the clip; m_mvBullet holds it.
    shell->addEventListener(engine::Event::COMPLETE, this, [this, raw = shell.get()](engine::Event&) {
      raw->removeEventListeners();
      raw->setVisible(false);
      raw->stop();
    });
    return;
  }
}

}  // namespace fw
