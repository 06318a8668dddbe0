// Screens' furniture: buttons with their words, windows and panels, icons, speech bubbles, gauges,
// text labels, text pages and overlays.
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "Painter.h"

namespace artgen {

void iconInto(Canvas& c);

const Color kInk = Color::hex("#3a2410");
const Color kWhite = Color::hex("#ffffff");

namespace {

// The icon `name` drawn into the square of side `size` at (x, y) of this picture.
void iconAt(Canvas& c, const std::string& name, double x, double y, double size) {
  Image sub = c.img;
  sub.params["icon"] = name;
  cairo_save(c.cr);
  cairo_translate(c.cr, x, y);
  Canvas ic{c.cr, size, size, sub, c.manifest};
  iconInto(ic);
  cairo_restore(c.cr);
}

// `caption` words right-aligned in `captionBox` [x, y, w, h] and a `captionIcon` at `captionIconAt`
// [x, y, size]: the start of a row that the game ends with a number written after the icon (or after
// the caption). `captionAfter` words left-aligned in `captionAfterBox` end the row: the unit of the
// number the game writes between the two. A row whose number never changes (a promotion's reward)
// ends with its `captionValue`, left-aligned in `captionValueBox` [x, y, w, h].
void caption(Canvas& c, const Color& ink) {
  const auto box = [&](const char* key, int i) { return c.img.params[key][i].get<double>(); };
  for (const auto& [key, at, align] :
       {std::tuple{"caption", "captionBox", 1.0}, {"captionAfter", "captionAfterBox", 0.0}}) {
    const std::string words = c.words(key);
    if (words.empty() || !c.img.params.contains(at)) continue;
    drawText(c.cr, words, box(at, 0), box(at, 1), box(at, 2), box(at, 3), box(at, 3) * 0.6, ink, c.lang(), true,
             nullptr, false, align);
  }
  if (const std::string icon = c.str("captionIcon"); !icon.empty() && c.img.params.contains("captionIconAt"))
    iconAt(c, icon, box("captionIconAt", 0), box("captionIconAt", 1), box("captionIconAt", 2));
  if (const std::string value = c.words("captionValue"); !value.empty() && c.img.params.contains("captionValueBox")) {
    const Color outline = ink.shade(0.5);
    drawText(c.cr, value, box("captionValueBox", 0), box("captionValueBox", 1), box("captionValueBox", 2),
             box("captionValueBox", 3), box("captionValueBox", 3) * 0.8, c.color("captionValueColor", "#ffe14a"),
             c.lang(), true, &outline, false, 0.0);
  }
}

// A button: a rounded, lit pill with its words; frame 1 of a two-frame button is the pressed or
// chosen state.
void button(Canvas& c) {
  cairo_t* cr = c.cr;
  // `inset` leaves a clear margin all round: the picture's middle is where the game centres what it
  // puts over the button
  if (const double inset = c.num("inset", 0); inset > 0) {
    Image inner = c.img;
    inner.params.erase("inset");
    cairo_save(cr);
    cairo_translate(cr, inset, inset);
    Canvas sub{cr, c.w - 2 * inset, c.h - 2 * inset, inner, c.manifest};
    button(sub);
    cairo_restore(cr);
    return;
  }
  // With `chosenColor` frame 1 is not a pressed look but the chosen one of a row of tabs: raised,
  // in its own bright colour, so the page shown reads at a glance.
  const bool chosen = c.frame() % 2 == 1 && !c.str("chosenColor").empty();
  const bool pressed = !chosen && (c.frame() % 2 == 1 || c.flag("pressed"));
  Color base = chosen ? c.color("chosenColor", "#f4a21e") : c.color("color", "#f4a21e");
  if (pressed) base = base.shade(0.75);
  const double r = std::min(c.w, c.h) * c.num("round", 0.3);
  roundRect(cr, 1, 3, c.w - 2, c.h - 4, r);
  setColor(cr, base.shade(0.5));
  cairo_fill(cr);
  roundRect(cr, 1, pressed ? 3 : 1, c.w - 2, c.h - 5, r);
  verticalGradient(cr, 0, c.h, base.shade(1.35), base);
  cairo_fill_preserve(cr);
  setColor(cr, base.shade(0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const std::string icon = c.str("icon");
  double tx = 4, tw = c.w - 8;
  if (!icon.empty() && c.img.params.contains("iconAt")) {
    // `iconAt` [x, y, size] stands the icon where the game writes its number beside it; the words
    // keep the whole width of their band
    const Json& at = c.img.params["iconAt"];
    iconAt(c, icon, at[0].get<double>(), at[1].get<double>(), at[2].get<double>());
  } else if (!icon.empty()) {
    const double s = c.h * 0.6;
    // `iconRight` stands the icon at the right end, leaving the left for what the game writes;
    // `iconX` stands it there, after a number the game writes at the left, and the words after it
    const bool right = c.flag("iconRight");
    const double ix = c.img.params.contains("iconX") ? c.num("iconX", 6) : right ? c.w - s - 6 : 6;
    iconAt(c, icon, ix, (c.h - s) / 2, s);
    tx = right ? 6 : ix + s + 2;
    tw = right ? c.w - s - 12 : c.w - tx - 4;
  }
  // a number the game writes onto the button keeps its end free of words (a price, a reward)
  const double padLeft = c.num("padLeft", 0), padRight = c.num("padRight", 0);
  tx += padLeft;
  tw -= padLeft + padRight;
  // with `textH` the words fill only the top band of that height: the game writes below it
  const double band = std::min(c.h - 5, c.num("textH", c.h - 5));
  // `textSize` sets the letters' size on a low button, whose words would otherwise be small
  const double size = c.num("textSize", band < c.h - 5 ? band * 0.8 : c.h * 0.42);
  const Color text = c.color("textColor", "#ffffff");
  const Color outline = base.shade(0.4);
  // `tight` lets the letters fill the band: their line's blank above and below may pass its edges
  const double top = pressed ? 3 : 1, slack = c.flag("tight") ? band / 4 : 0;
  drawText(cr, c.label(), tx, top - slack, tw, band + 2 * slack, size, text, c.lang(), true, &outline);
}

// A window or panel: a framed board with a title strip and optional body text.
void panel(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color frame = c.color("color", "#6b4a2a");
  const Color fill = c.color("fill", "#fff6e0");
  const double r = std::min(12.0, std::min(c.w, c.h) * 0.1);
  roundRect(cr, 1, 1, c.w - 2, c.h - 2, r);
  fillStroke(cr, frame, frame.shade(0.5), 2);
  roundRect(cr, 6, 6, c.w - 12, c.h - 12, r * 0.7);
  // a hollow frame leaves its inside clear, to lie over what it frames
  if (c.flag("hollow")) cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // `inset` [x, y, w, h]: a dark board inside the window where the game writes white rows on it
  if (c.img.params.contains("inset")) {
    const Json& b = c.img.params["inset"];
    roundRect(cr, b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>(), 8);
    fillStroke(cr, c.color("insetColor", "#2a3440"), frame.shade(0.8), 1.5);
  }
  // a window's words come only from its "label": a bare frame shows none
  const std::string title = c.img.params.contains("label") ? c.label() : std::string();
  const std::string body = c.words("body");
  const double titleH = std::min(34.0, c.h * 0.3);
  if (c.flag("titleBar")) {
    roundRect(cr, 6, 6, c.w - 12, titleH, r * 0.7);
    setColor(cr, frame.shade(1.3));
    cairo_fill(cr);
  }
  if (!title.empty()) {
    const bool bar = c.flag("titleBar");
    const Color outline = frame.shade(0.5);
    // a title bar carries its words at the top; a plain board centres them
    // `titleH` keeps a board's words to a top band of that height, clear of what the game sets below
    const double th = c.num("titleH", bar || !body.empty() ? titleH : c.h - 16);
    // `titleW` keeps the title to the bar's left part, clear of a button the game puts at its right
    const double tw = std::min(c.w - 24, c.num("titleW", c.w - 24));
    drawText(cr, title, 12, 8, tw, th, std::min(20.0, th * 0.6), bar ? kWhite : kInk, c.lang(), true,
             bar ? &outline : nullptr);
  }
  // `bodyBox` [x, y, w, h] keeps the body's words to that part of the board, in letters of
  // `bodySize`, clear of what the game puts on the rest
  if (!body.empty()) {
    const bool placed = c.img.params.contains("bodyBox");
    const auto b = [&](int i, double fallback) { return placed ? c.img.params["bodyBox"][i].get<double>() : fallback; };
    drawText(cr, body, b(0, 14), b(1, titleH + 10), b(2, c.w - 28), b(3, c.h - titleH - 20), c.num("bodySize", 13),
             kInk, c.lang(), c.flag("bodyBold"));
  }
  caption(c, frame.shade(0.8));
  // `notchW` by `notchH` cut clear from the top left corner, framed, for what stands there.
  const double nw = c.num("notchW", 0), nh = c.num("notchH", 0);
  if (nw > 0 && nh > 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 0, 0, nw, nh);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_move_to(cr, 1, nh + 1);
    cairo_line_to(cr, nw + 1, nh + 1);
    cairo_line_to(cr, nw + 1, 1);
    setColor(cr, frame.shade(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void keyShape(cairo_t* cr, double s, const Color& col) {
  cairo_arc(cr, s * 0.3, s * 0.5, s * 0.2, 0, 2 * M_PI);
  cairo_rectangle(cr, s * 0.45, s * 0.45, s * 0.45, s * 0.1);
  cairo_rectangle(cr, s * 0.75, s * 0.5, s * 0.07, s * 0.15);
  cairo_rectangle(cr, s * 0.86, s * 0.5, s * 0.07, s * 0.12);
  fillStroke(cr, col, col.shade(0.45), 1.2);
  cairo_arc(cr, s * 0.3, s * 0.5, s * 0.08, 0, 2 * M_PI);
  setColor(cr, col.shade(0.5));
  cairo_fill(cr);
}

}  // namespace

// Symbols drawn into a square: coin, coinMiss, diamond, key, lock, check, cross, plus, star, gear, mail,
// trophy, sound, arrow, finger, bag, gun, heart, info, car, gift, crown.
void iconInto(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string icon = c.str("icon", "star");
  const double s = std::min(c.w, c.h);
  cairo_save(cr);
  cairo_translate(cr, (c.w - s) / 2, (c.h - s) / 2);
  Color col = c.color("iconColor", icon == "diamond"   ? "#3ad0ff"
                                   : icon == "coin"    ? "#ffcc22"
                                   : icon == "key"     ? "#c8a040"
                                   : icon == "goldkey" ? "#ffd23a"
                                   : icon == "check"   ? "#33c24a"
                                   : icon == "cross"   ? "#e03a3a"
                                   : icon == "heart"   ? "#ff4a6a"
                                                       : "#ffb020");
  if (c.frames() > 1 && c.flag("blink") && c.frame() % 2) col = col.shade(0.6);
  if (icon == "coin") {
    cairo_arc(cr, s / 2, s / 2, s * 0.42, 0, 2 * M_PI);
    fillStroke(cr, col, col.shade(0.55), 1.5);
    drawText(cr, "$", 0, 0, s, s, s * 0.55, col.shade(0.5), "en", true, nullptr, false);
  } else if (icon == "coinMiss") {
    // a coin let by: dimmed and struck through in red, in no language's words
    const Color coin = Color::hex("#6a9ab8");
    cairo_arc(cr, s / 2, s / 2, s * 0.4, 0, 2 * M_PI);
    fillStroke(cr, coin, coin.shade(0.5), 1.5);
    // its rim, not its "$": the marks of coins let by at one spot lie on each other, and carry no words
    cairo_arc(cr, s / 2, s / 2, s * 0.25, 0, 2 * M_PI);
    setColor(cr, coin.shade(0.6));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    cairo_move_to(cr, s * 0.12, s * 0.88);
    cairo_line_to(cr, s * 0.88, s * 0.12);
    setColor(cr, Color::hex("#3a0000"));
    cairo_set_line_width(cr, s * 0.18);
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex("#ff4040"));
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
  } else if (icon == "diamond") {
    cairo_move_to(cr, s * 0.2, s * 0.38);
    cairo_line_to(cr, s * 0.35, s * 0.18);
    cairo_line_to(cr, s * 0.65, s * 0.18);
    cairo_line_to(cr, s * 0.8, s * 0.38);
    cairo_line_to(cr, s * 0.5, s * 0.85);
    cairo_close_path(cr);
    fillStroke(cr, col, col.shade(0.5), 1.5);
    cairo_move_to(cr, s * 0.2, s * 0.38);
    cairo_line_to(cr, s * 0.8, s * 0.38);
    setColor(cr, kWhite, 0.7);
    cairo_stroke(cr);
  } else if (icon == "key" || icon == "goldkey") {
    keyShape(cr, s, col);
  } else if (icon == "lock") {
    cairo_arc(cr, s / 2, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
    setColor(cr, Color::hex("#8a8a90"));
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    roundRect(cr, s * 0.22, s * 0.42, s * 0.56, s * 0.42, s * 0.06);
    fillStroke(cr, Color::hex("#e0b030"), Color::hex("#6a5010"), 1.5);
  } else if (icon == "check") {
    cairo_move_to(cr, s * 0.18, s * 0.52);
    cairo_line_to(cr, s * 0.42, s * 0.75);
    cairo_line_to(cr, s * 0.85, s * 0.25);
    setColor(cr, col);
    cairo_set_line_width(cr, s * 0.14);
    cairo_stroke(cr);
  } else if (icon == "cross") {
    cairo_arc(cr, s / 2, s / 2, s * 0.42, 0, 2 * M_PI);
    fillStroke(cr, col, col.shade(0.5), 1.5);
    cairo_move_to(cr, s * 0.33, s * 0.33);
    cairo_line_to(cr, s * 0.67, s * 0.67);
    cairo_move_to(cr, s * 0.67, s * 0.33);
    cairo_line_to(cr, s * 0.33, s * 0.67);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
  } else if (icon == "plus") {
    cairo_rectangle(cr, s * 0.4, s * 0.15, s * 0.2, s * 0.7);
    cairo_rectangle(cr, s * 0.15, s * 0.4, s * 0.7, s * 0.2);
    fillStroke(cr, col, col.shade(0.5), 1.2);
  } else if (icon == "star") {
    star(cr, s / 2, s / 2, s * 0.45, s * 0.2, 5);
    fillStroke(cr, col, col.shade(0.5), 1.2);
  } else if (icon == "gear") {
    star(cr, s / 2, s / 2, s * 0.45, s * 0.34, 8);
    fillStroke(cr, Color::hex("#9aa0a8"), Color::hex("#40444a"), 1.2);
    cairo_arc(cr, s / 2, s / 2, s * 0.14, 0, 2 * M_PI);
    setColor(cr, Color::hex("#40444a"));
    cairo_fill(cr);
  } else if (icon == "mail") {
    cairo_rectangle(cr, s * 0.1, s * 0.25, s * 0.8, s * 0.5);
    fillStroke(cr, Color::hex("#f4f0e0"), Color::hex("#806040"), 1.5);
    cairo_move_to(cr, s * 0.1, s * 0.25);
    cairo_line_to(cr, s * 0.5, s * 0.55);
    cairo_line_to(cr, s * 0.9, s * 0.25);
    cairo_stroke(cr);
  } else if (icon == "trophy") {
    cairo_move_to(cr, s * 0.25, s * 0.15);
    cairo_line_to(cr, s * 0.75, s * 0.15);
    cairo_curve_to(cr, s * 0.75, s * 0.55, s * 0.55, s * 0.6, s * 0.5, s * 0.6);
    cairo_curve_to(cr, s * 0.45, s * 0.6, s * 0.25, s * 0.55, s * 0.25, s * 0.15);
    cairo_rectangle(cr, s * 0.44, s * 0.6, s * 0.12, s * 0.15);
    cairo_rectangle(cr, s * 0.3, s * 0.75, s * 0.4, s * 0.1);
    fillStroke(cr, Color::hex("#ffcc22"), Color::hex("#7a5a10"), 1.2);
  } else if (icon == "sound" || icon == "mute") {
    cairo_move_to(cr, s * 0.15, s * 0.38);
    cairo_line_to(cr, s * 0.32, s * 0.38);
    cairo_line_to(cr, s * 0.52, s * 0.2);
    cairo_line_to(cr, s * 0.52, s * 0.8);
    cairo_line_to(cr, s * 0.32, s * 0.62);
    cairo_line_to(cr, s * 0.15, s * 0.62);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, Color::hex("#404040"), 1.2);
    setColor(cr, icon == "mute" ? Color::hex("#e03a3a") : kWhite);
    cairo_set_line_width(cr, s * 0.06);
    if (icon == "mute") {
      cairo_move_to(cr, s * 0.62, s * 0.35);
      cairo_line_to(cr, s * 0.85, s * 0.65);
      cairo_move_to(cr, s * 0.85, s * 0.35);
      cairo_line_to(cr, s * 0.62, s * 0.65);
    } else {
      cairo_arc(cr, s * 0.52, s * 0.5, s * 0.2, -0.8, 0.8);
      cairo_new_sub_path(cr);
      cairo_arc(cr, s * 0.52, s * 0.5, s * 0.32, -0.8, 0.8);
    }
    cairo_stroke(cr);
  } else if (icon == "left" || icon == "right") {
    const double d = icon == "left" ? -1 : 1;
    cairo_move_to(cr, s / 2 + d * s * 0.3, s / 2);
    cairo_line_to(cr, s / 2 - d * s * 0.2, s * 0.15);
    cairo_line_to(cr, s / 2 - d * s * 0.2, s * 0.85);
    cairo_close_path(cr);
    fillStroke(cr, col, col.shade(0.5), 1.5);
  } else if (icon == "finger") {
    roundRect(cr, s * 0.4, s * 0.1, s * 0.18, s * 0.5, s * 0.09);
    roundRect(cr, s * 0.3, s * 0.45, s * 0.45, s * 0.45, s * 0.15);
    fillStroke(cr, Color::hex("#f6d0b0"), Color::hex("#7a4a2a"), 1.5);
  } else if (icon == "bag") {
    ellipse(cr, s / 2, s * 0.6, s * 0.35, s * 0.3);
    fillStroke(cr, Color::hex("#b88a4a"), Color::hex("#5a3a10"), 1.5);
    drawText(cr, "$", 0, s * 0.3, s, s * 0.6, s * 0.4, Color::hex("#5a3a10"), "en", true, nullptr, false);
  } else if (icon == "gun") {
    roundRect(cr, s * 0.1, s * 0.35, s * 0.8, s * 0.18, 2);
    roundRect(cr, s * 0.55, s * 0.45, s * 0.15, s * 0.35, 2);
    setColor(cr, Color::hex("#3a3d44"));
    cairo_fill(cr);
  } else if (icon == "heart") {
    cairo_move_to(cr, s / 2, s * 0.85);
    cairo_curve_to(cr, s * 0.05, s * 0.5, s * 0.2, s * 0.1, s / 2, s * 0.32);
    cairo_curve_to(cr, s * 0.8, s * 0.1, s * 0.95, s * 0.5, s / 2, s * 0.85);
    fillStroke(cr, col, col.shade(0.5), 1.2);
  } else if (icon == "gift") {
    cairo_rectangle(cr, s * 0.15, s * 0.35, s * 0.7, s * 0.5);
    fillStroke(cr, Color::hex("#e04a6a"), Color::hex("#701a30"), 1.5);
    cairo_rectangle(cr, s * 0.45, s * 0.35, s * 0.1, s * 0.5);
    setColor(cr, Color::hex("#ffd23a"));
    cairo_fill(cr);
  } else if (icon == "car") {
    roundRect(cr, s * 0.1, s * 0.45, s * 0.8, s * 0.3, 4);
    roundRect(cr, s * 0.25, s * 0.25, s * 0.5, s * 0.25, 4);
    fillStroke(cr, Color::hex("#d83a2a"), Color::hex("#601010"), 1.2);
  } else if (icon == "steering") {
    // a steering wheel: its rim, hub and three spokes
    cairo_arc(cr, s / 2, s / 2, s * 0.4, 0, 2 * M_PI);
    setColor(cr, Color::hex("#30343c"));
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
    for (const double a : {M_PI, 0.0, M_PI / 2}) {
      cairo_move_to(cr, s / 2, s / 2);
      cairo_line_to(cr, s / 2 + std::cos(a) * s * 0.38, s / 2 + std::sin(a) * s * 0.38);
    }
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, s / 2, s / 2, s * 0.12, 0, 2 * M_PI);
    fillStroke(cr, col, Color::hex("#30343c"), 1.2);
  } else if (icon == "crown") {
    cairo_move_to(cr, s * 0.15, s * 0.75);
    cairo_line_to(cr, s * 0.15, s * 0.3);
    cairo_line_to(cr, s * 0.35, s * 0.5);
    cairo_line_to(cr, s * 0.5, s * 0.2);
    cairo_line_to(cr, s * 0.65, s * 0.5);
    cairo_line_to(cr, s * 0.85, s * 0.3);
    cairo_line_to(cr, s * 0.85, s * 0.75);
    cairo_close_path(cr);
    fillStroke(cr, Color::hex("#ffcc22"), Color::hex("#7a5a10"), 1.2);
  } else if (icon == "pause") {
    cairo_arc(cr, s / 2, s / 2, s * 0.45, 0, 2 * M_PI);
    fillStroke(cr, Color::hex("#30343c"), kWhite, 2);
    cairo_rectangle(cr, s * 0.34, s * 0.28, s * 0.11, s * 0.44);
    cairo_rectangle(cr, s * 0.55, s * 0.28, s * 0.11, s * 0.44);
    setColor(cr, kWhite);
    cairo_fill(cr);
  } else if (icon == "stamp") {  // a claimed day: a red seal with a tick, unlike the bag's green tick
    cairo_arc(cr, s / 2, s / 2, s * 0.4, 0, 2 * M_PI);
    setColor(cr, Color::hex("#ffffff"), 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex("#d8342a"));
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, s * 0.3, s * 0.52);
    cairo_line_to(cr, s * 0.45, s * 0.66);
    cairo_line_to(cr, s * 0.72, s * 0.34);
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
  } else if (icon == "point") {  // a full stop in the numbers' white, outlined as their font is
    cairo_arc(cr, s / 2, s / 2, s * 0.2, 0, 2 * M_PI);
    fillStroke(cr, c.color("iconColor", "#ffffff"), Color::hex("#202020"), 1);
  } else if (icon == "dot") {
    cairo_arc(cr, s / 2, s / 2, s * 0.3, 0, 2 * M_PI);
    setColor(cr, col);
    cairo_fill(cr);
  } else {  // info
    cairo_arc(cr, s / 2, s / 2, s * 0.42, 0, 2 * M_PI);
    fillStroke(cr, Color::hex("#3a8ae0"), Color::hex("#103060"), 1.5);
    drawText(cr, "i", 0, 0, s, s, s * 0.6, kWhite, "en", true, nullptr, false);
  }
  cairo_restore(cr);
}

namespace {

// An icon, with its words beneath when it has a label.
void icon(Canvas& c) {
  if (drawPlaced(c, iconInto)) return;
  const std::string words = c.str("label").empty() ? std::string() : c.label();
  if (words.empty()) {
    iconInto(c);
    return;
  }
  const double ih = c.h * 0.68;
  Canvas top{c.cr, c.w, ih, c.img, c.manifest};
  iconInto(top);
  const Color outline = Color::hex("#202020");
  drawText(c.cr, words, 0, ih, c.w, c.h - ih, (c.h - ih) * 0.8, kWhite, c.lang(), true, &outline);
}

// Words alone, outlined so they read on any background; `frames` of a label list show one each.
void label(Canvas& c) {
  const Color fill = c.color("color", "#ffffff");
  const Color outline = c.color("outline", "#3a2410");
  if (c.flag("plate")) {
    // `plateBox` [x, y, w, h] lays the plate under a part of the picture only (a row whose number
    // the game centres lower than the picture); `plateEdge` frames it
    double px = 1, py = 1, pw = c.w - 2, ph = c.h - 2;
    if (c.img.params.contains("plateBox")) {
      const Json& b = c.img.params["plateBox"];
      px = b[0].get<double>(), py = b[1].get<double>(), pw = b[2].get<double>(), ph = b[3].get<double>();
    }
    roundRect(c.cr, px, py, pw, ph, std::min(pw, ph) * 0.25);
    setColor(c.cr, c.color("plateColor", "#00000099"));
    if (c.img.params.contains("plateEdge")) {
      cairo_fill_preserve(c.cr);
      setColor(c.cr, c.color("plateEdge", "#ffffff"));
      cairo_set_line_width(c.cr, 1.5);
      cairo_stroke(c.cr);
    } else {
      cairo_fill(c.cr);
    }
  }
  const std::string words = c.label();
  const double size = c.num("textSize", c.num("size", c.h * 0.6));
  const size_t space = words.find(' ');
  if (c.flag("stack") && space != std::string::npos) {
    // words that must stay narrow: two short lines, split at the first blank
    const double half = c.h / 2;
    drawText(c.cr, words.substr(0, space), 1, -1, c.w - 2, half + 2, size, fill, c.lang(), true, &outline);
    drawText(c.cr, words.substr(space + 1), 1, half - 1, c.w - 2, half + 2, size, fill, c.lang(), true, &outline);
    return;
  }
  if (c.flag("tight")) {
    // the letters fill the picture: their line's blank above and below may pass its edges; `align`
    // and `padRight` as below, `padLeft` keeps the left end free as `padRight` does the right
    const double left = c.num("padLeft", 0), right = c.num("padRight", 0);
    drawText(c.cr, words, left, -c.h / 4, c.w - left - right, c.h * 1.5, size, fill, c.lang(), true, &outline, true,
             c.num("align", 0.5));
    return;
  }
  // The words' box: the picture less a small margin, `padRight` pixels at the right kept free for a
  // number the game writes there; or `textBox` [x, y, w, h], the part of the picture clear of what the
  // game sets over the rest. `align` 0 puts the words at the left, 1 at the right.
  double x = 3, y = 2, w = c.w - 6 - c.num("padRight", 0), h = c.h - 4;
  if (c.img.params.contains("textBox")) {
    const Json& b = c.img.params["textBox"];
    x = b[0].get<double>(), y = b[1].get<double>(), w = b[2].get<double>(), h = b[3].get<double>();
  }
  drawText(c.cr, words, x, y, w, h, size, fill, c.lang(), true, &outline, true, c.num("align", 0.5));
}

// A tilde between two numbers ("3 ~ 5"), drawn as a bold wave outlined as the numbers' fonts are, so
// that it reads at the numbers' size where a font's own tilde is a thin smudge; `box` [x, y, w, h] is
// where the wave runs. Its box counts as the picture's words.
void tilde(Canvas& c) {
  cairo_t* cr = c.cr;
  double x = 0, y = 0, w = c.w, h = c.h;
  if (c.img.params.contains("box")) {
    const Json& b = c.img.params["box"];
    x = b[0].get<double>(), y = b[1].get<double>(), w = b[2].get<double>(), h = b[3].get<double>();
  }
  const double core = c.num("line", 1.8), rim = 1.2, a = std::max(0.5, h / 2 - core / 2 - rim);
  const double x0 = x + core / 2 + rim, x1 = x + w - core / 2 - rim, yc = y + h / 2, span = x1 - x0;
  auto wave = [&] {
    cairo_move_to(cr, x0, yc + a * 0.6);
    cairo_curve_to(cr, x0 + span * 0.15, yc - a * 1.3, x0 + span * 0.35, yc - a * 1.3, x0 + span / 2, yc);
    cairo_curve_to(cr, x0 + span * 0.65, yc + a * 1.3, x0 + span * 0.85, yc + a * 1.3, x1, yc - a * 0.6);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  wave();
  setColor(cr, c.color("outline", "#202020"));
  cairo_set_line_width(cr, core + 2 * rim);
  cairo_stroke(cr);
  wave();
  setColor(cr, c.color("color", "#ffffff"));
  cairo_set_line_width(cr, core);
  cairo_stroke(cr);
  if (Words* words = Words::current()) {
    words->say("~", c.lang());
    double dx0 = x, dy0 = y, dx1 = x + w, dy1 = y + h;
    cairo_user_to_device(cr, &dx0, &dy0);
    cairo_user_to_device(cr, &dx1, &dy1);
    words->drew(dx0, dy0, dx1, dy1);
  }
}

// A shield with a count beside it ("×2"): how many hits a car shrugs off, in no language's words.
void guard(Canvas& c) {
  cairo_t* cr = c.cr;
  const double h = c.h - 2, w = h * 0.82, x = 1, y = 1;
  cairo_move_to(cr, x, y + h * 0.15);
  cairo_line_to(cr, x + w / 2, y);
  cairo_line_to(cr, x + w, y + h * 0.15);
  cairo_curve_to(cr, x + w, y + h * 0.6, x + w * 0.75, y + h * 0.85, x + w / 2, y + h);
  cairo_curve_to(cr, x + w * 0.25, y + h * 0.85, x, y + h * 0.6, x, y + h * 0.15);
  cairo_close_path(cr);
  fillStroke(cr, c.color("color", "#8ad8ff"), Color::hex("#1d4a7a"), 1.5);
  const Color outline = Color::hex("#3a2410");
  drawText(cr, c.label(), x + w + 1, 0, c.w - w - 2, c.h, c.h * 0.75, Color::hex("#ffffff"), c.lang(), true, &outline,
           false, 0.5);
}

// A speech bubble with a tail, holding its words. `body` [x, y, w, h] draws it in that part of the
// picture only, for a bubble that follows a car: centred on a point beside the car, it keeps to the
// stage wherever the car drives. `tailAt` is where its tail points, as a share of the body's width.
void bubble(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color fill = c.color("fill", "#ffffff");
  double bx = 0, by = 0, bw = c.w, bh = c.h;
  if (c.img.params.contains("body")) {
    const Json& b = c.img.params["body"];
    bx = b[0].get<double>(), by = b[1].get<double>(), bw = b[2].get<double>(), bh = b[3].get<double>();
  }
  // `noTail`: a bubble that the game slides along above its owner, whose tail would point beside it
  const double tail = c.flag("noTail") ? 0 : bh * 0.18, at = c.num("tailAt", 0.25);
  roundRect(cr, bx + 2, by + 2, bw - 4, bh - tail - 4, std::min(14.0, bh * 0.25));
  if (tail > 0) {
    cairo_move_to(cr, bx + bw * at, by + bh - tail - 3);
    cairo_line_to(cr, bx + bw * (at - 0.05), by + bh - 2);
    cairo_line_to(cr, bx + bw * (at + 0.13), by + bh - tail - 3);
  }
  fillStroke(cr, fill, Color::hex("#404040"), 2);
  // with `textH` the words keep to a top band of that height: the game writes its numbers below
  const double band = std::min(bh - tail - 8, c.num("textH", bh - tail - 8));
  if (const std::string words = c.label(); !words.empty())
    drawText(cr, words, bx + 8, by + 4, bw - 16, band, 15, Color::hex("#2a2a2a"), c.lang(), true);
  caption(c, Color::hex("#6b4a2a"));
}

// A gauge bar or its end cap; `radius` rounds its corners less than its height does.
void gauge(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#33c24a");
  roundRect(cr, 0.5, 0.5, c.w - 1, c.h - 1, c.num("radius", c.h * 0.4));
  verticalGradient(cr, 0, c.h, col.shade(1.4), col.shade(0.8));
  cairo_fill(cr);
}

// A page of text: terms of service and item explanations.
void page(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  setColor(cr, c.color("fill", "#fffdf6"));
  cairo_fill(cr);
  const std::string title = c.label();
  drawText(cr, title, 10, 6, c.w - 20, 30, 18, Color::hex("#202020"), c.lang());
  cairo_move_to(cr, 10, 40);
  cairo_line_to(cr, c.w - 10, 40);
  setColor(cr, Color::hex("#c0b090"));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  drawText(cr, c.str("body"), 12, 46, c.w - 24, c.h - 56, 13, Color::hex("#303030"), c.lang(), false, nullptr, true, 0);
}

// A translucent cover (pause scene, fades), optionally with words.
void overlay(Canvas& c) {
  cairo_t* cr = c.cr;
  setColor(cr, c.color("color", "#000000a0"));
  cairo_paint(cr);
  if (!c.str("label").empty()) {
    const Color outline = Color::hex("#000000");
    drawText(cr, c.label(), 0, c.h * 0.4, c.w, c.h * 0.2, 30, kWhite, c.lang(), true, &outline);
  }
}

// The soft edge of a scrolled list, one picture for its top and its bottom, centred on the line
// where the list is cut: a fine rim on that line with a shadow that fades away on both sides and at
// both ends, so the rows slide softly under it and the list's well reads as framed.
void softEdge(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#6b4a2a");
  const double end = std::min(c.w / 2, c.num("fade", 12));
  cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, c.h);
  cairo_pattern_add_color_stop_rgba(across, 0, col.r, col.g, col.b, 0);
  cairo_pattern_add_color_stop_rgba(across, 0.5, col.r, col.g, col.b, 0.5);
  cairo_pattern_add_color_stop_rgba(across, 1, col.r, col.g, col.b, 0);
  cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, c.w, 0);
  cairo_pattern_add_color_stop_rgba(along, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(along, end / c.w, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(along, 1 - end / c.w, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(along, 1, 0, 0, 0, 0);
  cairo_push_group(cr);
  cairo_set_source(cr, across);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, c.h / 2 - 0.75, c.w, 1.5);
  setColor(cr, col.withAlpha(0.9));
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_mask(cr, along);
  cairo_pattern_destroy(across);
  cairo_pattern_destroy(along);
}

// A neon sign: a dark board in `signBox` [x, y, w, h] (the whole picture without one) with a glowing
// tube round its edge and its words in glowing tubes. Each frame of a clip glows at its own
// strength, and none goes dark: a lit sign that hums, not one that flickers out.
void neon(Canvas& c) {
  cairo_t* cr = c.cr;
  const Json box = c.img.params.value("signBox", Json::array({0, 0, c.w, c.h}));
  const double x = box[0].get<double>(), y = box[1].get<double>(), w = box[2].get<double>(), h = box[3].get<double>();
  const Color tube = c.color("color", "#ff5ad0");
  constexpr double kGlow[] = {1.0, 0.7, 0.9, 0.55};
  const double glow = c.frames() > 1 ? kGlow[c.frame() % 4] : 1.0;
  roundRect(cr, x + 1, y + 1, w - 2, h - 2, std::min(10.0, h * 0.3));
  fillStroke(cr, Color::hex("#24102ef2"), Color::hex("#120818"), 1.5);
  // The tubes drawn once, then laid around themselves faintly: their glow.
  cairo_push_group(cr);
  roundRect(cr, x + 4.5, y + 4.5, w - 9, h - 9, std::min(7.0, h * 0.22));
  setColor(cr, tube.mix(kWhite, 0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  drawText(cr, c.label(), x + 10, y + 5, w - 20, h - 10, h * 0.7, tube.mix(kWhite, 0.75), c.lang(), true, &tube, false);
  cairo_pattern_t* tubes = cairo_pop_group(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_save(cr);
    cairo_translate(cr, 2 * std::cos(a), 2 * std::sin(a));
    cairo_set_source(cr, tubes);
    cairo_paint_with_alpha(cr, 0.3 * glow);
    cairo_restore(cr);
  }
  cairo_set_source(cr, tubes);
  cairo_paint_with_alpha(cr, 0.75 + 0.25 * glow);
  cairo_pattern_destroy(tubes);
}

// A cover that darkens the picture towards its edges and leaves the middle clear.
void vignette(Canvas& c) {
  cairo_t* cr = c.cr;
  const Color col = c.color("color", "#00000060");
  cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.35, c.w / 2, c.h / 2,
                                                   std::max(c.w, c.h) * 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, col.a);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// Big title words that pop: grow in, hold and fade (LVup, boss warning, clear banners). With
// `textH` the words fill only the top band of that height and the rest stays clear.
void banner(Canvas& c) {
  const double band = std::min(c.h, c.num("textH", c.h));
  const double t = c.t();
  const double s = c.frames() > 1 ? (t < 0.25 ? 0.5 + 2 * t : 1.0) : 1.0;
  const double a = c.frames() > 1 && c.flag("fade") ? std::min(1.0, 3 * (1 - t)) : 1.0;
  const bool blink = c.flag("blink") && c.frame() % 4 >= 2;
  Color fill = c.color("color", "#ffd23a");
  Color outline = c.color("outline", "#8a2a00");
  fill.a *= blink ? 0.4 : a;
  outline.a *= blink ? 0.4 : a;
  cairo_save(c.cr);
  cairo_translate(c.cr, c.w / 2, band / 2);
  cairo_scale(c.cr, s, s);
  drawText(c.cr, c.label(), -c.w / 2, -band / 2, c.w, band, band * 0.55, fill, c.lang(), true, &outline, false);
  cairo_restore(c.cr);
}

// A roulette disc: eight 45-degree sectors in two alternating colours from the top, inside a rim.
void rouletteDisc(Canvas& c) {
  cairo_t* cr = c.cr;
  const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 2;
  const Color colours[] = {c.color("color", "#ffd23a"), c.color("color2", "#e0402a")};
  for (int i = 0; i < 8; ++i) {
    const double from = -M_PI / 2 + i * M_PI / 4;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, from, from + M_PI / 4);
    cairo_close_path(cr);
    setColor(cr, colours[i % 2]);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColor(cr, c.color("rim", "#8a5a2e"));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The garage's daily reward: an opaque board with its title and the three days of the streak in
// columns centred at `days` (x), each with its day number and the prize's amount in its top band
// and the prize below; the garage sets the check mark of a claimed day over the foot of its column.
void dailyBoard(Canvas& c) {
  cairo_t* cr = c.cr;
  roundRect(cr, 1, 1, c.w - 2, c.h - 2, 12);
  fillStroke(cr, Color::hex("#8a5a2e"), Color::hex("#4a2a10"), 2);
  roundRect(cr, 5, 5, c.w - 10, c.h - 10, 9);
  setColor(cr, Color::hex("#fff2d6"));
  cairo_fill(cr);
  const double band = c.num("textH", 24);
  drawText(cr, c.label(), 8, 4, c.w - 16, band, band * 0.7, kInk, c.lang(), true);
  const Json days = c.img.params.value("days", Json::array({45, 110, 175}));
  const Json prizes = c.img.params.value("prizes", Json::array({"coin", "diamond", "diamond"}));
  const Json amounts = c.img.params.value("amounts", Json::array({"1000", "1", "2"}));
  const double cellW = 58, top = band + 4, bottom = c.h - 8;
  for (size_t i = 0; i < days.size(); ++i) {
    const double cx = days[i].get<double>();
    roundRect(cr, cx - cellW / 2, top, cellW, bottom - top, 7);
    fillStroke(cr, Color::hex("#ffe2a8"), Color::hex("#c08a4a"), 1.5);
    // the day's number in a small disc at the column's top left
    cairo_arc(cr, cx - cellW / 2 + 9, top + 9, 8, 0, 2 * M_PI);
    setColor(cr, Color::hex("#d8642a"));
    cairo_fill(cr);
    drawText(cr, std::to_string(i + 1), cx - cellW / 2 + 1, top + 1, 16, 16, 12, kWhite, c.lang(), true, nullptr,
             false);
    Image prize = c.img;
    prize.draw = "icon";
    prize.params = Json{{"icon", prizes[i]}, {"lang", c.lang()}};
    prize.width = prize.height = 28;
    prize.frame = 0;
    prize.frames = 1;
    // the prize below its amount: the check of a claimed day lies over the column's foot, and the
    // amount stays readable above it
    Painter::instance().draw(cr, cx - 14, top + 21, prize, c.manifest);
    const Color outline = Color::hex("#3a2410");
    drawText(cr, amounts[i].get<std::string>(), cx - cellW / 2 + 18, top + 1, cellW - 20, 18, 14, kWhite, c.lang(),
             true, &outline, false);
  }
}

}  // namespace

void registerInterface(Painter& p) {
  p.add("rouletteDisc", rouletteDisc);
  p.add("button", button);
  p.add("panel", panel);
  p.add("dailyBoard", dailyBoard);
  p.add("icon", icon);
  p.add("label", label);
  p.add("guard", guard);
  p.add("tilde", tilde);
  p.add("bubble", bubble);
  p.add("gauge", gauge);
  p.add("page", page);
  p.add("overlay", overlay);
  p.add("softEdge", softEdge);
  p.add("neon", neon);
  p.add("vignette", vignette);
  p.add("banner", banner);
}

}  // namespace artgen

namespace artgen {
namespace {

// Draws another routine's picture into a box of this one.
void compose(Canvas& c, const std::string& draw, Json params, double x, double y, double w, double h) {
  Image sub = c.img;
  sub.draw = draw;
  params["lang"] = c.lang();
  sub.params = std::move(params);
  sub.width = static_cast<int>(w);
  sub.height = static_cast<int>(h);
  sub.frame = 0;
  sub.frames = 1;
  Painter::instance().draw(c.cr, x, y, sub, c.manifest);
}

// What kind of item an id names, for its card's picture and words and its explanation: the id
// ranges of the catalogue, with the auto drive (10004) apart from the start boosts before it.
std::string itemKind(int id) {
  if (id < 20) return "coin";
  if (id < 50) return "diamond";
  if (id < 90) return "key";
  if (id < 100) return "gift";
  if (id < 200) return "car";
  if (id < 300) return "driver";
  if (id < 400) return "assist";
  if (id < 500) return "pet";
  if (id < 2000) return "box";
  if (id < 5004) return "gun";
  if (id < 6000) return "sub";
  if (id == 10004) return "autoDrive";
  return "boost";
}

std::string rowText(const Json& row, const char* key) {
  if (!row.contains(key)) return {};
  const Json& v = row[key];
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// A catalogue item's picture: a card with the item drawn by its kind (taken from the id ranges of the
// catalogue) and, where it has one, its amount; `style` chooses the card (shop row, stat icon,
// wheel slot, bag icon).
void itemCard(Canvas& c) {
  cairo_t* cr = c.cr;
  const Json row = c.img.params.value("row", Json::object());
  const int id = std::atoi(rowText(row, "itemID").c_str());
  const int idx = std::atoi(rowText(row, "idx").c_str());
  const std::string style = c.str("style", "shop");
  const Color frame = c.color("color", style == "inven" ? "#4a6a9a" : style == "stat" ? "#6a4a2a" : "#8a5a2e");
  const double r = std::min(c.w, c.h) * 0.12;
  roundRect(cr, 1, 1, c.w - 2, c.h - 2, r);
  fillStroke(cr, frame.shade(1.6), frame, 2);
  // A wheel slot of coins, gems or keys is read small and turning: its amount takes the lower
  // third of the card in large letters, the icon the rest.
  const bool counted = style == "wheel" && id < 90;
  const double s = std::min(c.w, c.h) * (counted ? 0.58 : 0.8);
  const std::string kind = itemKind(id);
  // a card whose word stands at its foot lifts its picture as a shop card does
  const bool named =
      style == "shop" || (style == "stat" && (kind == "coin" || kind == "diamond" || kind == "key" || kind == "box"));
  const double x = (c.w - s) / 2, y = counted ? c.h * 0.05 : (c.h - s) / 2 - (named ? c.h * 0.08 : 0);
  std::string amount;
  if (kind == "coin") {
    amount = rowText(row, "coinUp");
    compose(c, "icon", {{"icon", "coin"}}, x, y, s, s);
  } else if (kind == "diamond") {
    // Every wheel pays a single gem for a gem slot, whatever the pack of that id holds in the shop.
    amount = style == "wheel" ? "1" : rowText(row, "coinUp");
    compose(c, "icon", {{"icon", "diamond"}}, x, y, s, s);
  } else if (kind == "key") {
    amount = rowText(row, "keyUp");
    compose(c, "icon", {{"icon", "goldkey"}}, x, y, s, s);
  } else if (kind == "gift") {
    compose(c, "icon", {{"icon", "gift"}}, x, y, s, s);
  } else if (kind == "car") {
    compose(c, "car", {{"model", idx + 1}, {"part", "bonnet"}}, x, y, s, s * 1.2);
    compose(c, "car", {{"model", idx + 1}, {"part", "in"}}, x, y, s, s * 1.2);
    compose(c, "car", {{"model", idx + 1}, {"part", "light"}}, x, y, s, s * 1.2);
  } else if (kind == "driver") {
    compose(c, "face", {{"who", "driver"}, {"mood", "normal"}, {"look", idx}}, x - s * 0.4, y - s * 0.865, s * 2.5,
            s * 3.25);
  } else if (kind == "assist") {
    compose(c, "face", {{"who", "assist"}, {"mood", "smile"}, {"look", idx}}, x - s * 1.1, y - s * 0.865, s * 2.5,
            s * 3.25);
  } else if (kind == "pet") {
    if (idx == 0)
      compose(c, "icon", {{"icon", "cross"}}, x, y, s, s);
    else
      compose(c, "pet", {{"pet", idx}, {"mood", "idle"}}, x, y, s, s);
  } else if (kind == "box") {
    amount = rowText(row, "keyUp");
    const char* colour = id == 1007 ? "#ffcc22" : id == 1006 ? "#c8c8d0" : "#c88a4a";
    compose(c, "itemBox", {{"color", colour}, {"mark", "?"}}, x, y, s, s);
  } else if (kind == "gun") {
    compose(c, "icon", {{"icon", "gun"}}, x, y, s, s);
  } else if (kind == "sub") {
    // The mounted gun stands 8 px in from its frame's left and reaches from 34 px above to 18 px
    // below its frame's middle: its frame is laid so the gun's middle is the card's, and scaled so
    // the gun fills most of the card's height.
    const double k = s / 60;
    cairo_save(cr);
    cairo_translate(cr, x + s / 2, y + s / 2 + 8 * k);
    cairo_scale(cr, k, k);
    compose(c, "mountedGun",
            {{"side", "L"},
             {"gun", id == 5006                 ? "shield"
                     : id >= 5007 && id <= 5008 ? "shotgun"
                     : id == 5009               ? "grenade"
                                                : "machinegun"}},
            -8, -44, 100, 100);
    cairo_restore(cr);
  } else if (kind == "autoDrive") {
    compose(c, "icon", {{"icon", "steering"}, {"iconColor", "#3aa84a"}}, x, y, s, s);
  } else {
    const char* icons[] = {"star", "plus", "heart", "bag"};
    compose(c, "icon", {{"icon", icons[std::clamp(id - 10000, 0, 3)]}}, x, y, s, s);
  }
  const Json& words = c.style("itemWords", kind);
  std::string word = words.value(c.lang(), words.value("en", kind));
  if (kind == "car") word += " " + std::to_string(idx + 1);
  // A bag card names its own item, as the item's explanation does, where the item has a name in
  // the card's language.
  const Json& names = c.manifest.styles.value("itemNames", Json::object());
  if (const std::string key = std::to_string(id);
      style == "inven" && names.contains(key) && names[key].contains(c.lang()))
    word = names[key][c.lang()].get<std::string>();
  // A stat card shows what a window received: the window writes the amount beside it, so the card
  // names the kind instead of the amount of the shop's pack of that id.
  if (!amount.empty() && amount != "0" && style != "stat") word = amount;
  const Color outline = Color::hex("#202020");
  if (counted && !amount.empty())
    drawText(cr, word, 2, c.h * 0.6, c.w - 4, c.h * 0.38, c.h * 0.32, kWhite, c.lang(), true, &outline);
  else if (style == "shop" || style == "inven" || !amount.empty())
    drawText(cr, word, 3, c.h * 0.74, c.w - 6, c.h * 0.24, c.h * 0.17, kWhite, c.lang(), true, &outline);
}

// A car that drives by: frame i of n shows the car at i / (n - 1) of its way. It comes up from
// below the picture's foot, drives up the street away from the viewer, smaller as it goes, and
// turns off past the right edge; the first and the last frame are empty, so the pass starts and
// ends out of sight.
void driveBy(Canvas& c) {
  const double t = c.frames() > 1 ? double(c.frame()) / (c.frames() - 1) : 0.0;
  const double carW = c.num("carW", 124), carH = c.num("carH", 160);
  const double scale = 1.0 - 0.45 * t;
  const double cx = c.w * 0.34 + c.w * 0.9 * t * t * t;
  const double cy = c.h + carH * 0.6 - (c.h * 0.62 + carH * 0.6) * std::sqrt(t);
  cairo_save(c.cr);
  cairo_translate(c.cr, cx, cy);
  cairo_rotate(c.cr, 0.5 * t * t);
  cairo_scale(c.cr, scale, scale);
  const int model = static_cast<int>(c.num("model", 1));
  for (const char* part : {"bonnet", "in", "light"})
    compose(c, "car", {{"model", model}, {"part", part}}, -carW / 2, -carH / 2, carW, carH);
  cairo_restore(c.cr);
}

}  // namespace

void registerItems(Painter& p) {
  p.add("itemCard", itemCard);
  p.add("driveBy", driveBy);
}

}  // namespace artgen

namespace artgen {
namespace {

// An item-explanation page: the item's card at the top and what it does, in the page's language.
void explainPage(Canvas& c) {
  cairo_t* cr = c.cr;
  const Json row = c.img.params.value("row", Json::object());
  const std::string id = row.contains("itemID") ? row["itemID"].get<std::string>() : "0";
  const int n = std::atoi(id.c_str());
  const std::string kind = itemKind(n);
  roundRect(cr, 1, 1, c.w - 2, c.h - 2, 10);
  fillStroke(cr, Color::hex("#fffaf0"), Color::hex("#8a5a2e"), 2);
  // A tall page shows the item's card above its words; a short one (under its window's own
  // picture of the item) only the words.
  const double top = c.h >= 200 ? 104 : 8;
  if (c.h >= 200) {
    Image card = c.img;
    card.draw = "itemCard";
    card.width = 90;
    card.height = 90;
    card.params["style"] = "stat";
    Painter::instance().draw(cr, (c.w - 90) / 2, 10, card, c.manifest);
  }
  // The page is headed by the item's own name; an explained item without one fails the sheet.
  const Json& names = c.manifest.styles.value("itemNames", Json::object());
  if (!names.contains(id) || !names[id].contains(c.lang()))
    throw std::runtime_error(c.img.name + ": item " + id + " has no name in \"" + c.lang() + "\" under itemNames");
  const Json& explain = c.style("explainWords", kind);
  const std::string title = names[id][c.lang()].get<std::string>();
  drawText(cr, title, 8, top, c.w - 16, 26, 16, Color::hex("#3a2410"), c.lang());
  drawText(cr, explain.value(c.lang(), explain.value("en", std::string())), 12, top + 28, c.w - 24, c.h - top - 34, 13,
           Color::hex("#404040"), c.lang(), false);
}

}  // namespace

void registerPages(Painter& p) { p.add("explainPage", explainPage); }

}  // namespace artgen
