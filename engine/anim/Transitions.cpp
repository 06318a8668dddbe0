/*
 * Computes easing curves in closed form and finds them by name. The two-phase curves are joined by
 * combined() from two one-phase curves, and easeInBounce is easeOutBounce played backwards. Apart
 * from rounding, the curves run from 0 at 0 to 1 at 1, but the back and elastic ones leave that
 * range in between.
 */
#include "engine/anim/Transitions.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
// Each curve gets half the time and half the progress, so both meet at 0.5. With easeIn and
// easeOut, 0.25 gives 0.5 * 0.125 = 0.0625 and 0.75 gives 0.5 * 0.875 + 0.5 = 0.9375.
float combined(Transition in, Transition out, float r) {
  return r < 0.5f ? 0.5f * in(r * 2) : 0.5f * out((r - 0.5f) * 2) + 0.5f;
}
}  // namespace

float Transitions::linear(float r) { return r; }
float Transitions::easeIn(float r) { return r * r * r; }
float Transitions::easeOut(float r) {
  const float i = r - 1;
  return i * i * i + 1;
}
float Transitions::easeInOut(float r) { return combined(easeIn, easeOut, r); }
float Transitions::easeOutIn(float r) { return combined(easeOut, easeIn, r); }
float Transitions::easeInBack(float r) { return r * r * ((kBack + 1) * r - kBack); }
float Transitions::easeOutBack(float r) {
  const float i = r - 1;
  return i * i * ((kBack + 1) * i + kBack) + 1;
}
float Transitions::easeInOutBack(float r) { return combined(easeInBack, easeOutBack, r); }

float Transitions::easeInElastic(float r) {
  // The formula gives about -0.0005 at 0, so the ends are returned unchanged.
  if (r == 0 || r == 1) return r;
  constexpr float p = 0.3f, s = p / 4;
  const float i = r - 1;
  return -1.0f * std::pow(2.0f, 10 * i) * std::sin((i - s) * (2 * std::numbers::pi_v<float>) / p);
}
float Transitions::easeOutElastic(float r) {
  // Without this, 1 would give about 1.0005 and a tween would stop just past its end value.
  if (r == 0 || r == 1) return r;
  constexpr float p = 0.3f, s = p / 4;
  return std::pow(2.0f, -10 * r) * std::sin((r - s) * (2 * std::numbers::pi_v<float>) / p) + 1;
}
float Transitions::easeInOutElastic(float r) { return combined(easeInElastic, easeOutElastic, r); }

// Four parabolas that meet at 1. For example, 0.5 falls in the second and gives about 0.0156 +
// 0.75 = 0.766.
float Transitions::easeOutBounce(float r) {
  constexpr float s = 7.5625f, p = 2.75f;
  if (r < 1 / p) return s * r * r;
  if (r < 2 / p) {
    r -= 1.5f / p;
    return s * r * r + 0.75f;
  }
  if (r < 2.5f / p) {
    r -= 2.25f / p;
    return s * r * r + 0.9375f;
  }
  r -= 2.625f / p;
  return s * r * r + 0.984375f;
}
float Transitions::easeInBounce(float r) { return 1 - easeOutBounce(1 - r); }
float Transitions::easeInOutBounce(float r) { return combined(easeInBounce, easeOutBounce, r); }

Transition Transitions::byName(std::string_view name) {
  static const std::pair<std::string_view, Transition> table[] = {
      {"linear", linear},
      {"easeIn", easeIn},
      {"easeOut", easeOut},
      {"easeInOut", easeInOut},
      {"easeOutIn", easeOutIn},
      {"easeInBack", easeInBack},
      {"easeOutBack", easeOutBack},
      {"easeInOutBack", easeInOutBack},
      {"easeInElastic", easeInElastic},
      {"easeOutElastic", easeOutElastic},
      {"easeInOutElastic", easeInOutElastic},
      {"easeInBounce", easeInBounce},
      {"easeOutBounce", easeOutBounce},
      {"easeInOutBounce", easeInOutBounce},
  };
  for (const auto& [n, t] : table)
    if (n == name) return t;
  return linear;
}

}  // namespace engine
