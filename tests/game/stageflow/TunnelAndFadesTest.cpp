// The tunnel's timings and the white fades on a live run, on the game clock: the boss warning, the
// run-start and lesson-end fades, roads of an unknown kind, the tunnel bonus beside the smiling
// driver, the combo streak's reset, the player-missile ring, the first tunnel's hint and the road's
// box schedule.
#include <gtest/gtest.h>

#include <vector>

#include "CarMgr.h"
#include "Game.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/HeroMissile.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

// The clock cut to whole milliseconds, the same integer form in which the screen keeps its own
// time stamps.
int32_t now() { return engine::Clock::instance().nowMsInt(); }
constexpr int32_t kFrame = 17;  // one frame of the game clock, rounded up

// The fixture measures delays as the screen's handlers see them. Each delay is checked as a
// window, above the limit and at most one frame past it, so a handler that fires a frame early or
// late fails.
class TunnelAndFades : public PlayScreenTest {
 protected:
  // Steps one frame and returns the clock that the frame's handlers read (the clock as the frame
  // before left it).
  int32_t frame() {
    // The clock has to be read before the step. Read after it, every measured time would come out
    // about 17 ms late and the one-frame upper bounds could fail.
    const int32_t t = now();
    steps(1);
    return t;
  }
  // Frames until `done`, at most `max`; the handlers' clock of the frame that made it hold, or -1.
  int32_t frameUntil(const std::function<bool()>& done, int max) {
    // The condition is tested only after a step, so one that already holds still costs a frame. A
    // timeout gives -1, which callers rule out with ASSERT_GE or by a lower bound on the
    // difference.
    for (int i = 0; i < max; ++i) {
      const int32_t t = frame();
      if (done()) return t;
    }
    return -1;
  }
};

TEST_F(TunnelAndFades, TheBossWarningComesAfter1500MsAndTheWhiteFade1200MsLater) {
  fw::InGame& screen = running();
  LevelMgr::m_turnelWhiteOverlap = false;
  screen.onTurnelBossWarning();
  const int32_t asked = now();
  // 200 frames are about 3.3 s, more than twice the expected wait, so a late warning is reported
  // by the bounds below and not by a timeout.
  const int32_t warned = frameUntil([&] { return screen.turnel_bosswarning->visible(); }, 200);
  ASSERT_GE(warned, 0);
  // The delay ends on the first frame with more than 1500 ms elapsed, so the difference lies above
  // 1500 and at most at 1517.
  EXPECT_GT(warned - asked, 1500);
  EXPECT_LE(warned - asked, 1500 + kFrame);
  EXPECT_TRUE(screen.turnel_bosswarning->isPlaying());
  const int32_t faded = frameUntil([] { return LevelMgr::m_turnelWhiteOverlap; }, 200);
  ASSERT_GE(faded, 0);
  EXPECT_GT(faded - warned, 1200);
  EXPECT_LE(faded - warned, 1200 + kFrame);
  // The stamp equals the clock returned by frame() exactly, which also confirms that the helper
  // reads the same time as the handlers.
  EXPECT_EQ(screen.turnel_out_Time, faded);
  EXPECT_TRUE(screen.turnel_bosswarning->visible()) << "the clip stays until the tunnel's exit";

  // A warning whose tunnel has started its white fade already starts no second one.
  ASSERT_TRUE(stepUntil([&] { return !LevelMgr::m_turnelWhiteOverlap && !screen.turnel_outWhite->visible(); }, 600));
  // Setting the flag by hand puts the tunnel in the state of a white fade already under way.
  LevelMgr::m_turnelWhiteOverlap = true;
  const int32_t stamp = screen.turnel_out_Time;
  screen.onTurnelBossWarning();
  // Five seconds cover the 1500 ms and the further 1200 ms of an ordinary warning, so a second
  // fade would have shown itself by then.
  steps(60 * 5);
  EXPECT_EQ(screen.turnel_out_Time, stamp);
  EXPECT_FALSE(screen.turnel_outWhite->visible());
}

TEST_F(TunnelAndFades, TheRunStartsFromFullWhiteFalling007AFrameAfterHalfASecond) {
  fw::InGame& screen = running();
  steps(60);
  const auto& white = screen.turnel_outWhite;
  screen.onTurnelStartWhiteOverlap3();
  const int32_t start = now();
  ASSERT_TRUE(white->visible());
  EXPECT_FLOAT_EQ(white->alpha(), 1);
  // The alpha stays at 1 for the whole wait, so its first drop marks the frame on which the fade
  // begins.
  const int32_t falls = frameUntil([&] { return white->alpha() < 1; }, 60);
  EXPECT_GT(falls - start, 500);
  EXPECT_LE(falls - start, 500 + kFrame);
  EXPECT_NEAR(white->alpha(), 0.93, 1e-5);
  // While the title is in front the fade waits.
  Assets::curScreen = 1;
  // Ten running frames would have taken off 0.7; an unchanged alpha shows that the fade is held.
  steps(10);
  EXPECT_NEAR(white->alpha(), 0.93, 1e-5);
  Assets::curScreen = 2;
  // Counting starts at 1 because the step down to 0.93 has already run. After 14 steps 1 - 14 x
  // 0.07 leaves 0.02, still above 0.001; the 15th would pass zero and the alpha ends at 0. The
  // limit of 30 stops the loop if the fade stalls.
  int frames = 1;
  while (white->alpha() >= 0.001 && frames < 30) {
    steps(1);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_TRUE(white->visible()) << "the white stays shown at alpha 0";
  steps(5);
  EXPECT_FLOAT_EQ(white->alpha(), 0);
}

TEST_F(TunnelAndFades, TheLessonEndsInAWhiteThatRisesAfterHalfASecondAndLeavesTheRun) {
  fw::InGame& screen = running();
  steps(60);
  const auto& white = screen.turnel_outWhite;
  // The fade clears this flag when it finishes, so setting it first turns it into the marker for
  // the end of the fade.
  LevelMgr::m_tutoNoSpawnMonState = true;
  screen.onTurnelStartWhiteOverlap4();
  const int32_t start = now();
  EXPECT_TRUE(white->visible());
  EXPECT_NEAR(white->alpha(), 0.01, 1e-6);
  // The threshold sits a little above the starting 0.01, so float rounding of that value is not
  // taken for the first rise.
  const int32_t rises = frameUntil([&] { return white->alpha() > 0.011; }, 60);
  EXPECT_GT(rises - start, 500);
  EXPECT_LE(rises - start, 500 + kFrame);
  EXPECT_NEAR(white->alpha(), 0.09, 1e-5);
  // The first rise, to 0.09, is already counted. Twelve steps give 0.97 and the thirteenth 1.05,
  // which is when the flag clears.
  int frames = 1;
  while (LevelMgr::m_tutoNoSpawnMonState && frames < 30) {
    steps(1);
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "0.01 + 13 x 0.08 is the first sum above 0.99";
  EXPECT_FALSE(LevelMgr::m_tutoNoSpawnMonState);
  steps(3);
  EXPECT_LT(white->alpha(), 1) << "the menus come out of the white";

  // The title coming to the front ends the fade and hides the white.
  screen.onTurnelStartWhiteOverlap4();
  // Raised again so that a fade still running to its end would be caught clearing it.
  LevelMgr::m_tutoNoSpawnMonState = true;
  Assets::curScreen = 1;
  steps(1);
  EXPECT_FALSE(white->visible());
  EXPECT_FLOAT_EQ(white->alpha(), 0);
  Assets::curScreen = 2;
  // One second is longer than a whole fade, 500 ms of waiting plus 13 frames or about 720 ms, so a
  // fade that had survived the title would have finished here.
  steps(60);
  EXPECT_TRUE(LevelMgr::m_tutoNoSpawnMonState) << "nothing more of that fade runs";
}

TEST_F(TunnelAndFades, ARoadOfAnUnknownKindLeavesTheGroundLinesAsTheyWere) {
  fw::InGame& screen = running();
  // This deduces a std::initializer_list whose elements live as long as the variable. Its order,
  // plain, stone, ice, must match the order of Row::shown.
  const auto lines = {screen.ground_line, screen.ground_line_stone, screen.ground_line_ice};
  struct Row {
    int32_t kind;
    std::array<bool, 3> shown;
  };
  // Each known kind shows exactly one line. With two lines lit, an untouched road cannot be
  // mistaken for one that was switched.
  const std::array<bool, 3> before = {false, true, true};  // a look no known kind gives
  const Row rows[] = {{0, {true, false, false}},
                      {1, {false, true, false}},
                      {2, {false, false, true}},
                      {3, before},
                      {-1, before},
                      {7, before}};
  // The road's kind is taken from the entry after the current wave, so the test writes to wave + 1
  // and first checks that this entry exists.
  const int32_t wave = StageMgr::g_CurMonCreateLevel;
  auto& kinds = StageMgr::g_vecStageGroundType;
  ASSERT_GT(kinds.size(), static_cast<size_t>(wave + 1));
  // The table is static and outlives the test, so the entry is put back at the end.
  const int32_t saved = kinds[static_cast<size_t>(wave + 1)];
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    size_t i = 0;
    for (const auto& line : lines) line->setVisible(before[i++]);
    kinds[static_cast<size_t>(wave + 1)] = r.kind;
    screen.checkBgChangeFromStage();
    // An unknown kind is still recorded as the current ground type; only the lines stay as they
    // were.
    EXPECT_EQ(LevelMgr::g_stageGroundType, r.kind);
    i = 0;
    for (const auto& line : lines) EXPECT_EQ(line->visible(), r.shown[i++]);
  }
  kinds[static_cast<size_t>(wave + 1)] = saved;
}

TEST_F(TunnelAndFades, AFullTunnelTrainPaysItsSizeBesideTheSmilingDriverFor1500Ms) {
  fw::InGame& screen = running();
  screen.m_CharDark->setVisible(true);
  screen.m_CharDarkSmile->setVisible(false);
  // Both totals are compared with their starting values, so the test does not depend on what the
  // profile or the run already holds.
  const int32_t wallet = LevelMgr::g_CashMoney, runCoins = LevelMgr::g_inGameCoin;
  screen.onDarkCharSmile();
  screen.onCoinUp(12, true);
  const int32_t shown = now();
  EXPECT_FALSE(screen.m_CharDark->visible());
  EXPECT_TRUE(screen.m_CharDarkSmile->visible());
  EXPECT_EQ(LevelMgr::g_CashMoney, wallet + 12);
  EXPECT_EQ(LevelMgr::g_inGameCoin, runCoins + 12);
  const auto& mark = screen.m_ImgHpUpMarkTurnel;
  const auto& number = screen.m_ImgHpUpTurnel;
  EXPECT_TRUE(mark->visible());
  EXPECT_TRUE(number->visible());
  EXPECT_EQ(number->text(), "12");
  // Six frames of rise to its place beside the car, then it stays.
  steps(8);
  fw::Hero& car = hero();
  // The bonnet's y is an offset within the car, added to the car's own y to place the mark and the
  // number at the right height for the selected car.
  const double bonnet = fw::CarMgr::curSelectCar->car_bonnet_bright->y();
  EXPECT_NEAR(mark->x(), car.x() + 40, 1e-3);
  EXPECT_NEAR(mark->y(), car.y() + bonnet - 60, 1e-3);
  EXPECT_NEAR(number->x(), car.x() - 30, 1e-3);
  EXPECT_NEAR(number->y(), car.y() + bonnet - 70, 1e-3);
  // The wait goes on from the eight frames already stepped, but the 1500 ms are measured from the
  // moment the coins were paid.
  const int32_t gone = frameUntil([&] { return !number->visible(); }, 200);
  EXPECT_GT(gone - shown, 1500);
  EXPECT_LE(gone - shown, 1500 + kFrame);
  EXPECT_FALSE(mark->visible());
  // Outside the tunnel style only the coins are added.
  screen.onCoinUp(5, false);
  // The 12 from the tunnel and these 5 make 17; the number stays hidden because the second call is
  // not in the tunnel style.
  EXPECT_EQ(LevelMgr::g_CashMoney, wallet + 17);
  EXPECT_FALSE(number->visible());
}

TEST_F(TunnelAndFades, TheClearsFadeMakesTheDarkDriverSmileOnlyOnceTheTunnelIsBlack) {
  fw::InGame& screen = running();
  struct Row {
    const char* name;
    bool clear, black, smiles;
  };
  // Only the row with both flags set smiles. The other two each drop one flag, so neither alone is
  // enough.
  const Row rows[] = {{"a clear in the black tunnel", true, true, true},
                      {"a clear before the tunnel is black", true, false, false},
                      {"a wave's end in the black tunnel", false, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::g_isStageClear = r.clear;
    LevelMgr::m_turnelInAllBlack = r.black;
    screen.getHero()->getCharDark()->setVisible(true);
    screen.m_CharDark->setVisible(true);
    screen.m_CharDarkSmile->setVisible(false);
    screen.onTurnelStartWhiteOverlap();
    steps(2);
    EXPECT_EQ(screen.m_CharDarkSmile->visible(), r.smiles);
    EXPECT_EQ(screen.m_CharDark->visible(), !r.smiles);
    // The fade just started would otherwise keep running into the next row, so its frame handler
    // is taken off the white.
    screen.turnel_outWhite->removeEventListeners(engine::Event::ENTER_FRAME);
  }
  LevelMgr::g_isStageClear = false;
  LevelMgr::m_turnelInAllBlack = false;
}

TEST_F(TunnelAndFades, TheComboStreakEndsTenLapSecondsInAndOnlyAComboStreakResetsTheCombo) {
  fw::InGame& screen = running();
  Assets::MonMgr->delAllMonster();
  LevelMgr::m_tutoNoSpawnMonState = true;  // no wave ends and no kill changes the combo meanwhile
  // Both kinds of streak must last equally long and clear the state flag; they differ only in what
  // happens to the combo count.
  for (const bool combo : {true, false}) {
    SCOPED_TRACE(combo ? "combo streak" : "plain streak");
    // Booster 2 must be hidden here, since while it shows the streak's time is held at its start
    // and would never reach the end.
    screen.effect_Booster2->setVisible(false);
    screen.onEffectBooster1(combo);
    EXPECT_EQ(LevelMgr::_bKillComboState, combo);
    EXPECT_TRUE(screen.effect_Booster1->visible());
    int32_t lastTime = 0;
    bool ended = false;
    for (int i = 0; i < 60 * 12 && !ended; ++i) {
      // The count is refilled before every frame, so the value read after the loop was decided by
      // the last frame alone: 0 if the streak reset it, 7 if not.
      LevelMgr::_nKillCombo = 7;
      steps(1);
      ended = LevelMgr::_nKillComboTime > 10000;
      if (!ended) lastTime = LevelMgr::_nKillComboTime;
    }
    ASSERT_TRUE(ended);
    // The frame before the end was still at or below 10000. Being above 9983 as well shows that
    // the streak ended on the first frame past ten seconds.
    EXPECT_GT(lastTime, 10000 - kFrame);
    EXPECT_EQ(LevelMgr::_nKillCombo, combo ? 0 : 7);
    EXPECT_FALSE(LevelMgr::_bKillComboState);
    // The streak has let go: the time no longer moves.
    const int32_t held = LevelMgr::_nKillComboTime;
    steps(10);
    EXPECT_EQ(LevelMgr::_nKillComboTime, held);
  }
  // While booster 2 runs the streak hides and its ten seconds start again.
  screen.onEffectBooster1(false);
  // Five seconds in, a time that merely paused would read about 5000, clearly apart from one that
  // started again.
  steps(60 * 5);
  screen.effect_Booster2->setVisible(true);
  steps(2);
  EXPECT_FALSE(screen.effect_Booster1->visible());
  EXPECT_LE(LevelMgr::_nKillComboTime, kFrame);
  screen.effect_Booster2->setVisible(false);
  LevelMgr::m_tutoNoSpawnMonState = false;
}

TEST_F(TunnelAndFades, TheSixthMissileReusesTheFirstSlotAndABusySlotLaunchesNothing) {
  fw::InGame& screen = running();
  LevelMgr::m_turnelIn = false;
  ASSERT_TRUE(stepUntil(
      [&] {
        for (const auto& m : screen.heroMissile)
          if (m->getCreateState()) return false;
        return true;
      },
      600));
  // The cursor is zeroed once all slots are free, so the launches below fall into slots 0 to 4 in
  // order.
  screen.testheroMissileNum = 0;
  for (int i = 0; i < 5; ++i) screen.createHeroMissile(i % 2 == 0, 0);
  for (const auto& m : screen.heroMissile) EXPECT_TRUE(m->getCreateState());
  // The cursor stands one past the last slot and wraps only at the next launch, which is why the
  // sixth leaves it at 1.
  EXPECT_EQ(screen.testheroMissileNum, 5);
  // A few frames of flight take curFrame above 0, so a relaunch that set it back would be noticed.
  steps(3);
  const int32_t flown = screen.heroMissile[0]->curFrame;
  ASSERT_GT(flown, 0);
  // The sixth goes to slot 0, whose missile still flies: nothing launches, the cursor moves on.
  screen.heroMissile[0]->m_SubWeaponId = 0;
  // The id 3 differs from the 0 stored in the slot, so a launch that overwrote the busy missile
  // would show there too.
  screen.createHeroMissile(false, 3);
  EXPECT_EQ(screen.testheroMissileNum, 1);
  EXPECT_EQ(screen.heroMissile[0]->curFrame, flown);
  EXPECT_EQ(screen.heroMissile[0]->m_SubWeaponId, 0);
  // Once the ring has landed, the seventh launch takes slot 1 afresh.
  ASSERT_TRUE(stepUntil([&] { return !screen.heroMissile[1]->getCreateState(); }, 600));
  screen.createHeroMissile(true, 0);
  EXPECT_TRUE(screen.heroMissile[1]->getCreateState());
  EXPECT_EQ(screen.testheroMissileNum, 2);
}

TEST_F(TunnelAndFades, TheFirstTunnelShowsItsHintForJustOverThreeSecondsBeforeTheTrain) {
  fw::InGame& screen = running();
  ASSERT_TRUE(stepUntil([] { return StageMgr::g_stage1createEnd; }, 60));
  // With the first wave fully created and then removed, the road is empty and the run goes on into
  // the tunnel.
  Assets::MonMgr->delAllMonster();
  // At 0 the hint has not been shown yet; showing it moves the state to 1.
  LevelMgr::saveTurnelTutorialState = 0;
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 300));
  fw::Hero& car = *screen.getHero();
  const int32_t entered = now();
  const int32_t hinted = frameUntil([&] { return car.TurnelTutorialImage && car.TurnelTutorialImage->visible(); }, 200);
  ASSERT_GE(hinted, 0);
  // The entry time is read after the step, up to one frame later than the clock its handlers saw,
  // so the lower bound gives up one frame.
  EXPECT_GT(hinted - entered, 1000 - kFrame);
  EXPECT_EQ(LevelMgr::saveTurnelTutorialState, 1);
  EXPECT_FALSE(StageMgr::_TurnelItemSpwaning);
  // The end of the hint is seen by the image pointer becoming empty, which is also why the wait
  // above tests the pointer before asking for visibility.
  const int32_t gone = frameUntil([&] { return !car.TurnelTutorialImage; }, 400);
  ASSERT_GE(gone, 0);
  EXPECT_GT(gone - hinted, 3000);
  EXPECT_LE(gone - hinted, 3000 + kFrame);
  EXPECT_FALSE(StageMgr::_TurnelItemSpwaning) << "no train while the hint shows";
  const int32_t train = frameUntil([] { return StageMgr::_TurnelItemSpwaning; }, 30);
  ASSERT_GE(train, 0);
  EXPECT_LE(train - gone, 2 * kFrame);
}

TEST_F(TunnelAndFades, TheRoadDrawsABoxEveryThreeSecondsByStageAndTheTimetableOneEveryEight) {
  running();
  struct Row {
    int32_t stage;
    bool endless;
    double threshold;
  };
  // A draw above the threshold makes a box, so stages 3, 8 and 13 give one in about seven draws of
  // ten and the other rows in about one of ten.
  const Row rows[] = {{0, false, 0.9},  {3, false, 0.3}, {8, false, 0.3},
                      {13, false, 0.3}, {4, false, 0.9}, {16, true, 0.9}};
  auto& items = *StageMgr::_itemMgr;
  const auto& box = items.getItemBox(0);
  constexpr double kOffset = 20;  // the car 20 px right of the centre
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stage);
    StageMgr::g_CurStageIdx = r.stage;
    StageMgr::isInfiniteMode = r.endless;
    // The draws that will come, one per three seconds.
    engine::Random::instance().seed(99 + static_cast<uint64_t>(r.stage));
    std::vector<double> draws(60);
    for (double& d : draws) d = engine::Random::instance().next();
    // Seeding again with the same number replays the sequence just recorded. The forecast holds
    // only while the item code takes exactly one number per three seconds from this generator.
    engine::Random::instance().seed(99 + static_cast<uint64_t>(r.stage));
    StageMgr::g_StageTimeItem = now();
    StageMgr::g_StageTimeSecondBullet = StageMgr::g_StageTimeSecondGranade = 0;
    StageMgr::g_arrStage1ItemGranadeIndex = 0;
    items.deleteItemBox(0);
    int drawn = 0, requested = 0;
    for (int second = 1; second <= 180; ++second) {
      // No frames are stepped; the clock is moved by hand, just over a second a turn, and the item
      // code is called directly. The expectations count turns, not milliseconds.
      engine::Clock::instance().advance(1001);
      StageMgr::updateCreateItem(kOffset);
      // Turn 3 uses draws[0], turn 6 draws[1] and turn 180 draws[59], the last of the 60.
      const bool draw = second % 3 == 0 && draws[static_cast<size_t>(second / 3 - 1)] > r.threshold;
      const bool timetable = second % 8 == 0;
      drawn += draw ? 1 : 0;
      // Where both fall on one turn, as at 24, a single box satisfies both.
      EXPECT_EQ(box->getCreateState(), draw || timetable) << "second " << second;
      if (box->getCreateState()) {
        ++requested;
        // The start moves against the car's offset three times over: 160 - 3 x 20 = 100.
        EXPECT_DOUBLE_EQ(box->getStarting(), 160 - 3 * kOffset);
      }
      // The box is removed after each turn, so its state on the next turn tells of that turn only.
      items.deleteItemBox(0);
    }
    EXPECT_GT(drawn, 0);
    // The timetable alone gives 22 boxes in 180 turns, the last at 176, so a higher count needs a
    // draw that won on some other turn.
    EXPECT_GT(requested, 22);
  }
  StageMgr::g_CurStageIdx = 0;
  StageMgr::isInfiniteMode = false;
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

TEST_F(TunnelAndFades, ADeathIsBookedOnceThroughTheWhiteFadeEvenWhenTheDeathAsksAgain) {
  fw::InGame& screen = running();
  // Entries from earlier tests would be counted too, so the log is emptied first.
  engine::Log::clearRecent();
  LevelMgr::g_isLiveChance = true;  // the continue offer was made: HP 0 is a death
  hero().setHP(0);
  ASSERT_TRUE(stepUntil([] { return LevelMgr::g_isDie; }, 300));
  ASSERT_TRUE(stepUntil([&] { return screen.runHandedOver(); }, 60 * 12)) << "the die scene, 2 s, then the white";
  EXPECT_EQ(engine::Log::countContaining("run handed over:, car destroyed"), 1U);
  EXPECT_EQ(engine::Log::countContaining("SaveGameOver stage"), 1U);
  // The death sequence starting the run-end fade again while the next screen loads books nothing more.
  const int32_t savedScreen = Assets::curScreen;
  // The fade runs on only while the title is not in front, so the play screen's number is set for
  // the repeated request and put back afterwards.
  Assets::curScreen = 2;
  screen.onTurnelStartWhiteOverlap();
  steps(60 * 4);
  Assets::curScreen = savedScreen;
  EXPECT_EQ(engine::Log::countContaining("run handed over:"), 1U);
  EXPECT_EQ(engine::Log::countContaining("SaveGameOver stage"), 1U);
}

}  // namespace
}  // namespace fwtest
