// The car-key recharge countdown in the bottom bar: minutes, a colon and seconds until the next key.
// It ticks once per second of the global clock for as long as it exists, shown or hidden, while
// fewer than five slots hold a key, and grants the key when the count passes zero.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class timeSprite : public engine::Sprite {
 public:
  // Only more than this many ms after the last tick counts as the next second.
  static constexpr int32_t TICK_MS = 1000;
  // The key time is saved whenever the countdown value is a multiple of this.
  static constexpr int32_t SAVE_EVERY = 20;

  timeSprite();

  // One frame of the countdown.
  void frameFlowTime();
  void addFlowTimeListener();
  // Detaches every frame handler of the countdown.
  void delFlowTimeListener();
  void destroy();

  std::shared_ptr<engine::TextField> minText;
  std::shared_ptr<engine::TextField> secText;
  std::shared_ptr<engine::Image> colon;
  // The global clock at the last tick.
  int32_t flowTime = 0;

 private:
  void showTime(bool visible);
};

}  // namespace fw
