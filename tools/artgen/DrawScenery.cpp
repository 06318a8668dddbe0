// The road and its surroundings: road surfaces, centre marking, walls, tunnel, stage backgrounds,
// roadside objects, the stage map and its bank buildings.
#include <cmath>

#include "Painter.h"

namespace artgen {
namespace {

double noise(int i) {
  unsigned x = static_cast<unsigned>(i) * 2246822519u + 374761393u;
  x = (x ^ (x >> 15)) * 2654435761u;
  return ((x ^ (x >> 13)) & 0xffff) / 65535.0;
}

// The road surface's marks in perspective, narrowing to the horizon: edge lines and the texture
// of asphalt, gravel or ice, scrolling toward the viewer from frame to frame. The play screen lays
// it over the cars, so it is see-through between the marks (gravel and ice tint the road lightly);
// the road itself is drawn by the stage background below. `top` is where the marks begin and
// `foot` where they reach the picture's width; a picture taller than its foot goes on widening
// below it, so the road runs on to the stage's foot.
void road(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string ground = c.str("ground", "asphalt");
  const Color base = Color::hex(ground == "ice" ? "#b8d8ea" : ground == "stone" ? "#8c8274" : "#6e6e72");
  const double top = c.num("top", c.h * 0.02), foot = c.num("foot", c.h);
  const double farW = c.w * 0.32, footW = c.w * 1.0;
  // the width at y, growing straight from the far end to the foot and on
  auto widthAt = [&](double y) { return farW + (footW - farW) * (y - top) / (foot - top); };
  const double nearW = widthAt(c.h);
  cairo_move_to(cr, c.w / 2 - farW / 2, top);
  cairo_line_to(cr, c.w / 2 + farW / 2, top);
  cairo_line_to(cr, c.w / 2 + nearW / 2, c.h);
  cairo_line_to(cr, c.w / 2 - nearW / 2, c.h);
  cairo_close_path(cr);
  if (ground != "asphalt") {  // gravel and ice tint the road; the path stays for the clip below
    setColor(cr, base, 0.28);
    cairo_fill_preserve(cr);
  }
  cairo_save(cr);
  cairo_clip(cr);
  // texture bands moving down, denser near the horizon
  const double phase = c.loop();
  const double reach = std::sqrt((c.h - top) / (foot - top));  // the bands' p at the picture's bottom
  const int bands = static_cast<int>(std::lround(60 * reach));
  for (int i = 0; i < bands; ++i) {
    const double p = std::fmod(i / 60.0 + phase / 60.0 * 8, reach);
    const double y = top + (foot - top) * p * p;
    const double halfW = widthAt(y) / 2;
    const double x = c.w / 2 + (noise(i) - 0.5) * 2 * halfW;
    const double r = 0.6 + 2.5 * p * p;
    if (ground == "stone") {
      cairo_arc(cr, x, y, r * 1.6, 0, 2 * M_PI);
      setColor(cr, base.shade(noise(i + 3) > 0.5 ? 0.7 : 1.25));
    } else if (ground == "ice") {
      cairo_move_to(cr, x - r * 4, y);
      cairo_line_to(cr, x + r * 4, y + r);
      cairo_set_line_width(cr, 1);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_stroke(cr);
      continue;
    } else {
      cairo_rectangle(cr, x, y, r * 2, r);
      setColor(cr, base.shade(0.7), 0.6);
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // solid edge lines
  setColor(cr, Color::hex(ground == "ice" ? "#ffffff" : "#f2f2f2"));
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, c.w / 2 + s * farW * 0.46, top);
    cairo_line_to(cr, c.w / 2 + s * nearW * 0.44, c.h);
    cairo_line_to(cr, c.w / 2 + s * nearW * 0.47, c.h);
    cairo_line_to(cr, c.w / 2 + s * farW * 0.48, top);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// The centre marking: dashes in perspective that run toward the viewer from frame to frame.
void midroad(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#f6d23a");
  for (int i = -1; i < 8; ++i) {
    const double p0 = (i + c.loop()) / 7.0, p1 = p0 + 0.5 / 7.0;
    if (p1 < 0 || p0 > 1) continue;
    const double y0 = c.h * std::max(0.0, p0 * p0), y1 = c.h * std::min(1.0, p1 * p1);
    const double w0 = 2 + 10 * std::max(0.0, p0), w1 = 2 + 10 * std::min(1.0, p1);
    cairo_move_to(cr, c.w / 2 - w0 / 2, y0);
    cairo_line_to(cr, c.w / 2 + w0 / 2, y0);
    cairo_line_to(cr, c.w / 2 + w1 / 2, y1);
    cairo_line_to(cr, c.w / 2 - w1 / 2, y1);
    cairo_close_path(cr);
    setColor(cr, col);
    cairo_fill(cr);
  }
}

// A roadside wall: a concrete barrier with posts that scroll; `side` mirrors it.
void wall(Canvas& c) {
  cairo_t* cr = c.cr;
  const bool left = c.str("side", "left") == "left";
  if (!left) {
    cairo_translate(cr, c.w, 0);
    cairo_scale(cr, -1, 1);
  }
  // `top` and `foot`: where the wall begins and where it reaches the picture's outer edge; below
  // the foot it runs on out of the picture, to the stage's foot
  const double top = c.num("top", 0), foot = c.num("foot", c.h), span = foot - top;
  const double reach = std::sqrt((c.h - top) / span);  // the posts' p at the picture's bottom
  const double bottom = (c.h - top) / span;
  cairo_move_to(cr, c.w * 0.95, top);
  cairo_line_to(cr, c.w, top);
  cairo_line_to(cr, c.w * (1.0 - 0.65 * bottom), c.h);
  cairo_line_to(cr, c.w * (0.95 - 0.95 * bottom), c.h);
  cairo_close_path(cr);
  verticalGradient(cr, top, foot, Color::hex("#9a9a94"), Color::hex("#c8c8c0"));
  cairo_fill(cr);
  for (int i = -1; i < 7 * reach; ++i) {  // posts in perspective
    const double p = (i + c.loop()) / 6.0;
    if (p < 0 || p > reach) continue;
    const double y = top + span * p * p;
    const double x0 = c.w * (0.95 - 0.95 * p * p), x1 = c.w * (1.0 - 0.65 * p * p);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_set_line_width(cr, 1 + 5 * p);
    cairo_set_source_rgba(cr, 0.85, 0.2, 0.15, 0.9);
    cairo_stroke(cr);
  }
  if (c.flag("streak")) {
    for (int i = 0; i < 6; ++i) {
      const double p = std::fmod(c.loop() + noise(i), bottom);
      cairo_move_to(cr, c.w * (0.9 - 0.8 * p), top + span * p);
      cairo_line_to(cr, c.w * (0.8 - 0.8 * p), top + span * (p + 0.12));
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
}

// A stage background: sky, skyline and roadside ground, coloured by the stage's style. The run
// slides it sideways against the car's offset, so it is drawn wider than the 320 px it is seen
// through: the skyline goes on at the sides and the road stays the width of the view.
void background(Canvas& c) {
  constexpr double kView = 320;
  cairo_t* cr = c.cr;
  const Json& s = c.style("stages", c.str("stage", "1"));
  const Color sky = Color::hex(s.value("sky", std::string("#7ec0ee")));
  const Color far = Color::hex(s.value("far", std::string("#8a9bb0")));
  const Color nearC = Color::hex(s.value("near", std::string("#5c6b7a")));
  const Color groundC = Color::hex(s.value("ground", std::string("#6a8f4e")));
  const int seed = static_cast<int>(c.num("seed", 1));
  const std::string layer = c.str("layer", "all");
  const double horizon = std::min(c.h, 480.0) * 0.34;  // a taller picture adds road below, not sky
  if (layer == "all" || layer == "sky") {
    verticalGradient(cr, 0, horizon, sky.shade(0.85), sky.shade(1.3));
    cairo_rectangle(cr, 0, 0, c.w, horizon + 2);
    cairo_fill(cr);
    for (int i = 0; i < 4 * c.w / kView; ++i) {  // clouds
      const double x = c.w * noise(seed * 11 + i), y = horizon * (0.15 + 0.4 * noise(seed * 7 + i));
      for (int k = 0; k < 3; ++k) cairo_arc(cr, x + k * 12, y + (k % 2) * 4, 10 + 3 * k, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_fill(cr);
    }
  }
  if (layer == "all" || layer == "far") {
    for (int i = 0; i < 16 * c.w / kView + 1; ++i) {
      const double bw = 14 + 18 * noise(seed * 5 + i), bh = 20 + 50 * noise(seed * 3 + i);
      const double x = i * kView / 14 - 10;
      cairo_rectangle(cr, x, horizon - bh, bw, bh + 2);
      setColor(cr, far.shade(0.9 + 0.2 * noise(i)));
      cairo_fill(cr);
    }
  }
  if (layer == "all" || layer == "near") {
    for (int i = 0; i < 8 * c.w / kView + 1; ++i) {
      const double bw = 28 + 20 * noise(seed * 13 + i), bh = 40 + 60 * noise(seed * 17 + i);
      const double x = i * kView / 7 - 15;
      cairo_rectangle(cr, x, horizon - bh + 8, bw, bh);
      setColor(cr, nearC.shade(0.85 + 0.3 * noise(i + 40)));
      cairo_fill(cr);
      setColor(cr, Color::hex("#ffe9a0"), 0.8);
      for (int wy = 0; wy < bh / 12 - 1; ++wy)
        for (int wx = 0; wx < bw / 10; ++wx)
          if (noise(i * 100 + wy * 10 + wx) > 0.45)
            cairo_rectangle(cr, x + 4 + wx * 10, horizon - bh + 14 + wy * 12, 4, 5);
      cairo_fill(cr);
    }
  }
  if (layer == "all" || layer == "ground") {
    verticalGradient(cr, horizon, c.h, groundC.shade(0.8), groundC.shade(1.1));
    cairo_rectangle(cr, 0, horizon, c.w, c.h - horizon);
    cairo_fill(cr);
    if (c.flag("road")) {  // the asphalt that the road marks and the cars run on
      const Color asphalt = Color::hex("#6e6e72");
      const double left = (c.w - kView) / 2;  // the road keeps its width in the middle of a wide picture
      cairo_move_to(cr, left + kView * 0.34, horizon);
      cairo_line_to(cr, left + kView * 0.66, horizon);
      cairo_line_to(cr, left + kView * 1.05, c.h);
      cairo_line_to(cr, left + kView * -0.05, c.h);
      cairo_close_path(cr);
      verticalGradient(cr, horizon, c.h, asphalt.shade(0.85), asphalt.shade(1.08));
      cairo_fill(cr);
    }
  }
  if (c.str("label").size()) {
    drawText(cr, c.str("label"), 4, 4, c.w - 8, 24, 14, Color::hex("#ffffff"), "en", true, nullptr, false, 0);
  }
}

// Roadside objects: a street lamp, a tree, a clump of forest.
void roadside(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string kind = c.str("kind", "tree");
  if (c.flag("moving") && c.frames() > 1) {
    // the object comes from the road's far end (inner top) and grows as it passes outward
    const double p = c.loop();
    const double s = 0.25 + 0.75 * p * p;
    cairo_translate(cr, c.w * (0.05 + 0.45 * p * p), c.h * (0.02 + 0.3 * p * p));
    cairo_scale(cr, s * 0.55, s * 0.7);
  }
  if (kind == "lamp") {
    cairo_rectangle(cr, c.w * 0.45, c.h * 0.1, c.w * 0.1, c.h * 0.9);
    setColor(cr, Color::hex("#4a4d52"));
    cairo_fill(cr);
    roundRect(cr, c.w * 0.2, c.h * 0.05, c.w * 0.6, c.h * 0.08, 3);
    cairo_fill(cr);
    cairo_arc(cr, c.w * 0.3, c.h * 0.13, c.w * 0.12, 0, 2 * M_PI);
    setColor(cr, Color::hex("#fff2a0"));
    cairo_fill(cr);
    return;
  }
  const int trees = kind == "forest" ? 5 : 1;
  for (int i = 0; i < trees; ++i) {
    const double x = trees == 1 ? c.w / 2 : c.w * (0.12 + 0.19 * i), s = trees == 1 ? 1.0 : 0.55 + 0.2 * noise(i);
    cairo_rectangle(cr, x - c.w * 0.05 * s, c.h * (1 - 0.3 * s), c.w * 0.1 * s, c.h * 0.3 * s);
    setColor(cr, Color::hex("#6b4423"));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, x, c.h * (1 - s * (0.95 - k * 0.2)));
      cairo_line_to(cr, x + c.w * 0.3 * s * (trees == 1 ? 1.4 : 0.5), c.h * (1 - s * (0.45 - k * 0.15)));
      cairo_line_to(cr, x - c.w * 0.3 * s * (trees == 1 ? 1.4 : 0.5), c.h * (1 - s * (0.45 - k * 0.15)));
      cairo_close_path(cr);
    }
    setColor(cr, Color::hex(i % 2 ? "#2f7a36" : "#3d8f3f"));
    cairo_fill(cr);
  }
}

// The tunnel: the mouth closing in over the road frame by frame until all is dark.
void tunnel(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string kind = c.str("kind", "enter");
  if (kind == "enter") {
    const double t = c.t();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    const double holeW = c.w * (1.6 - 1.6 * t), holeH = c.h * (1.4 - 1.4 * t);
    if (t < 1) {
      cairo_save(cr);
      cairo_translate(cr, c.w / 2, c.h * 0.62);
      cairo_scale(cr, std::max(holeW / 2, 0.1), std::max(holeH / 2, 0.1));
      cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
      cairo_line_to(cr, 1, 1);
      cairo_line_to(cr, -1, 1);
      cairo_close_path(cr);
      cairo_restore(cr);
    }
    // The walls close in opaque; once the car takes its dark tunnel look (the last half of the
    // clip) the dark thins to 0.6 over the car, so the dark car and its faces show through the
    // all-dark frame, and stays whole below it, over the road and the coins the car carries.
    const Color dark = Color::hex("#0b0b10");
    const double over = t < 0.5 ? std::min(1.0, 0.55 + t) : 1.0 - 0.8 * (t - 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c.h * 0.55, 0, c.h * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, dark.r, dark.g, dark.b, over);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, std::max(over, std::min(1.0, 0.55 + t)));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // mouth rim
    if (t < 1) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_save(cr);
      cairo_translate(cr, c.w / 2, c.h * 0.62);
      cairo_scale(cr, std::max(holeW / 2, 0.1), std::max(holeH / 2, 0.1));
      cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
      cairo_restore(cr);
      setColor(cr, Color::hex("#8a7a66"));
      cairo_set_line_width(cr, 6 * (1 - t) + 1);
      cairo_stroke(cr);
    }
  } else if (kind == "outside") {
    // the bright exit: white light flooding in
    cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h * 0.55, 5, c.w / 2, c.h * 0.55, c.w * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 0.95, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.9, 0.85, 0.5);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  } else if (kind == "light") {
    // a lamp on the tunnel wall with its cone; frames rush it past
    const double p = c.loop();
    const double y = c.h * (0.05 + 0.9 * p * p), s = 0.4 + 1.2 * p;
    cairo_move_to(cr, c.w * 0.5 - 6 * s, y);
    cairo_line_to(cr, c.w * 0.5 + 6 * s, y);
    cairo_line_to(cr, c.w * 0.5 + 30 * s, y + 60 * s);
    cairo_line_to(cr, c.w * 0.5 - 30 * s, y + 60 * s);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.45, 0.35);
    cairo_fill(cr);
    roundRect(cr, c.w * 0.5 - 8 * s, y - 3 * s, 16 * s, 6 * s, 2);
    setColor(cr, Color::hex("#ffd36a"));
    cairo_fill(cr);
  } else if (kind == "damage") {
    // red vignette over the whole screen
    cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, c.w * 0.25, c.w / 2, c.h / 2, c.h * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0, 0, 0.75);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
}

// A bank building of the stage map; "broken" draws it wrecked and robbed; frames make its sign blink.
void bankBuilding(Canvas& c);

// A bank. With `bankHeight` it stands in the top band of that height in front of the stage's
// street scene, which fills the whole picture (the title's background).
void bank(Canvas& c) {
  const double bankH = c.num("bankHeight", 0);
  if (bankH <= 0 || bankH >= c.h) return bankBuilding(c);
  background(c);
  Canvas top{c.cr, c.w, bankH, c.img, c.manifest};
  bankBuilding(top);
}

// The sign of a map building: a dark plate across the top of its front with light letters, its
// number in the sheet's language. It is drawn last, over any damage, so a robbed bank's sign reads
// as an intact one's. The map sets the lock on the roof above it, the diamond at the roof's right
// corner and the prize car at the foot below it; its neighbours stand clear of it.
void bankSign(Canvas& c, double top) {
  cairo_t* cr = c.cr;
  const double px = c.w * 0.165, pw = c.w * 0.67, ph = c.h * 0.15, py = top + 1;
  roundRect(cr, px, py, pw, ph, 3);
  fillStroke(cr, Color::hex("#2b1d12"), Color::hex("#d8b060"), 1.2);
  // lit frames and dim ones: both read on the plate
  const bool lit = c.frames() < 2 || c.frame() % 2 == 0;
  const int n = static_cast<int>(c.num("stage", 1));
  const bool own = c.img.params.contains("label");
  // the letters fill the plate: their line's blank above and below may pass its edges
  drawText(cr, own ? c.label() : "BANK " + std::to_string(n), px + 3, py - ph * 0.2, pw - 6, ph * 1.4, ph * 0.78,
           lit ? Color::hex("#fff3c8") : Color::hex("#e8c878"), own ? c.lang() : "en", true, nullptr, false);
}

void bankBuilding(Canvas& c) {
  cairo_t* cr = c.cr;
  const int n = static_cast<int>(c.num("stage", 1));
  const bool broken = c.flag("broken");
  const bool signed_ = !c.flag("nameless");
  const Json& cols = c.manifest.styles.value("bankColors", Json::array());
  Color wallC = cols.empty() ? Color::hex("#d8c8a8") : Color::hex(cols[(n - 1) % cols.size()].get<std::string>());
  if (broken) wallC = wallC.mix(Color::hex("#5a5450"), 0.5);
  const double x = c.w * 0.1, w = c.w * 0.8, top = c.h * 0.3, bottom = c.h * 0.92;
  // roof pediment
  cairo_move_to(cr, x - 4, top);
  cairo_line_to(cr, c.w / 2, c.h * 0.1);
  cairo_line_to(cr, x + w + 4, top);
  cairo_close_path(cr);
  fillStroke(cr, wallC.shade(0.85), wallC.shade(0.4), 2);
  cairo_rectangle(cr, x, top, w, bottom - top);
  fillStroke(cr, wallC, wallC.shade(0.45), 2);
  const int cols_n = 4;
  for (int i = 0; i < cols_n; ++i) {  // columns
    const double cx = x + w * (i + 0.5) / cols_n;
    cairo_rectangle(cr, cx - 4, top + 6, 8, bottom - top - 20);
    setColor(cr, wallC.shade(1.2));
    cairo_fill(cr);
  }
  roundRect(cr, c.w / 2 - w * 0.12, bottom - (bottom - top) * 0.45, w * 0.24, (bottom - top) * 0.45, 3);
  setColor(cr, Color::hex("#5a3a20"));
  cairo_fill(cr);
  if (broken) {
    // soot and holes on the front below the sign, a crack down from it
    const double below = signed_ ? top + c.h * 0.17 : top;
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.7);
    for (int i = 0; i < 5; ++i) {
      const double r = 5 + 4 * noise(i);
      cairo_arc(cr, x + r + (w - 2 * r) * noise(n * 9 + i), below + r + (bottom - below - 2 * r) * noise(n * 5 + i), r,
                0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_move_to(cr, x + w * 0.2, below);
    cairo_line_to(cr, x + w * 0.35, below + 20);
    cairo_line_to(cr, x + w * 0.28, below + 38);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // the pavement at the foot; a map building's keeps under its front, clear of the neighbours
  const double inset = signed_ ? c.w * 0.07 : 0;
  cairo_rectangle(cr, inset, bottom, c.w - 2 * inset, c.h - bottom);
  setColor(cr, Color::hex("#7c7c80"));
  cairo_fill(cr);
  // the title's bank has its name under the logo, which covers the pediment's sign
  if (signed_) bankSign(c, top);
}

// The stage map: a town seen from above with a road winding past the fifteen banks. The road and
// the trees keep to the top 480 px, where the banks stand; a taller picture adds grass below.
void stageMap(Canvas& c) {
  cairo_t* cr = c.cr;
  verticalGradient(cr, 0, c.h, Color::hex("#7cc36a"), Color::hex("#5aa050"));
  cairo_paint(cr);
  const double h = std::min(c.h, 480.0);
  cairo_set_line_width(cr, 26);
  setColor(cr, Color::hex("#8a8a8e"));
  cairo_move_to(cr, 0, h * 0.6);
  for (int i = 1; i <= 16; ++i) cairo_line_to(cr, c.w * i / 16, h * (0.6 + 0.18 * std::sin(i * 1.3)));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, Color::hex("#f2e04a"));
  double dash[] = {8, 8};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, 0, h * 0.6);
  for (int i = 1; i <= 16; ++i) cairo_line_to(cr, c.w * i / 16, h * (0.6 + 0.18 * std::sin(i * 1.3)));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (int i = 0; i < 40; ++i) {  // trees and houses
    const double x = c.w * noise(i * 3), y = h * (0.05 + 0.35 * noise(i * 7));
    cairo_arc(cr, x, y, 8 + 5 * noise(i), 0, 2 * M_PI);
    setColor(cr, Color::hex(i % 3 ? "#2f7a36" : "#3c9a44"));
    cairo_fill(cr);
  }
}

}  // namespace

void registerScenery(Painter& p) {
  p.add("road", road);
  p.add("midroad", midroad);
  p.add("wall", wall);
  p.add("background", background);
  p.add("roadside", roadside);
  p.add("tunnel", tunnel);
  p.add("bank", bank);
  p.add("stageMap", stageMap);
}

}  // namespace artgen
