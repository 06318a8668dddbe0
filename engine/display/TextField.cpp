#include "engine/display/TextField.h"

#include <algorithm>

#include "engine/assets/SystemFont.h"
#include "engine/display/Painter.h"

namespace engine {

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::optional<uint32_t> color, bool bold)
    : boxWidth_(width),
      boxHeight_(height),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color.value_or(0x000000) & 0xFFFFFF),
      colorSet_(color.has_value()),
      bold_(bold) {}

void TextField::setText(std::string t) {
  if (t != text_) text_ = std::move(t), invalidate();
}
void TextField::setFontName(std::string n) {
  if (n != fontName_) fontName_ = std::move(n), invalidate();
}
void TextField::setFontSize(float s) {
  if (s != fontSize_) fontSize_ = s, invalidate();
}
void TextField::setColor(uint32_t rgb) {
  colorSet_ = true;
  if ((rgb & 0xFFFFFF) != color_) color_ = rgb & 0xFFFFFF, invalidate();
}
void TextField::setBold(bool b) {
  if (b != bold_) bold_ = b, invalidate();
}
void TextField::setHAlign(HAlign a) {
  if (a != hAlign_) hAlign_ = a, invalidate();
}
void TextField::setVAlign(VAlign a) {
  if (a != vAlign_) vAlign_ = a, invalidate();
}
void TextField::setAutoScale(bool a) {
  if (a != autoScale_) autoScale_ = a, invalidate();
}
void TextField::setWidth(float w) {
  if (w != boxWidth_) boxWidth_ = w, invalidate();
}
void TextField::setHeight(float h) {
  if (h != boxHeight_) boxHeight_ = h, invalidate();
}

void TextField::redraw() {
  dirty_ = false;
  glyphs_.clear();
  systemText_.reset();
  if (text_.empty() || boxWidth_ <= 0 || boxHeight_ <= 0) return;
  if (auto font = BitmapFont::find(fontName_)) {
    glyphs_ = font->layout(text_, boxWidth_, boxHeight_, fontSize_, hAlign_, vAlign_, autoScale_);
  } else {
    systemText_ = SystemFont::render(text_, fontSize_, color_, boxWidth_, boxHeight_, hAlign_, vAlign_, bold_);
  }
}

Rect TextField::textBounds() {
  if (dirty_) redraw();
  if (systemText_) return {0, 0, systemText_->width(), systemText_->height()};
  if (glyphs_.empty()) return {0, 0, 0, 0};
  float x0 = glyphs_[0].x, y0 = glyphs_[0].y, x1 = x0 + glyphs_[0].width, y1 = y0 + glyphs_[0].height;
  for (const auto& g : glyphs_) {
    x0 = std::min(x0, g.x), y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.width), y1 = std::max(y1, g.y + g.height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect TextField::getBounds(const DisplayObject* targetSpace) const {
  return getTransformationMatrix(targetSpace).transformRect({0, 0, boxWidth_, boxHeight_});
}

void TextField::render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) {
  if (dirty_) redraw();
  const BlendMode b = blend == BlendMode::Auto ? BlendMode::Normal : blend;
  auto draw = [&](const Texture* t, float x, float y, float w, float h, uint32_t rgb) {
    QuadVertex v[4];
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      v[i].x = x + uv[i][0] * w;
      v[i].y = y + uv[i][1] * h;
      v[i].u = uv[i][0];
      v[i].v = uv[i][1];
      v[i].rgb = rgb;
    }
    painter.drawQuad(t, v, m, alpha, b);
  };
  if (systemText_) {
    draw(systemText_.get(), 0, 0, systemText_->width(), systemText_->height(), 0xFFFFFF);
    return;
  }
  const uint32_t tint = colorSet_ ? color_ : 0xFFFFFF;
  for (const auto& g : glyphs_)
    if (g.texture) draw(g.texture.get(), g.x, g.y, g.width, g.height, tint);
}

}  // namespace engine
