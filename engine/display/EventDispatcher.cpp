#include "engine/display/EventDispatcher.h"

#include <algorithm>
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
  auto l = std::make_shared<Listener>();
  l->key = key;
  l->handler = std::move(handler);
  if (owner) {
    l->owner = owner->lifetime();
    l->owned = true;
    ++t->owned;
  }
  t->list.push_back(std::move(l));
  ++t->live;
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
  --t.live;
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
  for (auto& t : listeners_) std::erase_if(t.list, [](const std::shared_ptr<Listener>& l) { return l->removed; });
  std::erase_if(listeners_, [](const TypeListeners& t) { return t.list.empty(); });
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
  std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
  std::vector<EventDispatcher*> chain;
  for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
    chain.push_back(d);
    if (auto s = d->weak_from_this().lock()) keepAlive.push_back(std::move(s));
  }
  for (EventDispatcher* d : chain) {
    event.currentTarget_ = d;
    d->invokeListeners(event);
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
