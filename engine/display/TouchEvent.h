// A touch event: dispatched on the touched object and bubbling up through its containers.
#pragma once

#include <optional>
#include <vector>

#include "engine/display/Event.h"
#include "engine/display/Touch.h"

namespace engine {

class TouchEvent : public Event {
 public:
  explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

  const std::vector<Touch>& touches() const { return touches_; }
  // The first touch on `target` (or inside it), optionally only in `phase`.
  const Touch* getTouch(const DisplayObject& target, std::optional<TouchPhase> phase = {}) const;
  std::vector<Touch> getTouches(const DisplayObject& target, std::optional<TouchPhase> phase = {}) const;
  bool interactsWith(const DisplayObject& target) const { return getTouch(target) != nullptr; }

 private:
  std::vector<Touch> touches_;
};

}  // namespace engine
