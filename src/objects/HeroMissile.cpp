/*
 * Flies a missile along a table of y steps, leaves a trail of smoke puffs and ends in a blast that
 * damages monsters. The clips are built once, when the object first reaches the stage; until then
 * create() does nothing. After create(), each update() call moves the missile one table entry,
 * until the path ends in onMissileBomb() or a tunnel cancels the flight. createState marks a
 * flight in progress and blocks a second launch.
 */
#include "objects/HeroMissile.h"

#include <numbers>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/Sound.h"
#include "engine/util/Random.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {

namespace {

// The clip joins the default juggler here and stays on it, so later code only has to stop, play,
// show or hide it.
std::shared_ptr<engine::MovieClip> clockClip(std::vector<std::shared_ptr<engine::Texture>> frames) {
  auto mc = std::make_shared<engine::MovieClip>(std::move(frames), 30.f);
  Assets::setCenterImage(mc.get());
  mc->setVisible(false);
  mc->stop();
  engine::Juggler::defaultJuggler()->add(mc);
  return mc;
}

// Builds the 70 steps; negative values move up. The sum reaches -572 after entry 42 and ends at
// +39, so the missile comes down 39 px below its launch height. The run lengths must add up to
// PATH_LEN: fewer leave zeros at the end, more write past the array.
constexpr std::array<int32_t, HeroMissile::PATH_LEN> path() {
  std::array<int32_t, HeroMissile::PATH_LEN> p{};
  size_t i = 0;
  auto put = [&](int32_t v, int n) {
    for (int k = 0; k < n; ++k) p[i++] = v;
  };
  for (int32_t v : {-2, -2, -4, -4, -6, -6, -8, -8, -10, -10, -24, -15, -19}) put(v, 1);
  put(-20, 5);
  put(-21, 1);
  put(-22, 1);
  put(-20, 10);
  put(-50, 2);
  put(-1, 11);
  put(1, 11);
  put(40, 8);
  put(35, 8);
  return p;
}

}  // namespace

const std::array<int32_t, HeroMissile::PATH_LEN> HeroMissile::_arrHelicopterMissilePosY = path();

HeroMissile::HeroMissile() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &HeroMissile::onAddedToStage); }

void HeroMissile::onAddedToStage() {
  // Being added to the stage again must not build a second set of children.
  if (_built) return;
  _built = true;
  const auto effects = Assets::getAtlasEffectSpark();
  for (auto& puff : MissileSmoke1) addChild(puff = clockClip(effects->getTextures("연기1-")));
  for (auto& puff : MissileSmoke2) addChild(puff = clockClip(effects->getTextures("연기2-")));
  missile = std::make_shared<engine::Image>(Assets::getAtlasPlayerCar()->getTexture("필살 미사일"));
  Assets::setCenterImage(missile.get());
  missile->setVisible(false);
  addChild(missile);
  mvMissileBombBack = clockClip(Assets::getAtlasGranadeBomb()->getTextures("폭발"));
  mvMissileBombBack->setScale(2);
  mvMissileBombBack->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
    mvMissileBombBack->setVisible(false);
    mvMissileBombBack->stop();
  });
  addChild(mvMissileBombBack);
}

// Returns the missile to idle. The blast clip keeps its COMPLETE listener, because that is added
// only once, at build time.
void HeroMissile::init() {
  if (missile) missile->setVisible(false);
  if (mvMissileBombBack) mvMissileBombBack->setVisible(false);
  curFrame = 0;
  smokeFrameCnt = 0;
  createState = false;
  for (auto* set : {&MissileSmoke1, &MissileSmoke2})
    for (const auto& puff : *set) {
      if (!puff) continue;
      puff->removeEventListeners();
      puff->setVisible(false);
    }
}

void HeroMissile::create(double _x, double _y, int32_t SubWeaponId) {
  if (createState || !missile) return;
  createState = true;
  m_SubWeaponId = SubWeaponId;
  missile->setX(static_cast<float>(_x));
  missile->setY(static_cast<float>(_y));
  missile->setVisible(true);
  curFrame = 0;
}

void HeroMissile::update() {
  if (!createState) return;
  // Sideways the missile shifts by the global touch distance, so only y follows the table.
  missile->setX(static_cast<float>(missile->x() - Assets::touchMoveDistGlobal));
  missile->setY(missile->y() + static_cast<float>(_arrHelicopterMissilePosY[static_cast<size_t>(curFrame)]));
  if (smokeFrameCnt >= MAX_MISSILE_SMOKE_CNT) smokeFrameCnt = 0;
  auto& rnd = engine::Random::instance();
  double angle = rnd.next() * 45;
  if (rnd.next() > 0.5) angle = -angle;

  // Entering a tunnel drops the missile without a blast or damage.
  if (LevelMgr::m_turnelIn) {
    curFrame = 0;
    createState = false;
    missile->setVisible(false);
  } else if (curFrame >= PATH_LEN - 1) {
    curFrame = 0;
    createState = false;
    missile->setVisible(false);
    // Reached after entry 69 has been applied. The blast takes the missile's x but a fixed height.
    onMissileBomb(missile->x(), Assets::stageHCenter - 105);
  }
  // On the frame a flight ends curFrame is already 0, so this reads the first entry, a climb, and
  // one last puff is still drawn. create() sets curFrame back to 0 for the next launch.
  const bool climbing = _arrHelicopterMissilePosY[static_cast<size_t>(curFrame)] < 0;
  if (missile->visible()) missile->setRotation(climbing ? 0.f : static_cast<float>(std::numbers::pi));
  // Both sets share one counter. Each puff comes round again after ten frames, perhaps still
  // playing, hence the restart and the listener removal below.
  const auto& puff = (climbing ? MissileSmoke1 : MissileSmoke2)[static_cast<size_t>(smokeFrameCnt)];
  puff->setX(missile->x());
  puff->setY(missile->y());
  puff->setRotation(static_cast<float>(angle * std::numbers::pi / 180));
  puff->setVisible(true);
  puff->stop();
  puff->play();
  puff->removeEventListeners();
  puff->addEventListener(engine::Event::COMPLETE, this, [raw = puff.get()](engine::Event&) {
    raw->removeEventListeners();
    raw->setVisible(false);
  });
  smokeFrameCnt += 1;
  curFrame += 1;
}

void HeroMissile::onMissileBomb(double x, double y) {
  mvMissileBombBack->setX(static_cast<float>(x));
  mvMissileBombBack->setY(static_cast<float>(y));
  if (const auto s = Assets::getSound("missilebomb")) s->play();
  int32_t power = 0;
  // Id 0 means no sub-weapon: power then grows with the car's level, so level 5 gives 20 + 15 =
  // 35, and no selected car gives 20.
  if (m_SubWeaponId != 0) {
    power = SubWeaponMgr::getPower(m_SubWeaponId);
  } else {
    const int32_t level = CarMgr::curSelectCar ? CarMgr::curSelectCar->curCarLevel : 0;
    power = 20 + 3 * level;
  }
  if (Assets::MonMgr) Assets::MonMgr->setAllDamage(x, power, 110);
  mvMissileBombBack->stop();
  mvMissileBombBack->play();
  mvMissileBombBack->setVisible(true);
}

}  // namespace fw
