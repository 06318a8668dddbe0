// Recording fake of push registration for tests; tests emit the token or failure themselves.
#pragma once

#include "engine/platform/native/PushNotifications.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakePushNotifications : public PushNotifications, public CallRecorder {
 public:
  bool supported = true;
  bool enabled = true;

  bool isSupported() override { return supported; }
  bool notificationsEnabled() override { return enabled; }
  void initManual(const std::string& senderId, bool flag) override { record("initManual", senderId, flag); }
};

}  // namespace engine
