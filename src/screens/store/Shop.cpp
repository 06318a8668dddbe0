/*
 * Builds the shop when it joins the stage, then runs it from two sources: stage touches that drag
 * the list layer and a frame handler that lets it glide on. Both place the layer through
 * clampOffset and share lastMovedY and touchState, the flag that holds the glide back. A tab swaps
 * in a new ShopItemList, and a purchase request opens the confirmation, which blocks tabs and
 * scrolling while it shows. Leaving hides the shop and hands over to the garage, so init() must
 * refresh it on its return; destroy() takes it apart for good.
 */
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"

#include <algorithm>

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/Store.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {
namespace {

// The index ties everything together: entry i labels tab i, which opens ShopItemList::create(i).
// kShortcuts follows the same order but has four entries, so page 4 has no shortcut.
const char* const kTabs[] = {"상점-카테고리-1차", "상점-카테고리-2드라이버", "상점-카테고리-3보조", "상점-카테고리-4펫",
                             "상점-카테고리-5코인"};
const char* const kShortcuts[] = {"상점 뽑기이동버튼-자동차", "상점 뽑기이동버튼-드라이버", "상점 뽑기이동버튼-보조",
                                  "상점 뽑기이동버튼-펫"};

std::shared_ptr<engine::Image> titleImage(const std::string& name, float x, float y) {
  auto image = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
  image->setX(x);
  image->setY(y);
  return image;
}

}  // namespace

// Building waits for the stage, since build() listens on it and shared_from_this() cannot be used
// inside a constructor.
Shop::Shop() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Shop::onAddedToStage); }

double Shop::decayGlide(double speed) {
  if (speed > GLIDE_DECAY) return speed - GLIDE_DECAY;
  if (speed < -GLIDE_DECAY) return speed + GLIDE_DECAY;
  return 0;
}

// With lastYpos 900, a drag (bottom 370) stops at -530 and the glide (bottom 350) at -550. With
// lastYpos 200 the drag's lower bound would be 170, above TOP_Y, so the layer stays at 60.
float Shop::clampOffset(float y, float bottom, int32_t lastYpos) {
  if (y > TOP_Y) return TOP_Y;
  const float lowest = bottom - static_cast<float>(lastYpos);
  // On a page of few rows the lower bound lies above the top one; the page then stays at its top.
  if (y < lowest) return std::min(lowest, TOP_Y);
  return y;
}

void Shop::onAddedToStage() {
  // Dropping the listener first keeps a later return to the stage from building everything a
  // second time.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Shop::onAddedToStage);
  Assets::inShop = std::static_pointer_cast<Shop>(shared_from_this());
  build();
}

void Shop::build() {
  // The order of the addChild calls is the stacking order: the list goes in before the top
  // picture, the tabs and the bottom strip so that rows scroll beneath them, and the purchase
  // confirmation goes in last to lie over everything.
  shopLayer = std::make_shared<engine::Sprite>();
  shopLayer->setX(160);
  shopLayer->setY(270);
  addChild(shopLayer);

  shopItemListLayer = std::make_shared<engine::Sprite>();
  shopItemListLayer->setName("shop list");
  shopItemListLayer->setX(80);
  shopItemListLayer->setY(TOP_Y);
  addChild(shopItemListLayer);
  curItemListPage = 0;
  shopItemList = ShopItemList::create(0);
  shopItemListLayer->addChild(shopItemList);

  img_topBg = titleImage("상점위UI", 0, 0);
  addChild(img_topBg);

  for (int32_t i = 0; i < 5; ++i) {
    auto tab = std::make_shared<engine::MovieButton>(Assets::mAssetsGlobal->getTextures(kTabs[i]));
    Assets::setCenterBt(tab.get());
    // Centres fall at 32, 96, 160, 224 and 288, so five tabs of 64 px fill a width of 320.
    tab->setX(static_cast<float>(32 + 64 * i));
    // below the neon sign that heads the shop, above the header's foot at y 68
    tab->setY(52);
    tab->setName(std::string("tab ") + std::to_string(i));
    tab->addEventListener(engine::Event::TRIGGERED, this, [this, i](engine::Event&) { onTriggerShopPage(i); });
    vecButton.push_back(tab);
    addChild(tab);
  }
  img_saleSticker = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("상점버튼 이벤트딱지"));
  Assets::setCenterImage(img_saleSticker.get());
  img_saleSticker->setScale(0.6f);
  img_saleSticker->setX(20);
  img_saleSticker->setY(-12);
  img_saleSticker->setVisible(false);
  // As a child of the last tab, the sticker is placed relative to that tab; init() decides whether
  // it shows.
  vecButton[4]->addChild(img_saleSticker);

  img_bottomStrip = titleImage("상점하단 스크롤", 0, 450);
  addChild(img_bottomStrip);

  bt_exit = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture("exit 버튼"));
  Assets::setCenterBt(bt_exit.get());
  bt_exit->setX(40);
  bt_exit->setY(490);
  bt_exit->setName("exit");
  bt_exit->addEventListener(engine::Event::TRIGGERED, this, &Shop::button_rulletexitTrigger);
  addChild(bt_exit);

  // The draw-wheel shortcuts are made but never placed on the screen.
  for (int32_t i = 0; i < 4; ++i) {
    auto shortcut = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture(kShortcuts[i]));
    Assets::setCenterBt(shortcut.get());
    shortcut->setX(80);
    shortcut->setY(465);
    shortcut->setVisible(false);
    shortcut->addEventListener(engine::Event::TRIGGERED, this, [this, i](engine::Event&) { onTriggerGachaShop(i); });
    vecGachaBt.push_back(shortcut);
  }
  bt_gachaItemBox = std::make_shared<gachaBoxItem>(gachaBoxItem::ENTRY);
  bt_gachaItemBox->setX(120);
  bt_gachaItemBox->setY(490);

  mv_leonH = std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("leonH"), 2);
  Assets::setCenterMC(mv_leonH.get());
  mv_leonH->setX(160);
  mv_leonH->setY(65);
  // The neon sign heading the shop; its picture's clear part lies over the tabs, which take the touch.
  mv_leonH->setTouchable(false);
  addChild(mv_leonH);
  // The juggler advances the clip, so destroy() has to take it out again.
  engine::Juggler::defaultJuggler()->add(mv_leonH);
  mv_leonH->play();

  checkBuyWindow = std::make_shared<BuyWindow>();
  checkBuyWindow->setX(160);
  checkBuyWindow->setY(260);
  checkBuyWindow->setVisible(false);
  addChild(checkBuyWindow);

  // Frame 1 marks the chosen tab. This matches page 0, created above without going through
  // onTriggerShopPage.
  vecButton[0]->setFrame(1);
  for (size_t i = 1; i < vecButton.size(); ++i) vecButton[i]->setFrame(0);

  // The shop follows touches anywhere on the stage, over the bottom bar too.
  if (engine::Stage* top = stage()) {
    top->addEventListener(engine::Event::TOUCH, this, &Shop::onTouch);
    // The stage is remembered weakly, so destroy() can remove the touch listener from that same
    // stage without keeping it alive.
    touchStage_ = top->shared_from_this();
  }
  addEventListener(engine::Event::ENTER_FRAME, this, &Shop::onEnterFrame);
}

bool Shop::buyWindowShown() const { return checkBuyWindow && checkBuyWindow->visible(); }

// Brings back whatever may have changed while the shop was hidden: the rows, the box counts, the
// sale sticker, and the exit button, which onBuyWindow switches off.
void Shop::init() {
  if (shopItemList) shopItemList->updateList();
  Assets::curScreen = 5;
  if (bt_exit) bt_exit->setEnabled(true);
  if (Assets::inCashWindow) {
    Assets::inCashWindow->init();
    Assets::inCashWindow->updateGameTicket();
  }
  updateGachaBadge();
  if (img_saleSticker) img_saleSticker->setVisible(Assets::g_discountEvent1 == 1);
  // A reward pop-up the wheel left open goes.
  if (Assets::inUpgradeShop && Assets::inUpgradeShop->_shopCircle) {
    if (auto& popup = Assets::inUpgradeShop->_shopCircle->m_popWindowRewardGacha) {
      popup->destroy();
      popup->removeFromParent(true);
      popup = nullptr;
    }
  }
}

// Does nothing while the purchase confirmation shows. Otherwise the old page is destroyed before
// its replacement is made, and tab frames and shortcut visibility are set to match idx. Choosing
// the current tab again also rebuilds its page and returns it to _y.
void Shop::onTriggerShopPage(int32_t idx, int32_t _y) {
  if (buyWindowShown() || !shopItemListLayer) return;
  if (shopItemList) {
    shopItemList->destroy();
    shopItemList->removeFromParent(true);
  }
  curItemListPage = idx;
  shopItemList = ShopItemList::create(idx);
  shopItemListLayer->setY(static_cast<float>(_y));
  // Holds the frame handler off the new page until the end of a touch clears the flag.
  touchState = true;
  shopItemListLayer->addChild(shopItemList);
  shopItemList->updateList();
  for (size_t i = 0; i < vecButton.size(); ++i) vecButton[i]->setFrame(static_cast<int32_t>(i) == idx ? 1 : 0);
  for (size_t i = 0; i < vecGachaBt.size(); ++i) vecGachaBt[i]->setVisible(static_cast<int32_t>(i) == idx);
}

void Shop::onBuyWindow(int32_t buyItemID) {
  if (!checkBuyWindow) return;
  // A second request while the window shows changes nothing.
  if (checkBuyWindow->visible()) return;
  // The window is filled while still hidden and shown last. Exit is disabled along with it, so the
  // player cannot leave the shop with a purchase pending; init() or enabledRulletBt(true) gives
  // the button back.
  checkBuyWindow->attachHighlightTurn();
  checkBuyWindow->createWindow(buyItemID);
  if (bt_exit) bt_exit->setEnabled(false);
  checkBuyWindow->setVisible(true);
}

// Reloads the picture pack first and opens the window from the load's callback. The item is kept
// in m_inviteItem and read there, so if another request comes in before loading ends, the later
// item is the one shown.
void Shop::onInviteWindow(int32_t itemid) {
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  m_inviteItem = itemid;
  // Loading may outlast the shop. The weak pointer lets the callback find out and stop, where a
  // strong one would keep a destroyed shop alive.
  const std::weak_ptr<Shop> weak = std::static_pointer_cast<Shop>(shared_from_this());
  Assets::mAssetPlayerStatMgr->loadQueue([weak](double ratio) {
    // The callback also reports progress; the window is made once the ratio reaches 1.
    if (ratio < 1) return;
    auto self = weak.lock();
    if (!self) return;
    if (self->m_inviteWindow) {
      self->m_inviteWindow->destroy();
      self->m_inviteWindow->removeFromParent(true);
    }
    self->m_inviteWindow = InviteWindow::create(self->m_inviteItem, 0, 0);
    self->m_inviteWindow->setX(Assets::stageWCenter);
    self->m_inviteWindow->setY(Assets::stageHCenter);
    self->addChild(self->m_inviteWindow);
  });
}

void Shop::updateGachaBadge() {
  if (!shopItemList) return;
  const auto& boxes = gachaMgr::g_vecHaveGachaBox;
  // A box kind with no entry in the list counts as 0, so a short or empty list clears the badges.
  const auto count = [&](size_t i) { return i < boxes.size() ? boxes[i] : 0; };
  // While the box screen is open its buttons take the counts instead of row -99.
  if (const auto& boxScreen = Assets::inGachaShop) {
    for (size_t i = 0; i < 3; ++i) boxScreen->setGachaBoxBadge(static_cast<int32_t>(i), count(i));
  } else if (const auto boxRow = shopItemList->row(ShopItem::BOX_ROW)) {
    for (size_t i = 0; i < 3; ++i) boxRow->setGachaBoxBadge(static_cast<int32_t>(i), count(i));
  }
  // This row carries the first box kind's count, whichever branch ran above.
  if (const auto goldPack = shopItemList->row(1007)) goldPack->setGachaBoxBadge(0, count(0));
}

void Shop::enabledRulletBt(bool val) {
  if (bt_exit) bt_exit->setEnabled(val);
}

void Shop::button_rulletexitTrigger() {
  Assets::playSound("buySelect");
  // A row's details pop-up belongs to the shop: it does not follow the player out.
  ItemExplainWindow::closeOpen();
  // The shop is hidden, not destroyed, so its page and scroll position are still there on the next
  // visit.
  setVisible(false);
  if (Assets::inStore) {
    Assets::inStore->setVisible(true);
    Assets::inStore->addLayer();
  }
}

void Shop::onTriggerGachaShop(int32_t idx) {
  ItemExplainWindow::closeOpen();
  setVisible(false);
  if (Assets::inStore) Assets::inStore->button_InGachaTrigger(idx);
}

bool Shop::touchesIgnored() const {
  // Touches are also ignored while a row's invitation window shows, or the reward pop-up of row -99
  // or row 1007.
  if (!visible() || buyWindowShown() || !shopItemList || !shopItemList->vec_ShopCarList) return true;
  if (m_inviteWindow && m_inviteWindow->visible()) return true;
  for (const int32_t id : {ShopItem::BOX_ROW, 1007}) {
    const auto row = shopItemList->row(id);
    if (row && row->m_popWindowRewardGacha && row->m_popWindowRewardGacha->visible()) return true;
  }
  return false;
}

void Shop::onTouch(engine::Event& e) {
  // Checked for every event, so a pop-up that opens in the middle of a drag stops the scrolling at
  // once.
  if (touchesIgnored()) return;
  const auto* event = e.as<engine::TouchEvent>();
  if (!event || event->touches().empty()) return;
  // Scrolling follows the first touch of the event; further fingers have no effect.
  const engine::Touch& touch = event->touches().front();
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // A new touch halts a running glide, and a plain tap leaves no speed behind.
      lastMovedY = 0;
      break;
    case engine::TouchPhase::Moved: {
      const float dy = touch.globalY - touch.previousGlobalY;
      // The last movement before release becomes the starting speed of the glide.
      lastMovedY = dy;
      touchState = true;
      shopItemListLayer->setY(clampOffset(shopItemListLayer->y() + dy, DRAG_BOTTOM, shopItemList->lastYpos));
      break;
    }
    case engine::TouchPhase::Ended:
      // Hands the layer over to onEnterFrame, which carries on from lastMovedY.
      touchState = false;
      break;
    default:
      break;
  }
}

void Shop::onEnterFrame() {
  if (!visible() || touchState || !shopItemList || !shopItemListLayer) return;
  // The speed drops before it is applied: a last movement of 1 px gives steps of about 0.8, 0.6,
  // 0.4 and 0.2, roughly 2 px in all.
  lastMovedY = decayGlide(lastMovedY);
  const float y = static_cast<float>(shopItemListLayer->y() + lastMovedY);
  shopItemListLayer->setY(clampOffset(y, GLIDE_BOTTOM, shopItemList->lastYpos));
}

// Parts are destroyed while still attached, then listeners go, then the children. The tabs' and
// shortcuts' handlers capture this shop, so they must be removed before it goes away.
void Shop::destroy() {
  ItemExplainWindow::closeOpen();
  const auto& clock = engine::Juggler::defaultJuggler();
  if (mv_leonH) clock->remove(mv_leonH.get());
  if (shopItemList) shopItemList->destroy();
  if (checkBuyWindow) checkBuyWindow->destroy();
  if (bt_gachaItemBox) bt_gachaItemBox->destroy();
  bt_gachaItemBox = nullptr;
  if (m_inviteWindow) m_inviteWindow->destroy();
  m_inviteWindow = nullptr;
  if (const auto top = touchStage_.lock()) top->removeEventListener(engine::Event::TOUCH, this, &Shop::onTouch);
  touchStage_.reset();
  removeEventListeners(engine::Event::ENTER_FRAME);
  for (const auto& tab : vecButton) tab->removeEventListeners();
  for (const auto& shortcut : vecGachaBt) shortcut->removeEventListeners();
  vecButton.clear();
  vecGachaBt.clear();
  shopItemList = nullptr;
  checkBuyWindow = nullptr;
  removeChildren(0, -1, true);
  removeFromParent();
  // Comes last because this may be the final reference to the shop. The comparison leaves the
  // entry alone if another shop has registered since.
  if (Assets::inShop.get() == this) Assets::inShop = nullptr;
}

}  // namespace fw
