#include "engine/platform/native/NativeServices.h"

#include "engine/platform/native/DesktopAdvertisingId.h"
#include "engine/platform/native/DesktopAnalytics.h"
#include "engine/platform/native/DesktopGameServices.h"
#include "engine/platform/native/DesktopInstallAttribution.h"
#include "engine/platform/native/DesktopLocalNotifications.h"
#include "engine/platform/native/DesktopMailComposer.h"
#include "engine/platform/native/DesktopMessengerLink.h"
#include "engine/platform/native/DesktopPushNotifications.h"
#include "engine/platform/native/DesktopSilentSwitch.h"
#include "engine/platform/native/DesktopSocialNetwork.h"
#include "engine/platform/native/DesktopStoreBilling.h"

namespace engine {
namespace {

// Fills an empty slot, then returns its service; an installed fake comes back as it is. After
// uninstall, or install with null, desktop is false and a plain S is made, so each interface must
// stay constructible and not become abstract.
template <class S, class Desktop>
S& get() {
  auto& s = native_detail::slot<S>();
  if (!s.service) {
    if (s.desktop)
      s.service = std::make_shared<Desktop>();
    else
      s.service = std::make_shared<S>();  // the missing service
  }
  return *s.service;
}

template <class S>
void reset() {
  native_detail::slot<S>() = {};
}

}  // namespace

LocalNotifications& NativeServices::notifications() { return get<LocalNotifications, DesktopLocalNotifications>(); }
PushNotifications& NativeServices::push() { return get<PushNotifications, DesktopPushNotifications>(); }
GameServices& NativeServices::gameServices() { return get<GameServices, DesktopGameServices>(); }
SocialNetwork& NativeServices::socialNetwork() { return get<SocialNetwork, DesktopSocialNetwork>(); }
MessengerLink& NativeServices::messenger() { return get<MessengerLink, DesktopMessengerLink>(); }
StoreBilling& NativeServices::billing() { return get<StoreBilling, DesktopStoreBilling>(); }
MailComposer& NativeServices::mail() { return get<MailComposer, DesktopMailComposer>(); }
Analytics& NativeServices::analytics() { return get<Analytics, DesktopAnalytics>(); }
InstallAttribution& NativeServices::attribution() { return get<InstallAttribution, DesktopInstallAttribution>(); }
AdvertisingId& NativeServices::advertisingId() { return get<AdvertisingId, DesktopAdvertisingId>(); }
SilentSwitch& NativeServices::silentSwitch() { return get<SilentSwitch, DesktopSilentSwitch>(); }

// A service added to the registry needs its own line here, or a fake installed for it would
// survive this call.
void NativeServices::useDesktopStandIns() {
  reset<LocalNotifications>();
  reset<PushNotifications>();
  reset<GameServices>();
  reset<SocialNetwork>();
  reset<MessengerLink>();
  reset<StoreBilling>();
  reset<MailComposer>();
  reset<Analytics>();
  reset<InstallAttribution>();
  reset<AdvertisingId>();
  reset<SilentSwitch>();
}

}  // namespace engine
