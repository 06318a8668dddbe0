// The promotion pop-ups over the garage: a messenger invitation (type 0), social-network friend
// requests (type 1) or a store review (type 2), each with a one-time diamond reward; each is shown
// at most once per device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class EventPopUpWindow : public engine::Sprite {
 public:
  // The offers of types 0, 1 and 2 were shown on this device (saved in "savePopUp").
  static inline bool g_EventPopupState1 = false;
  static inline bool g_EventPopupState2 = false;
  static inline bool g_EventPopupState3 = false;
  // The review text shared through the messenger: six five-star quotes and their source.
  static const std::string PROMOTION_TEXT;
  // The game's title, the label of the messenger message's app button.
  static inline const std::string APP_BUTTON_LABEL = "퐁다루네";

  // A pop-up of that type, registered as Assets.inEventPopUpWindow; it draws itself when added.
  static std::shared_ptr<EventPopUpWindow> create(int32_t type);
  // The garage's choice: the pop-up centred on the stage, above the whole display.
  static void open(int32_t type);
  explicit EventPopUpWindow(int32_t type);

  void drawGame();
  // Clears Assets.inEventPopUpWindow and frees the pictures; the callers take the pop-up off.
  void destroy();
  void onLink();
  void onExit();

  // Closes an open pop-up: hidden, taken off the display and destroyed.
  static void closeOpen();
  // The reward of events 100 (messenger), 109 (friend requests) and 108 (review, opening
  // `reviewLink`): the share, dialog or page, then the diamonds with their reward pop-up, the
  // play-data save and the bar's refresh. Shared with the server's event result.
  static void rewardEvent(int32_t event, const std::string& reviewLink);
  // Diamonds of a promotion: granted as item 20, shown in the garage's reward pop-up.
  static void grantDiamonds(int32_t count);

  int32_t m_windowType = 0;
  std::shared_ptr<engine::Image> img_window;
  std::shared_ptr<engine::Button> bt_link;
  std::shared_ptr<engine::Button> bt_exit;

 private:
  bool drawn_ = false;
  bool destroyed_ = false;
};

}  // namespace fw
