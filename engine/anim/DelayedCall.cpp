/*
 * Counts clock time up to a delay, then fires the function and either finishes or restarts with
 * the leftover, so one long step can fire several times.
 */
#include "engine/anim/DelayedCall.h"

#include <algorithm>

namespace engine {

// The floor keeps the period above zero, so the leftover shrinks with each repeat and the
// recursion in advanceTime ends.
DelayedCall::DelayedCall(double delaySeconds, std::function<void()> call)
    : call_(std::move(call)), totalTime_(std::max(0.0001, delaySeconds)) {}

void DelayedCall::advanceTime(double seconds) {
  if (done_ || seconds <= 0) return;
  if (hasOwner_ && owner_.expired()) {
    done_ = true;
    return;
  }
  const double previous = currentTime_;
  currentTime_ = std::min(totalTime_, currentTime_ + seconds);
  if (previous < totalTime_ && currentTime_ >= totalTime_) {
    const bool again = repeatCount_ == 0 || repeatCount_ > 1;
    if (again) {
      if (repeatCount_ > 0) --repeatCount_;
      currentTime_ = 0;
    } else {
      done_ = true;
    }
    if (call_) {
      auto f = call_;
      f();
    }
    // With a 1 s delay, 0.8 s elapsed and a 0.5 s step, 0.3 s carries over.
    if (again && !done_) advanceTime(previous + seconds - totalTime_);
  }
}

}  // namespace engine
