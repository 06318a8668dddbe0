// The reward-box buttons and screen, the player-stat sheet and the item rows' direct enchant.
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "game/social/SocialFixture.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/playerStatWindow/PlayerStatWindow.h"
#include "screens/store/playerStatWindow/itemStatInfo.h"
#include "screens/store/playerStatWindow/layOutSlide.h"

namespace fw {
namespace {

// Drives the reward boxes, the player-stat sheet and the direct enchant as live objects on the
// fixture's stage, then reads back their texts, positions and the global coin count. A box screen
// put on the stage is found again through Assets::inGachaShop, and the manager reaches it through
// two callbacks installed before each box test. Box counts, stars and coins are globals, so a test
// sets or records them before the step that uses them and compares afterwards.
class BoxTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    // The callbacks go in after init, so these are the last values written. They let an opened
    // prize reach the pop-up fields of the screen.
    gachaMgr::init();
    gachaMgr::screens.popWindowRewardGacha = gachaShop::showPrize;
    gachaMgr::screens.updateGachaBadge = gachaShop::updateBadges;
  }
  void TearDown() override {
    // A screen left open would reach the next test through the global. The local copy keeps it
    // alive while destroy runs.
    if (auto s = Assets::inGachaShop) s->destroy();
    SocialTest::TearDown();
  }
  std::shared_ptr<gachaShop> openScreen() {
    auto s = std::make_shared<gachaShop>();
    stage->addChild(s);
    return s;
  }
  static bool badgeShown(const gachaBoxItem& b) { return b.bt_badgeIcon->visible() && b.text_badgeText->visible(); }
};

// Kind 0 adds up all three counts, so {1, 0, 2} reads 3, and it hides its badge at zero. Kinds 1
// to 3 read the single count at kind minus one, so {0, 4, 0} gives kind 2 a 4, and their badge
// stays visible even at 0.
TEST_F(BoxTest, BadgesHideOnlyOnTheEntryAtZero) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> owned;
    bool shown;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0}, false, "0"}, {0, {1, 0, 2}, true, "3"}, {1, {0, 0, 0}, true, "0"},
      {2, {0, 4, 0}, true, "4"},  {3, {0, 0, 0}, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Must be set before the button joins the stage, because the badge takes its number from this
    // list when it is drawn.
    gachaMgr::g_vecHaveGachaBox = c.owned;
    auto button = std::make_shared<gachaBoxItem>(c.kind);
    button->setBadge(9);  // before it is drawn: nothing
    EXPECT_EQ(button->m_badgeCnt, 0);
    stage->addChild(button);
    EXPECT_EQ(badgeShown(*button), c.shown);
    EXPECT_EQ(button->text_badgeText->text(), c.text);
    button->destroy();
    button->removeFromParent(true);
  }
}

TEST_F(BoxTest, TwoGoldBoxesOpenTwoToOneToZeroAndAThirdPressChangesNothing) {
  gachaMgr::g_vecHaveGachaBox = {2, 0, 0};
  auto screen = openScreen();
  ASSERT_EQ(Assets::inGachaShop, screen);
  auto& gold = *screen->vecGachaBox[0];
  EXPECT_FLOAT_EQ(gold.x(), 240);
  EXPECT_EQ(gold.text_badgeText->text(), "2");
  gold.button_goGachaTrigger();
  EXPECT_EQ(gold.text_badgeText->text(), "1");
  gold.button_goGachaTrigger();
  EXPECT_EQ(gold.text_badgeText->text(), "0");
  // Recorded after the two real openings, whose prizes may pay coins themselves. The log is
  // cleared at the same point, so the single refusal message counted below belongs to the third
  // press.
  const int32_t coins = LevelMgr::g_CashMoney;
  engine::Log::clearRecent();
  gold.button_goGachaTrigger();
  EXPECT_EQ(gold.text_badgeText->text(), "0");
  EXPECT_EQ(gachaMgr::g_vecHaveGachaBox[0], 0);
  EXPECT_EQ(LevelMgr::g_CashMoney, coins);
  EXPECT_EQ(engine::Log::countContaining("BOX not enough"), 1u);
}

// The current car is already owned, so the prize becomes coins. The amount may be anything from
// 800 to 1199, so the test reads it from the screen and expects the coin total to have risen by
// exactly that.
TEST_F(BoxTest, AnOwnedPrizeIsPaidInCoinsOnTheScreensPopUp) {
  auto screen = openScreen();
  const int32_t owned = CarMgr::g_curCarID;
  const int32_t coins = LevelMgr::g_CashMoney;
  gachaMgr::resultGachaOpen(gachaMgr::car, owned, 1);
  EXPECT_EQ(screen->m_popItemType, gachaMgr::coin);
  EXPECT_GE(screen->m_popItemCnt, 800);
  EXPECT_LE(screen->m_popItemCnt, 1199);
  EXPECT_EQ(LevelMgr::g_CashMoney, coins + screen->m_popItemCnt);
}

TEST_F(BoxTest, TheEntryOpensAndClosesTheScreenAndTheExitFreesIt) {
  auto bar = std::make_shared<engine::Sprite>();
  stage->addChild(bar);
  gachaBoxItem entry(gachaBoxItem::ENTRY);
  entry.button_goGachaTrigger();  // no bar: nothing opens
  EXPECT_EQ(Assets::inGachaShop, nullptr);
  auto screen = openScreen();
  // With a screen registered, the same press closes it instead of opening one. The local pointer
  // keeps the closed screen alive, so its parent can still be read.
  entry.button_goGachaTrigger();
  EXPECT_EQ(Assets::inGachaShop, nullptr);
  EXPECT_EQ(screen->parent(), nullptr);
  screen = openScreen();
  screen->button_exitTrigger();
  EXPECT_EQ(Assets::inGachaShop, nullptr);
  EXPECT_TRUE(screen->vecGachaBox.empty());
  // The badge cases above use kinds 0 to 3; kind 4 is past them and gives -1 instead of a key
  // count.
  EXPECT_EQ(gachaBoxItem::needKeys(4), -1);
}

// Adds nothing to the shared fixture, but gives these tests their own suite without the box
// callbacks.
class StatTest : public SocialTest {};

// The rate is 1000 divided by the delay, cut after one decimal: 150 gives 6.66, shown as 6 and 6,
// where rounding would show 7. A delay of 0 gives the same texts as a delay of 1, so it never
// divides by zero.
TEST_F(StatTest, RatesShowTheWholePartAndOneTruncatedDigit) {
  struct Case {
    int32_t delay;
    const char* whole;
    const char* tenth;
  };
  for (const Case c : {Case{150, "6", "6"}, Case{80, "12", "5"}, Case{100, "10", "0"}, Case{1, "1000", "0"},
                       Case{0, "1000", "0"}, Case{3000, "0", "3"}}) {
    SCOPED_TRACE(c.delay);
    const auto [whole, tenth] = layOutSlide::rateTexts(c.delay);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(tenth, c.tenth);
  }
}

// The sheet's y runs from 400 at the top down to -500. A drag past either end stops there: 50 up
// from the start moves nothing, and -2000 stops after 900 pixels.
TEST_F(StatTest, TheSheetStartsAtItsTopAndDragsWithinItsBounds) {
  auto window = std::make_shared<PlayerStatWindow>();
  stage->addChild(window);
  EXPECT_FLOAT_EQ(window->m_layoutSilde->y(), 400);
  window->dragBy(50);
  EXPECT_FLOAT_EQ(window->m_layoutSilde->y(), 400);
  window->dragBy(-2000);
  EXPECT_FLOAT_EQ(window->m_layoutSilde->y(), -500);
  window->bt_CloseTrigger();
  EXPECT_EQ(window->parent(), nullptr);
}

TEST_F(StatTest, StarsGiveOneHpPerThree) {
  for (const auto& [stars, bonus] : {std::pair{12, "4"}, std::pair{11, "3"}, std::pair{0, "0"}}) {
    SCOPED_TRACE(stars);
    // Clears the stars of the previous case while keeping the length, which the next line checks
    // because the loop writes through an unchecked index.
    StageMgr::g_stageAchievement.assign(StageMgr::g_stageAchievement.size(), 0);
    ASSERT_GE(StageMgr::g_stageAchievement.size(), 4u);
    // Deals the stars out at most three to a stage: 11 becomes 3, 3, 3, 2. The bonus is the total
    // divided by three without its remainder, so 11 gives 3 and 12 gives 4.
    for (int32_t s = stars, i = 0; s > 0; s -= 3, ++i)
      StageMgr::g_stageAchievement[static_cast<size_t>(i)] = std::min(s, 3);
    auto window = std::make_shared<PlayerStatWindow>();
    stage->addChild(window);
    EXPECT_EQ(window->m_layoutSilde->text_achievementCnt->text(), std::to_string(stars));
    EXPECT_EQ(window->m_layoutSilde->text_achievementHpUp->text(), bonus);
    EXPECT_EQ(window->m_layoutSilde->text_CarHp->text(), "0");  // no play screen
    window->bt_CloseTrigger();
  }
}

TEST_F(StatTest, DirectEnchantRefusesBeforeTakingAnyCoin) {
  struct Case {
    const char* name;
    int32_t enchantNum;
    int32_t price;
    int32_t itemID;
    int32_t coins;
    bool allowed;
  };
  // Having exactly the price is enough, and raise 9 is the last one allowed. The -1 price is
  // paired with 0 coins on purpose: a plain comparison of coins with price would let it through,
  // so a negative price needs its own refusal.
  const std::vector<Case> cases = {
      {"enough coins", 1, 1000, 200, 1000, true},       {"last raise", 9, 4296, 200, 4296, true},
      {"one coin short", 1, 1000, 200, 999, false},     {"at the top", 10, 5155, 200, 99999, false},
      {"no price for the class", 1, -1, 200, 0, false}, {"not owned", -1, 1000, 200, 99999, false},
      {"the no-pet entry", 0, 1000, 400, 99999, false}, {"no enchantable kind", 0, 1000, 1005, 99999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelMgr::g_CashMoney = c.coins;
    // The item comes first in this call, unlike in the table's field order.
    EXPECT_EQ(itemStatInfo::canEnchant(c.itemID, c.enchantNum, c.price), c.allowed);
  }
}

TEST_F(StatTest, ADirectEnchantChargesRaisesAndRewritesTheRow) {
  auto window = std::make_shared<PlayerStatWindow>();
  stage->addChild(window);
  // Row 1 is the current main driver. This is a plain pointer into the sheet's rows, so it may be
  // used only until the window closes.
  itemStatInfo* driver = window->m_layoutSilde->vecItemStatInfo[1].get();
  ASSERT_EQ(driver->m_itemID, LevelMgr::g_curMainDriverID);
  const int32_t before = itemStatInfo::enchantNumber(driver->m_itemID);
  ASSERT_GE(before, 0);
  const int32_t itemClass = StageMgr::dic_itemInfo.at(driver->m_itemID).itemClass;
  const int32_t price = DriverStatMgr::getEnchantPrice(before, itemClass);
  ASSERT_GT(price, 0);
  // One coin short: the press must leave both the enchant number and the coins as they were.
  LevelMgr::g_CashMoney = price - 1;
  driver->button_enchantTrigger();
  EXPECT_EQ(itemStatInfo::enchantNumber(driver->m_itemID), before);
  EXPECT_EQ(LevelMgr::g_CashMoney, price - 1);

  LevelMgr::g_CashMoney = price;
  driver->button_enchantTrigger();
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(itemStatInfo::enchantNumber(driver->m_itemID), before + 1);
  EXPECT_EQ(driver->m_enchantText->text(), std::to_string(before + 1));
  // After the raise the row shows the price of the next step, not the one just paid.
  EXPECT_EQ(driver->m_enchantPrice->text(), std::to_string(DriverStatMgr::getEnchantPrice(before + 1, itemClass)));
  window->bt_CloseTrigger();
}

TEST_F(StatTest, TheNoPetRowOffersNoButton) {
  auto row = std::make_shared<itemStatInfo>(itemStatInfo::NO_PET);
  stage->addChild(row);
  // The row may have no button at all or a hidden one; both count as offering none.
  if (row->bt_enchant) {
    EXPECT_FALSE(row->bt_enchant->visible());
  }
  row->destroy();
  // Item 0 draws nothing, so the row stays without children even after drawGame.
  itemStatInfo empty(0);
  empty.drawGame();
  EXPECT_EQ(empty.numChildren(), 0);
}

}  // namespace
}  // namespace fw
