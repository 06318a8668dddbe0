// Text fields: bitmap font by name or the system font, drawn once per change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/BitmapFont.h"
#include "engine/display/Painter.h"
#include "engine/display/TextField.h"

namespace engine {
namespace {

struct Spy : Painter {
  std::vector<const Texture*> textures;
  std::vector<uint32_t> colours;
  void drawQuad(const Texture* t, const QuadVertex (&v)[4], const Matrix&, float, BlendMode) override {
    textures.push_back(t);
    colours.push_back(v[0].rgb);
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
};

// The pictures a render draws from. They are held, so a later drawing can never be handed the
// memory (and so the address) of one that was freed: equal pointers mean the same drawing.
std::vector<std::shared_ptr<TextureData>> draw(TextField& t) {
  Spy spy;
  t.render(spy, {}, 1, BlendMode::Normal);
  std::vector<std::shared_ptr<TextureData>> pictures;
  for (const Texture* tex : spy.textures) pictures.push_back(tex->data());
  return pictures;
}

TEST(TextField, SystemTextIsDrawnOncePerChange) {
  TextField t(120, 30, "Start", "Verdana", 13, 0x666666);
  const auto first = draw(t);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(draw(t), first) << "unchanged text must not be drawn again";
  t.setText("Start");
  EXPECT_EQ(draw(t), first);
  const struct {
    const char* what;
    void (*change)(TextField&);
  } changes[] = {{"text", [](TextField& f) { f.setText("초대하면 포인트"); }},
                 {"size", [](TextField& f) { f.setFontSize(19); }},
                 {"colour", [](TextField& f) { f.setColor(0x000000); }},
                 {"alignment", [](TextField& f) { f.setHAlign(HAlign::Right); }},
                 {"box", [](TextField& f) { f.setWidth(200); }},
                 {"bold", [](TextField& f) { f.setBold(true); }}};
  auto before = first;
  for (const auto& c : changes) {
    c.change(t);
    const auto now = draw(t);
    ASSERT_EQ(now.size(), 1u) << c.what;
    EXPECT_NE(now, before) << c.what;
    before = now;
  }
  EXPECT_FLOAT_EQ(t.boxWidth(), 200);
  EXPECT_FLOAT_EQ(t.width(), 200);  // setting the width resizes the box, not the scale
  EXPECT_FLOAT_EQ(t.scaleX(), 1);
}

TEST(TextField, ARegisteredBitmapFontIsUsedByNameAndTinted) {
  auto page = Texture::fromPixels(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFF), "digits");
  const char* xml = R"(<font><info face="digitfont" size="8"/><common lineHeight="8" base="8"/><chars>
      <char id="49" x="0" y="0" width="6" height="8" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="50" x="8" y="0" width="6" height="8" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/></chars></font>)";
  auto font = BitmapFont::fromXml(xml, page);
  ASSERT_NE(font, nullptr);
  BitmapFont::registerFont(font);
  TextField t(100, 20, "12 21", "digitfont", 16, 0xFF0000);
  Spy spy;
  t.render(spy, {}, 1, BlendMode::Normal);
  BitmapFont::unregisterFont("digitfont");
  ASSERT_EQ(spy.textures.size(), 4u);  // four glyphs, the space draws nothing
  for (const Texture* tex : spy.textures) EXPECT_EQ(tex->data(), page->data());
  for (uint32_t c : spy.colours) EXPECT_EQ(c, 0xFF0000u);
  const Rect b = t.textBounds();
  EXPECT_NEAR(b.x + b.width / 2, 50, 1) << "centred in its box";
}

}  // namespace
}  // namespace engine
