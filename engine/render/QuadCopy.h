// Recognises two triangles of a batch that form an upright rectangle with an upright,
// whole-pixel texture mapping and one colour: such a quad can be drawn as a plain copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/RenderBatch.h"

namespace engine {

struct QuadCopy {
  int srcX, srcY, srcWidth, srcHeight;  // texture pixels
  float dstX, dstY, dstWidth, dstHeight;
  bool flipX, flipY;
  uint8_t r, g, b, a;

  // Indices first..first+5 of `batch`, for a texture of tw x th pixels.
  static bool find(const RenderBatch& batch, size_t first, int tw, int th, QuadCopy& out);
};

}  // namespace engine
