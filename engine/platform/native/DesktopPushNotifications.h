// Push registration on the desktop: there is no push service, so registration fails at once.
#pragma once

#include "engine/platform/native/DeferredCalls.h"
#include "engine/platform/native/PushNotifications.h"

namespace engine {

class DesktopPushNotifications : public PushNotifications {
 public:
  void initManual(const std::string& senderId, bool flag) override;

 private:
  DeferredCalls later_;
};

}  // namespace engine
