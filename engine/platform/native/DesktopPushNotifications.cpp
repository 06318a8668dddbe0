/*
 * Answers a registration request with a failure event posted for later delivery, ignoring both
 * arguments.
 */
#include "engine/platform/native/DesktopPushNotifications.h"

namespace engine {

void DesktopPushNotifications::initManual(const std::string&, bool) {
  later_.post([this] { registrationFailed.emit("SERVICE_NOT_AVAILABLE", "no push service on this desktop"); });
}

}  // namespace engine
