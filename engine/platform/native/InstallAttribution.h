// The install-attribution service: set-up with advertiser id and conversion key, who the user is,
// app opens, and named actions with level, quantity, revenue, receipt and signature.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/native/NativeService.h"

namespace engine {

struct AttributionAction {
  std::string name;
  std::vector<std::string> eventItems;
  double revenue = 0;
  std::string currency;
  std::string referenceId;
  int transactionState = 0;
  std::string receipt;
  std::string signature;
};

class InstallAttribution : public NativeService {
 public:
  using ServiceType = InstallAttribution;
  InstallAttribution() : NativeService("install attribution") {}
  virtual void init(const std::string& /*advertiserId*/, const std::string& /*conversionKey*/) { missing("init"); }
  virtual void setAppAdTracking(bool) { missing("setAppAdTracking"); }
  virtual void setExistingUser(bool) { missing("setExistingUser"); }
  // Identify the device by its own device id.
  virtual void useDeviceId(bool) { missing("useDeviceId"); }
  virtual void setAdvertisingId(const std::string& /*id*/, bool /*enabled*/) { missing("setAdvertisingId"); }
  virtual void setUserName(const std::string&) { missing("setUserName"); }
  virtual void setUserId(const std::string&) { missing("setUserId"); }
  // An app open.
  virtual void measureSession() { missing("measureSession"); }
  virtual void setEventLevel(int) { missing("setEventLevel"); }
  virtual void setEventQuantity(int) { missing("setEventQuantity"); }
  virtual void measureAction(const std::string& /*name*/) { missing("measureAction"); }
  virtual void measureActionWith(const AttributionAction&) { missing("measureActionWith"); }
};

}  // namespace engine
