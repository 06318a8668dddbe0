// Fills triangles into a 32-bit ARGB frame in memory: nearest texels, vertex colours, the three
// blend modes and a clip rectangle. Corners are snapped to 1/256 of a pixel and every test and
// texture coordinate is exact integer arithmetic, so a pixel on an edge shared by two triangles
// belongs to exactly one of them (the top and left edges), and the fast spans can be checked
// byte for byte against the plain per-pixel rule that defines them.
#pragma once

#include <cstdint>

#include "engine/assets/Texture.h"
#include "engine/display/BlendMode.h"
#include "engine/render/RenderBatch.h"

namespace engine {

class Rasteriser {
 public:
  // `pixels` holds `height` rows of `pitch` words, `width` of them shown.
  void setTarget(uint32_t* pixels, int pitch, int width, int height);
  // Pixels x0 <= x < x1, y0 <= y < y1 only (within the target).
  void setClip(int x0, int y0, int x1, int y1);
  // Visits every pixel of each triangle's box and tests it on its own: the definition the spans
  // must match, for tests.
  void setReference(bool on) { reference_ = on; }

  // Vertices in stage units, scaled to target pixels by `scaleX`, `scaleY`; `picture` null for
  // plain colour.
  void triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float scaleX, float scaleY,
                const TextureData* picture, BlendMode mode);
  // Triangles (a, b, c) and (b, d, c) when they make one flat parallelogram (an image under any
  // affine transform): filled as one piece, the same pixels as the two triangles without their
  // shared diagonal. False, drawing nothing, when they do not.
  bool quad(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const RenderVertex& d, float scaleX,
            float scaleY, const TextureData* picture, BlendMode mode);
  // An atlas picture over its whole frame, the colours of `a`, `b`, `c`, `d` at its corners: the
  // frame's texel under each pixel, nothing where that texel lies outside the stored pixels (as a
  // transparent one). The same pixels wherever the atlas keeps the picture and however trimmed.
  void picture(const PictureQuad& p, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
               const RenderVertex& d, float scaleX, float scaleY, const TextureData& atlas, BlendMode mode);

 private:
  struct Corner {
    float x, y;  // target pixels
    float r, g, b, a;
    float u, v;  // 0..1 of the picture
  };
  // Texels in the coordinates the corners give (a tw x th picture), of which only the window
  // wx0 <= x < wx1, wy0 <= y < wy1 is stored, at offset (offX, offY) in rows of `stride`.
  struct Source {
    const uint32_t* pixels = nullptr;  // null: plain colour
    int64_t count = 0;
    int stride = 0, tw = 0, th = 0;
    int wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
    int offX = 0, offY = 0;
    // When set, the target pixels x0, y0, x1, y1 about the stored pixels.
    bool inkBox = false;
    float box[4] = {};
  };
  struct Setup;

  static Source whole(const TextureData* picture);
  bool outsideClip(float minX, float minY, float maxX, float maxY) const;
  static Corner corner(const RenderVertex& p, float scaleX, float scaleY);
  void triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float scaleX, float scaleY,
                const Source& source, BlendMode mode);
  bool quad(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const RenderVertex& d, float scaleX,
            float scaleY, const Source& source, BlendMode mode);
  // A convex polygon of 3 or 4 corners in order; false when 4 corners are not convex once snapped.
  bool fill(const Corner* v, int n, const Source& source, BlendMode mode);
  void spans(const Setup& s);
  // With Cut, each span is cut to the pixels whose texels are stored.
  template <bool Cut>
  void spansOf(const Setup& s);
  void everyPixel(const Setup& s);
  uint32_t* row(int y) const { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_); }

  uint32_t* pixels_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  bool reference_ = false;
};

}  // namespace engine
