/*
 * Shows a framed, clipped candidate list with a reward picture, a credited-invitation count and a
 * close button. The constructor only resets the selection and waits; drawGame builds the content
 * once the window is on the stage. From then on dragBy moves the list under the finger and
 * frameStep lets it coast, sharing lastMovedY and touchState. A preview car can be added through
 * buildPreviewCar after its textures load, and both closing and destroy release it.
 */
#include "screens/store/invite/InviteWindow.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/display/TouchEvent.h"
#include "log.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/WindowParts.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/gacha/RewardPopUpPack.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/invite/InviteFriendList.h"
#include "screens/store/invite/InviteListScroll.h"

namespace fw {

void InviteWindow::resetState() {
  g_curInviteCheckCnt = 0;
  g_vecInviteFriend.reset();
  g_InviteWindow = nullptr;
}

std::shared_ptr<InviteWindow> InviteWindow::create(int32_t itemID, int32_t, int32_t) {
  auto window = std::make_shared<InviteWindow>(itemID);
  // Two static pointers now own the window besides the caller; destroy clears both.
  g_InviteWindow = window;
  Assets::inInviteWindow = window;
  return window;
}

InviteWindow::InviteWindow(int32_t itemID) : m_ItemID(itemID) {
  resetSelection(g_vecInviteFriend, true);
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InviteWindow::drawGame);
}

InviteWindow::~InviteWindow() = default;

void InviteWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InviteWindow::drawGame);
  // The flag is not cleared by destroy, so a window builds its content once in its life and a new
  // one is needed to show it again.
  if (built_) return;
  built_ = true;
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  baseImage = parts::image(title, "초대 리스트 테두리", 0, 100);
  addChild(baseImage);
  m_layoutSilde = std::make_shared<InviteFriendList>();
  m_layoutSilde->setY(LIST_START);
  // m_ItemID holds either a shop page number or an item id; page 2 gets its own picture, and page
  // 1 and the item ids share the other.
  m_inviteRewardInfo =
      parts::image(title, m_ItemID == SHOP_PAGE_6 ? "신규가입초대 팻 보상 카운터" : "초대 보상 안내", 10, -90);
  addChild(m_inviteRewardInfo);
  tSp = std::make_shared<engine::Sprite>();
  tSp->setX(-20);
  tSp->setY(10);
  // With tSp at y 10 the list shows from 25 to 200 in the window, which the close button at 182
  // overlaps; the button is added later and so draws on top.
  tSp->setClipRect(engine::Rect{-110, 15, 320, 175});
  tSp->addChild(m_layoutSilde);
  addChild(tSp);
  addEventListener(engine::Event::TOUCH, this, &InviteWindow::onTouch);
  addEventListener(engine::Event::ENTER_FRAME, this, &InviteWindow::frameStep);
  textCheckCnt = parts::text({70, 50, Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF},
                             std::to_string(g_curInviteCheckCnt), 80, 10);
  addChild(textCheckCnt);
  // The player closes the window with this button or the back key; it stands inside the frame's
  // foot, above the shop's bottom strip where the shop's list holds the window.
  bt_close = parts::button(title, "결과창 닫기버튼", 0, 182);
  bt_close->addEventListener(engine::Event::TRIGGERED, this, &InviteWindow::bt_closeTrigger);
  addChild(bt_close);
}

float InviteWindow::listOffset() const { return m_layoutSilde ? m_layoutSilde->y() : 0; }

void InviteWindow::frameStep() {
  if (!visible() || touchState || !m_layoutSilde) return;
  lastMovedY = inviteScroll::slowDown(lastMovedY);
  // Unlike the compact panel, the list may travel the full lastYPos here, with no gap added at the
  // lower end.
  const float lowest = -static_cast<float>(m_layoutSilde->lastYPos);
  m_layoutSilde->setY(inviteScroll::clampCoast(m_layoutSilde->y() + lastMovedY, lowest));
}

void InviteWindow::dragBy(float dy) {
  if (!m_layoutSilde) return;
  touchState = true;
  lastMovedY = dy;
  const float lowest = -static_cast<float>(m_layoutSilde->lastYPos);
  m_layoutSilde->setY(inviteScroll::clampDrag(m_layoutSilde->y() + dy, lowest));
}

void InviteWindow::onTouch(engine::Event& event) { inviteScroll::onTouch(*this, event); }

void InviteWindow::bt_closeTrigger() {
  // destroy clears the static pointers and removeFromParent the parent's hold, so without this
  // reference the window could be freed while this method is still running.
  auto keep = std::static_pointer_cast<InviteWindow>(sharedFromThis());
  resetSelection(g_vecInviteFriend, false);
  releasePreviewCar();
  Assets::playSound("buySelect");
  setVisible(false);
  destroy();
  removeFromParent(true);
  Assets::mAssetPlayerStatMgr->purge();
  // The shop's list is refreshed last, when the window is already out of the display tree and the
  // selection is gone.
  if (Assets::inShop && Assets::inShop->shopItemList) Assets::inShop->shopItemList->updateList();
}

void InviteWindow::popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  popHostRewardAtCentre(*this, itemType, itemId, itemCnt,
                        []() -> engine::DisplayObjectContainer* { return Assets::inShop.get(); });
}

// Needs a window owned by a shared_ptr, because sharedFromThis is used; an item id that is not in
// dic_itemInfo loads nothing.
void InviteWindow::buildPreviewCar() {
  const auto found = StageMgr::dic_itemInfo.find(m_ItemID);
  if (found == StageMgr::dic_itemInfo.end()) return;
  // Car models count from 1 while idx counts from 0, so idx 0 gives model 1.
  const int32_t model = found->second.idx + 1;
  Assets::prepareCarTexture(m_ItemID);
  // The load callback holds the window weakly, so a pending load does not keep a closed window
  // alive.
  const std::weak_ptr<InviteWindow> weak = std::static_pointer_cast<InviteWindow>(sharedFromThis());
  Assets::mAssetCarMgr->loadQueue([weak, model](double ratio) {
    auto self = weak.lock();
    // Progress calls below 1 are ignored. The car is then made only for a window that still exists
    // and is built, and the m_pBasiCar test stops a second load from adding a second car.
    if (ratio < 1 || !self || !self->built_ || self->m_pBasiCar) return;
    auto car = std::make_shared<Car1>(model);
    car->initSprite(CarMgr::curCommonCarData);
    car->setX(0);
    car->setY(-100);
    car->addLayer();
    car->checkSkinFromRepair();
    self->addChild(car);
    self->m_pBasiCar = car;
  });
}

// May be called twice: bt_closeTrigger calls it and then destroy does, and the second call ends at
// the null test, so the texture is unloaded once. The car leaves the display before its texture
// goes.
void InviteWindow::releasePreviewCar() {
  if (!m_pBasiCar) return;
  m_pBasiCar->setVisible(false);
  m_pBasiCar->delLayer();
  m_pBasiCar->removeCarSprite();
  m_pBasiCar->removeFromParent(true);
  m_pBasiCar = nullptr;
  Assets::unloadCarTexture(m_ItemID);
}

void InviteWindow::destroy() {
  removeEventListeners(engine::Event::ENTER_FRAME);
  parts::drop(textCheckCnt);
  if (m_layoutSilde) m_layoutSilde->destroy();
  parts::drop(m_layoutSilde);
  parts::drop(tSp);
  parts::drop(bt_close);
  releasePreviewCar();
  // The pointers are cleared only if they still name this window; a newer window registered by
  // create keeps its place.
  if (g_InviteWindow.get() == this) g_InviteWindow = nullptr;
  if (Assets::inInviteWindow.get() == this) Assets::inInviteWindow = nullptr;
}

}  // namespace fw
