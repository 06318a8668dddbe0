// The pet that rides on the current car: its number, its current action and the bonus it lends to bullets.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/Sprite.h"

namespace fw {

class Pat : public engine::Sprite {
 public:
  static constexpr int32_t ACTION_IDLE = 0;
  static constexpr int32_t ACTION_DAMAGED = 1;
  static constexpr int32_t ACTION_BUFF = 2;
  static constexpr int32_t ACTION_WIN = 3;
  static constexpr int32_t ACTION_TURNEL = 4;

  // The mounted pet's minimum-power bonus on bullets; 0 without such a pet.
  static inline int32_t g_patBuffDamage = 0;
  // A coin pet's extra coins per pick-up, lowest and highest, by its enchant number (0 to 12).
  static constexpr std::array<int32_t, 13> m_arrBuffCoinMin = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
  static constexpr std::array<int32_t, 13> m_arrBuffCoinMax = {1, 2, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 11};

  explicit Pat(int32_t patNum);

  // Shows an action; ignored until the pet's pictures are drawn.
  void setAction(int32_t action, int32_t continueTime = 2147483647);
  // One frame of the pet; nothing happens until its pictures are drawn.
  void update();
  void destroy();

  int32_t m_patNumberIdx = 0;
  bool _resourceLoadComlete = false;
  int32_t m_curAction = ACTION_IDLE;
  int32_t m_continueActionTime = 2147483647;
  int32_t m_startActionTime = 0;
  int32_t m_buffTime = 0;
};

}  // namespace fw
