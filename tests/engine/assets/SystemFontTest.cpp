/*
 * Renders text with the machine's own font into boxes of a fixed size and judges the result by
 * where the visible pixels lie, since exact glyph shapes differ between machines. A helper reduces
 * each picture to a pixel count and a bounding box, and the tests compare those boxes with each
 * other or with the middle of the box. Drawing tests are skipped where no suitable font exists,
 * while the choice of a face by locale is tested everywhere.
 */
#include "engine/assets/SystemFont.h"

#include "support/QuietLog.h"

namespace engine {
namespace {

// The starting bounds are inverted, so the first visible pixel sets all four. For a blank picture
// they mean nothing, and only the count of 0 may be used.
struct Ink {
  int count = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink inkOf(const Texture& t) {
  Ink ink;
  const auto& d = *t.data();
  // A pixel counts as ink when its alpha is above 0x40, about a quarter, so faint smoothed edges
  // do not widen the bounds.
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x)
      if ((d.pixels[static_cast<size_t>(y * d.width + x)] >> 24) > 0x40) {
        ++ink.count;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

class SystemText : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!SystemFont::available()) GTEST_SKIP() << "no CJK system font on this machine";
    SystemFont::setLocale("ko-KR");
  }
};

TEST_F(SystemText, DrawsKoreanIntoTheBoxInItsColour) {
  auto t = SystemFont::render("안녕하세요 게임", 20, 0xFF0000, 200, 40, HAlign::Left, VAlign::Top);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->data()->width, 200);
  EXPECT_EQ(t->data()->height, 40);
  const Ink ink = inkOf(*t);
  EXPECT_GT(ink.count, 100);
  // Straight alpha: an opaque pixel carries the text colour itself.
  bool sawRed = false;
  // Smoothed edges have partial alpha, so the test asks for just one fully opaque pixel of exactly
  // this red.
  for (uint32_t p : t->data()->pixels)
    if ((p >> 24) == 0xFF && (p & 0xFFFFFF) == 0xFF0000) sawRed = true;
  EXPECT_TRUE(sawRed);
}

TEST_F(SystemText, AlignsAndWraps) {
  const char* text = "코인";
  // The box is 200 wide, so 100 splits it: this short word must stay wholly on its own side when
  // aligned left or right.
  const Ink left = inkOf(*SystemFont::render(text, 16, 0xFFFFFF, 200, 60, HAlign::Left, VAlign::Top));
  const Ink center = inkOf(*SystemFont::render(text, 16, 0xFFFFFF, 200, 60, HAlign::Center, VAlign::Center));
  const Ink right = inkOf(*SystemFont::render(text, 16, 0xFFFFFF, 200, 60, HAlign::Right, VAlign::Bottom));
  EXPECT_LT(left.maxX, 100);
  EXPECT_GT(right.minX, 100);
  // The 6 pixels of slack allow for uneven blank space around the glyphs.
  EXPECT_NEAR((center.minX + center.maxX) / 2.0, 100, 6);
  EXPECT_LT(left.minY, center.minY);
  EXPECT_LT(center.minY, right.minY);
  // Too long for one line: wraps into a taller block.
  const Ink one = inkOf(*SystemFont::render("가나다 라마바", 16, 0xFFFFFF, 300, 80, HAlign::Left, VAlign::Top));
  const Ink two = inkOf(*SystemFont::render("가나다 라마바", 16, 0xFFFFFF, 60, 80, HAlign::Left, VAlign::Top));
  // Half as high again is a modest demand that two lines meet even though ink bounds leave out the
  // spacing around them.
  EXPECT_GT(two.maxY - two.minY, (one.maxY - one.minY) * 3 / 2);
}

TEST_F(SystemText, EmptyTextGivesABlankBox) {
  auto t = SystemFont::render("", 16, 0xFFFFFF, 50, 20, HAlign::Left, VAlign::Top);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->data()->width, 50);
  EXPECT_EQ(t->data()->height, 20);
  EXPECT_EQ(inkOf(*t).count, 0);
}

// Uses no fixture, because choosing a face needs no installed font and must not be skipped.
TEST(SystemFontLocale, PicksTheFaceByLocale) {
  struct Case {
    const char* locale;
    int face;
  };
  // Both zh-TW and zh-HK share face 3, and locales without a face of their own, such as en-US, get
  // the same face 1 as ko-KR.
  const Case cases[] = {{"ja-JP", 0}, {"ko-KR", 1}, {"zh-CN", 2}, {"zh-TW", 3},
                        {"zh-HK", 3}, {"en-US", 1}, {"fr-FR", 1}, {"", 1}};
  for (const Case& c : cases) EXPECT_EQ(SystemFont::faceForLocale(c.locale), c.face) << c.locale;
}

}  // namespace
}  // namespace engine
