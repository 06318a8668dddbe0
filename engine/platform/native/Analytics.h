// The analytics service: its API key, and tracking started and stopped.
#pragma once

#include <string>

#include "engine/platform/native/NativeService.h"

namespace engine {

class Analytics : public NativeService {
 public:
  using ServiceType = Analytics;
  Analytics() : NativeService("analytics") {}
  virtual void setApiKey(const std::string&) { missing("setApiKey"); }
  virtual void startTracking() { missing("startTracking"); }
  virtual void stopTracking() { missing("stopTracking"); }
};

}  // namespace engine
