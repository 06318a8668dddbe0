// The pet that rides on the current car. It loads its own pack, draws its five action pictures,
// reads its item's skills and writes the run values through which they act: a chance of bonus bullet
// damage, extra coins per drop, extra experience, a coin magnet, easier sticky-bomb shaking, damped
// steering. In a run the car ticks it once a frame; every 6000 ms it may start a timed buff.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
class Sound;
}  // namespace engine

namespace fw {

class Pat : public engine::Sprite {
 public:
  static constexpr int32_t ACTION_IDLE = 0;
  static constexpr int32_t ACTION_DAMAGED = 1;
  static constexpr int32_t ACTION_BUFF = 2;
  static constexpr int32_t ACTION_WIN = 3;
  static constexpr int32_t ACTION_TURNEL = 4;
  static constexpr int32_t UNLIMITED = 2147483647;

  // The bullet pet's bonus damage; 0 without such a pet.
  static inline int32_t g_patBuffDamage = 0;
  // A coin pet's extra coins per drop, lowest and highest, by its enchant number (1 to 11 occur).
  static constexpr std::array<int32_t, 13> m_arrBuffCoinMin = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
  static constexpr std::array<int32_t, 13> m_arrBuffCoinMax = {1, 2, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 11};
  // The coin bounds of an enchant number and a record's coinGetPlus; 0, 0 without a table entry
  // (a pet the inventory does not hold has enchant number -1).
  static std::array<int32_t, 2> coinBounds(int32_t enchant, int32_t coinGetPlus);

  // Starts loading the pet's pack; the pet draws itself once it has loaded (numbers 1 to 10).
  explicit Pat(int32_t patNum);

  // Shows an action; ignored until the pet is drawn, and damaged, buff and win also in the tunnel.
  void setAction(int32_t action, int32_t continueTime = UNLIMITED);
  // One frame of the pet: the buff roll and the end of timed actions.
  void update();
  void destroy();

  int32_t m_patNumberIdx = 0;
  bool _resourceLoadComlete = false;
  int32_t m_curAction = ACTION_IDLE;
  int32_t m_continueActionTime = UNLIMITED;
  int32_t m_startActionTime = 0;
  int32_t m_buffTime = 0;
  int32_t m_addBulletPower = 0, m_addGetCoin = 0, m_addHpUp = 0, m_addGetExp = 0, m_coinGetEasySkill = 0,
          m_c4easyDestroy = 0, m_carSpeed = 0;
  int32_t m_enchant = 0;

 private:
  void draw();
  void clearActionValues();
  void applySkills(bool buffStart);

  std::shared_ptr<engine::MovieClip> m_mvIdle, m_mvBuff;
  std::shared_ptr<engine::Image> m_imgDamaged, m_imgWin, m_imgTurnel;
  std::shared_ptr<engine::Sound> patSound;
  // Dropped by destroy: a load that completes later finds it gone and draws nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fw
