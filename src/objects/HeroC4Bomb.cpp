// Sticky bombs on the player's car: three kinds with four slots each on the car's layers, stuck
// by the enemies' sticky-bomb sets, shaken off by alternating swipes (or thrown off by the tunnel),
// flying off in a 0.8 s tween, and the red bomb's 4000 ms countdown to its blast.
#include <algorithm>
#include <numbers>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/Hero.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }

constexpr int32_t kHintMs = 3000;
constexpr int32_t kHintsEver = 2;
constexpr double kFlyOffS = 0.8;
constexpr int32_t kShakesToThrowOff = 7;

using Clips = std::array<std::shared_ptr<engine::MovieClip>, Hero::C4_SLOTS>;

// Kinds 0, 1 and 2 pick the red, slowing and gold bombs. Other numbers give null, so callers that
// dereference the result must stay within 0 to 2.
const Clips* clipsOf(const Car1& car, int32_t kind) {
  switch (kind) {
    case 0:
      return &car.car_C4Bomb;
    case 1:
      return &car.car_C4BombSlow;
    case 2:
      return &car.car_C4BombGoldStill;
    default:
      return nullptr;
  }
}

}  // namespace

// Sticks one bomb of the given kind in a random free slot. With all four clips of that kind
// visible nothing changes, and a missing clip of any kind in the slot being tried ends the call.
void Hero::collC4Bomb(int32_t C4Type) {
  if (C4Type < 0 || C4Type > 2) return;
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  std::array<size_t, C4_SLOTS> order = {0, 1, 2, 3};
  // The index needs a draw below 1: 0.99 * 4 truncates to 3, the last slot.
  for (size_t i = 0; i < C4_SLOTS; ++i) std::swap(order[i], order[static_cast<size_t>(rnd() * C4_SLOTS)]);
  const Clips& clips = *clipsOf(*car, C4Type);
  for (const size_t s : order) {
    if (!car->car_C4Bomb[s] || !car->car_C4BombSlow[s] || !car->car_C4BombGoldStill[s]) return;
    const auto& clip = clips[s];
    // Visibility, not the state array, marks a slot as taken, so a bomb in flight with its state
    // already 0 holds its slot until the clip is hidden.
    if (clip->visible()) continue;
    const int32_t t = now();
    switch (C4Type) {
      case 0:
        arrC4BombTime[s] = t;
        C4BombShake[s] = 0;
        C4BombState[s] = 1;
        break;
      case 1:
        C4BombSlowShake[s] = 0;
        C4BombSlowState[s] = 1;
        LevelMgr::g_slowMoveHero = 1;
        break;
      default:
        C4BombGoldStillShake[s] = 0;
        C4BombGoldStillState[s] = 1;
        LevelMgr::g_C4GoldStill = 1;
        break;
    }
    // The fly-off tween may have left the clip displaced and turned, so its pose is reset before
    // it shows again.
    clip->setX(0);
    clip->setY(0);
    clip->setRotation(0);
    clip->setVisible(true);
    // While the hint is up, another bomb does not use up a showing. The count is saved at once so
    // that the limit outlasts the run.
    if (C4BombTutorialImage && !C4BombTutorialImage->visible() && LevelMgr::saveC4BombTutorialCnt < kHintsEver) {
      LevelMgr::saveC4BombTutorialCnt += 1;
      C4BombTutorialImage->setVisible(true);
      C4BombTutorialTime = t;
      addEventListener(engine::Event::ENTER_FRAME, this, &Hero::onCompleteC4Tutorial);
      LevelMgr::saveLocalData();
    }
    if (C4Type == 0)
      clip->addEventListener(engine::Event::ENTER_FRAME, this, [this, s](engine::Event&) { frameCheckC4BombTime(s); });
    return;
  }
}

void Hero::onCompleteC4Tutorial() {
  if (C4BombTutorialImage) C4BombTutorialImage->setX(static_cast<float>(Assets::HeroX - 16));
  updateC4YPos();
  if (now() - C4BombTutorialTime > kHintMs) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::onCompleteC4Tutorial);
    if (C4BombTutorialImage) C4BombTutorialImage->setVisible(false);
  }
}

// Moves all three images by one table entry and advances their shared index. With both bubbles lit
// and the hint up, the table is therefore stepped three times, not once.
void Hero::updateC4YPos() {
  const auto dy = static_cast<float>(C4ShakePower[static_cast<size_t>(C4ShakeIdx)]);
  for (const auto& img : {C4BombTutorialImage, C4GreenBombImage, C4GoldBombImage})
    if (img) img->setY(img->y() + dy);
  for (const auto& img : {C4GreenBombImage, C4GoldBombImage})
    if (img) img->setX(static_cast<float>(Assets::HeroX - 16));
  C4ShakeIdx = C4ShakeIdx >= static_cast<int32_t>(C4ShakePower.size()) - 1 ? 0 : C4ShakeIdx + 1;
}

// Lights the bubbles, counts swipes for the stuck bombs, then schedules the removal of those
// shaken often enough.
void Hero::stepC4Bombs() {
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  auto bubble = [this](const std::shared_ptr<engine::Image>& img, bool on) {
    if (!img) return;
    img->setVisible(on);
    if (on) updateC4YPos();
  };
  bubble(C4GreenBombImage, LevelMgr::g_slowMoveHero == 1);
  bubble(C4GoldBombImage, LevelMgr::g_C4GoldStill == 1);

  std::array<std::array<int32_t, C4_SLOTS>*, 3> shakes = {&C4BombShake, &C4BombSlowShake, &C4BombGoldStillShake};
  std::array<std::array<int32_t, C4_SLOTS>*, 3> states = {&C4BombState, &C4BombSlowState, &C4BombGoldStillState};
  // A bomb counts while it is both visible and in state 1, which leaves out those already flying
  // off.
  auto countStuck = [&] {
    for (int32_t kind = 0; kind < 3; ++kind) {
      const Clips& clips = *clipsOf(*car, kind);
      for (size_t s = 0; s < C4_SLOTS; ++s)
        if (clips[s] && clips[s]->visible() && (*states[static_cast<size_t>(kind)])[s] == 1)
          (*shakes[static_cast<size_t>(kind)])[s] += 1;
    }
  };
  // Enchant level 0 asks for a move above 3, level 10 for one above 1.5.
  const double threshold = 3 - 0.15 * PatStatMgr::getC4DestroyEnchant();
  // The direction flag makes swipes alternate. At threshold 3, moves of +4, +5 and -4 count twice,
  // since the second goes the same way as the first. Auto-drive writes its own steering into this
  // distance, so that can shake bombs off too.
  if (Assets::touchMoveDist_C4Bomb > threshold && C4BombShakeDir == 0) {
    countStuck();
    C4BombShakeDir = 1;
  } else if (Assets::touchMoveDist_C4Bomb < -threshold && C4BombShakeDir == 1) {
    countStuck();
    C4BombShakeDir = 0;
  }
  // With g_c4easyDestroy at 2, five counted swipes are enough instead of seven.
  const int32_t needed = kShakesToThrowOff - PatStatMgr::g_c4easyDestroy;
  for (int32_t kind = 0; kind < 3; ++kind) {
    const Clips& clips = *clipsOf(*car, kind);
    auto& shake = *shakes[static_cast<size_t>(kind)];
    for (size_t s = 0; s < C4_SLOTS; ++s) {
      if (shake[s] < needed) continue;
      // Resetting the count here keeps a later step from adding a second removal listener while
      // the state is still 1.
      shake[s] = 0;
      if ((*states[static_cast<size_t>(kind)])[s] != 1 || !clips[s]) continue;
      clips[s]->addEventListener(engine::Event::ENTER_FRAME, this,
                                 [this, kind, s](engine::Event&) { frameRemoveC4Bomb(kind, s); });
    }
  }
}

void Hero::frameRemoveC4Bomb(int32_t kind, size_t idx) {
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  const auto& clip = (*clipsOf(*car, kind))[idx];
  if (!clip) return;
  // For a red bomb this also ends its countdown.
  clip->removeEventListeners();
  const float side = rnd() > 0.5 ? -320.f : 320.f;
  // The slot's own state must be cleared first. The car-wide effect then ends when no other bomb
  // of that kind is stuck.
  auto recompute = [](const std::array<int32_t, C4_SLOTS>& states) {
    return std::any_of(states.begin(), states.end(), [](int32_t v) { return v == 1; }) ? 1 : 0;
  };
  switch (kind) {
    case 0:
      C4BombState[idx] = 0;
      break;
    case 1:
      C4BombSlowState[idx] = 0;
      LevelMgr::g_slowMoveHero = recompute(C4BombSlowState);
      break;
    default:
      C4BombGoldStillState[idx] = 0;
      LevelMgr::g_C4GoldStill = recompute(C4BombGoldStillState);
      break;
  }
  // The tween holds the clip weakly and dies with it: a car rebuilt for the next run releases the
  // clip (and its tweens), so a bomb still flying off never touches the new car.
  engine::Juggler::defaultJuggler()->tween(
      clip, kFlyOffS,
      {.x = clip->x() + side, .y = clip->y() - 40, .rotation = std::numbers::pi_v<float>, .visible = false});
  Assets::playSound("c4Bomb");
}

// Ends the countdown of one red bomb. The listener, stamp, count and state are cleared before the
// hit is passed on, so the slot cannot blow twice.
void Hero::frameCheckC4BombTime(size_t idx) {
  if (!(now() - arrC4BombTime[idx] > C4_BLOW_MS)) return;
  const auto& car = CarMgr::curSelectCar;
  if (car && car->car_C4Bomb[idx]) {
    car->car_C4Bomb[idx]->removeEventListeners();
    car->car_C4Bomb[idx]->setVisible(false);
  }
  arrC4BombTime[idx] = C4_NO_STAMP;
  C4BombShake[idx] = 0;
  C4BombState[idx] = 0;
  absorbHit(HitSource::RedBomb);
}

// Shows the countdown of the red bomb nearest to its blast. C4_NO_STAMP serves as the starting
// maximum and, if it survives the loop, means that no red bomb is stuck.
void Hero::updateC4BombTimeCnt() {
  if (!textC4BombExplosionTime) return;
  int32_t oldest = C4_NO_STAMP;
  for (size_t i = 0; i < C4_SLOTS; ++i)
    if (C4BombState[i] == 1) oldest = std::min(oldest, arrC4BombTime[i]);
  const bool any = oldest != C4_NO_STAMP;
  textC4BombExplosionTime->setVisible(any);
  // Integer division drops the started second: 2500 ms after sticking, 4 - 2 shows "2".
  if (any) textC4BombExplosionTime->setText(std::to_string(4 - (now() - oldest) / 1000));
}

}  // namespace fw
