// An animation clock advanced by hand: it advances clips, tweens and delayed calls added to it.
// A paused clock ignores advances; the time it accumulates while running serves as a lap clock.
// The default clock is advanced by the frame loop every frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/DelayedCall.h"
#include "engine/anim/IAnimatable.h"
#include "engine/anim/Transitions.h"
#include "engine/anim/Tween.h"

namespace engine {

// What Juggler::tween animates: every property left empty stays untouched.
struct TweenProps {
  std::optional<float> x = {}, y = {}, alpha = {}, scaleX = {}, scaleY = {}, scale = {}, rotation = {};
  // Applied when the tween ends.
  std::optional<bool> visible = {};
  double delay = 0;
  Transition transition = Transitions::linear;
  std::function<void()> onComplete = {};
  int repeatCount = 1;
  bool reverse = false;
};

class Juggler : public IAnimatable {
 public:
  // The frame loop's clock (tweens, delayed calls, clips put on "the" clock).
  static const std::shared_ptr<Juggler>& defaultJuggler();

  // Adding twice keeps one. Display objects are held weakly, everything else strongly.
  void add(const std::shared_ptr<IAnimatable>& object);
  void remove(const IAnimatable* object);
  bool contains(const IAnimatable* object) const;
  // Drops everything.
  void purge();
  int numObjects() const;

  // Advances every object added before this call; objects added meanwhile start next time.
  void advanceTime(double seconds) override;
  void pause() { paused_ = true; }
  void start() { paused_ = false; }
  bool isStop() const { return paused_; }
  // Seconds advanced while not paused.
  double elapsedTime() const { return elapsed_; }
  void setElapsedTime(double s) { elapsed_ = s; }

  // Tween engine helpers on this clock.
  template <class T>
  std::shared_ptr<Tween> tween(const std::shared_ptr<T>& target, double seconds, const TweenProps& p) {
    auto t = std::make_shared<Tween>(target, seconds, p.transition);
    if (p.x) t->animate(Tween::Property::X, *p.x);
    if (p.y) t->animate(Tween::Property::Y, *p.y);
    if (p.alpha) t->animate(Tween::Property::Alpha, *p.alpha);
    if (p.scale) t->scaleTo(*p.scale);
    if (p.scaleX) t->animate(Tween::Property::ScaleX, *p.scaleX);
    if (p.scaleY) t->animate(Tween::Property::ScaleY, *p.scaleY);
    if (p.rotation) t->animate(Tween::Property::Rotation, *p.rotation);
    if (p.visible) t->setVisibleAtEnd(*p.visible);
    t->setDelay(p.delay);
    t->setRepeatCount(p.repeatCount);
    t->setReverse(p.reverse);
    if (p.onComplete) t->setOnComplete(p.onComplete);
    add(t);
    return t;
  }
  std::shared_ptr<DelayedCall> delayedCall(double seconds, std::function<void()> call);
  // Does nothing if `owner` is gone when the call falls due.
  template <class T>
  std::shared_ptr<DelayedCall> delayedCall(double seconds, const std::shared_ptr<T>& owner,
                                           std::function<void()> call) {
    auto c = std::make_shared<DelayedCall>(seconds, owner, std::move(call));
    add(c);
    return c;
  }
  // Removes every tween of `target` on this clock.
  template <class T>
  void killTweensOf(const std::shared_ptr<T>& target) {
    for (auto& e : objects_)
      // Tweens are held strongly; a weakly held clip may already be gone, so only strong entries are looked at.
      if (auto* t = e.strong ? dynamic_cast<Tween*>(e.strong.get()) : nullptr; t && t->isTargeting(target)) clear(e);
    compactIfIdle();
  }
  bool containsTweensOf(const std::shared_ptr<void>& target) const;

 private:
  struct Entry {
    IAnimatable* raw = nullptr;
    std::shared_ptr<IAnimatable> strong;
    std::weak_ptr<IAnimatable> weak;
  };
  std::shared_ptr<IAnimatable> lock(const Entry& e) const { return e.strong ? e.strong : e.weak.lock(); }
  void clear(Entry& e) {
    e.raw = nullptr;
    e.strong.reset();
    e.weak.reset();
    needsCompact_ = true;
  }
  void compactIfIdle();

  std::vector<Entry> objects_;
  bool paused_ = false;
  double elapsed_ = 0;
  int advancing_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
