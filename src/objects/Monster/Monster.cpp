/*
 * Builds an enemy vehicle from stacked pictures and clips and runs it from drive-in to explosion.
 * init() makes the layers once; setData() has to come before reset(), which works out the HP from
 * it, and respawnMon() then picks the entry side, so one object can serve several lives. update()
 * is the frame step: drive-in first, then steering, attack timing, lean, bounce and damage
 * numbers. Damage enters through setHP(), which chooses the intact, broken or dead look. Attacks
 * are spread over time: attackStep() starts a driver pose whose COMPLETE event releases the
 * projectile, while bullet bursts run on their own ENTER_FRAME listeners. Stage, level and hero
 * state is shared through static members of LevelMgr, StageMgr and Assets.
 */
#include "objects/Monster/Monster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/EnemyC4Bomb.h"
#include "objects/EnemyGranade.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/Monster/bossAI.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/ReleaseLayer.h"
#include "screens/InGame/InGame.h"
#include "screens/OnStage.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

using engine::Image;
using engine::MovieClip;
using engine::TextField;

constexpr float kClipFps = 30.f;
// The play area the cars' road line is measured on.
constexpr double kPlayHeight = 480;

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }
float rad(double deg) { return static_cast<float>(deg * std::numbers::pi / 180.0); }

// Names the atlas or pack a texture is looked up in, so the art code can choose a source by value,
// as createMonsterArt() does with `own`.
enum class Source { Pack, Enemy, PlayerCar, Effects, MissileBomb, InGamePack, Global };

std::shared_ptr<engine::Texture> tex(Source src, const std::string& name) {
  switch (src) {
    case Source::Pack:
      return Assets::mAssetMonMgr->getTexture(name);
    case Source::Enemy:
      return Assets::getAtlasEnemy()->getTexture(name);
    case Source::PlayerCar:
      return Assets::getAtlasPlayerCar()->getTexture(name);
    case Source::Effects:
      return Assets::getAtlasEffectSpark()->getTexture(name);
    case Source::MissileBomb:
      return Assets::getAtlasMissileBomb()->getTexture(name);
    case Source::InGamePack:
      return Assets::mAssetMgr->getTexture(name);
    case Source::Global:
      return Assets::mAssetsGlobal->getTexture(name);
  }
  return nullptr;
}

// InGamePack and Global have no frame lookup here and give an empty list; clip() then falls back
// to the single texture of that name.
std::vector<std::shared_ptr<engine::Texture>> frames(Source src, const std::string& prefix) {
  switch (src) {
    case Source::Pack:
      return Assets::mAssetMonMgr->getTextures(prefix);
    case Source::Enemy:
      return Assets::getAtlasEnemy()->getTextures(prefix);
    case Source::PlayerCar:
      return Assets::getAtlasPlayerCar()->getTextures(prefix);
    case Source::Effects:
      return Assets::getAtlasEffectSpark()->getTextures(prefix);
    case Source::MissileBomb:
      return Assets::getAtlasMissileBomb()->getTextures(prefix);
    default:
      return {};
  }
}

std::shared_ptr<Image> picture(Source src, const std::string& name) {
  auto image = std::make_shared<Image>(tex(src, name));
  Assets::setCenterImage(image.get());
  return image;
}

// A clip on the default clock, centred, at 30 frames a second; `playing` false leaves it stopped.
std::shared_ptr<MovieClip> clip(Source src, const std::string& prefix, bool playing) {
  auto frameList = frames(src, prefix);
  if (frameList.empty()) frameList.push_back(tex(src, prefix));  // logs the missing name once
  auto mc = std::make_shared<MovieClip>(std::move(frameList), kClipFps);
  Assets::setCenterImage(mc.get());
  if (playing) {
    mc->play();
  } else {
    mc->stop();
  }
  engine::Juggler::defaultJuggler()->add(mc);
  return mc;
}

// The pivot is the middle of the box, so numberStep() can scale a number without it sliding
// sideways. If the font is not loaded the text falls back to Verdana.
std::shared_ptr<TextField> number(float w, float h, float size, bool red = false) {
  const auto font = red ? Assets::getredFont() : Assets::getCoinNumberFont();
  auto t = std::make_shared<TextField>(w, h, "0", font ? font->name() : std::string("Verdana"), size);
  if (red) t->setColor(0xFFFFFF);
  t->setPivotX(w / 2);
  t->setPivotY(h / 2);
  return t;
}

// These small helpers accept null because many layers exist for some types only: a bike has no
// siren, interior or smoke, and a boss has no siren. Callers can then list every layer without
// checking the type.
void show(const std::shared_ptr<engine::DisplayObject>& o, bool v) {
  if (o) o->setVisible(v);
}

void moveY(const std::shared_ptr<engine::DisplayObject>& o, float dy) {
  if (o) o->setY(o->y() + dy);
}

void turn(const std::shared_ptr<engine::DisplayObject>& o, float r) {
  if (o) o->setRotation(r);
}

void placeX(const std::shared_ptr<engine::DisplayObject>& o, double v) {
  if (o) o->setX(static_cast<float>(v));
}

// Lays a second layer exactly over the one that is being animated. Only the normal parts are moved
// by the lean and bounce steps; their broken twins and the driver's poses copy them through this.
void follow(const std::shared_ptr<engine::DisplayObject>& broken,
            const std::shared_ptr<engine::DisplayObject>& normal) {
  if (!broken || !normal || broken == normal) return;
  broken->setX(normal->x());
  broken->setY(normal->y());
  broken->setRotation(normal->rotation());
}

bool inList(int32_t t, std::initializer_list<int32_t> list) {
  for (int32_t v : list)
    if (v == t) return true;
  return false;
}

// The stage index wraps round the length of the level table, so an index past the end reads from
// the start again.
int32_t stageLevel() {
  return StageMgr::g_arrStageLevel[static_cast<size_t>(StageMgr::g_CurStageIdx) % StageMgr::g_arrStageLevel.size()];
}

}  // namespace

Monster::Monster() = default;

// The object must already be owned by a shared_ptr, because createCommonLayers() passes
// sharedFromThis() to the boss AI.
void Monster::init(int32_t mon_type, int32_t idx) {
  _nMonType = mon_type;
  _nMonIndex = idx;
  _nMonLocationType = _MONTYPE_LOCATION_BACK;
  createMonsterArt(mon_type);
}

void Monster::setData(const STRUCT_MONSTER_DATA_TABLE& st) {
  _MAX_HP = st.energy;
  // Minimum and maximum get the same value, so the random speed drawn in update() comes out as
  // exactly moveSpeed until one of the two is changed.
  _AI_MOVE_SPEED_MIN = _AI_MOVE_SPEED_MAX = st.moveSpeed;
  _AI_MOVE_FREQUENTLY = st.moveFrequently;
  _AI_MOVE_CONTINUETIME = st.moveContinueTime;
  _AI_GRANADE_SHOT_SPEED = st.granadeShotSpeed;
  _AI_GRANADE_POWER = st.attackPower;
  m_BulletPower = st.bulletPower;
}

// ---------------------------------------------------------------- art

void Monster::createMonsterArt(int32_t t) {
  damageEffect = clip(Source::Effects, "아이템 획득 이펙트", false);
  damageEffect->setRotation(static_cast<float>(std::numbers::pi));
  damageEffect->setY(-20);
  // Debris is anchored two thirds of the way down its frame instead of at the centre that clip()
  // sets. The clips start running here, and createCommonLayers() hides them until a hit.
  auto debris = [](const std::string& name, float x, float y) {
    auto mc = clip(Source::Effects, name, true);
    mc->setPivotX(mc->width() / 2);
    mc->setPivotY(mc->height() * 2 / 3);
    mc->setX(x);
    mc->setY(y);
    return mc;
  };
  effect_gunAttackedSpring = debris("데미지 이펙트 추가-스프링", 20, -20);
  effect_gunAttackedVolt = debris("데미지 이펙트 추가-나사", -20, -20);
  effect_gunAttackedPart = debris("데미지 이펙트 추가-부품", 0, -30);
  effect_gunAttackedExplosion = debris("데미지 이펙트-폭파", 0, 0);

  // Types 1 to 10 are ordinary and middle-boss cars, except the bike, which sits inside that range
  // but has its own set of layers.
  const bool car = (t >= 1 && t <= 10 && t != _MONTYPE_NORMAL3_BYCLE);
  const bool bike = t == _MONTYPE_NORMAL3_BYCLE;
  const bool boss = isBossType(t);
  const bool lucky = t == _MONTYPE_LUCKY_CAR;
  const bool arrest = isArrestArt();
  _isBoss = boss;
  _isMiddleBoss = t >= 6 && t <= 10;
  // Marks the types with a separate front tyre layer: the bike and four number ranges among the
  // larger types. Within the boss branch this flag decides whether the tyre clip is made, and
  // leanStep() and setDriverVisible() read it again.
  _isTireVaild =
      bike || (t >= 109 && t <= 112) || (t >= 117 && t <= 120) || (t >= 1009 && t <= 1012) || (t >= 1017 && t <= 1020);
  _isBackBoxVaild = inList(t, {7, 8, 9, 10, 9998, 9999, 10000}) ||
                    (boss && !inList(t, {113, 114, 115, 116, 118, 119, 1013, 1014, 1015, 1016, 1018, 1019}));
  // Low cars use another driver set and need the siren and smoke further down: the siren sits at
  // 35 instead of 12, and the smoke at 10 instead of -10.
  const bool low = inList(t, {1, 2, 4, 5, 6});
  const std::string D = low ? "낮은차" : "높은차";

  if (car || boss || lucky || arrest) {
    // Cars and bosses take their body art from the monster pack, the lucky and arrest cars from
    // the shared enemy atlas. The stem chosen next must match that source, or the lookups ask the
    // wrong atlas.
    const Source own = (car || boss) ? Source::Pack : Source::Enemy;
    const std::string stem = car     ? "적" + std::to_string(t)
                             : boss  ? "보스" + std::to_string(t)
                             : lucky ? "적11"
                                     : "체포차";
    m_Bonnet_normal = picture(own, stem + "-2본체");
    // The arrest car has one body picture and one light picture, so its normal and broken layers
    // show the same art. They are still separate images, and the code that switches looks needs no
    // special case.
    m_Bonnet_broken1 = picture(own, stem + (arrest ? "-2본체" : "-2본체(파손)"));
    m_light_normal = picture(own, stem + (arrest ? "-1라이트(파손)" : "-1라이트"));
    m_light_broken1 = picture(own, stem + "-1라이트(파손)");
    m_in_normal = picture(own, stem + "-4차안");
    // Only the listed types have separate art for a damaged interior. For the others the broken
    // layer repeats the normal picture, so the interior does not vanish when the look changes.
    const bool ownBrokenIn = inList(t, {1, 6, 7, 9999, 101, 1001, 1002, 1003, 1004});
    m_in_broken1 = picture(own, stem + (ownBrokenIn ? "-4차안(파손)" : "-4차안"));
    if (_isBackBoxVaild) {
      m_backBox = picture(own, stem + "-5뒤박스");
      m_backBox_broken = picture(own, stem + (inList(t, {7, 9999, 101}) ? "-5뒤박스(파손)" : "-5뒤박스"));
    }
    if (boss) {
      m_imgCharNormal = picture(Source::Pack, "보스캐릭터-기본");
      m_mvCharGunFire = clip(Source::Pack, "보스캐릭터-총쏘기", false);
      m_mvCharGranadeFire = clip(Source::Pack, "보스캐릭터-수류탄", false);
      if (_isTireVaild) m_tireFront = clip(Source::Pack, "보스 타이어", true);
    } else {
      const std::string driver = "적캐릭터-" + (lucky || arrest ? std::string("높은차") : D);
      m_imgCharNormal = arrest ? picture(Source::Enemy, "체포차-3캐릭터") : picture(Source::Enemy, driver + "-기본");
      m_mvCharGunFire = clip(Source::Enemy, driver + "-총쏘기", false);
      m_mvCharGranadeFire = clip(Source::Enemy, driver + "-수류탄", false);
      m_siren = clip(Source::PlayerCar, "enemy_siren", true);
      const bool high = !low && t != _MONTYPE_GAMEOVER_JAILCAR;
      m_siren->setY(t == _MONTYPE_GAMEOVER_JAILCAR ? 2.f : low ? 35.f : 12.f);
      if (high && !arrest) m_imgCharNormal->setY(-5);
    }
    effect_brokenSmoke = clip(Source::Effects, "손상 연기", false);
    effect_brokenSmoke->setY(boss ? -20.f : t == _MONTYPE_GAMEOVER_JAILCAR ? 0.f : low ? 10.f : -10.f);
    if (arrest) {
      m_jailcarEndScript = picture(Source::Global, "도둑은 결국은 잡힌다");
      m_jailcarEndScript->setY(-80);
    }
    // Stacking, back to front.
    std::vector<std::shared_ptr<engine::DisplayObject>> order;
    // Children added later are drawn on top, so this order puts the driver between the interior
    // and the body and the lights in front. Null entries stand for layers the type lacks and are
    // skipped below.
    if (boss) {
      order = {m_backBox,          m_backBox_broken,    m_in_normal,    m_in_broken1,    m_imgCharNormal,
               m_mvCharGunFire,    m_mvCharGranadeFire, m_tireFront,    m_Bonnet_normal, m_Bonnet_broken1,
               effect_brokenSmoke, m_light_normal,      m_light_broken1};
    } else {
      order = {
          m_backBox_broken, m_backBox,           m_siren,         m_in_normal,      m_in_broken1,       m_imgCharNormal,
          m_mvCharGunFire,  m_mvCharGranadeFire, m_Bonnet_normal, m_Bonnet_broken1, effect_brokenSmoke, m_light_normal,
          m_light_broken1,  m_jailcarEndScript};
    }
    for (const auto& o : order)
      if (o) addChild(o);
    show(m_jailcarEndScript, false);
  } else if (bike) {
    // The bike's gun and throw poses use the same frames, and its broken body and light repeat the
    // normal ones. Interior, siren, back box and smoke stay null, which is why later methods test
    // isBike() or accept null.
    m_tireBack = clip(Source::Pack, "적3-5바퀴뒤", true);
    m_imgCharNormal = picture(Source::Pack, "적3-4캐릭터기본");
    m_mvCharGunFire = clip(Source::Pack, "적3-4캐릭터수류탄", false);
    m_mvCharGranadeFire = clip(Source::Pack, "적3-4캐릭터수류탄", false);
    m_Bonnet_normal = picture(Source::Pack, "적3-3본체");
    m_Bonnet_broken1 = picture(Source::Pack, "적3-3본체");
    m_tireFront = clip(Source::Pack, "적3-2바퀴앞", true);
    m_light_broken1 = picture(Source::Pack, "적3-1라이트");
    m_light_normal = picture(Source::Pack, "적3-1라이트");
    for (const std::shared_ptr<engine::DisplayObject>& o :
         std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
             m_tireBack, m_imgCharNormal, m_mvCharGunFire, m_mvCharGranadeFire, m_Bonnet_normal, m_Bonnet_broken1,
             m_tireFront, m_light_broken1, m_light_normal})
      addChild(o);
  }
  // A type of no group gets no car layers; no pool slot is given one.
  for (const auto& o : {m_Bonnet_broken1, m_light_broken1, m_in_broken1, m_backBox_broken})
    if (o && o != m_Bonnet_normal && o != m_light_normal) o->setVisible(false);
  // The size is taken from the body picture and must be known before the start height below and
  // before createCommonLayers(), which places the aim marker by it.
  if (m_Bonnet_normal) {
    _carWidth = m_Bonnet_normal->width();
    _carHeight = m_Bonnet_normal->height();
  }
  // Taller cars start higher, so cars of different height sit on about the same road line. With a
  // height of 80 this gives 480 - 204.3 - 50, about 225.7.
  _nMoveStartingY = kPlayHeight - kPlayHeight / 2.35 - _carHeight / 1.6;

  createCommonLayers();
  _bDie = false;
  m_BulletCnt = 0;
  _nTempPos = 0;
  ShakeTime = 6;
  _moveDir = rnd() > 0.5 ? -1 : 1;
}

// Adds what all types share. It runs after the car's own layers, so hit effects, markers and
// numbers are drawn over the car.
void Monster::createCommonLayers() {
  for (const auto& o : {damageEffect, effect_gunAttackedSpring, effect_gunAttackedVolt, effect_gunAttackedPart,
                        effect_gunAttackedExplosion}) {
    o->setVisible(false);
    addChild(o);
  }
  effect_gunFire = clip(Source::Effects, "effect_gunfire", false);
  effect_gunFire->setVisible(false);
  addChild(effect_gunFire);

  m_die_Explosion = clip(Source::MissileBomb, "미사일 폭발-뒤", true);
  m_die_Explosion->setScale(2);
  m_die_Explosion->setPivotX(m_die_Explosion->width() / 4);
  m_die_Explosion->setPivotY(m_die_Explosion->height() / 4);
  m_die_Explosion->setX(160);
  m_die_Explosion->setY(80);
  m_die_Explosion->setVisible(false);
  // The explosion clip is already running while hidden, so completions before the car's death are
  // ignored by the visibility test. After onExplosion() has shown it, the end of the pass hides it
  // and gives up the created state, which closes the death sequence.
  m_die_Explosion->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
    if (!m_die_Explosion->visible()) return;
    m_die_Explosion->stop();
    m_die_Explosion->setVisible(false);
    setCreateState(false);
  });
  addChild(m_die_Explosion);

  // The aim marker moves down with the height of the car: a height of 80 puts it at -44 + 32 =
  // -12.
  const float aimY = static_cast<float>(-44 + _carHeight / 2.5);
  m_mvAimPoint = clip(Source::Effects, "과녁조준", true);
  m_mvAimPointReady = clip(Source::Effects, "과녁준비", false);
  for (const auto& mc : {m_mvAimPoint, m_mvAimPointReady}) {
    mc->setY(aimY);
    mc->setVisible(false);
    addChild(mc);
  }
  // The ready clip is an intro to the aim marker. onAimPointVisible() starts it, and its end swaps
  // it for the looping marker; the visibility test ignores an end that nobody is watching.
  m_mvAimPointReady->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
    if (!m_mvAimPointReady->visible()) return;
    m_mvAimPointReady->stop();
    m_mvAimPointReady->setVisible(false);
    m_mvAimPoint->setVisible(true);
  });

  m_damagePlusMark = picture(Source::InGamePack, "plus");
  m_damagePlusMark->setX(10);
  m_damagePlusMark->setY(-70);
  addChild(m_damagePlusMark);
  m_alphaDamageText = number(120, 30, 24);
  m_alphaDamageText->setName("damage number");
  m_alphaDamageText->setX(25);
  m_alphaDamageText->setY(-70);
  addChild(m_alphaDamageText);

  m_imgEnemyHpGauge = picture(Source::InGamePack, "에너지 게이지2(color)");
  m_imgEnemyHpGauge->setY(-80);
  // The gauge starts empty: no width, and the right-hand corners, 1 and 3, read from the left edge
  // of the texture. updateHpGauge() moves the scale and these two corners together, so the bar is
  // cut off at the right and not squeezed.
  m_imgEnemyHpGauge->setScaleX(0);
  m_imgEnemyHpGauge->setTexCoords(1, 0, 0);
  m_imgEnemyHpGauge->setTexCoords(3, 0, 1);
  m_imgEnemyHpGauge->setTouchable(false);
  addChild(m_imgEnemyHpGauge);
  m_imgEnemyHpGaugeEnd = picture(Source::InGamePack, "초록게이지 끝단");
  m_imgEnemyHpGaugeEnd->setY(-80);
  m_imgEnemyHpGaugeEnd->setTouchable(false);
  addChild(m_imgEnemyHpGaugeEnd);
  m_fontEnemyHpGaugeText = number(120, 30, 24);
  m_fontEnemyHpGaugeText->setPivotY(0);
  m_fontEnemyHpGaugeText->setX(35);
  m_fontEnemyHpGaugeText->setY(-80);
  m_fontEnemyHpGaugeText->setVisible(false);
  m_fontEnemyHpGaugeText->setTouchable(false);
  addChild(m_fontEnemyHpGaugeText);

  m_subHpDamageText = number(80, 30, 17);
  m_subHpDamageText2 = number(80, 30, 17);
  m_hpText = number(80, 30, 24);
  m_hpRedText = number(80, 30, 24, true);
  for (const auto& t : {m_subHpDamageText, m_subHpDamageText2, m_hpText, m_hpRedText}) {
    t->setName("damage number");
    t->setY(-70);
    t->setVisible(false);
    addChild(t);
  }

  // Outside the car, on the road's front layer: the boss-bullet warning and the ground flames.
  img_BulletWarning = picture(Source::Effects, "보스 waning");
  img_BulletWarning->setY(270);
  img_BulletWarning->setVisible(false);
  for (auto& f : m_BulletExplosion) {
    f = clip(Source::Effects, "적 총바닥 불꽃", false);
    f->setVisible(false);
  }
  if (const auto& front = Assets::layerFrontGround) {
    front->addChild(img_BulletWarning);
    for (const auto& f : m_BulletExplosion) front->addChild(f);
  }
  // The flames burn out by themselves and stop following the car; they are on the default clock
  // only while they burn, so the pool's idle flames cost the frame nothing.
  for (auto& f : m_BulletExplosion) {
    engine::Juggler::defaultJuggler()->remove(f.get());
    // The handler captures a raw pointer because the clip owns the handler; a shared pointer here
    // would make the clip keep itself alive.
    f->addEventListener(engine::Event::COMPLETE, this, [this, raw = f.get()](engine::Event&) {
      raw->stop();
      raw->setVisible(false);
      // frameBulletBurst() adds a following listener each time it lights this flame. If the old
      // one stayed, listeners would pile up and the next flame would be shifted several times per
      // frame.
      raw->removeEventListeners(engine::Event::ENTER_FRAME);
      engine::Juggler::defaultJuggler()->remove(raw);
      setCharEmotion(6);
    });
  }
  effect_gunFire->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
    effect_gunFire->stop();
    effect_gunFire->setVisible(false);
  });
  // A hit's burst and debris play once and go.
  for (const auto& hit : {damageEffect, effect_gunAttackedSpring, effect_gunAttackedVolt, effect_gunAttackedPart})
    hit->addEventListener(engine::Event::COMPLETE, this, [raw = hit.get()](engine::Event&) {
      raw->stop();
      raw->setVisible(false);
    });
  // The shot pose stops on its last frame.
  if (m_mvCharGunFire)
    m_mvCharGunFire->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
      // The pose is frozen only for a shot, emotion 5. In the other gun states the end of the clip
      // is left alone here, and emotion 6 does its own holding.
      if (_emotion == 5) m_mvCharGunFire->pause();
    });
  // A throw pose that has played through releases its projectile and holds its last frame.
  if (m_mvCharGranadeFire)
    m_mvCharGranadeFire->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
      // The check on 7 makes this a single release per throw: releaseThrow() ends by setting
      // emotion 8, so a later COMPLETE finds another state.
      if (_emotion == 7) releaseThrow();
    });
  // Created for each type, not just bosses, so reset() and the bullet burst can use it without
  // asking for the type. attackStep() calls on it for bosses alone.
  _BossAI = std::make_shared<bossAI>(std::static_pointer_cast<Monster>(sharedFromThis()));
  addChild(_BossAI);
}

// ---------------------------------------------------------------- life cycle

void Monster::reset() {
  // The car starts in the spawning state, which makes update() run the drive-in and hold back
  // steering and attacks until entryStep() clears the flag.
  _bSpwaningState = true;
  _bCreateState = false;
  _fireState = false;
  _killProcessState = false;
  _Alive = true;
  _bDie = false;

  const int32_t L = stageLevel();
  const int32_t step = _isBoss ? 100 : 3;
  const bool tutorial = LevelMgr::m_tutorialClearState == 0;
  // Full HP grows with the stage level, far faster for bosses. With a table value of 200 at level
  // 4, an ordinary car gets 200 + 12 + 20 = 232 and a boss 200 + 400 + 20 = 620. During the
  // tutorial every car but the lucky one has a flat 160.
  _nHP = (_nMonType != _MONTYPE_LUCKY_CAR && tutorial) ? 160 : _MAX_HP + L * step + L * 5;
  _MAX_SUM_HP = _nHP;

  m_subHpDamageText2->setText("0");
  m_hpText->setText("0");
  m_hpRedText->setText("0");
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           m_subHpDamageText, m_subHpDamageText2, m_hpText, m_hpRedText, m_alphaDamageText, m_damagePlusMark})
    o->setVisible(false);

  // A saved request shows the caption for certain and is used up by doing so; without one it
  // appears on about one life in ten.
  if (m_jailcarEndScript) {
    if (LevelMgr::saveJailCarScript) {
      m_jailcarEndScript->setVisible(true);
      LevelMgr::saveJailCarScript = false;
    } else {
      m_jailcarEndScript->setVisible(rnd() > 0.9);
    }
  }

  setScale(1);
  setRotation(0);
  setPivotX(0);
  setPivotY(0);
  _nMovingX = 0;
  m_BulletCnt = 0;

  // A car back from the pool shows no hit of its last life.
  for (const auto& hit : {damageEffect, effect_gunAttackedSpring, effect_gunAttackedVolt, effect_gunAttackedPart}) {
    hit->stop();
    hit->setVisible(false);
  }
  // The order matters, since both look methods switch the siren and the smoke.
  // setBrokenLook(false) hides the siren and restarts the smoke clip; setNormalLook(true) then
  // shows the siren again and stops the smoke. Swapped, the car would come back without its siren.
  setBrokenLook(false);
  setNormalLook(true);
  // This also turns on the gun and throw poses, so the next lines have to hide them again or three
  // drivers would be drawn over each other.
  setDriverVisible(true);
  show(m_mvCharGunFire, false);
  show(m_mvCharGranadeFire, false);
  show(m_imgCharNormal, true);
  setFps(30);

  // Both attack timers are set back by half a second per level, so the first attack comes sooner
  // on later stages: at level 6 they start 3000 ms in the past.
  const int32_t early = static_cast<int32_t>(L / 2.0 * 1000);
  garanadeShootTime = now() - early;
  if (_BossAI) _BossAI->mActionTime = now() - early;
}

// Pauses the looping art and later resumes exactly the clips that were running, so a clip that had
// already stopped is not started by a resume. The list holds raw pointers, so it relies on the
// layer members still owning those clips. Calling it twice with true does not enter a clip twice.
void Monster::holdArt(bool hold) {
  if (!hold) {
    for (auto* mc : heldArt_) mc->play();
    heldArt_.clear();
    return;
  }
  for (const auto* held :
       {&m_tireFront, &m_tireBack, &m_siren, &m_mvAimPoint, &effect_gunAttackedSpring, &effect_gunAttackedVolt,
        &effect_gunAttackedPart, &effect_gunAttackedExplosion, &m_die_Explosion}) {
    engine::MovieClip* mc = held->get();
    if (!mc || !mc->isPlaying() || std::find(heldArt_.begin(), heldArt_.end(), mc) != heldArt_.end()) continue;
    mc->pause();
    heldArt_.push_back(mc);
  }
}

// Chooses the side the car enters from and the x it drives to. The jail car comes from the side
// farther from the hero; the others pick at random. Cars from the left get targets on the right
// part of the road and the reverse.
void Monster::respawnMon() {
  const double r = rnd();
  const double h = Assets::HeroX - 160;
  const bool fromLeft = _nMonType == _MONTYPE_GAMEOVER_JAILCAR ? Assets::HeroX > 160 : rnd() > 0.5;
  const bool lucky = _nMonType == _MONTYPE_LUCKY_CAR;
  if (fromLeft) {
    setX(-100);
    _respawnLR = -1;
    _respawnSpeed = lucky ? 2 : 8;
    if (!lucky) onEffectSpark(false);
    // With HeroX at 200, h is 40; for r = 0.5 the target is 220 + 60 - 20 = 260. The branch for
    // the right side gives 50 + 40 - 20 = 70 for the same values. A hero further right therefore
    // shifts both bases left and widens the random span.
    _nMoveStartingX = 220 + std::trunc(r * (100 + h / 2)) - h / 2;
  } else {
    setX(420);
    _respawnLR = 1;
    _respawnSpeed = lucky ? -2 : -8;
    if (!lucky) onEffectSpark(true);
    _nMoveStartingX = 50 + std::trunc(r * (60 + h / 2)) - h / 2;
  }
  const bool low = lucky || _nMonType == _MONTYPE_GAMEOVER_JAILCAR;
  setY(static_cast<float>(_nMoveStartingY + (low ? 0.6 : 0)));
}

// Gives the seconds between throws; attackStep() multiplies by 1000. Cars of the same kind slow
// each other down and higher levels speed them up: a base of 5 with two such cars at level 10 is 5
// + 6 - 3 = 8 seconds.
void Monster::setGranadeShotSpeed(int32_t sameMonCnt) {
  _AI_GRANADE_SHOT_SPEED_SUM = _AI_GRANADE_SHOT_SPEED + 3.0 * sameMonCnt - 0.3 * stageLevel();
}

// Links car and projectiles in both directions; either one may be null. attackStep() takes a
// non-null m_enemyGranade as the sign that the car is armed, even for types that then throw the
// other projectile.
void Monster::setInstanceGranade(const std::shared_ptr<EnemyGranade>& granade,
                                 const std::shared_ptr<EnemyC4Bomb>& C4Bomb) {
  m_enemyGranade = granade;
  m_enemyC4Bomb = C4Bomb;
  const auto self = std::static_pointer_cast<Monster>(sharedFromThis());
  if (granade) granade->setMonReference(self);
  if (C4Bomb) C4Bomb->setMonReference(self);
}

// The projectiles' links back to this car are cleared while they can still be reached; after the
// resets below there would be no pointer left to do it with.
void Monster::dellInstanceGranade() {
  if (m_enemyGranade) m_enemyGranade->setMonReference(nullptr);
  if (m_enemyC4Bomb) m_enemyC4Bomb->setMonReference(nullptr);
  m_enemyGranade.reset();
  m_enemyC4Bomb.reset();
}

// The warning and the ground flames are children of the road's front layer, so removing the car
// from its parent would leave them on the stage. That is why each layer is released by itself
// before the car goes.
void Monster::destroy() {
  for (auto* img : {&m_Bonnet_normal, &m_Bonnet_broken1, &m_light_normal, &m_light_broken1, &m_in_normal, &m_in_broken1,
                    &m_backBox, &m_backBox_broken, &m_imgCharNormal, &m_jailcarEndScript, &m_damagePlusMark,
                    &m_imgEnemyHpGauge, &m_imgEnemyHpGaugeEnd, &img_BulletWarning})
    releaseLayer(*img);
  // The smoke's frames belong to the shared effects atlas, which other cars still draw from, so the
  // clip is released and its texture left to the atlas.
  for (auto* mc : {&m_mvCharGunFire, &m_mvCharGranadeFire, &m_tireFront, &m_tireBack, &m_siren, &effect_brokenSmoke,
                   &damageEffect, &effect_gunAttackedSpring, &effect_gunAttackedVolt, &effect_gunAttackedPart,
                   &effect_gunAttackedExplosion, &effect_gunFire, &m_die_Explosion, &m_mvAimPoint, &m_mvAimPointReady})
    releaseLayer(*mc);
  for (auto& f : m_BulletExplosion) releaseLayer(f);
  if (_BossAI) {
    _BossAI->destroy();
    _BossAI->removeFromParent();
    _BossAI.reset();
  }
  for (auto* t :
       {&m_alphaDamageText, &m_fontEnemyHpGaugeText, &m_subHpDamageText, &m_subHpDamageText2, &m_hpText, &m_hpRedText})
    releaseLayer(*t);
  removeEventListeners();
  removeFromParent();
}

// Changes the front tyre alone; a bike's rear wheel keeps the rate it was created with.
void Monster::setFps(double fps) {
  if (m_tireFront) m_tireFront->setFps(static_cast<float>(fps));
}

// ---------------------------------------------------------------- frame step

void Monster::update(double s) {
  if (_nMonLocationType != _MONTYPE_LOCATION_BACK) return;
  // While driving in, the car still leans, bounces and shows numbers, but it does not steer,
  // attack or test its flames. A car killed on the way skips entryStep() and explodes where it is.
  // Clearing the collision values keeps a knock taken now from pushing it later.
  if (_bSpwaningState) {
    if (!_killProcessState) entryStep(s);
    _CollMoveVal = 0;
    _CollMoveDest = 0;
    leanStep();
    bounceStep();
    numberStep();
    captionOnStage();
    return;
  }
  const bool arrest = _nMonType == _MONTYPE_GAMEOVER_JAILCAR;
  if (!arrest && !LevelMgr::g_isDie) {
    const double v = (_AI_MOVE_SPEED_MAX - _AI_MOVE_SPEED_MIN) * rnd() + _AI_MOVE_SPEED_MIN;
    // onEffectCarShake() only leaves a request; the knock starts here. The counter is raised
    // before it divides, so it is never zero, and the steps shrink: direction 1 gives 10, 15, 18,
    // 20, 22 and settles at 27, because the cast drops steps below one.
    if (m_CollisionMoveState) {
      m_CollisionMoveState = false;
      m_CollisionMoveFrame = 0;
      _CollMoveDest = 10 * m_CollisionMoveDir;
    }
    m_CollisionMoveFrame += 1;
    _CollMoveVal = static_cast<int32_t>(_CollMoveVal + static_cast<double>(_CollMoveDest) / m_CollisionMoveFrame);
    setX(static_cast<float>(_nMoveStartingX - s + _nMovingX + _CollMoveVal));
    // Drift is summed apart from the position and added after setX(), so it shows on the next
    // frame. The position is rebuilt each time from start, drift, knock and view offset.
    _nMovingX += v * _moveDir;
  }
  aiStep();
  // Runs after aiStep(), so a car at an edge is turned inward even if the AI has just picked the
  // other direction or a stop.
  if (!arrest) {
    if (x() < -s) {
      setX(static_cast<float>(-s));
      _moveDir = 1;
    } else if (x() >= 320 - s) {
      setX(static_cast<float>(320 - s));
      _moveDir = -1;
    }
  }
  leanStep();
  bounceStep();
  numberStep();
  straightenKick();
  flameHitTest();
  captionOnStage();
}

void Monster::captionOnStage() {
  // Over the car, held inside the stage as the car drives in from beyond an edge or stops by one.
  if (!m_jailcarEndScript || !m_jailcarEndScript->visible()) return;
  // Going back to the centre first matters: keepOnStage() then corrects from the car's middle each
  // frame and not from the last corrected place.
  m_jailcarEndScript->setX(0);
  keepOnStage(*m_jailcarEndScript);
}

// Moves the car in from its side; the second half mirrors the first with negative speeds. Ordinary
// cars drive to their target and hand over to steering. The arrest car slows down and stops 110
// short of the hero. The lucky car crosses at constant speed, stays in the spawning state and
// gives up its created state once it is past the far edge.
void Monster::entryStep(double s) {
  double px = x();
  const bool arrest = _nMonType == _MONTYPE_GAMEOVER_JAILCAR;
  const bool lucky = _nMonType == _MONTYPE_LUCKY_CAR;
  const double target = _nMoveStartingX - s;
  if (_respawnLR == -1) {
    if (arrest) {
      px += _respawnSpeed;
      _respawnSpeed = std::max(_respawnSpeed - 0.1, 0.9);
      if (px >= Assets::HeroX - 110) _bSpwaningState = false;
    } else if (lucky) {
      px += _respawnSpeed;
      if (px > 360) _bCreateState = false;
    } else if (px < target) {
      px += _respawnSpeed;
      // Braking starts 110 before the target and loses 0.4 a frame, so a speed of 8 falls to 0.8
      // in 18 frames. The floor keeps the car rolling; at zero it would never reach the target
      // that ends the entry.
      if (px > target - 110) _respawnSpeed = std::max(_respawnSpeed - 0.4, 0.8);
      // The tilt from onEffectSpark() is held for most of the drive-in and unwound near the
      // target, so the car straightens as it brakes.
      if (px > target - 60) straightenKick();
    } else {
      _respawnSpeed = 10;
      _bSpwaningState = false;
    }
  } else {
    if (arrest) {
      px += _respawnSpeed;
      _respawnSpeed = std::min(_respawnSpeed + 0.1, -0.9);
      if (px <= Assets::HeroX + 110) _bSpwaningState = false;
    } else if (lucky) {
      px += _respawnSpeed;
      if (px < -40) _bCreateState = false;
    } else if (px > target) {
      px += _respawnSpeed;
      if (px < target + 60) _respawnSpeed = std::min(_respawnSpeed + 0.4, -0.8);
      if (px < target + 30) straightenKick();
    } else {
      _respawnSpeed = -10;
      _bSpwaningState = false;
    }
  }
  setX(static_cast<float>(px));
}

// Alternates between standing and driving. The first call just sets the state up; later ones start
// and end drives by the clock and then pass the same time to attackStep().
void Monster::aiStep() {
  const int32_t t = now();
  if (!aiStartState) {
    aiStartState = true;
    aiState = 2;
    aiStateKeepTime = t;
  }
  if (aiState != 2) return;
  // The pause gets shorter as the frequency value rises: 4 gives 7000 - 2000 = 5000 ms. After that
  // a random direction is taken and kept for _AI_MOVE_CONTINUETIME seconds.
  if (!moveMode && t - moveKeeptime > 7000 - 500 * _AI_MOVE_FREQUENTLY) {
    _moveDir = rnd() > 0.5 ? -1 : 1;
    moveKeeptime = moveContinueTime = t;
    moveMode = true;
  }
  if (moveMode && t - moveContinueTime > _AI_MOVE_CONTINUETIME * 1000) {
    moveContinueTime = t;
    moveStop = true;
  }
  // The stop flag raised just above is handled in the same call. Direction 0 halts the drift in
  // update(), and moveKeeptime starts the next pause from now.
  if (moveStop) {
    moveMode = false;
    moveStop = false;
    _moveDir = 0;
    moveKeeptime = t;
  }
  attackStep(t);
}

void Monster::leanStep() {
  if (m_EffectCarShakeState) {
    // The frame is tested before the table is read, so the index stays within 0 to 29; the
    // thirty-first call ends the shake.
    if (m_EffectCarShakeFrame >= 30) {
      m_EffectCarShakeState = false;
      m_EffectCarShakeFrame = 0;
    } else {
      m_EffectCarShakeValue = _arrCollShake[static_cast<size_t>(m_EffectCarShakeFrame)];
      m_EffectCarShakeFrame += 1;
    }
  }
  // Lean and depth come from the distance to the road's centre. At x = 260, k is 100: the parts
  // turn by 3 degrees plus shake and kick, while the lights shift by 10, the body by 8, the driver
  // by 6 and the back box by 0.5, which makes the near parts slide over the far ones.
  const double k = x() - 160;
  const float angle = rad(k * 0.03 + m_EffectCarShakeValue + m_EffectCarGetCoinValue);
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           m_Bonnet_normal, m_imgCharNormal, isBike() ? nullptr : m_in_normal, m_light_normal, m_siren, m_backBox,
           isBike() ? m_tireFront : nullptr})
    turn(o, angle);
  placeX(m_light_normal, 0.1 * k);
  placeX(m_Bonnet_normal, 0.08 * k);
  placeX(m_imgCharNormal, 0.06 * k);
  if (!isBike()) placeX(m_in_normal, 0.06 * k);
  placeX(m_siren, 0.06 * k);
  placeX(m_backBox, 0.005 * k);
  if (_isTireVaild) placeX(m_tireFront, 0.1 * k);
  // The driver's poses follow the idle driver.
  follow(m_mvCharGunFire, m_imgCharNormal);
  follow(m_mvCharGranadeFire, m_imgCharNormal);
  // Broken parts are aligned only at the damage level that shows them, and only after the normal
  // parts have been placed. The bounce comes after this in update(), so they take it over one
  // frame later.
  if (_destroy_level == 1) {
    follow(m_light_broken1, m_light_normal);
    follow(m_Bonnet_broken1, m_Bonnet_normal);
    if (!isBike()) follow(m_in_broken1, m_in_normal);
    follow(m_backBox_broken, m_backBox);
  }
}

// Plays a small up-and-down over a countdown from 6 to 0. Each layer's offsets must add up to zero
// over a cycle, as for the body: -1, -2, 2, 1. A changed step without its counterpart would make
// the layer creep away frame by frame.
void Monster::bounceStep() {
  if (!LevelMgr::g_isDie) {
    ShakeTime -= 1;
  } else {
    const int32_t t = now();
    // After the hero's death a whole bounce is run per waiting period, and the period grows as the
    // ground slows: 10 ms at a ground rate of 30, 670 ms at 10. At zero the countdown is reset
    // each frame and the bounce ends.
    if (!shakeSlow && t - shakeStopTime > 1000 - LevelMgr::g_groundfps * 33) {
      shakeStopTime = t;
      shakeSlow = true;
    }
    if (shakeSlow) ShakeTime -= 1;
    if (LevelMgr::g_groundfps <= 0) ShakeTime = 0;
  }
  const auto in = isBike() ? nullptr : m_in_normal;
  switch (ShakeTime) {
    case 4:
      moveY(in, -1);
      moveY(m_siren, -1);
      moveY(m_imgCharNormal, -1);
      moveY(m_Bonnet_normal, -1);
      moveY(m_light_normal, -2);
      moveY(m_jailcarEndScript, -2);
      moveY(m_backBox, -1);
      moveY(m_mvAimPoint, -1);
      break;
    case 3:
      moveY(in, -2);
      moveY(m_Bonnet_normal, -2);
      moveY(m_light_normal, -2);
      moveY(m_backBox, -2);
      moveY(m_mvAimPoint, -2);
      break;
    case 2:
      moveY(in, 2);
      moveY(m_Bonnet_normal, 2);
      moveY(m_light_normal, 2);
      moveY(m_backBox, 2);
      moveY(m_mvAimPoint, 2);
      break;
    case 1:
      moveY(in, 1);
      moveY(m_siren, 1);
      moveY(m_imgCharNormal, 1);
      moveY(m_Bonnet_normal, 1);
      moveY(m_light_normal, 2);
      moveY(m_jailcarEndScript, 2);
      moveY(m_backBox, 1);
      moveY(m_mvAimPoint, 1);
      break;
    case 0:
    default:
      if (ShakeTime <= 0) {
        ShakeTime = 6;
        shakeSlow = false;
      }
      break;
  }
}

// Takes two degrees off the kick per call until it reaches zero, so a kick of 12 needs six calls.
// The stored side says from which sign it comes, and the clamp keeps it from swinging past
// upright.
void Monster::straightenKick() {
  if (!m_EffectCarGetCoinState) return;
  if (!m_EffectCarGetCoinLRTire) {
    m_EffectCarGetCoinValue -= 2;
    if (m_EffectCarGetCoinValue <= 0) {
      m_EffectCarGetCoinValue = 0;
      m_EffectCarGetCoinState = false;
    }
  } else {
    m_EffectCarGetCoinValue += 2;
    if (m_EffectCarGetCoinValue >= 0) {
      m_EffectCarGetCoinValue = 0;
      m_EffectCarGetCoinState = false;
    }
  }
}

// Side and sign are set together: true goes with -12, false with 12. straightenKick() depends on
// this pairing; with the wrong sign it would cut the kick to zero on its first call.
void Monster::onEffectSpark(bool LeftOrRight) {
  m_EffectCarGetCoinState = true;
  m_EffectCarGetCoinLRTire = LeftOrRight;
  m_EffectCarGetCoinValue = LeftOrRight ? -12 : 12;
}

// ---------------------------------------------------------------- HP, look and death

void Monster::setHP(int32_t val) {
  if (!_Alive) return;
  _nHP = val < 0 ? 0 : val;
  checkLook();
  LevelMgr::m_EnemyHp = _nHP;
  updateHpGauge();
}

void Monster::checkLook() {
  // Thresholds are parts of the table's HP, not of the level-adjusted total. For 200, values from
  // 60 to 99 switch to the broken look and 120 to 179 set the damage level back to 0; in the bands
  // between and outside them the look stays as it was.
  const double M = _MAX_HP;
  if (_nHP <= 0) {
    onDie();
  } else if (_nHP >= 0.3 * M && _nHP < 0.5 * M) {
    _destroy_level = 1;
    setNormalLook(false);
    setBrokenLook(true);
  } else if (_nHP >= 0.6 * M && _nHP < 0.9 * M) {
    _destroy_level = 0;
  }
}

// All looks are hidden first so only the explosion is seen. Clearing _Alive makes setCharEmotion()
// turn later requests into 3, so no pose brings the driver back, and _killProcessState stops a
// drive-in in progress.
void Monster::onDie() {
  setNormalLook(false);
  setDriverVisible(false);
  setBrokenLook(false);
  setCharEmotion(3);
  _Alive = false;
  _killProcessState = true;
  _destroy_level = 2;
  onExplosion();
  int32_t exp = 2000;
  if (_nMonType != _MONTYPE_INFINITE_CAR) {
    const double E = _MAX_HP;
    const double X = CarMgr::curCommonCarData ? CarMgr::curCommonCarData->expIncrease_Level : 0;
    const double F = LevelMgr::g_isGetDoubleExp ? 1.5 : 1;
    // A tenth of the HP is the base, raised by a tenth for each point of the car's bonus, then by
    // half if the bonus flag is set. With E = 300 and X = 2 that is (300 + 60) / 10 = 36, or 54
    // with the flag, plus the two flat additions; the fraction is dropped.
    exp = static_cast<int32_t>(LevelMgr::g_patAddExp + DriverStatMgr::g_DriverAddExp + (E + X * E / 10) / 10 * F);
  }
  LevelMgr::addExp(exp);
  // The second draw happens only if the first fails, so the shares are 40% for the first voice,
  // 42% for the second and 18% for the third.
  const char* voice = rnd() > 0.6 ? "enemyVoice4_1" : rnd() > 0.3 ? "enemyVoice4_3" : "enemyVoice4_2";
  if (const auto sound = Assets::getSound(voice)) sound->play();
}

// The bike has no damage look and is left alone; setDriverVisible() covers its rider and wheels.
// The smoke is stopped for both values, since it belongs to the broken look.
void Monster::setNormalLook(bool v) {
  if (isBike()) return;
  show(m_siren, v);
  show(m_Bonnet_normal, v);
  show(m_light_normal, v);
  show(m_in_normal, v);
  show(m_backBox, v);
  if (effect_brokenSmoke) effect_brokenSmoke->stop();
}

// The siren is shared by both looks. checkLook() first calls setNormalLook(false), which hides it,
// so this call has to come second to show it again.
void Monster::setBrokenLook(bool v) {
  if (isBike()) return;
  show(m_siren, v);
  show(m_Bonnet_broken1, v);
  show(m_light_broken1, v);
  show(m_in_broken1, v);
  show(m_backBox_broken, v);
  if (effect_brokenSmoke) {
    effect_brokenSmoke->setVisible(v);
    effect_brokenSmoke->play();
  }
}

void Monster::setDriverVisible(bool v) {
  show(m_imgCharNormal, v);
  show(m_mvCharGunFire, v);
  show(m_mvCharGranadeFire, v);
  if (_isTireVaild) show(m_tireFront, v);
  if (isBike()) show(m_tireBack, v);
}

// Switches the driver between idle (0), hidden (3), gun raised (4), firing (5), gun held (6),
// throwing (7) and throw held (8). The stored value is also read by the clips' COMPLETE handlers.
// 5 and 6 leave visibility unchanged and so rely on an earlier 4.
void Monster::setCharEmotion(int32_t val) {
  // A bullet hit does not cut a throw or a raised gun short.
  if (val == 0 && (_emotion == 7 || _emotion == 4 || _emotion == 5)) return;
  // The order sets the priority: the hero's death forces idle, but a dead car ends up hidden in
  // either case. A throw asked for after the hero's death becomes idle too, so no projectile
  // follows.
  if (LevelMgr::g_isDie) val = 0;
  if (!_Alive) val = 3;
  _emotion = val;
  auto restart = [](const std::shared_ptr<MovieClip>& mc) {
    if (!mc) return;
    mc->stop();
    mc->play();
  };
  auto hold = [](const std::shared_ptr<MovieClip>& mc) {
    if (!mc) return;
    // Pausing comes first so the jump to the last frame is not played on from.
    mc->pause();
    mc->setCurrentFrame(mc->numFrames() - 1);
  };
  switch (val) {
    case 0:
      show(m_mvCharGranadeFire, false);
      show(m_mvCharGunFire, false);
      show(m_imgCharNormal, true);
      break;
    case 3:
      show(m_imgCharNormal, false);
      show(m_mvCharGunFire, false);
      show(m_mvCharGranadeFire, false);
      break;
    case 4:
      show(m_mvCharGunFire, true);
      restart(m_mvCharGunFire);
      show(m_mvCharGranadeFire, false);
      show(m_imgCharNormal, false);
      break;
    case 5:
      restart(m_mvCharGunFire);
      break;
    case 6:
      hold(m_mvCharGunFire);
      break;
    case 7:
      show(m_mvCharGranadeFire, true);
      restart(m_mvCharGranadeFire);
      show(m_mvCharGunFire, false);
      show(m_imgCharNormal, false);
      break;
    case 8:
      hold(m_mvCharGranadeFire);
      break;
    default:
      break;
  }
}

void Monster::onExplosion() {
  m_die_Explosion->setVisible(true);
  m_die_Explosion->stop();
  m_die_Explosion->play();
}

// ---------------------------------------------------------------- numbers, markers, effects

void Monster::onDamageNumber(int32_t damage, bool bullet, bool critical) {
  const int32_t bonus = bullet ? LevelMgr::g_BulletMinPower : 0;
  const int32_t shown = damage - bonus;
  const auto& text = critical ? m_hpRedText : m_hpText;
  text->setText(std::to_string(shown));
  text->setY(-40);
  text->setScale(1);
  text->setVisible(true);
  (critical ? _popCritical : _popNormal) = true;
  (critical ? _criticalNumberTime : _normalNumberTime) = now();
  if (bonus != 0) {
    m_alphaDamageText->setText(std::to_string(bonus));
    m_alphaDamageText->setY(-40);
    m_damagePlusMark->setY(-40);
    m_alphaDamageText->setVisible(true);
    m_damagePlusMark->setVisible(true);
  } else {
    m_alphaDamageText->setVisible(false);
    m_damagePlusMark->setVisible(false);
  }
}

namespace {
void subNumber(const std::shared_ptr<TextField>& t, int32_t damage, float x) {
  // A zero leaves the number already on show untouched.
  if (damage == 0) return;
  t->setText(std::to_string(damage));
  t->setX(x);
  t->setY(-37);
  t->setScale(1);
  t->setVisible(true);
  // An earlier tween on this text has to go first, or it would keep moving it and hide the new
  // number early.
  engine::Juggler::defaultJuggler()->killTweensOf(t);
  engine::Juggler::defaultJuggler()->tween(t, 0.5, {.y = -42.f, .visible = false});
}
}  // namespace

void Monster::onDamageSubNumber(int32_t damage) { subNumber(m_subHpDamageText, damage, -20); }
void Monster::onDamageSubNumber2(int32_t damage) { subNumber(m_subHpDamageText2, damage, 20); }

void Monster::numberStep() {
  const int32_t t = now();
  // The pop: both numbers share one counter.
  if (_popNormal || _popCritical) {
    // The counter goes back to 0 in the closing step and leaves at 1. A first pop scales 1, 1.2,
    // 1.4, 1; later ones begin at 1.2. Three steps of 10 lift a normal number from -40 to -70, and
    // a critical one rises by 14 a step.
    const bool end = _popCnt >= 3;
    if (end) _popCnt = 0;
    if (_popNormal) {
      m_hpText->setScale(static_cast<float>(1 + 0.2 * _popCnt));
      m_hpText->setY(m_hpText->y() - 10);
    }
    if (_popCritical) {
      m_hpRedText->setScale(static_cast<float>(1.15 + 0.4 * _popCnt));
      m_hpRedText->setY(m_hpRedText->y() - 14);
    }
    // The bonus and its plus mark copy the normal number's size and height while that one is
    // popping, and the critical number's otherwise.
    const auto& lead = _popNormal ? m_hpText : m_hpRedText;
    m_alphaDamageText->setScale(lead->scaleX());
    m_damagePlusMark->setScale(lead->scaleX());
    m_alphaDamageText->setY(lead->y());
    m_damagePlusMark->setY(lead->y());
    _popCnt += 1;
    if (end) _popNormal = _popCritical = false;
  }
  const bool bonus = LevelMgr::g_BulletMinPower != 0;
  if (t - _criticalNumberTime > 1000) {
    m_hpRedText->setVisible(false);
  } else if (!m_hpRedText->visible() && bonus) {
    m_hpRedText->setVisible(true);
  }
  // The HP gauge shares the normal number's clock: it appears for a second after a normal hit, and
  // a critical hit does not extend that time.
  if (t - _normalNumberTime > 1000) {
    if (m_hpText->visible()) {
      m_hpText->setVisible(false);
      m_alphaDamageText->setVisible(false);
      m_damagePlusMark->setVisible(false);
    }
    m_imgEnemyHpGauge->setVisible(false);
    m_imgEnemyHpGaugeEnd->setVisible(false);
    m_fontEnemyHpGaugeText->setVisible(false);
  } else {
    if (!m_hpText->visible() && bonus) {
      m_hpText->setVisible(true);
      m_alphaDamageText->setVisible(true);
      m_damagePlusMark->setVisible(true);
    }
    m_imgEnemyHpGauge->setVisible(true);
    m_imgEnemyHpGaugeEnd->setVisible(true);
  }
}

// Large HP is shown as several bars of m_EnemyHpMaxUI each, which must not be zero because it is
// the divisor. With 100 per bar, 250 HP fills half a bar and shows the count 3. The count is
// hidden for the last bar, and unchanged HP skips the redraw.
void Monster::updateHpGauge() {
  if (_nHP != _hpLastDrawn) {
    const int32_t ui = LevelMgr::m_EnemyHpMaxUI;
    const double r = std::clamp(static_cast<double>(_nHP % ui) / ui, 0.0, 1.0);
    const int32_t bars = _nHP / ui + 1;
    m_fontEnemyHpGaugeText->setVisible(bars > 1);
    m_fontEnemyHpGaugeText->setText(std::to_string(bars));
    m_imgEnemyHpGauge->setScaleX(static_cast<float>(r));
    m_imgEnemyHpGauge->setTexCoords(1, static_cast<float>(r), 0);
    m_imgEnemyHpGauge->setTexCoords(3, static_cast<float>(r), 1);
    _hpLastDrawn = _nHP;
    // Placed after the scaling because it needs the bar's new width to sit just left of it.
    m_fontEnemyHpGaugeText->setX(-m_imgEnemyHpGauge->width() / 2 - 15);
  }
  m_imgEnemyHpGaugeEnd->setX(m_imgEnemyHpGauge->width() / 2);
}

// The shake restarts on each call, but the sideways knock is limited to one in 600 ms and needs
// E_GUN_SHOT or an explosion. Direction 0 picks a side at random. update() turns the request into
// movement.
void Monster::onEffectCarShake(int32_t _dir, bool isExplosion) {
  m_EffectCarShakeState = true;
  m_EffectCarShakeFrame = 0;
  const int32_t t = now();
  if (t - m_CollisionMoveTime > 600 && (LevelMgr::g_curGunNumber == GunMgr::E_GUN_SHOT || isExplosion)) {
    m_CollisionMoveDir = _dir != 0 ? _dir : (rnd() > 0.5 ? 1 : -1);
    m_CollisionMoveTime = t;
    m_CollisionMoveState = true;
    m_CollisionMoveFrame = 0;
    _CollMoveDest = 0;
  }
}

void Monster::onAttackedDamageEffect() {
  auto replay = [](const std::shared_ptr<MovieClip>& mc) {
    mc->setVisible(true);
    mc->stop();
    mc->play();
  };
  replay(damageEffect);
  const std::array<std::shared_ptr<MovieClip>, 3> debris = {effect_gunAttackedSpring, effect_gunAttackedVolt,
                                                            effect_gunAttackedPart};
  bool any = false;
  // Each piece flies with a chance of one half. If all three miss, one in eight times, a second
  // draw picks one of them or, a quarter of the time, none.
  for (const auto& mc : debris)
    if (rnd() > 0.5) {
      replay(mc);
      any = true;
    }
  if (any) return;
  const double r = rnd();
  if (r > 0.75)
    replay(debris[0]);
  else if (r > 0.5)
    replay(debris[1]);
  else if (r > 0.25)
    replay(debris[2]);
}

void Monster::onAimPointVisible(bool val) {
  if (LevelMgr::g_isDie) val = false;
  // The intro plays only when the car becomes the target. Repeated calls with true leave the
  // marker alone, so it is safe to call on each frame without restarting the clip.
  if (val && !_aimTarget) {
    m_mvAimPoint->setVisible(false);
    m_mvAimPointReady->setVisible(true);
    m_mvAimPointReady->stop();
    m_mvAimPointReady->play();
  } else if (!val) {
    m_mvAimPoint->setVisible(false);
  }
  _aimTarget = val;
}

double Monster::getCurBonnetX() const { return m_Bonnet_normal ? m_Bonnet_normal->x() : 0; }

// ---------------------------------------------------------------- attacks

namespace {

// Gives how far the hero moved, so objects lying on the road can be shifted the other way; without
// a screen or hero nothing moves.
double playerMove() {
  const auto& screen = Assets::inGame;
  return screen && screen->getHero() ? screen->getHero()->getMoveDistance() : 0;
}

}  // namespace

void Monster::addBullet(int32_t val) { m_BulletCnt = std::min(m_BulletCnt + val, MAX_TEMP_BULLET_CNT); }

// Decides when to attack; it starts a pose and does not create the projectile, which leaves when
// the pose clip completes. The first half handles ordinary stages, the second a boss and its
// escorts.
void Monster::attackStep(int32_t t) {
  // Keeping the lap time above zero in infinite mode means the faster throwing for expired time,
  // every two seconds, is not entered.
  if (StageMgr::isInfiniteMode) LevelMgr::g_stageLapTime = 1;
  const bool armed = m_enemyGranade != nullptr;
  const double T = _AI_GRANADE_SHOT_SPEED_SUM * 1000;
  const int32_t idx = StageMgr::g_CurStageIdx;
  auto throwNow = [&] {
    setCharEmotion(7);
    garanadeShootTime = t;
  };
  if (!StageMgr::isBossStage) {
    if (LevelMgr::m_tutorialClearState == 0) {
      if (armed && m_enemyGranade->m_CurGranadeCnt == 0 && t - garanadeShootTime > 2000) throwNow();
    } else if (LevelMgr::g_stageLapTime <= 0) {
      if (armed && t - garanadeShootTime > 2000) throwNow();
    } else if (_isMiddleBoss) {
      // Middle bosses throw in volleys: one throw for stage index 0 to 19, two from 20, three from
      // 40 on. Throws are at least 500 ms apart, and the main timer is reset after the last one,
      // so the long wait falls between volleys.
      const int32_t n = std::min(3, idx / 20 + 1);
      if (t - garanadeShootTime > T && armed && t - c4ShootDelayTime > 500) {
        c4ShootCnt += 1;
        setCharEmotion(7);
        c4ShootDelayTime = t;
        if (c4ShootCnt >= n) {
          c4ShootCnt = 0;
          garanadeShootTime = t;
        }
      }
    } else if (armed && t - garanadeShootTime > T) {
      throwNow();
    }
    return;
  }
  if (_isBoss) {
    const auto& mgr = Assets::MonMgr;
    if (!StageMgr::isInfiniteMode && mgr && t - monsterSpawnTime > T + 4500 + 1000) {
      const int32_t table = StageMgr::g_MonsterSpawnCnt[static_cast<size_t>(std::clamp(idx, 0, 18))];
      // Fills the escort up to the table value without counting one of the cars present, and adds
      // between 1 and 6. A table value of 4 with three cars gives 4 - 2 = 2. The layers are sorted
      // once after all have been added.
      const int32_t k = std::clamp(table - (mgr->getMonsterVecLen() - 1), 1, 6);
      for (int32_t i = 0; i < k; ++i) _BossAI->spawnMonster();
      mgr->setMonsterLayer();
      monsterSpawnTime = t;
    }
    // Odd stage indices wait less, and less still as they rise: with T = 3000 an even stage waits
    // 7500 ms, index 5 waits 7500 - 500 - 100 = 6900. The action state keeps a new attack from
    // starting over one in progress.
    const double wait = idx % 2 == 0 ? T + 4500 : T + 4500 - 500 - 20.0 * idx;
    if (!_BossAI->getActionState() && armed && t - _BossAI->mActionTime > wait) _BossAI->onAttackAction();
    return;
  }
  // Escorts throw at least two seconds apart, and on the first six stage indices they wait four
  // seconds longer than their normal interval.
  const double D = std::max(2000.0, idx < 6 ? T + 4000 : T);
  if (armed && t - garanadeShootTime > D) throwNow();
}

// Called when the throw pose has played through. It picks the projectile by type and level and
// launches it from a point a third of the driver's width left of the car's x and 70 below its y.
void Monster::releaseThrow() {
  const double w = m_imgCharNormal ? m_imgCharNormal->width() : 0;
  const auto px = static_cast<int32_t>(x() - w / 3);
  const auto py = static_cast<int32_t>(y() + 70);
  const auto grenade = [&] {
    if (m_enemyGranade) m_enemyGranade->onGranadeFire(px, py, _nMonType);
  };
  const auto sticky = [&](int32_t kind) {
    if (m_enemyC4Bomb) m_enemyC4Bomb->onGranadeFire(px, py, _nMonType, kind);
  };
  // In the tutorial a middle boss goes through the pose each time, but a grenade leaves only at
  // step 0, part 5.
  if (_isMiddleBoss && LevelMgr::m_tutorialClearState == 0) {
    const auto& tutorial = Assets::inTutorial;
    if (tutorial && tutorial->getTutorialLevel() == 0 && tutorial->getTutorialLvByLv() == 5) grenade();
  } else if (_isMiddleBoss) {
    const int32_t L = stageLevel();
    // Below level 6 a grenade is thrown, from 6 kind 0, from 10 kind 1. From 14 on the kind is
    // drawn: 40% kind 2, 42% kind 1 and 18% kind 0, as the second draw is made only when the first
    // fails.
    if (L >= 14) {
      if (rnd() > 0.6) {
        sticky(2);
      } else if (rnd() > 0.3) {
        sticky(1);
      } else {
        sticky(0);
      }
    } else if (L >= 10) {
      sticky(1);
    } else if (L >= 6) {
      sticky(0);
    } else {
      grenade();
    }
  } else {
    grenade();
  }
  // Runs even if nothing was launched; leaving state 7 keeps the next COMPLETE from releasing
  // again.
  setCharEmotion(8);
}

// Starts a burst with a one-second warning at the hero's place. It is ignored while a burst is
// waiting for its first shot or when no bullets are loaded, so addBullet() must come first.
void Monster::onBulletFire() {
  if (m_BulletFireState || m_BulletCnt <= 0) return;
  m_BulletFireState = true;
  // Both states are needed: 4 makes the gun pose visible, and 6 freezes it on its last frame until
  // the shots begin.
  setCharEmotion(4);
  setCharEmotion(6);
  img_BulletWarning->setX(static_cast<float>(Assets::HeroX));
  img_BulletWarning->setVisible(true);
  m_BulletWarningTime = now();
  m_BulletWarningBling = 0;
  // A burst listener left from an earlier attack would fire during the warning, so it is taken off
  // before the warning starts.
  removeEventListener(engine::Event::ENTER_FRAME, this, &Monster::frameBulletBurst);
  addEventListener(engine::Event::ENTER_FRAME, this, &Monster::frameBulletWarning);
}

void Monster::frameBulletWarning() {
  img_BulletWarning->setAlpha(m_BulletWarningBling % 10 > 5 ? 0.5f : 1.f);
  // Moving against the hero's own movement keeps the mark fixed to the road, so the player can
  // drive out of it.
  img_BulletWarning->setX(static_cast<float>(img_BulletWarning->x() - playerMove()));
  m_BulletWarningBling += 1;
  const int32_t t = now();
  if (t - m_BulletWarningTime > 1000) {
    img_BulletWarning->setAlpha(1);
    m_BulletWarningBling = 0;
    img_BulletWarning->setVisible(false);
    m_BulletContinueFireTime = t;
    // The two frame handlers take turns: the warning removes itself and hands over to the burst.
    // The mark's last x stays in use as the aim for the flames.
    removeEventListener(engine::Event::ENTER_FRAME, this, &Monster::frameBulletWarning);
    addEventListener(engine::Event::ENTER_FRAME, this, &Monster::frameBulletBurst);
  }
}

// Fires a shot at most every 50 ms until the count is used up. It then clears the boss AI's action
// state, which is what lets attackStep() begin the next attack, and removes itself.
void Monster::frameBulletBurst() {
  if (m_BulletCnt <= 0) {
    if (_BossAI) _BossAI->setActionState(false);
    removeEventListener(engine::Event::ENTER_FRAME, this, &Monster::frameBulletBurst);
    return;
  }
  const int32_t t = now();
  if (!(t - m_BulletContinueFireTime > 50)) return;
  m_BulletContinueFireTime = t;
  if (m_imgCharNormal) {
    effect_gunFire->setX(static_cast<float>(m_imgCharNormal->x() - m_imgCharNormal->width() / 2.5));
    effect_gunFire->setY(static_cast<float>(m_imgCharNormal->y() - m_imgCharNormal->height() / 2.5));
  }
  effect_gunFire->setVisible(true);
  effect_gunFire->stop();
  effect_gunFire->play();
  Assets::playSound("fireBullet");
  // Takes the first flame that is not burning. If all are in use, no bullet is spent and the shot
  // is tried again after the next 50 ms.
  for (const auto& f : m_BulletExplosion) {
    if (f->isPlaying() && f->visible()) continue;
    // The flame was taken off the clock when idle, so it must be added again before it can play;
    // its COMPLETE handler removes it once more.
    engine::Juggler::defaultJuggler()->add(f);
    f->setVisible(true);
    f->stop();
    f->play();
    // Each flame lands within 10 to either side of the warning's last position.
    f->setX(static_cast<float>(img_BulletWarning->x() - 10 + rnd() * 20));
    f->setY(220);
    f->addEventListener(engine::Event::ENTER_FRAME, this,
                        [raw = f.get()](engine::Event&) { raw->setX(static_cast<float>(raw->x() - playerMove())); });
    setCharEmotion(5);
    // The first shot ends the waiting state, so onBulletFire() can be accepted again from here on
    // if bullets remain.
    m_BulletFireState = false;
    m_BulletCnt -= 1;
    break;
  }
}

// Reports at most one hit and then waits until m_CollState has been cleared elsewhere. The test is
// on the flame's left and right edges: one at 160 with a width of 40 has an edge at 180, which
// hits a hero at 175.
void Monster::flameHitTest() {
  if (LevelMgr::m_CollState) return;
  const double P = Assets::HeroX;
  const auto within = [P](double e) { return P - 10 < e && e < P + 10; };
  for (const auto& f : m_BulletExplosion) {
    if (!f->visible()) continue;
    const double half = f->width() / 2;
    if (within(f->x() - half) || within(f->x() + half)) {
      LevelMgr::m_CollState = true;
      // Power grows by 2 for every five stages and by 3 per level: a bullet power of 10 at stage
      // index 12 and level 3 gives 10 + 4 + 9 = 23.
      LevelMgr::m_BulletCollPower = m_BulletPower + 2 * (StageMgr::g_CurStageIdx / 5) + 3 * stageLevel();
      return;
    }
  }
}

}  // namespace fw
