// Where the stage sits in a window of another shape: scaled by one factor for x and y (never
// stretched) and centred, with bars on the two sides or above and below. Pure functions, so the
// window backend draws and the frame loop maps the mouse with the same rectangle.
#pragma once

#include <optional>

namespace engine {

struct Letterbox {
  // The stage's rectangle in output pixels.
  int x = 0, y = 0, width = 0, height = 0;
  // Output pixels per stage unit.
  float scale = 1;
};

// The largest centred rectangle of the stage's shape that fits the output.
Letterbox fitStage(int outputWidth, int outputHeight, float stageWidth, float stageHeight);

struct StagePoint {
  float x = 0, y = 0;
};

// The stage point under output pixel (px, py); nothing when the pixel lies on a bar.
std::optional<StagePoint> outputToStage(const Letterbox& box, float px, float py);

}  // namespace engine
