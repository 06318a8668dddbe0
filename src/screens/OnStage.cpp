/*
 * Measures an image's drawn pixels in stage coordinates and turns any overhang past the left or
 * right edge into a change of the image's own x.
 */
#include "screens/OnStage.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"

namespace fw {

void keepOnStage(engine::Image& image) {
  engine::Stage* stage = image.stage();
  const auto& texture = image.texture();
  if (!stage || !texture) return;
  const engine::Rect ink = texture->inkFraction();
  if (ink.width <= 0 || ink.height <= 0) return;
  const engine::Rect q = image.getBounds(&image);
  const engine::Rect drawn = image.getTransformationMatrix(nullptr).transformRect(
      {q.x + ink.x * q.width, q.y + ink.y * q.height, ink.width * q.width, ink.height * q.height});
  const float right = stage->stageWidth();
  float shift = 0;
  // Too wide to fit: centred, so both sides overhang equally.
  if (drawn.width >= right)
    shift = right / 2 - (drawn.x + drawn.width / 2);
  else if (drawn.x < 0)
    shift = -drawn.x;
  else if (drawn.x + drawn.width > right)
    shift = right - (drawn.x + drawn.width);
  if (shift == 0) return;
  // The shift on the stage, as a step along the parent's x (scaled or turned with its owner).
  const float along = image.parent() ? image.parent()->getTransformationMatrix(nullptr).a : 1.f;
  if (std::fabs(along) < 1e-3f) return;
  // Under a parent scaled by 0.5, a 30 unit overhang needs x + 60; the check above avoids dividing
  // by almost zero when the parent is turned a quarter.
  image.setX(image.x() + shift / along);
}

}  // namespace fw
