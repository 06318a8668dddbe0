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

// An atlas picture drawn whole, for backends that draw exactly: its frame's corners in stage units
// (top-left, top-right, bottom-left, bottom-right) and where the frame's stored pixels lie, so
// that the picture's texels fall where the frame's corners put them whether the atlas stores
// the picture whole or trimmed, and wherever in the atlas it sits. The four vertices at `index`
// draw it for the other backends: the stored pixels' own quad.
struct PictureQuad {
  size_t index;                                     // the first of the quad's six indices
  float x[4], y[4];                                 // the frame's corners
  int width, height;                                // the frame, in texels
  int storedX, storedY, storedWidth, storedHeight;  // the stored pixels, in the frame's texels
  int atlasX, atlasY;                               // where the stored pixels start in the atlas picture
};

struct RenderBatch {
  const TextureData* texture = nullptr;  // null: plain colour
  BlendMode blend = BlendMode::Normal;
  bool clipped = false;
  ClipRect clip;  // stage units, when clipped
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
  std::vector<PictureQuad> pictures;  // in the order of their indices
};

}  // namespace engine
