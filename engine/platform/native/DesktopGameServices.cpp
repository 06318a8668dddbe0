/*
 * Answers requests with failure events posted for later, never from inside the call itself.
 */
#include "engine/platform/native/DesktopGameServices.h"

namespace engine {
namespace {

constexpr const char* kReason = "game services are not available on this desktop";

}  // namespace

void DesktopGameServices::signIn() {
  later_.post([this] { signInFailed.emit(kReason); });
}

void DesktopGameServices::fail(const char* type) {
  // Only the pointer is captured, so `type` must outlive the call, as string literals do.
  later_.post([this, type] { failed.emit({type, kReason}); });
}

}  // namespace engine
