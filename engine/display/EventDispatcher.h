// Holds an object's event listeners by type and delivers events to them, bubbling through parents
// for display objects. Listeners may be added or removed while an event is being delivered.
// A listener with an owner (a member-function handler of another dispatcher or listener owner,
// or a handler attached with its owner) lives no longer than that owner: see ListenerOwner.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/display/Event.h"
#include "engine/display/ListenerKey.h"
#include "engine/display/ListenerOwner.h"

namespace engine {

class EventDispatcher : public ListenerOwner, public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Handler = std::function<void(Event&)>;

  EventDispatcher() = default;
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Attaches `handler` under `key`; a key already attached for this type keeps its first handler.
  // A listener attached while this type is being delivered runs from the next delivery on.
  void addEventListener(const std::string& type, ListenerKey key, Handler handler);
  // A listener with a fresh identity; keep the returned key to remove it.
  ListenerKey addEventListener(const std::string& type, Handler handler);
  // The same, dropped once `owner` has died (a bound callback of a screen, say).
  ListenerKey addEventListener(const std::string& type, const ListenerOwner* owner, Handler handler);
  // Member-function handlers: the identity is (object, method). When the object is a listener owner
  // (every dispatcher is) the listener is dropped once it has died; any other object must outlive
  // the listener or remove it itself.
  template <class C>
  void addEventListener(const std::string& type, C* object, void (C::*method)(Event&)) {
    attach(
        type, ListenerKey::method(object, method), [object, method](Event& e) { (object->*method)(e); },
        ownerOf(object));
  }
  template <class C>
  void addEventListener(const std::string& type, C* object, void (C::*method)()) {
    attach(
        type, ListenerKey::method(object, method), [object, method](Event&) { (object->*method)(); }, ownerOf(object));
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
  // Told when the object gets its first enter-frame listener (true) or loses its last (false);
  // listeners whose owner died count until they are dropped.
  virtual void enterFrameListening(bool) {}
  static int enterFrameId();
  // Runs this object's handlers for `event` (the current target is set by the caller).
  void invokeListeners(Event& event);
  // Delivers a non-bubbling event to `d` without the keep-alive of dispatchEvent: for callers that
  // already hold `d` (the stage's per-frame broadcast).
  static void deliver(EventDispatcher& d, Event& event);

 private:
  struct Listener {
    ListenerKey key;
    Handler handler;
    std::weak_ptr<const void> owner;  // expires with the owner, when `owned`
    bool owned = false;
    bool removed = false;
    bool ownerGone() const { return owned && owner.expired(); }
  };
  struct TypeListeners {
    int type;
    int live = 0;   // listeners not removed
    int owned = 0;  // of those, the ones with an owner that may die
    std::vector<std::shared_ptr<Listener>> list;
  };
  template <class C>
  static const ListenerOwner* ownerOf(const C* object) {
    if constexpr (std::is_base_of_v<ListenerOwner, C>)
      return object;
    else
      return nullptr;
  }
  // Attaches under `key`; with an `owner` other than this object, only for as long as it lives.
  void attach(const std::string& type, ListenerKey key, Handler handler, const ListenerOwner* owner);
  void retire(TypeListeners& t, Listener& l);
  TypeListeners* find(int type);
  const TypeListeners* find(int type) const;
  void compact();

  // Removed listeners kept for reuse, without their handlers.
  static constexpr size_t kSpareListeners = 4;
  std::vector<TypeListeners> listeners_;
  std::vector<std::shared_ptr<Listener>> spare_;
  int delivering_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
