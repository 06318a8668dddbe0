// Install attribution on the desktop: there is no install to attribute, so every call is accepted
// and nothing is sent or kept.
#pragma once

#include "engine/platform/native/InstallAttribution.h"

namespace engine {

class DesktopInstallAttribution : public InstallAttribution {
 public:
  void init(const std::string&, const std::string&) override {}
  void setAppAdTracking(bool) override {}
  void setExistingUser(bool) override {}
  void useDeviceId(bool) override {}
  void setAdvertisingId(const std::string&, bool) override {}
  void setUserName(const std::string&) override {}
  void setUserId(const std::string&) override {}
  void measureSession() override {}
  void setEventLevel(int) override {}
  void setEventQuantity(int) override {}
  void measureAction(const std::string&) override {}
  void measureActionWith(const AttributionAction&) override {}
};

}  // namespace engine
