// Analytics on the desktop: nothing leaves the machine; only whether tracking runs is kept.
#pragma once

#include "engine/platform/native/Analytics.h"

namespace engine {

class DesktopAnalytics : public Analytics {
 public:
  void setApiKey(const std::string&) override {}
  void startTracking() override { tracking_ = true; }
  void stopTracking() override { tracking_ = false; }
  bool tracking() const { return tracking_; }

 private:
  bool tracking_ = false;
};

}  // namespace engine
