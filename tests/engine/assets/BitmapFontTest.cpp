/*
 * Builds a small BMFont description in memory, lays short strings out with it and compares the
 * resulting quads with positions worked out by hand. Every test starts from a font freshly parsed
 * by the fixture, so glyph metrics, kerning and line height all trace back to the one XML text
 * above the fixture. Most tests only read that font. The registry and embedded-file tests also
 * write to storage shared beyond the fixture, so they take their entries out again before they
 * end.
 */
#include "engine/assets/BitmapFont.h"

#include <algorithm>

#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "support/Pictures.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

// A 16-pixel font: 'A' and 'B' are 8x10 glyphs advancing 10, space advances 5, and 'A' followed
// by 'B' is kerned by -2. Lines are 12 apart.
constexpr const char* kFnt = R"(<?xml version="1.0"?>
<font>
  <info face="testFace" size="-16"/>
  <common lineHeight="12" base="10" scaleW="64" scaleH="64" pages="1"/>
  <pages><page id="0" file="test.png"/></pages>
  <chars count="3">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="66" x="10" y="0" width="8" height="10" xoffset="0" yoffset="2" xadvance="10" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
    <char id="54620" x="20" y="0" width="12" height="12" xoffset="0" yoffset="0" xadvance="12" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

class Font : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    // The page gets a size but no pixels, because these tests look only at geometry. 64 x 64
    // agrees with scaleW and scaleH and holds every glyph rectangle of the description.
    font = BitmapFont::fromXml(kFnt, Texture::fromPixels(64, 64, {}, "page"));
    ASSERT_TRUE(font);
  }
  std::shared_ptr<BitmapFont> font;
};

TEST_F(Font, ReadsItsDescription) {
  EXPECT_EQ(font->name(), "testFace");
  EXPECT_FLOAT_EQ(font->size(), 16);  // BMFont's negative size means the same size
  EXPECT_FLOAT_EQ(font->lineHeight(), 12);
  const auto* b = font->glyph('B');
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->texture);
  EXPECT_FLOAT_EQ(b->texture->region().x, 10);
  // A kerning pair is ordered: the -2 belongs to 'A' followed by 'B', and the reverse pair falls
  // back to 0.
  EXPECT_FLOAT_EQ(font->kerning('A', 'B'), -2);
  EXPECT_FLOAT_EQ(font->kerning('B', 'A'), 0);
}

TEST_F(Font, PlacesGlyphsWithOffsetsAndKerning) {
  // Size 0 keeps the font's own 16 pixels, and the zero box width must not cause wrapping. The
  // last character takes three bytes in UTF-8 but must come out as one glyph, id 54620.
  auto q = font->layout("AB한", 0, 0, 0, HAlign::Left, VAlign::Top);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[0].x, 1);  // xoffset
  EXPECT_FLOAT_EQ(q[0].y, 2);  // yoffset
  // The pen stands at 10 after 'A', the kerning pulls it back to 8, and the xoffset of 'B' adds
  // nothing.
  EXPECT_FLOAT_EQ(q[1].x, 10 - 2);
  // The kerned pen carries on: 8 plus the advance of 10 for 'B'.
  EXPECT_FLOAT_EQ(q[2].x, 18);
  EXPECT_FLOAT_EQ(q[2].width, 12);
  EXPECT_EQ(q[1].texture, font->glyph('B')->texture);
}

TEST_F(Font, AlignsInsideTheBox) {
  // "BB" is 20 wide (pen after the last glyph) and one 12-high line, in a 100 x 50 box.
  struct Case {
    HAlign h;
    VAlign v;
    float x, y;
  };
  // Centred, the text starts at (100 - 20) / 2 = 40, and right-aligned at 100 - 20 = 80.
  // Vertically the free space is 50 - 12 = 38, halved to 19 for the centre. The glyph's yoffset of
  // 2 is added in each case.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 2},           {HAlign::Center, VAlign::Top, 40, 2},
      {HAlign::Right, VAlign::Top, 80, 2},         {HAlign::Left, VAlign::Center, 0, 19 + 2},
      {HAlign::Right, VAlign::Bottom, 80, 38 + 2},
  };
  for (const Case& c : cases) {
    auto q = font->layout("BB", 100, 50, 0, c.h, c.v);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].x, c.x) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    EXPECT_FLOAT_EQ(q[0].y, c.y) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
  }
}

TEST_F(Font, WrapsWholeWordsAndBreaksAtLineFeeds) {
  struct Case {
    std::string text;
    float boxWidth;
    std::vector<float> ys;  // each glyph's top
    std::vector<float> xs;
  };
  // The spaces advance the pen but give no quad, so "BB BB" yields four glyphs. Its width is 10 +
  // 10 + 5 + 10 + 10 = 45, and a box of exactly 45 still holds it on one line. A second line puts
  // the glyph tops at 12 + 2 = 14. "BBBB" at 25 has room for two glyphs, as a third would end at
  // 30.
  const Case cases[] = {
      // "BB BB" is 45 wide: at 30 the second word moves down, starting at the left edge.
      {"BB BB", 30, {2, 2, 14, 14}, {0, 10, 0, 10}},
      {"BB BB", 45, {2, 2, 2, 2}, {0, 10, 25, 35}},
      {"B\nB", 100, {2, 14}, {0, 0}},
      // A word longer than the line is cut between glyphs.
      {"BBBB", 25, {2, 2, 14, 14}, {0, 10, 0, 10}},
  };
  for (const Case& c : cases) {
    auto q = font->layout(c.text, c.boxWidth, 100, 0, HAlign::Left, VAlign::Top);
    // This has to be an ASSERT: the loop below indexes both expectation lists by the quad count.
    ASSERT_EQ(q.size(), c.ys.size()) << c.text << " @" << c.boxWidth;
    for (size_t i = 0; i < q.size(); ++i) {
      EXPECT_FLOAT_EQ(q[i].y, c.ys[i]) << c.text << " @" << c.boxWidth << " glyph " << i;
      EXPECT_FLOAT_EQ(q[i].x, c.xs[i]) << c.text << " @" << c.boxWidth << " glyph " << i;
    }
  }
}

TEST_F(Font, ScalesToTheRequestedSize) {
  // 32 over the font's 16 gives a scale of 2, which applies to offsets, glyph sizes, advances and
  // kerning alike. The second glyph therefore lands at (10 - 2) * 2 = 16.
  auto q = font->layout("AB", 0, 0, 32, HAlign::Left, VAlign::Top);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[0].x, 2);
  EXPECT_FLOAT_EQ(q[0].y, 4);
  EXPECT_FLOAT_EQ(q[0].width, 16);
  EXPECT_FLOAT_EQ(q[0].height, 20);
  EXPECT_FLOAT_EQ(q[1].x, 16);
  // Centring uses the box in screen units at any size.
  auto c = font->layout("BB", 100, 24, 32, HAlign::Center, VAlign::Top);
  ASSERT_EQ(c.size(), 2u);
  // At scale 2 "BB" is 40 wide, so centring leaves (100 - 40) / 2 = 30 on the left. Scaling the
  // box as well would give another start.
  EXPECT_FLOAT_EQ(c[0].x, 30);
}

TEST_F(Font, MissingGlyphsAreSkippedAndLoggedOnce) {
  auto q = font->layout("A?A?", 0, 0, 0, HAlign::Left, VAlign::Top);
  ASSERT_EQ(q.size(), 2u);
  // The pen is at 10 after the first 'A', and the second one adds its xoffset of 1.
  EXPECT_FLOAT_EQ(q[1].x, 11);  // the missing glyph takes no room
  EXPECT_EQ(logged("testFace has no glyph U+003F"), 1u);
}

TEST_F(Font, AutoScaleShrinksUntilTheTextFits) {
  // At full size this needs three lines of two glyphs, 36 high in a box of 12, so only a smaller
  // scale can show all six glyphs. The small tolerance below allows for rounding in the scaled
  // floats.
  auto q = font->layout("BBBB BB", 20, 12, 0, HAlign::Left, VAlign::Top, true);
  ASSERT_EQ(q.size(), 6u);
  for (const auto& g : q) {
    EXPECT_LE(g.x + g.width, 20.0f + 1e-3f);
    EXPECT_LE(g.y + g.height, 12.0f + 1e-3f);
  }
  EXPECT_LT(q[0].height, 10);
  // Without autoScale the same text keeps its size and is cut to the lines that fit.
  auto fixed = font->layout("BBBB BB", 20, 12, 0, HAlign::Left, VAlign::Top, false);
  ASSERT_FALSE(fixed.empty());
  EXPECT_FLOAT_EQ(fixed[0].height, 10);
}

TEST_F(Font, RegistryFindsFontsByTheirFaceName) {
  BitmapFont::registerFont(font);
  EXPECT_EQ(BitmapFont::find("testFace"), font);
  EXPECT_EQ(BitmapFont::find("otherFace"), nullptr);
  // The registry outlives the fixture's font pointer, so a leftover entry could be found by a
  // later test.
  BitmapFont::unregisterFont("testFace");
  EXPECT_EQ(BitmapFont::find("testFace"), nullptr);
}

TEST_F(Font, BadDescriptionsAreLogged) {
  struct Case {
    const char* why;
    std::string xml;
  };
  const Case cases[] = {
      {"not well-formed", "<font><info face="},
      {"no face name", "<font><info size=\"12\"/></font>"},
      {"no font element", "<TextureAtlas/>"},
  };
  for (const Case& c : cases) {
    // All the cases produce the same message, so the recent log is emptied first to let each one
    // expect a count of exactly 1.
    Log::clearRecent();
    EXPECT_EQ(BitmapFont::fromXml(c.xml, Texture::fromPixels(8, 8, {})), nullptr) << c.why;
    EXPECT_EQ(logged("bad bitmap font description"), 1u) << c.why;
  }
}

TEST_F(Font, LoadsFromEmbeddedFiles) {
  Embedded::put("art/fonts/testEmbedded.fnt", std::string_view(kFnt));
  Embedded::put("art/fonts/testEmbedded.png", testsupport::png(64, 64));
  auto f = BitmapFont::loadEmbedded("testEmbedded");
  ASSERT_TRUE(f);
  // The font takes its name from the face in the XML, not from the file name it was loaded by.
  EXPECT_EQ(f->name(), "testFace");
  EXPECT_EQ(f->glyph('A')->texture->data()->width, 64);
  EXPECT_EQ(BitmapFont::loadEmbedded("testNowhere"), nullptr);
  EXPECT_EQ(logged("testNowhere"), 1u);
  Embedded::remove("art/fonts/testEmbedded.fnt");
  Embedded::remove("art/fonts/testEmbedded.png");
}

}  // namespace
}  // namespace engine
