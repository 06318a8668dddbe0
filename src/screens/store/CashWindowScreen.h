// The bottom bar along the foot of every menu screen between runs: coins, diamonds, the five car-key
// slots with the extra keys and the recharge countdown, prev and next between the garage and the
// stage map, the key "+" shortcut into the shop and Start, which spends a car key and launches the
// run on the selected stage. It owns the car-key operations and the common refresh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class timeSprite;
class StoreCashButton;

class CashWindowScreen : public engine::Sprite {
 public:
  // Start spends the key this long after the press, on the first frame past it.
  static constexpr int32_t LAUNCH_WAIT_MS = 2000;
  // The shop's list offset for the car keys on page 4.
  static constexpr int32_t SHOP_KEYS_OFFSET = -760;
  // The top of the bar's strip on the stage.
  static constexpr float STRIP_Y = 474;
  // The top of prev, above the strip's left end.
  static constexpr float PREV_Y = STRIP_Y - 54;

  // Registers the bar as Assets.inCashWindow; its parts are built when it reaches the stage.
  static std::shared_ptr<CashWindowScreen> create();
  CashWindowScreen();
  ~CashWindowScreen() override;

  // Shows and hides the buttons for the screen in front.
  void init();
  // What the garage, the map and the shop do for the bar when they come to the front: the layout
  // for the screen and the key row redrawn. Those screens call it themselves once they are built.
  void refreshForScreen();
  // The common refresh after every change of coins, diamonds, keys or the selected stage.
  void updatePriceText();
  void enabledPlayBt(bool val);
  // Shows or hides the bar's cash window; true only when it was hidden and is now shown.
  bool onCashBuyWindow(bool val);
  // The launch step, on the bar's frames after Start.
  void frameGamestart();
  // Frees everything and clears Assets.inCashWindow.
  void destroy();

  // ---- Car keys ----
  // Adds one key (a slot while fewer than five are counted, else an extra key) and saves.
  void chargeGameTicket();
  // Spends one key (an extra key first), may schedule the daily notice, redraws, refreshes, saves.
  void useGameTicket();
  // The launch check: a key is counted and no launch is under way; plays the key clip.
  bool checkGameTicket();
  // Redraws the key row from the state and restarts the countdown.
  void updateGameTicket();
  // The daily bonus-hour notice, scheduled at the first key spent on a day.
  static void scheduleDailyNotice();

  std::shared_ptr<engine::Image> img_bottomCashLayout;
  std::shared_ptr<engine::Image> img_cashSymbol;
  std::shared_ptr<engine::TextField> price_myMoney;
  std::shared_ptr<engine::Image> img_diamondSym;
  std::shared_ptr<engine::TextField> price_diamond;
  std::shared_ptr<engine::MovieClip> mv_game_ticket;
  std::shared_ptr<engine::MovieClip> mv_gold_Key;
  std::array<std::shared_ptr<engine::Image>, 4> img_game_ticket{};
  std::array<std::shared_ptr<engine::Image>, 4> img_gold_key{};
  std::shared_ptr<engine::TextField> extraKeyCnt;
  std::shared_ptr<timeSprite> KeyTimeInfo;
  std::shared_ptr<engine::Button> bt_keyPlus;
  std::shared_ptr<engine::Button> bt_prevBt;
  std::shared_ptr<engine::MovieButton> bt_gameplay;
  std::shared_ptr<engine::MovieButton> bt_goBt;
  std::shared_ptr<engine::Button> bt_GameCenter;
  std::shared_ptr<engine::Image> img_newMsgCnt;
  std::shared_ptr<engine::Image> img_buyWindow;
  std::shared_ptr<engine::Button> bt_cashCancel;
  std::array<std::shared_ptr<StoreCashButton>, 3> storeCashButton{};
  int32_t _gameTicketStartTime = 0;

 private:
  void onAddedToStage();
  void build();
  void button_prevTrigger();
  void button_playTrigger();
  void button_keyPlusTrigger();
  void button_noticeTrigger();
  void button_cashCancelTrigger();
  void runLaunch();
  // Stops the playing slot-0 clip on its last frame.
  void keyClipFrame();
  bool cashWindowShown() const;
  bool built_ = false;
};

}  // namespace fw
