/*
 * Keeps scheduled notices in a list and compares their wall-clock due times with the current time
 * once a frame. A due notice leaves the list, sets the badge and is emitted as displayed. The list
 * lives only in memory, so pending notices end with the object.
 */
#include "engine/platform/native/DesktopLocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace engine {

DesktopLocalNotifications::DesktopLocalNotifications() {
  // The hook ends itself once this stand-in is gone.
  std::weak_ptr<const char> alive = alive_;
  // The hook needs its own id to remove itself, but add() returns that id only after the lambda
  // exists; the shared int is filled in afterwards.
  auto id = std::make_shared<int>(0);
  *id = FrameHooks::add([this, alive, id](double) {
    // Must be tested before deliverDue(), since `this` is no longer valid once the token has
    // expired.
    if (alive.expired())
      FrameHooks::remove(*id);
    else
      deliverDue();
  });
}

NativeStatus DesktopLocalNotifications::schedule(const LocalNotification& n) {
  // A daily notice computed after its hour has passed today comes back a negative delay: it is
  // meant for the same time tomorrow, not for now.
  constexpr double kDaySeconds = 86400;
  double delaySeconds = n.delaySeconds;
  if (std::isfinite(delaySeconds) && delaySeconds < 0) {
    // One hour late, -3600, becomes 82800, or 23 hours ahead; -90000 first reduces to -3600 and
    // gives the same result.
    delaySeconds = std::fmod(delaySeconds, kDaySeconds) + kDaySeconds;
    Log::write("local notifications: a delay below 0 is moved to the same time the next day");
  } else if (!(delaySeconds > 0)) {
    Log::write("local notifications: a delay of 0 is shown at once");
    delaySeconds = 0;
  }
  const double delayMs = delaySeconds * 1000.0;
  // Scheduling an id again replaces its pending notice, so an id occurs at most once and dueAt()
  // can return the first match.
  std::erase_if(pending_, [&](const Pending& p) { return p.notification.id == n.id; });
  LocalNotification kept = n;
  kept.badgeNumber = std::max(0, kept.badgeNumber);
  pending_.push_back({std::move(kept), Clock::instance().wallTimeMs() + delayMs});
  return {};
}

NativeStatus DesktopLocalNotifications::cancel(int id) {
  std::erase_if(pending_, [&](const Pending& p) { return p.notification.id == id; });
  return {};
}

NativeStatus DesktopLocalNotifications::cancelAll() {
  pending_.clear();
  return {};
}

void DesktopLocalNotifications::setBadge(int number) { badge_ = std::max(0, number); }

double DesktopLocalNotifications::dueAt(int id) const {
  for (const auto& p : pending_)
    if (p.notification.id == id) return p.dueMs;
  return -1;
}

void DesktopLocalNotifications::deliverDue() {
  const double now = Clock::instance().wallTimeMs();
  std::vector<LocalNotification> due;
  for (const auto& p : pending_)
    if (p.dueMs <= now) due.push_back(p.notification);
  // Due notices are copied out and removed before any event is sent, because a listener may
  // schedule or cancel and so change pending_. Both passes use the same `now`, so they select the
  // same entries.
  std::erase_if(pending_, [&](const Pending& p) { return p.dueMs <= now; });
  for (const auto& n : due) {
    Log::write("local notifications: shown");
    // When several are due together, the last one in the list decides the badge.
    badge_ = n.badgeNumber;
    displayed.emit({"notificationDisplayed", n.id, n.actionData});
  }
}

}  // namespace engine
