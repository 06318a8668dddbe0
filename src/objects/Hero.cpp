/*
 * Builds and runs the player's car: its layers, its motion and its state. createHeroArt makes the
 * shared effects once; initCharInfo starts a run, and changeCar loads the chosen car's textures,
 * whose completion leads to setUpLoadedCar. After that move does its work, one frame per call:
 * tilt and sideways offsets are set afresh, while bounces and jumps add small steps to a layer's
 * y. The intact layers of CarMgr::curSelectCar lead, and the dark, broken and rider layers copy
 * their place. HeroX, HeroY and the HP are passed on through Assets and LevelMgr.
 */
#include "objects/Hero.h"

#include <cmath>
#include <numbers>
#include <string>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/GunMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/UIScreen.h"
#include "screens/tutorialScreen.h"

namespace fw {

namespace {

using engine::DisplayObject;
using engine::Image;
using engine::MovieClip;

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Half a turn for setSkewY. The cosine of pi is -1, which flips a layer left to right, so one
// picture serves both sides.
constexpr float kMirror = static_cast<float>(std::numbers::pi);

// The hop every layer of a jump runs through, after its own delay.
constexpr std::array<int32_t, 26> kHop = {-5, -4, -3, -2, -1, 0, 0, 0,  0,  0, 0, 1, 2,
                                          3,  4,  5,  -3, -2, 2, 3, -2, -1, 1, 2, 1, -1};

// Shifts kHop by the delay and leaves zeros around it. The table must hold delay + 26 entries, so
// 30 for the longest delay of 4. kHop climbs 15 px in its first five steps and adds up to zero,
// which brings each layer back to the height it left.
constexpr Hero::JumpTable hopAfter(size_t delay) {
  Hero::JumpTable t{};
  for (size_t i = 0; i < kHop.size(); ++i) t[delay + i] = kHop[i];
  return t;
}

int32_t now() { return engine::Clock::instance().nowMsInt(); }

// The helpers from here on skip a null layer, so the stacking and motion steps can name a layer
// without testing it first.
template <class T>
void show(const std::shared_ptr<T>& layer, bool v) {
  if (layer) layer->setVisible(v);
}

template <class T>
void moveY(const std::shared_ptr<T>& layer, float dy) {
  if (layer) layer->setY(layer->y() + dy);
}

template <class T>
void setRot(const std::shared_ptr<T>& layer, float radians) {
  if (layer) layer->setRotation(radians);
}

template <class T>
void placeX(const std::shared_ptr<T>& layer, float x) {
  if (layer) layer->setX(x);
}

// Puts one layer exactly where another stands. The tyres of the dark car pass false for the
// rotation and keep their own angle.
template <class T, class U>
void copyPlace(const std::shared_ptr<T>& to, const std::shared_ptr<U>& from, bool rotation = true) {
  if (!to || !from) return;
  to->setX(from->x());
  to->setY(from->y());
  if (rotation) to->setRotation(from->rotation());
}

float rotationOf(const std::shared_ptr<Image>& layer) { return layer ? layer->rotation() : 0.f; }
float xOf(const std::shared_ptr<Image>& layer) { return layer ? layer->x() : 0.f; }
float yOf(const std::shared_ptr<Image>& layer) { return layer ? layer->y() : 0.f; }

void centre(DisplayObject* o) { Assets::setCenterImage(o); }

// Pivot at half the width and two thirds of the height.
void lowPivot(DisplayObject* o) {
  o->setPivotX(o->width() / 2);
  o->setPivotY(o->height() / 1.5f);
}

// Makes a hidden, centred effect clip. A clip off the default clock does not advance through it,
// and with playing set to false the clip waits for an explicit play.
std::shared_ptr<MovieClip> clip(const std::shared_ptr<RegistryAtlas>& atlas, const std::string& prefix, float fps,
                                bool playing, bool clock = true) {
  auto mc = std::make_shared<MovieClip>(atlas->getTextures(prefix), fps);
  centre(mc.get());
  mc->setVisible(false);
  if (clock) engine::Juggler::defaultJuggler()->add(mc);
  if (playing)
    mc->play();
  else
    mc->stop();
  return mc;
}

std::shared_ptr<Image> frontLayerPicture(const std::shared_ptr<engine::Texture>& texture, float y) {
  auto image = std::make_shared<Image>(texture);
  centre(image.get());
  image->setX(static_cast<float>(Assets::HeroX + 160));
  image->setY(y);
  image->setVisible(false);
  image->setTouchable(false);
  if (Assets::layerFrontGround) Assets::layerFrontGround->addChild(image);
  return image;
}

}  // namespace

// The delay makes the jump run through the car like a wave: the headlight starts at once, front
// tyres and bonnet one frame later, the driver after two, the back tyres, money bag and interior
// after three and the taxi sign after four.
const Hero::JumpTable Hero::_arrJumpLight = hopAfter(0);
const Hero::JumpTable Hero::_arrJumpFrontTire = hopAfter(1);
const Hero::JumpTable Hero::_arrJumpBonnet = hopAfter(1);
const Hero::JumpTable Hero::_arrJumpChar = hopAfter(2);
const Hero::JumpTable Hero::_arrJumpBackTire = hopAfter(3);
const Hero::JumpTable Hero::_arrJumpMoneyBag = hopAfter(3);
const Hero::JumpTable Hero::_arrJumpInCar = hopAfter(3);
const Hero::JumpTable Hero::_arrJumpTaxiMark = hopAfter(4);

// The mini jump runs the other way, from the back to the headlight. Each table adds up to zero, so
// the layers end where they began. The back tyres rise 10 px at most, the driver 7, the front
// tyres and bonnet 6 and the headlight 4.
const Hero::MiniJumpTable Hero::_arrMiniJumpBackTire_MoneyBag = {0, -4, -3, -2, -1, 0,  0, 1, 2, 3, 4, 1,
                                                                 1, 0,  -1, -1, -1, -1, 1, 1, 0, 0, 0, 0};
// This copies the table above, so it has to stay below it: objects in one source file are
// initialised in the order in which they are defined.
const Hero::MiniJumpTable Hero::_arrMiniJumpTaxiMark = Hero::_arrMiniJumpBackTire_MoneyBag;
const Hero::MiniJumpTable Hero::_arrMiniJumpInCar = {0, 0, -4, -3, -2, -1, 0,  0, 1, 2, 3, 4,
                                                     1, 1, 0,  -1, -1, -1, -1, 1, 1, 0, 0, 0};
const Hero::MiniJumpTable Hero::_arrMiniJumpChar = {0, 0, 0, -1, -3, -2, -1, 0,  0, 1, 2, 3,
                                                    1, 1, 1, 0,  -1, -1, -1, -1, 1, 1, 0, 0};
const Hero::MiniJumpTable Hero::_arrMiniJumpFrontTire_Bonnet = {0, 0, 0, 0, -2, -2, -1, -1, 0,  0, 1, 1,
                                                                2, 2, 1, 1, 0,  -1, -1, -1, -1, 1, 1, 0};
const Hero::MiniJumpTable Hero::_arrMiniJumpLight = {0, 0, 0, 0, 0, -1, -1, -1, -1, 0,  0, 1,
                                                     1, 1, 1, 1, 1, 0,  -1, -1, -1, -1, 1, 1};

// The art waits for the stage, because createHeroArt hangs one of its pictures directly on
// stage().
Hero::Hero() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Hero::onAddedToStage); }

void Hero::onAddedToStage() {
  // The listener goes after its first call, so putting the hero on the stage again does not build
  // the art twice.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Hero::onAddedToStage);
  createHeroArt();
}

// ---------------------------------------------------------------- art, built once

void Hero::createHeroArt() {
  _gunMgr = std::make_shared<GunMgr>();
  addChild(_gunMgr);
  // The cars of the garage slots become children of the hero; changeCar later picks one of them as
  // curSelectCar.
  for (int32_t slot = 0; slot < CarMgr::MAX_CAR_CNT; ++slot)
    if (auto car = CarMgr::getCarMv(slot)) addChild(car);

  const auto playerCar = Assets::getAtlasPlayerCar();
  const auto effects = Assets::getAtlasEffectSpark();
  {
    mvGoldSuperEffect = std::make_shared<MovieClip>(Assets::mAssetMgr->getTextures("무적황금"), 12.f);
    centre(mvGoldSuperEffect.get());
    mvGoldSuperEffect->setVisible(false);
    engine::Juggler::defaultJuggler()->add(mvGoldSuperEffect);
    // It runs from the start, even while hidden, so showing it takes no more than the visible
    // flag.
    mvGoldSuperEffect->play();
  }
  car_char_gunFireReady = clip(playerCar, "캐릭터-보조석-총발사준비", 12, false);
  car_char_gunMissileLeftFire = clip(playerCar, "필살 보조석", 12, false);
  car_char_gunFireLeft = clip(playerCar, "캐릭터-보조석-총발사중", 20, false);
  car_char_gunFireAfterReady = clip(playerCar, "캐릭터-보조석-총발사해제", 12, false);
  car_char_granadeFire = clip(playerCar, "캐릭터-보조석-수류탄", 30, false);
  mvAngryPowerEmotion = clip(playerCar, "분노", 12, false, false);
  effect_granadeFire = clip(effects, "슉", 30, false);
  m_mvEffectCoinSpark = clip(playerCar, "item_geteffect", 30, false);
  // The listener holds the clip weakly. A shared pointer to the clip inside the clip's own
  // listener would keep it alive for ever.
  m_mvEffectCoinSpark->addEventListener(engine::Event::COMPLETE,
                                        [weak = std::weak_ptr<MovieClip>(m_mvEffectCoinSpark)](engine::Event&) {
                                          if (auto spark = weak.lock()) {
                                            spark->stop();
                                            spark->setVisible(false);
                                          }
                                        });
  effect_gunFire = clip(effects, "effect_gunfire", 25, false);
  // The third frame of the muzzle fire is held for 0.07 s instead of the 0.04 s that 25 frames a
  // second give. The test protects a clip of fewer than three frames from an index past its end.
  if (effect_gunFire->numFrames() > 2) effect_gunFire->setFrameDuration(2, 0.07);
  car_AimPoint = std::make_shared<Image>(effects->getTexture("과녁조준1"));
  lowPivot(car_AimPoint.get());
  car_AimPoint->setX(0);
  car_AimPoint->setVisible(false);
  auto debris = [&](const char* name, float x, float y) {
    auto mc = clip(effects, name, 30, true);
    lowPivot(mc.get());
    mc->setX(x);
    mc->setY(y);
    return mc;
  };
  effect_gunAttackedSpring = debris("데미지 이펙트 추가-스프링", 20, -20);
  effect_gunAttackedVolt = debris("데미지 이펙트 추가-나사", -20, -20);
  effect_gunAttackedPart = debris("데미지 이펙트 추가-부품", 0, -30);
  effect_gunAttackedExplosion = debris("데미지 이펙트-폭파", 0, 0);
  granadeDamageEff = clip(effects, "아이템 상자 부서지기", 30, false);
  granadeDamageEff->setY(-30);
  m_mvBoosterFireEffect = debris("터보불꽃", 0, 0);
  effect_spark2 = clip(effects, "coll_explosion", 30, false);
  m_BulletExplosion = clip(effects, "적 총바닥 불꽃", 30, false);
  effect_brokenSmoke = clip(effects, "손상 연기", 30, false);
  effect_brokenSmoke->setY(-10);
  effect_explosion = clip(Assets::getAtlasMissileBomb(), "미사일 폭발-뒤", 30, false);
  effect_explosion->setScale(2);
  effect_explosion->setY(-80);
  for (size_t i = 0; i < vec_Curve_Effect.size(); ++i) {
    // The pictures are stored in reverse: slot 0 gets number 05, slot 1 gets 04 and so on.
    // stepCurveEffect counts its slot down, so it plays them in rising number.
    vec_Curve_Effect[i] = std::make_shared<Image>(playerCar->getTexture("curve_eff0" + std::to_string(5 - i)));
    centre(vec_Curve_Effect[i].get());
    vec_Curve_Effect[i]->setVisible(false);
  }
  for (auto& shell : m_mvBullet) {
    shell = clip(effects, "탄피 ", 30, false);
    shell->setSkewY(kMirror);
  }
  const char* gauge[] = {"에너지 게이지2(color)", "에너지 게이지2(color-red)", "초록게이지 끝단", "빨강게이지 끝단"};
  for (size_t i = 0; i < hpGuage.size(); ++i)
    hpGuage[i] = std::make_shared<Image>(Assets::mAssetMgr->getTexture(gauge[i]));

  const auto font = Assets::getCoinNumberFont();
  textC4BombExplosionTime =
      std::make_shared<engine::TextField>(120.f, 30.f, "0", font ? font->name() : std::string("Verdana"), 24.f);
  textC4BombExplosionTime->setHAlign(engine::HAlign::Center);
  textC4BombExplosionTime->setVAlign(engine::VAlign::Top);
  centre(textC4BombExplosionTime.get());
  textC4BombExplosionTime->setX(static_cast<float>(Assets::HeroX + 160));
  textC4BombExplosionTime->setY(290);
  textC4BombExplosionTime->setVisible(false);
  textC4BombExplosionTime->setTouchable(false);
  if (Assets::layerFrontGround) Assets::layerFrontGround->addChild(textC4BombExplosionTime);

  const char* skills[] = {"invenBumper", "invenWeaponDelay", "invenEnergyAdd", "invenExpAdd"};
  for (size_t i = 0; i < vecGetSkillImg.size(); ++i)
    vecGetSkillImg[i] = frontLayerPicture(Assets::mAssetsGlobal->getTexture(skills[i]), 150);
  C4BombTutorialImage = frontLayerPicture(Assets::mAssetsGlobal->getTexture("찰흙폭탄 튜로리얼"), 120);
  C4GreenBombImage = frontLayerPicture(Assets::mAssetsGlobal->getTexture("말풍선-초록폭탄"), 120);
  C4GoldBombImage = frontLayerPicture(Assets::mAssetsGlobal->getTexture("말풍선-노란폭탄"), 120);
  TurnelTutorialImage =
      std::make_shared<Image>(Assets::mAssetsGlobal->getTexture("튜토리얼-터널에서 코인을 다 먹어라"));
  centre(TurnelTutorialImage.get());
  TurnelTutorialImage->setX(static_cast<float>(Assets::HeroX + 160));
  TurnelTutorialImage->setY(120);
  TurnelTutorialImage->setVisible(false);
  TurnelTutorialImage->setTouchable(false);
  if (engine::Stage* top = stage()) top->addChild(TurnelTutorialImage);
  dieTutorialImage = std::make_shared<Image>(Assets::mAssetMgr->getTexture("튜토리얼-연료가 다 떨어졌다"));
  centre(dieTutorialImage.get());
  dieTutorialImage->setX(static_cast<float>(Assets::HeroX + 160));
  dieTutorialImage->setY(120);
  dieTutorialImage->setVisible(false);

  _moveDir = 1;
  // One of the two flags that move waits for. This one stays set once the art exists;
  // _textloadComplete changes with each car load.
  _loadingComplate = true;
}

// ---------------------------------------------------------------- run start and car change

void Hero::initCharInfo() {
  // The dead flag has to fall before the car is changed, because setCarNormal and updateMoveArea
  // do nothing while it is set.
  LevelMgr::g_isDie = false;
  _isAttackedDead = false;
  // Stops move until setUpLoadedCar has finished, so no frame touches layers that are being
  // rebuilt.
  _textloadComplete = false;
  // The die scene of an earlier run ends here; its delayed calls find another run and do nothing.
  removeEventListener(engine::Event::ENTER_FRAME, this, &Hero::frameDieScene);
  LevelMgr::g_groundfps = 30;

  int32_t slot = CarMgr::getCurCarIndex();
  if (slot < 0) {
    // The current car is in no garage slot (a lost or edited save): drive the first car the garage
    // holds rather than leave the run waiting for a car that never loads.
    slot = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(CarMgr::vecCars.size()); ++i)
      if (CarMgr::vecCars[static_cast<size_t>(i)]->carID != 0) {
        slot = i;
        break;
      }
    const auto car = CarMgr::getCarMv(slot);
    log("current car not in the garage", CarMgr::g_curCarID, "driving", car ? car->carID : 0);
    // The id has to follow the slot, since setUpLoadedCar looks up the skills by g_curCarID. If
    // the garage holds no car with an id, slot 0 is used and the id stays as it was.
    if (car && car->carID != 0) CarMgr::g_curCarID = car->carID;
  }
  changeCar(slot);

  const auto& car = CarMgr::curSelectCar;
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    arrC4BombTime[i] = 9999999;
    C4BombShake[i] = C4BombSlowShake[i] = C4BombGoldStillShake[i] = 0;
    C4BombState[i] = C4BombSlowState[i] = C4BombGoldStillState[i] = 0;
    // Countdowns and fly-offs left from the last run stop here, their tweens with them.
    if (car && car->car_C4Bomb[i]) {
      for (const auto* clips : {&car->car_C4Bomb, &car->car_C4BombSlow, &car->car_C4BombGoldStill}) {
        const auto& clip = (*clips)[i];
        if (!clip) continue;
        clip->removeEventListeners();
        engine::Juggler::defaultJuggler()->killTweensOf(clip);
        clip->setVisible(false);
      }
    }
  }
}

// Takes the old car off, selects the new one and starts its texture load. The rest of the set-up
// waits in setUpLoadedCar for the end of that load. A slot outside the garage is logged and leaves
// the present car in place.
void Hero::changeCar(int32_t caridx) {
  if (caridx < 0 || caridx >= CarMgr::MAX_CAR_CNT || caridx >= static_cast<int32_t>(CarMgr::vecCars.size())) {
    log("changeCar: no garage slot", caridx);
    return;
  }
  // This must run while curSelectCar still points to the car before the change, because dellLayer
  // unloads the textures of that car and takes off its layers.
  dellLayer();
  CarMgr::curSelectCar = CarMgr::vecCars[static_cast<size_t>(caridx)];
  const auto& car = CarMgr::curSelectCar;
  // Types count from 1 and records from 0, so the first record gives type 1. A car without a
  // record keeps the type it has.
  if (const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(car->carID)) car->setType(item->idx + 1);
  car->setVisible(true);

  Assets::mAssetCarMgr->dispose();
  Assets::prepareCarTexture(car->carID);
  // Each load gets its own number. If the player changes the car again while load 3 is under way,
  // the counter goes to 4, and a late callback of load 3 sees the difference and leaves.
  const uint32_t generation = ++_loadGeneration;
  _loadSetUpDone = false;
  // The weak pointer lets the hero be destroyed during a load; the callback then finds nothing and
  // returns. Both flags are set before loadQueue, so they are right even if the callback comes at
  // once.
  std::weak_ptr<DisplayObject> self = sharedFromThis();
  Assets::mAssetCarMgr->loadQueue([self, generation](double ratio) {
    const auto hero = std::static_pointer_cast<Hero>(self.lock());
    if (!hero || hero->_loadGeneration != generation) return;
    hero->loadCarTexComplete(ratio);
  });
}

void Hero::loadCarTexComplete(double ratio) {
  // Values below 1 are progress reports. The flag makes the set-up run once per load, even if 1 is
  // reported more than once.
  if (ratio < 1 || _loadSetUpDone) return;
  _loadSetUpDone = true;
  setUpLoadedCar();
}

// Turns the freshly loaded car into a car ready to drive. The steps are numbered because they lean
// on each other: layers come first, then skins and stacking, then the skill values, then the
// position and HP. The flag that lets move run comes last.
void Hero::setUpLoadedCar() {
  // 1. Rebuild the car's layers.
  m_pBasicCar = CarMgr::curSelectCar;
  if (!m_pBasicCar) return;
  Car1& car = *m_pBasicCar;
  // The old sprites have to be gone before initSprite makes new ones from the textures just
  // loaded.
  car.storeDel();
  car.removeFromParent();
  car.dispose();
  car.delLayer();
  car.initSprite(CarMgr::curCommonCarData);
  car.addLayer();
  // 2, 3. Crew skins, then everything onto the controller in draw order.
  changeMainChar(LevelMgr::g_curMainDriverIdx);
  changeAsistChar(LevelMgr::g_curAsistCharIdx);
  // The skins have to be chosen before this call, because addLayer puts cur_char_mainSkin and
  // cur_char_asistSkin on the display as they are at that moment.
  addLayer();
  // 4. Loadout sums.
  LevelMgr::getSumPistolPower();
  LevelMgr::getSumEneryUp();
  LevelMgr::getSumGranadePower();
  LevelMgr::getSumMachinegunPower();
  LevelMgr::getSumShotgunPower();
  LevelMgr::getSumGranadeHaveStarting();
  // 5. Per-car motion state.
  initChangeCar();
  // 6. The car's skills.
  const STRUCT_ITEM_LIST* found = StageMgr::getItemInfo(CarMgr::g_curCarID);
  if (!found) log("car set-up: no catalogue record for car", CarMgr::g_curCarID);
  // Without a record the skills are filled from a default one. Each value is still written, so
  // nothing of the car driven before stays in force.
  const STRUCT_ITEM_LIST item = found ? *found : STRUCT_ITEM_LIST{};
  LevelMgr::g_counterGranadeAttackState = item.counterGranadeAttackState;
  LevelMgr::g_makeCoinAttack = item.makeCoinAttack;
  LevelMgr::g_redHpBulletPowerUp = item.redHpBulletPowerUp;
  LevelMgr::g_criticalPer = item.criticalPer;
  LevelMgr::g_damagePerSec = item.damagePerSec;
  LevelMgr::g_coinGetEasySkill = item.coinGetEasySkill;
  LevelMgr::g_bulletSpeedSkill = item.bulletSpeedSkill;
  LevelMgr::g_pistolCritical = item.pistolCritical;
  LevelMgr::g_machineCritical = item.machineCritical;
  LevelMgr::g_shotgunCritical = item.shotgunCritical;
  LevelMgr::g_granadeitemboxUp = item.granadeitemboxUp;
  LevelMgr::g_machineitemboxUp = item.machineitemboxUp;
  LevelMgr::g_shotgunitemboxUp = item.shotgunitemboxUp;
  LevelMgr::g_granadeCritical = item.granadeCritical;
  LevelMgr::g_GranadeMaxUpCnt = item.granadeMaxUp;
  // 7. Starting grenades.
  LevelMgr::setGranadeCnt((LevelMgr::g_isBoosterTimeUp ? 3 : 0) + LevelMgr::g_GranadeHaveStarting +
                          SubWeaponMgr::getGranadeHaveStart());
  // 8. Pet and sub-weapons go on again.
  if (CarMgr::curCommonCarData) {
    CarMgr::curCommonCarData->changePat(CarMgr::curCommonCarData->m_curPatNum);
    CarMgr::curCommonCarData->changeSubWeapon(SubWeaponMgr::g_curSubLeftID, SubWeaponMgr::g_curSubRightID);
  }
  // 9, 10, 11. Intact look, bumper, tyres.
  show(car.img_carGroundShadow, false);
  setCarNormal();
  show(car.car_Bumper, LevelMgr::g_isBumper);
  const bool wide = car.carID == 103;
  car.showWideTyres(wide);
  // 12, 13, 14.
  car.initPos();
  setHP(getMaxHP());
  _isAttackedDead = false;
  _bIsAlive = true;
  _nMP = 100;
  _nSpeed = 5;
  _nWeaponType = 0;
  _nArmorType = 0;
  _nGold = 0;
  _nTempPos = 0;
  _bDamagedNow = false;
  _nDelayDamage = 0;
  // 15. On the road's centre.
  setX(static_cast<float>(Assets::stageWidth / 2.0));
  setY(static_cast<float>(Assets::stageHeight / 2.22));
  // The values are read back from the display object, so HeroX and HeroY match the position after
  // its rounding to float.
  Assets::HeroX = x();
  Assets::HeroY = y();
  // Without this the first frame would take the jump to the road's centre for steering, and
  // stepHandleSound could play the handle sound.
  _oldPosX = x();
  ShakeTime = 6;
  _sumMoveDistancePlus = _sumMoveDistanceMinus = 0;
  m_EffectCarShakeValue = 0;
  m_EffectCarShakeState = false;
  _bJumpState = _bMiniJumpState = _bBoosterState = false;
  _iJumpFrame = _iMiniJumpFrame = 0;
  _bSpecialJumpStateEnble = _bSpecialJumpDownState = false;
  // 16.
  onBooster(false);
  _granadeFireState = false;
  _bulletFireState = false;
  m_turnel_dark = false;
  LevelMgr::m_turnelWhiteOverlap = false;
  LevelMgr::m_turnelIn = false;
  // 17. The HUD and the pause button are shown.
  if (Assets::inScreenUI) Assets::inScreenUI->setVisible(true);
  if (Assets::myGame) Assets::myGame->setVisiblePauseBT(true);
  // 18.
  for (const auto& g : hpGuage) g->setY(GUAGE_START_POSY);
  textC4BombExplosionTime->setY(GUAGE_START_POSY + 20);
  // 19. The normal gun.
  if (_gunMgr) _gunMgr->setWeapon(GunMgr::E_GUN_NORMAL);
  updateAngryPowerEmotion();
  setCharEmotion(0);
  // 20.
  checkCarSkinFromHP();
  // 21. The road and the car's tyres at 30 frames a second.
  if (Assets::inGame) Assets::inGame->setRoadFPS(30);
  // 22.
  _textloadComplete = true;
}

// Clears curve marks, leans, shakes, firing and jumps, so that no movement begun with one car
// carries on with the next. It touches motion state only; HP, skills and grenades are set by
// setUpLoadedCar itself.
void Hero::initChangeCar() {
  _startCurveState = false;
  _curveFrame = _curveTempFrame = 0;
  _curveTimer = 0;
  _LeftOrRihgtCurve = false;
  m_MoveCurveValue = 0;
  m_MoveCurveState = false;
  m_EffectCarGetCoinState = false;
  m_EffectCarGetCoinValue = 1;
  m_EffectCarShakeState = false;
  m_EffectCarShakeValue = m_EffectCarShakeFrame = m_EffectCarShakeTime = 0;
  _bulletFireState = false;
  m_BulletFireStop = false;
  m_BulletFireKeepTime = 0;
  _granadeFireState = false;
  _sumMoveDistancePlus = _sumMoveDistanceMinus = 0;
  ShakeTime = 6;
  _bJumpState = _bMiniJumpState = false;
  _iJumpFrame = _iMiniJumpFrame = 0;
  _iMiniJumpSoundFrame = 0;
  for (const auto& g : hpGuage) g->setY(GUAGE_START_POSY);
  if (CarMgr::curSelectCar) CarMgr::curSelectCar->initPos();
}

namespace {

// An index outside the list gives null and a log entry. addLayer passes over null layers, so the
// car is then drawn without that skin.
std::shared_ptr<Image> skinAt(const std::vector<std::shared_ptr<Image>>& skins, int32_t idx) {
  if (idx < 0 || idx >= static_cast<int32_t>(skins.size())) {
    log("no crew skin for slot", idx);
    return nullptr;
  }
  return skins[static_cast<size_t>(idx)];
}

}  // namespace

// The parameter is ignored: the skin follows LevelMgr::g_curMainDriverIdx, so that value must be
// set before the call. changeAsistChar works the same way with g_curAsistCharIdx.
void Hero::changeMainChar(int32_t /*val*/) {
  if (auto& c = CarMgr::curSelectCar) c->cur_char_mainSkin = skinAt(c->char_main_skin, LevelMgr::g_curMainDriverIdx);
}

void Hero::changeAsistChar(int32_t /*val*/) {
  if (auto& c = CarMgr::curSelectCar) c->cur_char_asistSkin = skinAt(c->char_asist_skin, LevelMgr::g_curAsistCharIdx);
}

// ---------------------------------------------------------------- stacking

void Hero::addLayer() {
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  Car1& c = *car;
  // The order of these calls is the drawing order, since a child added later lies over the earlier
  // ones. Moving a line up or down changes what covers what.
  auto put = [this](const std::shared_ptr<DisplayObject>& layer) {
    if (layer) addChild(layer);
  };
  // For looks that belong to a certain state, such as dark or broken. They take their place in the
  // stack now and wait hidden until that state is switched on.
  auto hidden = [&](const std::shared_ptr<DisplayObject>& layer) {
    show(layer, false);
    put(layer);
  };
  // 1.
  put(m_BulletExplosion);
  put(m_mvBoosterFireEffect);
  put(car_AimPoint);
  put(effect_gunAttackedSpring);
  put(effect_gunAttackedVolt);
  put(effect_gunAttackedPart);
  put(effect_gunAttackedExplosion);
  // 2. Tyres.
  put(c.mv_car_tire_bright_back);
  put(c.mv_car_tire_bright);
  put(c.mv_car_tire_Big_back);
  put(c.mv_car_tire_Big);
  hidden(c.car_tire_dark);
  hidden(c.car_tire_dark_back);
  // 3. Coin bag by the run's haul, and the stage's diamond while it is still to be found.
  put(c.mv_coinloadage);
  put(c.img_diamond);
  if (c.mv_coinloadage) {
    const int32_t haul = StageMgr::g_coinLoadage;
    // A haul of 100 shows frame 0, one of 120 frame 1, one of 150 frame 2 and one of 180 frame 3.
    // Up to 5 the bag is not shown at all.
    int frame = 0;
    if (haul > 100 && haul <= 130)
      frame = 1;
    else if (haul > 130 && haul <= 160)
      frame = 2;
    else if (haul > 160 && haul <= 200)
      frame = 3;
    c.mv_coinloadage->setVisible(haul > 5);
    // The frame is capped at the clip's last one, so a bag with fewer pictures shows its fullest
    // instead of reading past the end.
    c.mv_coinloadage->setCurrentFrame(std::min(frame, c.mv_coinloadage->numFrames() - 1));
  }
  if (c.img_diamond) {
    const int32_t stage = StageMgr::g_CurStageIdx;
    // A stage index outside the table counts as already taken, which hides the diamond and avoids
    // a read past the end.
    const bool untaken = stage >= 0 && stage < static_cast<int32_t>(StageMgr::g_stageGetDiamond.size()) &&
                         StageMgr::g_stageGetDiamond[static_cast<size_t>(stage)] == 0;
    c.img_diamond->setVisible(untaken);
  }
  // 4. The coin label sits on the road's front layer.
  if (Assets::layerFrontGround) {
    if (c.text_coinLoadage) Assets::layerFrontGround->addChild(c.text_coinLoadage);
    if (c.img_coinIcon) Assets::layerFrontGround->addChild(c.img_coinIcon);
  }
  show(c.text_coinLoadage, true);
  show(c.img_coinIcon, true);
  // 5. The money bag is switched but never drawn in a run.
  const int32_t t = c._nType;
  if (t == 10 || t == 3 || t == 2) show(c.car_moneybag_bright, false);
  show(c.car_moneybag_dark, false);
  show(c.car_moneybag_broken, false);
  // 6. Taxi sign: model 1 only.
  if (t == 1) {
    put(c.car_taxi_bright);
    put(c.car_taxi_dark);
    put(c.car_taxi_broken);
  }
  if (t == 10 || t == 3 || t == 2 || t == 7) show(c.car_taxi_bright, false);
  show(c.car_taxi_dark, false);
  show(c.car_taxi_broken, false);
  // 7. Sub-weapon mounts, shown when that side carries one.
  put(c.subWeaponLeftLayer);
  put(c.subWeaponRightLayer);
  show(c.subWeaponLeftLayer, SubWeaponMgr::g_curSubLeftID != 0);
  show(c.subWeaponRightLayer, SubWeaponMgr::g_curSubRightID != 0);
  // 8. Pet mount.
  put(c.PatLayer);
  const bool pet = CarMgr::curCommonCarData && CarMgr::curCommonCarData->m_curPatNum != 0;
  show(c.PatLayer, pet);
  if (pet) {
    show(c.car_taxi_bright, false);
    show(c.car_moneybag_bright, false);
  }
  // 9. Interior.
  put(c.car_in_bright);
  hidden(c.car_in_dark);
  hidden(c.car_in_broken);
  // 10. Faces.
  hidden(c.car_char_ang);
  put(c.car_char_bright);
  put(c.car_char_asist_bright);
  hidden(c.car_char_dark);
  put(c.car_char_blackface1);
  put(c.car_char_blackface2);
  put(c.car_char_wink);
  put(c.car_char_asist_blackface1);
  hidden(c.car_char_smile);
  // 11. The assistant's gun and throw clips.
  put(car_char_gunFireReady);
  put(car_char_gunFireLeft);
  put(car_char_gunFireAfterReady);
  put(car_char_granadeFire);
  put(car_char_gunMissileLeftFire);
  // 12. Skins; slot 0 wears none.
  if (LevelMgr::g_curAsistCharIdx != 0) put(c.cur_char_asistSkin);
  if (LevelMgr::g_curMainDriverIdx != 0) put(c.cur_char_mainSkin);
  // 13. Bonnet, smoke and the spark burst.
  put(c.car_bonnet_bright);
  hidden(c.car_bonnet_dark);
  hidden(c.car_bonnet_broken);
  put(effect_brokenSmoke);
  put(effect_spark2);
  // 14. Model 7's front tyres stand in front of the bonnet.
  if (t == 7) {
    // Adding these a second time lifts them from their place in step 2 to the top of the stack
    // built so far.
    put(c.mv_car_tire_bright);
    put(c.car_tire_dark);
  }
  // 15. Headlights, flash light, bumper.
  put(c.car_light_bright);
  hidden(c.car_light_dark);
  hidden(c.car_light_broken);
  hidden(c.mv_car_bonnet_flash_light);
  put(c.car_Bumper);
  // 16.
  put(m_mvEffectCoinSpark);
  put(effect_gunFire);
  put(effect_granadeFire);
  put(granadeDamageEff);
  // 17. Skid marks, then the spent shells.
  for (const auto& img : vec_Curve_Effect) put(img);
  for (const auto& shell : m_mvBullet) put(shell);
  // 18. Sticky-bomb slots.
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    put(c.car_C4Bomb[i]);
    put(c.car_C4BombSlow[i]);
    put(c.car_C4BombGoldStill[i]);
  }
  // 19.
  hidden(mvGoldSuperEffect);
  put(effect_explosion);
}

// Undoes addLayer and the car's own build, so the next car starts from an empty stack. It works on
// two cars: m_pBasicCar is the one that was set up last, curSelectCar the one chosen now, and they
// can differ.
void Hero::dellLayer() {
  // Before the first set-up nothing is mounted, so the first changeCar passes straight through.
  if (!m_pBasicCar) return;
  Car1& mounted = *m_pBasicCar;
  mounted.storeDel();
  mounted.removeFromParent();
  mounted.dispose();
  mounted.delLayer();
  mounted.removeCarSprite();
  if (CarMgr::curSelectCar) Assets::unloadCarTexture(CarMgr::curSelectCar->carID);
  for (const auto* fx : {&m_BulletExplosion, &m_mvBoosterFireEffect, &effect_gunAttackedSpring, &effect_gunAttackedVolt,
                         &effect_gunAttackedPart, &effect_gunAttackedExplosion})
    if (*fx) removeChild(fx->get());
  if (car_AimPoint) removeChild(car_AimPoint.get());

  const auto& cur = CarMgr::curSelectCar;
  if (!cur || !cur->built()) return;
  // The garage chose another car between runs: take that car's layers off as well.
  Car1& c = *cur;
  // With hide set, the layer also loses its visible flag. That goes for layers of a special state,
  // which should not show up by themselves when they are stacked again; the intact look keeps its
  // flag.
  auto off = [](const std::shared_ptr<DisplayObject>& layer, bool hide) {
    if (!layer) return;
    if (hide) layer->setVisible(false);
    layer->removeFromParent();
  };
  for (const std::shared_ptr<DisplayObject>& layer :
       std::initializer_list<std::shared_ptr<DisplayObject>>{c.mv_coinloadage,
                                                             c.img_diamond,
                                                             c.img_coinIcon,
                                                             c.text_coinLoadage,
                                                             c.car_tire_dark,
                                                             c.car_tire_dark_back,
                                                             c.car_moneybag_dark,
                                                             c.car_moneybag_broken,
                                                             c.car_taxi_dark,
                                                             c.car_taxi_broken,
                                                             c.PatLayer,
                                                             c.subWeaponLeftLayer,
                                                             c.subWeaponRightLayer,
                                                             c.car_in_dark,
                                                             c.car_in_broken,
                                                             c.car_char_ang,
                                                             c.car_char_dark,
                                                             c.car_char_blackface1,
                                                             c.car_char_blackface2,
                                                             c.car_char_wink,
                                                             c.car_char_asist_blackface1,
                                                             c.car_char_smile,
                                                             c.cur_char_asistSkin,
                                                             c.cur_char_mainSkin,
                                                             c.car_bonnet_dark,
                                                             c.car_bonnet_broken,
                                                             c.car_light_dark,
                                                             c.car_light_broken,
                                                             c.mv_car_bonnet_flash_light,
                                                             c.car_Bumper,
                                                             c.mv_car_tire_Big,
                                                             c.mv_car_tire_Big_back})
    off(layer, true);
  for (const std::shared_ptr<DisplayObject>& layer : std::initializer_list<std::shared_ptr<DisplayObject>>{
           c.mv_car_tire_bright, c.mv_car_tire_bright_back, c.car_moneybag_bright, c.car_taxi_bright, c.car_in_bright,
           c.car_char_bright, c.car_char_asist_bright, c.car_bonnet_bright, c.car_light_bright})
    off(layer, false);
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    off(c.car_C4Bomb[i], true);
    off(c.car_C4BombSlow[i], true);
    off(c.car_C4BombGoldStill[i], true);
  }
  for (const std::shared_ptr<DisplayObject>& fx : std::initializer_list<std::shared_ptr<DisplayObject>>{
           car_char_gunFireReady, car_char_gunFireLeft, car_char_gunFireAfterReady, car_char_granadeFire,
           car_char_gunMissileLeftFire, mvAngryPowerEmotion, mvGoldSuperEffect, effect_brokenSmoke, effect_spark2,
           m_mvEffectCoinSpark, effect_gunFire, effect_granadeFire, granadeDamageEff, effect_explosion})
    off(fx, false);
  for (const auto& img : vec_Curve_Effect) off(img, false);
}

// ---------------------------------------------------------------- the frame

void Hero::move(double curve) {
  // Both flags are needed: the art of the hero and the layers of the current car. While a car is
  // loading, the whole frame is skipped.
  if (!_loadingComplate || !_textloadComplete) return;
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  const Car1& c = *car;
  // 2. Road effect; a dead car's swipe counts for nothing.
  stepRoad(curve);
  // 3.
  stepC4Bombs();
  // 4. Damage window.
  if (_bDamagedNow) {
    // The counter has to go past _DELAY_DAMAGE, so the window closes on frame _DELAY_DAMAGE + 1
    // after the hit.
    _nDelayDamage += 1;
    if (_nDelayDamage > _DELAY_DAMAGE) {
      _bDamagedNow = false;
      _nDelayDamage = 0;
    }
  }
  // 5.
  stepShakes();
  // 6.
  if (CarMgr::curCommonCarData) CarMgr::curCommonCarData->UpdatePat();
  // 7. Every face falls back to the normal one 1500 ms after it was set; a weapon animation refuses
  // it, so the request repeats each frame until the animation ends.
  if (!LevelMgr::g_isDie && now() - _charEmotionKeepTime > 1500) setCharEmotion(0);
  // 8, 9, 10.
  stepKickAndLean();
  // The tilt turns the driver layer, and stepParallax then copies that angle to the faces and
  // clips riding on it. In the other order they would show the angle of the frame before.
  stepTilt(c);
  stepParallax(c, curve);
  // 11. The flash light shows while either booster streak runs.
  const auto& screen = Assets::inGame;
  const bool booster2 = screen && screen->effect_Booster2 && screen->effect_Booster2->visible();
  const bool superBooster = screen && screen->effect_Booster3 && screen->effect_Booster3->visible();
  show(c.mv_car_bonnet_flash_light, booster2 || superBooster);
  // 12.
  stepBounce(c);
  // The request is repeated each frame. It is refused while the mark on that side is still as
  // strong, and taken as soon as the mark has faded a step, so the skid marks last as long as the
  // streak does.
  if (superBooster) onCurveEffect(4, x() > 160);
  // 13, 14.
  stepHandleSound();
  stepJumps(c);
  // 15.
  stepHitIntake();
  // 16.
  updateCarSkinPos();
  // 17.
  updateHpGuagePosX();
}

// The curve is passed by reference, so a dead car sets it to 0 for the later steps of the same
// frame too. Road type 2 lets the car slide on after the swipe, and type 1 shakes it.
void Hero::stepRoad(double& curve) {
  if (LevelMgr::g_isDie) {
    curve = 0;
    return;
  }
  if (LevelMgr::g_stageGroundType == 2) {
    // With stageRightMax at 200 the step is 0.1. A remaining slide of 0.25 with a positive curve
    // then goes to 0.15, to 0.05 and to 0; the clamp stops it from turning into a slide the other
    // way.
    const double step = 0.05 * (Assets::stageRightMax / 100.0);
    if (curve > 0) {
      Assets::touchMoveDist -= step;
      if (Assets::touchMoveDist < 0) Assets::touchMoveDist = 0;
    } else {
      Assets::touchMoveDist += step;
      if (Assets::touchMoveDist > 0) Assets::touchMoveDist = 0;
    }
    updateMoveArea(Assets::touchMoveDist);
  } else if (LevelMgr::g_stageGroundType == 1) {
    const int32_t t = now();
    if (t - stoneRoadShakeTime > 200) {
      stoneRoadShakeTime = t;
      onEffectCarShake2();
    }
    // The sideways jolts have their own timer, apart from the tilting shake above. Big tyres make
    // them come four times less often.
    if (t - stoneRoadShakeTime2 > (LevelMgr::g_isBigTire ? 200 : 50)) {
      stoneRoadShakeTime2 = t;
      const double r = engine::Random::instance().next();
      // A random value of 0.9 with stageRightMax at 200 gives 0.4 * 11 / 20 = 0.22. It goes
      // through updateMoveArea, so the jolt obeys the edges of the road like a swipe.
      updateMoveArea((r - 0.5) * 11 / (Assets::stageRightMax / 10.0));
    }
  }
}

// Plays two shake tables, one entry per frame, each with its own frame counter so that they can
// overlap. When a table runs out, its last value stays in place and stepTilt goes on adding it, so
// a table has to end on 0 for the car to stand straight again.
void Hero::stepShakes() {
  if (m_EffectCarShakeState) {
    if (m_EffectCarShakeFrame >= static_cast<int32_t>(_arrCollShake.size())) {
      m_EffectCarShakeState = false;
      m_EffectCarShakeFrame = 0;
    } else {
      m_EffectCarShakeValue = _arrCollShake[static_cast<size_t>(m_EffectCarShakeFrame)];
      ++m_EffectCarShakeFrame;
    }
  }
  if (m_EffectCarShakeState2) {
    if (m_EffectCarShakeFrame2 >= static_cast<int32_t>(_arrCollShake2.size())) {
      m_EffectCarShakeState2 = false;
      m_EffectCarShakeFrame2 = 0;
    } else {
      m_EffectCarShakeValue2 = _arrCollShake2[static_cast<size_t>(m_EffectCarShakeFrame2)];
      ++m_EffectCarShakeFrame2;
    }
  }
}

void Hero::stepKickAndLean() {
  if (m_EffectCarGetCoinState) {
    if (!m_EffectCarGetCoinLRTire) {
      m_EffectCarGetCoinValue -= 2;
      if (m_EffectCarGetCoinValue < 0) m_EffectCarGetCoinState = false;
    } else {
      m_EffectCarGetCoinValue += 2;
      if (m_EffectCarGetCoinValue > 0) m_EffectCarGetCoinState = false;
    }
  }
  // The direction comes from _LeftOrRihgtCurve, not from the sign of the lean. A lean of 12 takes
  // twelve frames to reach 0 when the side is true; one whose sign does not fit the side is set to
  // 0 on its first step.
  if (m_MoveCurveState) {
    if (_LeftOrRihgtCurve) {
      m_MoveCurveValue -= 1;
      if (m_MoveCurveValue <= 0) {
        m_MoveCurveState = false;
        m_MoveCurveValue = 0;
      }
    } else {
      m_MoveCurveValue += 1;
      if (m_MoveCurveValue >= 0) {
        m_MoveCurveState = false;
        m_MoveCurveValue = 0;
      }
    }
  }
}

// Sets the angles from scratch each frame, so no rounding builds up. The body takes all parts, the
// driver leaves out the lean, and the tyres take just kick and lean. At x 210 the position alone
// gives 50 * 0.06 = 3 degrees; with a kick of 12 the body stands at 15 and the tyres at 12.
void Hero::stepTilt(const Car1& c) {
  const double base = (x() - 160) * 0.06;
  const double s12 = m_EffectCarShakeValue + m_EffectCarShakeValue2;
  const auto body = static_cast<float>((base + s12 + m_EffectCarGetCoinValue + m_MoveCurveValue) * kDegToRad);
  const auto driver = static_cast<float>((base + s12 + m_EffectCarGetCoinValue) * kDegToRad);
  const auto tyres = static_cast<float>((m_EffectCarGetCoinValue + m_MoveCurveValue) * kDegToRad);
  setRot(c.car_bonnet_bright, body);
  setRot(c.car_in_bright, body);
  setRot(c.car_light_bright, body);
  setRot(c.car_moneybag_bright, body);
  setRot(c.car_taxi_bright, body);
  setRot(c.car_char_bright, driver);
  setRot(c.mv_car_bonnet_flash_light, body);
  setRot(c.PatLayer, body);
  setRot(c.subWeaponLeftLayer, body);
  setRot(c.subWeaponRightLayer, body);
  setRot(c.mv_car_tire_bright, tyres);
  setRot(c.mv_car_tire_bright_back, tyres);
  setRot(c.mv_car_tire_Big, tyres);
  setRot(c.mv_car_tire_Big_back, tyres);
  setRot(c.car_Bumper, body);
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    // Only a stuck bomb turns with the body. One whose state is 0 keeps its own angle.
    if (C4BombState[i] != 0) setRot(c.car_C4Bomb[i], body);
    if (C4BombSlowState[i] != 0) setRot(c.car_C4BombSlow[i], body);
    if (C4BombGoldStillState[i] != 0) setRot(c.car_C4BombGoldStill[i], body);
  }
}

// Shifts layers sideways by their depth, so the flat pictures look like a turning car. At x 210
// with a curve of 10 the headlight moves 7.2, the bonnet 6, the front tyre 7.5 and the back 3. In
// a booster _moveDir is -1 and the same numbers become negative.
void Hero::stepParallax(const Car1& c, double curve) {
  const double dir = _moveDir;
  const double off = x() - 160;
  const auto light = static_cast<float>((off - curve) * 0.18 * dir);
  const auto bonnet = static_cast<float>((off - curve) * 0.15 * dir);
  const auto front = static_cast<float>(off * 0.15 * dir);
  const auto back = static_cast<float>(off * 0.06 * dir);
  placeX(c.car_light_bright, light);
  placeX(c.mv_car_bonnet_flash_light, light);
  placeX(c.car_Bumper, light);
  placeX(c.car_bonnet_bright, bonnet);
  placeX(c.mv_car_tire_bright, front);
  for (const auto* layer : {&c.car_char_bright, &c.car_in_bright}) placeX(*layer, back);
  placeX(c.car_moneybag_bright, back);
  placeX(c.car_taxi_bright, back);
  placeX(c.mv_car_tire_bright_back, back);
  placeX(c.PatLayer, back);
  placeX(c.subWeaponLeftLayer, back);
  placeX(c.subWeaponRightLayer, back);
  placeX(c.mv_car_tire_Big, back);
  placeX(c.mv_car_tire_Big_back, back);

  // The front tyre already has its place for this frame, and the skid marks are positioned from
  // it.
  stepCurveEffect(c);

  // Riders of the driver layer.
  const auto& d = c.car_char_bright;
  for (const std::shared_ptr<Image>* face :
       {&c.cur_char_mainSkin, &c.cur_char_asistSkin, &c.car_char_asist_bright, &c.car_char_ang, &c.car_char_wink,
        &c.car_char_asist_blackface1, &c.car_char_blackface1, &c.car_char_blackface2, &c.img_diamond})
    copyPlace(*face, d);
  for (const std::shared_ptr<MovieClip>* mc : std::initializer_list<const std::shared_ptr<MovieClip>*>{
           &c.car_char_smile, &car_char_gunFireReady, &car_char_gunFireLeft, &car_char_gunFireAfterReady,
           &car_char_granadeFire, &c.mv_coinloadage})
    copyPlace(*mc, d);
  const float dx = xOf(d), dy = yOf(d), dr = rotationOf(d);
  if (c.PatLayer) c.PatLayer->setY(dy - 22);
  if (c.subWeaponLeftLayer) c.subWeaponLeftLayer->setY(dy);
  if (c.subWeaponRightLayer) c.subWeaponRightLayer->setY(dy);
  placeCoinLabel(c);
  if (mvAngryPowerEmotion) {
    mvAngryPowerEmotion->setX(dx + 18);
    mvAngryPowerEmotion->setY(dy + AngryPosStartY);
    mvAngryPowerEmotion->setRotation(dr);
  }
  if (mvGoldSuperEffect) {
    mvGoldSuperEffect->setX(dx);
    mvGoldSuperEffect->setY(dy - 10);
    mvGoldSuperEffect->setRotation(dr);
  }
}

// Draws one skid picture per frame. _curveFrame is the strength and falls by one about every 100
// ms; _curveTempFrame sweeps from it down to 0 again and again. From strength 3 the slots go 3, 2,
// 1, 0 and start over, later 2, 1, 0, until the strength drops below 0.
void Hero::stepCurveEffect(const Car1& c) {
  if (!_startCurveState) return;
  visibleOnOff_CurveEff(false);
  const double unit = getCollisionBoxTire();
  const float tyreX = c.mv_car_tire_bright ? c.mv_car_tire_bright->x() : 0.f;
  const float tyreY = c.mv_car_tire_bright ? c.mv_car_tire_bright->y() : 0.f;
  if (_curveTempFrame >= 0 && _curveTempFrame < CURVE_EFF_CNT) {
    const auto& img = vec_Curve_Effect[static_cast<size_t>(_curveTempFrame)];
    img->setVisible(true);
    img->setSkewY(_LeftOrRihgtCurve ? kMirror : 0.f);
    // The offsets are measured in tyre boxes. With a box of 10 the mark lies 15 to the left of the
    // tyre or 18 to the right.
    img->setX(static_cast<float>(_LeftOrRihgtCurve ? tyreX - 1.5 * unit : tyreX + 1.8 * unit));
    img->setY(tyreY);
  }
  _curveTempFrame -= 1;
  if (_curveTempFrame < 0) _curveTempFrame = _curveFrame;
  const int32_t t = now();
  if (t - _curveTimer > 100) {
    _curveFrame -= 1;
    _curveTimer = t;
  }
  if (_curveFrame < 0) {
    // The strength goes back to 0 and not -1, so it stays a valid slot number for the next sweep.
    _curveFrame = 0;
    _startCurveState = false;
    visibleOnOff_CurveEff(false);
  }
}

bool Hero::onCurveEffect(int32_t curvePw, bool LeftOrRight) {
  // The clamp keeps the strength inside the skid picture slots, so a stronger request simply gets
  // the strongest mark.
  curvePw = std::clamp(curvePw, 0, CURVE_EFF_CNT - 1);
  // A mark that is no stronger than the present one on the same side changes nothing and gives
  // false. A request for the other side is taken at any strength.
  if (curvePw <= _curveFrame && LeftOrRight == _LeftOrRihgtCurve) return false;
  visibleOnOff_CurveEff(false);
  _startCurveState = true;
  _curveFrame = _curveTempFrame = curvePw;
  _LeftOrRihgtCurve = LeftOrRight;
  return true;
}

void Hero::visibleOnOff_CurveEff(bool b) {
  for (const auto& img : vec_Curve_Effect)
    if (img) img->setVisible(b);
}

// Makes the car bob by adding small steps to the y of its layers. ShakeTime counts down from 6 and
// picks the phase. The steps of a round cancel out, so a round that runs through leaves the layers
// at their old height; changing one phase means changing its counterpart too.
void Hero::stepBounce(const Car1& c) {
  const auto& screen = Assets::inGame;
  const bool superBooster = screen && screen->effect_Booster3 && screen->effect_Booster3->visible();
  float a = 0;      // money bag, interior, taxi sign, diamond, coin pouch, driver, bonnet
  float b = 0;      // money bag, interior, bonnet (phases 3 and 2)
  float light = 0;  // headlight and flash light, and every rider
  if (superBooster) {
    // The short round of the super booster takes four frames: nothing at 5, up at 4, nothing at 3,
    // then down and back to 6.
    ShakeTime -= 1;
    if (ShakeTime == 4) {
      b = -ShakePower3;
      light = -ShakePower3;
    } else if (ShakeTime != 5 && ShakeTime != 3) {
      b = ShakePower3;
      light = ShakePower3;
      ShakeTime = 6;
    }
  } else {
    if (!LevelMgr::g_isDie) {
      ShakeTime -= 1;
    } else if (LevelMgr::g_groundfps <= 0) {
      ShakeTime = 0;
    } else {
      const int32_t t = now();
      // A dying car bobs less and less often. At a ground speed of 30 the wait is 1000 - 990 = 10
      // ms, at 15 it is 505 ms. Once shakeSlow is set, the round runs on frame by frame to its
      // end, so the pause lies between the bobs and not inside them.
      if (t - LevelMgr::g_DieShakeCarTime > 1000 - 33 * LevelMgr::g_groundfps) {
        shakeSlow = true;
        LevelMgr::g_DieShakeCarTime = t;
      }
      if (shakeSlow) ShakeTime -= 1;
    }
    // A normal round takes six frames. Phases 4 and 1 undo each other, and so do 3 and 2. The
    // default case is the sixth frame, which moves nothing and starts the next round.
    switch (ShakeTime) {
      case 5:
        break;
      case 4:
        a = -ShakePower1;
        light = -ShakePower2;
        break;
      case 3:
        b = -ShakePower2;
        light = -ShakePower2;
        break;
      case 2:
        b = ShakePower2;
        light = ShakePower2;
        break;
      case 1:
        a = ShakePower1;
        light = ShakePower2;
        break;
      default:
        ShakeTime = 6;
        shakeSlow = false;
        break;
    }
  }
  if (a != 0) {
    moveY(c.car_moneybag_bright, a);
    moveY(c.car_in_bright, a);
    moveY(c.car_taxi_bright, a);
    moveY(c.img_diamond, a);
    moveY(c.mv_coinloadage, a);
    moveY(c.car_char_bright, a);
    moveY(c.car_bonnet_bright, a);
  }
  if (b != 0) {
    moveY(c.car_moneybag_bright, b);
    moveY(c.car_in_bright, b);
    moveY(c.car_bonnet_bright, b);
  }
  if (light != 0) {
    moveY(c.car_light_bright, light);
    moveY(c.mv_car_bonnet_flash_light, light);
    updateHpGuagePosY(light);
  }
}

// Carries along whatever should bob with the headlight: gauges, labels, badges, bumper and stuck
// bombs. Several of these lie on the road's front layer and not inside the car, so they would
// stand still if they were not moved one by one.
void Hero::updateHpGuagePosY(float dy) {
  for (const auto& g : hpGuage) moveY(g, dy);
  moveY(textC4BombExplosionTime, dy);
  if (dieTutorialImage && dieTutorialImage->visible()) moveY(dieTutorialImage, dy);
  for (const auto& badge : vecGetSkillImg) moveY(badge, dy);
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  moveY(car->car_Bumper, dy);
  moveY(car->text_coinLoadage, dy);
  moveY(car->img_coinIcon, dy);
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    if (C4BombState[i] != 0) moveY(car->car_C4Bomb[i], dy);
    if (C4BombSlowState[i] != 0) moveY(car->car_C4BombSlow[i], dy);
    if (C4BombGoldStillState[i] != 0) moveY(car->car_C4BombGoldStill[i], dy);
  }
}

// Plays the handle sound after about 36 px of steering to one side, with a separate sum for each
// side. Moves of 1 px or less in a frame do not count.
void Hero::stepHandleSound() {
  const double d = x() - _oldPosX;
  _hereMoveDistance = d;
  // Whole pixels only: the sums keep the integer part of each result.
  if (d > 1) _sumMoveDistancePlus = static_cast<int32_t>(_sumMoveDistancePlus + d);
  if (d < -1) _sumMoveDistanceMinus = static_cast<int32_t>(_sumMoveDistanceMinus + d);
  if (_sumMoveDistancePlus > 35) {
    Assets::playSound("Handle");
    _sumMoveDistancePlus = 0;
  } else if (_sumMoveDistanceMinus < -35) {
    Assets::playSound("Handle");
    _sumMoveDistanceMinus = 0;
  }
  // The next call measures from here. A method that sets the car elsewhere without steering has to
  // set this too, as setUpLoadedCar does.
  _oldPosX = x();
}

// Sets the height outright instead of adding a step, so bumper and stuck bombs take on the
// interior's height during a jump, whatever the bobbing gave them before.
void Hero::bombsFollowInterior(const Car1& c) {
  const float iy = yOf(c.car_in_bright);
  if (c.car_Bumper) c.car_Bumper->setY(iy);
  for (size_t i = 0; i < C4_SLOTS; ++i) {
    if (C4BombState[i] != 0 && c.car_C4Bomb[i]) c.car_C4Bomb[i]->setY(iy);
    if (C4BombSlowState[i] != 0 && c.car_C4BombSlow[i]) c.car_C4BombSlow[i]->setY(iy);
    if (C4BombGoldStillState[i] != 0 && c.car_C4BombGoldStill[i]) c.car_C4BombGoldStill[i]->setY(iy);
  }
}

namespace {

// The offsets of one kind of jump, per layer group.
struct HopTables {
  // These are bare pointers, without a length. The frame is checked against the single length
  // given to the hop lambda, so the tables of one set must all be that long.
  const int32_t* frontTire;
  const int32_t* backTire;
  const int32_t* bonnet;
  const int32_t* chr;
  const int32_t* inCar;
  const int32_t* light;
  const int32_t* moneyBag;
  const int32_t* taxi;
};

}  // namespace

void Hero::stepJumps(const Car1& c) {
  // Plays one kind of jump, one table entry per frame. The entries are added to the present
  // height, so a jump, a mini jump and the bobbing can run at the same time and their offsets
  // simply add up.
  auto hop = [&](int32_t& frame, bool& state, int32_t length, const HopTables& t) {
    if (!state) return;
    if (frame >= length) {
      state = false;
      frame = 0;
      return;
    }
    const auto i = static_cast<size_t>(frame);
    moveY(c.mv_car_tire_bright, static_cast<float>(t.frontTire[i]));
    moveY(c.mv_car_tire_bright_back, static_cast<float>(t.backTire[i]));
    moveY(c.mv_car_tire_Big, static_cast<float>(t.frontTire[i]));
    moveY(c.mv_car_tire_Big_back, static_cast<float>(t.backTire[i]));
    moveY(c.car_bonnet_bright, static_cast<float>(t.bonnet[i]));
    moveY(c.car_char_bright, static_cast<float>(t.chr[i]));
    moveY(c.car_in_bright, static_cast<float>(t.inCar[i]));
    // The interior has just been moved, and the bombs and the bumper take its new height, so this
    // call must stay after that line.
    bombsFollowInterior(c);
    moveY(c.car_light_bright, static_cast<float>(t.light[i]));
    if (c.mv_car_bonnet_flash_light) c.mv_car_bonnet_flash_light->setY(yOf(c.car_light_bright));
    moveY(c.car_moneybag_bright, static_cast<float>(t.moneyBag[i]));
    moveY(c.car_taxi_bright, static_cast<float>(t.taxi[i]));
    ++frame;
  };
  static const HopTables jump{_arrJumpFrontTire.data(), _arrJumpBackTire.data(), _arrJumpBonnet.data(),
                              _arrJumpChar.data(),      _arrJumpInCar.data(),    _arrJumpLight.data(),
                              _arrJumpMoneyBag.data(),  _arrJumpTaxiMark.data()};
  static const HopTables mini{_arrMiniJumpFrontTire_Bonnet.data(),
                              _arrMiniJumpBackTire_MoneyBag.data(),
                              _arrMiniJumpFrontTire_Bonnet.data(),
                              _arrMiniJumpChar.data(),
                              _arrMiniJumpInCar.data(),
                              _arrMiniJumpLight.data(),
                              _arrMiniJumpBackTire_MoneyBag.data(),
                              _arrMiniJumpTaxiMark.data()};
  hop(_iJumpFrame, _bJumpState, static_cast<int32_t>(_arrJumpTaxiMark.size()), jump);
  hop(_iMiniJumpFrame, _bMiniJumpState, static_cast<int32_t>(_arrMiniJumpTaxiMark.size()), mini);
}

// The coin label and its icon sit on the road's front layer, under the car, turned with the driver.
void Hero::placeCoinLabel(const Car1& c) {
  // The label is not a child of the car, so the car's own position is added to the driver's
  // offset. With the car at 210 and the driver at 3 the text stands at 218 and the icon at 178.
  const float dx = xOf(c.car_char_bright), dr = rotationOf(c.car_char_bright);
  if (c.text_coinLoadage) {
    c.text_coinLoadage->setX(x() + dx + 5);
    c.text_coinLoadage->setY(y() + 90);
    c.text_coinLoadage->setRotation(rotation() + dr);
  }
  if (c.img_coinIcon) {
    c.img_coinIcon->setX(x() + dx - 35);
    c.img_coinIcon->setY(y() + 90);
    c.img_coinIcon->setRotation(rotation() + dr);
  }
}

// Brings the dark or broken layers to the place of the intact ones. The intact layers are tilted
// and moved every frame even while they are hidden, so they can serve as the model, and the look
// can change at any moment without a jump.
void Hero::updateCarSkinPos() {
  const auto& car = CarMgr::curSelectCar;
  if (!car) return;
  const Car1& c = *car;
  // In both special looks the pet and the sub-weapons stand on the bonnet's place. This replaces
  // the place and angle they got from stepTilt and stepParallax earlier in the frame.
  auto mountsOnBonnet = [&] {
    const auto& b = c.car_bonnet_bright;
    if (!b) return;
    if (c.PatLayer) {
      c.PatLayer->setX(b->x());
      c.PatLayer->setY(b->y() - 22);
      c.PatLayer->setRotation(b->rotation());
    }
    copyPlace(c.subWeaponLeftLayer, b);
    copyPlace(c.subWeaponRightLayer, b);
  };
  if (m_turnel_dark) {
    // The tyres leave out the rotation; the other dark layers take it over.
    copyPlace(c.car_tire_dark, c.mv_car_tire_bright, false);
    copyPlace(c.car_tire_dark_back, c.mv_car_tire_bright_back, false);
    copyPlace(c.car_bonnet_dark, c.car_bonnet_bright);
    copyPlace(c.car_in_dark, c.car_in_bright);
    copyPlace(c.car_light_dark, c.car_light_bright);
    copyPlace(c.car_moneybag_dark, c.car_moneybag_bright);
    copyPlace(c.car_taxi_dark, c.car_taxi_bright);
    copyPlace(c.car_char_dark, c.car_char_bright);
    mountsOnBonnet();
    copyPlace(c.img_diamond, c.car_char_bright);
    if (c.mv_coinloadage && c.car_char_bright) {
      // Only x and angle are copied in the tunnel, so the coin bag keeps its own height there.
      c.mv_coinloadage->setX(c.car_char_bright->x());
      c.mv_coinloadage->setRotation(c.car_char_bright->rotation());
    }
    placeCoinLabel(c);
  } else if (m_destroy_level == 1 || m_destroy_level == 2) {
    copyPlace(c.car_bonnet_broken, c.car_bonnet_bright);
    copyPlace(c.car_in_broken, c.car_in_bright);
    copyPlace(c.car_light_broken, c.car_light_bright);
    copyPlace(c.car_moneybag_broken, c.car_moneybag_bright);
    copyPlace(c.car_taxi_broken, c.car_taxi_bright);
    mountsOnBonnet();
    copyPlace(c.img_diamond, c.car_char_bright);
    copyPlace(c.mv_coinloadage, c.car_char_bright);
    placeCoinLabel(c);
  }
}

// ---------------------------------------------------------------- steering

void Hero::updateMoveArea(double _x) {
  const auto& car = CarMgr::curSelectCar;
  // A dead car does not steer. The headlight is needed below, because its width sets how near the
  // car may come to the edge.
  if (LevelMgr::g_isDie || !car || !car->car_light_bright || !Assets::inGame) return;
  if (LevelMgr::m_tutorialClearState == 0) {
    const auto stopped = [](const std::shared_ptr<engine::Juggler>& clock) { return clock && clock->isStop(); };
    // In the tutorial a paused grenade or item clock means that a lesson is holding the scene, and
    // the car must not move under it.
    if (stopped(Assets::enenmyGranadeJuggler) || stopped(Assets::itemJuggler)) return;
    if (const auto& lesson = Assets::inTutorial) {
      if ((lesson->m_getEnergy && lesson->m_getEnergy->visible()) || lesson->getTutorialLvByLv() == 10) return;
    }
  }
  // With autoplay on, a finger on the screen still takes over the steering.
  if (!LevelMgr::g_isAutoPlay || Assets::inGame->touchState) {
    const double before = x();
    const double skill = 0.2 * PatStatMgr::g_carSpeed;
    // A slowed hero moves by a third: with g_carSpeed at 0 a swipe of 12 px moves it 4 px.
    double pos = before + _x / ((LevelMgr::g_slowMoveHero == 1 ? 3 : 1) + skill);
    const double half = car->car_light_bright->width() / 2;
    // Half the headlight's width keeps the car inside the 320 px: a width of 200 allows 100 to
    // 220. The inner max covers a light wider than 320, where the upper bound would fall below the
    // lower one and std::clamp would be undefined.
    pos = std::clamp(pos, half, std::max(half, 320 - half));
    setX(static_cast<float>(pos));
    // Stores the distance the car really went, after the divisor and the edges, which is 0 for a
    // car pressed against the border.
    Assets::touchMoveDistGlobal = x() - before;
  }
  // These stand outside the steering branch, so the position is also passed on when autoplay moves
  // the car.
  Assets::HeroX = x();
  Assets::HeroY = y();
}

void Hero::onEffectCarShake() {
  m_EffectCarShakeTime = now();
  m_EffectCarShakeState = true;
  m_EffectCarShakeFrame = 0;
}

// The second shake has its own state and table. It can run together with the first without cutting
// it off, and stepTilt adds the two values.
void Hero::onEffectCarShake2() {
  m_EffectCarShakeTime2 = now();
  m_EffectCarShakeState2 = true;
  m_EffectCarShakeFrame2 = 0;
}

void Hero::onEffectSpark(bool LeftOrRight, bool /*NumberVisible*/, bool effectVisible) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->mv_car_tire_bright) return;
  const auto& tyre = car->mv_car_tire_bright;
  const double unit = getCollisionBoxTire();
  if (m_mvEffectCoinSpark) {
    // The burst lies 3.8 tyre boxes beside the front tyre. For a tyre at 8 and a box of 10 that is
    // 46 on the right and -30 on the left, where the picture is mirrored.
    m_mvEffectCoinSpark->setX(static_cast<float>(LeftOrRight ? tyre->x() + 3.8 * unit : tyre->x() - 3.8 * unit));
    m_mvEffectCoinSpark->setSkewY(LeftOrRight ? 0.f : kMirror);
    m_mvEffectCoinSpark->setY(static_cast<float>(tyre->y() + car->_collisionBoxTireHeight / 8));
    if (effectVisible) {
      m_mvEffectCoinSpark->stop();
      m_mvEffectCoinSpark->setVisible(true);
      m_mvEffectCoinSpark->play();
    }
  }
  // The kick starts even when the burst itself is not to be seen. It begins at 12 degrees, and
  // stepKickAndLean takes it back by 2 a frame in the direction given by the side stored here.
  m_EffectCarGetCoinState = true;
  m_EffectCarGetCoinLRTire = LeftOrRight;
  m_EffectCarGetCoinValue = LeftOrRight ? -12 : 12;
}

void Hero::onMoveCurve(bool LeftOrRight) {
  m_MoveCurveState = true;
  // The sign has to fit _LeftOrRihgtCurve, which onCurveEffect sets: 12 for true and -12 for
  // false. Otherwise stepKickAndLean ends the lean at once.
  m_MoveCurveValue = LeftOrRight ? 12 : -12;
}

// Puts the car back to its resting height. Bobs and jumps only add steps, so one that is broken
// off midway leaves its layers displaced; here the heights are set outright, and the jump and bob
// counters start afresh to match them.
void Hero::initCarShake() {
  const auto& car = CarMgr::curSelectCar;
  if (car) {
    const Car1& c = *car;
    auto zero = [](const std::shared_ptr<DisplayObject>& layer) {
      if (layer) layer->setY(0);
    };
    for (const std::shared_ptr<DisplayObject>& layer :
         std::initializer_list<std::shared_ptr<DisplayObject>>{c.mv_car_tire_bright,
                                                               c.mv_car_tire_bright_back,
                                                               c.mv_car_tire_Big,
                                                               c.mv_car_tire_Big_back,
                                                               c.img_diamond,
                                                               c.mv_coinloadage,
                                                               c.car_bonnet_bright,
                                                               c.car_char_bright,
                                                               c.car_char_asist_bright,
                                                               c.cur_char_mainSkin,
                                                               c.cur_char_asistSkin,
                                                               c.car_char_blackface1,
                                                               c.car_char_blackface2,
                                                               c.car_char_asist_blackface1,
                                                               c.car_char_wink,
                                                               c.car_in_bright,
                                                               c.car_light_bright,
                                                               c.car_moneybag_bright,
                                                               c.car_taxi_bright,
                                                               c.car_Bumper,
                                                               c.mv_car_bonnet_flash_light})
      zero(layer);
  }
  if (mvAngryPowerEmotion) mvAngryPowerEmotion->setY(AngryPosStartY);
  if (m_mvBoosterFireEffect) m_mvBoosterFireEffect->setY(0);
  // The smoke rests at -10, the height it was given when it was built, and not at 0 like the car's
  // layers.
  if (effect_brokenSmoke) effect_brokenSmoke->setY(-10);
  setY(static_cast<float>(Assets::stageHeight / 2.22));
  // The coin label and its icon lie on the road's front layer, not in the car: back under the car
  // (at y 0 they would stand at the stage's top through the whole die scene).
  if (car) placeCoinLabel(*car);
  ShakeTime = 6;
  for (const auto& g : hpGuage)
    if (g) g->setY(GUAGE_START_POSY);
  m_EffectCarShakeValue = 0;
  m_EffectCarShakeState = false;
  _bJumpState = _bMiniJumpState = false;
  _iJumpFrame = _iMiniJumpFrame = 0;
  _bSpecialJumpStateEnble = _bSpecialJumpDownState = false;
  _bBoosterState = false;
}

// ---------------------------------------------------------------- jumps and booster

void Hero::onJump(bool jumpSound) {
  // A running jump is not restarted. Its table adds up to zero only as a whole, so going back to
  // frame 0 halfway would leave the layers hanging at the height reached so far.
  if (_bJumpState) return;
  if (jumpSound) Assets::playSound("jump");
  _bJumpState = true;
  _iJumpFrame = 0;
}

void Hero::onMiniJump(int32_t soundVal) {
  // The same rule as in onJump holds for the mini jump, and a refused call also plays no sound.
  if (_bMiniJumpState) return;
  _bMiniJumpState = true;
  _iMiniJumpFrame = 0;
  if (soundVal == 0) {
    // The turbo sounds go through 1 to 8 and then start at 1 again. Jumps with the damage sound do
    // not move the counter, and initChangeCar sets it back, so a new car begins with the first
    // sound.
    _iMiniJumpSoundFrame += 1;
    if (_iMiniJumpSoundFrame >= 9) _iMiniJumpSoundFrame = 1;
    static const std::array<const char*, 9> kTurbo = {"",
                                                      "mini_turbo1",
                                                      "mini_turbo2",
                                                      "mini_turbo3",
                                                      "mini_turbo4",
                                                      "mini_turbo5",
                                                      "mini_turbo6",
                                                      "mini_turbo7",
                                                      "mini_turbo8"};
    Assets::playSound(kTurbo[static_cast<size_t>(_iMiniJumpSoundFrame)]);
  } else {
    Assets::playSound("damage");
  }
}

void Hero::onBooster(bool _bState) {
  _bBoosterState = _bState;
  if (_bState) {
    // The negative sign turns the sideways offsets of stepParallax round for as long as the
    // booster lasts.
    _moveDir = -1;
    if (m_mvBoosterFireEffect) {
      m_mvBoosterFireEffect->stop();
      m_mvBoosterFireEffect->play();
      m_mvBoosterFireEffect->setVisible(true);
    }
  } else {
    _moveDir = 1;
    if (m_mvBoosterFireEffect) {
      m_mvBoosterFireEffect->stop();
      m_mvBoosterFireEffect->setVisible(false);
    }
  }
}

// ---------------------------------------------------------------- looks and HP

void Hero::setTireCarVisible(bool val) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->mv_car_tire_bright) return;
  car->mv_car_tire_bright->setVisible(val);
  show(car->mv_car_tire_bright_back, val);
}

// The smoke is stopped for either value, while setBrokenCarVisible starts it for either value.
// Whichever of the two is called last therefore decides whether the smoke runs.
void Hero::setNormalCarVisible(bool val) {
  CarMgr::setNormalCarVisible(val);
  if (effect_brokenSmoke) effect_brokenSmoke->stop();
}

void Hero::setBrokenCarVisible(bool val) {
  CarMgr::setBrokenCarVisible(val);
  if (effect_brokenSmoke) {
    effect_brokenSmoke->play();
    effect_brokenSmoke->setVisible(val);
  }
}

void Hero::setDarkCarVisible(bool val) { CarMgr::setDarkCarVisible(val); }

void Hero::setCarBroken() {
  // A dead car keeps the look it died with; setCarNormal refuses in the same way.
  if (LevelMgr::g_isDie) return;
  m_destroy_level = 1;
  // The intact look goes first, because that call stops the smoke, and the next one starts it
  // again. Swapped, the broken car would show smoke that stands still.
  setNormalCarVisible(false);
  setBrokenCarVisible(true);
  // The tyres have no broken version and are shown in both looks. They need switching on here
  // because the tunnel hides them.
  setTireCarVisible(true);
}

void Hero::setCarNormal() {
  if (LevelMgr::g_isDie) return;
  m_destroy_level = 0;
  // The order counts here as well: the broken look starts the smoke even when it is switched off,
  // and the call for the intact look then stops it.
  setBrokenCarVisible(false);
  setNormalCarVisible(true);
  setTireCarVisible(true);
  show(effect_brokenSmoke, false);
}

void Hero::onTurnelIn(bool val) {
  // updateCarSkinPos reads this flag first, so in the tunnel the dark layers follow the car even
  // if it is damaged.
  m_turnel_dark = val;
  if (val) {
    setBrokenCarVisible(false);
    setNormalCarVisible(false);
    setTireCarVisible(false);
    setDarkCarVisible(true);
    for (const auto& weapon : {SubWeapon::g_pCurLeftWeapon, SubWeapon::g_pCurRightWeapon})
      if (weapon) weapon->setTurnelIn(true);
    // Every stuck bomb starts to fly off on the next frame.
    C4BombShake.fill(8);
    C4BombSlowShake.fill(8);
    C4BombGoldStillShake.fill(8);
  } else {
    setDarkCarVisible(false);
    for (const auto& weapon : {SubWeapon::g_pCurLeftWeapon, SubWeapon::g_pCurRightWeapon})
      if (weapon) weapon->setTurnelIn(false);
    // The damage level outlives the tunnel, so the car comes out with the look it had on the way
    // in.
    if (m_destroy_level == 0)
      setCarNormal();
    else if (m_destroy_level == 1)
      setCarBroken();
    // The face set here does not last: move asks for the normal one again after 1500 ms.
    setCharEmotion(1);
  }
}

void Hero::setHP(int32_t val) {
  // HP never goes below zero, so damage beyond what is left ends at 0. The copy in LevelMgr is
  // written before the look and the gauge are updated.
  _nHP = std::max(0, val);
  LevelMgr::m_PlayerHp = _nHP;
  // The division drops the remainder: 10 HP still gives true, 9 gives false.
  LevelMgr::m_CreateCoinFromHp = _nHP / 10 != 0;
  checkCarSkinFromHP();
  updateHpGuage();
}

// ---------------------------------------------------------------- accessors

double Hero::getAimPoint() const { return car_AimPoint ? car_AimPoint->x() : 0; }
// Half the width of the target picture, so the aim covers this much on either side of getAimPoint:
// a picture 40 wide gives 20.
double Hero::getAimArea() const { return car_AimPoint ? car_AimPoint->width() / 2 : 0; }
// Without a car the box is 0, and positions measured from it then fall on the tyre itself.
double Hero::getCollisionBoxTire() const { return CarMgr::curSelectCar ? CarMgr::curSelectCar->_collisionBoxTire : 0; }
std::shared_ptr<engine::Image> Hero::getCharBright() const {
  return CarMgr::curSelectCar ? CarMgr::curSelectCar->car_char_bright : nullptr;
}
std::shared_ptr<engine::Image> Hero::getCharDark() const {
  return CarMgr::curSelectCar ? CarMgr::curSelectCar->car_char_dark : nullptr;
}

}  // namespace fw
