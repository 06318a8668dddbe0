// The mailbox window: the gift mails the game server holds for the player, one row per diamond or
// car-key gift, collected one at a time or all at once, in a list dragged under the finger.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "struct/STRUCT_MAIL_BOX_ITEM_LIST.h"

namespace fw {

class MailboxWindow : public engine::Sprite {
 public:
  static constexpr int32_t DIAMOND_GIFT = 20;
  static constexpr int32_t KEY_GIFT = 50;

  // A new window, registered as Assets.inMailWindow; it draws itself when first added to the display.
  static std::shared_ptr<MailboxWindow> create();
  // The garage's opening: a new window in the bottom bar, centred, 70 px below the play area's centre.
  static void open();
  MailboxWindow();

  // The mails of the last MailBox reply, in the reply's order.
  static inline std::vector<STRUCT_MAIL_BOX_ITEM_LIST> vec_item_info;
  static void deliteminfo() { vec_item_info.clear(); }

  void drawGame();
  // Removes the row of that mail number (the successful attachment reply).
  void deleteButtonList(int32_t msgIdx);
  void destroy();

  // Tap on a row: asks for its gift; the row stays until the reply.
  void itemBtTriggeredHandler(const std::shared_ptr<engine::Button>& row);
  // Every row present, in list order, as a tap on each.
  void getAllItemHandler();
  // Ignored while the server link awaits a reply.
  void exitTriggeredHandler();

  float gapX = 20;
  float gapY = 70;
  float imgContainerY = 0;
  float itemHeight = 0;
  float windowWidth = 0;
  float windowHeight = 0;
  std::shared_ptr<engine::Image> img_windowBack;
  std::shared_ptr<engine::Sprite> clip;
  std::shared_ptr<engine::Sprite> imgContainer;
  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::Button> bt_exit;
  std::shared_ptr<engine::Button> bt_getAll;
  std::vector<std::shared_ptr<engine::Button>> vec_item_list;

  // The list's position may lie between these two (the lowest first).
  float lowestListY() const;

 private:
  void restack();
  void setArrangeHandler();
  void onTouchHandler(engine::Event& e);
  void onScreenScrollHandler();
  float pitch() const { return itemHeight * 1.5f; }
  const STRUCT_MAIL_BOX_ITEM_LIST* mailOf(const engine::Button& row) const;

  std::vector<STRUCT_MAIL_BOX_ITEM_LIST> rowMails_;  // each row's mail, by row name
  bool drawn_ = false;
  bool destroyed_ = false;
  bool scrolling_ = false;
  float fingerStart_ = 0;
  float fingerNow_ = 0;
  float listStart_ = 0;
};

}  // namespace fw
