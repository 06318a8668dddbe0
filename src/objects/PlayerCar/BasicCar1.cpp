/*
 * Builds, stacks, shakes and takes down the layered sprites of the player's car. initSpriteParent
 * creates the common parts and borrows the faces from a CommonChar, addLayer puts them on the car
 * in draw order, and updateShake then bounces them by small relative steps. initPos returns parts
 * to rest, and delLayer releases what the car owns and gives the borrowed faces back. The bonnet,
 * interior and lights may be absent, so steps that need them check bodyBuilt or a null layer
 * first. Many choices of art and visibility turn on the model number _nType.
 */
#include "objects/PlayerCar/BasicCar1.h"

#include <string>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/ReleaseLayer.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {

namespace {

using engine::Image;
using engine::MovieClip;

// Centres the image in place and returns the same pointer, so a picture can be built and centred
// in one expression.
std::shared_ptr<Image> centred(std::shared_ptr<Image> image) {
  Assets::setCenterImage(image.get());
  return image;
}

std::shared_ptr<Image> carImage(const std::string& name) {
  return centred(std::make_shared<Image>(Assets::getAtlasPlayerCar()->getTexture(name)));
}

// The clip is not put on a clock here: until it is passed to onDefaultClock it does not advance
// and shows its first frame.
std::shared_ptr<MovieClip> carClip(const std::string& prefix, float fps = 12.f) {
  auto clip = std::make_shared<MovieClip>(Assets::getAtlasPlayerCar()->getTextures(prefix), fps);
  centred(clip);
  return clip;
}

void onDefaultClock(const std::shared_ptr<MovieClip>& clip) { engine::Juggler::defaultJuggler()->add(clip); }

// Null is accepted because the body may not be built, which spares callers a check for each layer.
void show(const std::shared_ptr<engine::DisplayObject>& layer, bool v) {
  if (layer) layer->setVisible(v);
}

// Rest is 0,0 inside the car. Passing false for rotation keeps whatever angle the layer already
// has.
void home(const std::shared_ptr<engine::DisplayObject>& layer, bool rotation = true) {
  if (!layer) return;
  layer->setX(0);
  layer->setY(0);
  if (rotation) layer->setRotation(0);
}

// Moves from the present position, so a part only gets back to where it was if every step is later
// undone by an equal and opposite one.
void moveY(const std::shared_ptr<engine::DisplayObject>& layer, float dy) {
  if (layer) layer->setY(layer->y() + dy);
}

// Borrowed layers only leave their container; the shared record keeps them.
template <class T>
void giveBack(std::shared_ptr<T>& layer) {
  if (!layer) return;
  layer->removeFromParent();
  layer.reset();
}

// Takes whatever rides on a mount layer off it before the mount goes: the pet and sub-weapons
// stay with their owners.
void emptyMount(const std::shared_ptr<engine::Sprite>& mount) {
  if (mount) mount->removeChildren();
}

}  // namespace

void BasicCar1::initSpriteParent(const std::shared_ptr<CommonChar>& Ref) {
  ShakeTime = 6;
  // The faces are the same objects that Ref holds, so hiding or tinting one here changes it for
  // every other holder too. Without Ref these members stay as they were, and later steps skip the
  // null ones.
  if (Ref) {
    car_char_ang = Ref->car_char_ang;
    car_char_bright = Ref->car_char_bright;
    car_char_wink = Ref->car_char_wink;
    car_char_blackface1 = Ref->car_char_blackface1;
    car_char_blackface2 = Ref->car_char_blackface2;
    car_char_dark = Ref->car_char_dark;
    car_char_smile = Ref->car_char_smile;
    car_char_asist_bright = Ref->car_char_asist_bright;
    car_char_asist_blackface1 = Ref->car_char_asist_blackface1;
    char_asist_skin = Ref->vec_char_AsistSkin;
    char_main_skin = Ref->vec_char_MainSkin;
  }
  const bool m7 = _nType == 7;

  // Money bag; model 7 has its own, on no clock.
  car_moneybag_bright = carClip(m7 ? "내차7 돈가방(기본)" : "mycar_moneybag_bright", 10.f);
  if (!m7) {
    onDefaultClock(car_moneybag_bright);
    car_moneybag_bright->play();
  }
  car_moneybag_dark = carImage(m7 ? "내차7 돈가방(터널)" : "mycar_moneybag_dark");
  // Model 7 asks for the same texture name as its normal bag, so it has no separate broken
  // picture.
  car_moneybag_broken = carImage(m7 ? "내차7 돈가방(기본)" : "내차 돈가방(파손)");

  car_taxi_bright = carClip("내차1 taxi(기본)");
  car_taxi_dark = carImage("mycar_taxi_dark");
  car_taxi_broken = carImage("내차 taxi(파손)");

  subWeaponLeftLayer = std::make_shared<engine::Sprite>();
  subWeaponRightLayer = std::make_shared<engine::Sprite>();
  PatLayer = std::make_shared<engine::Sprite>();

  const char* frontTyre = "mycar_tire_bright";
  const char* backTyre = "mycar_tire_bright";
  if (m7) {
    frontTyre = "내차7 타이어 앞";
    backTyre = "내차7 타이어 뒤";
  } else if (_nType == 9) {
    frontTyre = backTyre = "내차 타이어";
  } else if (_nType == 15) {
    frontTyre = backTyre = "내차15 타이어";
  }
  mv_car_tire_bright = carClip(frontTyre, 30.f);
  mv_car_tire_Big = carClip("광폭타이어", 30.f);
  // Both sizes come from the normal front tyre, even on a model that shows the wide one: a tyre 60
  // wide and 40 high gives 6.0 and 10.0.
  _collisionBoxTire = mv_car_tire_bright->width() / 10.0;
  _collisionBoxTireHeight = mv_car_tire_bright->height() / 4.0;
  onDefaultClock(mv_car_tire_bright);
  onDefaultClock(mv_car_tire_Big);

  // The back tyre needs its own clip even when it shares the front one's art, because a display
  // object has one parent and one position.
  mv_car_tire_bright_back = carClip(backTyre, 30.f);
  onDefaultClock(mv_car_tire_bright_back);
  if (m7) {
    car_tire_dark = carImage("내차7 타이어 앞(터널)");
    car_tire_dark_back = carImage("내차7 타이어 뒤(터널)");
  } else if (_nType == 9) {
    car_tire_dark = carImage("내차 터널타이어");
    car_tire_dark_back = carImage("내차 터널타이어");
  } else if (_nType == 15) {
    // A clip on no clock: its first frame.
    car_tire_dark = carClip("(터널)내차15 타이어");
    car_tire_dark_back = carClip("(터널)내차15 타이어");
  } else {
    car_tire_dark = carImage("mycar_tire_dark");
    car_tire_dark_back = carImage("mycar_tire_dark");
  }
  mv_car_tire_Big_back = carClip("광폭타이어", 30.f);
  onDefaultClock(mv_car_tire_Big_back);

  car_Bumper = carImage("범퍼");
  img_carGroundShadow = carImage("상점-자동차 그림자");
  img_carGroundShadow->setVisible(false);
  img_carGroundShadow->setX(2);
  img_carGroundShadow->setY(2);

  const auto effects = Assets::getAtlasEffectSpark();
  // Slot numbers start at 0 but the art starts at 1, so slot 0 loads the textures of bomb 1. The
  // clips are on the clock yet hidden, and addLayer does not put them on the car.
  auto bomb = [&](const std::string& prefix, int n) {
    auto clip = std::make_shared<MovieClip>(effects->getTextures(prefix + std::to_string(n)), 10.f);
    centred(clip);
    clip->setVisible(false);
    onDefaultClock(clip);
    return clip;
  };
  for (int i = 0; i < C4_SLOT_CNT; ++i) car_C4Bomb[static_cast<size_t>(i)] = bomb("C4bomb/수류탄붙음", i + 1);
  for (int i = 0; i < C4_SLOT_CNT; ++i)
    car_C4BombSlow[static_cast<size_t>(i)] = bomb("찰흙 수류탄 붙음(맵2)/수류탄2붙음", i + 1);
  for (int i = 0; i < C4_SLOT_CNT; ++i)
    car_C4BombGoldStill[static_cast<size_t>(i)] = bomb("찰흙 수류탄 붙음(코인-)/수류탄붙음", i + 1);

  mv_coinloadage = carClip("차위 돈주머니");
  // Stopped before it joins the clock, so it holds its frame until something calls play.
  mv_coinloadage->stop();
  onDefaultClock(mv_coinloadage);
  img_diamond = carImage("차위 다이아몬드");
  const auto font = Assets::getCoinNumberFont();
  // The text is the coin load at the moment of building; no method here refreshes it. Verdana
  // stands in when the coin font is missing.
  text_coinLoadage = std::make_shared<engine::TextField>(120.f, 30.f, std::to_string(StageMgr::g_coinLoadage),
                                                         font ? font->name() : std::string("Verdana"), 24.f);
  text_coinLoadage->setHAlign(engine::HAlign::Center);
  text_coinLoadage->setVAlign(engine::VAlign::Center);
  Assets::setCenterImage(text_coinLoadage.get());
  text_coinLoadage->setVisible(false);
  text_coinLoadage->setTouchable(false);
  text_coinLoadage->setName("car coins");
  img_coinIcon = centred(std::make_shared<Image>(Assets::mAssetMgr->getTexture("상점 결재 코인 아이콘")));
  img_coinIcon->setVisible(false);
}

void BasicCar1::addLayer() {
  // The back tyre is created in initSpriteParent, so a null one means that has not run and there
  // is nothing to stack. From here on the order of the put calls is the draw order, with later
  // layers in front.
  if (!mv_car_tire_bright_back) return;
  auto put = [this](const std::shared_ptr<engine::DisplayObject>& layer) {
    if (layer) addChild(layer);
  };
  auto hidden = [&](const std::shared_ptr<engine::DisplayObject>& layer) {
    show(layer, false);
    put(layer);
  };
  // 1. Tyres, back to front.
  put(mv_car_tire_bright_back);
  put(mv_car_tire_bright);
  mv_car_tire_bright_back->play();
  mv_car_tire_bright->play();
  hidden(mv_car_tire_Big);
  hidden(mv_car_tire_Big_back);
  mv_car_tire_Big->play();
  mv_car_tire_Big_back->play();
  hidden(car_tire_dark);
  hidden(car_tire_dark_back);
  for (const auto* tyre : {&mv_car_tire_bright, &mv_car_tire_bright_back, &mv_car_tire_Big, &mv_car_tire_Big_back})
    home(*tyre);
  const bool wide = _nType == 4;
  showWideTyres(wide);
  // 2. The money bag is kept at home but never placed.
  show(car_moneybag_dark, false);
  show(car_moneybag_broken, false);
  home(car_moneybag_bright);
  // 3. Marks over the car.
  hidden(mv_coinloadage);
  hidden(img_diamond);
  // 4. Only model 1 carries its taxi sign on the car.
  if (_nType == 1) {
    put(car_taxi_bright);
    put(car_taxi_dark);
    put(car_taxi_broken);
  }
  show(car_taxi_dark, false);
  show(car_taxi_broken, false);
  home(car_taxi_bright);
  // 5. Sub-weapon mounts.
  put(subWeaponLeftLayer);
  put(subWeaponRightLayer);
  for (const auto* mount : {&subWeaponLeftLayer, &subWeaponRightLayer}) {
    (*mount)->setX(0);
    (*mount)->setRotation(0);
  }
  // 6. Pet mount.
  put(PatLayer);
  PatLayer->setX(0);
  PatLayer->setY(-22);
  PatLayer->setRotation(0);
  if (CarMgr::curCommonCarData && CarMgr::curCommonCarData->m_pat)
    CarMgr::curCommonCarData->m_pat->setAction(Pat::ACTION_IDLE);
  if (_nType == 7) show(car_taxi_bright, false);
  // 7. A car without its body stops here.
  if (!bodyBuilt()) return;
  // 8. Interior.
  put(car_in_bright);
  hidden(car_in_dark);
  hidden(car_in_broken);
  // Only the bright interior is sent home; the broken one takes its position from it in
  // updateShake while repair_state is set. The bonnet and lights work the same way.
  home(car_in_bright);
  // 9. Faces; these keep the visibility the run or the store gave them.
  hidden(car_char_ang);
  put(car_char_bright);
  put(car_char_asist_bright);
  put(car_char_blackface2);
  put(car_char_blackface1);
  put(car_char_wink);
  put(car_char_asist_blackface1);
  // 10. Skins.
  for (const auto& skin : char_asist_skin) hidden(skin);
  for (const auto& skin : char_main_skin) hidden(skin);
  // 11. Tunnel face and the animated face.
  hidden(car_char_dark);
  hidden(car_char_smile);
  home(car_char_bright);
  // 12. Bonnet.
  put(car_bonnet_bright);
  hidden(car_bonnet_dark);
  hidden(car_bonnet_broken);
  home(car_bonnet_bright);
  // 13. Model 7 draws its front tyres in front of the bonnet.
  if (_nType == 7) {
    // Both layers were already added in step 1. Adding a child again moves it to the top, so this
    // works only after the bonnet is in place.
    put(mv_car_tire_bright);
    put(car_tire_dark);
  }
  // 14. Headlights.
  put(car_light_bright);
  hidden(car_light_dark);
  hidden(car_light_broken);
  home(car_light_bright);
  // 15, 16. Flash light and bumper.
  hidden(mv_car_bonnet_flash_light);
  home(mv_car_bonnet_flash_light);
  hidden(car_Bumper);
  home(car_Bumper);
  ShakeTime = 6;
}

// The normal and wide pairs are never shown together. updateShake calls this each time it gets
// past its guard, so a tyre visibility set by hand lasts only until then.
void BasicCar1::showWideTyres(bool wide) {
  show(mv_car_tire_Big, wide);
  show(mv_car_tire_Big_back, wide);
  show(mv_car_tire_bright, !wide);
  show(mv_car_tire_bright_back, !wide);
}

void BasicCar1::storeInit() {
  // The shadow goes in front of anything added before it, so calling this ahead of addLayer puts
  // it under the car.
  if (!img_carGroundShadow) return;
  img_carGroundShadow->setVisible(true);
  addChild(img_carGroundShadow);
}

// delLayer does not touch the shadow, so it has to be released through this call.
void BasicCar1::storeDel() { releaseLayer(img_carGroundShadow); }

// Puts the undamaged look back by hiding the broken layers and showing the bright ones. Models 2,
// 3 and 10 also lose the bag and the taxi sign, while model 7 loses only the sign.
void BasicCar1::checkSkinFromRepair() {
  if (!mv_car_tire_bright_back) return;
  const bool bagless = _nType == 2 || _nType == 3 || _nType == 10;
  show(car_moneybag_broken, false);
  if (bagless) show(car_moneybag_bright, false);
  if (bagless || _nType == 7) show(car_taxi_bright, false);
  show(car_taxi_broken, false);
  // Without a body the call ends here, so the pet and sub-weapons are not refreshed either.
  if (!bodyBuilt()) return;
  for (const auto* layer : {&car_in_bright, &car_bonnet_bright, &car_light_bright}) show(*layer, true);
  for (const auto* layer : {&car_in_broken, &car_bonnet_broken, &car_light_broken}) show(*layer, false);
  show(mv_car_tire_bright, true);
  show(mv_car_tire_bright_back, true);
  for (const auto* face : {&car_char_bright, &car_char_asist_bright, &car_char_blackface1, &car_char_blackface2,
                           &car_char_wink, &car_char_asist_blackface1})
    show(*face, false);
  // This has the last word on the tyres: model 4 ends with the wide pair even though the normal
  // pair was switched on just above.
  const bool wide = _nType == 4;
  showWideTyres(wide);
  // The pet and sub-weapons always go onto the current garage car, whichever car this is.
  if (CarMgr::curCommonCarData) {
    // changePat is given the item's idx, not its id; getPatIdxFromId yields 0 for an id with no
    // item data.
    CarMgr::curCommonCarData->changePat(PatStatMgr::getPatIdxFromId(PatStatMgr::g_curPatID));
    CarMgr::curCommonCarData->changeSubWeapon(SubWeaponMgr::g_curSubLeftID, SubWeaponMgr::g_curSubRightID);
  }
}

void BasicCar1::updateShake() {
  // The flash light is one of the layers releaseBody drops, so its absence is taken as no body and
  // nothing is shaken.
  if (!mv_car_bonnet_flash_light) return;
  const int32_t now = engine::Clock::instance().nowMsInt();
  // One toggle per second or slightly more, so a full on and off takes a little over two seconds.
  if (now - flashLightTime > 1000) {
    mv_car_bonnet_flash_light->setVisible(!mv_car_bonnet_flash_light->visible());
    flashLightTime = now;
  }
  show(car_Bumper, LevelMgr::g_isBumper);
  const bool wide = wideTyres();
  showWideTyres(wide);

  // One cycle is six calls: 5 rests, 4 and 3 move one way, 2 and 1 move back, and 0 resets the
  // count to 6. The steps of each group add up to zero, or the parts would drift. With ShakePower1
  // at 2 and ShakePower2 at 1, the body stands at -2, -3, -2 and 0 after the four moves.
  ShakeTime -= 1;
  float body = 0, face = 0, light = 0;
  switch (ShakeTime) {
    case 4:
      body = -ShakePower1, face = -ShakePower1, light = -ShakePower2;
      break;
    case 3:
      body = -ShakePower2, light = -ShakePower2;
      break;
    case 2:
      body = ShakePower2, light = ShakePower2;
      break;
    case 1:
      body = ShakePower1, face = ShakePower1, light = ShakePower2;
      break;
    case 5:
      break;
    default:
      ShakeTime = 6;
      break;
  }
  if (body != 0) {
    // The tyres take no part in any of the three groups, so the body bounces while they stay on
    // the road.
    moveY(car_moneybag_bright, body);
    moveY(car_in_bright, body);
    moveY(car_bonnet_bright, body);
  }
  if (face != 0) {
    moveY(car_taxi_bright, face);
    moveY(car_char_bright, face);
  }
  if (light != 0) {
    // The bumper, pet and sub-weapons share the headlights' smaller steps, so they keep their
    // places relative to one another.
    moveY(car_light_bright, light);
    moveY(mv_car_bonnet_flash_light, light);
    moveY(car_Bumper, light);
    moveY(PatLayer, light);
    moveY(subWeaponLeftLayer, light);
    moveY(subWeaponRightLayer, light);
  }
  // Broken layers are not shaken themselves. They copy the bright ones after all moves are done,
  // which keeps both sets lined up even if repair_state is set in mid-cycle.
  if (repair_state) {
    auto copy = [](const std::shared_ptr<engine::DisplayObject>& to,
                   const std::shared_ptr<engine::DisplayObject>& from) {
      if (!to || !from) return;
      to->setX(from->x());
      to->setY(from->y());
      to->setRotation(from->rotation());
    };
    copy(car_bonnet_broken, car_bonnet_bright);
    copy(car_in_broken, car_in_bright);
    copy(car_light_broken, car_light_bright);
    copy(car_moneybag_broken, car_moneybag_bright);
    copy(car_taxi_broken, car_taxi_bright);
  }
}

// Homing the parts and setting ShakeTime back to 6 belong together: homing them in mid-cycle
// without the reset would leave the remaining steps unbalanced and the parts off their rest
// position.
void BasicCar1::initPos() {
  home(mv_car_tire_bright);
  home(mv_car_tire_bright_back);
  home(car_moneybag_bright);
  home(car_taxi_bright);
  home(car_in_bright);
  home(car_char_bright);
  home(car_bonnet_bright);
  home(car_light_bright);
  home(mv_car_bonnet_flash_light);
  home(car_Bumper);
  home(mv_coinloadage, false);
  home(img_diamond, false);
  home(img_coinIcon, false);
  home(text_coinLoadage, false);
  for (const auto& clip : car_C4Bomb) home(clip);
  for (const auto& clip : car_C4BombSlow) home(clip);
  if (PatLayer) {
    PatLayer->setX(0);
    // The pet mount rests at -32 after this call but at -22 after addLayer; the shake only adds
    // its steps to whichever is set.
    PatLayer->setY(-32);
    PatLayer->setRotation(0);
  }
  home(subWeaponLeftLayer);
  home(subWeaponRightLayer);
  ShakeTime = 6;
}

// Drops the body parts alone and leaves tyres, faces and mounts in place, so it can be used
// without taking the whole car down.
void BasicCar1::releaseBody() {
  show(car_bonnet_bright, false);
  releaseLayer(car_bonnet_bright);
  releaseLayer(car_bonnet_dark);
  releaseLayer(car_bonnet_broken);
  releaseLayer(car_in_bright);
  releaseLayer(car_in_dark);
  releaseLayer(car_in_broken);
  releaseLayer(car_light_bright);
  releaseLayer(car_light_dark);
  releaseLayer(car_light_broken);
  releaseLayer(mv_car_bonnet_flash_light);
}

void BasicCar1::delLayer() {
  // Every model gets a dark tyre in initSpriteParent, so a null one means there are no built
  // sprites to take down.
  if (!car_tire_dark) return;
  releaseLayer(text_coinLoadage);
  releaseLayer(img_coinIcon);
  releaseLayer(mv_coinloadage);
  releaseLayer(img_diamond);
  releaseLayer(mv_car_tire_Big);
  releaseLayer(mv_car_tire_Big_back);
  releaseLayer(mv_car_tire_bright);
  releaseLayer(mv_car_tire_bright_back);
  releaseLayer(car_tire_dark);
  releaseLayer(car_tire_dark_back);
  releaseLayer(car_moneybag_bright);
  releaseLayer(car_moneybag_dark);
  releaseLayer(car_moneybag_broken);
  releaseLayer(car_taxi_bright);
  releaseLayer(car_taxi_dark);
  releaseLayer(car_taxi_broken);
  for (auto* mount : {&PatLayer, &subWeaponLeftLayer, &subWeaponRightLayer}) {
    emptyMount(*mount);
    releaseLayer(*mount);
  }
  releaseLayer(car_in_bright);
  if (car_in_dark) log("dellayer carindark. null");
  releaseLayer(car_in_dark);
  releaseLayer(car_in_broken);
  giveBack(car_char_ang);
  giveBack(car_char_bright);
  giveBack(car_char_wink);
  giveBack(car_char_blackface1);
  giveBack(car_char_blackface2);
  giveBack(car_char_dark);
  giveBack(car_char_smile);
  giveBack(car_char_asist_bright);
  giveBack(car_char_asist_blackface1);
  // Skins are borrowed as well, so they are only hidden and detached. Unlike giveBack, this leaves
  // the pointers in the two lists.
  for (auto* skins : {&char_asist_skin, &char_main_skin})
    for (const auto& skin : *skins)
      if (skin) {
        skin->setVisible(false);
        skin->removeFromParent();
      }
  // The interior layers were already released above and are passed to releaseLayer again here, so
  // it has to accept a layer that is already gone.
  releaseBody();
  releaseLayer(car_Bumper);
  for (auto* clips : {&car_C4Bomb, &car_C4BombSlow, &car_C4BombGoldStill})
    for (auto& clip : *clips) releaseLayer(clip);
}

// Tints the car's own parts and the borrowed faces, but not the skins, marks, bombs or mounts. As
// the faces are shared objects, their tint stays on them after this car gives them back, until
// another call changes it.
void BasicCar1::setColor(uint32_t color) {
  auto tint = [color](const std::shared_ptr<engine::Image>& layer) {
    if (layer) layer->setColor(color);
  };
  for (const auto* layer : {&car_tire_dark,       &car_tire_dark_back,    &car_moneybag_dark,
                            &car_moneybag_broken, &car_taxi_dark,         &car_taxi_broken,
                            &car_Bumper,          &car_bonnet_bright,     &car_bonnet_dark,
                            &car_bonnet_broken,   &car_in_bright,         &car_in_dark,
                            &car_in_broken,       &car_light_bright,      &car_light_dark,
                            &car_light_broken,    &car_char_ang,          &car_char_bright,
                            &car_char_wink,       &car_char_blackface1,   &car_char_blackface2,
                            &car_char_dark,       &car_char_asist_bright, &car_char_asist_blackface1})
    tint(*layer);
  // Clips need a list of their own because all the pointers in one braced list must have the same
  // type, and these members are held as MovieClip.
  for (const auto* clip : {&mv_car_tire_bright, &mv_car_tire_bright_back, &mv_car_tire_Big, &mv_car_tire_Big_back,
                           &car_moneybag_bright, &car_taxi_bright, &car_char_smile, &mv_car_bonnet_flash_light})
    if (*clip) (*clip)->setColor(color);
}

}  // namespace fw
