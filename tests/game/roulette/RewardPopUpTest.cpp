// The reward pop-up and the item stat panel inside it: count and sound by kind, the grade badge,
// the panel's drag limits, the close step on each wheel kind, the car model and its late load,
// the stage-clear car on the garage, and the panel's rows for each kind of item.
#include "RouletteFixture.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

// Adds three helpers to the roulette fixture: open() drives the wheel's pop-up through its
// asynchronous load, bare() strips an item record so that a test decides which bonuses it has, and
// panel() puts a stat panel on the stage without any pop-up around it.
class PopUp : public RouletteTest {
 protected:
  // The wheel's pop-up for the arguments, once its pack has loaded.
  gachaOpenWindow* open(int32_t id, int32_t type, int32_t count, int32_t setting = 0, bool onStage = false) {
    // Held, so that the new pop-up cannot take the old one's address.
    const auto before = wheel().m_popWindowRewardGacha;
    // The pop-up does not have to exist when this returns, since its pack may still be loading.
    // The loop below gives it up to ten frames to be a new object and to stand on the stage.
    wheel().popUpResultWindow(id, type, count, setting, onStage);
    for (int i = 0; i < 10 && (!popUp() || popUp() == before.get() || !popUp()->stage()); ++i) frames(1);
    // Null when the old pop-up is still the current one, so a caller's ASSERT_NE fails instead of
    // checking the previous reward. The raw pointer is owned by the wheel, so hold a shared
    // pointer to use it past a close or a replacement.
    return popUp() == before.get() ? nullptr : popUp();
  }
  // The record with every bonus cleared, keeping its id, slot, grade and pictures.
  static STRUCT_ITEM_LIST& bare(int32_t id) {
    // A reference into the shared item table: what a test sets on it is what the next pop-up or
    // panel for this id reads.
    STRUCT_ITEM_LIST& record = StageMgr::dic_itemInfo.at(id);
    STRUCT_ITEM_LIST fresh;
    fresh.itemID = record.itemID;
    fresh.idx = record.idx;
    fresh.name = record.name;
    fresh.statImg = record.statImg;
    fresh.invenImg = record.invenImg;
    fresh.upgradeImg = record.upgradeImg;
    fresh.itemClass = record.itemClass;
    // Carried over as well, so a test that needs a certain coinUp must set it after this call.
    fresh.coinUp = record.coinUp;
    // Assigned in place, so the reference returned stays the table's own record.
    record = fresh;
    return record;
  }
  // Remembers the panel so that TearDown can destroy it, as no pop-up owns it.
  std::shared_ptr<itemExplainSlide> panel(int32_t id) {
    auto p = std::make_shared<itemExplainSlide>(id);
    stage->addChild(p);
    panels.push_back(p);
    return p;
  }
  // The panels go first, because the base teardown disposes and purges the asset managers.
  void TearDown() override {
    for (auto& p : panels) p->destroy();
    panels.clear();
    RouletteTest::TearDown();
  }
  std::vector<std::shared_ptr<itemExplainSlide>> panels;
};

TEST_F(PopUp, CountSoundAndBadgeFollowTheKind) {
  openWheel(5);
  struct Case {
    const char* name;
    int32_t id, type, count;
    const char* countText;  // nullptr: no count
    const char* sound;
    const char* badge;  // nullptr: no badge
  };
  const Case cases[] = {
      {"coins", 9, gachaMgr::coin, 200, "200", "buyOk", nullptr},
      {"one diamond", 20, gachaMgr::diamond, 1, "1", "buyOk", nullptr},  // packs have no grade
      {"a gun", 5000, gachaMgr::gun, 10, nullptr, "rulletSucc", nullptr},
      {"a C driver", 204, gachaMgr::driver, 1, nullptr, "rulletSucc", "C class"},
      {"an SS driver", 205, gachaMgr::driver, 1, nullptr, "rulletSucc", "SSclass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The badge follows the record's itemClass, so the two grades are fixed here: 1 gives "C
    // class" and 4 gives "SSclass".
    StageMgr::dic_itemInfo.at(204).itemClass = 1;
    StageMgr::dic_itemInfo.at(205).itemClass = 4;
    gachaOpenWindow* p = open(c.id, c.type, c.count);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(gachaOpenWindow::g_curGachaOpenWindow.get(), p);
    EXPECT_EQ(p->parent(), roulette->shopPopUpLayer.get());
    // Checks presence both ways: a count must exist where the case names one and must be absent
    // where it does not.
    EXPECT_EQ(static_cast<bool>(p->text_count), c.countText != nullptr);
    if (c.countText) {
      EXPECT_EQ(p->text_count->text(), c.countText);
    }
    EXPECT_EQ(p->openSound, c.sound);
    EXPECT_EQ(static_cast<bool>(p->img_class), c.badge != nullptr);
    if (c.badge) {
      EXPECT_EQ(p->img_class->textureName(), c.badge);
    }
    ASSERT_TRUE(p->img_item);
    EXPECT_EQ(p->img_item->textureName(), STRUCT_ITEM_LIST::text(StageMgr::dic_itemInfo.at(c.id).statImg));
    EXPECT_EQ(p->tSp->clipRect()->width, 230);
  }
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  // Item id 0 is refused with a log line. The current pop-up is held and compared after three
  // frames, so a late replacement would show too.
  const auto before = popUp();
  wheel().popUpResultWindow(0, gachaMgr::coin, 5);
  frames(3);
  EXPECT_EQ(engine::Log::countContaining("gacha itemid is 0.."), 1u);
  EXPECT_EQ(popUp(), before);
}

// The finger goes 200 px down and then far above its start, well past both limits. The panel stops
// at 80 below, and above at minus lastYpos: -90 with two description rows, 0 with none.
TEST_F(PopUp, TheStatPanelDragsBetweenItsLimits) {
  openWheel(5);
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "two description rows" : "none");
    STRUCT_ITEM_LIST& record = bare(9);
    // damagePerSec and protectCnt each add a description row, and two such rows give a lastYpos of
    // 90.
    record.damagePerSec = rows ? 1 : 0;
    record.protectCnt = rows ? 2 : 0;
    gachaOpenWindow* p = open(9, gachaMgr::coin, 200);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_layoutSilde->lastYpos, rows ? 90 : 0);
    stage->touch(1, engine::TouchPhase::Began, 160, 240);
    stage->touch(1, engine::TouchPhase::Moved, 160, 440);
    EXPECT_FLOAT_EQ(p->m_layoutSilde->y(), 80);
    stage->touch(1, engine::TouchPhase::Moved, 160, -60);
    EXPECT_FLOAT_EQ(p->m_layoutSilde->y(), rows ? -90 : 0);
    stage->touch(1, engine::TouchPhase::Ended, 160, -60);
    EXPECT_FALSE(p->touchState);
  }
}

TEST_F(PopUp, APanelTallerThanItsBoardStartsRaisedUntilItsLastRowShows) {
  openWheel(5);
  // Five stat rows, 30 to 110: the last would run past the board's foot, 98 px below the middle.
  STRUCT_ITEM_LIST& record = bare(9);
  // Each of these five bonuses adds one stat row.
  record.bulletPowerUp = record.energyUp = record.enchantAddExp = record.enchantShotgunSpeed =
      record.enchantPistolSpeed = 1;
  gachaOpenWindow* p = open(9, gachaMgr::coin, 200);
  ASSERT_NE(p, nullptr);
  itemExplainSlide& panel = *p->m_layoutSilde;
  ASSERT_EQ(panel.rows.size(), 5u);
  // Stat rows do not count towards lastYpos, so the raised start has to come from the measured box
  // of the rows instead.
  EXPECT_EQ(panel.lastYpos, 0);
  const auto box = panel.rowsBox();
  ASSERT_TRUE(box);
  const float start = panel.y();
  EXPECT_LT(start, 0);
  // The panel's offset plus the lower edge of its rows lands exactly one gap above the board's
  // foot.
  EXPECT_NEAR(start + box->y + box->height, itemExplainSlide::kBoardFoot - itemExplainSlide::kFootGap, 0.01);
  EXPECT_GE(start + box->y, -50) << "its first row stays inside the clip";
  // The finger pulls it down as far as ever and pushes it back up as far as where it started.
  stage->touch(1, engine::TouchPhase::Began, 160, 240);
  stage->touch(1, engine::TouchPhase::Moved, 160, 440);
  EXPECT_FLOAT_EQ(panel.y(), 80);
  stage->touch(1, engine::TouchPhase::Moved, 160, -60);
  // The upper limit is the raised start here, not minus lastYpos, which would be 0 and would push
  // the last row off the board again.
  EXPECT_FLOAT_EQ(panel.y(), start);
  stage->touch(1, engine::TouchPhase::Ended, 160, -60);
  // Rows that could not fit at all keep the first ones in view and say so.
  engine::Log::clearRecent();
  // The arguments are the top and foot of the space the rows may use. This space is 30 px high and
  // begins 10 px above the rows, so they rise by 10 until the first one meets the top, and the
  // rest runs past the foot.
  EXPECT_FLOAT_EQ(panel.fittedY(box->y - 10, box->y + 20), -10);
  EXPECT_EQ(engine::Log::countContaining("stat panel of item 9: its rows are"), 1u);
  EXPECT_FLOAT_EQ(panel.fittedY(-50, 200), 0) << "rows that fit stay at their place";
}

// Plays one win on the bonus wheel and one on the pistol's wheel, then closes the pop-up. The
// bonus wheel must stay as it is, spent, while the gun's wheel is replaced by a fresh one that can
// be paid for again.
TEST_F(PopUp, ClosingReArmsEveryWheelButTheBonus) {
  LevelMgr::g_CashMoney = 100000;
  struct Case {
    int32_t kind, item;
  };
  for (const Case c : {Case{5, 0}, Case{4, 5000}}) {
    SCOPED_TRACE(c.kind);
    openWheel(c.kind, c.item, c.kind == 4 ? 500 : 0);
    const auto firstWheel = roulette->_shopCircle;  // held: a new wheel cannot take its address
    const shopCircle* first = firstWheel.get();
    roulette->button_startRulletTrigger();
    // With the same item in every slot, the prize does not depend on where the disc stops.
    fillSlots(c.kind == 4 ? 5000 : 9);
    // Reports the result directly, so the test needs no swipe and no spinning frames.
    disc().onResult(100);
    gachaOpenWindow* p = open(c.kind == 4 ? 5000 : 9, c.kind == 4 ? gachaMgr::gun : gachaMgr::coin, 10, c.item);
    ASSERT_NE(p, nullptr);
    p->bt_closeTrigger();
    EXPECT_EQ(gachaOpenWindow::g_curGachaOpenWindow, nullptr);
    EXPECT_TRUE(roulette->bt_exit->enabled());
    if (c.kind == 5) {
      EXPECT_FALSE(roulette->bt_start_rullet->enabled()) << "one bonus spin per visit";
      EXPECT_EQ(roulette->_shopCircle.get(), first);
    } else {
      EXPECT_NE(roulette->_shopCircle.get(), first) << "a new wheel for the same gun";
      EXPECT_TRUE(roulette->bt_start_rullet->enabled());
      // The win took the pistol from level 0 to 1, so the new wheel asks the price at index 1.
      EXPECT_EQ(roulette->bt_start_rullet->text(), std::to_string(LevelMgr::g_arrRulletPrice[1]));
      EXPECT_EQ(wheel().m_itemId, 5000);
    }
  }
}

TEST_F(PopUp, ASecondRewardReplacesTheFirst) {
  openWheel(5);
  // Held as a shared pointer, so the first pop-up can still be asked for its parent after the
  // second has replaced it.
  auto first = std::static_pointer_cast<gachaOpenWindow>(open(9, gachaMgr::coin, 200)->shared_from_this());
  gachaOpenWindow* second = open(11, gachaMgr::coin, 500);
  ASSERT_NE(second, first.get());
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(gachaOpenWindow::g_curGachaOpenWindow.get(), second);
  // A first pop-up left in the layer would make this one more.
  EXPECT_EQ(roulette->shopPopUpLayer->numChildren(), 1 + 7) << "the new pop-up beside the hidden result panel";
}

TEST_F(PopUp, ACarComesUpAsALiveModelOnceItsPackHasLoaded) {
  openWheel(5);
  gachaMgr::itemGet(gachaMgr::car, 104, 1);
  gachaOpenWindow* p = open(104, gachaMgr::car, 1);
  ASSERT_NE(p, nullptr);
  // The pop-up opens before its car is there. The model is added in a later frame, once its own
  // pack has loaded.
  EXPECT_FALSE(p->img_item) << "a car shows no static picture";
  frames(5);
  ASSERT_TRUE(p->m_pBasiCar);
  EXPECT_TRUE(p->m_pBasiCar->bodyBuilt());
  EXPECT_FLOAT_EQ(p->m_pBasiCar->y(), -60);
  // The last child is drawn last, so the late car is not covered by the parts that were there
  // before it.
  EXPECT_EQ(p->getChildIndex(p->m_pBasiCar.get()), p->numChildren() - 1) << "on top";
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  // A car without a pop-up pack shows its stat picture.
  gachaOpenWindow* late = open(113, gachaMgr::car, 1);
  ASSERT_NE(late, nullptr);
  frames(5);
  // The choice between model and picture also falls after the opening, hence the frames before
  // these checks.
  EXPECT_FALSE(late->m_pBasiCar);
  ASSERT_TRUE(late->img_item);
  EXPECT_EQ(late->img_item->textureName(), "stat_113");
}

TEST_F(PopUp, ACarPopUpClosedBeforeItsCarArrivesBuildsNothing) {
  openWheel(5);
  gachaOpenWindow* p = open(104, gachaMgr::car, 1);
  ASSERT_NE(p, nullptr);
  // The car must still be on its way here, or the close below would not test the late arrival.
  ASSERT_FALSE(p->m_pBasiCar);
  // Keeps the pop-up alive after the wheel lets go of it, so that the load can arrive at a closed
  // pop-up and the fields can still be read.
  const auto keep = p->shared_from_this();
  p->bt_closeTrigger();
  frames(5);
  EXPECT_FALSE(p->m_pBasiCar);
  p->destroy();  // a second destroy changes nothing
}

TEST_F(PopUp, TheStageClearCarShowsOnTheGarageAndLeavesTheWheelAlone) {
  openWheel(5);
  roulette->button_rulletexitTrigger();
  ASSERT_TRUE(store->visible());
  gachaMgr::itemGet(gachaMgr::car, 105, 1);
  // The garage reads this id in initSkill and sets it back to 0, so the same car is not shown
  // again on the next visit.
  StageMgr::g_stageClearRerawdCarID = 105;
  store->initSkill();
  EXPECT_EQ(StageMgr::g_stageClearRerawdCarID, 0);
  // popUp() looks at the wheel, so the wheel holds this pop-up even though its parent is the stage
  // and the roulette screen is hidden.
  for (int i = 0; i < 10 && !popUp(); ++i) frames(1);
  ASSERT_NE(popUp(), nullptr);
  EXPECT_EQ(popUp()->parent(), stage.get());
  EXPECT_FLOAT_EQ(popUp()->x(), 160);
  EXPECT_FLOAT_EQ(popUp()->y(), 240);
  EXPECT_EQ(popUp()->m_ItemID, 105);
  // The wheel from before the close: closing a pop-up shown on the garage must not build a new
  // one.
  const shopCircle* spent = roulette->_shopCircle.get();
  popUp()->bt_closeTrigger();
  EXPECT_EQ(roulette->_shopCircle.get(), spent);
  EXPECT_FALSE(roulette->visible());
}

TEST_F(PopUp, TheGarageShowsItsRewardsOnTopOfEverything) {
  // The garage takes type, id, count, while the wheel's popUpResultWindow takes id, type, count.
  // Both are plain integers, so the compiler would not notice a swap.
  store->popWindowRewardGacha(gachaMgr::diamond, 20, 10);
  for (int i = 0; i < 10 && !store->m_popWindowRewardGacha; ++i) frames(1);
  // A held copy, which keeps the first pop-up readable after the garage has moved on to the
  // second.
  const auto first = store->m_popWindowRewardGacha;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), stage.get());
  EXPECT_FLOAT_EQ(first->x(), 160);
  EXPECT_FLOAT_EQ(first->y(), 240);
  ASSERT_TRUE(first->text_count);
  EXPECT_EQ(first->text_count->text(), "10");
  store->popWindowRewardGacha(gachaMgr::diamond, 20, 30);
  frames(3);
  ASSERT_NE(store->m_popWindowRewardGacha, first);
  EXPECT_EQ(first->parent(), nullptr) << "the new reward replaces the open one";
  EXPECT_EQ(store->m_popWindowRewardGacha->text_count->text(), "30");
  // Id 0 is refused here with the same log line as on the wheel.
  store->popWindowRewardGacha(gachaMgr::coin, 0, 5);
  EXPECT_EQ(engine::Log::countContaining("gacha itemid is 0.."), 1u);
}

// ---------------------------------------------------------------------------------------------------
// The stat panel

TEST_F(PopUp, TheRateShowsItsWholePartAndFirstDecimal) {
  struct Case {
    int32_t ms;
    const char *whole, *decimal;
  };
  // The rate is 1000 divided by the milliseconds, cut off and not rounded: 1000 / 150 is 6.66,
  // shown as 6 and 6, and 1000 / 80 is 12.5. An interval of 0 gives zeros instead of a division by
  // zero.
  for (const Case c : {Case{150, "6", "6"}, Case{80, "12", "5"}, Case{100, "10", "0"}, Case{0, "0", "0"}}) {
    SCOPED_TRACE(c.ms);
    const auto [whole, decimal] = itemExplainSlide::rateDigits(c.ms);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(decimal, c.decimal);
  }
}

TEST_F(PopUp, ThePanelShowsTheRowsOfEachKindOfItem) {
  // Each row's label picture and the text on its line.
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // The expected texts come from the current stats, so the table holds for whatever values the
  // fixture's pistol and grenade have.
  const auto [whole, decimal] = itemExplainSlide::rateDigits(LevelMgr::getStatPistolSpeed());
  const std::string rate = whole + "." + decimal;
  const std::string pistol = std::to_string(LevelMgr::getStatPistol());
  const std::string grenade = std::to_string(LevelMgr::getStatGranade());
  struct Case {
    const char* name;
    int32_t id;
    // Run just before the panel is built, since the panel takes its rows from the record at
    // construction.
    std::function<void()> setUp;
    Rows rows;
    int32_t lastYpos;
  };
  const Case cases[] = {
      {"pistol at level 0",
       5000,
       [] {},
       {{"업그레이드 안내문구-파워=", pistol}, {"upgrade_Lv", "1"}, {"upgrade_info_shotspeed", rate}},
       0},
      {"grenade track", 5001, [] {}, {{"업그레이드 안내문구-파워=", grenade}, {"upgrade_Lv", "1"}}, 0},
      {"an owned pet with coin support only",
       401,
       [] {
         // The row's value joins the two range texts, so a coinGetPlus of 1 reads "1 ~ 2".
         bare(401).coinGetPlus = 1;
         gachaMgr::itemGet(gachaMgr::pet, 401, 1);
       },
       {{"업그레이드 안내문구-펫 코인지원+", "1 ~ 2"}},
       0},
      {"a driver not owned",
       204,
       [] {
         // An item that is not owned gets nothing from its enchant bonuses: the energy stays 5
         // although enchantHp is 3, and the experience row shows 0 although enchantAddExp is 1.
         auto& r = bare(204);
         r.energyUp = 5;
         r.enchantHp = 3;
         r.enchantAddExp = 1;
       },
       {{"업그레이드 안내문구-연료+", "5"}, {"upgrade_info_exp+", "0"}},
       0},
      {"a car of grade ss", 107, [] { bare(107).protectCnt = 2; }, {{"ss급자동차 방어문구", ""}}, 60},
      {"a car with damage over time and grade sss",
       107,
       [] {
         // A protectCnt of 3 picks the sss note where 2 picks the ss one. With the damage row
         // before it there are two description rows, so lastYpos is 90 and not 60.
         auto& r = bare(107);
         r.protectCnt = 3;
         r.damagePerSec = 2;
       },
       {{"업그레이드 안내문구-펫 찰흙폭탄방어+", ""}, {"sss급자동차 방어문구", ""}},
       90},
      {"a car with two skills shows the last",
       108,
       [] {
         // The pistol skill takes the place of the coin skill. Its value grows with the selected
         // car's enchant: 4 + 4 * 1 would show 8.
         auto& r = bare(108);
         r.coinGetEasySkill = 2;
         r.pistolCritical = 4;
       },
       {{"권총크리티컬up", std::to_string(4 + 4 * CarMgr::curSelectCar->enchant)}},
       0},
      {"a sub-weapon not owned",
       5005,
       [] {
         // subRight gives a label without a number, while the second row shows its number as 0
         // because the weapon is not owned.
         auto& r = bare(5005);
         r.subRight = 1;
         r.nodieTimeIncrease = 1;
       },
       {{"설명-오른쪽무기", ""}, {"설명-서브무적", "0"}},
       0},
      {"the partner-event prize", 90, [] { bare(90); }, {{"코벨로 당청 안내", ""}}, 0},
      {"no item", 0, [] {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the item table and run in order. Car 107 comes twice, and bare() in its
    // setUp keeps the first case's bonus out of the second.
    c.setUp();
    const auto p = panel(c.id);
    // An assertion, because the loop below indexes both lists by the same i.
    ASSERT_EQ(p->rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(p->rows[i].label, c.rows[i].first) << i;
      EXPECT_EQ(p->rows[i].value, c.rows[i].second) << i;
    }
    EXPECT_EQ(p->lastYpos, c.lastYpos);
    if (c.id == 0) {
      // Id 0 leaves the panel entirely empty, without even a background picture.
      EXPECT_EQ(p->numChildren(), 0);
    }
  }
  // The coin-support label stands on the first stat row's line, the ss note on the first
  // description row's.
  bare(402).coinGetPlus = 1;
  const auto pet = panel(402);
  EXPECT_FLOAT_EQ(pet->vecStat[0]->x(), -30);
  EXPECT_FLOAT_EQ(pet->vecStat[0]->y(), 30);
  EXPECT_FLOAT_EQ(pet->text_patskillTextMin->y(), 30);
  // Behind another bonus the range stands on the coin-support row's own line, not over the first
  // row's number.
  auto& twoBonuses = bare(403);
  // The bullet bonus takes the first stat line at 30, which moves the coin support to the next
  // one, 20 px lower at 50.
  twoBonuses.bulletPowerUp = 2;
  twoBonuses.coinGetPlus = 1;
  const auto both = panel(403);
  ASSERT_EQ(both->vecStat.size(), 2u);
  EXPECT_FLOAT_EQ(both->vecStat[1]->y(), 50);
  for (const auto& bound : {both->text_patskillTextMin, both->text_patskillTextMax}) EXPECT_FLOAT_EQ(bound->y(), 50);
  bare(109).protectCnt = 2;
  const auto car = panel(109);
  // Description rows have lines of their own: the first is at 60 even with no stat row above it.
  EXPECT_FLOAT_EQ(car->vecStatSkillText[0]->y(), 60);
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

}  // namespace
}  // namespace fw
