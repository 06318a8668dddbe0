// The title's login choices and taps, the bottom bar's car keys, countdown and run launch, the
// message windows and their openers, and the terms window, on the real start-up with recording
// fakes for the native services.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "MessageWindowOpeners.h"
#include "StageMgr.h"
#include "StartupFixture.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/MainMenu.h"
#include "screens/ProvisionWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Shop.h"
#include "screens/store/timerecord/timeSprite.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"
#include "struct/STRUCT_STAGE_LOCK_TABLE.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::CashWindowScreen;
using fw::ExitWindow;
using fw::LevelMgr;
using fw::LocalSaveMgr;
using fw::StageMgr;
using Slots = std::vector<int32_t>;

class Screens : public StartupTest {
 protected:
  // The game started and the title's buttons decided for `account`.
  fw::Game& ready(Account account = Account::None, const std::string& locale = "en-US") {
    storeAccount(account);
    fw::Game& game = start("2026-03-02T10:00", locale);
    EXPECT_TRUE(untilButtonsDecided());
    // Touch-to-play shows only once the colour logo has faded in.
    EXPECT_TRUE(stepUntil([&] { return title().m_imgTitleName->visible(); }, 120));
    steps(1);
    // The tap guard counts from 0, so the first 2.7 s of the game take no tap.
    EXPECT_TRUE(stepUntil([&] { return now() > fw::MainMenu::TAP_GUARD_START_MS; }, 300));
    return game;
  }
  CashWindowScreen& bar() { return *Assets::inCashWindow; }
  fw::MainMenu& title() { return *main_->game->screenMainMenu; }
  int32_t now() const { return engine::Clock::instance().nowMsInt(); }
  // Runs frames until no message window is loading.
  void settle() { steps(4); }
  // The types of the message windows on the stage, bottom to top.
  std::vector<int32_t> openWindows() {
    std::vector<int32_t> kinds;
    auto& stage = app_->stage();
    for (int i = 0; i < stage.numChildren(); ++i)
      if (auto w = std::dynamic_pointer_cast<ExitWindow>(stage.getChildAt(i))) kinds.push_back(w->m_windowMessageNum);
    return kinds;
  }
  std::shared_ptr<ExitWindow> topWindow() {
    auto& stage = app_->stage();
    for (int i = stage.numChildren() - 1; i >= 0; --i)
      if (auto w = std::dynamic_pointer_cast<ExitWindow>(stage.getChildAt(i))) return w;
    return nullptr;
  }
  // A tap on the title where it draws nothing. The send stack is read before the next frame pops it.
  void tapTitle() {
    app_->touch(engine::TouchPhase::Began, 160, 420);
    app_->touch(engine::TouchPhase::Ended, 160, 420);
  }
  int32_t newestRequest() {
    auto& socket = *Assets::g_pSocketMgr;
    return socket.queueIdx > 0 ? socket.sendingQueue[static_cast<size_t>(socket.queueIdx - 1)].protocolNum : -1;
  }
  static void setKeys(Slots slots, int32_t count, int32_t extra) {
    LevelMgr::g_vecCarKey = std::move(slots);
    LevelMgr::g_basicKeyPlayCnt = count;
    LevelMgr::g_extraKeyCnt = extra;
  }
};

// ---------------------------------------------------------------------------------------------------
// Title

TEST(GuestId, IsTheLetterTThenTheWrappedTimeThenTheRandomNumber) {
  struct Case {
    double nowMs, random;
    const char* id;
  };
  const Case cases[] = {
      {0, 0, "t00"},
      {1000, 0.5, "t10000005000000"},
      // 1767225600000 ms times 1000 keeps only its low 32 bits, as a signed number.
      // Only the low 32 bits of the time times 1000 count, as a signed number.
      {1767225600000.0, 0.25, "t11765186562500000"},
      {2147483.0, 0.99999999, "t21474830009999999"},
      {2147484.0, 0.0000001, "t-21474832961"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::MainMenu::makeGuestId(c.nowMs, c.random), c.id) << c.nowMs;
}

TEST_F(Screens, GuestButtonStoresOneIdAndStartsPlayWithTheSamePress) {
  ready();
  ASSERT_TRUE(title()._startGuestPlay->visible());
  const int32_t before = Assets::g_pSocketMgr->queueIdx;
  title()._startGuestPlay->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_TRUE(LevelMgr::g_isSaveGuestPlay);
  const std::string id = Assets::QID;
  ASSERT_EQ(id.rfind("t", 0), 0u);
  EXPECT_EQ(LevelMgr::g_UDID, id);
  EXPECT_EQ(engine::LocalStore::open("saveQID").getText("QID").value_or(""), id);
  EXPECT_FALSE(title()._startGameCenter->visible());

  // The press counts as a tap of a stored guest with an empty profile: hand-over, then the login.
  tapTitle();
  EXPECT_EQ(Assets::curScreen, 2) << "the tutorial run starts from the title";
  EXPECT_GT(Assets::g_pSocketMgr->queueIdx, before);
  EXPECT_EQ(newestRequest(), fw::ProtocolOnResult::PN_ApplicationBroker_Login);

  // A second press keeps the id.
  title()._startGuestPlay->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(Assets::QID, id);
}

TEST_F(Screens, TapsCountOnlyAfterTheirGuardTime) {
  struct Case {
    Account account;  // member: touch-to-play alone; guest: under the social-network button
    int32_t sinceLast;
    bool accepted;
  };
  const Case cases[] = {
      {Account::Member, 2700, false},
      {Account::Member, 2701, true},
      {Account::Guest, 2500, false},
      {Account::Guest, 2501, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sinceLast));
    restartProcess();
    ready(c.account);
    // With the bar gone the hand-over is ignored, so the title stays for the next tap.
    auto keep = Assets::inCashWindow;
    Assets::inCashWindow = nullptr;
    ASSERT_TRUE(title()._startbtn->visible());
    EXPECT_EQ(title()._startGameCenter->visible(), c.account == Account::Guest);
    const int32_t stamp = now() - c.sinceLast;
    title().buttonTime = stamp;
    const int32_t before = Assets::g_pSocketMgr->queueIdx;
    tapTitle();
    EXPECT_EQ(title().buttonTime != stamp, c.accepted) << "a rejected tap does not renew the stamp";
    EXPECT_EQ(Assets::g_pSocketMgr->queueIdx > before, c.accepted);
    Assets::inCashWindow = keep;
  }
}

TEST_F(Screens, SignInRetryGivesTheButtonsBackOnlyWithoutAnAccountId) {
  ready();
  title()._startGameCenterGooglePlay->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_TRUE(title().connectGooglePlayText->visible());
  EXPECT_FALSE(title()._startGuestPlay->visible());
  steps(170);  // under 3 s
  EXPECT_FALSE(title()._startGuestPlay->visible());
  steps(20);
  EXPECT_FALSE(title().connectGooglePlayText->visible());
  EXPECT_TRUE(title()._startGuestPlay->visible());
  EXPECT_TRUE(title()._startGameCenter->visible());

  // A stored guest's id is long enough: the connecting text stays.
  restartProcess();
  ready(Account::Guest);
  title()._startGameCenter->dispatchEventWith(engine::Event::TRIGGERED, true);
  steps(200);
  EXPECT_TRUE(title().connectGameCenterText->visible());
  EXPECT_FALSE(title()._startGuestPlay->visible());
}

TEST_F(Screens, RunStartSceneEndsTwoSecondsAfterTheCatWithTheBombAndAShake) {
  fw::Game& game = ready(Account::Guest);
  title()._startGuestPlay->dispatchEventWith(engine::Event::TRIGGERED, true);
  tapTitle();
  ASSERT_EQ(Assets::curScreen, 2);
  ASSERT_TRUE(stepUntil([&] { return !title().m_mvTitleCat; }, 600)) << "the cat clip ends";
  const int32_t catEnd = title().m_TitleCatFrameTime;
  ASSERT_TRUE(stepUntil([&] { return title().m_mvTitleCarbomb1->isPlaying(); }, 600));
  EXPECT_GT(now() - catEnd, 2000);
  EXPECT_LE(now() - catEnd, 2000 + 40);
  // The shake moves the whole game and ends where it began.
  std::vector<float> ys;
  for (int i = 0; i < 10; ++i) {
    steps(1);
    ys.push_back(game.y());
  }
  EXPECT_EQ(ys, (std::vector<float>{-16, 0, -8, 0, -4, 0, -2, 0, -1, 0}));
  ASSERT_TRUE(stepUntil([&] { return !main_->game->screenMainMenu; }, 600)) << "the run start takes the title group";
  EXPECT_FALSE(Assets::inCashWindow);
  ASSERT_TRUE(stepUntil([&] { return engine::Log::countContaining("run live on stage 0") == 1u; }, 600))
      << "the stage's packs load and the run starts";
}

// Now and then the title's car drives by: from its first frame to its last it comes up from below
// the stage and drives off, every frame drawn somewhere else, and nothing of it is left standing
// when its pass ends.
TEST_F(Screens, TheTitlesCarDrivesByAndLeavesTheStage) {
  ready(Account::Member);
  fw::MainMenu& menu = title();
  ASSERT_TRUE(stepUntil([&] { return menu.m_mvCar->isPlaying() && menu.m_mvCar->currentFrame() == 0; }, 1200))
      << "the car drives by within 20 s";
  engine::OffscreenBackend backend(320, 568, 1);
  engine::Renderer renderer;
  // Where the car draws on the stage: the pixels that change when it is hidden.
  auto carBox = [&]() -> std::optional<std::array<int, 4>> {
    renderer.renderStage(app_->stage(), backend);
    const auto with = backend.pixels();
    menu.m_mvCar->setVisible(false);
    renderer.renderStage(app_->stage(), backend);
    const auto without = backend.pixels();
    menu.m_mvCar->setVisible(true);
    std::array<int, 4> box{320, 568, -1, -1};
    for (int y = 0; y < 568; ++y)
      for (int x = 0; x < 320; ++x)
        if (with[static_cast<size_t>(y * 320 + x)] != without[static_cast<size_t>(y * 320 + x)])
          box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    if (box[2] < 0) return std::nullopt;
    return box;
  };
  std::vector<std::optional<std::array<int, 4>>> pass;
  for (int frame = 0, guard = 0; menu.m_mvCar->isPlaying() && guard < 600; ++guard) {
    if (menu.m_mvCar->currentFrame() == frame) {
      pass.push_back(carBox());
      ++frame;
    }
    steps(1);
  }
  ASSERT_EQ(pass.size(), static_cast<size_t>(menu.m_mvCar->numFrames())) << "every frame of the pass was drawn";
  EXPECT_FALSE(menu.m_mvCar->visible()) << "the car is put away at the end of its pass";
  EXPECT_FALSE(pass.front()) << "it comes from beyond the stage";
  EXPECT_FALSE(pass.back()) << "it leaves the stage";
  std::optional<std::array<int, 4>> last;
  float travelled = 0;
  for (const auto& box : pass) {
    if (!box) continue;
    if (last) {
      const float dx = ((*box)[0] + (*box)[2] - (*last)[0] - (*last)[2]) / 2.0f;
      const float dy = ((*box)[1] + (*box)[3] - (*last)[1] - (*last)[3]) / 2.0f;
      const float step = std::hypot(dx, dy);
      EXPECT_GE(step, 4) << "the car stands still between two frames";
      travelled += step;
    } else {
      EXPECT_GE((*box)[3], 560) << "the car comes up from the stage's foot";
    }
    last = box;
  }
  ASSERT_TRUE(last) << "the car is seen on its way";
  EXPECT_GE((*last)[2], 310) << "it drives off past the right edge";
  EXPECT_GE(travelled, 250) << "it drives across the title";
}

// ---------------------------------------------------------------------------------------------------
// Car keys

// The bar's coin count is a bitmap-font text whose colour nobody sets: its glyphs keep their own
// colours. Drawn with and without the count, the pixels that change are the glyphs'.
TEST_F(Screens, TheBarsCoinCountDrawsItsGlyphsOwnColours) {
  ready();
  LevelMgr::g_CashMoney = 8808;
  bar().setVisible(true);
  bar().updatePriceText();
  ASSERT_FALSE(bar().price_myMoney->colorSet());
  engine::OffscreenBackend backend(320, 568, 1);
  engine::Renderer renderer;
  auto draw = [&] {
    renderer.renderStage(app_->stage(), backend);
    return backend.pixels();
  };
  const auto with = draw();
  bar().price_myMoney->setVisible(false);
  const auto without = draw();
  int changed = 0, bright = 0;
  for (size_t i = 0; i < with.size(); ++i) {
    if (with[i] == without[i]) continue;
    ++changed;
    const uint32_t p = with[i];
    if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 96) ++bright;
  }
  ASSERT_GT(changed, 40) << "the count draws glyphs";
  EXPECT_GT(bright, changed / 4) << "the glyphs are drawn in their own colours, not tinted black";
}

TEST_F(Screens, SpendingTakesExtraKeysFirstAndTurnsTheRow) {
  struct Case {
    Slots slots;
    int32_t count, extra;
    Slots slotsAfter;
    int32_t countAfter, extraAfter, lastUsed;
  };
  const Case cases[] = {
      {{10, 20, 30, 40, 50}, 5, 2, {20, 30, 40, 50, 10}, 5, 1, 10},
      {{10, 20, 30, 40, 50}, 5, 0, {20, 30, 40, 50, 0}, 4, 0, 10},
      {{10, 0, 0, 0, 0}, 1, -3, {0, 0, 0, 0, 0}, 0, 0, 10},
      // All slots empty with extras: one extra goes, then up to five more fill the slots.
      {{0, 0, 0, 0, 0}, 0, 3, {10, 20, 0, 0, 0}, 2, 0, 0},
      {{0, 0, 0, 0, 0}, 0, 0, {0, 0, 0, 0, 0}, 0, 0, 7},
  };
  ready();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    setKeys(c.slots, c.count, c.extra);
    LevelMgr::g_goldKeyIdxCnt = 1;
    LevelMgr::g_lastKeyUseNum = 7;
    bar().useGameTicket();
    EXPECT_EQ(LevelMgr::g_vecCarKey, c.slotsAfter);
    EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, c.countAfter);
    EXPECT_EQ(LevelMgr::g_extraKeyCnt, c.extraAfter);
    EXPECT_EQ(LevelMgr::g_lastKeyUseNum, c.lastUsed);
  }
}

TEST_F(Screens, ChargeFillsTheFirstFreeSlotOrAddsAnExtraKey) {
  struct Case {
    Slots slots;
    int32_t count;
    Slots slotsAfter;
    int32_t countAfter, extraAfter;
  };
  const Case cases[] = {
      {{10, 20, 30, 40, 50}, 5, {10, 20, 30, 40, 50}, 5, 1},
      {{10, 20, 0, 40, 50}, 5, {10, 20, 20, 40, 50}, 5, 1},
      {{99, 20, 30, 40, 50}, 5, {10, 20, 30, 40, 50}, 5, 0},
      {{20, 0, 0, 0, 0}, 1, {20, 10, 0, 0, 0}, 2, 0},
      // Fewer counted than held and no free slot: nothing is added.
      {{10, 20, 30, 40, 50}, 3, {10, 20, 30, 40, 50}, 3, 0},
  };
  ready();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    setKeys(c.slots, c.count, 0);
    LevelMgr::g_goldKeyIdxCnt = 1;
    bar().chargeGameTicket();
    EXPECT_EQ(LevelMgr::g_vecCarKey, c.slotsAfter);
    EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, c.countAfter);
    EXPECT_EQ(LevelMgr::g_extraKeyCnt, c.extraAfter);
  }
}

TEST_F(Screens, EveryFifthKeyIsGoldAndEveryFifthRunAGoldKeyRun) {
  ready();
  setKeys({10, 20, 30, 40, 50}, 5, 0);
  LevelMgr::g_goldKeyIdxCnt = 1;
  bar().updateGameTicket();
  std::vector<bool> goldRuns;
  Slots granted;
  for (int run = 0; run < 10; ++run) {
    ASSERT_TRUE(bar().checkGameTicket());
    goldRuns.push_back(LevelMgr::g_goldKeyStage);
    LevelMgr::g_usingGameTicket = false;
    bar().useGameTicket();
    bar().chargeGameTicket();
    granted.push_back(LevelMgr::g_vecCarKey[4]);
    bar().updateGameTicket();
  }
  EXPECT_EQ(goldRuns, (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));
  EXPECT_EQ(granted, (Slots{10, 20, 30, 40, 50, 10, 20, 30, 40, 50}));
}

TEST_F(Screens, LaunchCheckNeedsASlotKeyAndNoLaunchUnderWay) {
  ready();
  setKeys({0, 0, 0, 0, 0}, 0, 3);
  bar().updateGameTicket();
  EXPECT_FALSE(bar().checkGameTicket()) << "extra keys alone do not pass";
  setKeys({10, 0, 0, 0, 0}, 1, 0);
  bar().updateGameTicket();
  EXPECT_TRUE(bar().checkGameTicket());
  EXPECT_TRUE(LevelMgr::g_usingGameTicket);
  EXPECT_TRUE(bar().mv_game_ticket->isPlaying());
  EXPECT_FALSE(bar().checkGameTicket()) << "a launch is under way";
}

TEST_F(Screens, CountdownShowsMinutesAndSecondsAndGrantsAKeyPastZero) {
  ready();
  setKeys({10, 20, 30, 40, 0}, 4, 0);
  LevelMgr::g_goldKeyIdxCnt = 5;
  auto& clock = *bar().KeyTimeInfo;
  auto tick = [&] {
    const int32_t before = clock.flowTime;
    ASSERT_TRUE(stepUntil([&] { return clock.flowTime != before; }, 120));
  };
  LevelMgr::g_KeyRemainTimeSec = -300;
  tick();
  EXPECT_EQ(clock.minText->text(), "4");
  EXPECT_EQ(clock.secText->text(), "59");
  EXPECT_TRUE(clock.colon->visible());
  // Two digits a box, drawn whole (a glyph's outline may pass its advance by 2 px), the seconds
  // right of the colon.
  for (const auto& t : {clock.minText, clock.secText}) {
    const engine::Rect drawn = t->textBounds();
    EXPECT_GE(drawn.x, -2.0f) << t->text();
    EXPECT_LE(drawn.x + drawn.width, t->boxWidth() + 2.0f) << t->text();
  }
  EXPECT_GE(clock.secText->x() + clock.secText->textBounds().x, clock.colon->x() + clock.colon->width() - 1.0f);

  // Saved at every multiple of 20.
  LevelMgr::g_KeyRemainTimeSec = -21;
  tick();
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_KeyRemainTimeSec").value_or(1), -20);

  LevelMgr::g_KeyRemainTimeSec = -1;
  tick();
  EXPECT_EQ(clock.minText->text(), "0");
  EXPECT_EQ(clock.secText->text(), "0");
  EXPECT_EQ(LevelMgr::g_vecCarKey[4], 0);
  tick();
  EXPECT_EQ(LevelMgr::g_vecCarKey[4], 50) << "the key comes on the tick after zero";
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, -300);

  // Five keys: the countdown hides and stands still.
  tick();
  EXPECT_FALSE(clock.minText->visible());
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, -300);

  // The keys and their count are kept across a restart.
  restartProcess();
  LevelMgr::init();
  LocalSaveMgr::loadKeyData();
  EXPECT_EQ(LevelMgr::g_vecCarKey, (Slots{10, 20, 30, 40, 50}));
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5);
}

// What the player reads of the countdown is what the bar draws: at every second from 59 down to 0
// both digits of the seconds show whole, right of the colon, and the minutes left of it. A text is
// drawn with and without its digits; the columns that change must span what the same digits take
// in a box with room to spare.
TEST_F(Screens, TheCountdownDrawsBothDigitsOfTheSecondsAtEveryValue) {
  for (const char* locale : {"en-US", "ko-KR"}) {
    SCOPED_TRACE(locale);
    ready(Account::None, locale);
    ASSERT_EQ(Assets::g_strGlobalLocale, locale);
    bar().setVisible(true);
    setKeys({10, 20, 30, 40, 0}, 4, 0);
    auto& clock = *bar().KeyTimeInfo;
    engine::OffscreenBackend backend(320, 568, 1);
    engine::Renderer renderer;
    auto draw = [&] {
      renderer.renderStage(app_->stage(), backend);
      return backend.pixels();
    };
    // The columns on the stage where the text's glyphs change the picture.
    auto drawnColumns = [&](engine::TextField& text) -> std::pair<int, int> {
      const auto with = draw();
      text.setVisible(false);
      const auto without = draw();
      text.setVisible(true);
      int first = 320, last = -1;
      for (size_t i = 0; i < with.size(); ++i)
        if (with[i] != without[i])
          first = std::min(first, static_cast<int>(i % 320)), last = std::max(last, static_cast<int>(i % 320));
      return {first, last};
    };
    auto inkWidth = [&](const std::string& digits) {
      engine::TextField roomy(200, 40, digits, clock.secText->fontName(), clock.secText->fontSize());
      return roomy.textBounds().width;
    };
    const float colonRight = clock.getBounds(nullptr).x + clock.colon->x() + clock.colon->width();
    for (int32_t minutes : {4, 0})
      for (int32_t seconds = 59; seconds >= 0; --seconds) {
        LevelMgr::g_KeyRemainTimeSec = -(minutes * 60 + seconds) - 1;
        const int32_t before = clock.flowTime;
        ASSERT_TRUE(stepUntil([&] { return clock.flowTime != before; }, 120));
        ASSERT_EQ(clock.secText->text(), std::to_string(seconds));
        ASSERT_EQ(clock.minText->text(), std::to_string(minutes));
        const auto [first, last] = drawnColumns(*clock.secText);
        ASSERT_GE(last, first) << minutes << ":" << seconds << " draws no seconds";
        EXPECT_GE(static_cast<float>(last - first + 1), inkWidth(std::to_string(seconds)) - 1.5f)
            << minutes << ":" << seconds << " draws its seconds in columns " << first << " to " << last;
        EXPECT_GE(static_cast<float>(first), colonRight - 1.0f) << minutes << ":" << seconds;
        const auto [minFirst, minLast] = drawnColumns(*clock.minText);
        EXPECT_GE(static_cast<float>(minLast - minFirst + 1), inkWidth(std::to_string(minutes)) - 1.5f);
        EXPECT_LT(minLast, first) << minutes << ":" << seconds << ": the minutes run into the seconds";
      }
    // The next start finds no saved language: a new player in the other one.
    restartProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
  }
}

TEST_F(Screens, DailyNoticeComesAtTwelveOnceADay) {
  struct Case {
    int hour, minute;
    double delay;
  };
  const Case cases[] = {{10, 45, 7200}, {12, 30, 0}, {13, 10, -3600}, {15, 20, 75600}, {0, 5, 43200}};
  ready();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 10 + c.hour;  // a new day for every case
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_isdst = -1;
    engine::Clock::instance().setWallClock(std::mktime(&t));
    notifications->scheduled.clear();
    setKeys({10, 20, 30, 40, 50}, 5, 0);
    bar().useGameTicket();
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    EXPECT_EQ(notifications->scheduled[0].delaySeconds, c.delay);
    EXPECT_EQ(notifications->scheduled[0].body, "pm 1~2h super coin time!");
    EXPECT_EQ(Assets::pushDate, t.tm_mday);
    // A second spend that day schedules nothing.
    bar().useGameTicket();
    EXPECT_EQ(notifications->scheduled.size(), 1u);
  }
  Assets::pushNotice = false;
  Assets::pushDate = 1;
  bar().useGameTicket();
  EXPECT_EQ(Assets::pushDate, 1);
}

// ---------------------------------------------------------------------------------------------------
// Bottom bar

TEST_F(Screens, StartFollowsTheStageRule) {
  struct Case {
    int32_t stage, last;
    std::optional<int32_t> lockCleared;  // a lock record for the stage and its isClear
    bool enabled;
  };
  const Case cases[] = {
      {16, 0, 0, true}, {4, 4, 0, false},           {4, 4, 1, true},
      {4, 5, 0, true},  {3, 3, std::nullopt, true}, {5, 4, std::nullopt, false},
  };
  ready();
  const auto locks = StageMgr::dic_stageLock;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    StageMgr::dic_stageLock.clear();
    if (c.lockCleared) {
      auto lock = std::make_shared<fw::STRUCT_STAGE_LOCK_TABLE>();
      lock->isClear = *c.lockCleared;
      StageMgr::dic_stageLock[c.stage] = lock;
    }
    StageMgr::g_CurStageIdx = c.stage;
    StageMgr::g_LastMonCreateLevel = c.last;
    bar().updatePriceText();
    EXPECT_EQ(bar().bt_goBt->enabled(), c.enabled);
  }
  StageMgr::dic_stageLock = locks;
  LevelMgr::g_extraKeyCnt = 1;
  bar().updatePriceText();
  EXPECT_TRUE(bar().extraKeyCnt->visible());
  EXPECT_EQ(bar().extraKeyCnt->text(), "1");
  EXPECT_FALSE(bar().onCashBuyWindow(false));
}

TEST_F(Screens, StartSpendsTheKeyOnlyAfterTwoSecondsThenPlaysTheRunStart) {
  fw::Game& game = ready(Account::Member);
  // The garage, then the map.
  LevelMgr::m_tutorialClearState = 1;
  game.loginCompleteToGamePlay();
  ASSERT_EQ(Assets::curScreen, 3);
  bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  // The map takes the front once its pack has loaded.
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 200));
  ASSERT_TRUE(bar().bt_goBt->visible());
  StageMgr::g_CurStageIdx = 0;
  setKeys({10, 20, 30, 40, 50}, 5, 0);
  // No key due from the countdown, so the row after the spend is the spend's alone.
  LevelMgr::g_KeyRemainTimeSec = -300;
  bar().updateGameTicket();
  bar().bt_goBt->dispatchEventWith(engine::Event::TRIGGERED, true);
  const int32_t pressed = bar()._gameTicketStartTime;
  EXPECT_FALSE(bar().bt_goBt->enabled());
  EXPECT_TRUE(LevelMgr::g_usingGameTicket);
  ASSERT_TRUE(stepUntil([&] { return !LevelMgr::g_usingGameTicket; }, 200));
  EXPECT_GT(now() - pressed, 2000);
  EXPECT_LE(now() - pressed, 2000 + 34);
  EXPECT_EQ(LevelMgr::g_vecCarKey, (Slots{20, 30, 40, 50, 0}));
  EXPECT_EQ(LevelMgr::g_lastKeyUseNum, 10);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_basicKeyPlayCnt").value_or(0), 4);
  EXPECT_EQ(newestRequest(), fw::ProtocolOnResult::PN_ApplicationBroker_SaveKey);
  EXPECT_FALSE(bar().visible());
  EXPECT_EQ(Assets::curScreen, 2) << "the run-start scene plays";
  EXPECT_TRUE(title().visible());
  EXPECT_TRUE(title().m_mvTips->visible());
}

TEST_F(Screens, NextKeepsKeyPlusOffUntilTheMapHasLoaded) {
  fw::Game& game = ready(Account::Member);
  LevelMgr::m_tutorialClearState = 1;
  game.loginCompleteToGamePlay();
  ASSERT_EQ(Assets::curScreen, 3);
  ASSERT_TRUE(bar().bt_keyPlus->enabled());
  bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  int frames = 0;
  while (Assets::curScreen == 3 && frames < 200) {
    EXPECT_FALSE(bar().bt_keyPlus->enabled()) << "frame " << frames << " of the map's load";
    EXPECT_FALSE(bar().bt_gameplay->enabled()) << "frame " << frames;
    steps(1);
    ++frames;
  }
  ASSERT_EQ(Assets::curScreen, 4) << "the map takes the front once its pack has loaded";
  EXPECT_GT(frames, 0) << "the map's pack loads over frames";
  EXPECT_TRUE(bar().bt_keyPlus->enabled());
  EXPECT_TRUE(bar().bt_goBt->visible());
}

// A promotion waits for its answer: a tap on the bar's Next beside its frame goes nowhere, so no
// run can start with the offer still standing over the road; once declined, Next leads on.
TEST_F(Screens, APromotionTakesEveryTouchUntilItIsAnswered) {
  fw::Game& game = ready(Account::Member);
  LevelMgr::m_tutorialClearState = 1;
  StageMgr::g_LastMonCreateLevel = 6;  // the social-network offer's stage
  game.loginCompleteToGamePlay();
  steps(30);
  ASSERT_EQ(Assets::curScreen, 3);
  const auto offer = Assets::inEventPopUpWindow;
  ASSERT_TRUE(offer) << "the garage opens an offer";
  const auto tap = [&](engine::DisplayObject& o) {
    const engine::Rect r = o.getBounds(nullptr);
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    app_->touch(engine::TouchPhase::Began, x, y);
    steps(1);
    app_->touch(engine::TouchPhase::Ended, x, y);
    steps(60);
  };
  // The veil dims the garage around the offer's frame.
  engine::OffscreenBackend backend(320, 568, 0);
  engine::Renderer renderer;
  const auto brightness = [&] {
    renderer.renderStage(app_->stage(), backend);
    const uint32_t p = backend.pixels()[size_t{430} * 320 + 40];
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  };
  const auto dimmed = brightness();
  offer->setVisible(false);
  const auto clear = brightness();
  offer->setVisible(true);
  EXPECT_LT(dimmed * 10, clear * 7) << "with the offer " << dimmed << ", without " << clear;
  tap(*bar().bt_gameplay);
  EXPECT_EQ(Assets::curScreen, 3);
  EXPECT_EQ(Assets::inEventPopUpWindow, offer);
  tap(*offer->bt_exit);
  EXPECT_EQ(Assets::inEventPopUpWindow, nullptr);
  tap(*bar().bt_gameplay);
  stepUntil([] { return Assets::curScreen == 4; }, 200);
  EXPECT_EQ(Assets::curScreen, 4);
}

TEST_F(Screens, StartWithoutAKeyOpensTheKeyNoticeAtOnce) {
  fw::Game& game = ready(Account::Member);
  LevelMgr::m_tutorialClearState = 1;
  game.loginCompleteToGamePlay();
  bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 200));
  setKeys({0, 0, 0, 0, 0}, 0, 0);
  bar().updateGameTicket();
  bar().bt_goBt->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_FALSE(LevelMgr::g_usingGameTicket);
  settle();
  EXPECT_EQ(openWindows(), (std::vector<int32_t>{ExitWindow::NO_KEY}));
  // Its OK opens the shop at the keys.
  topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(openWindows(), (std::vector<int32_t>{}));
  EXPECT_EQ(Assets::curScreen, 5);
  EXPECT_TRUE(Assets::inShop->visible());
}

// ---------------------------------------------------------------------------------------------------
// Message windows

TEST_F(Screens, OpenersRefuseAndStackByTheirRules) {
  // A step: a request of a type (settled or not before the next step), a close of the newest
  // window (-1), or a destroy of the stage-lock slot's window without hiding it (-2).
  struct Step {
    int32_t request;
    bool settle = true;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int32_t> open;
  };
  const Case cases[] = {
      {"one", {{6}}, {6}},
      {"same type again is refused", {{6}, {6}}, {6}},
      {"another type stacks", {{6}, {7}}, {6, 7}},
      {"after a close the older type opens again", {{6}, {7}, {-1}, {6}}, {6, 6}},
      {"the exit confirmation replaces the open window", {{6}, {7}, {0}}, {6, 0}},
      {"two stage-lock requests before the load: one window", {{3, false}, {3}}, {3}},
      {"the stage-lock slot refuses its other types", {{3}, {4}, {5}}, {3}},
      {"a closed tutorial reward lets the next one open", {{2}, {-1}, {2}}, {2}},
      {"a slot window destroyed unhidden still blocks", {{3}, {-2}, {4}}, {}},
      {"the slot blocks even a type that is not the newest", {{4}, {7}, {5}}, {4, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restartProcess();
    fw::Game& game = ready();
    for (const auto& s : c.steps) {
      if (s.request == -1) {
        auto w = topWindow();
        w->setVisible(false);
        w->destroy();
      } else if (s.request == -2) {
        game.stageLockWindow->destroy();
      } else {
        (game.*fw::test::kMessageWindowOpeners[static_cast<size_t>(s.request)])();
      }
      if (s.settle) settle();
    }
    EXPECT_EQ(openWindows(), c.open);
    if (!c.open.empty()) {
      EXPECT_EQ(ExitWindow::g_curWindowMessageNum, c.open.back());
      auto w = topWindow();
      EXPECT_EQ(w->x(), 160);
      EXPECT_EQ(w->y(), 310);
      EXPECT_EQ(ExitWindow::g_ExitWindow, w);
    }
  }
}

TEST_F(Screens, ExitConfirmationEndsTheGameOrResumesIt) {
  fw::Game& game = ready();
  game.button_ExitWindowTrigger();
  settle();
  Assets::setPauseState(true);
  topWindow()->bt_cancel->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_FALSE(Assets::getPauseState());
  EXPECT_FALSE(engine::Runtime::instance().exitRequested());
  EXPECT_EQ(ExitWindow::g_curWindowMessageNum, -1);
  game.button_ExitWindowTrigger();
  settle();
  topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_TRUE(engine::Runtime::instance().exitRequested());
  EXPECT_TRUE(openWindows().empty());
}

TEST_F(Screens, ServerLinksOpenOnlyAsWebAddressesAndTheGameStillEnds) {
  struct Case {
    std::optional<std::string> link;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/download", true},
      {"http://example.com/notice?id=3", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://x", false},
      {"abc", false},
      {std::nullopt, false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  std::vector<std::string> launched;
  auto& opener = engine::UrlOpener::instance();
  opener.setLaunchWhenHeadless(true);
  opener.setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv.back());
    return true;
  });
  for (const int32_t type : {ExitWindow::NEED_UPDATE, ExitWindow::SERVER_DOWN}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.link.value_or("none"));
      restartProcess();
      fw::Game& game = ready();
      Assets::g_PlatformType = Assets::ANDROID;
      (type == ExitWindow::NEED_UPDATE ? Assets::g_appDownAddr : Assets::g_appCafeNoticeAddr) = c.link;
      launched.clear();
      type == ExitWindow::NEED_UPDATE ? game.button_NeedtoUpdateVersionWindowTrigger()
                                      : game.button_ServerisDownWindowTrigger();
      settle();
      if (type == ExitWindow::SERVER_DOWN) {
        // The OK carries the maintenance notice of the setting pack.
        const auto& ok = *topWindow()->bt_ok;
        const auto notice = std::dynamic_pointer_cast<engine::Image>(ok.getChildAt(ok.numChildren() - 1));
        ASSERT_TRUE(notice && notice->texture());
        EXPECT_EQ(notice->texture(), Assets::mAssetPlayerStatMgr->getTexture("점검중"));
      }
      topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
      EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
      EXPECT_TRUE(engine::Runtime::instance().exitRequested());
      engine::Runtime::instance().clearExitRequest();
    }
  }
  opener.setLauncher(nullptr);
  opener.setLaunchWhenHeadless(false);
}

TEST_F(Screens, StageUnlockPaysWithDiamondsOrLeadsToTheCoinNotice) {
  fw::Game& game = ready();
  auto lock = std::make_shared<fw::STRUCT_STAGE_LOCK_TABLE>();
  lock->diamond = 30;
  StageMgr::dic_stageLock[4] = lock;
  StageMgr::g_CurStageIdx = 4;

  LevelMgr::g_Diamond = 29;
  game.button_stageLockWindowTrigger();
  settle();
  topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  settle();
  EXPECT_EQ(openWindows(), (std::vector<int32_t>{ExitWindow::NO_COIN}));
  EXPECT_EQ(LevelMgr::g_Diamond, 29);
  EXPECT_EQ(lock->isClear, 0);
  topWindow()->bt_cancel->dispatchEventWith(engine::Event::TRIGGERED, true);

  LevelMgr::g_Diamond = 31;
  game.button_stageLockWindowTrigger();
  settle();
  StageMgr::g_CurStageIdx = 2;  // no lock record: the OK only plays its sound
  topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(openWindows(), (std::vector<int32_t>{ExitWindow::STAGE_LOCK}));
  StageMgr::g_CurStageIdx = 4;
  topWindow()->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_TRUE(openWindows().empty());
  EXPECT_EQ(LevelMgr::g_Diamond, 1);
  EXPECT_EQ(lock->isClear, 1);
  StageMgr::dic_stageLock.erase(4);
}

TEST_F(Screens, TutorialRewardGrantsTheTenDiamondsItShows) {
  fw::Game& game = ready();
  LevelMgr::g_Diamond = 5;
  game.button_TutorialRewardWindowTrigger();
  settle();
  auto w = topWindow();
  ASSERT_EQ(ExitWindow::g_TutorialRewardWindow, w);
  EXPECT_EQ(w->m_tutorialDiaReward->text(), "10");
  w->bt_ok->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(LevelMgr::g_Diamond, 15);
  EXPECT_TRUE(LevelMgr::g_tutoRewardGetState);
  EXPECT_EQ(ExitWindow::g_TutorialRewardWindow, nullptr);
  EXPECT_FALSE(game.tutoRewardWindow->visible());
}

// ---------------------------------------------------------------------------------------------------
// Terms window

TEST_F(Screens, TermsWindowRecordsTheAgreementOnceBothTogglesAreOn) {
  ready();
  auto window = std::make_shared<fw::ProvisionWindow>();
  app_->stage().addChild(window);
  ASSERT_EQ(window->bt_agree1->getCurFrame(), 0);

  // One toggle on, then off again before its check: nothing is recorded.
  window->onTrigger(1);
  window->onTrigger(1);
  steps(130);
  EXPECT_EQ(LocalSaveMgr::provisionState, 0);
  EXPECT_TRUE(window->parent());

  // Both on within two seconds: the first check closes the window, the second finds it gone.
  window->onTrigger(1);
  steps(30);
  window->onTrigger(2);
  EXPECT_EQ(window->bt_agree2->getCurFrame(), 1);
  window->onTrigger(2);
  EXPECT_EQ(window->bt_agree2->getCurFrame(), 1) << "a complete agreement stays";
  steps(100);
  EXPECT_EQ(LocalSaveMgr::provisionState, 1);
  EXPECT_FALSE(window->parent());
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::provisionSave).getInt("provisionState").value_or(0), 1);
  steps(100);
}

TEST_F(Screens, TermsDocumentsReplaceEachOtherAndScrollWithinBounds) {
  ready();
  auto window = std::make_shared<fw::ProvisionWindow>();
  app_->stage().addChild(window);
  window->onTriggerInfo(2);
  ASSERT_TRUE(stepUntil([&] { return window->pages.size() == 4; }, 20));
  // Dragging up moves the content at most to 200 above its height.
  app_->touch(engine::TouchPhase::Began, 100, 200);
  app_->touch(engine::TouchPhase::Moved, 100, -5000);
  EXPECT_EQ(window->content->y(), 200 - window->content->height());
  app_->touch(engine::TouchPhase::Ended, 100, -5000);
  window->onTriggerInfo(1);
  ASSERT_TRUE(stepUntil([&] { return window->pages.size() == 2; }, 20));
  EXPECT_EQ(window->content->y(), 0) << "a new document starts at its top";
  window->destroy();
  window->removeFromParent();
}

}  // namespace
}  // namespace fwtest
