// Recording fake of the local notifications for tests: records every call with its arguments as
// the game passed them; tests emit displayed and selected themselves.
#pragma once

#include "engine/platform/native/LocalNotifications.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeLocalNotifications : public LocalNotifications, public CallRecorder {
 public:
  bool supported = true;
  NativeStatus answer;  // what schedule, cancel and cancelAll answer
  std::vector<LocalNotification> scheduled;

  bool isSupported() override { return supported; }
  NativeStatus schedule(const LocalNotification& n) override {
    record("schedule", n.id, n.delaySeconds, n.tickerText, n.title, n.body, n.iconType, n.badgeNumber, n.vibrate,
           n.playSound, n.actionData);
    scheduled.push_back(n);
    return answer;
  }
  NativeStatus cancel(int id) override {
    record("cancel", id);
    return answer;
  }
  NativeStatus cancelAll() override {
    record("cancelAll");
    return answer;
  }
  void setBadge(int number) override { record("setBadge", number); }
};

}  // namespace engine
