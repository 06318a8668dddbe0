/*
 * Walks a display tree and turns its quads into batches, each handed to the backend when the
 * texture, blend mode or clip changes, or when the walk ends. Objects call back into the drawing
 * and clip methods while render runs, and these share one open batch and one clip stack. Drawing
 * order is kept because a batch is flushed before another state begins. Presenting a stage also
 * records which pictures were drawn, so that an unchanged frame can be shown again without a walk.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Stage.h"
#include "engine/render/UvWrap.h"

namespace engine {

namespace {

// Float error in computed UVs (1.0000001) must not push a draw outside [0, 1].
bool nearlyInsideOneCopy(const QuadVertex (&v)[4]) {
  constexpr float eps = 1e-4f;
  for (const auto& q : v)
    if (q.u < -eps || q.u > 1 + eps || q.v < -eps || q.v > 1 + eps) return false;
  return true;
}

// Rounds the edges rather than the size, so rectangles that touch still touch in whole units: x
// 0.4 with width 10.2 gives 0 to 11, and a neighbour starting at 10.6 starts at 11. Floor keeps
// this rounding the same below zero, where a cast would round towards zero.
ClipRect toClip(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  const int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f)),
            y1 = static_cast<int>(std::floor(r.y + r.height + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Renderer::renderStage(Stage& stage, RenderBackend& backend) {
  backend.beginFrame(stage.stageWidth(), stage.stageHeight(), stage.color());
  render(stage, backend);
  backend.endFrame();
}

// Returns true when the stage was drawn, false when the last frame was shown again. The call to
// presentAgain stands last because it has an effect: it may run only once the other tests have
// passed.
bool Renderer::presentStage(Stage& stage, RenderBackend& backend) {
  if (presentedOn_ == &backend && !stage.changedSinceDrawn() && picturesAsDrawn() && backend.presentAgain())
    return false;
  drawn_.clear();
  recording_ = true;
  renderStage(stage, backend);
  recording_ = false;
  stage.markDrawn();
  presentedOn_ = &backend;
  return true;
}

// The weak reference is locked first, so a freed picture counts as changed even if another now
// occupies its address.
bool Renderer::picturesAsDrawn() const {
  for (const Drawn& d : drawn_) {
    const auto data = d.data.lock();
    if (!data || data->pixels.data() != d.pixels || data->pixels.size() != d.size || data->version != d.version)
      return false;
  }
  return true;
}

void Renderer::render(DisplayObject& root, RenderBackend& backend) {
  backend_ = &backend;
  drawCalls_ = 0;
  clips_.clear();
  batchOpen_ = false;
  if (root.visible() && root.alpha() > 0) {
    // The root has no parent to take a mode from, so Auto becomes Normal here.
    const BlendMode b = root.blendMode() == BlendMode::Auto ? BlendMode::Normal : root.blendMode();
    root.render(*this, root.transformationMatrix(), root.alpha(), b);
  }
  // The last batch is still pending after the walk, and flush draws only while backend_ is set.
  flush();
  backend_ = nullptr;
}

void Renderer::flush() {
  if (batchOpen_ && !batch_.indices.empty() && backend_) {
    backend_->draw(batch_);
    ++drawCalls_;
  }
  batchOpen_ = false;
  batch_.vertices.clear();
  batch_.indices.clear();
  batch_.pictures.clear();
}

RenderBatch& Renderer::batchFor(const TextureData* texture, BlendMode blend) {
  const bool clipped = !clips_.empty();
  const ClipRect clip = clipped ? toClip(clips_.back()) : ClipRect{};
  // Clips are compared after rounding, so rectangles that differ by less than a unit can share a
  // batch.
  if (batchOpen_ && (batch_.texture != texture || batch_.blend != blend || batch_.clipped != clipped ||
                     (clipped && (batch_.clip.x != clip.x || batch_.clip.y != clip.y ||
                                  batch_.clip.width != clip.width || batch_.clip.height != clip.height))))
    flush();
  if (!batchOpen_) {
    batch_.texture = texture;
    batch_.blend = blend;
    batch_.clipped = clipped;
    batch_.clip = clip;
    batchOpen_ = true;
  }
  return batch_;
}

void Renderer::drawQuad(const Texture* texture, const QuadVertex (&v)[4], const Matrix& m, float alpha,
                        BlendMode blend) {
  if (texture && !texture->data()) return;
  if (!clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0)) return;
  // A run of quads on the open batch's texture needs one record only. This must be tested before
  // batchFor, which makes the batch match.
  if (recording_ && texture && (!batchOpen_ || batch_.texture != texture->data().get())) {
    const auto& data = texture->data();
    drawn_.push_back({data, data->pixels.data(), data->pixels.size(), data->version});
  }
  RenderBatch& b = batchFor(texture ? texture->data().get() : nullptr, blend);
  if (!texture || nearlyInsideOneCopy(v)) {
    // Taken after batchFor, since a flush there empties the vertices and restarts the numbering at
    // 0.
    const int base = static_cast<int>(b.vertices.size());
    for (const auto& q : v) {
      const Point p = m.apply(q.x, q.y);
      RenderVertex rv;
      rv.x = p.x;
      rv.y = p.y;
      rv.r = static_cast<uint8_t>(q.rgb >> 16);
      rv.g = static_cast<uint8_t>(q.rgb >> 8);
      rv.b = static_cast<uint8_t>(q.rgb);
      // Clamped before scaling so that the byte cannot wrap: 0.5 * 0.5 gives 63.75, stored as 64.
      rv.a = static_cast<uint8_t>(std::lround(std::clamp(q.alpha * alpha, 0.f, 1.f) * 255));
      if (texture) {
        UvWrap::toPicture(*texture, q.u, q.v, rv.u, rv.v);
      } else {
        rv.u = rv.v = 0;
      }
      b.vertices.push_back(rv);
    }
    // Both triangles share the diagonal 1-2, the corner order that Rasteriser::quad expects.
    for (int i : {0, 1, 2, 1, 3, 2}) b.indices.push_back(base + i);
    return;
  }
  WrapVertex w[4];
  for (int i = 0; i < 4; ++i) {
    const Point p = m.apply(v[i].x, v[i].y);
    w[i] = {p.x,
            p.y,
            static_cast<float>((v[i].rgb >> 16) & 0xFF),
            static_cast<float>((v[i].rgb >> 8) & 0xFF),
            static_cast<float>(v[i].rgb & 0xFF),
            std::clamp(v[i].alpha * alpha, 0.f, 1.f) * 255,
            v[i].u,
            v[i].v};
  }
  UvWrap::triangle(w[0], w[1], w[2], *texture, b.vertices, b.indices);
  UvWrap::triangle(w[1], w[3], w[2], *texture, b.vertices, b.indices);
}

void Renderer::drawPicture(const Texture* texture, const QuadVertex (&v)[4], const Point (&frame)[4], const Matrix& m,
                           float alpha, BlendMode blend) {
  drawQuad(texture, v, m, alpha, blend);
  if (!texture || !texture->data() || texture->rotated() || !batchOpen_ || batch_.indices.size() < 6 ||
      batch_.texture != texture->data().get())
    return;
  // Only pictures of whole texels have texels to place exactly.
  auto whole = [](float f, int& out) {
    // Written as a negation so that NaN fails too; the bound keeps the cast within int.
    if (!(std::fabs(f) < 1e9f)) return false;
    out = static_cast<int>(f + (f < 0 ? -0.5f : 0.5f));  // rounded, without a call to the maths library
    return std::fabs(f - static_cast<float>(out)) < 1e-3f;
  };
  const Rect& r = texture->region();
  const Rect& f = texture->frame();
  PictureQuad p{};
  p.index = batch_.indices.size() - 6;
  // On failure the quad stays drawn by its vertices, just without a picture entry. A trimmed
  // frame's offset is negated: -3 means the stored pixels start 3 texels in.
  if (!whole(r.x, p.atlasX) || !whole(r.y, p.atlasY) || !whole(r.width, p.storedWidth) ||
      !whole(r.height, p.storedHeight) || !whole(texture->width(), p.width) || !whole(texture->height(), p.height) ||
      !whole(texture->trimmed() ? -f.x : 0, p.storedX) || !whole(texture->trimmed() ? -f.y : 0, p.storedY))
    return;
  for (int k = 0; k < 4; ++k) {
    const Point q = m.apply(frame[k].x, frame[k].y);
    p.x[k] = q.x;
    p.y[k] = q.y;
  }
  batch_.pictures.push_back(p);
}

void Renderer::pushClip(const Rect& stageRect) {
  Rect r = stageRect;
  if (!clips_.empty()) {
    const Rect& p = clips_.back();
    const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
    const float x1 = std::min(r.x + r.width, p.x + p.width), y1 = std::min(r.y + r.height, p.y + p.height);
    // Disjoint rectangles give size 0, not a negative one, and drawQuad then skips everything
    // under this clip.
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(r);
}

void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
