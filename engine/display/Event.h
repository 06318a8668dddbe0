// An event travelling through display objects and other dispatchers; subclasses carry payloads.
#pragma once

#include <any>
#include <string>
#include <string_view>

namespace engine {

class EventDispatcher;

class Event {
 public:
  static inline const std::string ADDED = "added";
  static inline const std::string ADDED_TO_STAGE = "addedToStage";
  static inline const std::string REMOVED = "removed";
  static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
  static inline const std::string ENTER_FRAME = "enterFrame";
  static inline const std::string TRIGGERED = "triggered";
  static inline const std::string COMPLETE = "complete";
  static inline const std::string TOUCH = "touch";
  static inline const std::string CHANGE = "change";

  explicit Event(std::string type, bool bubbles = false, std::any data = {})
      : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  // A small number standing for the type's name, so that delivery compares numbers.
  int typeId() const {
    if (typeId_ < 0) typeId_ = idOf(type_);
    return typeId_;
  }
  static int idOf(std::string_view type);
  bool bubbles() const { return bubbles_; }
  // The object the event was dispatched on, and the one whose handlers run now.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  const std::any& data() const { return data_; }

  // Stops travel to further objects; the current object's remaining handlers still run.
  void stopPropagation() { stopsPropagation_ = true; }
  // Stops even the current object's remaining handlers.
  void stopImmediatePropagation() {
    stopsPropagation_ = true;
    stopsImmediately_ = true;
  }
  bool propagationStopped() const { return stopsPropagation_; }

  template <class T>
  T* as() {
    return dynamic_cast<T*>(this);
  }

 private:
  friend class EventDispatcher;
  std::string type_;
  mutable int typeId_ = -1;
  bool bubbles_ = false;
  std::any data_;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopsPropagation_ = false;
  bool stopsImmediately_ = false;
};

}  // namespace engine
