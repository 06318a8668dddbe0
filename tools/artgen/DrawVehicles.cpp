// Cars seen from behind: the player's models in their three looks, enemy cars, the two-wheeler,
// bosses, tyres, the helicopter and the car-mounted weapons.
#include <cmath>

#include "Painter.h"

namespace artgen {
namespace {

// The numbers are shares or pixel radii, so one style fits a canvas of another size. tyreClip and
// bossCar start from these initial values, while playerCar and enemyCar fill the struct through
// carStyle.
struct CarStyle {
  Color body, accent, glass;
  double roof = 0.62;    // roof width as a share of the body
  double height = 0.62;  // body height as a share of the canvas
  double round = 14;
  bool spoiler = false, stripe = false, beacon = false, box = false, sign = false;
};

// Reads one entry of a style table, and a field the entry leaves out takes the default given here.
// The defaults for roof, height and round repeat those in CarStyle, so a change to one place needs
// the same change in the other.
CarStyle carStyle(const Canvas& c, const char* table, const std::string& key) {
  const Json& s = c.style(table, key);
  CarStyle st;
  st.body = Color::hex(s.value("body", std::string("#c83a32")));
  st.accent = Color::hex(s.value("accent", std::string("#f4f4f4")));
  st.glass = Color::hex(s.value("glass", std::string("#5d7fa0")));
  st.roof = s.value("roof", 0.62);
  st.height = s.value("height", 0.62);
  st.round = s.value("round", 14.0);
  st.spoiler = s.value("spoiler", false);
  st.stripe = s.value("stripe", false);
  st.beacon = s.value("beacon", false);
  st.box = s.value("box", false);
  st.sign = s.value("sign", false);
  return st;
}

// Geometry shared by every layer of one car so that the layers stack into one car.
struct CarFrame {
  // All in canvas pixels with y growing downwards, so roofTop is a smaller number than bodyTop,
  // and bodyTop smaller than bodyBottom.
  double w, h, bodyL, bodyR, bodyTop, bodyBottom, roofL, roofR, roofTop, winTop, winBottom;
};

// Works from the ground up: bodyBottom is fixed, bodyTop comes from it, roofTop from bodyTop and
// the window from both. A 200 by 200 canvas with the default style gives bodyL 12, bodyR 188,
// bodyBottom 172, bodyTop 103.8, roofL 45.4, roofR 154.6, roofTop 56.7, winTop 66.7 and winBottom
// 101.8. The style moves the roof, window and bodyTop, but not bodyL, bodyR or bodyBottom.
CarFrame carFrame(double w, double h, const CarStyle& st) {
  CarFrame f;
  f.w = w;
  f.h = h;
  f.bodyL = w * 0.06;
  f.bodyR = w * 0.94;
  f.bodyBottom = h * 0.86;
  f.bodyTop = f.bodyBottom - h * st.height * 0.55;
  const double roofW = (f.bodyR - f.bodyL) * st.roof;
  f.roofL = w / 2 - roofW / 2;
  f.roofR = w / 2 + roofW / 2;
  f.roofTop = f.bodyTop - h * st.height * 0.38;
  f.winTop = f.roofTop + h * 0.05;
  f.winBottom = f.bodyTop - h * 0.01;
  return f;
}

// Turns a style colour into its colour for one look. A look other than "tunnel" or "broken", such
// as "normal", gives the colour back unchanged. The mixing colours take over the alpha of the
// colour passed in.
Color lookColor(const Color& c, const std::string& look) {
  if (look == "tunnel") return c.shade(0.28).mix(Color{0.05, 0.08, 0.2, c.a}, 0.35);
  if (look == "broken") return c.mix(Color{0.35, 0.33, 0.3, c.a}, 0.55).shade(0.8);
  return c;
}

void windowPath(cairo_t* cr, const CarFrame& f) {
  const double inset = (f.roofR - f.roofL) * 0.08;
  cairo_move_to(cr, f.roofL + inset, f.winTop);
  cairo_line_to(cr, f.roofR - inset, f.winTop);
  cairo_line_to(cr, f.roofR + (f.bodyR - f.roofR) * 0.25, f.winBottom);
  cairo_line_to(cr, f.roofL - (f.roofL - f.bodyL) * 0.25, f.winBottom);
  cairo_close_path(cr);
}

// Six rays leave the centre 1.07 radians apart, which is nearly a full circle. Each has a kink at
// r and ends at 1.3 r, so a caller should allow for that larger reach. The angles are fixed, so a
// crack has the same shape on every run.
void crack(cairo_t* cr, double x, double y, double r) {
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 6; ++i) {
    const double a = i * 1.07 + 0.3;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    cairo_line_to(cr, x + r * 1.3 * std::cos(a + 0.3), y + r * 1.3 * std::sin(a + 0.3));
  }
  cairo_stroke(cr);
}

// The shell of the car: roof pillars, boot and lower body, with the rear window left open.
void drawBody(cairo_t* cr, const CarFrame& f, const CarStyle& st, const std::string& look, int seed) {
  const Color body = lookColor(st.body, look);
  const Color edge = body.shade(0.55);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_path(cr);
  // greenhouse
  cairo_move_to(cr, f.roofL, f.roofTop);
  cairo_line_to(cr, f.roofR, f.roofTop);
  // The greenhouse meets the body 35% of the way in from the body's side, further out than the
  // window's bottom corner. On the 200 pixel default car that is x 176.3 against 162.9, which
  // leaves a pillar about 13 pixels wide at its foot.
  cairo_line_to(cr, f.bodyR - (f.bodyR - f.roofR) * 0.35, f.bodyTop);
  cairo_line_to(cr, f.bodyL + (f.roofL - f.bodyL) * 0.35, f.bodyTop);
  cairo_close_path(cr);
  roundRect(cr, f.bodyL, f.bodyTop, f.bodyR - f.bodyL, f.bodyBottom - f.bodyTop, st.round);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  verticalGradient(cr, f.roofTop, f.bodyBottom, body.shade(1.25), body.shade(0.8));
  // Keeps the path, so the outline below is stroked along the very shape just filled.
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // cut the rear window out so the interior and the crew show through
  cairo_save(cr);
  // CLEAR erases to transparent whatever the source colour is. The save and restore around it
  // matter: with the operator left on CLEAR, all later drawing would erase too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  windowPath(cr, f);
  cairo_fill(cr);
  cairo_restore(cr);
  // The fill above used up the path, and cairo_restore does not bring a path back, so the frame
  // around the hole needs it built again.
  windowPath(cr, f);
  setColor(cr, edge);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // boot lid line and plate recess
  const double bootY = f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.42;
  cairo_move_to(cr, f.bodyL + 8, bootY);
  cairo_line_to(cr, f.bodyR - 8, bootY);
  setColor(cr, edge, 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (st.stripe) {
    // This rectangle becomes the clip, a band 14% of the canvas wide. The fill then covers the
    // lower body and the strip of roof above the window, so the stripe skips the window and does
    // not paint over the hole cut earlier.
    cairo_rectangle(cr, f.w / 2 - f.w * 0.07, f.roofTop, f.w * 0.14, f.bodyBottom - f.roofTop);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    roundRect(cr, f.bodyL, f.bodyTop, f.bodyR - f.bodyL, f.bodyBottom - f.bodyTop, st.round);
    cairo_rectangle(cr, f.roofL, f.roofTop, f.roofR - f.roofL, f.winTop - f.roofTop);
    setColor(cr, lookColor(st.accent, look), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (st.spoiler) {
    // The wing ends one pixel above bodyTop and is drawn after the window was cut, so it hides the
    // lowest part of the opening.
    roundRect(cr, f.bodyL - 2, f.bodyTop - 8, f.bodyR - f.bodyL + 4, 7, 3);
    fillStroke(cr, lookColor(st.accent, look).shade(0.7), edge, 1.5);
  }
  if (st.box) {
    // The box is 0.09 of the height but starts only 0.08 above the roof, so it overlaps the roof
    // by 0.01 and no gap shows between them.
    roundRect(cr, f.roofL - 4, f.roofTop - f.h * 0.08, f.roofR - f.roofL + 8, f.h * 0.09, 4);
    fillStroke(cr, lookColor(st.accent, look), edge, 1.5);
  }
  // highlight
  cairo_move_to(cr, f.bodyL + 10, f.bodyTop + 5);
  cairo_line_to(cr, f.bodyR - 10, f.bodyTop + 5);
  cairo_set_source_rgba(cr, 1, 1, 1, look == "tunnel" ? 0.08 : 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (look == "broken") {
    // dents, soot and a hanging boot lid
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.55);
    for (int i = 0; i < 5; ++i) {
      // Multiplying by 7 modulo 5 visits all five columns once, so no two dents share a column.
      // With seed 0 the columns are 0, 2, 4, 1, 3, or 0.15, 0.49, 0.83, 0.32 and 0.66 of the body
      // width, while the rows run 0, 3, 2, 1, 0. Another seed starts the same cycle elsewhere.
      const double x = f.bodyL + (f.bodyR - f.bodyL) * (0.15 + 0.17 * ((i * 7 + seed) % 5));
      const double y = f.bodyTop + (f.bodyBottom - f.bodyTop) * (0.2 + 0.15 * ((i * 3 + seed) % 4));
      cairo_arc(cr, x, y, 4 + (i % 3) * 2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_move_to(cr, f.bodyL + 6, bootY + 4);
    cairo_line_to(cr, f.w * 0.45, bootY - 3);
    cairo_line_to(cr, f.w * 0.62, bootY + 6);
    cairo_line_to(cr, f.bodyR - 6, bootY);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.08, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// Fills the shape that drawBody leaves open, so this layer belongs beneath the body. The seats are
// not clipped to the window and rely on the roof being wide enough: on the 200 pixel default car
// the left seat starts at x 52, and the window's edge at the seat's top is at about 45.
void drawInterior(cairo_t* cr, const CarFrame& f, const CarStyle& st, const std::string& look) {
  Color glass = lookColor(st.glass, look);
  windowPath(cr, f);
  verticalGradient(cr, f.winTop, f.winBottom, glass.shade(1.3), glass.shade(0.75));
  cairo_fill(cr);
  // seat backs and headrests
  const Color seat = lookColor(Color::hex("#3a2d28"), look);
  for (double sx : {0.36, 0.64}) {
    // Each seat back is a fifth of the canvas wide and stands on the window's lower edge, filling
    // the bottom 45% of the glass.
    roundRect(cr, f.w * sx - f.w * 0.1, f.winBottom - (f.winBottom - f.winTop) * 0.45, f.w * 0.2,
              (f.winBottom - f.winTop) * 0.45, 4);
    setColor(cr, seat);
    cairo_fill(cr);
  }
  if (look == "broken") {
    crack(cr, f.w * 0.58, (f.winTop + f.winBottom) / 2, (f.winBottom - f.winTop) * 0.45);
  }
  // glare
  cairo_move_to(cr, f.roofL + 10, f.winBottom - 3);
  cairo_line_to(cr, f.roofL + 24, f.winTop + 3);
  cairo_set_source_rgba(cr, 1, 1, 1, look == "tunnel" ? 0.05 : 0.3);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Tail lights, bumper and plate: the widest layer, whose width bounds the steering.
void drawLights(cairo_t* cr, const CarFrame& f, const CarStyle& st, const std::string& look) {
  const double y = f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.52;
  const double lh = (f.bodyBottom - f.bodyTop) * 0.2;
  const double lw = (f.bodyR - f.bodyL) * 0.22;
  Color lamp = look == "broken" ? Color::hex("#5a1d18") : Color::hex("#ff3a2a");
  for (int side = 0; side < 2; ++side) {
    const double x = side ? f.bodyR - lw - 2 : f.bodyL + 2;
    if (look == "tunnel") {
      // The glow fades from the lamp's centre to nothing at radius lw. It is drawn before the
      // lamp, which would otherwise be tinted by it.
      cairo_pattern_t* g = cairo_pattern_create_radial(x + lw / 2, y + lh / 2, 1, x + lw / 2, y + lh / 2, lw);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.25, 0.2, 0.9);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.1, 0.1, 0);
      cairo_set_source(cr, g);
      cairo_arc(cr, x + lw / 2, y + lh / 2, lw, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    roundRect(cr, x, y, lw, lh, 3);
    fillStroke(cr, lamp, lamp.shade(0.5), 1.2);
    // The amber part takes the 38% of the lamp nearest the car's middle: the right end of the left
    // lamp and the left end of the right lamp.
    roundRect(cr, x + (side ? 0 : lw * 0.62), y + 2, lw * 0.38, lh - 4, 2);
    setColor(cr, Color::hex(look == "broken" ? "#6b5a3a" : "#ffb13a"));
    cairo_fill(cr);
    if (look == "broken" && side == 1) crack(cr, x + lw / 2, y + lh / 2, lh * 0.8);
  }
  // bumper across the whole width
  const Color bumper = lookColor(Color::hex("#2b2b2e"), look == "broken" ? "normal" : look);
  // With a line one pixel wide, the half pixel inset puts the stroke's outer edge exactly on the
  // canvas sides, so the layer spans the full width without being cut.
  roundRect(cr, 0.5, f.bodyBottom - 10, f.w - 1, 12, 5);
  fillStroke(cr, bumper, bumper.shade(0.5), 1);
  // plate
  roundRect(cr, f.w / 2 - f.w * 0.13, y + lh * 0.2, f.w * 0.26, lh * 1.1, 2);
  fillStroke(cr, lookColor(Color::hex("#f5f1de"), look), Color::hex("#333333"), 1);
  (void)st;
}

// Draws both tyres over whatever is already on the canvas. phase moves the tread down in units of
// one line gap, a quarter of the tyre's height, and wide multiplies the tyre's width.
void drawTyres(cairo_t* cr, const CarFrame& f, double phase, bool dark, double wide) {
  const double tw = f.w * 0.17 * wide, th = f.h * 0.16;
  // Three quarters of the tyre lie above the body's lower edge and one quarter shows below it.
  const double y = f.bodyBottom - th * 0.75;
  for (int side = 0; side < 2; ++side) {
    // Both tyres stick out of the body by a tenth of their own width, so a wider tyre grows mostly
    // inwards.
    const double x = side ? f.bodyR - tw * 0.9 : f.bodyL - tw * 0.1;
    roundRect(cr, x, y, tw, th, 4);
    setColor(cr, dark ? Color::hex("#070709") : Color::hex("#1d1d20"));
    cairo_fill(cr);
    // The clip keeps the tread inside the rounded tyre. It has to be undone before the second
    // side, because clips intersect and the other tyre would come out empty.
    cairo_save(cr);
    roundRect(cr, x, y, tw, th, 4);
    cairo_clip(cr);
    setColor(cr, dark ? Color::hex("#151520") : Color::hex("#4a4a50"));
    cairo_set_line_width(cr, 2);
    for (int k = -1; k < 6; ++k) {
      const double ty = y + (k + phase) * th / 4;
      cairo_move_to(cr, x, ty);
      cairo_line_to(cr, x + tw, ty + 3);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// Draws one layer per call, chosen by "part". The layers fit together because they share the frame
// worked out from the same canvas size and style; a part not listed here draws nothing. The model
// number also serves as the seed for the dents.
void playerCar(Canvas& c) {
  const int model = static_cast<int>(c.num("model", 1));
  const CarStyle st = carStyle(c, "cars", std::to_string(model));
  const CarFrame f = carFrame(c.w, c.h, st);
  const std::string part = c.str("part", "bonnet");
  const std::string look = c.str("look", "normal");
  cairo_t* cr = c.cr;
  if (part == "bonnet") {
    drawBody(cr, f, st, look, model);
  } else if (part == "in") {
    drawInterior(cr, f, st, look);
  } else if (part == "light") {
    drawLights(cr, f, st, look);
  } else if (part == "flash") {
    // a beacon flash over the roof, pulsing with the frame
    const double a = 0.5 + 0.5 * std::cos(c.loop() * 2 * M_PI);
    // With a beacon, odd frames are blue and even frames red; a car without one gets a pale yellow
    // light.
    const Color beam =
        st.beacon ? (c.frame() % 2 ? Color::hex("#3a6bff") : Color::hex("#ff3030")) : Color::hex("#fff3b0");
    for (double sx : {0.3, 0.7}) {
      cairo_pattern_t* g = cairo_pattern_create_radial(c.w * sx, f.roofTop, 1, c.w * sx, f.roofTop, c.w * 0.3);
      cairo_pattern_add_color_stop_rgba(g, 0, beam.r, beam.g, beam.b, 0.95 * (0.4 + 0.6 * a));
      // The alpha of zero at the rim is needed because cairo carries a gradient's last colour on
      // beyond its radius, and the paint below covers the whole canvas.
      cairo_pattern_add_color_stop_rgba(g, 1, beam.r, beam.g, beam.b, 0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      cairo_pattern_destroy(g);
    }
  }
}

// A default style is enough here: drawTyres uses the canvas size and the body's sides and bottom,
// none of which depend on the style. So one tyre clip lines up with any car drawn on a canvas of
// the same size.
void tyreClip(Canvas& c) {
  CarStyle st;
  const CarFrame f = carFrame(c.w, c.h, st);
  drawTyres(c.cr, f, c.loop() * 4, c.flag("dark"), c.num("wide", 1.0));
}

// The enemy car group, the lucky car and the arrest car; the stem's style picks colours and shape.
void enemyCar(Canvas& c) {
  const std::string key = c.str("type", "1");
  CarStyle st = carStyle(c, "enemies", key);
  const std::string part = c.str("part", "body");
  const bool broken = c.flag("broken");
  const std::string look = broken ? "broken" : "normal";
  const CarFrame f = carFrame(c.w, c.h, st);
  cairo_t* cr = c.cr;
  if (part == "body") {
    // Makes a dent seed from a key that may not be a number. The leading zero lets stoi succeed on
    // any text, and three characters at most keep it in range: "12" becomes "012" and gives 12 % 7
    // = 5, while "lucky" becomes "0luc" and gives 0.
    std::string digits("0");
    digits.append(key, 0, 3);
    drawBody(cr, f, st, look, std::stoi(digits) % 7);
    // The tyres come after the body and lie over its lower edge; phase 0 makes them stand still in
    // this layer.
    drawTyres(cr, f, 0, false, 1);
    const Json& s = c.style("enemies", key);
    const std::string word = s.value("word", std::string());
    if (!word.empty()) {
      // the livery's word across the boot
      const double y = f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.04;
      drawText(cr, word, f.bodyL + 14, y, f.bodyR - f.bodyL - 28, (f.bodyBottom - f.bodyTop) * 0.3, 11,
               lookColor(st.accent, look), "en", true, nullptr, false);
    }
    if (s.value("lightbar", false)) {
      // the roof light bar: red on the left, blue on the right
      const double bw = (f.roofR - f.roofL) * 0.7, bh = c.h * 0.05;
      // The bar's lower edge rests on the roof line, and its two halves meet at the car's middle.
      const double x = c.w / 2 - bw / 2, y = f.roofTop - bh;
      roundRect(cr, x, y, bw / 2, bh, 2);
      setColor(cr, lookColor(Color::hex("#ff2a2a"), look));
      cairo_fill(cr);
      roundRect(cr, x + bw / 2, y, bw / 2, bh, 2);
      setColor(cr, lookColor(Color::hex("#2a5aff"), look));
      cairo_fill(cr);
    }
  } else if (part == "in") {
    drawInterior(cr, f, st, look);
  } else if (part == "light") {
    drawLights(cr, f, st, look);
  } else if (part == "box") {
    // the back box: a cargo crate or a barred cage on the roof
    const double bw = (f.roofR - f.roofL) * 1.15, bh = c.h * 0.2;
    // The crate reaches 60% of its height above the roof line and hangs 40% below it, and at 1.15
    // times the roof's width it stands out at both sides.
    const double x = c.w / 2 - bw / 2, y = f.roofTop - bh * 0.6;
    Color crate = lookColor(st.accent, look);
    roundRect(cr, x, y, bw, bh, 3);
    fillStroke(cr, crate, crate.shade(0.5), 2);
    setColor(cr, crate.shade(0.6));
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, x + bw * i / 4, y + 2);
      cairo_line_to(cr, x + bw * i / 4, y + bh - 2);
    }
    cairo_stroke(cr);
    if (broken) crack(cr, x + bw * 0.3, y + bh / 2, bh * 0.6);
  }
}

// Bosses: armoured trucks; bigger, with armour plates and rivets; the colour bosses carry a colour band.
void bossCar(Canvas& c) {
  const int type = static_cast<int>(c.num("type", 101));
  const bool colour = type >= 1000;
  // Types from 1000 up are colour bosses and the rest count from 100, so 101 and 1001 both give n
  // = 1. This n then decides colour, proportions, kind and dents.
  const int n = colour ? type - 1000 : type - 100;
  const Json& table = c.manifest.styles.value("bossColors", Json::array());
  CarStyle st;
  // n counts from 1, hence the minus one, and the table repeats when it runs out: with five
  // colours, n = 6 gives index 0 again. An empty table falls back to grey.
  st.body = table.empty() ? Color::hex("#555555") : Color::hex(table[(n - 1) % table.size()].get<std::string>());
  st.accent = colour ? Color::hex("#ffd23a") : Color::hex("#2c2c30");
  st.glass = Color::hex("#3b4a5a");
  // Varies the trucks without a style entry for each. For type 107, n is 7, so the roof is 0.55 +
  // 0.04 = 0.59, the corner radius below is 6 + 9 = 15 and the kind is 3.
  st.roof = 0.55 + 0.02 * (n % 5);
  st.height = 0.7;
  st.round = 6 + (n % 4) * 3;
  st.box = false;
  const std::string part = c.str("part", "body");
  const bool broken = c.flag("broken");
  const std::string look = broken ? "broken" : "normal";
  const CarFrame f = carFrame(c.w, c.h, st);
  cairo_t* cr = c.cr;
  const int kind = n % 4;  // 0 armoured van, 1 tank, 2 monster truck, 3 limousine
  if (part == "body") {
    // The monster truck's tyres go on before the body, which then covers their upper part; the
    // other kinds get theirs at the end, over the body. The "wheels" flag leaves the tyres out in
    // both places.
    if (kind == 2 && !c.flag("wheels")) drawTyres(cr, f, 0, false, 1.7);
    drawBody(cr, f, st, look, n);
    if (colour) {
      // Painted before the armour plates, so the plates cover the two ends of the band.
      cairo_rectangle(cr, f.bodyL + 2, f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.3, f.bodyR - f.bodyL - 4, 8);
      setColor(cr, lookColor(Color::hex("#ffd23a"), look));
      cairo_fill(cr);
      star(cr, c.w / 2, f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.34, 9, 4, 5);
      setColor(cr, lookColor(Color::hex("#ff3a2a"), look));
      cairo_fill(cr);
    }
    if (kind == 1) {
      // a gun turret over the roof
      cairo_arc(cr, c.w / 2, f.roofTop + 6, c.w * 0.12, M_PI, 2 * M_PI);
      fillStroke(cr, lookColor(st.body.shade(0.8), look), Color::hex("#111111"), 1.5);
      cairo_rectangle(cr, c.w / 2 - 3, f.roofTop - c.w * 0.28, 6, c.w * 0.18);
      setColor(cr, Color::hex("#202022"));
      cairo_fill(cr);
    } else if (kind == 3) {
      // Ends 13 pixels above the body's bottom, clear of the bumper that drawLights starts at 10
      // pixels.
      cairo_rectangle(cr, f.bodyL, f.bodyBottom - 16, f.bodyR - f.bodyL, 3);
      setColor(cr, lookColor(Color::hex("#d8b060"), look));
      cairo_fill(cr);
    }
    // armour plates and rivets
    const double y0 = f.bodyTop + 6, y1 = f.bodyBottom - 14;
    for (int side = 0; side < 2; ++side) {
      const double x = side ? f.bodyR - 22 : f.bodyL + 6;
      roundRect(cr, x, y0, 16, y1 - y0, 3);
      fillStroke(cr, lookColor(st.accent, look), st.accent.shade(0.4), 1.5);
      for (int r = 0; r < 4; ++r) {
        // Spreads four rivets from 6 pixels below the plate's top to 6 above its bottom: on a
        // plate 60 high they sit at 6, 22, 38 and 54.
        cairo_arc(cr, x + 8, y0 + 6 + r * (y1 - y0 - 12) / 3, 1.8, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.9, 0.9, 0.9, 0.8);
        cairo_fill(cr);
      }
    }
    // boss number plate
    drawText(cr, std::to_string(type), f.w * 0.35, f.bodyBottom - 26, f.w * 0.3, 14, 11, Color::hex("#ffffff"), "en");
    if (!c.flag("wheels") && kind != 2) drawTyres(cr, f, 0, false, kind == 1 ? 1.6 : 1.2);
  } else if (part == "in") {
    drawInterior(cr, f, st, look);
  } else if (part == "light") {
    drawLights(cr, f, st, look);
  } else if (part == "box") {
    const double bw = (f.bodyR - f.bodyL) * 0.8, bh = c.h * 0.22;
    const double x = c.w / 2 - bw / 2, y = f.roofTop - bh * 0.5;
    roundRect(cr, x, y, bw, bh, 4);
    fillStroke(cr, lookColor(st.body.shade(0.7), look), Color::hex("#1a1a1a"), 2);
    // a roof gun turret
    cairo_arc(cr, c.w / 2, y + bh / 2, bh * 0.32, 0, 2 * M_PI);
    fillStroke(cr, lookColor(Color::hex("#3a3a3f"), look), Color::hex("#111111"), 1.5);
    cairo_rectangle(cr, c.w / 2 - 3, y - bh * 0.3, 6, bh * 0.6);
    setColor(cr, Color::hex("#202022"));
    cairo_fill(cr);
    if (broken) crack(cr, c.w / 2, y + bh / 2, bh * 0.7);
  }
}

// Big boss wheels and two-wheeler wheels: a turning tyre.
void wheelClip(Canvas& c) {
  cairo_t* cr = c.cr;
  const bool single = c.flag("single");
  const double tw = single ? c.w * 0.3 : c.w * 0.16, th = c.h * c.num("th", single ? 0.5 : 0.2);
  const double y = c.h * c.num("y", 0.72) - th / 2;
  // The pair keeps 3% of the width free at both sides: the right wheel's x has its own width taken
  // off so that it ends at 97%.
  std::vector<double> xs =
      single ? std::vector<double>{c.w / 2 - tw / 2} : std::vector<double>{c.w * 0.03, c.w * 0.97 - tw};
  for (double x : xs) {
    roundRect(cr, x, y, tw, th, 5);
    setColor(cr, Color::hex("#1b1b1e"));
    cairo_fill(cr);
    cairo_save(cr);
    roundRect(cr, x, y, tw, th, 5);
    cairo_clip(cr);
    setColor(cr, Color::hex("#55555c"));
    cairo_set_line_width(cr, 3);
    for (int k = -1; k < 6; ++k) {
      const double ty = y + (k + c.loop() * 2) * th / 4;
      cairo_move_to(cr, x, ty);
      cairo_line_to(cr, x + tw, ty + 4);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// The two-wheeler from behind: a police scooter with its rider's back; wheels and head are layers of their own.
void twoWheeler(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string part = c.str("part", "body");
  const double cx = c.w / 2;
  if (part == "body") {
    // handlebar with mirrors
    cairo_move_to(cr, cx - c.w * 0.38, c.h * 0.4);
    cairo_line_to(cr, cx + c.w * 0.38, c.h * 0.4);
    setColor(cr, Color::hex("#2a2a2e"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double sx : {-1.0, 1.0}) {
      cairo_arc(cr, cx + sx * c.w * 0.4, c.h * 0.34, 5, 0, 2 * M_PI);
      fillStroke(cr, Color::hex("#c8d8e8"), Color::hex("#2a2a2e"), 1.5);
    }
    // rider's back in a blue jacket
    roundRect(cr, cx - c.w * 0.24, c.h * 0.36, c.w * 0.48, c.h * 0.28, 10);
    verticalGradient(cr, c.h * 0.36, c.h * 0.64, Color::hex("#3a5ad0"), Color::hex("#1f3070"));
    cairo_fill(cr);
    drawText(cr, "POLICE", cx - c.w * 0.22, c.h * 0.44, c.w * 0.44, c.h * 0.1, 9, Color::hex("#ffffff"), "en", true,
             nullptr, false);
    // seat and rear body
    roundRect(cr, cx - c.w * 0.2, c.h * 0.6, c.w * 0.4, c.h * 0.08, 5);
    setColor(cr, Color::hex("#1a1a1a"));
    cairo_fill(cr);
    cairo_move_to(cr, cx - c.w * 0.22, c.h * 0.66);
    cairo_line_to(cr, cx + c.w * 0.22, c.h * 0.66);
    cairo_line_to(cr, cx + c.w * 0.14, c.h * 0.84);
    cairo_line_to(cr, cx - c.w * 0.14, c.h * 0.84);
    cairo_close_path(cr);
    fillStroke(cr, Color::hex("#f4f4f4"), Color::hex("#5a5a60"), 1.5);
  } else if (part == "light") {
    // Lamp and plate have fixed pixel sizes, and only their height on the canvas scales. Both
    // start within the rear body, which runs from 0.66 to 0.84 of the height.
    roundRect(cr, cx - 10, c.h * 0.7, 20, 8, 3);
    fillStroke(cr, Color::hex("#ff3a2a"), Color::hex("#7a1010"), 1);
    roundRect(cr, cx - 6, c.h * 0.77, 12, 6, 1);
    fillStroke(cr, Color::hex("#f5f1de"), Color::hex("#333333"), 1);
  }
}

void helicopter(Canvas& c) {
  cairo_t* cr = c.cr;
  const double cx = c.w / 2, cy = c.h * 0.5;
  // tail boom
  roundRect(cr, cx - 5, cy, 10, c.h * 0.45, 4);
  setColor(cr, Color::hex("#3d4a3a"));
  cairo_fill(cr);
  cairo_rectangle(cr, cx - c.w * 0.12, c.h * 0.9, c.w * 0.24, 5);
  cairo_fill(cr);
  // cabin
  cairo_save(cr);
  // A unit circle scaled to the cabin's half width and half height gives an ellipse. The restore
  // comes before fillStroke because the path survives it, while a stroke made under the scale
  // would have a stretched line width.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, c.w * 0.2, c.h * 0.24);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fillStroke(cr, Color::hex("#4f6148"), Color::hex("#1f271c"), 2);
  cairo_save(cr);
  cairo_translate(cr, cx, cy - c.h * 0.06);
  cairo_scale(cr, c.w * 0.12, c.h * 0.1);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, Color::hex("#9fd0e8"));
  cairo_fill(cr);
  // skids
  setColor(cr, Color::hex("#222222"));
  cairo_set_line_width(cr, 3);
  for (double sx : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + sx * c.w * 0.22, cy - c.h * 0.2);
    cairo_line_to(cr, cx + sx * c.w * 0.22, cy + c.h * 0.25);
  }
  cairo_stroke(cr);
  // rotor, turning with the frame
  const double a = c.loop() * M_PI;
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.75);
  for (int k = 0; k < 2; ++k) {
    const double ang = a + k * M_PI / 2;
    // The bars use shares of width and height separately, so their tips follow an ellipse that
    // stays inside a canvas that is not square.
    cairo_move_to(cr, cx - std::cos(ang) * c.w * 0.48, cy - std::sin(ang) * c.h * 0.45);
    cairo_line_to(cr, cx + std::cos(ang) * c.w * 0.48, cy + std::sin(ang) * c.h * 0.45);
  }
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 4, 0, 2 * M_PI);
  setColor(cr, Color::hex("#111111"));
  cairo_fill(cr);
}

// Sub-weapons mounted on the car's sides: a barrel that recoils with the frame.
void mountedGun(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string side = c.str("side", "L");
  const std::string gun = c.str("gun", "machinegun");
  const bool dark = c.flag("dark");
  const double x = side == "L" ? c.w * 0.08 : c.w * 0.92;
  const double y = c.h * 0.52;
  // Moves the gun up to 3 pixels down and up around its rest position, with a full swing per loop:
  // 3 at a quarter of the loop, -3 at three quarters. A clip of one frame stays at rest.
  const double recoil = c.frames() > 1 ? 3 * std::sin(c.loop() * 2 * M_PI) : 0;
  Color metal = Color::hex(gun == "shotgun"   ? "#6b4a2a"
                           : gun == "shield"  ? "#3a7bd5"
                           : gun == "grenade" ? "#4e6b2e"
                                              : "#4a4d55");
  if (dark) metal = metal.shade(0.3);
  roundRect(cr, x - 9, y - 12 + recoil, 18, 30, 4);
  fillStroke(cr, metal, metal.shade(0.4), 1.5);
  if (gun == "shield") {
    cairo_arc(cr, x, y - 6, 12, M_PI, 2 * M_PI);
    setColor(cr, Color::hex("#9fd3ff"), dark ? 0.3 : 0.7);
    cairo_fill(cr);
  } else {
    // The barrel reaches 2 pixels into the mount, so the two stay joined; both carry the same
    // recoil.
    roundRect(cr, x - 3, y - 34 + recoil, 6, 24, 2);
    setColor(cr, metal.shade(0.6));
    cairo_fill(cr);
    // The muzzle flash shows on even frames of a moving clip and is left out of stills and the
    // dark version.
    if (c.frames() > 1 && c.frame() % 2 == 0 && !dark) {
      star(cr, x, y - 38 + recoil, 8, 3, 6);
      setColor(cr, Color::hex("#ffd84a"), 0.9);
      cairo_fill(cr);
    }
  }
}

}  // namespace

// These names are what an image's draw field in the manifest must match; Generator::check reports
// an image whose name has no routine.
void registerVehicles(Painter& p) {
  p.add("car", playerCar);
  p.add("tyre", tyreClip);
  p.add("enemy", enemyCar);
  p.add("boss", bossCar);
  p.add("wheel", wheelClip);
  p.add("twoWheeler", twoWheeler);
  p.add("helicopter", helicopter);
  p.add("mountedGun", mountedGun);
}

}  // namespace artgen
