// The play screen's boosters: the speed streaks of a weapon pickup, their timers and engine loops,
// the golden super booster of the missile gun, and the hand-back of the normal gun when one ends.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

// Boosters 2 and 3 take their start and current times from this clock, while booster 1 uses
// lapTimer(). A start time from one must not be subtracted from the other.
int32_t now() { return engine::Clock::instance().nowMsInt(); }
// Lap time in whole milliseconds, or 0 while there is no lap juggler. Only booster 1 and its kill
// combo are timed with it.
int32_t lapTimer() {
  return Assets::LapTimeJuggler ? engine::num::toInt(Assets::LapTimeJuggler->elapsedTime() * 1000) : 0;
}

// Without car data the level counts as 0, so a booster then lasts just its base time.
int32_t boosterLevel() {
  return CarMgr::curCommonCarData ? CarMgr::curCommonCarData->price_CurLevel_boosterTimeIncrease : 0;
}

void stopChannel(const std::shared_ptr<engine::SoundChannel>& channel) {
  if (channel) channel->stop();
}

void restart(engine::MovieClip& clip) {
  clip.stop();
  clip.play();
  clip.setVisible(true);
}

constexpr int32_t kBoosterLoops = 999999;

}  // namespace

// Each level adds one second to the base time: level 3 on a base of 4000 ms gives 3 * 1000 + 4000
// = 7000 ms.
int32_t InGame::booster2Duration(int32_t U) {
  return engine::num::add32(engine::num::mul32(U, 1000), LevelMgr::g_boosterStartContinueTime);
}

int32_t InGame::booster3Duration(int32_t U) {
  return engine::num::add32(engine::num::mul32(U, 1000), LevelMgr::g_boosterStartContinueTime2);
}

// Engine loop "engin1" on channel 2, "engin3" on 3, "engin4" on 4, each from 300 ms without end.
void InGame::startEngine(int32_t channel) {
  // Any channel other than 2 or 3 falls through to the sound and handle of channel 4.
  const auto& sound = channel == 2 ? m_bgmSound2 : channel == 3 ? m_bgmSound3 : m_bgmSound4;
  auto& target = channel == 2 ? Assets::soundCH2 : channel == 3 ? Assets::soundCH3 : Assets::soundCH4;
  // The new handle replaces the old one without stopping it, so callers stop the channel first, or
  // the old loop could no longer be reached through it. While muted, the old handle stays in
  // place.
  if (sound && !Assets::mute) target = sound->play(300, kBoosterLoops);
}

void InGame::getGunItemBooster(bool isGranade) {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  if (LevelMgr::g_isDie) return;
  LevelMgr::setNextUpSpeed(140);
  LevelMgr::setCurSpeed(140);
  LevelMgr::m_bBoosterSpeedArrow = true;
  if (hero) hero->onJump(false);
  // With isGranade set, the speed and the engine loop change, but neither the streak nor its frame
  // timer is started, so this call arranges no endBooster() of its own.
  if (!isGranade) {
    if (hero) hero->onBooster(true);
    onEffectBooster2();
  }
  stopChannel(Assets::soundCH3);
  stopChannel(Assets::soundCH2);
  stopChannel(Assets::soundCH4);
  startEngine(3);
}

void InGame::onEffectBooster2() {
  // The golden streak takes precedence: while it shows, booster 2 neither appears nor starts its
  // timer.
  if (effect_Booster3->visible()) return;
  restart(*effect_Booster2);
  effect_Booster1->setVisible(false);
  effect_Booster3->setVisible(false);
  effect_Booster3->removeEventListeners(engine::Event::ENTER_FRAME);
  // The time is counted from the latest pickup, so a second pickup during the streak gives a full
  // duration again rather than adding to the rest.
  effect_Booster2_keepTime = now();
  effect_Booster2->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::KeepBooster2Anim);
}

void InGame::getItemEffectBooster3() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  if (LevelMgr::g_isDie) return;
  LevelMgr::setNextUpSpeed(140);
  LevelMgr::setCurSpeed(140);
  LevelMgr::m_bBoosterSpeedArrow = true;
  if (hero) {
    hero->onJump(false);
    hero->onBooster(true);
  }
  onEffectBooster3();
  stopChannel(Assets::soundCH3);
  stopChannel(Assets::soundCH2);
  stopChannel(Assets::soundCH4);
  startEngine(4);
}

void InGame::onEffectBooster3() {
  effect_Booster1->setVisible(false);
  effect_Booster2->setVisible(false);
  restart(*effect_Booster3);
  effect_Booster3_keepTime = now();
  // Booster 2's frame handler has to go here. If it ran on, its timer would reach
  // keepBooster(false), which hides both streaks and would cut the golden one short.
  effect_Booster2->removeEventListeners(engine::Event::ENTER_FRAME);
  if (hero && hero->mvGoldSuperEffect) hero->mvGoldSuperEffect->setVisible(true);
  effect_Booster3->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::KeepBooster3Anim);
}

// Shared ending of both boosters, reached from keepBooster() once the frame handler is detached.
// The golden one also clears the anger power, the car shake, the gold effect and its own engine
// loop on channel 4.
void InGame::endBooster(bool super) {
  if (hero) {
    hero->onJump();
    hero->onBooster(false);
  }
  onEffectExplosion();
  LevelMgr::setNextUpSpeed(40);
  LevelMgr::m_bBoosterSpeedArrow = false;
  stopChannel(Assets::soundCH3);
  stopChannel(Assets::soundCH2);
  if (super) {
    LevelMgr::g_angryPower = 0;
    if (hero) {
      hero->initCarShake();
      if (hero->mvGoldSuperEffect) hero->mvGoldSuperEffect->setVisible(false);
    }
    stopChannel(Assets::soundCH4);
  }
  // The normal engine loop starts only after channel 2 was stopped above, so its handle can be
  // overwritten.
  startEngine(2);
  if (hero) {
    hero->onStopCharAtFireBullet();
    if (const auto& gun = hero->getGunMgr()) gun->setWeapon(GunMgr::E_GUN_NORMAL);
  }
}

void InGame::KeepBooster2Anim() { keepBooster(false); }
void InGame::KeepBooster3Anim() { keepBooster(true); }

// One frame of booster 2 (super false) or the golden booster 3: it ends when the run is left, in
// the tunnel, at the car's destruction or when its time is up.
void InGame::keepBooster(bool super) {
  auto& streak = super ? effect_Booster3 : effect_Booster2;
  // The listener is removed by the same method it was added with, so the choice here has to match
  // onEffectBooster2() and onEffectBooster3().
  auto detach = [&] {
    streak->removeEventListener(engine::Event::ENTER_FRAME, this,
                                super ? &InGame::KeepBooster3Anim : &InGame::KeepBooster2Anim);
  };
  // Leaving the play screen ends the booster quietly: the gun, the gold effect and the anger power
  // are reset, but there is no explosion, speed change or new engine loop.
  if (!visible()) {
    detach();
    if (hero) {
      hero->onStopCharAtFireBullet();
      if (const auto& gun = hero->getGunMgr()) gun->setWeapon(GunMgr::E_GUN_NORMAL);
      if (super && hero->mvGoldSuperEffect) hero->mvGoldSuperEffect->setVisible(false);
    }
    if (super) LevelMgr::g_angryPower = 0;
    return;
  }
  const bool cut = LevelMgr::m_turnelIn || LevelMgr::g_isDie;
  const int32_t keepTime = super ? effect_Booster3_keepTime : effect_Booster2_keepTime;
  const int32_t duration = super ? booster3Duration(boosterLevel()) : booster2Duration(boosterLevel());
  // The limit itself still counts as running: started at 10000 with a duration of 7000, the
  // booster holds at 17000 and ends on the first frame after it. A cut skips the time check.
  if (!cut && now() - keepTime <= duration) return;
  // Detaching before the hand-back makes endBooster() run once per booster instead of on each
  // later frame.
  detach();
  effect_Booster2->setVisible(false);
  effect_Booster3->setVisible(false);
  // The plain streak takes over from the ended booster, except when the car is destroyed.
  effect_Booster1->setVisible(!LevelMgr::g_isDie);
  endBooster(super);
}

void InGame::onEffectBooster1(bool isCombo) {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  // Under a visible booster 2 the plain streak stays hidden. Its start time need not be set here,
  // because KeepBoosterAnim() renews it on each frame of booster 2.
  if (effect_Booster2->visible()) {
    effect_Booster1->setVisible(false);
  } else {
    restart(*effect_Booster1);
    effect_Booster1_keepTime = lapTimer();
  }
  LevelMgr::setNextUpSpeed(40);
  // A call without isCombo leaves a running combo state as it is; only KeepBoosterAnim() clears it
  // in this code.
  if (isCombo) LevelMgr::_bKillComboState = true;
  effect_Booster1->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::KeepBoosterAnim);
}

void InGame::KeepBoosterAnim() {
  if (LevelMgr::g_isDie || !visible()) {
    effect_Booster1->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::KeepBoosterAnim);
    effect_Booster1->setVisible(false);
    return;
  }
  if (effect_Booster2->visible()) {
    effect_Booster1->setVisible(false);
    // Moving the start time along holds the combo time at 0 while booster 2 shows, so the full ten
    // seconds begin when that streak disappears.
    effect_Booster1_keepTime = lapTimer();
  } else {
    effect_Booster1->setVisible(true);
  }
  LevelMgr::_nKillComboTime = lapTimer() - effect_Booster1_keepTime;
  // With a start at 4000 the combo still holds at 14000 and lapses at 14001. The clip itself stays
  // visible afterwards; only the handler and the combo count end.
  if (LevelMgr::_nKillComboTime <= 10000) return;
  effect_Booster1->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::KeepBoosterAnim);
  if (LevelMgr::_bKillComboState) {
    LevelMgr::_bKillComboState = false;
    LevelMgr::_nKillCombo = 0;
  }
}

// Shows booster 2's streak without setting its start time or adding a frame handler, so no timer
// is started here.
void InGame::getFlyJumpBooster() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  if (LevelMgr::g_isDie) return;
  LevelMgr::setNextUpSpeed(140);
  LevelMgr::setCurSpeed(140);
  LevelMgr::m_bBoosterSpeedArrow = true;
  if (hero) hero->onBooster(true);
  effect_Booster1->setVisible(false);
  effect_Booster2->setVisible(false);
  restart(*effect_Booster2);
  stopChannel(Assets::soundCH3);
  stopChannel(Assets::soundCH2);
  startEngine(3);
}

void InGame::onEffectBooster0Infinite() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  effect_Booster1->setVisible(false);
  effect_Booster2->setVisible(false);
}

void InGame::onEffectBooster1Infinite() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  // A streak already showing is left alone, so repeated calls do not rewind its animation.
  if (effect_Booster1->visible()) return;
  effect_Booster1->setVisible(false);
  effect_Booster2->setVisible(false);
  restart(*effect_Booster1);
}

void InGame::onEffectDamageScreen(bool val) {
  if (!effect_damage_screen) return;
  // A request to show counts only on screen 2, and a hidden play screen turns the effect off
  // whatever was asked. Neither case touches the time stamp.
  if ((val && Assets::curScreen != 2) || !visible()) {
    effect_damage_screen->setVisible(false);
    return;
  }
  effect_damage_screen->setVisible(val);
  effect_damage_screen_time = now();
}

}  // namespace fw
