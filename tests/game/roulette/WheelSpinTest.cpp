// The wheel's spin: the release thresholds, the random start speed, the slow-down per frame, the
// peg brake, the needle's kick and the stop value, on a seeded random source.
#include <cmath>
#include <numbers>

#include "RouletteFixture.h"
#include "engine/util/Random.h"
#include "screens/store/Shop.h"

namespace fw {
namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;

class WheelSpin : public RouletteTest {
 protected:
  // The next uniform number the seeded source will give.
  static double nextRandom(uint64_t seed) {
    engine::Random::instance().seed(seed);
    const double r = engine::Random::instance().next();
    // Seeding again after the peek puts the source back, so the code under test draws the same r
    // first. The wheel has to be opened before this call, or draws made while building it would
    // use r up.
    engine::Random::instance().seed(seed);
    return r;
  }
};

// Each component is tested alone, the horizontal one first: a release starts a spin above 12 or
// below -15, so 10 and 10 start nothing although they add up to 20. Past a limit the speed becomes
// 12 + r x 20 or -15 - r x 20 (22 or -25 for r = 0.5); otherwise it is the plain sum. A start also
// needs a paid wheel, and it clears the payment flag.
TEST_F(WheelSpin, TheReleaseStartsASpinOnlyPastItsThreshold) {
  struct Case {
    const char* name;
    double v1, v2;
    bool paid, release;
    bool starts;
    double base;  // the start speed is base + r x 20 (its sign the direction); 0: v1 + v2 as given
  };
  const Case cases[] = {
      {"13 px clockwise", 13, 0, true, true, true, 12},
      {"16 px counter-clockwise", -16, 0, true, true, true, -15},
      {"13 px counter-clockwise only nudges", -13, 0, true, true, false, 0},
      {"exactly 12 is not past", 12, 0, true, true, false, 0},
      {"horizontal 20 wins over vertical 30", 20, 30, true, true, true, 12},
      {"vertical alone", 0, 14, true, true, true, 12},
      {"10 and 10 start nothing", 10, 10, true, true, false, 0},
      {"a strong move follows the finger but starts nothing", 13, 0, true, false, false, 12},
      {"an unpaid release starts nothing", 13, 0, false, true, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
    if (c.paid) w.onStart();
    const double r = nextRandom(11);
    w.m_SpeenVal1 = c.v1;
    w.m_SpeenVal2 = c.v2;
    // The second argument is true while the finger is still down; the speed is set either way, but
    // only false can start the spin.
    w.onTouchRullet(0, !c.release);
    EXPECT_EQ(w.spinState, c.starts);
    EXPECT_EQ(w.isRulletCoinIn, c.paid && !c.starts);
    const double expected = c.base == 0 ? c.v1 + c.v2 : c.base + (c.base > 0 ? 1 : -1) * r * 20;
    EXPECT_NEAR(w.m_SpeenVal, expected, 1e-9);
    if (c.starts) {
      const bool horizontal = c.v1 > 12 || c.v1 < -15;
      EXPECT_EQ(horizontal ? w.m_SpeenVal2 : w.m_SpeenVal1, 0) << "the other component drops";
      EXPECT_TRUE(w.vecColorCollisionBox[0]->visible()) << "the pegs blink while it spins";
      EXPECT_FLOAT_EQ(w.vecColorCollisionBox[0]->fps(), 15);
      EXPECT_TRUE(w.mv_centerLight->visible());
    }
  }
}

// Speed is in degrees per frame and drops by 0.08 before it turns the disc. After 100 frames it is
// 12 and the angle 2000 - 0.08 x 5050 = 1596 degrees, which the disc's rotation holds as 156.
// Another 12 / 0.08 = 150 steps lead to 0. As spinState was not set, the stop pays no prize and
// keeps the payment.
TEST_F(WheelSpin, ATurnSlowsByEightHundredthsAFrameAndANudgePaysNothing) {
  shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
  w.onStart();
  // A hidden wheel registers no pegs, so the slow-down shows alone.
  w.setVisible(false);
  w.m_SpeenVal1 = 10;
  w.m_SpeenVal2 = 10;
  w.onTouchRullet(0, false);
  ASSERT_FALSE(w.spinState);
  double angle = 0;
  for (int n = 1; n <= 100; ++n) {
    frames(1);
    const double speed = 20 - 0.08 * n;
    angle += speed;
    ASSERT_NEAR(w.m_SpeenVal, speed, 1e-9) << "frame " << n;
  }
  // m_SpeenDeg holds radians and keeps growing over full turns.
  EXPECT_NEAR(w.m_SpeenDeg * kDeg, angle, 1e-6);
  EXPECT_NEAR(disc().rotation(), std::remainder(w.m_SpeenDeg, 2 * std::numbers::pi), 1e-4);
  const int more = spinOut();
  EXPECT_NEAR(more, 151, 1) << "150 more steps to 0, and the frame that ends it";
  EXPECT_EQ(w.m_SpeenVal, 0);
  EXPECT_TRUE(w.isRulletCoinIn) << "the spin stays paid";
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(popUp(), nullptr);
}

// A peg takes 0.6 off a clockwise turn and 0.2 off a counter-clockwise one, each towards 0.
// oldCollIdx holds the last peg hit, so that a peg near the needle for several frames brakes once;
// -1 means none.
TEST_F(WheelSpin, PegsBrakeEachTurnDirectionOnceInARow) {
  struct Case {
    const char* name;
    bool clockwise;
    double speed, after;
  };
  const Case cases[] = {{"clockwise", true, 5, 4.4}, {"counter-clockwise", false, -5, -4.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
    // At angle 0 peg 0 lies 14.1 px from the point under the needle.
    const auto at0 = shopCircle::pegPosition(0, 0);
    EXPECT_NEAR(std::hypot(at0[0], at0[1] + 120), 14.14, 0.01);
    w.m_SpeenVal = c.speed;
    auto test = [&] { return c.clockwise ? w.checkCollision(0, -140) : w.checkCollision2(0, -140); };
    EXPECT_TRUE(test());
    EXPECT_NEAR(w.m_SpeenVal, c.after, 1e-9);
    EXPECT_EQ(w.oldCollIdx, 0);
    EXPECT_FALSE(test()) << "the same peg does not hit twice in a row";
    EXPECT_NEAR(w.m_SpeenVal, c.after, 1e-9);
    // Without this reset the remembered peg alone would give false, and the hidden wheel would not
    // be tested.
    w.oldCollIdx = -1;
    w.setVisible(false);
    EXPECT_FALSE(test()) << "a hidden wheel registers no peg";
  }
  // Half way between two pegs nothing is near the needle.
  shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
  w.m_SpeenDeg = 22.5 / kDeg;
  EXPECT_FALSE(w.checkCollision(0, -140));
}

// The kick is set at once and the picture follows on the next frame, 7 degrees back: -50 becomes
// -43, and eight such steps reach 6. The needle thus rests on the other side of 0 from its kick,
// and a counter-clockwise turn mirrors this.
TEST_F(WheelSpin, TheNeedleKicksAndSettlesAtSixDegrees) {
  struct Case {
    bool clockwise;
    double settle;
  };
  for (const Case c : {Case{true, 6}, Case{false, -6}}) {
    SCOPED_TRACE(c.clockwise ? "clockwise" : "counter-clockwise");
    shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
    if (c.clockwise)
      w.onCollisionArrow();
    else
      w.onCollisionArrow2();
    EXPECT_EQ(w.m_SpinArrow, c.clockwise ? -50 : 50);
    frames(1);
    EXPECT_NEAR(w.img_arrow->rotation() * kDeg, c.clockwise ? -43 : 43, 1e-3);
    frames(20);
    EXPECT_NEAR(w.m_SpinArrow, c.settle, 1e-9);
    EXPECT_NEAR(w.img_arrow->rotation() * kDeg, c.settle, 1e-3);
    EXPECT_NEAR(w.img_arrowShadow->rotation() * kDeg, c.settle, 1e-3);
  }
}

// The stop value is the disc's angle negated and brought into 0 to 360: 90 gives 270, and 270 / 45
// is slot 6. slotOf sends values outside that range and NaN to slot 7, so its result stays a valid
// index, whereas getRulletItemNumber answers 0 for 361 and -0.5.
TEST_F(WheelSpin, TheStopAngleGivesTheSlotUnderTheNeedle) {
  struct Case {
    double discDegrees;
    double v;
    int slot;
  };
  const Case cases[] = {{0, 0, 0},     {-30, 30, 0}, {-44.9, 44.9, 0}, {-45, 45, 1}, {-100, 100, 2},
                        {180, 180, 4}, {90, 270, 6}, {45, 315, 7},     {30, 330, 7}, {0.01, 359.99, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discDegrees);
    EXPECT_NEAR(shopCircle::stopValue(c.discDegrees), c.v, 1e-9);
    EXPECT_EQ(RulletCircle::slotOf(c.v), c.slot);
  }
  EXPECT_EQ(RulletCircle::slotOf(-1), 7);
  EXPECT_EQ(RulletCircle::slotOf(361), 7);
  EXPECT_EQ(RulletCircle::slotOf(std::nan("")), 7);
  openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
  for (int s = 0; s < 8; ++s) disc().resultItemNumber[static_cast<size_t>(s)] = 100 + s;
  EXPECT_EQ(disc().getRulletItemNumber(100), 102);
  EXPECT_EQ(disc().getRulletItemNumber(360), 107);
  EXPECT_EQ(disc().getRulletItemNumber(361), 0);
  EXPECT_EQ(disc().getRulletItemNumber(-0.5), 0);
  EXPECT_DOUBLE_EQ(wheel().discAngleDegrees(), 0) << "a wheel that never turned stops at v = 0";
}

// Runs the whole path: the button takes 500 coins and arms the wheel, the release starts it and
// clears the payment, the stop pays the prize, and the pop-up comes some frames later. The shop
// has to be in Assets::inShop before the payment for its exit to be shut and reopened.
TEST_F(WheelSpin, APaidSwipeSpinsStopsAndPaysOnce) {
  LevelMgr::g_CashMoney = 700;
  // The shop behind the roulette screen keeps its exit shut while the paid spin runs.
  auto shop = std::make_shared<Shop>();
  stage->addChild(shop);
  shop->setVisible(false);
  ASSERT_EQ(Assets::inShop, shop);
  shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
  roulette->button_startRulletTrigger();
  ASSERT_TRUE(w.isRulletCoinIn);
  EXPECT_EQ(LevelMgr::g_CashMoney, 200);
  EXPECT_FALSE(shop->bt_exit->enabled());
  takeQueued();
  // 13 px to the right in the upper half: clockwise.
  swipe(150, 150, 13, 0);
  ASSERT_TRUE(w.spinState);
  EXPECT_GE(w.m_SpeenVal, 12);
  EXPECT_LT(w.m_SpeenVal, 32);
  // The bounds are loose because start speed and peg hits vary with the random source; the
  // slow-down alone would need at most 32 / 0.08 = 400 frames.
  const int n = spinOut();
  EXPECT_GT(n, 10);
  EXPECT_LT(n, 1000);
  EXPECT_FALSE(w.spinState);
  EXPECT_FALSE(w.isRulletCoinIn);
  EXPECT_TRUE(shop->bt_exit->enabled()) << "the stop opens the shop's exit again";
  EXPECT_EQ(common().price_CurLevel_PistolGun, 1) << "every slot of a level-0 gun holds the gun";
  EXPECT_EQ(takeQueued(), std::vector<int32_t>{P::PN_ApplicationBroker_SaveItem});
  EXPECT_FALSE(w.vecColorCollisionBox[0]->visible());
  EXPECT_FLOAT_EQ(w.vecColorCollisionBox[0]->fps(), 1);
  EXPECT_FALSE(w.mv_centerLight->visible());
  // A touch on an idle wheel does nothing.
  swipe(150, 150, 30, 0);
  EXPECT_FALSE(w.spinState);
  EXPECT_EQ(w.m_SpeenVal, 0);
  frames(3);
  ASSERT_NE(popUp(), nullptr);
  EXPECT_EQ(popUp()->m_ItemID, 5000);
  EXPECT_EQ(popUp()->m_ItemCnt, 10);
  shop->destroy();
}

// Touches are ignored in two states: before the payment and after the spin has started. In
// between, the finger can move the wheel. The two speeds can be compared exactly because no frame
// runs between the readings.
TEST_F(WheelSpin, TouchesWhileTheWheelTurnsOnItsOwnAreIgnored) {
  LevelMgr::g_CashMoney = 700;
  shopCircle& w = openWheel(UpgradeShop::GUN_UPGRADE, 5000, 500);
  swipe(150, 150, 30, 0);
  EXPECT_EQ(w.m_SpeenVal, 0) << "before the price is paid";
  roulette->button_startRulletTrigger();
  swipe(150, 150, 13, 0);
  ASSERT_TRUE(w.spinState);
  const double speed = w.m_SpeenVal;
  stage->touch(1, engine::TouchPhase::Began, 150, 150);
  EXPECT_EQ(w.m_SpeenVal, speed) << "a new touch does not stop a paid spin";
  stage->touch(1, engine::TouchPhase::Ended, 150, 150);
}

}  // namespace
}  // namespace fw
