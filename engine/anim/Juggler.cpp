#include "engine/anim/Juggler.h"

#include <algorithm>

namespace engine {

const std::shared_ptr<Juggler>& Juggler::defaultJuggler() {
  // Never destroyed: objects torn down while the program exits may still reach it.
  static const auto* juggler = new std::shared_ptr<Juggler>(std::make_shared<Juggler>());
  return *juggler;
}

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
  if (!object || object.get() == this || contains(object.get())) return;
  Entry e;
  e.raw = object.get();
  if (object->heldWeakly())
    e.weak = object;
  else
    e.strong = object;
  objects_.push_back(std::move(e));
}

void Juggler::remove(const IAnimatable* object) {
  if (!object) return;
  for (auto& e : objects_)
    if (e.raw == object) clear(e);
  compactIfIdle();
}

bool Juggler::contains(const IAnimatable* object) const {
  if (!object) return false;
  for (const auto& e : objects_)
    if (e.raw == object && (e.strong || !e.weak.expired())) return true;
  return false;
}

void Juggler::purge() {
  for (auto& e : objects_) clear(e);
  compactIfIdle();
}

int Juggler::numObjects() const {
  int n = 0;
  for (const auto& e : objects_)
    if (e.strong || !e.weak.expired()) ++n;
  return n;
}

bool Juggler::containsTweensOf(const std::shared_ptr<void>& target) const {
  for (const auto& e : objects_)
    if (auto* t = dynamic_cast<Tween*>(e.raw); t && e.strong && t->isTargeting(target) && !t->isComplete()) return true;
  return false;
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(double seconds, std::function<void()> call) {
  auto c = std::make_shared<DelayedCall>(seconds, std::move(call));
  add(c);
  return c;
}

void Juggler::compactIfIdle() {
  if (advancing_ > 0 || !needsCompact_) return;
  needsCompact_ = false;
  std::erase_if(objects_, [](const Entry& e) { return e.raw == nullptr || (!e.strong && e.weak.expired()); });
}

void Juggler::advanceTime(double seconds) {
  if (paused_) return;
  elapsed_ += seconds;
  const size_t count = objects_.size();
  ++advancing_;
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    Entry& e = objects_[i];
    if (!e.raw) continue;
    // Idle objects are passed over without taking a share of them; a weakly held one is alive
    // (and its raw pointer good) for as long as its weak reference has not expired.
    if (!e.strong && e.weak.expired()) {
      clear(e);
      continue;
    }
    if (e.raw->idle()) continue;
    std::shared_ptr<IAnimatable> o = lock(e);
    o->advanceTime(seconds);
    // The slot may have been cleared (or refilled by remove + add) during the call.
    if (o->isComplete() && o->leavesClockWhenComplete() && i < objects_.size() && objects_[i].raw == o.get())
      clear(objects_[i]);
  }
  --advancing_;
  compactIfIdle();
}

}  // namespace engine
