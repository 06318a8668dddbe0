// Local notifications on the desktop: kept while the game runs and reported as displayed when due.
// A delay of 0 is shown at once, a negative one at the same time of day tomorrow (a daily notice
// whose hour has passed), and a badge below 0 is shown as 0.
#pragma once

#include <memory>
#include <vector>

#include "engine/platform/native/LocalNotifications.h"

namespace engine {

class DesktopLocalNotifications : public LocalNotifications {
 public:
  DesktopLocalNotifications();
  bool isSupported() override { return true; }
  NativeStatus schedule(const LocalNotification& n) override;
  NativeStatus cancel(int id) override;
  NativeStatus cancelAll() override;
  void setBadge(int number) override;

  int badge() const { return badge_; }
  size_t pendingCount() const { return pending_.size(); }
  // Wall-clock ms at which the notification with that id is due, or -1.
  double dueAt(int id) const;
  // Shows every notification that is due (run once a frame).
  void deliverDue();

 private:
  struct Pending {
    LocalNotification notification;
    double dueMs;
  };
  std::vector<Pending> pending_;
  int badge_ = 0;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace engine
