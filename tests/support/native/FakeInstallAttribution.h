// Recording fake of the install-attribution service for tests.
#pragma once

#include "engine/platform/native/InstallAttribution.h"
#include "support/native/CallRecorder.h"

namespace engine {

// Nothing is computed or sent here: each override turns its arguments into one recorded call, in
// parameter order, for calls and last to return.
class FakeInstallAttribution : public InstallAttribution, public CallRecorder {
 public:
  void init(const std::string& advertiserId, const std::string& conversionKey) override {
    record("init", advertiserId, conversionKey);
  }
  // Flags are recorded as the words "true" and "false", not as 1 and 0.
  void setAppAdTracking(bool on) override { record("setAppAdTracking", on); }
  void setExistingUser(bool on) override { record("setExistingUser", on); }
  void useDeviceId(bool on) override { record("useDeviceId", on); }
  // Two arguments in one entry: the id as given, then the flag as text.
  void setAdvertisingId(const std::string& id, bool enabled) override { record("setAdvertisingId", id, enabled); }
  void setUserName(const std::string& name) override { record("setUserName", name); }
  void setUserId(const std::string& id) override { record("setUserId", id); }
  void measureSession() override { record("measureSession"); }
  void setEventLevel(int level) override { record("setEventLevel", level); }
  void setEventQuantity(int quantity) override { record("setEventQuantity", quantity); }
  void measureAction(const std::string& name) override { record("measureAction", name); }
  // The action is flattened into eight arguments, name first and signature last. Tests read them
  // by position, so a reordering here changes what each index means.
  void measureActionWith(const AttributionAction& a) override {
    record("measureActionWith", a.name, a.eventItems, a.revenue, a.currency, a.referenceId, a.transactionState,
           a.receipt, a.signature);
  }
};

}  // namespace engine
