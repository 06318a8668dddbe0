/*
 * Builds the framed invitation offer once the window reaches the stage and carries out its two
 * ways out. The give-up button hands over to the Game object; bt_okTrigger, the confirm step,
 * tears the window down, hides the garage and the map, and puts the shop on page 6.
 * g_firstinviteWin, set by create, holds the window until destroy lets it go.
 */
#include "screens/store/FirstLoginInviteChanceWindow.h"

#include "Assets.h"
#include "Game.h"
#include "screens/Map/MapScreen.h"
#include "screens/WindowParts.h"
#include "screens/store/Shop.h"
#include "screens/store/Store.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"

namespace fw {

std::shared_ptr<FirstLoginInviteChanceWindow> FirstLoginInviteChanceWindow::create() {
  auto window = std::make_shared<FirstLoginInviteChanceWindow>();
  g_firstinviteWin = window;
  return window;
}

FirstLoginInviteChanceWindow::FirstLoginInviteChanceWindow() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &FirstLoginInviteChanceWindow::drawGame);
}

FirstLoginInviteChanceWindow::~FirstLoginInviteChanceWindow() = default;

void FirstLoginInviteChanceWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &FirstLoginInviteChanceWindow::drawGame);
  if (baseWindow) return;
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  baseWindow = parts::image(title, "초대창", 0, -20);
  addChild(baseWindow);
  m_invitePopAttachWindow = InvitePopWindow::create(InvitePopWindow::FIRST_LOGIN);
  // The pivot goes to the panel's middle, so 105, 10 is where its centre lands, not its top-left
  // corner.
  m_invitePopAttachWindow->setPivotX(m_invitePopAttachWindow->width() / 2);
  m_invitePopAttachWindow->setPivotY(m_invitePopAttachWindow->height() / 2);
  m_invitePopAttachWindow->setX(105);
  m_invitePopAttachWindow->setY(10);
  addChild(m_invitePopAttachWindow);
  bt_cancel = parts::button(title, "신규가입포기하기", 0, 130);
  bt_cancel->addEventListener(engine::Event::TRIGGERED, this, &FirstLoginInviteChanceWindow::bt_cancelTrigger);
  addChild(bt_cancel);
}

void FirstLoginInviteChanceWindow::bt_cancelTrigger() {
  if (Assets::myGame) Assets::myGame->button_firstLoginInviteChanceWindowTrigger();
}

void FirstLoginInviteChanceWindow::bt_okTrigger() {
  // destroy clears the static pointer and leaves the parent, which may be the last two owners;
  // this copy keeps the object valid for the second removeFromParent.
  auto keep = sharedFromThis();
  setVisible(false);
  destroy();
  removeFromParent(true);
  if (Assets::inStore) Assets::inStore->setVisible(false);
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  if (auto shop = Assets::inShop) {
    shop->setVisible(true);
    shop->init();
    shop->onTriggerShopPage(6);
  }
}

void FirstLoginInviteChanceWindow::destroy() {
  // A newer window may already be registered, so the pointer is cleared just when it is this one.
  if (g_firstinviteWin.get() == this) g_firstinviteWin = nullptr;
  if (m_invitePopAttachWindow) m_invitePopAttachWindow->destroy();
  m_invitePopAttachWindow = nullptr;
  parts::drop(bt_cancel);
  parts::drop(baseWindow);
  removeFromParent();
}

}  // namespace fw
