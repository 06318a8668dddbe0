// Recording fake of the analytics service for tests.
#pragma once

#include "engine/platform/native/Analytics.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeAnalytics : public Analytics, public CallRecorder {
 public:
  void setApiKey(const std::string& key) override { record("setApiKey", key); }
  void startTracking() override { record("startTracking"); }
  void stopTracking() override { record("stopTracking"); }
};

}  // namespace engine
