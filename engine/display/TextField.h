// A box of text drawn with a registered bitmap font of the given name, or else with the system
// font. The drawn result is cached and redone only when a property changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BitmapFont.h"
#include "engine/display/DisplayObject.h"

namespace engine {

class TextField : public DisplayObject {
 public:
  TextField(float width, float height, std::string text = {}, std::string fontName = "Verdana", float fontSize = 12,
            std::optional<uint32_t> color = std::nullopt, bool bold = false);

  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string n);
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  // 0xRRGGBB. A bitmap font's glyphs are tinted by it only once it is set (white keeps the
  // font's own colours); a system-font text is black until then.
  uint32_t color() const { return color_; }
  bool colorSet() const { return colorSet_; }
  void setColor(uint32_t rgb);
  bool bold() const { return bold_; }
  void setBold(bool b);
  HAlign hAlign() const { return hAlign_; }
  void setHAlign(HAlign a);
  VAlign vAlign() const { return vAlign_; }
  void setVAlign(VAlign a);
  // Shrinks the text until it fits the box.
  bool autoScale() const { return autoScale_; }
  void setAutoScale(bool a);

  // The box; setting width or height resizes the box (not the scale).
  float boxWidth() const { return boxWidth_; }
  float boxHeight() const { return boxHeight_; }
  void setWidth(float w) override;
  void setHeight(float h) override;
  // Where the drawn text lies inside the box: the extent of the glyphs' visible pixels (empty
  // for no text).
  Rect textBounds();

  Rect getBounds(const DisplayObject* targetSpace) const override;
  void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) override;
  std::string textureName() const override { return fontName_; }

 private:
  void invalidate() {
    dirty_ = true;
    changed();
  }
  void redraw();

  float boxWidth_, boxHeight_;
  std::string text_, fontName_;
  float fontSize_;
  uint32_t color_;
  bool colorSet_;
  bool bold_;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Center;
  bool autoScale_ = false;

  bool dirty_ = true;
  std::vector<GlyphQuad> glyphs_;        // bitmap font
  std::shared_ptr<Texture> systemText_;  // system font
};

}  // namespace engine
