// The one record shared by every car: upgrade levels and prices, fire delay, mounted pet and crew faces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

namespace fw {

class Pat;

class CommonChar {
 public:
  static constexpr int32_t MAX_GUN_STAT = 10;

  // Gun upgrade levels, 0 to MAX_GUN_STAT.
  int32_t price_CurLevel_PistolGun = 0;
  int32_t price_CurLevel_Granade = 0;
  int32_t price_CurLevel_ShotGun = 0;
  int32_t price_CurLevel_MachineGun = 0;

  // Other upgrade tracks.
  int32_t price_CurLevel_bulletMaxCnt = 0;
  int32_t price_CurLevel_bulletPower = 0;
  int32_t price_CurLevel_bulletSpeed = 0;
  int32_t price_CurLevel_energyIncrease = 0;
  int32_t price_CurLevel_granadeMaxCnt = 0;
  int32_t price_CurLevel_granadePower = 0;
  int32_t price_CurLevel_boosterMaxCnt = 0;
  int32_t price_CurLevel_boosterTimeIncrease = 0;
  int32_t price_CurLevel_storeMoneyBank = 0;
  int32_t price_CurLevel_bulletAutoReload = 0;
  int32_t price_CurLevel_granadeUpCnt = 0;
  int32_t price_CurLevel_boosterUpCnt = 0;

  // Special levels, 0 to MAX_SPECIAL_ITEM_STATE.
  int32_t expIncrease_Level = 0;
  int32_t ammor_Level = 0;
  int32_t hpDropSlow_Level = 0;
  int32_t hpIncrease_Level = 0;
  int32_t critical_Level = 0;

  int32_t m_BulletFireDelaySpeed = 150;  // ms, part of every gun's interval
  int32_t m_curPatNum = 0;               // 0 none, else the pet's catalogue index
  std::shared_ptr<Pat> m_pat;

  // Upgrade prices by kind, filled at start-up.
  std::vector<int32_t> price_arr_bulletMaxCnt;
  std::vector<int32_t> price_arr_bulletPower;
  std::vector<int32_t> price_arr_bulletSpeed;
  std::vector<int32_t> price_arr_energyIncrease;
  std::vector<int32_t> price_arr_granadeMaxCnt;
  std::vector<int32_t> price_arr_granadePower;
  std::vector<int32_t> price_arr_boosterMaxCnt;
  std::vector<int32_t> price_arr_boosterTimeIncrease;
  std::vector<int32_t> price_arr_bulletAutoReload;
  std::vector<int32_t> price_arr_storeMoneyBank;
  std::vector<int32_t> price_arr_granadeUpCnt;
  std::vector<int32_t> price_arr_boosterUpCnt;

  // Driver and assistant faces that every car shows; built from the player-car atlas.
  std::shared_ptr<engine::Image> car_char_bright;
  std::shared_ptr<engine::Image> car_char_wink;
  std::shared_ptr<engine::Image> car_char_ang;
  std::shared_ptr<engine::Image> car_char_blackface1;
  std::shared_ptr<engine::Image> car_char_blackface2;
  std::shared_ptr<engine::Image> car_char_dark;
  std::shared_ptr<engine::Image> car_char_asist_bright;
  std::shared_ptr<engine::Image> car_char_asist_blackface1;
  std::shared_ptr<engine::MovieClip> car_char_smile;
  std::vector<std::shared_ptr<engine::Image>> vec_char_AsistSkin;
  std::vector<std::shared_ptr<engine::Image>> vec_char_MainSkin;

  void init();

  // Raise one gun level; false when it is already at the cap.
  bool addPistoalGunStat(int32_t add);
  bool addGranadeStat(int32_t add);
  bool addShotGunStat(int32_t add);
  bool addMachineGunStat(int32_t add);

  void addExpIncreaseStat(int32_t add);
  void addAmmorStat(int32_t add);
  void addHpDropSlowStat(int32_t add);
  void addHpIncreaseStat(int32_t add);
  void addCriticalStat(int32_t add);

  void changeSubWeapon(int32_t LeftId, int32_t RightId);
  void changePat(int32_t patNum);
  void UpdatePat();

  // Texture names of the skin image of an inventory slot (slots 0 and 1 share one picture).
  static int32_t skinSuffix(int32_t slot) { return slot == 0 ? 1 : slot; }

 private:
  static constexpr int32_t MAX_SPECIAL_ITEM_STATE = 10;
  static bool addGunLevel(int32_t& level, int32_t add);
  static void addSpecialLevel(int32_t& level, int32_t add);
};

}  // namespace fw
