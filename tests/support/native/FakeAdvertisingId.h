// Recording fake of the advertising-id reader for tests; tests emit `loaded` themselves.
#pragma once

#include "engine/platform/native/AdvertisingId.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeAdvertisingId : public AdvertisingId, public CallRecorder {
 public:
  void init(const std::string& serviceId) override { record("init", serviceId); }
  void request() override { record("request"); }
};

}  // namespace engine
