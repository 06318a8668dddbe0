// Local notifications the game schedules on the device: schedule by id after a delay, cancel one
// or all, the application badge, and the displayed and selected events.
#pragma once

#include <string>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

struct LocalNotification {
  int id = 0;
  double delaySeconds = 0;
  std::string tickerText;
  std::string title;
  std::string body;
  std::string iconType = "flag";
  int badgeNumber = 0;
  bool vibrate = true;
  bool playSound = true;
  std::string actionData;
};

struct NotificationEvent {
  std::string type;  // "notificationDisplayed" or "notificationSelected"
  int id = 0;
  std::string data;
};

class LocalNotifications : public NativeService {
 public:
  using ServiceType = LocalNotifications;
  LocalNotifications() : NativeService("local notifications") {}
  virtual bool isSupported() { return false; }
  virtual NativeStatus schedule(const LocalNotification&) { return unavailable("schedule"); }
  virtual NativeStatus cancel(int) { return unavailable("cancel"); }
  virtual NativeStatus cancelAll() { return unavailable("cancelAll"); }
  virtual void setBadge(int) { missing("setBadge"); }

  NativeEvent<NotificationEvent> displayed;
  NativeEvent<NotificationEvent> selected;
};

}  // namespace engine
