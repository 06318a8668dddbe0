// The shop screen: the drag and glide bounds of a page and the glide's decay, the hold after a page
// switch, buy buttons by ownership, the row labels in their price formats, buy routing, the purchase
// window's contents and the details pop-up.
#include "ShopFixture.h"
#include "gachaMgr.h"

namespace fw {
namespace {

using engine::TouchPhase;

TEST(ShopScroll, GlideDecaysByAFifthOfAPixelAFrameAndStopsNearZero) {
  const struct {
    double speed, next;
  } cases[] = {{5, 4.8}, {0.3, 0.1}, {0.2, 0}, {0.15, 0}, {-0.15, 0}, {-0.2, 0}, {-0.25, -0.05}, {-3, -2.8}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // Steps such as 0.3 - 0.2 are not exact in a double, hence the tolerance.
    EXPECT_NEAR(Shop::decayGlide(c.speed), c.next, 1e-9);
  }
}

// The lower bound is `bottom` minus lastYpos: 370 - 1140 = -770 for a drag, 350 - 1140 = -790 for
// a glide. On a short page that bound rises past the top, as 370 - 180 = 190 does, and then the
// top at 60 must win, or the rows would be pushed down the screen.
TEST(ShopScroll, OffsetsStayBetweenTheTopAndTheLastRowsBound) {
  const struct {
    float y, bottom;
    int32_t lastYpos;
    float clamped;
  } cases[] = {
      {100, Shop::DRAG_BOTTOM, 1140, 60},      // above the top
      {60, Shop::DRAG_BOTTOM, 1140, 60},       // at the top
      {-800, Shop::DRAG_BOTTOM, 1140, -770},   // a drag stops with the last row at screen y 370
      {-800, Shop::GLIDE_BOTTOM, 1140, -790},  // a glide goes 20 px further
      {-780, Shop::GLIDE_BOTTOM, 1140, -780}, {0, Shop::DRAG_BOTTOM, 0, 60},  // an empty page
      {20, Shop::DRAG_BOTTOM, 180, 60},  // three rows: the bound (190) lies above the top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.bottom << " " << c.lastYpos);
    EXPECT_FLOAT_EQ(Shop::clampOffset(c.y, c.bottom, c.lastYpos), c.clamped);
  }
}

TEST_F(ShopTest, ADragStopsAtItsBoundAndAFlickGlidesTwentyPixelsFurther) {
  openShop(0);
  // Ten rows 120 px apart from y 60 put the last one at 1140, so the drag bound below is -770 and
  // the glide bound -790.
  ASSERT_EQ(lastYpos(), 60 + 120 * 9) << "ten cars";
  touch(TouchPhase::Began, 300, 300);
  // A pull of 2000 px is longer than the whole page, so the clamp and not the finger decides where
  // the list stops.
  touch(TouchPhase::Moved, 300 - 2000, 300);
  EXPECT_FLOAT_EQ(listY(), 370.0f - static_cast<float>(lastYpos()));
  // The list already stands at the drag bound, so these 10 px cannot shift it further; the move
  // leaves an upward speed for the glide. The lift that follows has equal positions and adds no
  // movement of its own.
  touch(TouchPhase::Moved, 290 - 2000, 300 - 2000);
  touch(TouchPhase::Ended, 290 - 2000, 290 - 2000);
  frames(2);
  EXPECT_LT(listY(), 370.0f - static_cast<float>(lastYpos())) << "the glide carries on below the drag bound";
  // At 0.2 lost a frame even a speed of 10 is spent within 50 frames, so 60 leave the glide time
  // to finish. Reaching the bound must also clear the speed, which lastMovedY shows.
  frames(60);
  EXPECT_FLOAT_EQ(listY(), 350.0f - static_cast<float>(lastYpos()));
  EXPECT_EQ(shop->lastMovedY, 0);

  // A flick downward glides back, and a touch during the glide stops it at once.
  touch(TouchPhase::Began, 100, 100);
  // Pulling 30 px down from -790 takes the list above the drag bound of -770, so the clamp does
  // not disturb the glide measured next.
  touch(TouchPhase::Moved, 130, 100);
  touch(TouchPhase::Ended, 130, 130);
  frames(5);
  const float gliding = listY();
  // This touch has no move in it: the finger going down must clear the speed by itself, and the
  // list must still be at the noted position five frames later.
  touch(TouchPhase::Began, 200, 200);
  EXPECT_EQ(shop->lastMovedY, 0);
  touch(TouchPhase::Ended, 200, 200);
  frames(5);
  EXPECT_FLOAT_EQ(listY(), gliding);
}

TEST_F(ShopTest, AnOffsetGivenWithAPageHoldsUntilTheFirstLift) {
  openShop(1, CashWindowScreen::SHOP_KEYS_OFFSET);
  // With five rows the last one is at 60 + 120 * 4 = 540, which makes the glide bound 350 - 540 =
  // -190.
  const float glideBound = 350.0f - static_cast<float>(lastYpos());
  // The requested offset has to lie past the bound, or the hold and the clamp would give the same
  // position and the test would prove nothing.
  ASSERT_GT(glideBound, -760.0f) << "five drivers";
  frames(30);
  EXPECT_FLOAT_EQ(listY(), -760.0f) << "no clamp while held after the switch";
  touch(TouchPhase::Began, 300, 300);
  // The finger lifts where it went down, so the jump to the bound in the next frame comes from the
  // end of the hold and not from a drag or glide.
  touch(TouchPhase::Ended, 300, 300);
  frames(1);
  EXPECT_FLOAT_EQ(listY(), glideBound);

  // The first drag after such a switch clamps to the drag bound.
  shop->onTriggerShopPage(1, -760);
  touch(TouchPhase::Began, 300, 300);
  // One pixel of drag is enough to end the hold, without a lift: the list goes from about -760
  // straight to 370 - 540 = -170.
  touch(TouchPhase::Moved, 301, 300);
  EXPECT_FLOAT_EQ(listY(), 370.0f - static_cast<float>(lastYpos()));
}

TEST_F(ShopTest, TouchesAreIgnoredWhileHiddenOrWhileTheBuyWindowShows) {
  LevelMgr::g_CashMoney = 100000;
  openShop(1);
  shop->setVisible(false);
  touch(TouchPhase::Began, 300, 300);
  touch(TouchPhase::Moved, 200, 300);
  // Had the drag counted, the list would have followed it 100 px up to -40, which is within the
  // page's bounds, so a list still at 60 means the touch was ignored.
  EXPECT_FLOAT_EQ(listY(), 60);
  shop->setVisible(true);
  shop->onBuyWindow(201);
  touch(TouchPhase::Moved, 100, 200);
  EXPECT_FLOAT_EQ(listY(), 60);
  // Nor does a tab change the page then.
  shop->onTriggerShopPage(3);
  // The page number and the tab's frame are checked separately, since a refused switch must leave
  // both as they were.
  EXPECT_EQ(shop->curItemListPage, 1);
  EXPECT_EQ(shop->vecButton[1]->currentFrame(), 1);
}

TEST_F(ShopTest, TabsMarkThePageShownAndPagesHoldTheirListsInOrder) {
  openShop(0);
  const struct {
    int32_t page;
    // Just the start of each list is compared, so rows may be added at the end of a page; the size
    // check before std::equal keeps it from reading past a shorter list.
    std::vector<int32_t> firstIds;
  } cases[] = {
      {1, {203, 201, 202, 204, 205}}, {2, {302, 301, 304, 303, 305, 306}}, {3, {404, 401, 403}}, {4, {-99, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    shop->onTriggerShopPage(c.page);
    const auto& ids = shop->shopItemList->vec_ShopList;
    ASSERT_GE(ids.size(), c.firstIds.size());
    EXPECT_TRUE(std::equal(c.firstIds.begin(), c.firstIds.end(), ids.begin()));
    for (int32_t t = 0; t < 5; ++t)
      EXPECT_EQ(shop->vecButton[static_cast<size_t>(t)]->currentFrame(), t == c.page ? 1 : 0);
    // A row's place follows its position in the list and not its id: the second row is at 180 on
    // each of these pages.
    EXPECT_FLOAT_EQ(row(ids[1]).y(), 60 + 120);
  }
  // A page without rows has no lists and logs a bad page number.
  engine::Log::clearRecent();
  shop->onTriggerShopPage(6);
  // Page 6 builds no rows, so its last row position falls back to 0, for which clampOffset gives
  // the top.
  EXPECT_FALSE(shop->shopItemList->vec_ShopCarList);
  EXPECT_EQ(engine::Log::countContaining("initItemListJson ERORR"), 1u);
  EXPECT_EQ(shop->shopItemList->lastYpos, 0);
}

TEST_F(ShopTest, TabsKeepTheirFramesWithoutInput) {
  openShop(2);
  for (int f = 0; f < 300; ++f) {
    frames(1);
    // ASSERT ends the test at the first wrong tab, where EXPECT could repeat the failure for
    // hundreds of frames.
    for (int32_t t = 0; t < 5; ++t)
      ASSERT_EQ(shop->vecButton[static_cast<size_t>(t)]->currentFrame(), t == 2 ? 1 : 0)
          << "tab " << t << ", frame " << f;
  }
}

TEST_F(ShopTest, OwnedCrewIsNotForSaleAtOnceAndOwnedCarsOnceTheirArtHasLoaded) {
  // The driver is granted before the page is built because a row takes its ownership state then;
  // an item won later shows only after the page is refreshed.
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  openShop(1);
  EXPECT_FALSE(row(201).bt_buy->enabled());
  EXPECT_TRUE(row(203).bt_buy->enabled());

  CarMgr::setMyNewCar(105);
  shop->onTriggerShopPage(0);
  // Unlike the crew page, the car page is not final when the switch returns. Button states of cars
  // may be read only once m_carloadComplete is set.
  EXPECT_FALSE(shop->shopItemList->m_carloadComplete) << "the car art loads over frames";
  frames(30);
  ASSERT_TRUE(shop->shopItemList->m_carloadComplete);
  EXPECT_FALSE(row(105).bt_buy->enabled());
  EXPECT_TRUE(row(107).bt_buy->enabled());
  ASSERT_TRUE(row(107).m_pBasiCar);
  EXPECT_TRUE(row(107).m_pBasiCar->bodyBuilt()) << "the live car is drawn from its pack";
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

TEST_F(ShopTest, EveryPageDrawsItsRowsFromTheArtInEveryLocale) {
  openShop(0);
  for (const char* locale : {"ko-KR", "ja-JP", "en-US", "zh-CN", "zh-TW"}) {
    SCOPED_TRACE(locale);
    // Textures of the previous locale must go first, or they could answer for a name that the new
    // pack lacks.
    Assets::mAssetsGlobal->purge();
    load(Assets::mAssetsGlobal, AssetPackCatalogue::locale(locale));
    Assets::g_strGlobalLocale = locale;
    // Holiday and sale are switched together, since they select other pictures for the diamond
    // packs than ordinary days do.
    for (const int32_t holiday : {0, 1})
      for (int32_t page = 0; page <= 6; ++page) {
        // The event values are set before the page switch because rows choose their pictures while
        // they are built.
        Assets::g_hollydayDiscountEvent = holiday;
        Assets::g_discountEvent1 = holiday;
        engine::Log::clearRecent();
        shop->onTriggerShopPage(page);
        // Car art arrives over several frames, so the log is read only after these have passed;
        // clearing it per page ties a missing texture to the page that asked for it.
        frames(20);
        EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u) << "page " << page;
      }
  }
}

TEST_F(ShopTest, TheBackKeyCancelsThePurchaseThenLeavesForTheGarage) {
  openGarage();
  openShop(4);
  // The garage screen is hidden by hand so that its return at the end can be credited to the back
  // key.
  store->setVisible(false);
  row(1).onExplain();
  frames(3);
  // Holding the pop-up here allows its parent to be checked after the global pointer has been
  // cleared.
  const auto details = ItemExplainWindow::g_ItemExplainWindow;
  ASSERT_TRUE(details);
  shop->onBuyWindow(1);
  // The first press is used up by the purchase window; the second, with no purchase open, leaves
  // the shop and takes the details along.
  Assets::onKey();
  EXPECT_FALSE(shop->checkBuyWindow->visible());
  EXPECT_EQ(BuyWindow::g_BuyWindow, nullptr);
  EXPECT_TRUE(shop->visible()) << "the shop stays in front";
  EXPECT_EQ(ItemExplainWindow::g_ItemExplainWindow, details) << "in the shop the back key leaves the details open";
  EXPECT_EQ(details->parent(), stage.get());
  Assets::onKey();
  EXPECT_FALSE(shop->visible());
  EXPECT_TRUE(store->visible());
  EXPECT_EQ(Assets::curScreen, 3);
  EXPECT_EQ(ItemExplainWindow::g_ItemExplainWindow, nullptr) << "the details do not follow the player out";
  EXPECT_EQ(details->parent(), nullptr);
}

TEST_F(ShopTest, TheDetailsPopUpClosesWhenTheShopIsLeftOrTornDown) {
  openGarage();
  const struct {
    const char* way;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*leave)(Shop&);
  } ways[] = {
      {"the exit", [](Shop& s) { s.bt_exit->dispatchEventWith(engine::Event::TRIGGERED, true); }},
      {"a draw-wheel shortcut", [](Shop& s) { s.onTriggerGachaShop(0); }},
      {"the teardown of the menus when a run starts", [](Shop& s) { s.destroy(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    openShop(4);
    row(1).onExplain();
    frames(3);
    const auto details = ItemExplainWindow::g_ItemExplainWindow;
    // The picture shows that the pop-up has finished building, so each way out is tried on a
    // complete window.
    ASSERT_TRUE(details && details->img_explain);
    w.leave(*shop);
    EXPECT_EQ(ItemExplainWindow::g_ItemExplainWindow, nullptr);
    EXPECT_EQ(details->parent(), nullptr);
    // A few more frames make sure that no delayed step puts the pop-up back on the stage.
    frames(3);
    EXPECT_EQ(stage->getChildByName("item details"), nullptr);
    // Each pass opens a new shop, so the old one is taken down here. After the teardown case this
    // is a second call on the same shop, which destroy() has to bear.
    shop->destroy();
  }
  shop.reset();
}

TEST(ShopRowLabels, MoneyPricesAreTheShortestTextOfTheirDouble) {
  // Korean labels add a tenth: 1234 gives 1357.4. The other locales take a thousandth of the
  // amount less 0.01: 55000 gives 54.99. The result is not rounded, so 2100 keeps the binary
  // remainder of 2.1 - 0.01 and reads 2.0900000000000003.
  const struct {
    const char* cash;
    const char* locale;
    const char* label;
  } cases[] = {{"1000", "ko-KR", "1100"},   {"1000", "en-US", "0.99"},
               {"1234", "ko-KR", "1357.4"}, {"2100", "en-US", "2.0900000000000003"},
               {"1100", "ja-JP", "1.09"},   {"55000", "zh-CN", "54.99"},
               {"1100", "ko-KR", "1210"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cash << " " << c.locale);
    EXPECT_EQ(ShopItem::cashLabel(c.cash, c.locale), c.label);
  }
}

TEST_F(ShopTest, RowsLabelTheirPriceAndWhatTheyGrant) {
  LevelMgr::g_inviteAddPower = 2;
  openShop(4);
  const struct {
    int32_t id;
    // The mark beside the price tells its currency: money for pack 1, diamonds for 1007 and coins
    // for 1006.
    std::string label, mark;
  } buttons[] = {{1, "0.99", "달러 표시"},
                 {1007, "13", "스테이지가차별 옆 보석"},
                 {1006, "5000", "상전 코인아이콘"},
                 // the diamond packs the run offers too, at the same prices
                 {24, "0.99", "달러 표시"},
                 {21, "4.99", "달러 표시"},
                 {22, "9.99", "달러 표시"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.id);
    ASSERT_TRUE(row(b.id).bt_buy);
    EXPECT_EQ(row(b.id).bt_buy->text(), b.label);
    EXPECT_EQ(row(b.id).img_priceMark->textureName(), b.mark);
  }
  EXPECT_EQ(row(1).text_amount->text(), "3000");
  EXPECT_FALSE(row(ShopItem::BOX_ROW).bt_buy) << "the box display row sells nothing";
  EXPECT_FALSE(row(ShopItem::BOX_ROW).bt_explain);
}

TEST_F(ShopTest, DiamondPacksShowTheHolidayAmountsAndTheSalePicture) {
  const struct {
    // In the holiday the picture spells out the sum and the text gives the total: 50+50 reads 100,
    // where pack 21 otherwise reads 55. The holiday picture also stands with a sale value of 2,
    // while a sale value of 1 outside the holiday replaces the amount with the event picture.
    int32_t holiday, discount, id;
    const char* picture;  // the amount or event picture
    int32_t amount;       // -1: no amount line
  } cases[] = {{1, 0, 21, "50+50", 100},
               {0, 0, 21, "55", 55},
               {1, 2, 24, "10+10", 20},
               {0, 1, 24, "이벤트 상점 상품 정보", -1},
               {1, 0, 26, "500+500", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " holiday " << c.holiday << " sale " << c.discount);
    Assets::g_hollydayDiscountEvent = c.holiday;
    Assets::g_discountEvent1 = c.discount;
    // The row is built without a shop around it, so the event values set just above are what it
    // reads.
    ShopItem item(c.id);
    ASSERT_TRUE(item.img_amountInfo);
    EXPECT_EQ(item.img_amountInfo->textureName(), c.picture);
    if (c.amount < 0) {
      EXPECT_FALSE(item.text_amount);
    } else {
      ASSERT_TRUE(item.text_amount);
      EXPECT_EQ(item.text_amount->text(), std::to_string(c.amount));
    }
  }
}

// The pictures a row shows, by name, in the order they were added.
std::vector<std::string> pictures(const ShopItem& item) {
  std::vector<std::string> out;
  // Only direct children are looked at; a picture inside a button or another container is not
  // listed.
  for (int32_t i = 0; i < item.numChildren(); ++i)
    if (const auto* image = dynamic_cast<const engine::Image*>(item.getChildAt(i).get()))
      out.push_back(image->textureName());
  return out;
}
bool has(const std::vector<std::string>& names, const std::string& name) {
  // Names must match whole, including a trailing space such as the one in "car key ".
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ShopTest, RowPartsFollowTheRecord) {
  // Stat lines keep the table's order; the coin capacity shows its range.
  auto& pet = StageMgr::dic_itemInfo[401];
  // The record is a reference into the shared item table. Clearing these fields through member
  // pointers leaves the two set below as the row's only stat lines, and all edits must come before
  // the row is constructed.
  for (auto field :
       {&STRUCT_ITEM_LIST::pistolPowerUp, &STRUCT_ITEM_LIST::shotgunPowerUp, &STRUCT_ITEM_LIST::machinegunPowerUp,
        &STRUCT_ITEM_LIST::bulletPowerUp, &STRUCT_ITEM_LIST::energyUp, &STRUCT_ITEM_LIST::granadeHaveStarting,
        &STRUCT_ITEM_LIST::expGetPlus})
    pet.*field = 0;
  pet.c4easyDestroy = 1;
  pet.coinGetPlus = 2;
  pet.coinLoadage = 1234;
  ShopItem petRow(401);
  // The coin capacity is set too but is not counted among the stat lines.
  ASSERT_EQ(petRow.vec_statText.size(), 2u);
  EXPECT_EQ(petRow.vec_statText[0]->text(), "1");
  EXPECT_EQ(petRow.vec_statText[1]->text(), "2");
  EXPECT_LT(petRow.vec_statText[0]->y(), petRow.vec_statText[1]->y());
  EXPECT_EQ(petRow.vec_statImg[0]->textureName(), "업그레이드 안내문구-펫 찰흙폭탄방어+");
  bool min = false, max = false;
  // The two ends of the capacity range are found by their text among the row's children. The upper
  // one is a fifth more with the fraction dropped: 1234 * 1.2 = 1480.8, shown as 1480.
  for (int32_t i = 0; i < petRow.numChildren(); ++i)
    if (const auto* t = dynamic_cast<const engine::TextField*>(petRow.getChildAt(i).get())) {
      min = min || t->text() == "1234";
      max = max || t->text() == "1480";
    }
  EXPECT_TRUE(min && max) << "1234 carries up to 1480";

  // A sub-weapon on both sides shows the left-side line only, from y 0.
  auto& sub = StageMgr::dic_itemInfo[5004];
  sub.subLeft = 1;
  sub.subRight = 1;
  // The temporary row lives until the end of this statement, and the names are copied out of it
  // before then.
  const auto subParts = pictures(ShopItem(5004));
  EXPECT_TRUE(has(subParts, "설명-왼쪽무기"));
  EXPECT_FALSE(has(subParts, "설명-오른쪽무기"));

  // A car's option picture is the last skill set.
  auto& car = StageMgr::dic_itemInfo[107];
  // Both skills are set, and the picture must be that of the coin skill, not of the critical one.
  car.pistolCritical = 1;
  car.makeCoinAttack = 1;
  ShopItem carRow(107);
  ASSERT_TRUE(carRow.img_option);
  EXPECT_EQ(carRow.img_option->textureName(), "명중시 코인up");

  // No explanation text, no details button.
  StageMgr::dic_itemInfo[201].itemExplain.clear();
  EXPECT_FALSE(ShopItem(201).bt_explain);
  EXPECT_TRUE(ShopItem(202).bt_explain);

  // The box display row: key costs of 0 under the three boxes, and nothing of an item row.
  ShopItem boxRow(ShopItem::BOX_ROW);
  EXPECT_FALSE(boxRow.bt_buy);
  EXPECT_FALSE(boxRow.bt_explain);
  const auto boxParts = pictures(boxRow);
  EXPECT_EQ(std::count(boxParts.begin(), boxParts.end(), "car key "), 3);
  EXPECT_FALSE(has(boxParts, "상정카테고리 나눔 라인"));

  // A reward request for item 0 only logs.
  engine::Log::clearRecent();
  boxRow.popWindowRewardGacha(gachaMgr::coin, 0, 1);
  EXPECT_EQ(engine::Log::countContaining("gacha itemid is 0.."), 1u);
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

TEST_F(ShopTest, ABuyPressOpensTheWindowOrTheShortageMessage) {
  LevelMgr::g_inviteAddPower = 2;
  openShop(4);
  const struct {
    // Each wallet pair tests the edge of a price: 5000 coins buy item 1006 and 4999 do not, 13
    // diamonds buy 1007 and 12 do not.
    int32_t id, coins, diamonds;
    bool window;
    int32_t message;  // -1 none
  } cases[] = {
      {1006, 5000, 0, true, -1}, {1006, 4999, 0, false, ExitWindow::NO_COIN},
      {1007, 0, 13, true, -1},   {1007, 0, 12, false, ExitWindow::NO_DIAMOND},
      {1, 0, 0, true, -1},  // sold for money: no wallet test
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    LevelMgr::g_CashMoney = c.coins;
    LevelMgr::g_Diamond = c.diamonds;
    // The message number outlasts its window, so it is reset here or a case without a message
    // would read the one before it.
    ExitWindow::g_curWindowMessageNum = -1;
    row(c.id).button_shopBuyTrigger();
    frames(3);
    EXPECT_EQ(shop->checkBuyWindow->visible(), c.window);
    EXPECT_EQ(BuyWindow::g_BuyWindow != nullptr, c.window);
    if (c.window) {
      EXPECT_FALSE(shop->bt_exit->enabled());
      // A second open changes nothing.
      shop->onBuyWindow(1006);
      // The second open asks for 1006, so the cases with 1007 and 1 are the ones that show the
      // first item staying in the window.
      EXPECT_EQ(shop->checkBuyWindow->m_ItemID, c.id);
      shop->checkBuyWindow->button_cashCancelTrigger();
      EXPECT_TRUE(shop->bt_exit->enabled());
    }
    EXPECT_EQ(ExitWindow::g_curWindowMessageNum, c.message);
    // A shortage message left open would carry over into the next case, so it is taken off the
    // stage and its global pointer cleared.
    if (auto open = ExitWindow::g_ExitWindow) {
      open->removeFromParent();
      open->destroy();
      ExitWindow::g_ExitWindow = nullptr;
    }
  }

  // Before the page's car art has loaded an affordable press opens nothing.
  LevelMgr::g_CashMoney = 100000;
  // With plenty of coins the loading flag is the only thing left that can stop the purchase window
  // from opening.
  shop->shopItemList->m_carloadComplete = false;
  row(1006).button_shopBuyTrigger();
  EXPECT_FALSE(shop->checkBuyWindow->visible());
}

TEST_F(ShopTest, TheBuyWindowShowsWhatAPackGrants) {
  LevelMgr::g_CashMoney = 100000;
  openShop(4);
  const struct {
    int32_t holiday, id;
    std::string amount;
  } cases[] = {{0, 50, "10"}, {0, 1, "3000"}, {0, 21, "55"}, {1, 21, "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Assets::g_hollydayDiscountEvent = c.holiday;
    shop->onBuyWindow(c.id);
    ASSERT_TRUE(shop->checkBuyWindow->text_amount);
    EXPECT_EQ(shop->checkBuyWindow->text_amount->text(), c.amount);
    // The cancel is needed in each pass: a window that is already open ignores another open and
    // would go on showing the first pack. It also sets the item back to -1, meaning none.
    shop->checkBuyWindow->button_cashCancelTrigger();
    EXPECT_EQ(BuyWindow::g_BuyWindow, nullptr);
    EXPECT_EQ(shop->checkBuyWindow->m_ItemID, -1);
  }
  // During the holiday the window shows 0 for a pack whose amount the sale's table lacks.
  Assets::g_hollydayDiscountEvent = 1;
  EXPECT_EQ(BuyWindow::diamondAmountShown(60), 0);
  EXPECT_EQ(BuyWindow::diamondAmountShown(400), 600);
  // OK is the result windows' OK picture.
  EXPECT_EQ(shop->checkBuyWindow->bt_ok->textureName(), "결과창 닫기버튼");
  // The highlights turn a degree a frame, against each other.
  shop->onBuyWindow(1);
  frames(10);
  EXPECT_DOUBLE_EQ(shop->checkBuyWindow->m_highlightRotation, 10);
  EXPECT_NEAR(shop->checkBuyWindow->img_highlight1->rotation(), -shop->checkBuyWindow->img_highlight2->rotation(),
              1e-6);
}

TEST_F(ShopTest, TheDetailsPopUpReplacesAnOpenOneAndFollowsTheLocale) {
  openShop(4);
  for (const char* locale : {"ko-KR", "en-US"}) {
    SCOPED_TRACE(locale);
    Assets::g_strGlobalLocale = locale;
    row(1).onExplain();
    // The first pop-up is held so that its removal from the stage can be checked after the second
    // has taken over the global pointer.
    const auto first = ItemExplainWindow::g_ItemExplainWindow;
    ASSERT_TRUE(first);
    frames(3);
    ASSERT_TRUE(first->img_explain);
    EXPECT_EQ(first->parent(), stage.get()) << "above every screen";
    row(2).onExplain();
    EXPECT_NE(ItemExplainWindow::g_ItemExplainWindow, first);
    EXPECT_EQ(first->parent(), nullptr);
    frames(3);
    ASSERT_TRUE(ItemExplainWindow::g_ItemExplainWindow->img_explain);
    ItemExplainWindow::g_ItemExplainWindow->button_closeTrigger();
    EXPECT_EQ(ItemExplainWindow::g_ItemExplainWindow, nullptr);
  }
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);

  // Before the page's car art has loaded a press only closes the open pop-up.
  row(1).onExplain();
  // The flag is cleared while a pop-up is open, so the next press shows both halves of the rule:
  // the old one closes and no new one takes its place.
  shop->shopItemList->m_carloadComplete = false;
  row(2).onExplain();
  EXPECT_EQ(ItemExplainWindow::g_ItemExplainWindow, nullptr);
}

}  // namespace
}  // namespace fw
