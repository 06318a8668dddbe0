#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox fitStage(int outputWidth, int outputHeight, float stageWidth, float stageHeight) {
  Letterbox box;
  if (outputWidth <= 0 || outputHeight <= 0 || stageWidth <= 0 || stageHeight <= 0) return box;
  box.scale = std::min(static_cast<float>(outputWidth) / stageWidth, static_cast<float>(outputHeight) / stageHeight);
  // Rounded to whole pixels, never past the output: the bars split what is left, the odd pixel
  // going to the right or bottom bar.
  box.width = std::min(outputWidth, static_cast<int>(std::lround(stageWidth * box.scale)));
  box.height = std::min(outputHeight, static_cast<int>(std::lround(stageHeight * box.scale)));
  box.x = (outputWidth - box.width) / 2;
  box.y = (outputHeight - box.height) / 2;
  return box;
}

std::optional<StagePoint> outputToStage(const Letterbox& box, float px, float py) {
  if (box.width <= 0 || box.height <= 0 || box.scale <= 0) return std::nullopt;
  const float dx = px - static_cast<float>(box.x), dy = py - static_cast<float>(box.y);
  if (!(dx >= 0 && dy >= 0 && dx < static_cast<float>(box.width) && dy < static_cast<float>(box.height)))
    return std::nullopt;
  return StagePoint{dx / box.scale, dy / box.scale};
}

}  // namespace engine
