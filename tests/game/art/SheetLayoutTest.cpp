// The sheet packer: pictures never overlap or touch closer than the padding, stay on the page, and
// the page is no larger than its pictures need, since a page is decoded and held whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Manifest.h"
#include "SheetBuilder.h"

namespace {

using artgen::Image;
using artgen::Layout;
using artgen::Sheet;
using artgen::SheetBuilder;

// The names are built from whole strings: GCC 12 warns, wrongly, on short literals assigned here.
Sheet sheetOf(const std::vector<std::pair<int, int>>& sizes) {
  Sheet s;
  s.name = std::string(1, 't');
  s.dir = std::string("packs");
  for (size_t i = 0; i < sizes.size(); ++i) {
    Image im;
    im.name = std::string(1, 'p');
    im.name += std::to_string(i);
    im.width = sizes[i].first;
    im.height = sizes[i].second;
    s.images.push_back(im);
  }
  return s;
}

// Every picture on the page and at least the padding away from every other one.
void expectSound(const Layout& l, const std::string& what) {
  constexpr int pad = SheetBuilder::kPadding;
  EXPECT_LE(l.width, SheetBuilder::kMaxPage) << what;
  EXPECT_LE(l.height, SheetBuilder::kMaxPage) << what;
  for (size_t i = 0; i < l.places.size(); ++i) {
    const auto& a = l.places[i];
    ASSERT_GE(a.x, 0) << what;
    ASSERT_GE(a.y, 0) << what;
    ASSERT_LE(a.x + a.image->width, l.width) << what << " " << a.image->name;
    ASSERT_LE(a.y + a.image->height, l.height) << what << " " << a.image->name;
    for (size_t k = i + 1; k < l.places.size(); ++k) {
      const auto& b = l.places[k];
      const bool apart = a.x + a.image->width + pad <= b.x || b.x + b.image->width + pad <= a.x ||
                         a.y + a.image->height + pad <= b.y || b.y + b.image->height + pad <= a.y;
      ASSERT_TRUE(apart) << what << ": " << a.image->name << " and " << b.image->name;
    }
  }
}

long paddedArea(const Sheet& s) {
  long a = 0;
  for (const auto& im : s.images) a += long(im.width + SheetBuilder::kPadding) * (im.height + SheetBuilder::kPadding);
  return a;
}

TEST(SheetLayout, PagesAreTightAndPicturesStandApart) {
  std::vector<std::pair<int, int>> mixed;
  for (int i = 0; i < 60; ++i) mixed.push_back({10 + (i * 37) % 90, 8 + (i * 53) % 70});
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    long area;  // the smallest page there is; 0: only sound and tight
  } cases[] = {
      // one column: no padding is left over at the right
      {"equal squares", std::vector<std::pair<int, int>>(16, {30, 30}), 30 * (16 * 32 - 2)},
      {"one wide strip and small tiles", {{500, 20}, {40, 40}, {40, 40}, {40, 40}}, (500 + 3 * 42) * 40},
      {"one picture", {{300, 200}}, 300 * 200},
      {"a mixed bag", mixed, 0},
  };
  for (const auto& c : cases) {
    const Sheet s = sheetOf(c.sizes);
    const Layout l = SheetBuilder::layout(s);
    ASSERT_EQ(l.places.size(), s.images.size()) << c.what;
    expectSound(l, c.what);
    if (c.area) {
      EXPECT_EQ(long(l.width) * l.height, c.area) << c.what << ": " << l.width << "x" << l.height;
    } else {
      EXPECT_LE(long(l.width) * l.height, paddedArea(s) * 115 / 100) << c.what;
    }
  }
}

TEST(SheetLayout, PicturesThatCannotShareOnePageAreRefused) {
  EXPECT_THROW(SheetBuilder::layout(sheetOf({{2049, 10}})), std::runtime_error);
  EXPECT_THROW(SheetBuilder::layout(sheetOf(std::vector<std::pair<int, int>>(5, {1000, 1000}))), std::runtime_error);
}

// The game's own sheets: sound, and all together within a tenth of what their pictures need.
TEST(SheetLayout, TheGamesSheetsCostWhatTheyShow) {
  const auto m = artgen::Manifest::load(std::string(std::getenv("FW_SOURCE_DIR")) + "/art");
  long pages = 0, needed = 0;
  for (const auto& sheet : m.sheets) {
    if (sheet.single) continue;
    const auto s = SheetBuilder::promised(sheet);
    const Layout l = SheetBuilder::layout(s);
    expectSound(l, s.dir + "/" + s.name);
    pages += long(l.width) * l.height;
    needed += paddedArea(s);
  }
  EXPECT_LE(pages, needed * 110 / 100) << pages << " page pixels for " << needed << " padded picture pixels";
}

}  // namespace
