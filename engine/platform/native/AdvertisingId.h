// Reads the system advertising id; the answer arrives as an event carrying the id as text.
#pragma once

#include <string>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

class AdvertisingId : public NativeService {
 public:
  using ServiceType = AdvertisingId;
  AdvertisingId() : NativeService("advertising id") {}
  virtual void init(const std::string& /*serviceId*/) { missing("init"); }
  virtual void request() { missing("request"); }

  NativeEvent<std::string> loaded;  // the id, or "limited" when tracking is limited
};

}  // namespace engine
