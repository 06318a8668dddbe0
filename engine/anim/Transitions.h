// Easing curves for tweens: map a time ratio in [0, 1] to a progress ratio.
#pragma once

#include <string_view>

namespace engine {

using Transition = float (*)(float ratio);

struct Transitions {
  static float linear(float r);
  static float easeIn(float r);
  static float easeOut(float r);
  static float easeInOut(float r);
  static float easeOutIn(float r);
  static float easeInBack(float r);
  static float easeOutBack(float r);
  static float easeInOutBack(float r);
  static float easeInElastic(float r);
  static float easeOutElastic(float r);
  static float easeInOutElastic(float r);
  static float easeInBounce(float r);
  static float easeOutBounce(float r);
  static float easeInOutBounce(float r);
  // By name ("easeOutElastic"); unknown names give linear.
  static Transition byName(std::string_view name);
};

}  // namespace engine
