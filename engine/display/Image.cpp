/*
 * Draws a texture on the inherited quad, whose stored corners supply colours, alphas and texture
 * coordinates. Corner positions are worked out at each render from the quad's size and, for a
 * trimmed texture, from its place in its frame. The painter then gets either a picture with its
 * frame or a plain textured quad.
 */
#include "engine/display/Image.h"

namespace engine {

// Bases are initialised before members, so the size is read before the pointer moves into
// texture_; a null texture gives a 0 by 0 quad.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  changed();
}

void Image::readjustSize() {
  if (texture_) setQuadSize(texture_->width(), texture_->height());
}

Point Image::texCoords(int corner) const {
  return validCorner(corner) ? Point{vertices_[corner].u, vertices_[corner].v} : Point{};
}

void Image::setTexCoords(int corner, float u, float v) {
  if (!validCorner(corner) || (vertices_[corner].u == u && vertices_[corner].v == v)) return;
  vertices_[corner].u = u;
  vertices_[corner].v = v;
  changed();
}

namespace {

// Whether the corners map the texture once, upright, as an image shows it unless told otherwise.
bool wholeTexture(const QuadVertex (&v)[4]) {
  return v[0].u == 0 && v[0].v == 0 && v[1].u == 1 && v[1].v == 0 && v[2].u == 0 && v[2].v == 1 && v[3].u == 1 &&
         v[3].v == 1;
}

}  // namespace

void Image::render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) {
  if (!texture_ || !texture_->data() || !texture_->data()->usePixels()) return;
  const Texture* texture = texture_.get();
  float x0 = 0, y0 = 0, x1 = quadWidth_, y1 = quadHeight_;
  const bool whole = wholeTexture(vertices_);
  if (texture_->trimmed()) {
    if (!whole) {
      // Texture coordinates of the image's own address the untrimmed frame.
      if (const auto& untrimmed = texture_->wholeFrame()) texture = untrimmed.get();
    } else {
      // A trimmed atlas image covers only part of its frame: draw the pixels where they belong.
      const Rect& f = texture_->frame();
      const Rect& r = texture_->region();
      // A rotated region is stored on its side, so its height is the width shown.
      const float rw = texture_->rotated() ? r.height : r.width;
      const float rh = texture_->rotated() ? r.width : r.height;
      // Scale from frame units to the quad: a frame 100 wide on a quad 50 wide gives 0.5, so an
      // f.x of -10 puts the left edge at 5. An empty frame keeps 1, which avoids a division by
      // zero.
      const float sx = f.width > 0 ? quadWidth_ / f.width : 1;
      const float sy = f.height > 0 ? quadHeight_ / f.height : 1;
      x0 = -f.x * sx;
      y0 = -f.y * sy;
      x1 = x0 + rw * sx;
      y1 = y0 + rh * sy;
    }
  }
  QuadVertex v[4] = {vertices_[0], vertices_[1], vertices_[2], vertices_[3]};
  v[0].x = v[2].x = x0;
  v[1].x = v[3].x = x1;
  v[0].y = v[1].y = y0;
  v[2].y = v[3].y = y1;
  const BlendMode mode = blend == BlendMode::Auto ? BlendMode::Normal : blend;
  if (whole && !texture->rotated()) {
    // The frame spans the full quad even where trimming made v smaller.
    const Point frame[4] = {{0, 0}, {quadWidth_, 0}, {0, quadHeight_}, {quadWidth_, quadHeight_}};
    painter.drawPicture(texture, v, frame, m, alpha, mode);
    return;
  }
  painter.drawQuad(texture, v, m, alpha, mode);
}

std::string Image::textureName() const { return texture_ ? texture_->name() : std::string(); }

}  // namespace engine
