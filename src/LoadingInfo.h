// The connection-status notice in the middle of the screen: connection lost, connecting or preparing,
// blinking once a second until it has blinked long enough to restart at the title or reconnect.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class LoadingInfo : public engine::Sprite {
 public:
  static constexpr int32_t CONNECT_CLOSE = 0;
  static constexpr int32_t CONNECT_TRY = 1;
  static constexpr int32_t RESOURCE_LOAD = 2;
  // Blinks between two steps of the global clock, in ms.
  static constexpr int32_t BLINK_MS = 1000;

  LoadingInfo();

  // Starts a notice of `type` from zero; a kind other than the three shows nothing.
  void onVisible(int32_t type);
  // Ends any notice and hides everything.
  void offVisible();

  std::shared_ptr<engine::Image> baseWindow;
  std::shared_ptr<engine::Image> connectClose;
  std::shared_ptr<engine::Image> connectTry;
  std::shared_ptr<engine::Image> resourceLoad;
  std::shared_ptr<engine::Image> currentImage;
  int32_t curStateNum = -1;
  int32_t timer = 0;
  int32_t aliveCheckCnt = 0;

 private:
  void onAddedToStage();
  void onBlink();
  static void closeServerSocket();
};

}  // namespace fw
