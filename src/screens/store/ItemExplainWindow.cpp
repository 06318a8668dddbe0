/*
 * Shows one shop item's details in a pop-up built in two stages. create registers the window in
 * g_ItemExplainWindow and queues the explanation pack, and build fills it in when the load
 * completes. From then on frameItemEff turns the highlights each frame, until destroy releases the
 * live car, the children and the pack and unregisters the window.
 */
#include "screens/store/ItemExplainWindow.h"

#include <numbers>

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopParts.h"

namespace fw {
namespace {

constexpr auto centred = &ShopParts::centred;
constexpr auto title = &ShopParts::title;

}  // namespace

std::shared_ptr<ItemExplainWindow> ItemExplainWindow::create(int32_t itemid) {
  auto window = std::make_shared<ItemExplainWindow>(itemid);
  window->setName("item details");
  g_ItemExplainWindow = window;
  const auto& explain = Assets::mAssetsItemExplain;
  explain->enqueuePack(Assets::g_strGlobalLocale == "ko-KR" ? AssetResource::Embeded_ItemExplain_Ko
                                                            : AssetResource::Embeded_ItemExplain_En);
  const std::weak_ptr<ItemExplainWindow> weak = window;
  explain->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    // The load may finish after the pop-up was closed or replaced by another; the weak pointer and
    // the comparison with the registered window keep build from running then.
    if (auto self = weak.lock(); self && g_ItemExplainWindow == self) self->build();
  });
  return window;
}

void ItemExplainWindow::closeOpen() {
  // The local copy keeps the pop-up alive while destroy clears the static pointer.
  if (auto open = g_ItemExplainWindow) {
    open->removeFromParent();
    open->destroy();
  }
  g_ItemExplainWindow = nullptr;
}

void ItemExplainWindow::build() {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(m_itemid);
  if (!item) return;
  const bool car = gachaMgr::getItemType(m_itemid) == gachaMgr::car;
  img_frame = centred(title("shop_description_window"), 0, 0);
  addChild(img_frame);
  bt_close = std::make_shared<engine::Button>(title("shop_description_X"));
  Assets::setCenterBt(bt_close.get());
  bt_close->setY(140);
  bt_close->setName("close");
  bt_close->addEventListener(engine::Event::TRIGGERED, this, &ItemExplainWindow::button_closeTrigger);
  addChild(bt_close);
  img_explain = centred(Assets::mAssetsItemExplain->getTexture(STRUCT_ITEM_LIST::text(item->itemExplain)), 0, 50);
  addChild(img_explain);
  // A car's highlights sit 15 px higher than those of a plain item, -70 against -55, and its live
  // car replaces the still picture.
  const float highlightY = car ? -70 : -55;
  img_highlight1 = centred(title("상점 하이라이트"), 0, highlightY);
  img_highlight2 = centred(title("상점 하이라이트"), 0, highlightY);
  addChild(img_highlight1);
  addChild(img_highlight2);
  if (car) {
    initCarLayer();
  } else {
    img_item = centred(title(STRUCT_ITEM_LIST::text(item->name)), 0, -60);
    addChild(img_item);
  }
  addEventListener(engine::Event::ENTER_FRAME, this, &ItemExplainWindow::frameItemEff);
}

void ItemExplainWindow::initCarLayer() { m_pBasiCar = ShopParts::buildLiveCar(*this, m_itemid, -80, false); }

void ItemExplainWindow::frameItemEff() {
  // One degree a frame: after 90 frames the first highlight stands at pi/2 and the second at
  // -pi/2, and a full turn takes 360 frames.
  m_highlightRotation += 1;
  const auto turn = static_cast<float>(m_highlightRotation * std::numbers::pi / 180.0);
  if (img_highlight1) img_highlight1->setRotation(turn);
  if (img_highlight2) img_highlight2->setRotation(-turn);
}

void ItemExplainWindow::button_closeTrigger() {
  Assets::playSound("buySelect");
  destroy();
}

void ItemExplainWindow::destroy() {
  setVisible(false);
  removeEventListeners();
  ShopParts::releaseLiveCar(m_pBasiCar);
  removeChildren(0, -1, true);
  // The explanation picture draws from this pack, so the pack is emptied after the children are
  // gone.
  Assets::mAssetsItemExplain->purge();
  Assets::mAssetsItemExplain->dispose();
  const auto keep = g_ItemExplainWindow;  // this pop-up may be held only by the pointer
  if (g_ItemExplainWindow.get() == this) g_ItemExplainWindow = nullptr;
  removeFromParent();
}

}  // namespace fw
