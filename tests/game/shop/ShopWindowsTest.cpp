// What the shop shows over its pages: the box buttons and their owned counts (on the box row, the
// gold-box pack and the box screen when it is open), a row's reward pop-up, the invitation windows
// of the invitation pages and of an invitation row, and the purchase window's stat panel.
#include "ShopFixture.h"
#include "gachaMgr.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/gacha/itemExplainSlide.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {
namespace {

using engine::TouchPhase;

class ShopWindows : public ShopTest {
 protected:
  void TearDown() override {
    if (auto s = Assets::inGachaShop) s->destroy();
    ShopTest::TearDown();
  }
  ShopItem& row(int32_t id) { return *shop->shopItemList->row(id); }
  static std::string badge(const gachaBoxItem& box) { return box.text_badgeText->text(); }
  // A drag of 100 px upward; true when the page followed it.
  bool dragMoves() {
    const float before = listY();
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 200, 300);
    touch(TouchPhase::Ended, 200, 200);
    const bool moved = listY() != before;
    shop->shopItemListLayer->setY(Shop::TOP_Y);
    return moved;
  }
};

TEST_F(ShopWindows, BoxButtonsShowTheOwnedBoxesOnTheRowsOrOnTheOpenBoxScreen) {
  gachaMgr::g_vecHaveGachaBox = {2, 1, 0};
  openShop(4);
  auto& boxes = row(ShopItem::BOX_ROW).vecGachaBox;
  ASSERT_EQ(boxes.size(), 3u);
  const float xs[] = {160, 80, 0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i]->m_boxType, static_cast<int32_t>(i) + 1) << "gold, silver, bronze";
    EXPECT_FLOAT_EQ(boxes[i]->x(), xs[i]);
    EXPECT_FLOAT_EQ(boxes[i]->y(), -10);
  }
  ASSERT_EQ(row(1007).vec_gachaBox.size(), 1u);
  EXPECT_EQ(row(1007).vec_gachaBox[0]->m_boxType, gachaMgr::Gold);
  EXPECT_TRUE(row(1006).vec_gachaBox.size() == 1 && row(1005).vec_gachaBox.size() == 1) << "every box pack";
  EXPECT_EQ(badge(*boxes[0]), "2");
  EXPECT_EQ(badge(*boxes[1]), "1");
  EXPECT_EQ(badge(*boxes[2]), "0");

  gachaMgr::g_vecHaveGachaBox = {5, 4, 3};
  shop->updateGachaBadge();
  EXPECT_EQ(badge(*boxes[0]), "5");
  EXPECT_EQ(badge(*boxes[2]), "3");
  EXPECT_EQ(badge(*row(1007).vec_gachaBox[0]), "5") << "the gold pack shows the gold count";

  // With the box screen open its buttons take the counts and the box row keeps its own.
  auto screen = std::make_shared<gachaShop>();
  stage->addChild(screen);
  ASSERT_EQ(Assets::inGachaShop, screen);
  gachaMgr::g_vecHaveGachaBox = {7, 6, 9};
  shop->updateGachaBadge();
  ASSERT_EQ(screen->vecGachaBox.size(), 3u);
  EXPECT_EQ(badge(*screen->vecGachaBox[0]), "7");
  EXPECT_EQ(badge(*screen->vecGachaBox[2]), "9");
  EXPECT_EQ(badge(*boxes[0]), "5");
  EXPECT_EQ(badge(*row(1007).vec_gachaBox[0]), "7");

  // The entry to the box screen is made but never placed on the screen.
  ASSERT_TRUE(shop->bt_gachaItemBox);
  EXPECT_EQ(shop->bt_gachaItemBox->m_boxType, gachaBoxItem::ENTRY);
  EXPECT_EQ(shop->bt_gachaItemBox->parent(), nullptr);
  EXPECT_FLOAT_EQ(shop->bt_gachaItemBox->x(), 120);
  EXPECT_FLOAT_EQ(shop->bt_gachaItemBox->y(), 490);
}

TEST_F(ShopWindows, ARowsRewardPopUpStandsOnTheShopAndHoldsThePageStill) {
  openShop(4);
  ASSERT_TRUE(dragMoves());
  for (const int32_t id : {ShopItem::BOX_ROW, 1007}) {
    SCOPED_TRACE(id);
    auto& r = row(id);
    r.popWindowRewardGacha(gachaMgr::diamond, 20, 10);
    frames(3);
    const auto first = r.m_popWindowRewardGacha;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), shop.get()) << "on the shop, not on the row";
    EXPECT_FLOAT_EQ(first->x(), 160);
    EXPECT_FLOAT_EQ(first->y(), 240);
    EXPECT_FALSE(dragMoves());
    // The next prize replaces it.
    r.popWindowRewardGacha(gachaMgr::diamond, 20, 30);
    frames(3);
    ASSERT_TRUE(r.m_popWindowRewardGacha);
    EXPECT_NE(r.m_popWindowRewardGacha, first);
    EXPECT_EQ(first->parent(), nullptr);
    // Closed, it stays hidden and held, and the page scrolls again.
    r.m_popWindowRewardGacha->bt_closeTrigger();
    EXPECT_TRUE(r.m_popWindowRewardGacha);
    EXPECT_TRUE(dragMoves());
  }
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

TEST_F(ShopWindows, TheInvitationPagesHoldTheirWindowUntilThePageChanges) {
  openShop(5);
  const auto page5 = shop->shopItemList->m_inviteWindow;
  ASSERT_TRUE(page5);
  EXPECT_EQ(page5->m_ItemID, InviteWindow::SHOP_PAGE_5);
  EXPECT_EQ(page5->parent(), shop->shopItemList.get());
  EXPECT_FLOAT_EQ(page5->x(), 80);
  EXPECT_FLOAT_EQ(page5->y(), 180);
  EXPECT_EQ(Assets::inInviteWindow, page5);
  EXPECT_FALSE(shop->shopItemList->vec_ShopItem) << "no rows on an invitation page";

  shop->onTriggerShopPage(6);
  const auto page6 = shop->shopItemList->m_inviteWindow;
  ASSERT_TRUE(page6);
  EXPECT_EQ(page6->m_ItemID, InviteWindow::SHOP_PAGE_6);
  EXPECT_EQ(page5->parent(), nullptr) << "the page change removed the old page's window";
  EXPECT_EQ(Assets::inInviteWindow, page6);

  shop->onTriggerShopPage(0);
  EXPECT_EQ(page6->parent(), nullptr);
  EXPECT_EQ(Assets::inInviteWindow, nullptr);
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

TEST_F(ShopWindows, ARowsInvitationWindowHoldsThePageStillAndItsCloseRefreshesThePage) {
  openShop(1);
  ASSERT_TRUE(dragMoves());
  shop->onInviteWindow(203);
  frames(3);
  const auto first = shop->m_inviteWindow;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_ItemID, 203);
  EXPECT_EQ(first->parent(), shop.get());
  EXPECT_FLOAT_EQ(first->x(), 160);
  EXPECT_FLOAT_EQ(first->y(), 240);
  EXPECT_EQ(shop->getChildIndex(first.get()), shop->numChildren() - 1) << "on top of the shop";
  EXPECT_FALSE(dragMoves());

  shop->onInviteWindow(204);
  frames(3);
  ASSERT_TRUE(shop->m_inviteWindow);
  EXPECT_EQ(shop->m_inviteWindow->m_ItemID, 204);
  EXPECT_EQ(first->parent(), nullptr) << "the earlier window went";

  // A driver won meanwhile is off sale once the window closes and refreshes the page.
  gachaMgr::itemGet(gachaMgr::driver, 203, 1);
  EXPECT_TRUE(row(203).bt_buy->enabled());
  shop->m_inviteWindow->bt_closeTrigger();
  EXPECT_FALSE(row(203).bt_buy->enabled());
  EXPECT_TRUE(dragMoves());
}

TEST_F(ShopWindows, ThePurchaseWindowShowsTheItemsStatPanelInItsClip) {
  LevelMgr::g_CashMoney = 100000;
  openShop(1);
  shop->onBuyWindow(201);
  frames(3);
  const auto& window = *shop->checkBuyWindow;
  ASSERT_TRUE(window.itemExplainClip && window.itemExplainPanel);
  EXPECT_EQ(window.itemExplainPanel->m_itemID, 201);
  EXPECT_EQ(window.itemExplainPanel->parent(), window.itemExplainClip.get());
  EXPECT_FLOAT_EQ(window.itemExplainPanel->x(), 0);
  EXPECT_FLOAT_EQ(window.itemExplainPanel->y(), 0);
  EXPECT_FALSE(window.itemExplainPanel->vecStat.empty()) << "the panel built its rows on the stage";
  shop->checkBuyWindow->button_cashCancelTrigger();
  EXPECT_FALSE(shop->checkBuyWindow->itemExplainPanel);
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

}  // namespace
}  // namespace fw
