/*
 * Builds a frame, two highlights and the OK and cancel buttons once, then fills and empties the
 * window for one shop item at a time. createWindow chooses the car, picture and amount by the
 * item's number and starts the stat panel's load, which ends in a callback; destroyWindow takes
 * those parts off and keeps the lasting ones for the next item. m_ItemID ties the steps together:
 * set on opening, read by the callback and by OK, and -1 while the window is empty. Making the
 * window visible and attaching the highlight turn are left to the caller.
 */
#include "screens/store/BuyWindow.h"

#include <algorithm>
#include <numbers>

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "InAppPurchasesAndroidMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/ShopParts.h"
#include "screens/store/gacha/itemExplainSlide.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

constexpr auto centred = &ShopParts::centred;
constexpr auto title = &ShopParts::title;

// The stat panel's clip: x from -110 to 120 and y from -50 to 70 of the window show.
constexpr engine::Rect kPanelClip{-110, -50, 230, 120};

float radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

}  // namespace

int32_t BuyWindow::diamondAmountShown(int32_t coinUp) {
  return Assets::g_hollydayDiscountEvent == 1 ? SocketMgr::holidayDiamonds(coinUp) : coinUp;
}

BuyWindow::BuyWindow() {
  setName("buy window");
  img_frame = centred(title("상점 결재 창"), 0, 0);
  addChild(img_frame);
  // Two copies of one picture lie on the same spot, and frameItemEff turns them opposite ways.
  img_highlight1 = centred(title("상점 하이라이트"), 0, -80);
  img_highlight2 = centred(title("상점 하이라이트"), 0, -80);
  addChild(img_highlight1);
  addChild(img_highlight2);
  bt_ok = std::make_shared<engine::Button>(title("결과창 닫기버튼"));
  Assets::setCenterBt(bt_ok.get());
  bt_ok->setX(0);
  bt_ok->setY(120);
  bt_ok->setName("ok");
  bt_ok->addEventListener(engine::Event::TRIGGERED, this, &BuyWindow::button_okTrigger);
  addChild(bt_ok);
  bt_cancel = std::make_shared<engine::Button>(title("상점 결재OX-X"));
  Assets::setCenterBt(bt_cancel.get());
  bt_cancel->setX(85);
  bt_cancel->setY(-170);
  bt_cancel->setName("cancel");
  bt_cancel->addEventListener(engine::Event::TRIGGERED, this, &BuyWindow::button_cashCancelTrigger);
  addChild(bt_cancel);
}

void BuyWindow::attachHighlightTurn() {
  // Removing the listener first keeps it single when this is called twice; a second one would
  // double the turning speed. destroyWindow drops it, so each opening has to attach it anew.
  removeEventListener(engine::Event::ENTER_FRAME, this, &BuyWindow::frameItemEff);
  addEventListener(engine::Event::ENTER_FRAME, this, &BuyWindow::frameItemEff);
}

void BuyWindow::showPicture(const std::shared_ptr<engine::Texture>& texture) {
  img_item = centred(texture, 0, -85);
  addChild(img_item);
}

void BuyWindow::createWindow(int32_t ItemID) {
  // Filling a visible window would overwrite the pointers to parts that are still its children,
  // and destroyWindow could then no longer remove them.
  if (visible()) return;
  g_BuyWindow = std::static_pointer_cast<BuyWindow>(shared_from_this());
  m_ItemID = ItemID;
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(ItemID);
  if (!item) {
    log("buy window: item " + std::to_string(ItemID) + " is not in the catalogue");
    return;
  }
  const std::string name = STRUCT_ITEM_LIST::text(item->name);
  // The number decides the look: 150 gets a live car, 1200 a picture from the general atlas, and
  // 24 a title-atlas picture. Only the last group can carry an amount.
  if (ItemID >= 100 && ItemID <= 199) {
    initCarLayer();
  } else if (ItemID >= 1000 && ItemID <= 1999) {
    showPicture(Assets::mAssetMgr->getTexture(name));
  } else {
    showPicture(ItemID == 24 && Assets::g_discountEvent1 == 1 ? title("이벤트 상점 상품") : title(name));
    // -1 stands for no amount. Zero still counts as one and is drawn, which happens for a diamond
    // pack outside the holiday table.
    int32_t amount = -1;
    switch (gachaMgr::getItemType(ItemID)) {
      case gachaMgr::key:
        amount = item->keyUp;
        break;
      case gachaMgr::coin:
        amount = item->coinUp;
        break;
      case gachaMgr::diamond:
        amount = diamondAmountShown(item->coinUp);
        break;
      default:
        break;
    }
    if (amount >= 0) {
      img_amountMark = centred(title("상점 코인열쇠루비 x"), -20, 25);
      addChild(img_amountMark);
      text_amount = std::make_shared<engine::TextField>(100, 50, std::to_string(amount),
                                                        Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF);
      Assets::setCenterText(text_amount.get());
      text_amount->setX(20);
      text_amount->setY(25);
      addChild(text_amount);
    }
  }
  loadStatPanel();
}

void BuyWindow::loadStatPanel() {
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  const std::weak_ptr<BuyWindow> weak = std::static_pointer_cast<BuyWindow>(shared_from_this());
  Assets::mAssetPlayerStatMgr->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    auto self = weak.lock();
    // The load may finish after the window was closed, when m_ItemID is -1, or after it was freed,
    // when the weak pointer is empty. Neither case may build a panel.
    if (!self || self->m_ItemID < 0) return;
    self->itemExplainClip = std::make_shared<engine::Sprite>();
    self->itemExplainClip->setName("stat panel");
    self->itemExplainClip->setClipRect(kPanelClip);
    self->addChild(self->itemExplainClip);
    // The panel is not dragged: it stands where every row shows, inside the clip and on the board.
    self->itemExplainPanel = std::make_shared<itemExplainSlide>(self->m_ItemID);
    self->itemExplainClip->addChild(self->itemExplainPanel);
    // The rows are fitted between y = -50 and the higher of the clip's foot (-50 + 120 = 70) and
    // the board's foot, less the foot gap.
    self->itemExplainPanel->setY(self->itemExplainPanel->fittedY(
        kPanelClip.y,
        std::min(kPanelClip.y + kPanelClip.height, itemExplainSlide::kBoardFoot) - itemExplainSlide::kFootGap));
  });
}

void BuyWindow::initCarLayer() { m_pBasiCar = ShopParts::buildLiveCar(*this, m_ItemID, -90, false); }

// Both ways of closing come through here, also for items without a car, when m_pBasiCar is null.
void BuyWindow::delCarLayer() { ShopParts::releaseLiveCar(m_pBasiCar); }

void BuyWindow::frameItemEff() {
  // One degree a frame, so a full turn takes 360 frames. The angle is kept between openings.
  m_highlightRotation += 1;
  img_highlight1->setRotation(radians(m_highlightRotation));
  img_highlight2->setRotation(radians(-m_highlightRotation));
}

void BuyWindow::button_okTrigger() {
  if (!bt_ok->enabled()) return;
  // Disabled at the first tap so that a second cannot order the item twice; destroyWindow enables
  // it again.
  bt_ok->setEnabled(false);
  const std::string productId = InAppPurchasesAndroidMgr::getItemID(m_ItemID);
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(m_ItemID);
  if (!item) return;
  // A price in either game currency sends the order to the server. Only an item with both prices
  // at zero goes on to the store's money purchase.
  if (item->diamondprice != 0 || item->price != 0) {
    if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->SendBuyItem(m_ItemID);
    return;
  }
  // Sold for money: the server hears of it, and the store runs its own purchase; its success
  // reaches the game as the purchase-completed event, which grants the item and closes this window.
  if (Assets::g_pSocketMgr)
    Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_DeveloperPayload,
                                     SocketData{{"buyitemStr", productId}});
  if (Assets::g_inAppPurchasesMgr) Assets::g_inAppPurchasesMgr->purchaseLevelPack(productId);
}

void BuyWindow::button_cashCancelTrigger() {
  Assets::playSound("buyCancel");
  destroyWindow();
}

void BuyWindow::destroyWindow() {
  // The panel is destroyed before the clip that holds it. Both are null if the window closes
  // before the stat pack has loaded.
  if (itemExplainPanel) {
    itemExplainPanel->destroy();
    itemExplainPanel = nullptr;
  }
  if (itemExplainClip) {
    itemExplainClip->removeFromParent(true);
    itemExplainClip = nullptr;
  }
  if (Assets::inShop && Assets::inShop->bt_exit) Assets::inShop->bt_exit->setEnabled(true);
  setVisible(false);
  for (auto* part : {&img_item, &img_amountMark}) {
    if (*part) (*part)->removeFromParent(true);
    *part = nullptr;
  }
  if (text_amount) text_amount->removeFromParent(true);
  text_amount = nullptr;
  bt_ok->setEnabled(true);
  delCarLayer();
  removeEventListeners(engine::Event::ENTER_FRAME);
  if (Assets::inShop && Assets::inShop->shopItemList) Assets::inShop->shopItemList->updateList();
  m_ItemID = -1;
  // The comparison leaves the registration alone if another window holds it.
  if (g_BuyWindow.get() == this) g_BuyWindow = nullptr;
}

void BuyWindow::destroy() {
  delCarLayer();
  // Unlike destroyWindow, this drops listeners of every type and the frame and buttons too, so the
  // window cannot be filled again afterwards.
  removeEventListeners();
  if (g_BuyWindow.get() == this) g_BuyWindow = nullptr;
  removeChildren(0, -1, true);
}

}  // namespace fw
