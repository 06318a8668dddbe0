/*
 * Runs one tween on a time that goes from minus the delay, through 0 where the motion starts, to
 * totalTime_. advanceTime() moves that time, applies the eased values, then either restarts it for
 * a repeat or marks the tween done. Time beyond the end of a cycle is passed on to the next one.
 */
#include "engine/anim/Tween.h"

namespace engine {

Tween& Tween::animate(Property p, float end) {
  // A property already listed gets the new end but keeps any start value already read.
  for (auto& prop : props_)
    if (prop.builtIn == p) {
      prop.end = end;
      return *this;
    }
  Prop prop;
  prop.builtIn = p;
  prop.end = end;
  props_.push_back(std::move(prop));
  return *this;
}

Tween& Tween::animate(std::function<float()> get, std::function<void(float)> set, float end) {
  if (!get || !set) return *this;
  Prop prop;
  prop.get = std::move(get);
  prop.set = std::move(set);
  prop.end = end;
  props_.push_back(std::move(prop));
  return *this;
}

void Tween::setDelay(double seconds) {
  // Keeps the time already waited: 0.5 s into a delay of 2, currentTime_ is -1.5, and a new delay
  // of 1 makes it -0.5.
  currentTime_ = currentTime_ + delay_ - seconds;
  delay_ = seconds;
}

float Tween::progress() const {
  const double r = currentTime_ / totalTime_;
  return static_cast<float>(r < 0 ? 0 : (r > 1 ? 1 : r));
}

void Tween::advanceTime(double seconds) {
  if (done_ || seconds <= 0) return;
  // The target may have been destroyed since the last frame: then there is nothing to animate.
  std::shared_ptr<void> target = target_.lock();
  if (!target) {
    done_ = true;
    return;
  }
  const double previous = currentTime_;
  const double rest = totalTime_ - currentTime_;
  // At 0.9 of 1 second, a step of 0.3 leaves 0.2 to carry.
  const double carry = seconds > rest ? seconds - rest : 0;
  currentTime_ += seconds;
  if (currentTime_ <= 0) return;  // still in the delay
  if (currentTime_ > totalTime_) currentTime_ = totalTime_;

  if (currentCycle_ < 0 && previous <= 0 && currentTime_ > 0) {
    ++currentCycle_;
    if (onStart_) onStart_();
    if (target_.expired()) {
      done_ = true;
      return;
    }
  }
  const float ratio = static_cast<float>(currentTime_ / totalTime_);
  const bool backwards = reverse_ && currentCycle_ % 2 == 1;
  const float eased = transition_(backwards ? 1 - ratio : ratio);
  for (auto& p : props_) {
    // NaN marks a start not yet read. Reading it here, after the delay, picks up changes made
    // meanwhile; repeats reuse it.
    if (std::isnan(p.start)) p.start = p.builtIn ? access_(raw_, *p.builtIn, nullptr) : p.get();
    const float v = p.start + (p.end - p.start) * eased;
    if (p.builtIn)
      access_(raw_, *p.builtIn, &v);
    else
      p.set(v);
  }
  if (onUpdate_) onUpdate_();

  if (previous < totalTime_ && currentTime_ >= totalTime_) {
    if (repeatCount_ == 0 || repeatCount_ > 1) {
      currentTime_ = -repeatDelay_;
      ++currentCycle_;
      if (repeatCount_ > 1) --repeatCount_;
    } else {
      // Set before onComplete_ runs, so the callback sees the tween as complete.
      done_ = true;
      if (visibleAtEnd_ && !target_.expired()) showHide_(raw_, *visibleAtEnd_);
      if (onComplete_ && !target_.expired()) {
        auto f = onComplete_;  // the callback may replace itself
        f();
      }
      return;
    }
  }
  if (carry > 0 && !done_) advanceTime(carry);
}

}  // namespace engine
