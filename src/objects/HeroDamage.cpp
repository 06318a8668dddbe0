// Hits, HP and death of the player's car: the hit intake of the frame step, the chain of absorbers
// (bumper, invincibility, shields, then damage), the 11-frame damage window, the HP check with the
// continue offer or the death, the die scene with the arrest car, and the hit effects on the car.
#include <cmath>

#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "screens/ExitWindow.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameContinuePlayWindow.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }

// How often each kind of hit is taken at most, ms.
constexpr int32_t kHitIntakeMs = 1000;
constexpr int32_t kMissileReactionMs = 100;
constexpr double kOpenerDelayS = 0.4, kWindowDelayS = 0.5;
// The die scene lowers the road speed by one per step, so 30 steps of just over 100 ms stop the
// road in a little more than three seconds.
constexpr int32_t kDieStepMs = 100;
constexpr int32_t kDieStartFps = 30;
constexpr double kFadeAfterRoadStopS = 0.5, kWinkAfterRoadStopS = 1.4, kWinkS = 0.4;

bool visibleClip(const std::shared_ptr<engine::MovieClip>& clip) { return clip && clip->visible(); }

// The stop before play makes an effect that is still running start over on a new hit.
void replay(const std::shared_ptr<engine::MovieClip>& clip) {
  if (!clip) return;
  clip->setVisible(true);
  clip->stop();
  clip->play();
}

bool rewardWindowShowing() {
  const auto& game = Assets::myGame;
  return game && game->tutoRewardWindow && game->tutoRewardWindow->visible();
}

}  // namespace

// ---------------------------------------------------------------- intake and absorbers

void Hero::stepHitIntake() {
  // The collision flags are requests. One raised too early stays set until its interval has
  // passed: after a bullet hit taken at 5000 ms, a flag raised at 5300 waits until just past 6000,
  // and further bullets in between merge into it.
  const int32_t t = now();
  // In the tunnel or during the special jump a hit is still consumed and stamped, but does
  // nothing, so it cannot strike later when the car is exposed again.
  const bool exposed = !LevelMgr::m_turnelIn && !_bSpecialJumpStateEnble;
  if (LevelMgr::m_CollState && t - LevelMgr::m_CollTime > kHitIntakeMs) {
    LevelMgr::m_CollTime = t;
    LevelMgr::m_CollState = false;
    if (exposed) {
      absorbHit(HitSource::Bullet);
      Assets::playSound("damage");
    }
  }
  if (LevelMgr::m_GranadeCollState && t - LevelMgr::m_GranadeCollTime > kHitIntakeMs) {
    LevelMgr::m_GranadeCollState = false;
    LevelMgr::m_GranadeCollTime = t;
    if (exposed) {
      absorbHit(HitSource::Grenade);
      Assets::playSound("damage");
      playVoice();
      onJump(false);
    }
  }
  // This branch is the car's reaction alone and takes no HP. It also ignores the tunnel and jump
  // test above.
  if (LevelMgr::m_MissileBombState && t - LevelMgr::m_MissileBombTime > kMissileReactionMs) {
    LevelMgr::m_MissileBombTime = t;
    LevelMgr::m_MissileBombState = false;
    onEffectCarShake();
    setCharEmotion(2);
    onJump(false);
  }
}

void Hero::playVoice() { Assets::playSound(rnd() > 0.5 ? "heroVoice1" : "heroVoice2"); }

// The absorbers are tried in a fixed order and the first that applies takes the whole hit: bumper,
// invincibility, shields, then HP. A red bomb's shake, face, sounds and explosion follow in every
// case, which is why the branches leave out some of these for it.
void Hero::absorbHit(HitSource source) {
  const auto& car = CarMgr::curSelectCar;
  const bool red = source == HitSource::RedBomb;
  if (car && car->car_Bumper && car->car_Bumper->visible()) {
    onAttackedDamageEffect(true);
    damageFlash();
    car->car_Bumper->setVisible(false);
  } else {
    const auto& screen = Assets::inGame;
    // Bullets are stopped by the third booster effect, the other sources by the gold effect. A
    // bullet during the gold effect can still use up a shield, though setDamage then refuses the
    // HP loss.
    const bool invincible =
        source == HitSource::Bullet ? screen && visibleClip(screen->effect_Booster3) : visibleClip(mvGoldSuperEffect);
    if (invincible) {
      // Nothing gets through.
    } else if (CarMgr::g_protectCnt == 1) {
      CarMgr::g_protectCnt = 0;
      setCarBroken();
      onAttackedDamageEffect(true);
      onEffectCarShake();
      damageFlash();
    } else if (CarMgr::g_protectCnt > 1) {
      CarMgr::g_protectCnt -= 1;
      onAttackedDamageEffect(red);
      onEffectCarShake();
      if (!red) setCharEmotion(2);
      damageFlash();
    } else {
      setCarBroken();
      damageFlash();
      if (source == HitSource::Bullet) {
        setDamage(LevelMgr::m_BulletCollPower);
        onAttackedDamageEffect();
        onEffectCarShake();
        setCharEmotion(2);
      } else {
        setDamage(LevelMgr::m_MonGranadePower);
        onAttackedDamageEffect(true);
        onGranadeAttackedDamageEff();
        if (!red) {
          onEffectCarShake();
          setCharEmotion(2);
          // With the counter skill on, an enemy grenade that reaches this branch gives the player
          // one grenade. Red bombs do not.
          if (LevelMgr::g_counterGranadeAttackState == 1) LevelMgr::setGranadeCnt(LevelMgr::g_GranadeCnt + 1);
        }
      }
    }
  }
  if (red) {
    onEffectCarShake();
    setCharEmotion(2);
    Assets::playSound("damage");
    playVoice();
    onCarC4Bomb();
  }
}

// Uses the same order as absorbHit, but the caller supplies the damage and each lost shield breaks
// the car's look, not just the last one.
void Hero::onMissileBlastHit(int32_t dam) {
  const auto& car = CarMgr::curSelectCar;
  if (car && car->car_Bumper && car->car_Bumper->visible()) {
    onAttackedDamageEffect(true);
    damageFlash();
    car->car_Bumper->setVisible(false);
    return;
  }
  if (visibleClip(mvGoldSuperEffect)) return;
  if (CarMgr::g_protectCnt > 0) {
    CarMgr::g_protectCnt -= 1;
    setCarBroken();
    damageFlash();
    return;
  }
  setCarBroken();
  damageFlash();
  setDamage(dam);
}

// NotDelay takes the amount straight off HP, bypassing the damage window, the armour and the
// tutorial rule. A normal hit opens the window, and others arriving while it is open are dropped
// rather than queued.
void Hero::setDamage(int32_t dam, bool NotDelay) {
  if (LevelMgr::g_isDie || LevelMgr::m_turnelIn || visibleClip(mvGoldSuperEffect)) return;
  if (NotDelay) {
    setHP(_nHP - dam);
    return;
  }
  if (_bDamagedNow) return;
  _bDamagedNow = true;
  _nDelayDamage = 0;
  // Before the tutorial is cleared a hit costs no HP, yet it still opens the window, triggers the
  // m_pat reaction and breaks the kill combo.
  if (LevelMgr::m_tutorialClearState == 1) {
    const int32_t armour = CarMgr::curCommonCarData ? CarMgr::curCommonCarData->ammor_Level : 0;
    // Armour is subtracted per hit: at 50 HP, 10 damage against level 3 leaves 43.
    setHP(_nHP - (dam - armour));
  }
  if (const auto& common = CarMgr::curCommonCarData; common && common->m_pat && common->m_curPatNum != 0)
    common->m_pat->setAction(Pat::ACTION_DAMAGED, 1500);
  LevelMgr::_bKillComboState = false;
  LevelMgr::_nKillCombo = 0;
}

void Hero::damageFlash(bool show) {
  if (const auto& screen = Assets::inGame) screen->onEffectDamageScreen(show);
}

void Hero::requestWhiteFade() {
  // One death asks for the run's white fade once.
  if (LevelMgr::m_turnelWhiteOverlap) return;
  LevelMgr::m_turnelWhiteOverlap = true;
  if (const auto& screen = Assets::inGame) screen->onTurnelStartWhiteOverlap();
}

// ---------------------------------------------------------------- HP check, offer and death

void Hero::freezeRun(bool frozen) {
  Assets::setPauseState(frozen);
  // The default juggler is not in this list. The delayed calls that open the offer or lift the
  // freeze run on it, so adding it here would leave them waiting on a stopped clock.
  for (const auto* clock :
       {&Assets::LapTimeJuggler, &Assets::itemJuggler, &Assets::enenmyGranadeJuggler, &Assets::backgroundJuggler}) {
    if (!*clock) continue;
    if (frozen)
      (*clock)->pause();
    else
      (*clock)->start();
  }
}

// Decides between offer and death once HP is zero or less. In the dark tunnel the decision waits
// for a later call.
void Hero::checkCarSkinFromHP() {
  if (m_turnel_dark || LevelMgr::g_isDie) return;
  if (_nHP > 0) return;
  const auto& screen = Assets::inGame;
  // The offer is made while g_isLiveChance is unset. Once it is set, a check at zero HP goes
  // straight to dieNow, and so does a run in the tutorial.
  if (!LevelMgr::g_isLiveChance && screen && screen->visible() && LevelMgr::m_tutorialClearState == 1 &&
      !rewardWindowShowing()) {
    freezeRun(true);
    LevelMgr::g_isLiveChance = true;
    engine::Juggler::defaultJuggler()->delayedCall(kOpenerDelayS, sharedFromThis(),
                                                   StageMgr::withinRun([this] { delayLiveChanceWin(); }));
    return;
  }
  dieNow();
}

// Second stage of the offer. The screen is tested again because 0.4 s have passed, and the window
// follows after another 0.5 s.
void Hero::delayLiveChanceWin() {
  const auto& screen = Assets::inGame;
  if (!screen || !screen->visible() || rewardWindowShowing()) return;
  damageFlash(false);
  engine::Juggler::defaultJuggler()->delayedCall(kWindowDelayS, sharedFromThis(),
                                                 StageMgr::withinRun([this] { popUpLiveChanceWin(); }));
}

void Hero::popUpLiveChanceWin() {
  // The offer goes on the top of the stage and centres its own window there; its continue button
  // sets HP 50 through setHP and unfreezes, its give-up sets HP 0.
  if (Assets::mStarling) Assets::mStarling->addChild(std::make_shared<InGameContinuePlayWindow>());
}

// Freezes the run for 0.4 s, then lets it go on so that the die scene can play.
void Hero::dieNow() {
  freezeRun(true);
  engine::Juggler::defaultJuggler()->delayedCall(kOpenerDelayS, sharedFromThis(),
                                                 StageMgr::withinRun([this] { freezeRun(false); }));
  // The first pass sets the flag and leaves the fade to the end of the die scene. If the flag is
  // already set, the fade starts at once, and requestWhiteFade ignores the later request.
  if (LevelMgr::g_gameoverScenePassState) {
    requestWhiteFade();
  } else {
    LevelMgr::g_gameoverScenePassState = true;
  }
  // This must come before setCharEmotion(0) below: with the flag set, the normal face is accepted
  // even if a gun, grenade or missile was being fired.
  LevelMgr::g_isDie = true;
  if (const auto& screen = Assets::inGame)
    for (const auto* streak : {&screen->effect_Booster1, &screen->effect_Booster2, &screen->effect_Booster3})
      if (*streak) (*streak)->setVisible(false);
  onCarExplosion();
  m_destroy_level = 2;
  setCharEmotion(0);
  // The saved flag limits this picture to the first death. The end of the wink hides it.
  if (LevelMgr::saveDieTutorialState == 0) {
    LevelMgr::saveDieTutorialState = 1;
    if (dieTutorialImage) dieTutorialImage->setVisible(true);
    LevelMgr::saveLocalData();
  }
}

void Hero::onCarExplosion() {
  m_DieSceneStartTime = now();
  // Remembering the run lets frameDieScene notice that its run has been left and stop.
  m_dieSceneRun = StageMgr::g_runGeneration;
  LevelMgr::g_groundfps = kDieStartFps;
  initCarShake();
  addEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameDieScene);
  if (const auto& mgr = Assets::MonMgr) mgr->createMonster(Monster::_MONTYPE_GAMEOVER_JAILCAR, 1);
}

void Hero::frameDieScene() {
  // A run left while its car still slows ends its die scene there.
  if (!StageMgr::isRunLive(m_dieSceneRun)) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameDieScene);
    return;
  }
  const int32_t t = now();
  if (t - m_DieSceneStartTime > kDieStepMs) {
    // The speed is applied before it is lowered, so the road gets 30, 29 and so on down to 1. The
    // scene ends when the counter reaches 0.
    if (Assets::inGame) Assets::inGame->setRoadFPS(LevelMgr::g_groundfps);
    LevelMgr::g_groundfps -= 1;
    m_DieSceneStartTime = t;
  }
  if (LevelMgr::g_groundfps > 0) return;
  LevelMgr::g_isEnergyZero = true;
  // The listener goes before the delayed calls are made, so they are scheduled once.
  removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameDieScene);
  auto& clock = *engine::Juggler::defaultJuggler();
  // Both belong to the run of this death: set-up of the next run ends them.
  clock.delayedCall(kFadeAfterRoadStopS, sharedFromThis(), StageMgr::withinRun([this] { onEnergyZero(); }));
  // The wink starts 1.4 s after the road stops and ends at 1.8 s, well after the fade request at
  // 0.5 s.
  clock.delayedCall(kWinkAfterRoadStopS, sharedFromThis(), StageMgr::withinRun([this] {
                      setCharEmotion(11);
                      engine::Juggler::defaultJuggler()->delayedCall(kWinkS, sharedFromThis(),
                                                                     StageMgr::withinRun([this] {
                                                                       setCharEmotion(0);
                                                                       if (dieTutorialImage)
                                                                         dieTutorialImage->setVisible(false);
                                                                     }));
                    }));
}

void Hero::onEnergyZero() { requestWhiteFade(); }

// ---------------------------------------------------------------- effects on the car

void Hero::onAttackedDamageEffect(bool allshow) {
  const std::array<std::shared_ptr<engine::MovieClip>, 3> debris = {effect_gunAttackedSpring, effect_gunAttackedVolt,
                                                                    effect_gunAttackedPart};
  std::array<bool, 3> shown{};
  if (allshow) {
    shown.fill(true);
  } else {
    // Each piece has a 30% chance. All three fail in about 34% of hits (0.7 cubed), and a further
    // draw then picks one piece or, a quarter of the time, none, so roughly 9% of hits show no
    // debris.
    for (auto& s : shown) s = rnd() > 0.7;
    if (!shown[0] && !shown[1] && !shown[2]) {
      const double r = rnd();
      if (r > 0.75)
        shown[0] = true;
      else if (r > 0.5)
        shown[1] = true;
      else if (r > 0.25)
        shown[2] = true;
    }
  }
  for (size_t i = 0; i < debris.size(); ++i) {
    const auto& clip = debris[i];
    if (!shown[i] || !clip) continue;
    replay(clip);
    // Clearing the old handler first keeps repeated hits from stacking handlers on one clip.
    clip->removeEventListeners(engine::Event::COMPLETE);
    // The raw pointer avoids a cycle, since the clip owns this handler and a shared pointer here
    // would keep it alive. It is valid because the clip itself is dispatching the event.
    clip->addEventListener(engine::Event::COMPLETE, [raw = clip.get()](engine::Event&) {
      raw->stop();
      raw->setVisible(false);
      raw->removeEventListeners(engine::Event::COMPLETE);
    });
  }
}

namespace {
// Plays a clip through once and hides it. The handler stays attached afterwards and is replaced at
// the next replay.
void replayOnce(const std::shared_ptr<engine::MovieClip>& clip) {
  if (!clip) return;
  replay(clip);
  clip->removeEventListeners(engine::Event::COMPLETE);
  clip->addEventListener(engine::Event::COMPLETE, [raw = clip.get()](engine::Event&) {
    raw->stop();
    raw->setVisible(false);
  });
}
}  // namespace

void Hero::onGranadeAttackedDamageEff() { replayOnce(granadeDamageEff); }

void Hero::onCarC4Bomb() { replayOnce(effect_explosion); }

// Puts the spark 20 above the bonnet's position. Without a car or bonnet it plays wherever it was
// last placed.
void Hero::onEffectExplosion() {
  const auto& car = CarMgr::curSelectCar;
  if (effect_spark2 && car && car->car_bonnet_bright) {
    effect_spark2->setX(car->car_bonnet_bright->x());
    effect_spark2->setY(car->car_bonnet_bright->y() - 20);
  }
  replayOnce(effect_spark2);
}

// Shows one skill icon for five seconds. An index out of range or an empty entry also skips the
// gun effect.
void Hero::onGetCarSkillEff(int32_t val) {
  if (val < 0 || val >= onGetCarSkillEffLength()) return;
  const auto& icon = vecGetSkillImg[static_cast<size_t>(val)];
  if (!icon) return;
  icon->setVisible(true);
  // The weak pointer lets the icon be destroyed before the five seconds are over.
  engine::Juggler::defaultJuggler()->delayedCall(5.0, icon, [weak = std::weak_ptr<engine::Image>(icon)] {
    if (const auto i = weak.lock()) i->setVisible(false);
  });
  if (_gunMgr) _gunMgr->onGetEffect2();
}

}  // namespace fw
