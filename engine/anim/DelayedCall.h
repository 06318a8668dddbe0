// Runs a function once (or repeatedly) after a delay on an animation clock. With an owner, the
// call is held to it weakly and does nothing once the owner is gone.
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/IAnimatable.h"

namespace engine {

class DelayedCall : public IAnimatable {
 public:
  DelayedCall(double delaySeconds, std::function<void()> call);
  // `owner` must still exist when the call falls due, or nothing happens.
  template <class T>
  DelayedCall(double delaySeconds, const std::shared_ptr<T>& owner, std::function<void()> call)
      : DelayedCall(delaySeconds, std::move(call)) {
    owner_ = owner;
    hasOwner_ = true;
  }

  // 1 runs once; 0 repeats forever.
  void setRepeatCount(int n) { repeatCount_ = n; }
  void advanceTime(double seconds) override;
  bool isComplete() const override { return done_; }
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }

 private:
  std::function<void()> call_;
  std::weak_ptr<void> owner_;
  bool hasOwner_ = false;
  double totalTime_;
  double currentTime_ = 0;
  int repeatCount_ = 1;
  bool done_ = false;
};

}  // namespace engine
