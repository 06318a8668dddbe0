// Texture coordinates beyond [0, 1] mean "repeat the texture". Backends only accept coordinates
// inside one copy, so a triangle is cut along the seams of the repeated copies and each piece is
// moved back into [0, 1].
#pragma once

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/RenderBatch.h"

namespace engine {

// A corner before wrapping: position, colour as floats (0..255) and UVs in texture space.
struct WrapVertex {
  float x, y;
  float r, g, b, a;
  float u, v;
};

class UvWrap {
 public:
  // Appends the pieces of triangle (p0, p1, p2) to `out` (vertices) and `indices`, each piece
  // with UVs mapped from texture space into the picture region of `texture`.
  static void triangle(const WrapVertex& p0, const WrapVertex& p1, const WrapVertex& p2, const Texture& texture,
                       std::vector<RenderVertex>& out, std::vector<int>& indices);
  // Texture space (0..1 over the texture, within one copy) to the whole picture's UVs, clamped.
  static void toPicture(const Texture& texture, float u, float v, float& pu, float& pv);
};

}  // namespace engine
