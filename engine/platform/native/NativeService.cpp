/*
 * Logs a call to a service that is not there and, where the caller expects a status, returns a
 * failure too.
 */
#include "engine/platform/native/NativeService.h"

#include "engine/util/Log.h"

namespace engine {

void NativeService::missing(const char* call) const {
  Log::write(std::string("native: ") + name_ + " is not available (" + call + ")");
}

NativeStatus NativeService::unavailable(const char* call) const {
  missing(call);
  return NativeStatus::failure(std::string(name_) + " is not available");
}

}  // namespace engine
