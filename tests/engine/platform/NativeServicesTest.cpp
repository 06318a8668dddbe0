#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/native/DesktopLocalNotifications.h"
#include "engine/platform/native/DesktopStoreBilling.h"
#include "engine/platform/native/NativeEventQueue.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "support/native/FakeAdvertisingId.h"
#include "support/native/FakeAnalytics.h"
#include "support/native/FakeGameServices.h"
#include "support/native/FakeInstallAttribution.h"
#include "support/native/FakeLocalNotifications.h"
#include "support/native/FakeSocialNetwork.h"
#include "support/native/FakeStoreBilling.h"

namespace {

using namespace engine;

LocalNotification note(int id, double delaySeconds, int badge = 0) {
  LocalNotification n;
  n.id = id;
  n.delaySeconds = delaySeconds;
  n.badgeNumber = badge;
  return n;
}

GameAchievement achievement(std::string id, int state) {
  GameAchievement a;
  a.id = std::move(id);
  a.state = state;
  return a;
}

// The clock is virtual and starts at a fixed wall time, so due times and receipt dates can be
// compared exactly. Time moves here only when a test calls frame().
class NativeServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeServices::useDesktopStandIns();
    NativeEventQueue::clear();
    Log::clearRecent();
    Clock::instance().reset();
    Clock::instance().setVirtual(true);
    Clock::instance().setWallClock(1700000000);
  }
  void TearDown() override {
    NativeServices::useDesktopStandIns();
    NativeEventQueue::clear();
    Clock::instance().reset();
  }
  // One turn of the main loop. The clock moves first, so that whatever falls due at the new time
  // is delivered by the hooks in this same call.
  static void frame(double ms = 1000.0 / 60) {
    Clock::instance().advance(ms);
    FrameHooks::runAll(ms);
  }
};

TEST_F(NativeServicesTest, FakesRecordCallsInOrderWithTheirArguments) {
  // The test keeps its own pointer to each fake: the game side sees only the service interface,
  // while the recorded calls are read from the fake.
  auto billing = std::make_shared<FakeStoreBilling>();
  auto notes = std::make_shared<FakeLocalNotifications>();
  NativeServices::install(billing);
  NativeServices::install(notes);
  ASSERT_EQ(&NativeServices::billing(), billing.get());

  NativeServices::billing().start("PUBLICKEY");
  NativeServices::notifications().cancelAll();
  NativeServices::notifications().cancel(0);
  LocalNotification daily = note(0, -3600, 1);
  daily.tickerText = daily.title = daily.body = "pm 1~2h super coin time!";
  daily.actionData = "Some notification data to attach 0";
  NativeServices::notifications().schedule(daily);
  NativeServices::billing().purchase("fennow.diamond_9", "null");
  NativeServices::billing().loadItemDetails({"my_spell", "gameticket"});

  // A list argument is recorded as a single text joined with commas, so two item ids make one
  // entry.
  EXPECT_EQ(billing->calls(), (std::vector<NativeCall>{{"start", {"PUBLICKEY"}},
                                                       {"purchase", {"fennow.diamond_9", "null"}},
                                                       {"loadItemDetails", {"my_spell,gameticket"}}}));
  EXPECT_EQ(notes->callNames(), (std::vector<std::string>{"cancelAll", "cancel", "schedule"}));
  const NativeCall* s = notes->last("schedule");
  // Fatal, because the next lines read through the pointer.
  ASSERT_NE(s, nullptr);
  // The arguments are checked by position in the recorded call: 0 is the id, 1 the delay, 6 the
  // badge and 9 the action data. A change to the order the fake records has to be followed here.
  EXPECT_EQ(s->args[0], "0");
  EXPECT_EQ(s->args[1], "-3600") << "the fake keeps what the game computed";
  EXPECT_EQ(s->args[6], "1");
  EXPECT_EQ(s->args[9], "Some notification data to attach 0");
}

TEST_F(NativeServicesTest, InjectedEventsReachTheListenersInTurn) {
  auto games = std::make_shared<FakeGameServices>();
  auto social = std::make_shared<FakeSocialNetwork>();
  NativeServices::install(games);
  NativeServices::install(social);
  std::vector<std::string> seen;
  NativeServices::gameServices().signedIn.add([&] { seen.push_back("signedIn"); });
  NativeServices::gameServices().achievementsLoaded.add([&](const std::vector<GameAchievement>& list) {
    for (const auto& a : list) seen.push_back(a.id + "=" + std::to_string(a.state));
  });
  NativeServices::socialNetwork().requestDialogClosed.add(
      [&](const SocialDialogResult& r) { seen.push_back("invited " + CallRecorder::toText(r.ids)); });
  // The id is known only after add() returns, so the listener captures the variable by reference
  // and reads it when the signal fires. A copy would still hold 0 and remove the wrong listener.
  int once = 0;
  once = NativeServices::gameServices().signedIn.add([&] {
    seen.push_back("once");
    NativeServices::gameServices().signedIn.remove(once);
  });
  // The first emit reaches both listeners, and the second removes itself while the signal is still
  // going through its list. The second emit therefore adds just one more "signedIn".
  games->signedIn.emit();
  games->signedIn.emit();
  games->achievementsLoaded.emit({achievement("CgkA", 0), achievement("CgkB", 2)});
  social->requestDialogClosed.emit({SocialDialogResult::Outcome::completed, "", {"11", "22"}});
  EXPECT_EQ(seen, (std::vector<std::string>{"signedIn", "once", "signedIn", "CgkA=0", "CgkB=2", "invited 11,22"}));
}

// With a service uninstalled its accessor still returns an object that can be called. That object
// reports itself unsupported, logs the name of the call, and returns a failed status where the
// call has one, so the game needs no check before each use.
TEST_F(NativeServicesTest, AMissingServiceOnlyLogsItsCalls) {
  NativeServices::uninstall<StoreBilling>();
  NativeServices::uninstall<LocalNotifications>();
  NativeServices::uninstall<InstallAttribution>();
  EXPECT_FALSE(NativeServices::billing().isSupported());
  NativeServices::billing().purchase("coin1", "null");
  NativeServices::attribution().measureSession();
  const NativeStatus st = NativeServices::notifications().schedule({});
  EXPECT_FALSE(st.ok);
  EXPECT_EQ(st.message, "local notifications is not available");
  EXPECT_EQ(Log::countContaining("native: store billing is not available (purchase)"), 1u);
  EXPECT_EQ(Log::countContaining("native: install attribution is not available (measureSession)"), 1u);
  EXPECT_EQ(Log::countContaining("native: local notifications is not available (schedule)"), 1u);
  NativeServices::useDesktopStandIns();
  EXPECT_TRUE(NativeServices::billing().isSupported());
}

TEST_F(NativeServicesTest, SecretsAndPersonalDetailsNeverReachTheLog) {
  const std::string secrets[] = {"SECRETKEY-391", "TOKEN-abc", "RECEIPT-xyz",        "SIGNATURE-q",
                                 "Kim Minsu",     "t99887766", "help@secret.example"};
  for (bool missing : {true, false}) {
    if (missing) {
      NativeServices::uninstall<StoreBilling>();
      NativeServices::uninstall<Analytics>();
      NativeServices::uninstall<InstallAttribution>();
      NativeServices::uninstall<PushNotifications>();
      NativeServices::uninstall<MailComposer>();
      NativeServices::uninstall<AdvertisingId>();
    } else {
      NativeServices::useDesktopStandIns();
    }
    NativeServices::billing().start(secrets[0]);
    NativeServices::billing().purchase("coin1", secrets[2]);
    NativeServices::analytics().setApiKey(secrets[0]);
    NativeServices::attribution().init(secrets[0], secrets[0]);
    NativeServices::attribution().setUserName(secrets[4]);
    NativeServices::attribution().setUserId(secrets[5]);
    NativeServices::attribution().measureActionWith({"purchase", {}, 1, "USD", "coin1", -1, secrets[2], secrets[3]});
    NativeServices::push().initManual(secrets[1], false);
    NativeServices::advertisingId().init(secrets[0]);
    NativeServices::mail().compose(secrets[4], secrets[4], secrets[6]);
    LocalNotification personal = note(0, 1);
    personal.title = secrets[4];
    personal.actionData = secrets[1];
    NativeServices::notifications().schedule(personal);
    NativeServices::socialNetwork().init(secrets[0]);
    NativeServices::gameServices().submitScore(secrets[5], 1);
    // Answers that arrive on later frames may write to the log too, so a few frames are run before
    // it is searched.
    for (int i = 0; i < 3; ++i) frame();
  }
  // Without this an empty log would let the search below pass while checking nothing.
  EXPECT_GT(Log::recent().size(), 0u);
  for (const auto& line : Log::recent())
    for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
}

TEST_F(NativeServicesTest, DesktopBillingCompletesAPurchaseWithAReceiptAndSignature) {
  auto billing = std::make_shared<DesktopStoreBilling>();
  billing->setPurchasesSucceed(true);
  std::vector<std::string> seen;
  // Keeps a copy of the event, because the receipt and the signature are checked after the
  // listener has returned.
  StorePurchaseSuccess success;
  billing->serviceReady.add([&] { seen.push_back("ready"); });
  billing->purchaseSucceeded.add([&](const StorePurchaseSuccess& s) {
    seen.push_back("bought " + s.productId);
    success = s;
  });
  billing->purchaseFailed.add([&](const std::string& id, const std::string&) { seen.push_back("failed " + id); });
  billing->consumeSucceeded.add([&](const std::string& id) { seen.push_back("consumed " + id); });
  billing->consumeFailed.add([&](const StoreError&) { seen.push_back("consume failed"); });
  billing->inventoryLoaded.add(
      [&](const std::vector<StorePurchase>& p) { seen.push_back("inventory " + std::to_string(p.size())); });

  billing->start("KEY");
  billing->purchase("fennow.diamond_14", "null");
  EXPECT_TRUE(seen.empty()) << "the store answers on a later frame";
  frame();
  // The first purchase has been delivered but not consumed, so the product is still owned and this
  // one ends in "failed". The inventory asked for in the same frame still holds one item.
  billing->purchase("fennow.diamond_14", "null");  // still owned: a store refuses
  billing->loadInventory();
  frame();
  billing->consume("fennow.diamond_14");
  // The first consume takes the product away, so the second finds nothing to consume and fails.
  // The inventory that follows is empty, which shows the requests are handled in the order they
  // were made.
  billing->consume("fennow.diamond_14");
  billing->loadInventory();
  frame();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"ready", "bought fennow.diamond_14", "failed fennow.diamond_14", "inventory 1",
                                      "consumed fennow.diamond_14", "consume failed", "inventory 0"}));
  const auto receipt = nlohmann::json::parse(success.json);
  EXPECT_EQ(receipt["productId"], "fennow.diamond_14");
  EXPECT_EQ(receipt["developerPayload"], "null");
  // The fixture's wall clock of 1700000000 seconds, in milliseconds.
  EXPECT_EQ(receipt["purchaseTime"], 1700000000000LL);
  EXPECT_EQ(success.signature, DesktopStoreBilling::signatureOf(success.json));
  // 44 characters is the base64 length of 32 bytes, and the 64 of the purchase token is their
  // length in hex.
  EXPECT_EQ(success.signature.size(), 44u);
  ASSERT_EQ(success.purchases.size(), 1u);
  EXPECT_EQ(success.purchases[0].purchaseToken.size(), 64u);

  billing->setPurchasesSucceed(false);
  seen.clear();
  billing->purchase("key50", "null");
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"failed key50"}));
}

// Whole days are added to a negative delay until it is above 0. For -3600 one day gives 82800; for
// -86400 one day gives just 0, so a second makes it 86400; -90000 also needs two and ends at
// 82800. A NaN delay counts as 0.
TEST_F(NativeServicesTest, DesktopNotificationsShowWhenDueAndNeverWithANegativeDelay) {
  auto notes = std::make_shared<DesktopLocalNotifications>();
  std::vector<int> shown;
  notes->displayed.add([&](const NotificationEvent& e) {
    EXPECT_EQ(e.type, "notificationDisplayed");
    shown.push_back(e.id);
  });
  const double now = Clock::instance().wallTimeMs();
  // Delay handed in, then when the stand-in shows it (seconds from now).
  const struct {
    int id;
    double delay;
    double dueIn;
  } cases[] = {{1, 10, 10}, {2, -3600, 82800},  // the 13 o'clock hour: 12 o'clock tomorrow
               {3, 0, 0},   {4, 5, 5},         {6, -86400, 86400}, {7, -90000, 82800}, {8, std::nan(""), 0}};
  for (const auto& c : cases) {
    // The past notes carry badge -2 and the others 1, so the badge checks below can tell which
    // kind was shown last.
    EXPECT_TRUE(notes->schedule(note(c.id, c.delay, c.delay < 0 ? -2 : 1)).ok) << c.id;
    EXPECT_DOUBLE_EQ(notes->dueAt(c.id), now + c.dueIn * 1000) << c.id;
  }
  EXPECT_EQ(Log::countContaining("a delay below 0 is moved to the same time the next day"), 3u);
  EXPECT_EQ(Log::countContaining("a delay of 0 is shown at once"), 2u);
  frame();
  EXPECT_EQ(shown, (std::vector<int>{3, 8}));
  // Note 4 is due at 5 seconds, inside the next frame, so it would be shown there if the cancel
  // had no effect.
  notes->cancel(4);
  frame(9000);
  EXPECT_EQ(shown, (std::vector<int>{3, 8}));
  // About 10.02 seconds have now passed, the first short frame included, so note 1, due at 10, is
  // shown.
  frame(1000);
  EXPECT_EQ(shown, (std::vector<int>{3, 8, 1}));
  EXPECT_EQ(notes->badge(), 1);
  // Brings the total just past 82800 seconds. Notes 2 and 7 are due at the same moment and come
  // out in the order they were scheduled; note 6, due at 86400, stays pending.
  frame(82800.0 * 1000 - 10000);
  EXPECT_EQ(shown, (std::vector<int>{3, 8, 1, 2, 7}));
  EXPECT_EQ(notes->badge(), 0) << "a badge below 0 is shown as 0";
  notes->setBadge(-1);
  EXPECT_EQ(notes->badge(), 0);
  notes->schedule(note(5, 1));
  notes->cancelAll();
  // A whole day more would pass the due times of notes 5 and 6, so the count staying at five
  // proves that both were dropped.
  frame(86400.0 * 1000);
  EXPECT_EQ(notes->pendingCount(), 0u);
  EXPECT_EQ(shown.size(), 5u) << "cancelAll drops the pending ones";
}

// The answers come in the order of the calls, and each of the four requests gets exactly one. The
// advertising id's init() adds no event of its own.
TEST_F(NativeServicesTest, DesktopStandInsAnswerOnTheNextFrame) {
  std::vector<std::string> seen;
  NativeServices::advertisingId().loaded.add([&](const std::string& id) { seen.push_back("adid " + id); });
  NativeServices::push().registrationFailed.add(
      [&](const std::string& id, const std::string&) { seen.push_back("push " + id); });
  NativeServices::gameServices().signInFailed.add([&](const std::string&) { seen.push_back("games"); });
  NativeServices::socialNetwork().profileAnswered.add(
      [&](const SocialProfileAnswer& a) { seen.push_back(a.ok ? "profile" : "no profile"); });
  NativeServices::advertisingId().init("ads");
  NativeServices::advertisingId().request();
  NativeServices::push().initManual("123", false);
  NativeServices::gameServices().signIn();
  NativeServices::socialNetwork().requestMyProfile();
  // The messenger reports its failure in the returned status, at once, and adds nothing to the
  // events seen after the frame.
  EXPECT_FALSE(NativeServices::messenger().send().ok);
  EXPECT_TRUE(seen.empty());
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"adid limited", "push SERVICE_NOT_AVAILABLE", "games", "no profile"}));
}

}  // namespace
