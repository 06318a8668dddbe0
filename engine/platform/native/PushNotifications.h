// Remote push registration: initialise with the sender id, then a token or a failure arrives.
#pragma once

#include <string>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

struct PushMessage {
  std::string type;  // "foreground" or "resumed"
  std::string payload;
  int badge = 0;
  std::string title;
};

class PushNotifications : public NativeService {
 public:
  using ServiceType = PushNotifications;
  PushNotifications() : NativeService("push registration") {}
  virtual bool isSupported() { return false; }
  virtual bool notificationsEnabled() { return false; }
  // Registration in manual mode with the sender id.
  virtual void initManual(const std::string& /*senderId*/, bool /*flag*/) { missing("initManual"); }

  NativeEvent<std::string> tokenRegistered;                  // the device token
  NativeEvent<std::string, std::string> registrationFailed;  // error id, message
  NativeEvent<std::string> alertDismissed;
  NativeEvent<PushMessage> notification;
};

}  // namespace engine
