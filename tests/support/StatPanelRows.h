// Whether an item's stat panel shows every row it builds whole, read from what the stage draws: each
// picture and number of its rows lies inside its window's dark board and the band the window shows
// (its clip), clear of the item's picture, and hiding it changes the drawn pixels right across its
// box, so nothing cuts or covers it. Header-only, for the every-screen walk and the shop's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "screens/store/gacha/itemExplainSlide.h"

namespace testsupport {

// A box on the stage by its edges.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
  bool holds(const Box& o, float slack = 0) const {
    return o.x0 >= x0 - slack && o.y0 >= y0 - slack && o.x1 <= x1 + slack && o.y1 <= y1 + slack;
  }
  bool meets(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
  Box joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};
inline Box boxOf(const engine::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
inline std::string describe(const Box& b) {
  std::ostringstream o;
  o << "(" << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1 << ")";
  return o.str();
}

// The stage box of what an object draws, unclipped: a text by its glyphs, a picture by its visible
// pixels, a container by its shown children's.
inline std::optional<Box> inkOf(engine::DisplayObject& o) {
  if (!o.visible() || o.alpha() <= 0.01f) return std::nullopt;
  if (auto* t = dynamic_cast<engine::TextField*>(&o)) {
    const engine::Rect r = t->textBounds();
    if (t->text().empty() || r.width <= 0 || r.height <= 0) return std::nullopt;
    return boxOf(t->getTransformationMatrix(nullptr).transformRect(r));
  }
  if (auto* image = dynamic_cast<engine::Image*>(&o)) {
    if (!image->texture()) return std::nullopt;
    const engine::Rect f = image->texture()->inkFraction();
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    const engine::Rect q = image->getBounds(image);
    return boxOf(image->getTransformationMatrix(nullptr).transformRect(
        {q.x + f.x * q.width, q.y + f.y * q.height, f.width * q.width, f.height * q.height}));
  }
  std::optional<Box> all;
  if (auto* c = dynamic_cast<engine::DisplayObjectContainer*>(&o))
    for (int i = 0; i < c->numChildren(); ++i)
      if (const auto b = inkOf(*c->getChildAt(i))) all = all ? all->joined(*b) : *b;
  return all;
}

inline std::vector<uint32_t> drawn(engine::Stage& stage, engine::OffscreenBackend& backend) {
  engine::Renderer renderer;
  renderer.renderStage(stage, backend);
  return backend.pixels();
}

// The dark board under the panel, as drawn: the stage drawn without the panel, the pixels of the
// board's colour joined to the one at `seed` (a point on the board no picture covers).
inline std::optional<Box> boardAt(engine::Stage& stage, engine::OffscreenBackend& backend, engine::DisplayObject& panel,
                                  float seedX, float seedY) {
  const bool shown = panel.visible();
  panel.setVisible(false);
  const std::vector<uint32_t> px = drawn(stage, backend);
  panel.setVisible(shown);
  const int w = backend.width(), h = backend.height();
  const int sx = static_cast<int>(seedX), sy = static_cast<int>(seedY);
  if (sx < 0 || sy < 0 || sx >= w || sy >= h) return std::nullopt;
  const uint32_t colour = px[static_cast<size_t>(sy * w + sx)];
  const auto near = [&](uint32_t p) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((colour >> shift) & 0xff)) > 10)
        return false;
    return true;
  };
  std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
  std::vector<std::pair<int, int>> todo{{sx, sy}};
  seen[static_cast<size_t>(sy * w + sx)] = 1;
  Box b{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sx + 1), static_cast<float>(sy + 1)};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    b = b.joined({static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1)});
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      uint8_t& mark = seen[static_cast<size_t>(ny * w + nx)];
      if (mark || !near(px[static_cast<size_t>(ny * w + nx)])) continue;
      mark = 1;
      todo.emplace_back(nx, ny);
    }
  }
  return b;
}

// Where a row's part draws: the pixels that change when it is hidden, and their box.
struct Drawn {
  size_t pixels = 0;
  std::optional<Box> box;
};
inline Drawn drawnBy(engine::Stage& stage, engine::OffscreenBackend& backend, engine::DisplayObject& part,
                     const std::vector<uint32_t>& with) {
  part.setVisible(false);
  const std::vector<uint32_t> without = drawn(stage, backend);
  part.setVisible(true);
  Drawn d;
  const int w = backend.width(), h = backend.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (with[static_cast<size_t>(y * w + x)] == without[static_cast<size_t>(y * w + x)]) continue;
      ++d.pixels;
      const Box p{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1)};
      d.box = d.box ? d.box->joined(p) : p;
    }
  return d;
}

// What the panel's rows fail of: each picture and number it shows inside the board and the window's
// visible band `shown` (both stage boxes), off every box of `clear` (the item's picture), and drawn
// right across its box: the pixels it changes reach each side of it (within `kEdge`, the faint rim of
// a glyph) and cover a fair share of it.
inline std::vector<std::string> panelRowFaults(engine::Stage& stage, engine::OffscreenBackend& backend,
                                               fw::itemExplainSlide& panel, const Box& board, const Box& shown,
                                               const std::vector<Box>& clear = {}) {
  constexpr float kEdge = 1.5f;
  constexpr double kShare = 0.15;
  std::vector<std::string> faults;
  if (!panel.visible() || panel.numChildren() == 0) return faults;
  const std::vector<uint32_t> with = drawn(stage, backend);
  for (int i = 0; i < panel.numChildren(); ++i) {
    engine::DisplayObject& part = *panel.getChildAt(i);
    const auto ink = inkOf(part);
    // what the build made but does not show
    if (!ink) continue;
    const auto* text = dynamic_cast<engine::TextField*>(&part);
    const std::string what = text ? "the number \"" + text->text() + "\"" : "the picture [" + part.textureName() + "]";
    if (!board.holds(*ink)) faults.push_back(what + " " + describe(*ink) + " leaves the board " + describe(board));
    if (!shown.holds(*ink))
      faults.push_back(what + " " + describe(*ink) + " leaves what the window shows " + describe(shown));
    for (const Box& c : clear)
      if (ink->meets(c)) faults.push_back(what + " " + describe(*ink) + " lies on the item's picture " + describe(c));
    const Drawn d = drawnBy(stage, backend, part, with);
    const Box& b = d.box ? *d.box : Box{};
    const bool whole = d.box && b.x0 <= ink->x0 + kEdge && b.y0 <= ink->y0 + kEdge && b.x1 >= ink->x1 - kEdge &&
                       b.y1 >= ink->y1 - kEdge;
    const double share = static_cast<double>(d.pixels) / std::max(1.0f, ink->width() * ink->height());
    if (!whole || share < kShare)
      faults.push_back(what + " " + describe(*ink) + " is not drawn whole: it changes " + std::to_string(d.pixels) +
                       " pixels" + (d.box ? " within " + describe(b) : std::string()));
  }
  return faults;
}

}  // namespace testsupport
