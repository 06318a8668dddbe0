/*
 * Steps a missile through its life: create arms it at a point, each update call adds one entry of
 * the path table to its position, and the last step or a tunnel entry disarms it through
 * endFlight. A finished path goes on to onMissileBomb, which shows the blast and may hurt the
 * hero. Clips and images are built once in the constructor and reused by later flights, with init
 * as the reset. The dive flag, its x and the missile sound channel are static, so missiles share
 * them and the latest writer wins.
 */
#include "objects/Missile.h"

#include <cmath>
#include <numbers>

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
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

using engine::MovieClip;

constexpr float kClipFps = 30;
// At 2 frames per second a flight picture lasts half a second, but the last one is stretched to 5
// s so the clip lingers on it.
constexpr float kFlightFps = 2;
constexpr double kFlightLastFrameS = 5;
// The two road points a missile blows up on: left of the centre for direction +1, right for -1.
constexpr double kBlastLeftX = 70, kBlastRightX = 250, kBlastY = 135;

double rnd() { return engine::Random::instance().next(); }

// A null clock leaves the clip unclocked; smoke is built that way and joins the default clock only
// in smokePuff.
std::shared_ptr<MovieClip> makeClip(const std::shared_ptr<RegistryAtlas>& atlas, const std::string& prefix, float fps,
                                    const std::shared_ptr<engine::Juggler>& clock) {
  auto clip = std::make_shared<MovieClip>(atlas->getTextures(prefix), fps);
  Assets::setCenterMC(clip.get());
  clip->stop();
  clip->setVisible(false);
  clip->setTouchable(false);
  if (clock) clock->add(clip);
  return clip;
}

// A clip that hides itself each time it has played through; a puff of smoke also leaves the
// default clock then, so the idle ones cost the frame nothing.
void hideAtEnd(const std::shared_ptr<MovieClip>& clip, bool leaveClock = false) {
  // The listener is stored in the clip itself, so it captures a raw pointer; a shared one would
  // make the clip own itself and never be freed.
  clip->addEventListener(engine::Event::COMPLETE, [raw = clip.get(), leaveClock](engine::Event&) {
    raw->stop();
    raw->setVisible(false);
    if (leaveClock) engine::Juggler::defaultJuggler()->remove(raw);
  });
}

}  // namespace

Missile::Missile(std::shared_ptr<Hero> hero) : _hero(std::move(hero)) {
  const auto effects = Assets::getAtlasEffectSpark();
  const auto blasts = Assets::getAtlasMissileBomb();
  const auto& defaultClock = engine::Juggler::defaultJuggler();
  // The last two stages share a texture prefix but own separate clips, so dive smoke does not take
  // over puffs still playing from the stage before.
  static constexpr const char* kSmoke[SMOKE_STAGE_CNT] = {"연기1-", "연기2-", "연기3-", "연기4-", "연기4-"};
  for (size_t k = 0; k < SMOKE_STAGE_CNT; ++k)
    for (auto& puff : smoke[k]) {
      puff = makeClip(effects, kSmoke[k], kClipFps, nullptr);
      hideAtEnd(puff, true);
    }
  HelicopterMissile = makeClip(effects, "미사일 칼라/미사일", kFlightFps, defaultClock);
  // With no textures the index would be -1, hence the check.
  if (HelicopterMissile->numFrames() > 0)
    HelicopterMissile->setFrameDuration(HelicopterMissile->numFrames() - 1, kFlightLastFrameS);
  HelicopterMissileFront = std::make_shared<engine::Image>(effects->getTexture("미사일 칼라/미사일11"));
  Assets::setCenterImage(HelicopterMissileFront.get());
  HelicopterMissileFront->setVisible(false);
  HelicopterMissileFront->setTouchable(false);
  mvMissileBombBack = makeClip(blasts, "미사일 폭발-뒤", kClipFps, Assets::enenmyGranadeJuggler);
  mvMissileBombFront = makeClip(blasts, "미사일 폭발-앞", kClipFps, Assets::enenmyGranadeJuggler);
  for (const auto& blast : {mvMissileBombBack, mvMissileBombFront}) {
    blast->setScale(2);
    hideAtEnd(blast);
  }
  img_MissileGuideInfo = std::make_shared<engine::Image>(effects->getTexture("수류탄 가이드 포인트"));
  Assets::setCenterImage(img_MissileGuideInfo.get());
  img_MissileGuideInfo->setVisible(false);
  img_MissileGuideInfo->setTouchable(false);
  if (Assets::layerFrontGround) Assets::layerFrontGround->addChild(img_MissileGuideInfo);
}

const std::shared_ptr<MovieClip>& Missile::getSmokeMv(int32_t stage, int32_t i) const {
  // The puff index wraps, so i = 7 gives puff 1.
  const auto k = static_cast<size_t>(stage >= 0 && stage <= 3 ? stage : 4);
  return smoke[k][static_cast<size_t>(i) % MAX_MISSILE_SMOKE_CNT];
}

void Missile::init() {
  HelicopterMissile->stop();
  HelicopterMissile->setVisible(false);
  for (const std::shared_ptr<engine::DisplayObject>& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           HelicopterMissileFront, mvMissileBombBack, mvMissileBombFront, img_MissileGuideInfo})
    o->setVisible(false);
  curFrame = 0;
  smokeFrameCnt = 0;
  createState = false;
  g_MissileState = false;
  for (auto& stage : smoke)
    for (const auto& puff : stage) {
      puff->stop();
      puff->setVisible(false);
      // The old listener goes before hideAtEnd adds a new one; otherwise each init would stack
      // another on the puff.
      puff->removeEventListeners(engine::Event::COMPLETE);
      engine::Juggler::defaultJuggler()->remove(puff.get());
      hideAtEnd(puff, true);
    }
}

void Missile::create(int32_t x, int32_t y) {
  // A missile in flight ignores a new launch, so it must end or be reset by init first.
  if (createState) return;
  createState = true;
  missileX = createPosX = x;
  missileY = createPosY = y;
  HelicopterMissile->setX(static_cast<float>(x));
  HelicopterMissile->setY(static_cast<float>(y));
  leftOrRight = rnd() > 0.5 ? 1 : -1;
  if (const auto sound = Assets::getSound("missile")) Assets::soundCH_EnemyMissile = sound->play();
  HelicopterMissile->stop();
  HelicopterMissile->play();
  HelicopterMissile->setVisible(true);
  // From level 15 on the guide stays hidden, though update still moves and fades it.
  if (StageMgr::getCurStageLevel() < 15) {
    img_MissileGuideInfo->setAlpha(0.1f);
    img_MissileGuideInfo->setX(static_cast<float>(x));
    img_MissileGuideInfo->setY(GUIDE_Y);
    img_MissileGuideInfo->setVisible(true);
  }
}

// Both exits of update come through here. smokeFrameCnt is left alone and puffs already out play
// on to their end.
void Missile::endFlight() {
  curFrame = 0;
  createState = false;
  HelicopterMissile->stop();
  HelicopterMissile->setVisible(false);
  HelicopterMissileFront->setVisible(false);
  g_MissileState = false;
  img_MissileGuideInfo->setVisible(false);
}

void Missile::update() {
  if (!createState) return;
  // The sign mirrors the path: from x = 160 the first entry, -2, leads to 158 for +1 and to 162
  // for -1. The index stays in range because step 143 ends the flight before curFrame can grow
  // past it.
  missileX += _arrHelicopterMissilePosX[static_cast<size_t>(curFrame)] * leftOrRight;
  missileY += 1;
  HelicopterMissile->setX(static_cast<float>(missileX));
  HelicopterMissile->setY(static_cast<float>(missileY));
  img_MissileGuideInfo->setX(static_cast<float>(missileX));
  // Tested before the last step, so a missile that meets a tunnel vanishes without a blast, even
  // on step 143.
  if (LevelMgr::m_turnelIn) {
    endFlight();
    if (Assets::soundCH_EnemyMissile) Assets::soundCH_EnemyMissile->stop();
    return;
  }
  const auto& guide = img_MissileGuideInfo;
  if (curFrame == PATH_LEN - 1) {
    // The blast uses a fixed point rather than missileX: 70 for +1, 250 for -1.
    const double bx = leftOrRight > 0 ? kBlastLeftX : kBlastRightX;
    endFlight();
    onMissileBomb(bx, kBlastY);
    return;
  }
  if (curFrame >= DIVE_FIRST_STEP) {
    // The guide starts at alpha 0.1, gains 0.333 over steps 0 to 110, then brightens faster and
    // reaches full strength at step 122.
    guide->setAlpha(guide->alpha() + 0.05f);
    // The swap from the flight clip to the front image is needed once; later dive steps only move
    // the image.
    if (curFrame == DIVE_FIRST_STEP) {
      HelicopterMissile->setVisible(false);
      HelicopterMissileFront->setVisible(true);
    }
    HelicopterMissileFront->setX(static_cast<float>(missileX));
    HelicopterMissileFront->setY(static_cast<float>(missileY));
    g_LastMissilePosX = static_cast<int32_t>(missileX);
    g_MissileState = true;
    smokePuff(4);
  } else {
    guide->setAlpha(guide->alpha() + 0.003f);
    // Smoke index 0 covers steps 0 to 13, 1 covers 14 to 44, 2 covers 45 to 69 and 3 covers 70 to
    // 110.
    smokePuff(curFrame >= 70 ? 3 : curFrame >= 45 ? 2 : curFrame >= 14 ? 1 : 0);
  }
  // Runs 0 to 5 and round again, so within a stage a puff is moved and restarted six steps after
  // its last use.
  smokeFrameCnt = smokeFrameCnt >= MAX_MISSILE_SMOKE_CNT - 1 ? 0 : smokeFrameCnt + 1;
  curFrame += 1;
}

void Missile::smokePuff(int32_t stage) {
  const auto& puff = smoke[static_cast<size_t>(stage)][static_cast<size_t>(smokeFrameCnt)];
  // Size and side of the tilt are separate draws: 0.4 gives 18 degrees, turned either way, and the
  // next line converts it to radians.
  const double deg = rnd() * 45 * (rnd() > 0.5 ? 1 : -1);
  puff->setRotation(static_cast<float>(deg * std::numbers::pi / 180));
  puff->setX(static_cast<float>(missileX));
  puff->setY(static_cast<float>(missileY));
  puff->setVisible(true);
  engine::Juggler::defaultJuggler()->add(puff);
  puff->stop();
  puff->play();
}

void Missile::onMissileBomb(double x, double y) {
  for (const auto& blast : {mvMissileBombBack, mvMissileBombFront}) {
    blast->setX(static_cast<float>(x));
    blast->setY(static_cast<float>(y));
  }
  LevelMgr::m_MissileBombState = true;
  Assets::playSound("missilebomb");
  // The limit is strict: a blast at 70 hits a car at 129 but not one at 130. A hero in the special
  // jump state is spared.
  if (_hero && std::abs(Assets::HeroX - x) < BLAST_RANGE && !_hero->_bSpecialJumpStateEnble)
    _hero->onMissileBlastHit(MISSILE_DAMAGE);
  for (const auto& blast : {mvMissileBombBack, mvMissileBombFront}) {
    blast->stop();
    blast->play();
    blast->setVisible(true);
  }
}

}  // namespace fw
