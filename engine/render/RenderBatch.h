// One draw call's worth of triangles sharing a texture, a blend mode and a clip rectangle, as the
// display list hands them to a backend. Vertices are in stage units with the texture's own UVs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/display/BlendMode.h"

namespace engine {

// Laid out like SDL_Vertex so backends on SDL can pass it straight through.
struct RenderVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;  // in [0, 1] of the whole picture, never outside
};

struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct RenderBatch {
  const TextureData* texture = nullptr;  // null: plain colour
  BlendMode blend = BlendMode::Normal;
  bool clipped = false;
  ClipRect clip;  // stage units, when clipped
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
};

}  // namespace engine
