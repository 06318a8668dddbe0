// One player car: a display container with its garage record and every picture layer a car is
// drawn from. Built in three looks (normal, tunnel, broken) and stacked back to front; the garage,
// the shop previews and the run's car controller all use it in the same order:
//   initSprite (Car1) -> addLayer -> [store mode: checkSkinFromRepair, storeInit, updateShake each
//   frame] -> removeCarSprite / delLayer / storeDel (any order, each safe to repeat).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace engine {
class DisplayObject;
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace fw {

class CommonChar;

class BasicCar1 : public engine::Sprite {
 public:
  static constexpr int32_t C4_SLOT_CNT = 4;
  static constexpr float ShakePower1 = 1;
  static constexpr float ShakePower2 = 2;

  // A car released without its teardown lets go of the same layers: the borrowed faces and whatever
  // rides on its mounts only lose their place in it.
  BasicCar1() = default;

  // Garage record; the saves store it as one row per roster slot.
  int32_t carID = 0;  // item id (100..114); 0 = empty slot
  int32_t carIdx = 0;
  int32_t curCarLevel = 1;
  int32_t inLevelUpEXP = 0;
  int32_t nextCarLevelExp = 0;
  int32_t enchant = -1;  // 0-based; -1 = none
  int32_t _nType = 0;    // model number 1..15

  // The enchant number that screens show and formulas use.
  int32_t getEnchant() const { return enchant + 1; }
  // Chooses the model's pictures when it comes before the build.
  void setType(int32_t type) { _nType = type; }

  // Builds every shared layer (tyres, roof ornaments, bumper, sticky bombs, marks, mounts) and
  // borrows the crew's faces from the shared record; nothing is added to the car yet.
  void initSpriteParent(const std::shared_ptr<CommonChar>& Ref);
  // Stacks the built layers as children, back to front, at their home places.
  void addLayer();
  // Store mode: the ground shadow on top of the car, and its removal.
  void storeInit();
  void storeDel();
  // Store look: intact body, no faces, the right tyres; re-mounts the pet and sub-weapons on the
  // current garage car.
  void checkSkinFromRepair();
  // One display frame of the store-mode idle bounce and the blinking flash light.
  void updateShake();
  // Puts the moving layers back at their home places.
  void initPos();
  // Tears down what initSpriteParent built (and the body, when there is one).
  void delLayer();
  // Tints tyres, roof ornaments, body, borrowed faces, bumper and flash light.
  void setColor(uint32_t color);

  bool built() const { return mv_car_tire_bright_back != nullptr; }
  bool bodyBuilt() const { return car_bonnet_bright != nullptr; }
  // Wide tyres instead of the normal pair: model 4 always, car id 103 in store mode and in a run.
  bool wideTyres() const { return _nType == 4 || carID == 103; }
  // Shows the wide pair and hides the normal one, or the other way round.
  void showWideTyres(bool wide);

  // Tyres.
  std::shared_ptr<engine::MovieClip> mv_car_tire_bright;
  std::shared_ptr<engine::MovieClip> mv_car_tire_bright_back;
  std::shared_ptr<engine::MovieClip> mv_car_tire_Big;
  std::shared_ptr<engine::MovieClip> mv_car_tire_Big_back;
  std::shared_ptr<engine::Image> car_tire_dark;  // an image, or a clip on its first frame (model 15)
  std::shared_ptr<engine::Image> car_tire_dark_back;

  // Roof ornaments (built and switched, never placed) and the taxi sign.
  std::shared_ptr<engine::MovieClip> car_moneybag_bright;
  std::shared_ptr<engine::Image> car_moneybag_dark;
  std::shared_ptr<engine::Image> car_moneybag_broken;
  std::shared_ptr<engine::MovieClip> car_taxi_bright;
  std::shared_ptr<engine::Image> car_taxi_dark;
  std::shared_ptr<engine::Image> car_taxi_broken;

  std::shared_ptr<engine::Image> car_Bumper;
  std::shared_ptr<engine::Image> img_carGroundShadow;

  // Sticky bombs that can stick to the car: red, slowing and gold.
  std::array<std::shared_ptr<engine::MovieClip>, C4_SLOT_CNT> car_C4Bomb{};
  std::array<std::shared_ptr<engine::MovieClip>, C4_SLOT_CNT> car_C4BombSlow{};
  std::array<std::shared_ptr<engine::MovieClip>, C4_SLOT_CNT> car_C4BombGoldStill{};

  // Marks over the car and the coin label under it.
  std::shared_ptr<engine::MovieClip> mv_coinloadage;
  std::shared_ptr<engine::Image> img_diamond;
  std::shared_ptr<engine::TextField> text_coinLoadage;
  std::shared_ptr<engine::Image> img_coinIcon;

  // Mounts: the sub-weapons and the pet put themselves here.
  std::shared_ptr<engine::Sprite> subWeaponLeftLayer;
  std::shared_ptr<engine::Sprite> subWeaponRightLayer;
  std::shared_ptr<engine::Sprite> PatLayer;

  // The crew's faces and skins, owned by the shared record and lent to whichever car stacks them.
  std::shared_ptr<engine::Image> car_char_ang;
  std::shared_ptr<engine::Image> car_char_bright;
  std::shared_ptr<engine::Image> car_char_wink;
  std::shared_ptr<engine::Image> car_char_blackface1;
  std::shared_ptr<engine::Image> car_char_blackface2;
  std::shared_ptr<engine::Image> car_char_dark;
  std::shared_ptr<engine::MovieClip> car_char_smile;
  std::shared_ptr<engine::Image> car_char_asist_bright;
  std::shared_ptr<engine::Image> car_char_asist_blackface1;
  std::vector<std::shared_ptr<engine::Image>> char_asist_skin;
  std::vector<std::shared_ptr<engine::Image>> char_main_skin;
  // The skins chosen for a run; null until the run's car set-up picks them.
  std::shared_ptr<engine::Image> cur_char_asistSkin;
  std::shared_ptr<engine::Image> cur_char_mainSkin;

  // The model's body in its three looks and the flash light over the bonnet; built by Car1.
  std::shared_ptr<engine::Image> car_bonnet_bright;
  std::shared_ptr<engine::Image> car_bonnet_dark;
  std::shared_ptr<engine::Image> car_bonnet_broken;
  std::shared_ptr<engine::Image> car_in_bright;
  std::shared_ptr<engine::Image> car_in_dark;
  std::shared_ptr<engine::Image> car_in_broken;
  std::shared_ptr<engine::Image> car_light_bright;
  std::shared_ptr<engine::Image> car_light_dark;
  std::shared_ptr<engine::Image> car_light_broken;
  std::shared_ptr<engine::MovieClip> mv_car_bonnet_flash_light;

  // The tyre collision unit: front tyre width / 10 and height / 4.
  double _collisionBoxTire = 0;
  double _collisionBoxTireHeight = 0;

  // Store-mode idle bounce and flash-light blink.
  int32_t ShakeTime = 6;
  int32_t flashLightTime = 0;
  int32_t repair_val = 10;
  bool repair_state = false;

 protected:
  // Releases the model body; safe on a car without one.
  void releaseBody();
};

}  // namespace fw
