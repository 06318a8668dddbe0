// The garage's common windows on the shipped art: the mailbox filled by the fake game server and
// collected, the promotion pop-ups across garage visits, and the settings window's switches,
// member number and withdrawal.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AssetResource/AssetPacks.h"
#include "Game.h"
#include "LocalSaveMgr.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "game/garage/GarageFixture.h"
#include "peer/FakeGameServer.h"
#include "peer/PacketWriter.h"
#include "screens/EventPopUpWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/MailboxWindow.h"
#include "screens/store/SettingWindow.h"
#include "socketNetwork/SocketMgr.h"
#include "support/native/FakeMessengerLink.h"

namespace fw {
namespace {

using P = ProtocolOnResult;

// Fixture that puts a socket manager, a cash bar and a fake messenger on the garage's stage. The
// open windows are held in statics of the game code rather than in the fixture, so tests find them
// through those globals and TearDown must clear them before the next test.
class CommonWindows : public GarageTest {
 protected:
  // The server has to start before the connect, because the connect asks it for its port. The
  // window hooks are set before a test presses a store button, so that the press opens the real
  // window.
  void SetUp() override {
    GarageTest::SetUp();
    ASSERT_TRUE(server.start());
    mgr = SocketMgr::create(stage);
    Game::fillSocketShell(mgr->shell, {});
    mgr->connect("127.0.0.1", server.port());
    Store::windows.settings = [] { SettingWindow::open(); };
    Store::windows.mailbox = [] { MailboxWindow::open(); };
    Store::windows.promotion = [](int32_t type) { EventPopUpWindow::open(type); };
    engine::NativeServices::install(messenger);
    bar = CashWindowScreen::create();
    stage->addChild(bar);
  }
  void TearDown() override {
    if (Assets::inMailWindow) Assets::inMailWindow->destroy();
    if (SettingWindow::g_SettingWindow) SettingWindow::g_SettingWindow->destroy();
    if (Assets::inEventPopUpWindow) Assets::inEventPopUpWindow->destroy();
    Assets::inEventPopUpWindow.reset();
    Assets::inCashWindow.reset();
    bar.reset();
    Assets::g_pSocketMgr.reset();
    mgr.reset();
    engine::NativeServices::useDesktopStandIns();
    engine::Runtime::instance().clearExitRequest();
    GarageTest::TearDown();
  }
  // Frames with the server answering, until `done`.
  bool until(const std::function<bool()>& done, int maxFrames = 600) {
    // Each pass pumps the server, runs one frame and only then asks `done`, so a condition that
    // already holds still costs one frame. The short sleep gives the local connection real time to
    // deliver; a timeout returns false and leaves the verdict to the caller.
    for (int i = 0; i < maxFrames; ++i) {
      server.pump();
      frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  // Waits for the send queue to empty and the request in flight to end, then runs five more pumped
  // frames through a condition that is never true, so late effects of the last reply can settle. A
  // timeout fails the test but returns only from this helper.
  void idle() {
    ASSERT_TRUE(until([&] { return mgr->queueIdx == 0 && !mgr->isSendState; }));
    until([] { return false; }, 5);
  }
  // Ids in the order the server received them, read from offset 56 of each request; this is how a
  // test sees the sending order.
  std::vector<int32_t> attachedAskedFor() const {
    std::vector<int32_t> out;
    for (const auto& r : server.requests())
      if (r.number == P::PN_ApplicationBroker_GetAttached) out.push_back(r.i32(56));
    return out;
  }
  // Dereferences the mailbox window, so it may be called only while one is open.
  std::vector<std::string> rowNames() const {
    std::vector<std::string> out;
    for (const auto& row : Assets::inMailWindow->vec_item_list) out.push_back(row->name());
    return out;
  }

  // The server takes its time from the engine's clock, so both sides agree on the time however
  // fast the test runs its frames.
  peer::FakeGameServer server{[] { return engine::Clock::instance().nowMs(); }};
  std::shared_ptr<SocketMgr> mgr;
  std::shared_ptr<CashWindowScreen> bar;
  std::shared_ptr<engine::FakeMessengerLink> messenger = std::make_shared<engine::FakeMessengerLink>();
};

TEST_F(CommonWindows, MailboxListsGiftsToTheFirstOtherOneAndAcceptAllCollectsLastRowFirst) {
  openGarage();
  // Each mail is its id, its kind and its amount: {31, 20, 5} is mail 31 with 5 of kind 20.
  for (const auto& m :
       std::vector<peer::FakeGameServer::Mail>{{31, 20, 5}, {32, 50, 2}, {33, 20, 1}, {34, 30, 9}, {35, 50, 1}})
    server.holdMail(m);
  LevelMgr::g_Diamond = 0;
  store->mailboxButton_SettingTrigger();
  // The button stays disabled from the press until the window is left, which the end of the test
  // checks.
  EXPECT_FALSE(store->bt_Mailbox->enabled());
  ASSERT_TRUE(until([] { return Assets::inMailWindow != nullptr; }));
  idle();
  // The gift 30 ends the list: the key gift after it gets no row either.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"31", "32", "33"}));
  auto& window = *Assets::inMailWindow;
  const float pitch = window.itemHeight * 1.5f;
  // With a height of zero every row would sit at 0 and the position check below would prove
  // nothing.
  EXPECT_GT(window.itemHeight, 0);

  // One row: it stays until the reply, then the rows close up.
  window.itemBtTriggeredHandler(window.vec_item_list[1]);
  EXPECT_EQ(window.vec_item_list.size(), 3u);
  idle();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"31", "33"}));
  // Mail 33 was the third row, at index 2; once 32 is gone it has index 1 and so stands one pitch
  // down.
  EXPECT_FLOAT_EQ(window.vec_item_list[1]->y(), pitch);

  window.getAllItemHandler();
  idle();
  // The leading 32 comes from the single tap above; accept-all then adds 33 and 31.
  EXPECT_EQ(attachedAskedFor(), (std::vector<int32_t>{32, 33, 31})) << "the send stack sends its newest first";
  EXPECT_TRUE(window.vec_item_list.empty());
  // Only kind 20 pays diamonds: 5 from mail 31 and 1 from mail 33. Mail 32 is of kind 50 and adds
  // none.
  EXPECT_EQ(LevelMgr::g_Diamond, 6);
  // Mails 34 and 35 had no row, so accept-all did not ask for them and the server still holds
  // them.
  ASSERT_EQ(server.mails().size(), 2u);

  window.exitTriggeredHandler();
  EXPECT_EQ(Assets::inMailWindow, nullptr);
  EXPECT_TRUE(store->bt_Mailbox->enabled());
  // The entry list is static and outlives the window, so leaving has to empty it.
  EXPECT_TRUE(MailboxWindow::vec_item_info.empty());
}

TEST_F(CommonWindows, AFailedMailboxOpensEmptyAndTheListNeverLeavesItsBounds) {
  openGarage();
  // The scripted reply must be in place before the button sends its request.
  server.loadScript("reply 18 5");
  store->mailboxButton_SettingTrigger();
  ASSERT_TRUE(until([] { return Assets::inMailWindow != nullptr; }));
  EXPECT_TRUE(Assets::inMailWindow->vec_item_list.empty());
  EXPECT_EQ(Assets::inMailWindow->background, nullptr);
  Assets::inMailWindow->destroy();

  // Eight rows: more than the view holds.
  for (int i = 0; i < 8; ++i) MailboxWindow::vec_item_info.push_back({1, 100 + i, "gm", 20, 1, true});
  MailboxWindow::open();
  stage->addChild(bar);  // the bar, with the mailbox, above the garage
  auto& window = *Assets::inMailWindow;
  const float top = window.imgContainerY;
  const float lowest = window.lowestListY();
  // Scrolling up lowers the container's y, so its range runs from `lowest` to `top`. Without this
  // gap there would be nothing to scroll and the drags would prove nothing.
  ASSERT_LT(lowest, top);
  // One finger pressed 5 units inside the list's left edge, moved vertically and lifted. Frames
  // run between the phases so that each is handled before the next arrives.
  auto drag = [&](float fromY, float toY) {
    const float x = window.imgContainer->getBounds(stage.get()).x + 5;
    stage->touch(1, engine::TouchPhase::Began, x, fromY);
    frames(1);
    stage->touch(1, engine::TouchPhase::Moved, x, toY);
    frames(2);
    stage->touch(1, engine::TouchPhase::Ended, x, toY);
    frames(1);
  };
  drag(400, 700);  // down past the top
  EXPECT_FLOAT_EQ(window.imgContainer->y(), top);
  drag(400, 380);
  EXPECT_FLOAT_EQ(window.imgContainer->y(), top - 20) << "the list follows the finger";
  // The drags add up: from top - 20, a move of -2400 would end far below the range, so the list
  // has to stop at its lowest position.
  drag(400, -2000);  // up past the end
  EXPECT_FLOAT_EQ(window.imgContainer->y(), lowest);
}

TEST_F(CommonWindows, PromotionsShowOneAVisitInTheirOrderAndOnlyOnce) {
  struct Case {
    const char* name;
    const char* locale;
    int32_t stageReached;
    std::vector<int32_t> visits;  // the type shown on each visit, -1 for none
  };
  // Type 0 appears only in the Korean case, and type 1 is left out at stage 1. The closing -1 is a
  // further visit that must stay empty.
  const Case cases[] = {
      {"Korean, stage 3", "ko-KR", 3, {0, 1, 2, -1}},
      {"English, stage 3", "en-US", 3, {1, 2, -1}},
      {"English, stage 1", "en-US", 1, {2, -1}},
  };
  // The garage's first visit shows nothing: every offer is switched off by the server.
  Assets::g_tutorialEvent = Assets::g_facebookPopup = Assets::g_noticeKind4 = 0;
  openGarage();
  ASSERT_EQ(Assets::inEventPopUpWindow, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These flags are static and remember what was shown, so each case clears them; otherwise the
    // first case would use up the offers of the next.
    EventPopUpWindow::g_EventPopupState1 = EventPopUpWindow::g_EventPopupState2 = EventPopUpWindow::g_EventPopupState3 =
        false;
    Assets::g_tutorialEvent = Assets::g_facebookPopup = Assets::g_noticeKind4 = 1;
    Assets::g_strGlobalLocale = c.locale;
    StageMgr::g_LastMonCreateLevel = c.stageReached;
    for (const int32_t expected : c.visits) {
      // Running initSkill() again stands for a new visit, without building another garage.
      store->initSkill();
      frames(2);
      // The copied shared pointer keeps the window alive through onExit(), which clears the global
      // one.
      const auto popup = Assets::inEventPopUpWindow;
      EXPECT_EQ(popup ? popup->m_windowType : -1, expected);
      if (popup) popup->onExit();  // declined: it never returns
      EXPECT_EQ(Assets::inEventPopUpWindow, nullptr);
    }
  }
  // The flags were saved when the offers showed: a restart brings none back.
  EventPopUpWindow::g_EventPopupState3 = false;
  // Only the copy in memory was cleared, so a true flag after loading can come only from the save.
  LocalSaveMgr::loadPopup();
  EXPECT_TRUE(EventPopUpWindow::g_EventPopupState3);
  // A hidden garage shows nothing and sets nothing.
  EventPopUpWindow::g_EventPopupState3 = false;
  store->setVisible(false);
  store->initSkill();
  EXPECT_EQ(Assets::inEventPopUpWindow, nullptr);
  EXPECT_FALSE(EventPopUpWindow::g_EventPopupState3);
}

TEST_F(CommonWindows, MessengerOfferSharesAndGrantsTenDiamondsWhateverTheMessageDoes) {
  // Locale and stage are set before the garage opens, because its first visit already chooses the
  // offer.
  Assets::g_strGlobalLocale = "ko-KR";
  StageMgr::g_LastMonCreateLevel = 2;
  LevelMgr::g_Diamond = 1;
  openGarage();
  ASSERT_TRUE(Assets::inEventPopUpWindow);
  EXPECT_EQ(Assets::g_tutorialEvent, 2);
  Assets::inEventPopUpWindow->onLink();
  EXPECT_EQ(Assets::inEventPopUpWindow, nullptr);
  // The 1 diamond held before plus the 10 granted.
  EXPECT_EQ(LevelMgr::g_Diamond, 11);
  EXPECT_EQ(messenger->callNames(), (std::vector<std::string>{"init", "addText", "addAppButton", "send"}));
  EXPECT_EQ(messenger->last("addAppButton")->args.front(), "퐁다루네");
}

TEST_F(CommonWindows, SettingsSwitchesAreSavedAndTheMemberNumberIsCopied) {
  openGarage();
  store->button_SettingTrigger();
  ASSERT_TRUE(until([] { return SettingWindow::g_SettingWindow != nullptr; }));
  auto window = SettingWindow::g_SettingWindow;
  // Frame 0 is the switch turned on and frame 1 turned off.
  EXPECT_EQ(window->bt_sound->currentFrame(), 0);
  window->bt_soundSettingTrigger();
  window->bt_NoticeSetTrigger();
  EXPECT_TRUE(Assets::mute);
  EXPECT_EQ(window->bt_sound->currentFrame(), 1);
  EXPECT_EQ(window->bt_notice->currentFrame(), 1);
  // Closing the stores first makes the check read what was saved rather than an open store's
  // state.
  engine::LocalStore::closeAll();
  {
    const auto saved = engine::LocalStore::open("soundMute");
    // The two keys have opposite senses: sound off is saved as mute = true, notices off as
    // pushNotice = false.
    EXPECT_EQ(saved.getBool("mute"), true);
    EXPECT_EQ(saved.getBool("pushNotice"), false);
  }
  // The member number stands centred on its button.
  engine::TextField& number = window->bt_myQID->label();
  // With no member number set, the label holds the literal word "null", and the copy button puts
  // that same word on the clipboard.
  EXPECT_EQ(number.text(), "null");
  EXPECT_FLOAT_EQ(number.x() + number.width() / 2, window->bt_myQID->upState()->width() / 2);
  EXPECT_FLOAT_EQ(number.y() + number.height() / 2, window->bt_myQID->upState()->height() / 2);
  EXPECT_EQ(number.hAlign(), engine::HAlign::Center);
  EXPECT_EQ(number.vAlign(), engine::VAlign::Center);
  window->onTriggerGetMyQID();
  EXPECT_EQ(engine::Clipboard::instance().text(), "null");
  EXPECT_TRUE(window->img_copyNotice->visible());
  frames(110);  // 1.7 s later the notice goes
  EXPECT_FALSE(window->img_copyNotice->visible());

  store->button_SettingTrigger();
  frames(3);
  EXPECT_EQ(SettingWindow::g_SettingWindow, window) << "one settings window at a time";
  window->bt_logoutTrigger();
  EXPECT_TRUE(window->bt_ok->visible());
  Assets::onKey();
  EXPECT_EQ(SettingWindow::g_SettingWindow, nullptr) << "the back key closes the whole window";
}

TEST_F(CommonWindows, WithdrawalNamesTheAccountAndAGuestsFinishesAtOnce) {
  openGarage();
  // The account goes first and its window is closed by hand at the end of the pass, so the guest's
  // pass opens a fresh one.
  for (const bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "guest" : "account");
    Assets::QID = guest ? "t12345678" : "gp-account";
    LevelMgr::g_isSaveGuestPlay = guest;
    LevelMgr::g_tokenString = "tok";
    // Requests of the previous pass would otherwise count towards the wait below.
    server.clearRequests();
    store->button_SettingTrigger();
    ASSERT_TRUE(until([] { return SettingWindow::g_SettingWindow != nullptr; }));
    auto window = SettingWindow::g_SettingWindow;
    window->bt_logoutTrigger();
    // Without an answer the first request stays open, so the second tap really meets a window that
    // is still waiting.
    if (!guest) server.silence(P::PN_ApplicationBroker_Unsubscribe);
    window->bt_okTrigger();
    if (!guest) {
      window->bt_okTrigger();  // no answer yet: tapped again
      EXPECT_EQ(SettingWindow::g_SettingWindow, window) << "an account waits for the server";
    }
    // One request is expected from the guest and two from the account's two taps. The result is
    // ignored because a missing request shows up in the comparison of names.
    until([&] { return server.requests().size() >= (guest ? 1u : 2u); });
    std::vector<std::string> named;
    for (const auto& r : server.requests())
      if (r.number == P::PN_ApplicationBroker_Unsubscribe) named.push_back(r.text(54, 40));
    const std::vector<std::string> expected =
        guest ? std::vector<std::string>{"t12345678"} : std::vector<std::string>{"gp-account", "gp-account"};
    EXPECT_EQ(named, expected);
    if (guest) {
      EXPECT_EQ(SettingWindow::g_SettingWindow, nullptr);
      EXPECT_EQ(Assets::QID, "null");
      EXPECT_EQ(LevelMgr::g_tokenString, "null") << "the withdrawn guest's token goes";
      EXPECT_TRUE(Assets::g_unregistAccount);
    } else {
      window->bt_closeTrigger();
    }
  }
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(CommonWindows, CouponTypedInTheSettingsIsRedeemedWithItsBonusSavedOrShowsItsError) {
  openGarage();
  store->button_SettingTrigger();
  ASSERT_TRUE(until([] { return SettingWindow::g_SettingWindow != nullptr; }));
  auto window = SettingWindow::g_SettingWindow;
  window->bt_couponTrigger();
  ASSERT_TRUE(window->couponInput->visible());
  window->couponInput->inject("SPRING-24", false);

  // Refused first: the error notice shows for 1.7 s and the window stays.
  server.loadScript("reply 31 2");
  window->bt_couponYesTrigger();
  // The confirm button is disabled while the request is out, so a second tap cannot send the
  // coupon twice.
  EXPECT_FALSE(window->bt_couponYes->enabled());
  idle();
  EXPECT_TRUE(window->img_couponError->visible());
  ASSERT_FALSE(server.requests().empty());
  EXPECT_EQ(server.requests().back().text(54, 24), "SPRING-24");
  // Long enough to outlast both the error notice and the closing of the entry.
  frames(130);
  EXPECT_FALSE(window->img_couponError->visible());
  EXPECT_FALSE(window->couponInput->visible()) << "the entry closes by itself 2 s after each confirmation";

  // Accepted: the window goes, the item and 5000 coins come, and both are saved.
  server.on(P::PN_ApplicationBroker_RegisterCoupon, [](const peer::PeerRequest&) {
    return peer::FakeGameServer::whole(
        peer::PacketWriter(P::PN_ApplicationObserver_RegisterCoupon, P::Success).i32(20).i16(3).finish(14));
  });
  LevelMgr::g_CashMoney = 100;
  LevelMgr::g_Diamond = 0;
  // The entry closed itself after the refusal, so it is opened again before confirming.
  window->bt_couponTrigger();
  window->bt_couponYesTrigger();
  idle();
  EXPECT_EQ(SettingWindow::g_SettingWindow, nullptr);
  EXPECT_EQ(LevelMgr::g_Diamond, 3);
  // The 100 coins held before plus the bonus of 5000.
  EXPECT_EQ(LevelMgr::g_CashMoney, 5100);
  engine::LocalStore::closeAll();
  // A missing key reads as -1, so an unsaved amount fails the check plainly.
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney").value_or(-1), 5100);
}

}  // namespace
}  // namespace fw
