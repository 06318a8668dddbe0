// Animates float properties of one target from their values at the start to given end values
// over a time, along an easing curve. The target is held weakly: once it is gone the tween does
// nothing more (no setter, no callback) and leaves its clock.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/IAnimatable.h"
#include "engine/anim/Transitions.h"

namespace engine {

class Tween : public IAnimatable {
 public:
  enum class Property { X, Y, Alpha, ScaleX, ScaleY, Rotation };

  // Any object held by a shared pointer; the built-in properties need x()/setX() and the like.
  template <class T>
  Tween(const std::shared_ptr<T>& target, double seconds, Transition transition = Transitions::linear)
      : target_(target), totalTime_(std::max(0.0001, seconds)), transition_(transition) {
    raw_ = target.get();
    access_ = &accessor<T>;
    showHide_ = &showHider<T>;
  }

  // Animates a built-in property to `end`.
  Tween& animate(Property p, float end);
  Tween& moveTo(float x, float y) { return animate(Property::X, x).animate(Property::Y, y); }
  Tween& fadeTo(float alpha) { return animate(Property::Alpha, alpha); }
  Tween& scaleTo(float s) { return animate(Property::ScaleX, s).animate(Property::ScaleY, s); }
  Tween& rotateTo(float radians) { return animate(Property::Rotation, radians); }
  // A custom property through its getter and setter (called only while the target lives).
  Tween& animate(std::function<float()> get, std::function<void(float)> set, float end);
  // Visibility applied when the tween ends.
  Tween& setVisibleAtEnd(bool visible) {
    visibleAtEnd_ = visible;
    return *this;
  }

  void setDelay(double seconds);
  double delay() const { return delay_; }
  // 1 plays once; 0 repeats forever.
  void setRepeatCount(int n) { repeatCount_ = n; }
  void setRepeatDelay(double s) { repeatDelay_ = s; }
  // Every other repetition runs backwards.
  void setReverse(bool r) { reverse_ = r; }
  void setTransition(Transition t) { transition_ = t ? t : Transitions::linear; }
  void setOnStart(std::function<void()> f) { onStart_ = std::move(f); }
  void setOnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); }
  void setOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }

  void advanceTime(double seconds) override;
  bool isComplete() const override { return done_; }
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }
  float progress() const;
  // Whether this tween animates `target` (killing tweens by target).
  template <class T>
  bool isTargeting(const std::shared_ptr<T>& target) const {
    std::weak_ptr<void> w = target;
    return !w.owner_before(target_) && !target_.owner_before(w);
  }
  bool targetAlive() const { return !target_.expired(); }

 private:
  struct Prop {
    std::optional<Property> builtIn;
    std::function<float()> get;
    std::function<void(float)> set;
    float start = std::numeric_limits<float>::quiet_NaN();
    float end = 0;
  };

  template <class T>
  static float accessor(void* p, Property prop, const float* value) {
    if constexpr (requires(T t) {
                    t.setX(0.f);
                    t.setY(0.f);
                    t.setAlpha(0.f);
                    t.setScaleX(0.f);
                    t.setScaleY(0.f);
                    t.setRotation(0.f);
                  }) {
      T* t = static_cast<T*>(p);
      switch (prop) {
        case Property::X:
          if (value) t->setX(*value);
          return t->x();
        case Property::Y:
          if (value) t->setY(*value);
          return t->y();
        case Property::Alpha:
          if (value) t->setAlpha(*value);
          return t->alpha();
        case Property::ScaleX:
          if (value) t->setScaleX(*value);
          return t->scaleX();
        case Property::ScaleY:
          if (value) t->setScaleY(*value);
          return t->scaleY();
        case Property::Rotation:
          if (value) t->setRotation(*value);
          return t->rotation();
      }
    }
    return 0;
  }
  template <class T>
  static void showHider(void* p, bool visible) {
    if constexpr (requires(T t) { t.setVisible(true); }) static_cast<T*>(p)->setVisible(visible);
  }

  std::weak_ptr<void> target_;
  void* raw_ = nullptr;
  float (*access_)(void*, Property, const float*) = nullptr;
  void (*showHide_)(void*, bool) = nullptr;
  std::vector<Prop> props_;
  double totalTime_;
  double currentTime_ = 0;
  double delay_ = 0;
  double repeatDelay_ = 0;
  int repeatCount_ = 1;
  int currentCycle_ = -1;
  bool reverse_ = false;
  bool done_ = false;
  std::optional<bool> visibleAtEnd_;
  Transition transition_;
  std::function<void()> onStart_, onUpdate_, onComplete_;
};

}  // namespace engine
