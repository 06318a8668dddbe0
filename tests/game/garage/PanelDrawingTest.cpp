// The item info panel as the player reads it, in English and in Korean, from what it draws: a gun's
// fire rate reads as one number with one decimal point, every value stands on the line of its own
// label and right of its words, and no word lies on the item's picture or the upgrade button.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "GarageFixture.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/gacha/itemExplainSlide.h"

namespace fw {
namespace {

// A box on the stage.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float cy() const { return (y0 + y1) / 2; }
  bool meets(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
};
std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "(" << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1 << ")";
}
Box boxOf(const engine::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// The stage box of a text's glyphs, or of a picture's visible pixels.
Box inkOf(engine::DisplayObject& o) {
  if (auto* t = dynamic_cast<engine::TextField*>(&o))
    return boxOf(t->getTransformationMatrix(nullptr).transformRect(t->textBounds()));
  auto& image = dynamic_cast<engine::Image&>(o);
  const engine::Rect f = image.texture()->inkFraction();
  const engine::Rect q = image.getBounds(&image);
  return boxOf(image.getTransformationMatrix(nullptr).transformRect(
      {q.x + f.x * q.width, q.y + f.y * q.height, f.width * q.width, f.height * q.height}));
}

class PanelDrawing : public GarageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // The player's language: the locale pack and the title menu's words in it.
    Assets::g_strGlobalLocale = GetParam();
    for (auto m : {Assets::mAssetTitleMenuMgr, Assets::mAssetsGlobal}) m->purge();
    load(Assets::mAssetTitleMenuMgr, AssetResource::EmbededAssets_Titlemenu);
    load(Assets::mAssetsGlobal, AssetPackCatalogue::locale(GetParam()));
    openGarage();
  }
  ItemInfoWindow& panel(int32_t id) {
    inventory().vecInventoryPage[0]->onPupupItemInfoWindow(id);
    frames(2);
    return *inventory().vecInventoryPage[0]->m_iteminfoWindow;
  }
  engine::OffscreenBackend shot{320, 568, 1};
  // The panel's shown texts and pictures.
  template <class T>
  static std::vector<T*> shown(ItemInfoWindow& w) {
    std::vector<T*> out;
    for (int i = 0; i < w.numChildren(); ++i)
      if (auto* o = dynamic_cast<T*>(w.getChildAt(i).get()); o && o->visible()) out.push_back(o);
    return out;
  }
  static engine::TextField* text(ItemInfoWindow& w, const std::string& words) {
    for (auto* t : shown<engine::TextField>(w))
      if (t->text() == words) return t;
    return nullptr;
  }
  static engine::Image* picture(ItemInfoWindow& w, const std::string& name) {
    for (auto* p : shown<engine::Image>(w))
      if (p->textureName() == name) return p;
    return nullptr;
  }
};

// The white glyph fills drawn in `box`, left to right: one per digit, one per point.
struct Blob {
  int x0, y0, x1, y1;
  int height() const { return y1 - y0 + 1; }
};
std::vector<Blob> whiteBlobs(const engine::OffscreenBackend& shot, const Box& box) {
  const int x0 = static_cast<int>(std::floor(box.x0)) - 1, x1 = static_cast<int>(std::ceil(box.x1)) + 1;
  const int y0 = static_cast<int>(std::floor(box.y0)) - 1, y1 = static_cast<int>(std::ceil(box.y1)) + 1;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  auto white = [&](int x, int y) {
    const uint32_t p = shot.pixel(x, y);
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return r > 150 && g > 150 && b > 150;
  };
  std::vector<int> seen(static_cast<size_t>(w * h), 0);
  std::vector<Blob> out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (seen[static_cast<size_t>((y - y0) * w + (x - x0))] || !white(x, y)) continue;
      Blob b{x, y, x, y};
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[static_cast<size_t>((y - y0) * w + (x - x0))] = 1;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        b = {std::min(b.x0, cx), std::min(b.y0, cy), std::max(b.x1, cx), std::max(b.y1, cy)};
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
          int& mark = seen[static_cast<size_t>((ny - y0) * w + (nx - x0))];
          if (mark || !white(nx, ny)) continue;
          mark = 1;
          todo.emplace_back(nx, ny);
        }
      }
      if (b.height() >= 2) out.push_back(b);
    }
  std::sort(out.begin(), out.end(), [](const Blob& a, const Blob& b) { return a.x0 < b.x0; });
  return out;
}

TEST_P(PanelDrawing, AGunsFireRateReadsAsOneNumberWithOnePoint) {
  for (const int32_t gun : {5000, 5002, 5003}) {
    SCOPED_TRACE(gun);
    ItemInfoWindow& w = panel(gun);
    const int32_t interval = gun == 5000   ? LevelMgr::getStatPistolSpeed()
                             : gun == 5002 ? LevelMgr::getStatShotgunSpeed()
                                           : LevelMgr::getStatMachinegunSpeed();
    const auto [whole, decimals] = ItemInfoWindow::rateTexts(interval);
    ASSERT_EQ(decimals.front(), '.');
    engine::TextField* first = text(w, whole);
    engine::TextField* second = text(w, decimals);
    ASSERT_TRUE(first && second);
    Box both = inkOf(*first);
    const Box more = inkOf(*second);
    both = {std::min(both.x0, more.x0), std::min(both.y0, more.y0), std::max(both.x1, more.x1),
            std::max(both.y1, more.y1)};
    engine::Renderer renderer;
    renderer.renderStage(*stage, shot);
    const std::vector<Blob> blobs = whiteBlobs(shot, both);
    int tallest = 0;
    for (const Blob& b : blobs) tallest = std::max(tallest, b.height());
    // "6", ".", "6", "6": the digits of the whole number, one point, then the decimals' digits
    std::string read;
    for (const Blob& b : blobs) read += b.height() * 2 < tallest ? '.' : '#';
    const std::string expected = std::string(whole.size(), '#') + "." + std::string(decimals.size() - 1, '#');
    EXPECT_EQ(read, expected) << "the rate " << whole << decimals << " as drawn";
    // and its marks stand as close as a number's do
    for (size_t i = 1; i < blobs.size(); ++i) EXPECT_LE(blobs[i].x0 - blobs[i - 1].x1, 5) << "gap before mark " << i;
  }
}

// A value drawn for a label: where its glyphs are.
struct Line {
  std::string label;
  Box words;
  std::vector<Box> values;
};

TEST_P(PanelDrawing, EveryValueStandsOnItsLabelsLineClearOfThePictures) {
  gachaMgr::itemGet(gachaMgr::car, 104, 1);
  gachaMgr::itemGet(gachaMgr::driver, 203, 1);
  gachaMgr::itemGet(gachaMgr::driver, 202, 1);
  gachaMgr::itemGet(gachaMgr::driver, 205, 1);
  gachaMgr::itemGet(gachaMgr::assist, 302, 1);
  gachaMgr::itemGet(gachaMgr::assist, 306, 1);
  gachaMgr::itemGet(gachaMgr::pet, 409, 1);
  gachaMgr::itemGet(gachaMgr::pet, 402, 1);
  for (const int32_t sub : {5009, 5004, 5006}) SubWeaponMgr::putInvenSubWeapon(sub);
  // A car, each gun, a driver and an assistant with a skill line, drivers with three and four stat
  // rows, pets with a coin range and with an enchant row, sub-weapons with a grenade range, a gun's
  // power and speed, a shield.
  for (const int32_t id : {104, 5000, 5001, 5002, 5003, 203, 202, 205, 302, 306, 409, 402, 5009, 5004, 5006}) {
    SCOPED_TRACE(id);
    ItemInfoWindow& w = panel(id);
    std::vector<engine::Image*> pictures = shown<engine::Image>(w);
    std::vector<engine::TextField*> texts = shown<engine::TextField>(w);
    std::vector<bool> usedPicture(pictures.size()), usedText(texts.size());
    auto take = [&](const std::string& words) -> engine::TextField* {
      for (size_t i = 0; i < texts.size(); ++i)
        if (!usedText[i] && texts[i]->text() == words) {
          usedText[i] = true;
          return texts[i];
        }
      return nullptr;
    };
    // Each row: its label's words, and the texts that make its value ("a ~ b", a rate's two parts).
    std::vector<Line> lines;
    auto line = [&](const std::string& label, const std::string& value) {
      Line l{label, {}, {}};
      for (size_t i = 0; i < pictures.size(); ++i)
        if (!usedPicture[i] && pictures[i]->textureName() == label) {
          usedPicture[i] = true;
          l.words = inkOf(*pictures[i]);
          break;
        }
      std::vector<std::string> parts;
      if (const size_t tilde = value.find(" ~ "); tilde != std::string::npos)
        parts = {value.substr(0, tilde), value.substr(tilde + 3)};
      else if (const size_t dot = value.find('.'); dot != std::string::npos && !take(value))
        parts = {value.substr(0, dot), value.substr(dot)};
      else
        parts = {value};
      for (const auto& part : parts) {
        engine::TextField* t = take(part);
        if (!t) {
          // the rate's texts were looked up above; the value then stands whole
          for (auto* any : texts)
            if (any->text() == part) t = any;
        }
        EXPECT_NE(t, nullptr) << label << " has no text \"" << part << "\"";
        if (t) l.values.push_back(inkOf(*t));
      }
      lines.push_back(l);
    };
    for (const auto& row : w.rows)
      if (!row.label.empty() && !row.value.empty()) line(row.label, row.value);
    if (!w.specialSkill.empty()) line(w.specialSkill, w.specialValue);
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) {
      SCOPED_TRACE(l.label);
      ASSERT_FALSE(l.values.empty());
      // the value's glyphs together: a rate's point alone stands at the foot of its line
      Box whole = l.values.front();
      for (const Box& v : l.values)
        whole = {std::min(whole.x0, v.x0), std::min(whole.y0, v.y0), std::max(whole.x1, v.x1),
                 std::max(whole.y1, v.y1)};
      EXPECT_LE(std::abs(whole.cy() - l.words.cy()), 4.0f) << "value " << whole << " beside the words " << l.words;
      for (const Box& part : l.values) {
        const Box v{part.x0, whole.y0, part.x1, whole.y1};
        EXPECT_GE(v.x0, l.words.x1 - 1) << "value " << v << " on the words " << l.words;
        // nearer its own words than any other line's
        for (const Line& other : lines) {
          if (&other == &l || other.words.x0 >= v.x1 || v.x0 >= other.words.x1 + 60) continue;
          EXPECT_LT(std::abs(v.cy() - l.words.cy()), std::abs(v.cy() - other.words.cy()))
              << "value " << v << " nearer the line of " << other.label;
        }
      }
    }
    // Every word and value on the board.
    const Box board = inkOf(*picture(w, "업그레이드 창"));
    for (const Line& l : lines)
      for (const Box& v : l.values)
        EXPECT_TRUE(v.x0 >= board.x0 && v.y0 >= board.y0 && v.x1 <= board.x1 && v.y1 <= board.y1)
            << l.label << " " << v << " off the board " << board;
    // No word and no value on the item's picture or on the upgrade button.
    std::vector<Box> clear;
    if (auto* item = w.m_stItemInfo ? picture(w, STRUCT_ITEM_LIST::text(w.m_stItemInfo->upgradeImg)) : nullptr)
      clear.push_back(inkOf(*item));
    if (w.upgradeButton) {
      // the button's own picture, without the price it carries
      const auto& face = *w.upgradeButton->upState();
      clear.push_back(
          boxOf(w.upgradeButton->getTransformationMatrix(nullptr).transformRect({0, 0, face.width(), face.height()})));
    }
    for (const Line& l : lines)
      for (const Box& part : [&] {
             std::vector<Box> all = l.values;
             all.push_back(l.words);
             return all;
           }())
        for (const Box& c : clear) EXPECT_FALSE(part.meets(c)) << l.label << " " << part << " lies on " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, PanelDrawing, ::testing::Values("en-US", "ko-KR"));

}  // namespace
}  // namespace fw
