// The advertising id on the desktop: there is none, so the answer is "limited" (the game then
// identifies the device by its own id).
#pragma once

#include "engine/platform/native/AdvertisingId.h"
#include "engine/platform/native/DeferredCalls.h"

namespace engine {

class DesktopAdvertisingId : public AdvertisingId {
 public:
  void init(const std::string&) override {}
  void request() override {
    later_.post([this] { loaded.emit("limited"); });
  }

 private:
  DeferredCalls later_;
};

}  // namespace engine
