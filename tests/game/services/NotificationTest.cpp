// The daily bonus-hour notice: the delay computed from the hour of the key spend, once a calendar
// day; the selected-notice badge; the desktop notification service's next-day rule.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Assets.h"
#include "Game.h"
#include "engine/platform/native/DesktopLocalNotifications.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Clock.h"
#include "game/state/StateFixture.h"
#include "screens/store/CashWindowScreen.h"
#include "support/Dates.h"
#include "support/native/FakeLocalNotifications.h"

namespace fw {
namespace {

// Puts a recording fake in place of the notification service and drives the notice step at chosen
// local times. The game object is needed by the test that selects a notice.
class DailyNotice : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    engine::NativeServices::install(notifications);
    Assets::myGame = std::make_shared<Game>();
  }
  void TearDown() override {
    Assets::myGame.reset();
    engine::NativeServices::useDesktopStandIns();
    StateTest::TearDown();
  }
  // Spends a key's notice step at that local time; the delay scheduled, if any.
  std::optional<double> spendAt(int month, int day, int hour, int minute) {
    engine::Clock::instance().setWallClock(testsupport::localTime(2026, month, day, hour, minute));
    // The list grows only when something was scheduled. Without comparing sizes, `back()` would
    // return the delay of an older notice, or read an empty list.
    const size_t before = notifications->scheduled.size();
    CashWindowScreen::scheduleDailyNotice();
    if (notifications->scheduled.size() == before) return std::nullopt;
    return notifications->scheduled.back().delaySeconds;
  }
  std::shared_ptr<engine::FakeLocalNotifications> notifications = std::make_shared<engine::FakeLocalNotifications>();
};

// The delay counts whole hours to 12 and ignores the minutes: at 9:40 it is (12 - 9) * 3600 =
// 10800, at 13:05 it is -3600. At 14:10 it aims at the next day, (36 - 14) * 3600 = 79200.
TEST_F(DailyNotice, DelayFromTheHourOnceADay) {
  struct Case {
    const char* name;
    int month, day, hour, minute;
    bool noticesOn;
    std::optional<double> delay;
  };
  const Case cases[] = {
      {"9:40: three hours ahead, 12:40", 5, 4, 9, 40, true, 10800},
      {"same day again: nothing", 5, 4, 15, 0, true, std::nullopt},
      {"14:10 next day: 22 hours ahead, 12:10 the day after", 5, 5, 14, 10, true, 79200},
      {"12 o'clock hour: at once", 5, 6, 12, 30, true, 0},
      {"13 o'clock hour: the computed -3600", 5, 7, 13, 5, true, -3600},
      {"a month later, same day number: nothing", 6, 7, 9, 0, true, std::nullopt},
      {"notices off: nothing", 6, 9, 9, 0, false, std::nullopt},
  };
  // The cases are one sequence and cannot be reordered, because the day of the last notice carries
  // over. 7 June yields nothing because it follows 7 May: the day of the month is compared, not
  // the month.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets::pushNotice = c.noticesOn;
    notifications->clearCalls();
    // Comparing optionals keeps a delay of 0 apart from no notice at all.
    EXPECT_EQ(spendAt(c.month, c.day, c.hour, c.minute), c.delay);
    if (c.delay) {
      // Everything pending goes first, then notice 0 is scheduled with a badge of 1.
      EXPECT_EQ(notifications->callNames(), (std::vector<std::string>{"cancelAll", "cancel", "schedule"}));
      EXPECT_EQ(notifications->scheduled.back().badgeNumber, 1);
      EXPECT_EQ(notifications->scheduled.back().body, "pm 1~2h super coin time!");
      EXPECT_EQ(notifications->scheduled.back().actionData, "Some notification data to attach 0");
    } else {
      EXPECT_TRUE(notifications->calls().empty()) << "a pending notice is not cancelled";
    }
  }
}

TEST_F(DailyNotice, ServiceFailuresOnlyLogAndTheBadgeCountsDown) {
  notifications->answer = engine::NativeStatus{false, "no service"};
  // The fake records the notice even when it answers with a failure, so a value here means the
  // call was made, not that it succeeded.
  EXPECT_TRUE(spendAt(5, 4, 9, 40).has_value());  // handed over; the failure stays inside
  engine::NotificationEvent opened{"notificationSelected", 0, "Some notification data to attach 0"};
  notifications->selected.emit(opened);  // nothing listens: the game's start-up attaches it
  Assets::myGame->notifications_notificationSelectedHandler(opened);
  Assets::myGame->notifications_notificationSelectedHandler(opened);
  ASSERT_NE(notifications->last("setBadge"), nullptr);
  // Two selections lower the badge twice, and the game passes the negative number on. Holding it
  // at zero is left to the service, as the next test shows.
  EXPECT_EQ(notifications->last("setBadge")->args.front(), "-2");
}

TEST(DesktopNotifications, NegativeDelayMeansTheSameTimeTomorrowAndTheBadgeStaysAtZeroOrMore) {
  // This test has no fixture, so it resets the shared clock itself at both ends. Virtual time
  // keeps the clock from moving between scheduling and reading `now`, which the exact comparison
  // needs.
  engine::Clock::instance().reset();
  engine::Clock::instance().setVirtual(true);
  engine::Clock::instance().setWallClock(testsupport::localTime(2026, 5, 4, 13, 5));
  engine::DesktopLocalNotifications desktop;
  engine::LocalNotification n;
  n.delaySeconds = -3600;
  n.badgeNumber = -1;
  ASSERT_TRUE(desktop.schedule(n).ok);
  const double now = engine::Clock::instance().wallTimeMs();
  // The negative delay gets one day added: 86400 - 3600 = 82800 seconds, or 23 hours, which from
  // 13:05 means 12:05 the next day. The clock counts in milliseconds, hence the factor.
  EXPECT_DOUBLE_EQ(desktop.dueAt(0) - now, (86400.0 - 3600) * 1000);
  desktop.setBadge(-2);
  EXPECT_EQ(desktop.badge(), 0);
  engine::Clock::instance().reset();
}

}  // namespace
}  // namespace fw
