// The garage refresh: start boosts unlocked by the frontier, their pay, refund and refusal, the
// daily reward once a day across restarts, and the promotion pop-ups one at a time.
#include "GarageFixture.h"
#include "LocalSaveMgr.h"
#include "engine/store/LocalStore.h"
#include "screens/EventPopUpWindow.h"
#include "support/Dates.h"

namespace fw {
namespace {

TEST_F(GarageTest, TheFrontierUnlocksBoostSlots) {
  const struct {
    int32_t frontier;
    std::vector<int32_t> slots;
  } cases[] = {{0, {0, 0, 0, 0}},
               {1, {0, 0, 0, 0}},
               {2, {10000, 0, 0, 0}},
               {3, {10000, 0, 0, 0}},
               {5, {10000, 10001, 0, 0}},
               {6, {10000, 10001, 10002, 0}},
               {8, {10000, 10001, 10002, 10003}},
               {40, {10000, 10001, 10002, 10003}}};
  openGarage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frontier);
    StageMgr::g_LastMonCreateLevel = c.frontier;
    store->initSkill();
    EXPECT_EQ(std::vector<int32_t>(LevelMgr::g_arrItemSlot.begin(), LevelMgr::g_arrItemSlot.begin() + 4), c.slots);
    const auto& bag = inventory().vecInventoryBag;
    for (int32_t boost = 10000; boost <= 10003; ++boost)
      EXPECT_EQ(std::count(bag.begin(), bag.end(), boost), std::count(c.slots.begin(), c.slots.end(), boost));
  }
}

TEST_F(GarageTest, BoostsPayOnSelectRefundOnDeselectAndRefuseWhenShort) {
  struct Case {
    const char* name;
    int32_t boost;
    int32_t coins;
    bool bought;
    int32_t coinsAfter;
  };
  const Case cases[] = {{"bumper short by one", 10000, 199, false, 199},
                        {"bumper", 10000, 200, true, 0},
                        {"booster time with exactly its price", 10001, 300, true, 0},
                        {"double coin", 10002, 1000, true, 800},
                        {"double exp", 10003, 250, true, 50}};
  StageMgr::g_LastMonCreateLevel = 8;
  openGarage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelMgr::g_isBumper = LevelMgr::g_isBoosterTimeUp = LevelMgr::g_isGetDoubleCoin = LevelMgr::g_isGetDoubleExp =
        false;
    store->initSkill();
    LevelMgr::g_CashMoney = c.coins;
    const size_t playing = sounds();
    tapItem(c.boost);
    // The purchase sound plays whether or not the boost was bought.
    EXPECT_EQ(sounds(), playing + 2) << "buySelect for the tap, buyOk for the boost";
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coinsAfter);
    EXPECT_EQ(InventoryPage::isChecked(c.boost), c.bought);
    ASSERT_TRUE(openPanel());
    EXPECT_EQ(openPanel()->m_itemid, c.boost);
    if (!c.bought) continue;
    // Shown again later: still bought, no second charge; deselecting gives the price back.
    store->addLayer();
    EXPECT_TRUE(InventoryPage::isChecked(c.boost));
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coinsAfter);
    tapItem(c.boost);
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coins);
    EXPECT_FALSE(InventoryPage::isChecked(c.boost));
  }
  // The big tire has no icon but pays the same way.
  LevelMgr::g_CashMoney = 200;
  store->button_tireTrigger();
  EXPECT_TRUE(LevelMgr::g_isBigTire);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
}

// A start of the program: the date store is read as start-up does, and a new garage is shown.
class DailyReward : public GarageTest {
 protected:
  void startProgram(int day) {
    if (store) store->destroy();
    Assets::g_noticeKind2 = 0;
    Assets::g_checkTodayReward = false;
    engine::Clock::instance().setWallClock(testsupport::localTime(2024, 6, day, 9, 0));
    LocalSaveMgr::loadCurDate();
    openGarage();
  }
  void take() {
    ASSERT_TRUE(store->bt_dayReward);
    store->bt_dayReward->dispatchEventWith(engine::Event::TRIGGERED);
  }
};

TEST_F(DailyReward, PaysOncePerDayAcrossRestarts) {
  {
    auto s = engine::LocalStore::open(LocalSaveMgr::curDateSaveName);
    s.clear();
  }
  const struct {
    int day;
    bool offered;
    int32_t coins, diamonds;  // after taking
    float checkX;
  } starts[] = {{10, true, 1000, 0, 45},  {10, false, 1000, 0, 0}, {11, true, 1000, 1, 110}, {12, true, 1000, 3, 175},
                {13, true, 1000, 5, 175}, {13, false, 1000, 5, 0}, {15, true, 2000, 5, 45}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.day);
    startProgram(s.day);
    EXPECT_EQ(static_cast<bool>(store->bt_dayReward), s.offered);
    if (!s.offered) continue;
    ASSERT_TRUE(store->img_checkReward);
    EXPECT_FLOAT_EQ(store->img_checkReward->x(), s.checkX);
    EXPECT_EQ(store->bt_dayReward->parent(), store.get());
    // The offer counts from the moment the button is built.
    EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::curDateSaveName).getBool("g_checkTodayReward"), true);
    take();
    EXPECT_FALSE(store->bt_dayReward);
    EXPECT_EQ(LevelMgr::g_CashMoney, s.coins);
    EXPECT_EQ(LevelMgr::g_Diamond, s.diamonds);
    // Shown again the same day: no second offer.
    store->addLayer();
    EXPECT_FALSE(store->bt_dayReward);
  }
}

TEST_F(DailyReward, AnOfferLeftUntakenIsLostForTheDay) {
  {
    auto s = engine::LocalStore::open(LocalSaveMgr::curDateSaveName);
    s.clear();
  }
  startProgram(20);
  ASSERT_TRUE(store->bt_dayReward);
  startProgram(20);
  EXPECT_FALSE(store->bt_dayReward);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
}

TEST_F(GarageTest, PromotionsOpenOneAtATimeInTheirOrder) {
  std::vector<int32_t> opened;
  Store::windows.promotion = [&](int32_t kind) { opened.push_back(kind); };
  StageMgr::g_LastMonCreateLevel = 3;
  Assets::g_strGlobalLocale = "ko-KR";
  openGarage();
  store->addLayer();
  store->addLayer();
  store->addLayer();
  EXPECT_EQ(opened, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Assets::g_tutorialEvent, 2);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::eventPopupName).getBool("g_EventPopupState3"), true);

  // Another locale never sees the messenger invitation, and a hidden garage shows none.
  opened.clear();
  EventPopUpWindow::g_EventPopupState1 = EventPopUpWindow::g_EventPopupState2 = EventPopUpWindow::g_EventPopupState3 =
      false;
  Assets::g_tutorialEvent = 1;
  Assets::g_strGlobalLocale = "en-US";
  store->setVisible(false);
  store->initSkill();
  EXPECT_TRUE(opened.empty());
  store->setVisible(true);
  store->addLayer();
  store->addLayer();
  store->addLayer();
  EXPECT_EQ(opened, (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace fw
