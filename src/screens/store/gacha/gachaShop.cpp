/*
 * Lays out the box screen, keeps its badges in step with gachaMgr's owned counts and shows prizes
 * on it. The open screen is published in Assets::inGachaShop from drawGame until destroy, and the
 * static methods reach it through that pointer. A prize goes from showPrize to
 * popWindowRewardGacha, waits for the pop-up's pack to load and is then shown if the screen is
 * still the open one.
 */
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"

#include <string>

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/WindowParts.h"
#include "screens/store/Shop.h"
#include "screens/store/gacha/RewardPopUpPack.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaOpenWindow.h"

namespace fw {

gachaShop::gachaShop() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaShop::drawGame); }

void gachaShop::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaShop::drawGame);
  // Published first because updateBadges, at the end of this method, finds the screen through it.
  // The screen must be owned by a shared_ptr by now.
  Assets::inGachaShop = std::static_pointer_cast<gachaShop>(sharedFromThis());
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  img_safe = parts::image(title, "금고디스플레이", 166, 100);
  img_odds = parts::image(title, "금고확율안내", 160, 330);
  img_safe->setTouchable(false);
  img_odds->setTouchable(false);
  addChild(img_safe);
  addChild(img_odds);
  bt_exit = parts::button(title, "exit 버튼", 40, 490);
  bt_exit->addEventListener(engine::Event::TRIGGERED, this, &gachaShop::button_exitTrigger);
  addChild(bt_exit);
  // Gold stands right, bronze left; each key cost stands under its own box.
  const int32_t cost[4] = {0, gachaMgr::USE_BRONZE_GACHA_NEEDKEY, gachaMgr::USE_SILVER_GACHA_NEEDKEY,
                           gachaMgr::USE_GOLD_GACHA_NEEDKEY};
  // Boxes run right to left, kind 1 at x 240 and kind 3 at 80, while the key loop below runs left
  // to right; that is why cost lists bronze first.
  for (int32_t i = 1; i <= 3; ++i) {
    auto box = std::make_shared<gachaBoxItem>(i);
    box->setX(static_cast<float>(320 - 80 * i));
    box->setY(210);
    addChild(box);
    // Must follow addChild: setBadge does nothing until the box has been drawn.
    box->setBadge(0);
    vecGachaBox.push_back(box);
  }
  for (int32_t i = 1; i <= 3; ++i) {
    auto key = parts::image(title, "car key ", static_cast<float>(80 * i - 15), 270);
    key->setTouchable(false);
    addChild(key);
    vecKeyImg.push_back(key);
    auto number = parts::text({50, 50, Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF}, std::to_string(cost[i]),
                              static_cast<float>(80 * i + 15), 270);
    addChild(number);
    vecKeyCost.push_back(number);
  }
  updateBadges();
}

void gachaShop::updateBadges() {
  if (auto screen = Assets::inGachaShop)
    for (size_t k = 0; k < gachaMgr::g_vecHaveGachaBox.size(); ++k)
      screen->setGachaBoxBadge(static_cast<int32_t>(k), gachaMgr::g_vecHaveGachaBox[k]);
  if (Assets::inShop) Assets::inShop->updateGachaBadge();
}

void gachaShop::setGachaBoxBadge(int32_t boxType, int32_t num) {
  // The index counts from 0, unlike the box kinds, so index 0 is kind 1. After destroy the list is
  // empty and every index is ignored.
  if (boxType < 0 || static_cast<size_t>(boxType) >= vecGachaBox.size()) return;
  vecGachaBox[static_cast<size_t>(boxType)]->setBadge(num);
}

void gachaShop::popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  const std::weak_ptr<gachaShop> weak = std::static_pointer_cast<gachaShop>(sharedFromThis());
  if (itemId != 0) {
    m_popItemType = itemType;
    m_popItemID = itemId;
    m_popItemCnt = itemCnt;
  }
  // The callback reads the item from the members, so if a second prize arrives during the load,
  // the later one is shown. A screen closed in the meantime shows nothing.
  loadRewardPopUpPack(itemId, [weak] {
    auto self = weak.lock();
    if (!self || Assets::inGachaShop != self) return;
    log("gachaShop: reward pop-up for item", self->m_popItemID, "count", self->m_popItemCnt);
    openRewardPopUp(self->m_popWindowRewardGacha, self.get(), self->m_popItemType, self->m_popItemID,
                    self->m_popItemCnt, 160, 240);
  });
}

void gachaShop::showPrize(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  if (auto screen = Assets::inGachaShop) {
    screen->popWindowRewardGacha(itemType, itemId, itemCnt);
    return;
  }
  // Else the shop's box row -99 of the page shown, else the row of pack 1007, shows it; with neither
  // the prize is granted without a pop-up.
  const auto list = Assets::inShop ? Assets::inShop->shopItemList : nullptr;
  if (!list) return;
  if (const auto row = list->row(ShopItem::BOX_ROW))
    row->popWindowRewardGacha(itemType, itemId, itemCnt);
  else if (const auto gold = list->row(1007))
    gold->popWindowRewardGacha(itemType, itemId, itemCnt);
}

void gachaShop::button_exitTrigger() {
  Assets::playSound("buySelect");
  setVisible(false);
  if (auto shop = Assets::inShop) {
    // The entry button hid the shop when it opened this screen, so leaving shows it again.
    shop->setVisible(true);
    shop->init();
  }
  destroy();
  removeFromParent(true);
}

void gachaShop::destroy() {
  // Cleared only if it still names this screen, so that a newer one stays registered.
  if (Assets::inGachaShop.get() == this) Assets::inGachaShop = nullptr;
  parts::drop(img_safe);
  parts::drop(img_odds);
  parts::drop(bt_exit);
  for (auto& box : vecGachaBox) {
    box->destroy();
    box->removeFromParent(true);
  }
  vecGachaBox.clear();
  for (auto& key : vecKeyImg) key->removeFromParent(true);
  for (auto& number : vecKeyCost) number->removeFromParent(true);
  vecKeyImg.clear();
  vecKeyCost.clear();
  if (m_popWindowRewardGacha) parts::drop(m_popWindowRewardGacha);
}

}  // namespace fw
