// The per-frame event: carries the seconds passed since the previous frame.
#pragma once

#include "engine/display/Event.h"

namespace engine {

class EnterFrameEvent : public Event {
 public:
  explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), passedTime_(passedTime) {}
  double passedTime() const { return passedTime_; }
  void setPassedTime(double s) { passedTime_ = s; }

 private:
  double passedTime_;
};

}  // namespace engine
