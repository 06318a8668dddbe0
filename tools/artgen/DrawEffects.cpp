// Effects: spinning coins, explosions that grow and fade, sparks, smoke, flames, grenades and sticky
// bombs, missiles, aim markers, speed streaks, item boxes and pickups.
#include <algorithm>
#include <cmath>

#include "Painter.h"

namespace artgen {
namespace {

double hashNoise(int i) {
  unsigned x = static_cast<unsigned>(i) * 2654435761u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (x & 0xffff) / 65535.0;
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void radial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.1));
  cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, std::max(r, 0.1), 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A coin that turns about its vertical axis: width follows |cos|, the edge shows when thin.
// With "fly" it also rises and shrinks toward the car's tyres near the end of the clip.
void coin(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color face = c.color("color", "#ffcc22");
  const double turns = c.num("turns", 2);
  const double a = c.loop() * turns * 2 * M_PI;
  const double r = std::min(c.w, c.h) * 0.42;
  const double cx = c.w / 2, cy = c.h / 2;
  const double sx = std::max(0.12, std::fabs(std::cos(a)));
  ellipse(cr, cx + (1 - sx) * 2, cy, r * sx + 1.5, r);
  setColor(cr, face.shade(0.55));
  cairo_fill(cr);
  ellipse(cr, cx, cy, r * sx, r);
  fillStroke(cr, face, face.shade(0.6), 1.5);
  ellipse(cr, cx, cy, r * sx * 0.7, r * 0.7);
  setColor(cr, face.shade(0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (sx > 0.45) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    drawText(cr, c.str("mark", "$"), -r, -r, 2 * r, 2 * r, r * 1.1, face.shade(0.55), "en", true, nullptr, false);
    cairo_restore(cr);
  }
  // glint
  ellipse(cr, cx - r * sx * 0.35, cy - r * 0.4, r * sx * 0.18, r * 0.12);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
}

// An explosion: a fireball that grows and fades to smoke, with flying embers.
void explosion(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
  const Color hot = c.color("hot", "#fff3a0"), fire = c.color("fire", "#ff7a1a"), smoke = c.color("smoke", "#555555");
  const double grow = 0.25 + 0.75 * std::sqrt(t);
  const double fade = 1 - t;
  // smoke puffs
  for (int i = 0; i < 7; ++i) {
    const double ang = i * 0.9 + hashNoise(i) * 2;
    const double d = R * 0.45 * grow;
    radial(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d - t * R * 0.2, R * 0.42 * grow,
           smoke.withAlpha(0.6 * fade), smoke.withAlpha(0));
  }
  radial(cr, cx, cy, R * 0.85 * grow, fire.withAlpha(0.95 * std::min(1.0, fade * 1.6)), fire.withAlpha(0));
  radial(cr, cx, cy, R * 0.5 * grow * (1 - t * 0.6), hot.withAlpha(std::min(1.0, fade * 2)), hot.withAlpha(0));
  // embers
  for (int i = 0; i < 10; ++i) {
    const double ang = hashNoise(i + 50) * 2 * M_PI;
    const double d = R * (0.2 + 0.75 * t) * (0.6 + 0.4 * hashNoise(i + 90));
    cairo_arc(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d, std::max(0.8, R * 0.05 * fade), 0, 2 * M_PI);
    setColor(cr, hot, fade);
    cairo_fill(cr);
  }
}

// Sparks shooting out from the centre; "ring" adds an expanding ring, as for pickups.
void sparks(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  // `reach` shrinks the burst to a share of the picture's half size
  const double cx = c.w / 2, cy = c.h * c.num("cy", 0.5), R = std::min(c.w, c.h) / 2 * c.num("reach", 1);
  const Color col = c.color("color", "#ffe066");
  const int count = static_cast<int>(c.num("count", 9));
  const double spread = c.num("spread", 2 * M_PI);
  const double dir = c.num("dir", -M_PI / 2);
  cairo_set_line_width(cr, std::max(1.5, R * 0.07));
  for (int i = 0; i < count; ++i) {
    const double ang = dir + (hashNoise(i) - 0.5) * spread;
    const double d0 = R * 0.9 * t, d1 = R * (0.25 + 0.75 * t);
    cairo_move_to(cr, cx + std::cos(ang) * d0, cy + std::sin(ang) * d0);
    cairo_line_to(cr, cx + std::cos(ang) * d1, cy + std::sin(ang) * d1);
    setColor(cr, col, 1 - t);
    cairo_stroke(cr);
  }
  if (c.flag("ring")) {
    cairo_arc(cr, cx, cy, R * (0.2 + 0.75 * t), 0, 2 * M_PI);
    setColor(cr, col, 1 - t);
    cairo_set_line_width(cr, R * 0.1 * (1 - t) + 1);
    cairo_stroke(cr);
  }
  if (t < 0.4) radial(cr, cx, cy, R * 0.4 * (1 - t), Color{1, 1, 1, 0.9}, Color{1, 1, 1, 0});
}

// Smoke puffs rising and spreading.
void smoke(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#707070");
  const double R = std::min(c.w, c.h) / 2;
  for (int i = 0; i < 5; ++i) {
    const double p = std::fmod(c.loop() + i / 5.0, 1.0);
    const double x = c.w / 2 + (hashNoise(i) - 0.5) * R * 0.6 + std::sin(p * 6 + i) * R * 0.1;
    const double y = c.h * 0.85 - p * c.h * 0.7;
    radial(cr, x, y, R * (0.2 + 0.35 * p), col.withAlpha(0.7 * (1 - p)), col.withAlpha(0));
  }
}

// A flame jet (booster flame, ground fire): flickering tongues.
void flame(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color outer = c.color("color", "#ff6a00"), inner = c.color("inner", "#fff27a");
  const bool down = c.str("dir", "down") == "down";
  const int tongues = static_cast<int>(c.num("tongues", 2));
  for (int k = 0; k < tongues; ++k) {
    const double x = c.w * (tongues == 1 ? 0.5 : 0.25 + 0.5 * k / std::max(1, tongues - 1));
    const double len = c.h * (0.6 + 0.3 * std::sin(c.loop() * 2 * M_PI * 2 + k * 1.7));
    const double w = c.w / (tongues * 2.5);
    const double y0 = down ? c.h * 0.05 : c.h * 0.95;
    const double sgn = down ? 1 : -1;
    for (int layer = 0; layer < 2; ++layer) {
      const double s = layer ? 0.55 : 1.0;
      cairo_move_to(cr, x - w * s, y0);
      cairo_curve_to(cr, x - w * s, y0 + sgn * len * s * 0.5, x, y0 + sgn * len * s * 0.8, x, y0 + sgn * len * s);
      cairo_curve_to(cr, x, y0 + sgn * len * s * 0.8, x + w * s, y0 + sgn * len * s * 0.5, x + w * s, y0);
      cairo_close_path(cr);
      setColor(cr, layer ? inner : outer, 0.9);
      cairo_fill(cr);
    }
  }
}

// A muzzle flash: a star that opens, holds and closes.
void muzzle(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const double s = t < 0.5 ? 0.4 + 1.2 * t : 1.6 - 1.2 * t;
  const double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2;
  star(cr, cx, cy, R * s, R * s * 0.35, 8);
  setColor(cr, Color::hex("#ffb020"), 0.9);
  cairo_fill(cr);
  star(cr, cx, cy, R * s * 0.55, R * s * 0.2, 8);
  setColor(cr, Color::hex("#fffbd0"));
  cairo_fill(cr);
}

// An empty shell case tumbling out and falling.
void shell(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const double x = c.w * (0.3 + 0.5 * t), y = c.h * (0.2 + 0.7 * t * t);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, t * 4 * M_PI);
  roundRect(cr, -2.5, -6, 5, 12, 1.5);
  fillStroke(cr, Color::hex("#e0b040"), Color::hex("#7a5a10"), 1);
  cairo_restore(cr);
}

// Debris thrown by a hit: springs, screws or car parts flying up and falling.
void debris(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string kind = c.str("kind", "part");
  const double t = c.loop();
  for (int i = 0; i < 3; ++i) {
    const double vx = (hashNoise(i + 7) - 0.5) * c.w * 0.8;
    const double x = c.w / 2 + vx * t, y = c.h * 0.6 - c.h * 0.9 * t + c.h * 0.9 * t * t * 1.2;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, t * 6 + i);
    if (kind == "spring") {
      cairo_set_line_width(cr, 1.5);
      setColor(cr, Color::hex("#c8c8d0"));
      for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, -4, -6 + k * 3);
        cairo_line_to(cr, 4, -4.5 + k * 3);
      }
      cairo_stroke(cr);
    } else if (kind == "screw") {
      roundRect(cr, -1.5, -5, 3, 10, 1);
      setColor(cr, Color::hex("#9a9aa2"));
      cairo_fill(cr);
      cairo_rectangle(cr, -3.5, -6, 7, 2.5);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, -6, -3);
      cairo_line_to(cr, 5, -5);
      cairo_line_to(cr, 6, 3);
      cairo_line_to(cr, -3, 5);
      cairo_close_path(cr);
      fillStroke(cr, Color::hex("#6f7a86"), Color::hex("#2a2f35"), 1);
    }
    cairo_restore(cr);
  }
}

// A hand grenade in flight: rises and falls along an arc, spinning, with a shadow on the road;
// "sticky" draws the clay bomb of the given colour with a blinking light.
void grenade(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const bool thrown = c.str("motion", "arc") == "arc";
  const Color body = c.color("color", "#4e6b2e");
  const bool sticky = c.flag("sticky");
  const double r = std::min(c.w, c.h) * 0.12;
  double x = c.w / 2, y = c.h / 2, scale = 1;
  if (thrown) {
    const double land = c.num("land", 0.9);
    const double p = std::min(1.0, t / land);
    x = c.w * (0.5 + 0.1 * std::sin(p * M_PI));
    y = c.h * (0.75 - 0.55 * std::sin(p * M_PI));
    scale = 0.7 + 0.6 * std::sin(p * M_PI);
    // shadow
    ellipse(cr, c.w / 2, c.h * 0.85, r * scale, r * 0.35);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_rotate(cr, thrown ? t * 8 * M_PI : 0);
  if (sticky) {
    cairo_move_to(cr, -r * 1.2, r * 0.6);
    cairo_curve_to(cr, -r * 1.3, -r * 1.1, r * 1.3, -r * 1.1, r * 1.2, r * 0.6);
    cairo_close_path(cr);
    fillStroke(cr, body, body.shade(0.5), 1.2);
    const bool lit = (c.frame() / 3) % 2 == 0;
    cairo_arc(cr, 0, -r * 0.2, r * 0.3, 0, 2 * M_PI);
    setColor(cr, lit ? Color::hex("#ff2a2a") : Color::hex("#5a1010"));
    cairo_fill(cr);
  } else {
    ellipse(cr, 0, 0, r * 0.8, r);
    fillStroke(cr, body, body.shade(0.4), 1.2);
    cairo_rectangle(cr, -r * 0.35, -r * 1.35, r * 0.7, r * 0.45);
    setColor(cr, Color::hex("#888888"));
    cairo_fill(cr);
    setColor(cr, body.shade(0.6));
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, -r * 0.8, 0);
    cairo_line_to(cr, r * 0.8, 0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A missile seen from above the road, nose down; "dive" makes the last frames grow toward the car.
void missile(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const double s = c.flag("dive") ? 0.6 + 0.4 * t : 0.9;
  const double cx = c.w / 2, cy = c.h / 2;
  const double L = c.h * 0.7 * s, W = c.w * 0.22 * s;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // exhaust
  const double flick = 0.7 + 0.3 * std::sin(c.frame() * 2.1);
  cairo_move_to(cr, -W * 0.4, -L / 2);
  cairo_line_to(cr, 0, -L / 2 - L * 0.35 * flick);
  cairo_line_to(cr, W * 0.4, -L / 2);
  setColor(cr, Color::hex("#ffa020"), 0.9);
  cairo_fill(cr);
  roundRect(cr, -W / 2, -L / 2, W, L, W / 2);
  fillStroke(cr, c.color("color", "#d8d8dc"), Color::hex("#505058"), 1.2);
  cairo_move_to(cr, -W / 2, L * 0.25);
  cairo_line_to(cr, 0, L / 2 + W * 0.6);
  cairo_line_to(cr, W / 2, L * 0.25);
  setColor(cr, Color::hex("#d02828"));
  cairo_fill(cr);
  for (double sgn : {-1.0, 1.0}) {  // fins
    cairo_move_to(cr, sgn * W / 2, -L / 2 + 2);
    cairo_line_to(cr, sgn * W * 1.1, -L / 2 - 4);
    cairo_line_to(cr, sgn * W / 2, -L / 2 + L * 0.25);
    setColor(cr, Color::hex("#707078"));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A target marker: a turning crosshair; "ready" blinks instead.
void crosshair(Canvas& c) {
  cairo_t* cr = c.cr;
  const double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 - 2;
  const Color col = c.color("color", "#ff3030");
  const double a = c.loop() * M_PI / 2;
  const double alpha = c.flag("blink") ? (c.frame() % 2 ? 0.35 : 1.0) : 1.0;
  cairo_set_line_width(cr, std::max(2.0, R * 0.1));
  setColor(cr, col, alpha);
  // a rim lies around a button and keeps its middle clear for the button's words
  const bool rim = c.flag("rim");
  // `lit` fills the rim with a see-through glow of its colour: laid over a dull button, it lights it.
  // Its thicker rim and marks keep within the glow's edge, inside the picture's inner circle.
  const bool lit = rim && c.flag("lit");
  const double rimR = R * (lit   ? 0.84
                           : rim ? 0.88
                                 : 0.75),
               markIn = lit   ? 0.7
                        : rim ? 0.76
                              : 0.45,
               markOut = lit ? 0.86 : 1.0;
  if (lit) {
    cairo_arc(cr, cx, cy, rimR, 0, 2 * M_PI);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, R * 0.3, cx, cy, rimR);
    cairo_pattern_add_color_stop_rgba(glow, 0, col.r, col.g, col.b, 0.15);
    cairo_pattern_add_color_stop_rgba(glow, 1, col.r, col.g, col.b, 0.7);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    setColor(cr, col, alpha);
    cairo_set_line_width(cr, 3);
  }
  cairo_arc(cr, cx, cy, rimR, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    const double ang = a + k * M_PI / 2;
    cairo_move_to(cr, cx + std::cos(ang) * R * markIn, cy + std::sin(ang) * R * markIn);
    cairo_line_to(cr, cx + std::cos(ang) * R * markOut, cy + std::sin(ang) * R * markOut);
  }
  cairo_stroke(cr);
  if (rim) return;
  cairo_arc(cr, cx, cy, R * 0.1, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Speed streaks rushing downward; "wall" puts them to one side.
void streaks(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#ffffff");
  const int n = static_cast<int>(c.num("count", 10));
  cairo_set_line_width(cr, c.num("width", 2));
  for (int i = 0; i < n; ++i) {
    const double x = c.w * hashNoise(i * 3 + 1);
    const double p = std::fmod(c.loop() + hashNoise(i), 1.0);
    const double y = p * c.h * 1.3 - c.h * 0.15, len = c.h * (0.1 + 0.15 * hashNoise(i + 9));
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + len);
    setColor(cr, col, 0.35 + 0.5 * hashNoise(i + 4));
    cairo_stroke(cr);
  }
}

// The item box: a wooden crate with a question mark that drops in, bounces and blinks before it goes.
void itemBoxInto(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const int n = c.frames();
  const double drop = n > 1 ? std::max(0.0, 1 - c.frame() / 6.0) : 0;
  const double bounce = std::fabs(std::sin(c.frame() * 0.6)) * 3 * (1 - t);
  const double s = std::min(c.w, c.h) * 0.8;
  const double x = (c.w - s) / 2, y = (c.h - s) / 2 - drop * c.h * 0.4 - bounce;
  const bool blink = n > 1 && c.frame() >= n - 4 && c.frame() % 2;
  const Color wood = c.color("color", "#c8862f");
  ellipse(cr, c.w / 2, c.h / 2 + s * 0.48, s * 0.45 * (1 - drop * 0.5), s * 0.1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  roundRect(cr, x, y, s, s, s * 0.1);
  fillStroke(cr, wood, wood.shade(0.45), 2);
  setColor(cr, wood.shade(0.7));
  cairo_set_line_width(cr, s * 0.06);
  cairo_move_to(cr, x + s * 0.1, y + s * 0.1);
  cairo_line_to(cr, x + s * 0.9, y + s * 0.9);
  cairo_stroke(cr);
  const Color outline = Color::hex("#5a3000");
  drawText(cr, c.str("mark", "?"), x, y, s, s, s * 0.7, blink ? Color::hex("#ffffff") : Color::hex("#ffe14a"), "en",
           true, &outline, false);
}

void itemBox(Canvas& c) {
  if (!drawPlaced(c, itemBoxInto)) itemBoxInto(c);
}

// The item box breaking apart: planks flying out and fading.
void boxBreak(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.t();
  const Color wood = c.color("color", "#c8862f");
  for (int i = 0; i < 8; ++i) {
    const double ang = i * M_PI / 4 + 0.3;
    const double d = std::min(c.w, c.h) * 0.45 * t;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2 + std::cos(ang) * d, c.h / 2 + std::sin(ang) * d);
    cairo_rotate(cr, ang + t * 5);
    cairo_rectangle(cr, -6, -2.5, 12, 5);
    setColor(cr, wood, 1 - t);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (t < 0.5)
    radial(cr, c.w / 2, c.h / 2, c.w * 0.4 * (0.5 + t), Color{1, 0.95, 0.6, 0.8 * (1 - 2 * t)}, Color{1, 1, 1, 0});
}

// A soft glow that pulses (golden aura, light beams).
void glow(Canvas& c) {
  const Color col = c.color("color", "#ffd84a");
  const double p = 0.6 + 0.4 * std::sin(c.loop() * 2 * M_PI);
  radial(c.cr, c.w / 2, c.h / 2, std::min(c.w, c.h) / 2 * (0.8 + 0.2 * p), col.withAlpha(0.85 * p), col.withAlpha(0));
}

// A turning highlight behind a window's item: rays from the middle that fade out before the
// picture's round edge, so the light keeps to that circle whatever angle it is turned to.
void rays(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#ffe14a");
  const double cx = c.w / 2, cy = c.h / 2, R = std::min(c.w, c.h) / 2 - 1;
  const int count = std::max(3, static_cast<int>(c.num("count", 12)));
  const double half = M_PI / count * 0.45;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * M_PI * i / count;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, R, a - half, a + half);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 0.6, col.r, col.g, col.b, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  radial(cr, cx, cy, R * 0.7, col.withAlpha(0.6), col.withAlpha(0));
}

// A car's ground shadow: a soft dark oval along the picture's foot, `ry` high, the picture's width.
void groundShadow(Canvas& c) {
  const Color col = c.color("color", "#00000070");
  const double ry = c.num("ry", 8), rx = c.w / 2 - 2;
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, c.w / 2, c.h - ry - 1);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, col.a);
  cairo_pattern_add_color_stop_rgba(g, 0.7, col.r, col.g, col.b, col.a * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A pick-up: an icon (wrench, nitro bottle, gun) that floats and spins toward its catch.
void pickup(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string icon = c.str("icon", "wrench");
  const double bob = c.frames() > 1 ? std::sin(c.loop() * 2 * M_PI) * c.h * 0.06 : 0;
  const double cx = c.w / 2, cy = c.h / 2 + bob, R = std::min(c.w, c.h) * 0.42;
  radial(cr, cx, cy, R * 1.1, Color::hex("#ffffff").withAlpha(0.55), Color{1, 1, 1, 0});
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (icon == "wrench") {
    cairo_rotate(cr, -M_PI / 4);
    roundRect(cr, -R * 0.15, -R * 0.6, R * 0.3, R * 1.3, 3);
    setColor(cr, Color::hex("#9aa4ad"));
    cairo_fill(cr);
    cairo_arc(cr, 0, -R * 0.7, R * 0.32, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, -R * 0.1, -R * 1.05, R * 0.2, R * 0.35);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_arc(cr, R * 0.45, R * 0.45, R * 0.32, 0, 2 * M_PI);
    setColor(cr, Color::hex("#2ec45a"));
    cairo_fill(cr);
    cairo_rectangle(cr, R * 0.38, R * 0.25, R * 0.14, R * 0.4);
    cairo_rectangle(cr, R * 0.25, R * 0.38, R * 0.4, R * 0.14);
    setColor(cr, Color::hex("#ffffff"));
    cairo_fill(cr);
  } else if (icon == "nitro") {
    roundRect(cr, -R * 0.3, -R * 0.6, R * 0.6, R * 1.3, R * 0.2);
    fillStroke(cr, Color::hex("#2a7be0"), Color::hex("#0a2a60"), 1.5);
    cairo_rectangle(cr, -R * 0.12, -R * 0.85, R * 0.24, R * 0.3);
    setColor(cr, Color::hex("#c0c0c8"));
    cairo_fill(cr);
    drawText(cr, "N", -R * 0.3, -R * 0.3, R * 0.6, R * 0.7, R * 0.55, Color::hex("#ffffff"), "en", true, nullptr,
             false);
  } else {
    roundRect(cr, -R * 0.8, -R * 0.2, R * 1.6, R * 0.35, 3);
    setColor(cr, Color::hex("#30343a"));
    cairo_fill(cr);
    roundRect(cr, -R * 0.2, 0, R * 0.35, R * 0.6, 3);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

void registerEffects(Painter& p) {
  p.add("coin", coin);
  p.add("explosion", explosion);
  p.add("sparks", sparks);
  p.add("smoke", smoke);
  p.add("flame", flame);
  p.add("muzzle", muzzle);
  p.add("shell", shell);
  p.add("debris", debris);
  p.add("grenade", grenade);
  p.add("missile", missile);
  p.add("crosshair", crosshair);
  p.add("streaks", streaks);
  p.add("itemBox", itemBox);
  p.add("boxBreak", boxBreak);
  p.add("glow", glow);
  p.add("rays", rays);
  p.add("groundShadow", groundShadow);
  p.add("pickup", pickup);
}

}  // namespace artgen
