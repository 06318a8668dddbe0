// Holds an object's event listeners by type and delivers events to them, bubbling through parents
// for display objects. Listeners may be added or removed while an event is being delivered.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Event.h"
#include "engine/display/ListenerKey.h"

namespace engine {

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Handler = std::function<void(Event&)>;

  EventDispatcher() = default;
  virtual ~EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Attaches `handler` under `key`; a key already attached for this type keeps its first handler.
  // A listener attached while this type is being delivered runs from the next delivery on.
  void addEventListener(const std::string& type, ListenerKey key, Handler handler);
  // A listener with a fresh identity; keep the returned key to remove it.
  ListenerKey addEventListener(const std::string& type, Handler handler);
  // Member-function handlers: the identity is (object, method).
  template <class C>
  void addEventListener(const std::string& type, C* object, void (C::*method)(Event&)) {
    addEventListener(type, ListenerKey::method(object, method), [object, method](Event& e) { (object->*method)(e); });
  }
  template <class C>
  void addEventListener(const std::string& type, C* object, void (C::*method)()) {
    addEventListener(type, ListenerKey::method(object, method), [object, method](Event&) { (object->*method)(); });
  }

  void removeEventListener(const std::string& type, ListenerKey key);
  template <class C, class M>
  void removeEventListener(const std::string& type, C* object, M C::*method) {
    removeEventListener(type, ListenerKey::method(object, method));
  }
  // Every listener of `type`, or of every type when `type` is empty.
  void removeEventListeners(const std::string& type = {});
  bool hasEventListener(const std::string& type) const { return hasEventListener(Event::idOf(type)); }
  bool hasEventListener(int typeId) const;
  bool hasEventListener(const std::string& type, ListenerKey key) const;

  // Delivers `event` here and, when it bubbles, to each parent in turn (the chain is fixed when
  // the dispatch starts). Synchronous: every handler has run when this returns.
  void dispatchEvent(Event& event);
  void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

 protected:
  // The next object a bubbling event visits.
  virtual EventDispatcher* bubbleParent() const { return nullptr; }
  // The object's own reaction, before its listeners (a button's press handling); it survives
  // removeEventListeners().
  virtual void handleOwnEvent(Event&) {}
  // Runs this object's handlers for `event` (the current target is set by the caller).
  void invokeListeners(Event& event);
  // Delivers a non-bubbling event to `d` without the keep-alive of dispatchEvent: for callers that
  // already hold `d` (the stage's per-frame broadcast).
  static void deliver(EventDispatcher& d, Event& event);

 private:
  struct Listener {
    ListenerKey key;
    Handler handler;
    bool removed = false;
  };
  struct TypeListeners {
    int type;
    int live = 0;  // listeners not removed
    std::vector<std::shared_ptr<Listener>> list;
  };
  TypeListeners* find(int type);
  const TypeListeners* find(int type) const;
  void compact();

  std::vector<TypeListeners> listeners_;
  int delivering_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
