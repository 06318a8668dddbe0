#include "engine/display/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/util/Assert.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextToken{1};
const char kTokenOwner = 0;
}  // namespace

EventDispatcher::~EventDispatcher() {
  // dispatchEvent keeps a shared dispatcher alive until its handlers are done; one that dies
  // under its own handlers was held some other way and is freed while still in use.
  FW_ASSERT_MSG(delivering_ == 0, "an event dispatcher destroyed while its handlers run");
}

int EventDispatcher::enterFrameId() {
  static const int id = Event::idOf(Event::ENTER_FRAME);
  return id;
}

EventDispatcher::TypeListeners* EventDispatcher::find(int type) {
  for (auto& t : listeners_)
    if (t.type == type) return &t;
  return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(int type) const {
  for (const auto& t : listeners_)
    if (t.type == type) return &t;
  return nullptr;
}

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Handler handler) {
  attach(type, key, std::move(handler), nullptr);
}

void EventDispatcher::attach(const std::string& type, ListenerKey key, Handler handler, const ListenerOwner* owner) {
  if (!handler) return;
  // A listener of this object's own needs no watching: it dies with its dispatcher.
  if (owner == static_cast<const ListenerOwner*>(this)) owner = nullptr;
  const int id = Event::idOf(type);
  TypeListeners* t = find(id);
  if (!t) {
    listeners_.push_back({id, 0, 0, {}});
    t = &listeners_.back();
  }
  // Listeners whose owner has died go first: they hold nothing up, and a new owner at the dead
  // one's address must not count as a repeat of it.
  for (const auto& l : t->list) {
    if (l->removed) continue;
    if (l->ownerGone()) {
      retire(*t, *l);
      continue;
    }
    if (l->key == key) return;
  }
  std::shared_ptr<Listener> l;
  if (spare_.empty()) {
    l = std::make_shared<Listener>();
  } else {
    l = std::move(spare_.back());
    spare_.pop_back();
    *l = Listener{};
  }
  l->key = key;
  l->handler = std::move(handler);
  if (owner) {
    l->owner = owner->lifetime();
    l->owned = true;
    ++t->owned;
  }
  t->list.push_back(std::move(l));
  if (t->live++ == 0 && id == enterFrameId()) enterFrameListening(true);
  if (delivering_ == 0) compact();
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, Handler handler) {
  const ListenerKey key = ListenerKey::of(&kTokenOwner, nextToken++);
  addEventListener(type, key, std::move(handler));
  return key;
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, const ListenerOwner* owner, Handler handler) {
  const ListenerKey key = ListenerKey::of(&kTokenOwner, nextToken++);
  attach(type, key, std::move(handler), owner);
  return key;
}

void EventDispatcher::retire(TypeListeners& t, Listener& l) {
  l.removed = true;
  if (--t.live == 0 && t.type == enterFrameId()) enterFrameListening(false);
  if (l.owned) --t.owned;
  needsCompact_ = true;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key) {
  TypeListeners* t = find(Event::idOf(type));
  if (!t) return;
  for (auto& l : t->list)
    if (!l->removed && l->key == key) retire(*t, *l);
  if (delivering_ == 0) compact();
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  const int id = type.empty() ? -1 : Event::idOf(type);
  for (auto& t : listeners_) {
    if (id >= 0 && t.type != id) continue;
    for (auto& l : t.list) l->removed = true;
    if (t.live > 0 && t.type == enterFrameId()) enterFrameListening(false);
    t.live = 0;
    t.owned = 0;
    needsCompact_ = true;
  }
  if (delivering_ == 0) compact();
}

bool EventDispatcher::hasEventListener(int typeId) const {
  const TypeListeners* t = find(typeId);
  if (!t || t->live == 0) return false;
  if (t->owned == 0) return true;
  for (const auto& l : t->list)
    if (!l->removed && !l->ownerGone()) return true;
  return false;
}

bool EventDispatcher::hasEventListener(const std::string& type, ListenerKey key) const {
  const TypeListeners* t = find(Event::idOf(type));
  if (!t) return false;
  for (const auto& l : t->list)
    if (!l->removed && !l->ownerGone() && l->key == key) return true;
  return false;
}

void EventDispatcher::compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // Removed listeners let go of their handlers now; a few are kept for the next attach, and a
  // type's list keeps its room, so that a handler swapped every frame costs no allocation.
  for (auto& t : listeners_) {
    size_t kept = 0;
    for (auto& l : t.list) {
      if (!l->removed) {
        if (&t.list[kept] != &l) t.list[kept] = std::move(l);
        ++kept;
        continue;
      }
      l->handler = nullptr;
      l->owner.reset();
      if (spare_.size() < kSpareListeners) spare_.push_back(std::move(l));
    }
    t.list.erase(t.list.begin() + static_cast<std::ptrdiff_t>(kept), t.list.end());
  }
}

void EventDispatcher::invokeListeners(Event& event) {
  handleOwnEvent(event);
  if (event.stopsImmediately_) return;
  const int id = event.typeId();
  TypeListeners* t = find(id);
  if (!t) return;
  // Handlers attached during this delivery wait for the next one: only the first `count` run.
  const size_t count = t->list.size();
  ++delivering_;
  for (size_t i = 0; i < count; ++i) {
    // The list may grow (and move) while a handler runs, but entries are only erased once no
    // delivery runs, so the listener itself stays put.
    if (i > 0) t = find(id);
    if (!t || i >= t->list.size()) break;
    Listener* l = t->list[i].get();
    if (l->removed) continue;
    if (l->ownerGone()) {
      // Its owner died, perhaps in an earlier handler of this very delivery.
      retire(*t, *l);
      continue;
    }
    l->handler(event);
    if (event.stopsImmediately_) break;
  }
  if (--delivering_ == 0) compact();
}

void EventDispatcher::dispatchEvent(Event& event) {
  // A handler may drop the last owner of this object; keep it alive until delivery ends.
  std::shared_ptr<EventDispatcher> self = weak_from_this().lock();
  event.target_ = this;
  event.stopsPropagation_ = false;
  event.stopsImmediately_ = false;
  if (!event.bubbles()) {
    event.currentTarget_ = this;
    invokeListeners(event);
    return;
  }
  // The chain lives on the stack unless it is unusually deep: a touch bubbles every frame.
  size_t depth = 0;
  for (EventDispatcher* d = this; d; d = d->bubbleParent()) ++depth;
  constexpr size_t kInlineChain = 24;
  std::array<EventDispatcher*, kInlineChain> chainHere{};
  std::array<std::shared_ptr<EventDispatcher>, kInlineChain> keepAliveHere;
  std::vector<EventDispatcher*> chainHeap;
  std::vector<std::shared_ptr<EventDispatcher>> keepAliveHeap;
  EventDispatcher** chain = chainHere.data();
  std::shared_ptr<EventDispatcher>* keepAlive = keepAliveHere.data();
  if (depth > kInlineChain) {
    chainHeap.resize(depth);
    keepAliveHeap.resize(depth);
    chain = chainHeap.data();
    keepAlive = keepAliveHeap.data();
  }
  size_t n = 0;
  for (EventDispatcher* d = this; d && n < depth; d = d->bubbleParent(), ++n) {
    chain[n] = d;
    keepAlive[n] = d->weak_from_this().lock();
  }
  for (size_t i = 0; i < n; ++i) {
    event.currentTarget_ = chain[i];
    chain[i]->invokeListeners(event);
    if (event.stopsPropagation_) break;
  }
}

void EventDispatcher::deliver(EventDispatcher& d, Event& event) {
  event.target_ = &d;
  event.currentTarget_ = &d;
  event.stopsPropagation_ = false;
  event.stopsImmediately_ = false;
  d.invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
  Event e(type, bubbles, std::move(data));
  dispatchEvent(e);
}

}  // namespace engine
