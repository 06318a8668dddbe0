// The registry where the game gets each native service. By default each is its desktop stand-in;
// tests install recording fakes; an uninstalled service is "missing" and its calls are only logged.
#pragma once

#include <memory>

#include "engine/platform/native/AdvertisingId.h"
#include "engine/platform/native/Analytics.h"
#include "engine/platform/native/GameServices.h"
#include "engine/platform/native/InstallAttribution.h"
#include "engine/platform/native/LocalNotifications.h"
#include "engine/platform/native/MailComposer.h"
#include "engine/platform/native/MessengerLink.h"
#include "engine/platform/native/PushNotifications.h"
#include "engine/platform/native/SilentSwitch.h"
#include "engine/platform/native/SocialNetwork.h"
#include "engine/platform/native/StoreBilling.h"

namespace engine {

namespace native_detail {
template <class S>
struct Slot {
  std::shared_ptr<S> service;
  bool desktop = true;  // an empty slot makes the desktop stand-in, else the missing service
};
template <class S>
Slot<S>& slot() {
  static Slot<S> s;
  return s;
}
}  // namespace native_detail

class NativeServices {
 public:
  static LocalNotifications& notifications();
  static PushNotifications& push();
  static GameServices& gameServices();
  static SocialNetwork& socialNetwork();
  static MessengerLink& messenger();
  static StoreBilling& billing();
  static MailComposer& mail();
  static Analytics& analytics();
  static InstallAttribution& attribution();
  static AdvertisingId& advertisingId();
  static SilentSwitch& silentSwitch();

  // Puts `service` (a fake, say) in the slot of its interface; null leaves the service missing.
  template <class T>
  static void install(std::shared_ptr<T> service) {
    auto& s = native_detail::slot<typename T::ServiceType>();
    s.desktop = false;
    s.service = std::move(service);
  }
  // Leaves the service missing: its calls are only logged.
  template <class S>
  static void uninstall() {
    native_detail::slot<S>() = {};
    native_detail::slot<S>().desktop = false;
  }
  // Every service back to its desktop stand-in (made afresh on next use).
  static void useDesktopStandIns();
};

}  // namespace engine
