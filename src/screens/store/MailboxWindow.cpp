/*
 * Draws the mails of the static vec_item_info as a clipped, draggable list of rows and sends the
 * requests that collect them. drawGame builds the rows once, on reaching the stage, so the mails
 * must be in vec_item_info before the window is added. A tap queues a request with the mail
 * number; deleteButtonList takes the row away later, closes the gap and brings the list back
 * within its bounds. Dragging records the finger in onTouchHandler and moves the list in
 * onScreenScrollHandler, on the frames while the finger is down.
 */
#include "screens/store/MailboxWindow.h"

#include <algorithm>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "log.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Store.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

std::shared_ptr<MailboxWindow> MailboxWindow::create() {
  auto window = std::make_shared<MailboxWindow>();
  Assets::inMailWindow = window;
  return window;
}

void MailboxWindow::open() {
  auto window = create();
  window->setX(static_cast<float>(Assets::stageWCenter));
  window->setY(static_cast<float>(Assets::stageHCenter + 70));
  if (Assets::inCashWindow)
    Assets::inCashWindow->addChild(window);
  else
    log("mailbox: no bottom bar to open in");
}

MailboxWindow::MailboxWindow() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &MailboxWindow::drawGame); }

void MailboxWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &MailboxWindow::drawGame);
  if (drawn_ || destroyed_) return;
  drawn_ = true;
  const auto& menu = Assets::mAssetTitleMenuMgr;
  const auto& global = Assets::mAssetsGlobal;

  img_windowBack = std::make_shared<engine::Image>(menu->getTexture("우편함 창"));
  Assets::setCenterImage(img_windowBack.get());
  addChild(img_windowBack);
  windowWidth = img_windowBack->width();
  windowHeight = img_windowBack->height();
  // The window's origin is its centre, so the edges are half the size away. A back 440 px high
  // gives imgContainerY = -220 + 70 = -150 and a view 440 - 140 = 300 px high.
  const float left = -windowWidth / 2 + gapX;
  imgContainerY = -windowHeight / 2 + gapY;

  clip = std::make_shared<engine::Sprite>();
  // The clip stays put while imgContainer slides inside it; a clip on the moving container itself
  // would carry the cut-out along with the rows.
  clip->setClipRect(engine::Rect{left, imgContainerY, windowWidth - 2 * gapX, windowHeight - 2 * gapY});
  addChild(clip);
  imgContainer = std::make_shared<engine::Sprite>();
  imgContainer->setName("mailList");
  imgContainer->setX(left);
  imgContainer->setY(imgContainerY);
  clip->addChild(imgContainer);

  const auto font = Assets::getCoinNumberFont();
  // The rows' listeners hold weak pointers: a strong one to the window, which owns the rows, or to
  // the row itself would form a cycle and neither would be freed.
  const std::weak_ptr<MailboxWindow> weak = std::static_pointer_cast<MailboxWindow>(shared_from_this());
  for (const STRUCT_MAIL_BOX_ITEM_LIST& mail : vec_item_info) {
    const char* picture = nullptr;
    if (mail.giftIndex == DIAMOND_GIFT) picture = "우편함 보석메시지";
    if (mail.giftIndex == KEY_GIFT) picture = "우편함 열쇠메시지";
    // The list ends at the first gift that has no row of its own, whatever follows it.
    if (!picture) break;
    auto row = std::make_shared<engine::Button>(global->getTexture(picture));
    // The first row sets the pitch for the whole list: a height of 40 gives rows 60 px apart.
    // restack must wait until after this, since itemHeight starts at 0.
    if (vec_item_list.empty()) itemHeight = row->height();
    // deleteButtonList finds the row by this name when the mail number comes back.
    row->setName(std::to_string(mail.msgNumber));
    auto sender = std::make_shared<engine::TextField>(100.f, 50.f, mail.name, "Verdana", 13.f, 0x666666);
    sender->setHAlign(engine::HAlign::Left);
    sender->setVAlign(engine::VAlign::Center);
    sender->setY((row->height() - 50) / 2);
    sender->setTouchable(false);
    row->addChild(sender);
    auto quantity = std::make_shared<engine::TextField>(60.f, 60.f, std::to_string(mail.quantity),
                                                        font ? font->name() : std::string("Verdana"), 24.f);
    quantity->setHAlign(engine::HAlign::Center);
    quantity->setVAlign(engine::VAlign::Center);
    quantity->setX(100);
    quantity->setY((row->height() - 60) / 2);
    quantity->setTouchable(false);
    row->addChild(quantity);
    row->addEventListener(engine::Event::TRIGGERED, [weak, r = std::weak_ptr<engine::Button>(row)](engine::Event&) {
      auto self = weak.lock();
      auto button = r.lock();
      if (self && button) self->itemBtTriggeredHandler(button);
    });
    // vec_item_list and rowMails_ run in step, index for index; mailOf depends on it, so both are
    // extended and erased together.
    vec_item_list.push_back(row);
    rowMails_.push_back(mail);
    imgContainer->addChild(row);
  }
  restack();

  if (!vec_item_info.empty()) {
    // As tall as the rows' pitch makes the list, the same as every later arrangement.
    const float height = std::max(static_cast<float>(vec_item_list.size()) * pitch(), windowHeight - 2 * gapY);
    background = std::make_shared<engine::Quad>(windowWidth - 2 * gapX, height, 0xFFFFFF);
    imgContainer->addChildAt(background, 0);
  }
  imgContainer->addEventListener(engine::Event::TOUCH, this, &MailboxWindow::onTouchHandler);

  bt_exit = std::make_shared<engine::Button>(global->getTexture("우편함 닫기버튼"));
  bt_exit->setName("mailClose");
  bt_exit->setX(windowWidth / 2 - bt_exit->width() - 10);
  bt_exit->setY(windowHeight / 2 - bt_exit->height() - 10);
  bt_exit->addEventListener(engine::Event::TRIGGERED, this, &MailboxWindow::exitTriggeredHandler);
  addChild(bt_exit);
  bt_getAll = std::make_shared<engine::Button>(global->getTexture("우편함 모두받기 버튼"));
  bt_getAll->setName("mailGetAll");
  bt_getAll->setX(windowWidth / 2 - bt_getAll->width() - 10);
  bt_getAll->setY(-windowHeight / 2 + 10);
  bt_getAll->addEventListener(engine::Event::TRIGGERED, this, &MailboxWindow::getAllItemHandler);
  addChild(bt_getAll);
}

const STRUCT_MAIL_BOX_ITEM_LIST* MailboxWindow::mailOf(const engine::Button& row) const {
  for (size_t i = 0; i < vec_item_list.size(); ++i)
    if (vec_item_list[i].get() == &row) return &rowMails_[i];
  return nullptr;
}

void MailboxWindow::itemBtTriggeredHandler(const std::shared_ptr<engine::Button>& row) {
  const STRUCT_MAIL_BOX_ITEM_LIST* mail = row ? mailOf(*row) : nullptr;
  if (!mail) return;
  Assets::playSound("buySelect");
  if (Assets::g_pSocketMgr)
    Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_GetAttached,
                                     SocketData{{"msgNumber", mail->msgNumber}});
  restack();
  setArrangeHandler();
}

void MailboxWindow::getAllItemHandler() {
  // The rows present at the tap; the send stack then sends the last row's request first.
  const auto rows = vec_item_list;
  for (const auto& row : rows) itemBtTriggeredHandler(row);
}

void MailboxWindow::exitTriggeredHandler() {
  if (Assets::g_pSocketMgr && Assets::g_pSocketMgr->isSendState) return;
  setVisible(false);
  destroy();
}

// Removes the first row of that name and no other; the break also ends the loop before the shifted
// indices are used. An unknown number removes nothing. With three rows at pitch 60, removing the
// middle one moves the last from 120 up to 60.
void MailboxWindow::deleteButtonList(int32_t msgIdx) {
  const std::string name = std::to_string(msgIdx);
  for (size_t i = 0; i < vec_item_list.size(); ++i) {
    if (vec_item_list[i]->name() != name) continue;
    vec_item_list[i]->removeFromParent(true);
    vec_item_list.erase(vec_item_list.begin() + static_cast<std::ptrdiff_t>(i));
    rowMails_.erase(rowMails_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  restack();
  setArrangeHandler();
}

void MailboxWindow::restack() {
  for (size_t i = 0; i < vec_item_list.size(); ++i) vec_item_list[i]->setY(static_cast<float>(i) * pitch());
}

// With 10 rows at pitch 60 the contents are 600 high; a 300 px view starting at -150 gives -150 -
// (600 - 300) = -450, where the list's end meets the view's bottom edge. Contents exactly as high
// as the view give imgContainerY, so the list can't move.
float MailboxWindow::lowestListY() const {
  const float contents = imgContainer ? imgContainer->height() : 0;
  return imgContainerY - (contents - (windowHeight - 2 * gapY));
}

void MailboxWindow::setArrangeHandler() {
  if (!imgContainer) return;
  // A window drawn from an empty list has no background: there is nothing to size.
  if (background)
    background->setHeight(std::max(static_cast<float>(vec_item_list.size()) * pitch(), windowHeight - 2 * gapY));
  // The order of the two clamps matters. With no rows and no background the contents are 0 high
  // and the lowest position comes out greater than imgContainerY, -150 + 300 = 150; the second
  // clamp then brings the list back to -150.
  const float lowest = lowestListY();
  if (imgContainer->y() < lowest) imgContainer->setY(lowest);
  if (imgContainer->y() > imgContainerY) imgContainer->setY(imgContainerY);
}

void MailboxWindow::onTouchHandler(engine::Event& e) {
  if (!imgContainer) return;
  auto& touch = static_cast<engine::TouchEvent&>(e);
  if (const engine::Touch* began = touch.getTouch(*imgContainer, engine::TouchPhase::Began)) {
    // The finger is measured in global coordinates, since the list it touches moves with it;
    // scrolling_ keeps a second touch from adding the frame listener twice.
    fingerStart_ = fingerNow_ = began->globalY;
    listStart_ = imgContainer->y();
    if (!scrolling_) {
      scrolling_ = true;
      addEventListener(engine::Event::ENTER_FRAME, this, &MailboxWindow::onScreenScrollHandler);
    }
  }
  if (const engine::Touch* moved = touch.getTouch(*imgContainer, engine::TouchPhase::Moved))
    fingerNow_ = moved->globalY;
  if (touch.getTouch(*imgContainer, engine::TouchPhase::Ended) && scrolling_) {
    scrolling_ = false;
    removeEventListener(engine::Event::ENTER_FRAME, this, &MailboxWindow::onScreenScrollHandler);
  }
}

void MailboxWindow::onScreenScrollHandler() {
  if (!imgContainer) return;
  // The distance is taken from the start of the drag, not from the last frame: a finger going from
  // 400 to 340 puts a list that began at -150 at -210, however many frames that took.
  const float d = fingerNow_ - fingerStart_;
  const float lowest = lowestListY();
  const float y = imgContainer->y();
  // Once the list has reached a bound it stays there until the finger crosses back over its start.
  if (d < 0 && y > lowest) imgContainer->setY(std::max(listStart_ + d, lowest));
  if (d > 0 && y < imgContainerY) imgContainer->setY(std::min(listStart_ + d, imgContainerY));
}

void MailboxWindow::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  const auto keep = std::static_pointer_cast<MailboxWindow>(shared_from_this());  // until this returns
  if (Assets::inMailWindow.get() == this) Assets::inMailWindow = nullptr;
  if (Assets::inStore && Assets::inStore->bt_Mailbox) Assets::inStore->bt_Mailbox->setEnabled(true);
  if (scrolling_) removeEventListener(engine::Event::ENTER_FRAME, this, &MailboxWindow::onScreenScrollHandler);
  scrolling_ = false;
  for (auto* o :
       {static_cast<engine::DisplayObject*>(bt_exit.get()), static_cast<engine::DisplayObject*>(bt_getAll.get()),
        static_cast<engine::DisplayObject*>(background.get())})
    if (o) o->removeFromParent(true);
  bt_exit = bt_getAll = nullptr;
  background = nullptr;
  // The list is static and would outlive the window, so it is emptied here; the next window shows
  // no mails until a new list is stored.
  deliteminfo();
  for (auto it = vec_item_list.rbegin(); it != vec_item_list.rend(); ++it) (*it)->removeFromParent(true);
  vec_item_list.clear();
  rowMails_.clear();
  removeChildren(0, -1, true);
  img_windowBack = nullptr;
  clip = imgContainer = nullptr;
  removeFromParent(true);
}

}  // namespace fw
