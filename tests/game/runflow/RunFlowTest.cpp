// The run's road through the shell on the real start-up: the launch from the map with its haul,
// packs and backdrop; the pause menu's looks, guards and clocks; the return to the map or the bonus
// wheel; deactivation, activation and the key credit; the back key per screen; the first-run lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "RunFlowFixture.h"
#include "StageMgr.h"
#include "StartupFixture.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/platform/Runtime.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/InGame/InGame.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/tutorialScreen.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::Game;
using fw::LevelMgr;
using fw::StageMgr;
using P = fw::ProtocolOnResult;

// ---------------------------------------------------------------------------------------------------
// The launch's figures

TEST(RunLaunch, HaulIsTheCapacityPlusUpToTwentyPercentPlusTheCrewCappedByTheBank) {
  // The field r is a percentage of the capacity, while driver and assist are added as plain coins.
  // For 333 at 7.5 the bonus is 24.975, and the sum of 357.975 is cut to 357. The bank's cap comes
  // last, so 118 becomes 50 when the bank holds 50.
  struct Case {
    int32_t capacity;
    double r;
    int32_t driver, assist, bank, haul;
  };
  const Case cases[] = {
      {100, 10, 5, 3, 100000, 118},  // 100 + 10 + 5 + 3
      {100, 10, 5, 3, 50, 50},       // the bank holds less
      {100, 10, 5, 3, 0, 0},         // an empty bank
      {100, 0, 0, 0, 1000, 100},
      {100, 19.999999, 0, 0, 1000, 119},  // the real sum stays below 120; the fraction is cut
      {333, 7.5, 0, 0, 1000, 357},        // 333 + 24.975
  };
  for (const auto& c : cases)
    EXPECT_EQ(Game::runHaul(c.capacity, c.r, c.driver, c.assist, c.bank), c.haul) << c.capacity << " " << c.r;
}

TEST(RunLaunch, StageGivesItsMonsterKeyAndBackground) {
  struct Case {
    int32_t wave;
    bool endless;
    int32_t key, line;
    const char* texture;
  };
  // A bank stage uses wave / 10 + 1 as its line, ten times that as its key and 100 plus the line
  // in the texture name: wave 149 gives 15, 150 and bg115. The endless row does not follow this,
  // as wave 160 would give 17 and 170 instead of 21 and 240.
  const Case cases[] = {
      {0, false, 10, 1, "bg101"},    {9, false, 10, 1, "bg101"},    {10, false, 20, 2, "bg102"},
      {30, false, 40, 4, "bg104"},   {90, false, 100, 10, "bg110"}, {149, false, 150, 15, "bg115"},
      {160, true, 240, 21, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave);
    EXPECT_EQ(Game::monsterTableKey(c.wave, c.endless), c.key);
    EXPECT_EQ(Game::backgroundLine(c.wave, c.endless), c.line);
    // The endless row has no texture name to compare, and a null pointer must not reach the string
    // comparison.
    if (c.texture) {
      EXPECT_EQ(Game::backgroundTextureName(c.line), c.texture);
    }
  }
}

TEST(RunLaunch, MusicFollowsTheStageAndTheLoadout) {
  struct Case {
    int32_t stage, car, pet, assist, driver;
    const char* music;
  };
  // The first row holds the full set of car, pet, assist and driver. The next four change one
  // member each, which is enough to fall back to the normal music. Stage 16 wins over the full
  // set, and does so by its number alone, as the endless flag is off.
  const Case cases[] = {
      {3, 112, 410, 306, 204, "Brazil"}, {3, 111, 410, 306, 204, "BGM"}, {3, 112, 400, 306, 204, "BGM"},
      {3, 112, 410, 300, 204, "BGM"},    {3, 112, 410, 306, 200, "BGM"}, {16, 112, 410, 306, 204, "infiniteBGM"},
  };
  for (const auto& c : cases) {
    StageMgr::g_CurStageIdx = c.stage;
    StageMgr::isInfiniteMode = false;
    fw::CarMgr::g_curCarID = c.car;
    fw::PatStatMgr::g_curPatID = c.pet;
    LevelMgr::g_curAsistCharID = c.assist;
    LevelMgr::g_curMainDriverID = c.driver;
    EXPECT_EQ(Game::runMusicName(), c.music) << c.stage << " " << c.car;
  }
  // The stage is a static that outlives this test, so it goes back to 0 for the tests that follow.
  StageMgr::g_CurStageIdx = 0;
}

TEST(KeyCredit, AnAbsenceEarnsAKeyPerFiveMinutesOnceTheCountdownPassesFiveMinutes) {
  struct Case {
    int32_t countdown;
    double absent;
    int32_t after, keys;
  };
  // The absence is added to the countdown, and a sum above 300 gives one key plus one for each
  // full 300 seconds in it. So -300 + 1440 = 1140 holds three full spans and gives 4 keys. The
  // countdown keeps the whole sum; the keys credited are not taken off it.
  const Case cases[] = {
      {-120, 1800, 1680, 5},                         // 30 minutes: 6 keys counted, at most 5
      {-100, 200, 100, 0},                           // not above 300: the bar's timer charges one at its next tick
      {0, 300, 300, 0},                              // exactly five minutes: 300 is not above 300
      {-300, 24 * 60, 1140, 4}, {50, -3600, 50, 0},  // the clock set back credits nothing
  };
  for (const auto& c : cases) {
    LevelMgr::g_KeyRemainTimeSec = c.countdown;
    EXPECT_EQ(Assets::creditAbsence(c.absent), c.keys) << c.absent;
    EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, c.after) << c.absent;
  }
}

// ---------------------------------------------------------------------------------------------------
// On the real start-up

TEST_F(RunFlow, TheMapLaunchesTheStageWithItsHaulBackdropAndPauseButton) {
  toGarage();
  const int32_t bankBefore = StageMgr::dic_bankData[3].coinLoadage;
  const int32_t capacity = fw::CarMgr::getCarCoinLoadage(fw::CarMgr::curSelectCar->carID);
  launch(3);
  EXPECT_EQ(StageMgr::g_startCoinLoadage, StageMgr::g_coinLoadage);
  // The launch adds a random share, so the haul is checked against a range. With a capacity of 100
  // and a crew of 8 it must lie between 108 and 128, and the bank caps both ends.
  const int32_t crew = fw::DriverStatMgr::g_DriverHP + fw::DriverStatMgr::g_AssistHP;
  EXPECT_GE(StageMgr::g_coinLoadage, std::min(bankBefore, capacity + crew));
  EXPECT_LE(StageMgr::g_coinLoadage, std::min(bankBefore, capacity + capacity / 5 + crew));
  EXPECT_EQ(fw::DriverStatMgr::g_haveAutoDrive, 1);
  ASSERT_TRUE(play().ground_CurBackGroundImage);
  EXPECT_EQ(play().ground_CurBackGroundImage->texture()->name(), "bg104");
  EXPECT_TRUE(Assets::vecCreateMonType.empty()) << "the pool was built from the queued types";
  EXPECT_TRUE(game().pauseButton->visible());
  EXPECT_TRUE(Assets::inScreenUI->visible());
  // The fixture's bar() dereferences this pointer, so it must not be called again until the menus
  // are back.
  EXPECT_FALSE(Assets::inCashWindow) << "the title group is gone during the run";
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

// At a tunnel entry the coin counter comes while the HUD's lap seconds still show, with the same
// number: it lies wholly under them, so the player reads the seconds alone; once the car goes dark,
// and the HUD with it, the counter shows in their place.
TEST_F(RunFlow, TheTunnelsCoinCounterLiesUnderTheLapSecondsUntilTheHudGoes) {
  toGarage();
  launch(3);
  steps(120);
  fw::UIScreen& hud = *Assets::inScreenUI;
  engine::TextField& seconds = *hud.m_stageLapTimeText;
  engine::TextField& counter = *play().m_turnelStageLapTime;
  ASSERT_TRUE(seconds.visible());
  // At scale 1 a pixel is one stage unit, so the buffer is 320 wide and the index splits into x =
  // i % 320 and y = i / 320.
  engine::OffscreenBackend backend(320, 568, 1);
  engine::Renderer renderer;
  // The pixels an object's drawing changes visibly, and where they lie.
  struct Drawn {
    // The box starts inside out, so the first pixel found sets all four edges and an object that
    // draws nothing leaves them reversed.
    int pixels = 0, x0 = 320, y0 = 568, x1 = -1, y1 = -1;
  };
  // Draws the stage with the object and again without it, and compares the two pictures. No frame
  // is stepped in between, so animations stand still and a difference can come from this object
  // alone. The object ends up visible, so it should be visible before the call.
  auto drawnBy = [&](engine::DisplayObject& o) {
    renderer.renderStage(app_->stage(), backend);
    // This must be a copy, because the second rendering draws over the backend's buffer.
    const auto with = backend.pixels();
    o.setVisible(false);
    renderer.renderStage(app_->stage(), backend);
    o.setVisible(true);
    const auto& without = backend.pixels();
    Drawn d;
    for (size_t i = 0; i < with.size(); ++i) {
      int most = 0;
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((with[i] >> shift) & 0xFF) -
                                       static_cast<int>((without[i] >> shift) & 0xFF)));
      // A channel has to change by more than 48 of 255 to count, which leaves out faint edges and
      // blending.
      if (most <= 48) continue;
      const int x = static_cast<int>(i % 320), y = static_cast<int>(i / 320);
      ++d.pixels, d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y), d.x1 = std::max(d.x1, x),
                  d.y1 = std::max(d.y1, y);
    }
    return d;
  };
  // A wave's end as the stage director makes it.
  StageMgr::g_CurMonCreateLevel += 1;
  // The tunnel flags are set before onTurnelIn is called, so the handler and the frames after it
  // see a car already in the tunnel.
  LevelMgr::m_turnelIn = true;
  LevelMgr::m_turnelItemCreateState = true;
  play().onTurnelIn();
  steps(2);
  ASSERT_TRUE(counter.visible());
  ASSERT_TRUE(hud.visible() && seconds.visible());
  EXPECT_EQ(counter.text(), seconds.text());
  const Drawn lap = drawnBy(seconds);
  // Proves that the measuring finds the lap seconds at all. Otherwise the next check, which wants
  // almost no pixels from the counter, could pass on an empty picture.
  ASSERT_GT(lap.pixels, 40);
  EXPECT_LE(drawnBy(counter).pixels, 2) << "the counter shows beside the lap seconds " << seconds.text();
  ASSERT_TRUE(stepUntil([&] { return !hud.visible(); }, 120)) << "the car goes dark";
  ASSERT_TRUE(counter.visible());
  const Drawn alone = drawnBy(counter);
  EXPECT_GT(alone.pixels, 40) << "the counter shows once the HUD has gone";
  // The box measured for the lap seconds is the yardstick here; two pixels of slack on each side
  // allow for slightly different glyph edges.
  EXPECT_GE(alone.x0, lap.x0 - 2);
  EXPECT_LE(alone.x1, lap.x1 + 2);
  EXPECT_GE(alone.y0, lap.y0 - 2);
  EXPECT_LE(alone.y1, lap.y1 + 2) << "in the lap seconds' place";
}

// The auto-drive badge reads its state at a glance: switched off it is a dull grey disc, switched on
// its ring lights it green, whatever the ring's turn.
TEST_F(RunFlow, TheAutoBadgeReadsOffWhenSwitchedOff) {
  toGarage();
  launch(3);
  // Out of the run's white opening.
  steps(90);
  // The badge is judged from the finished picture of the whole stage, so a pop-up lying over it
  // would be measured in its place.
  fw::EventPopUpWindow::closeOpen();
  fw::InGame& run = play();
  ASSERT_TRUE(run.bt_autoMode->visible()) << "the player owns auto-drive";
  engine::OffscreenBackend backend(320, 568, 1);
  engine::Renderer renderer;
  // Over the badge's disc: the share of vivid green pixels and the mean colourfulness.
  auto look = [&] {
    renderer.renderStage(app_->stage(), backend);
    // The ring turns on the disc's middle, seen or not.
    const engine::Rect b = run.img_autoModeRing->getBounds(nullptr);
    const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    int inside = 0, green = 0;
    double chroma = 0;
    // Walks a square of about 31 by 31 pixels around the ring's middle and keeps those within a
    // radius of 15, so the road behind the corners does not count.
    for (int y = static_cast<int>(cy) - 15; y <= static_cast<int>(cy) + 15; ++y)
      for (int x = static_cast<int>(cx) - 15; x <= static_cast<int>(cx) + 15; ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 15 * 15) continue;
        const uint32_t p = backend.pixels()[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
        ++inside;
        // Green must exceed the stronger of red and blue by more than 60, so white, grey and
        // yellow pixels are not counted however bright they are.
        green += g - std::max(r, bl) > 60 ? 1 : 0;
        // The gap between the strongest and weakest channel is 0 for a pure grey and grows with
        // the colour, which makes its mean a measure of dullness.
        chroma += std::max({r, g, bl}) - std::min({r, g, bl});
      }
    return std::pair{static_cast<double>(green) / inside, chroma / inside};
  };
  auto press = [&] { run.bt_autoMode->dispatchEventWith(engine::Event::TRIGGERED, true); };
  // The button toggles, so the state is first brought to on, whatever the run started with.
  if (!LevelMgr::g_isAutoPlay) press();
  // Three rounds with seven frames before each look catch the ring at different angles, so the
  // result does not hang on one lucky position.
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    steps(7);
    ASSERT_TRUE(LevelMgr::g_isAutoPlay);
    const auto [onGreen, onChroma] = look();
    EXPECT_GT(onGreen, 0.25) << "on: lit green";
    press();
    steps(7);
    ASSERT_FALSE(LevelMgr::g_isAutoPlay);
    const auto [offGreen, offChroma] = look();
    EXPECT_LT(offGreen, 0.02) << "off: no green";
    EXPECT_LT(offChroma, 25) << "off: a grey disc";
    EXPECT_GT(onChroma, offChroma * 3);
    // Switches back on, as the next round begins by asserting that auto-drive is on.
    press();
  }
}

TEST_F(RunFlow, AShopRowsDetailsStayInTheShopAndNeverRideIntoARun) {
  toGarage();
  Assets::inStore->bt_ShopBt->dispatchEventWith(engine::Event::TRIGGERED, true);
  fw::Shop& shop = *Assets::inShop;
  ASSERT_TRUE(shop.visible());
  shop.onTriggerShopPage(4);
  // The rows are filled over several frames; row(1) can be asked for once the list reports that it
  // is complete.
  ASSERT_TRUE(stepUntil([&] { return shop.shopItemList->m_carloadComplete; }, 120));
  shop.shopItemList->row(1)->onExplain();
  ASSERT_TRUE(stepUntil(
      [] {
        return fw::ItemExplainWindow::g_ItemExplainWindow && fw::ItemExplainWindow::g_ItemExplainWindow->img_explain;
      },
      60));
  // Kept before the exit clears the global, because the checks below ask this very window whether
  // it is still on the stage.
  const auto details = fw::ItemExplainWindow::g_ItemExplainWindow;
  shop.bt_exit->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 3; }, 60));
  EXPECT_EQ(fw::ItemExplainWindow::g_ItemExplainWindow, nullptr);
  EXPECT_EQ(details->stage(), nullptr) << "not over the garage";
  launch(3);
  EXPECT_EQ(fw::ItemExplainWindow::g_ItemExplainWindow, nullptr);
  EXPECT_EQ(details->stage(), nullptr) << "not over the road";
}

TEST_F(RunFlow, PauseMenuPicksItsLookFreezesFourClocksAndResumes) {
  toGarage();
  launch(3);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    // This flag alone decides between the two looks, so setting it by hand spares the test a drive
    // into the tunnel.
    LevelMgr::m_turnelInAllBlack = dark;
    const double proofBefore = Assets::PlayWhenPauseJuggler->elapsedTime();
    game().pauseButton->dispatchEventWith(engine::Event::TRIGGERED, true);
    EXPECT_TRUE(Assets::getPauseState());
    EXPECT_EQ(game().pause_screen->visible(), !dark);
    EXPECT_EQ(game().white_pause_screen->visible(), dark);
    EXPECT_EQ(onStage(game().continue_button), !dark);
    EXPECT_EQ(onStage(game().white_continue_bt), dark);
    // Read after the pause has opened, so that the thirty frames below must leave it exactly
    // equal.
    const double lap = Assets::LapTimeJuggler->elapsedTime();
    steps(30);
    EXPECT_EQ(Assets::LapTimeJuggler->elapsedTime(), lap) << "the lap clock stands still";
    // These clocks may be absent at this point of a run, so a null one is passed over.
    for (const auto& clock : {Assets::itemJuggler, Assets::enenmyGranadeJuggler, Assets::backgroundJuggler})
      if (clock) {
        EXPECT_TRUE(clock->isStop());
      }
    EXPECT_GT(Assets::PlayWhenPauseJuggler->elapsedTime(), proofBefore) << "the pause-proof clock runs on";
    // The pause button does nothing while the menu is open.
    game().pauseButton->dispatchEventWith(engine::Event::TRIGGERED, true);
    (dark ? game().white_continue_bt : game().continue_button)->dispatchEventWith(engine::Event::TRIGGERED, true);
    // One press on the menu's own button resumes, although the pause button was pressed again
    // while the menu was open. That second press must not have stacked another pause.
    EXPECT_FALSE(Assets::getPauseState());
    EXPECT_FALSE(onStage(game().continue_button) || onStage(game().white_continue_bt));
    EXPECT_FALSE(game().pause_screen->visible() || game().white_pause_screen->visible());
    steps(2);
    EXPECT_GT(Assets::LapTimeJuggler->elapsedTime(), lap);
  }
  LevelMgr::m_turnelInAllBlack = false;
  // A destroyed car or an empty HP gauge refuses the pause.
  LevelMgr::g_isDie = true;
  game().pauseSetting();
  EXPECT_FALSE(Assets::getPauseState());
  // Cleared so that the next refusal can come from the empty HP gauge alone.
  LevelMgr::g_isDie = false;
  LevelMgr::m_PlayerHp = 0;
  game().pauseSetting();
  EXPECT_FALSE(Assets::getPauseState());
}

TEST_F(RunFlow, LeavingARunBooksItAndLeadsToTheMapWithThePauseClosed) {
  toGarage();
  launch(3);
  LevelMgr::g_inGameCoin = 12;
  game().pauseSetting();
  ASSERT_TRUE(Assets::getPauseState());
  game().exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
  // Checked before any frame is stepped: the booking and the hiding of the run happen inside the
  // button's handler, and the record must be there exactly once.
  EXPECT_EQ(queued(P::PN_ApplicationBroker_SaveGameOver), 1);
  EXPECT_FALSE(Assets::getPauseState());
  EXPECT_FALSE(game().pauseButton->visible());
  EXPECT_FALSE(game().pause_screen->visible());
  EXPECT_FALSE(Assets::inGameTouchState);
  EXPECT_FALSE(play().visible());
  EXPECT_FALSE(Assets::inScreenUI->visible());
  EXPECT_EQ(Assets::curScreen, 4);
  // The screen number changes at once, but the map and the title group take some frames to come
  // up, so the remaining checks wait for them.
  ASSERT_TRUE(stepUntil([] { return Assets::inMap && Assets::inMap->visible() && Assets::inCashWindow; }, 120));
  EXPECT_TRUE(Assets::inCashWindow->visible());
  EXPECT_TRUE(Assets::soundCH_Mapmusic) << "the map music plays";
  // The launch set the counter to 30; after leaving, it stands on the stage's last wave, 3 * 10 +
  // 9.
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, 39);
}

TEST_F(RunFlow, AClearOrAnEndlessDeathLeadsToTheBonusWheelAndABankStageDeathToTheMap) {
  struct Case {
    bool clear, endless;
    int32_t screen;
  };
  // The rows are a cleared bank stage, a death on a bank stage and a death in endless mode. The
  // last two differ in the endless flag alone, so that flag is what sends a death to the wheel.
  for (const auto& c : {Case{true, false, 6}, Case{false, false, 4}, Case{false, true, 6}}) {
    SCOPED_TRACE(std::to_string(c.clear) + " " + std::to_string(c.endless));
    toGarage();
    launch(3);
    LevelMgr::g_isStageClear = c.clear;
    LevelMgr::g_isDie = !c.clear;
    // A death on the endless stage also ends at the bonus wheel.
    StageMgr::isInfiniteMode = c.endless;
    Assets::g_pSocketMgr->SendGameOver(c.clear ? 1 : 0);
    ASSERT_TRUE(stepUntil([] { return Assets::inCashWindow && Assets::inCashWindow->visible(); }, 200));
    steps(30);
    EXPECT_EQ(Assets::curScreen, c.screen);
    if (c.screen == 6) {
      EXPECT_TRUE(Assets::inUpgradeShop->visible());
      EXPECT_EQ(Assets::inUpgradeShop->curRulletNumber, 5) << "the post-stage bonus wheel";
    } else {
      EXPECT_TRUE(Assets::inMap->visible());
    }
    // Each row needs a start-up of its own, so the app is torn down and the process state
    // restarted before the next toGarage. The death flag is cleared by hand, or it could follow
    // into the next launch.
    main_.reset();
    app_.reset();
    restartProcess();
    LevelMgr::g_isDie = false;
  }
}

TEST_F(RunFlow, BackKeyTogglesThePauseInARunAndNotInTheClearedDarkTunnel) {
  toGarage();
  launch(3);
  backKey();
  EXPECT_TRUE(game().pause_screen->visible());
  backKey();
  EXPECT_FALSE(Assets::getPauseState());
  LevelMgr::m_turnelInAllBlack = true;
  backKey();
  EXPECT_TRUE(game().white_pause_screen->visible()) << "the dark tunnel's look";
  backKey();
  EXPECT_FALSE(Assets::getPauseState());
  LevelMgr::g_isStageClear = true;
  backKey();
  EXPECT_FALSE(Assets::getPauseState()) << "nothing after the clear in the dark tunnel";
  // Both flags go back to normal, which leaves the HP of 0 as the sole reason for the last
  // refusal.
  LevelMgr::m_turnelInAllBlack = false;
  LevelMgr::g_isStageClear = false;
  LevelMgr::m_PlayerHp = 0;
  backKey();
  EXPECT_FALSE(Assets::getPauseState()) << "nothing at 0 HP";
}

TEST_F(RunFlow, BackKeyDoesNothingWhileARunIsBeingLaunched) {
  toGarage();
  // The steps of launch() are spelled out here, because the key has to arrive in the middle of
  // them and launch() returns only when the run is live.
  bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 120));
  bar().bt_goBt->dispatchEventWith(engine::Event::TRIGGERED, true);
  steps(2);
  // The key wait on the map: the back button is off, so the map stays.
  backKey();
  EXPECT_EQ(Assets::curScreen, 4);
  EXPECT_TRUE(Assets::inMap->visible());
  // The title's run-start scene: the run has begun but the title still shows.
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 2; }, 300));
  ASSERT_TRUE(Assets::inScreenMainMenu->visible());
  // With HP in the gauge, the 0 HP rule cannot be what refuses the pause; the title still in front
  // must be.
  LevelMgr::m_PlayerHp = 100;
  backKey();
  EXPECT_FALSE(Assets::getPauseState());
  EXPECT_FALSE(game().pause_screen->visible());
  ASSERT_TRUE(stepUntil([&] { return live(); }, 900)) << "the launch goes on";
}

TEST_F(RunFlow, BackKeyFollowsTheScreenInFront) {
  toGarage();
  // Garage: the exit question, and the key again closes it.
  backKey();
  steps(4);
  ASSERT_TRUE(fw::ExitWindow::g_ExitWindow);
  EXPECT_EQ(fw::ExitWindow::g_ExitWindow->m_windowMessageNum, fw::ExitWindow::EXIT_GAME);
  backKey();
  // Closing may drop the window or merely hide it, and either is accepted.
  EXPECT_FALSE(fw::ExitWindow::g_ExitWindow && fw::ExitWindow::g_ExitWindow->visible());
  steps(2);
  // Map: back to the garage.
  bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 120));
  backKey();
  EXPECT_EQ(Assets::curScreen, 3);
  EXPECT_FALSE(Assets::inMap->visible());
  // The roulette and the shop go back to the garage through their exits.
  for (const int32_t screen : {6, 5}) {
    SCOPED_TRACE(screen);
    if (screen == 6) {
      Assets::inUpgradeShop->setVisible(true);
      Assets::inUpgradeShop->initShopCircle(5);
    } else {
      Assets::inShop->setVisible(true);
      Assets::curScreen = 5;
    }
    // The garage is hidden first, so finding it visible afterwards proves that the key brought it
    // back.
    Assets::inStore->setVisible(false);
    backKey();
    EXPECT_TRUE(Assets::inStore->visible());
    EXPECT_EQ(Assets::curScreen, 3);
  }
  // Before the title shows the key does nothing and the game goes on.
  Assets::curScreen = 0;
  // A true result means the game has dealt with the key itself, and the next line checks that it
  // did not ask to exit either.
  EXPECT_TRUE(engine::Runtime::instance().dispatchBackKey());
  EXPECT_FALSE(engine::Runtime::instance().exitRequested());
}

TEST_F(RunFlow, BackgroundDuringARunOpensThePauseOnTheFirstFrameBack) {
  toGarage();
  // Away in the garage: the flag is raised but the next run start clears it.
  app_->deactivate();
  app_->activate();
  launch(3);
  steps(5);
  // The absence in the garage must not show up here as a pause; the flag it raised was dropped
  // when the run began.
  EXPECT_FALSE(Assets::getPauseState());
  app_->deactivate();
  EXPECT_TRUE(Assets::m_deactivate);
  steps(3);
  app_->activate();
  steps(1);
  EXPECT_TRUE(Assets::getPauseState());
  EXPECT_TRUE(game().pause_screen->visible());
  EXPECT_FALSE(Assets::m_deactivate);
  // Already paused: going away and back opens nothing new.
  app_->deactivate();
  // With the pause already open the flag is not raised, so the return has nothing to act on and
  // the menu stays as it was.
  EXPECT_FALSE(Assets::m_deactivate);
  app_->activate();
  steps(1);
  EXPECT_TRUE(Assets::getPauseState());
}

TEST_F(RunFlow, ActivationChargesKeysIntoEmptySlotsOnceForEachAbsence) {
  toGarage();
  // A 0 marks an empty slot, and the play count of 2 matches the two filled ones. The two must be
  // set together.
  LevelMgr::g_vecCarKey = {10, 20, 0, 0, 0};
  LevelMgr::g_basicKeyPlayCnt = 2;
  LevelMgr::g_KeyRemainTimeSec = -120;
  // The departure is moved back by hand instead of waiting. Thirty minutes on a countdown of -120
  // give 1680 seconds and five keys, of which the three empty slots can take three.
  Assets::deactiveTime = fw::LocalSaveMgr::now() - std::chrono::minutes(30);
  Assets::handleActivate();
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5) << "slots filled up to five";
  const int32_t countdown = LevelMgr::g_KeyRemainTimeSec;
  EXPECT_EQ(countdown, 1680);
  // A second activation with no deactivation between them credits nothing again.
  LevelMgr::g_vecCarKey = {10, 20, 0, 0, 0};
  LevelMgr::g_basicKeyPlayCnt = 2;
  Assets::handleActivate();
  // Slots were emptied again, so a repeated credit would have somewhere to go; the count staying
  // at 2 shows that the absence was already used up.
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 2);
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, countdown);
}

// ---------------------------------------------------------------------------------------------------
// The first-run lesson

class Lesson : public RunFlow {
 protected:
  fw::tutorialScreen& lesson() { return *Assets::inTutorial; }
  int32_t sub() { return lesson().getTutorialLvByLv(); }
  // Frames until the sub-step is `s`, recording the gun's stock on the way.
  bool until(int32_t s, int maxFrames = 400) {
    // The condition runs as frames pass, and it notes the gun before it compares the step, so the
    // frame that reaches the target is recorded as well. Frames passed with steps() are not
    // recorded.
    return stepUntil(
        [&] {
          if (LevelMgr::g_BulletCnt > 0) gunOn.push_back(sub());
          return sub() == s;
        },
        maxFrames);
  }
  void carAt(double x) {
    // The car's position is held in two places, the hero object and Assets::HeroX. Both are moved
    // together so that code reading either one sees the same spot.
    play().getHero()->setX(static_cast<float>(x));
    Assets::HeroX = x;
  }
  // Holds sub-step numbers, not bullet counts, with one entry for each check that found bullets,
  // so the same number may repeat.
  std::vector<int32_t> gunOn;
};

// Either steering mark may come first.
class LessonOrder : public Lesson, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(RightFirstOrLeftFirst, LessonOrder, ::testing::Bool());

TEST_P(LessonOrder, StepsRunFromSteeringToTheFinishAndSaveTheTutorialCleared) {
  const bool rightFirst = GetParam();
  // No player is stored here, unlike in toGarage, so no cleared tutorial is on record and the
  // title leads into the lesson instead of the garage.
  storeAccount(Account::Member);
  atTitle();
  tapTitle();
  ASSERT_TRUE(stepUntil([&] { return live(); }, 900)) << "the title's start goes straight into the lesson";
  EXPECT_EQ(StageMgr::g_CurStageIdx, 0);
  ASSERT_TRUE(stepUntil([&] { return lesson().visible(); }, 300));
  LevelMgr::m_PlayerHp = 100;
  ASSERT_TRUE(until(2)) << "the player label, then the steering lesson";
  // The two positions lie on either side of the 320 wide stage's middle. The parameter decides
  // which comes first, and the lesson must wait for the second in both orders.
  carAt(rightFirst ? 220 : 80);
  steps(3);
  EXPECT_EQ(sub(), 2) << "one mark is not enough";
  carAt(rightFirst ? 80 : 220);
  ASSERT_TRUE(until(5)) << "both marks: OK, a wait, the police car";
  ASSERT_TRUE(StageMgr::_monMgr);
  EXPECT_EQ(StageMgr::_monMgr->getMonsterVecLen(), 1);
  // Two grenades dodged; one is not enough.
  LevelMgr::g_avoidGranadeCnt = 1;
  steps(5);
  EXPECT_EQ(sub(), 5);
  LevelMgr::g_avoidGranadeCnt = 2;
  ASSERT_TRUE(until(7));
  ASSERT_TRUE(until(8)) << "2000 ms before the gun";
  steps(2);
  EXPECT_EQ(LevelMgr::g_BulletCnt, 10);
  auto police = StageMgr::_monMgr->vecMonsters.front();
  // Lowering the police car's HP by hand stands in for the gun's hits and moves the lesson from
  // sub-step 8 to 9.
  police->setHP(79);
  ASSERT_TRUE(until(9));
  EXPECT_EQ(LevelMgr::g_BulletCnt, 0);
  LevelMgr::g_tutoItemBoxCnt = 1;
  steps(3);
  EXPECT_EQ(sub(), 9) << "a box taken, but the police car still drives";
  // The box was already counted, so removing the police car meets the second condition and the
  // lesson may go on.
  StageMgr::_monMgr->delAllMonster();
  ASSERT_TRUE(until(10));
  LevelMgr::g_tutoEneryItemCnt = 1;
  ASSERT_TRUE(until(11));
  // Noted before the end bubble, as the closing throw is checked as one grenade more than this.
  const int32_t grenades = LevelMgr::g_GranadeCnt;
  ASSERT_TRUE(until(13)) << "the end bubble";
  steps(1);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, grenades + 1) << "the closing throw";
  const int32_t last = now();
  ASSERT_TRUE(stepUntil([&] { return LevelMgr::m_tutorialClearState == 1; }, 200));
  // The clock was read one frame after sub-step 13 was seen, so part of the delay may already have
  // run; the time left must still exceed the constant.
  EXPECT_GT(now() - last, fw::tutorialScreen::FINISH_DELAY_MS);
  // The lesson fades out in white before the menus come back.
  steps(2);
  EXPECT_TRUE(play().turnel_outWhite->visible());
  EXPECT_TRUE(play().visible()) << "still the run while the white rises";
  for (const int32_t s : gunOn) EXPECT_EQ(s, 8) << "the gun fires only in sub-step 8";
  // Without an entry the loop above would pass without having checked anything.
  EXPECT_FALSE(gunOn.empty());
  EXPECT_FALSE(lesson().visible());
  // Closing the stores makes the next open load the saved value afresh, so the check covers what
  // was written and not just what was held in memory.
  engine::LocalStore::closeAll();
  EXPECT_EQ(engine::LocalStore::open("fennowhirlSaveData5").getInt("tutorialState").value_or(0), 1);
  bool reported = false;
  // The whole call list is searched because other reports may surround this one, and its place
  // among them does not matter.
  for (const auto& call : attribution->calls())
    reported |= call.name == "measureAction" && call.args == std::vector<std::string>{"tutorial_complete"};
  EXPECT_TRUE(reported);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4 && Assets::inMap && Assets::inMap->visible(); }, 200))
      << "the lesson ends on the stage map";
  EXPECT_EQ(LevelMgr::m_tutorialBuyOneChance, 2) << "the tutorial offer waits for the rebuilt garage";
}

}  // namespace
}  // namespace fwtest
