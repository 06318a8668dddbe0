// People and animals: the crew's faces and skins, the assistant's weapon poses, enemy and boss
// drivers, the two-wheeler's rider, and the pets.
#include <cmath>

#include "Painter.h"

namespace artgen {
namespace {

// Only adds to the path; the caller fills or strokes. The unit circle is scaled, and the matrix
// restored before painting, so a later stroke has an even width. Neither radius may be 0, as cairo
// rejects a scale of zero.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// A cartoon head; mood picks eyes and mouth.
void head(cairo_t* cr, double cx, double cy, double r, const Color& skin, const Color& hair, const std::string& mood,
          bool dark) {
  // Factor handed to shade for skin, outline, hair and open mouth; the soot keeps its own colours.
  const double k = dark ? 0.3 : 1.0;
  ellipse(cr, cx, cy, r, r * 1.05);
  fillStroke(cr, skin.shade(k), Color::hex("#3a2418").shade(k), 1.5);
  // hair
  cairo_arc(cr, cx, cy - r * 0.15, r * 1.02, M_PI * 1.05, M_PI * 1.95);
  cairo_close_path(cr);
  setColor(cr, hair.shade(k));
  cairo_fill(cr);
  // Soot goes on before the eyes and mouth, which stay readable on top of it.
  if (mood == "soot1" || mood == "soot2") {
    ellipse(cr, cx - r * 0.3, cy + r * 0.2, r * 0.5, r * 0.35);
    ellipse(cr, cx + r * 0.35, cy - r * 0.1, r * 0.4, r * 0.3);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, mood == "soot2" ? 0.8 : 0.55);
    cairo_fill(cr);
    if (mood == "soot2") {  // smoking frizz
      // Five puffs in a row across the top of the head, from 0.8 r left of the centre to 0.8 r
      // right.
      for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, cx - r * 0.8 + i * r * 0.4, cy - r * 1.0, r * 0.22, 0, 2 * M_PI);
      }
      cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.9);
      cairo_fill(cr);
    }
  }
  // In the dark the features switch to a pale ink, since near-black lines would vanish on the
  // darkened skin.
  const Color ink = Color::hex(dark ? "#cfd8ff" : "#1a1a1a");
  setColor(cr, ink);
  // The floor keeps small faces legible: a radius of 8 would give 0.8 and gets 1.2.
  cairo_set_line_width(cr, std::max(1.2, r * 0.1));
  const double ey = cy + r * 0.05, ex = r * 0.38;
  // Eyes and mouth are chosen by separate chains, so a mood may appear in one and take the default
  // in the other: win has dot eyes with an open mouth, soot1 has crossed eyes with a straight one.
  // An unknown mood gets dots and a straight mouth.
  if (mood == "blink" || mood == "smile") {
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + s * ex - r * 0.15, ey);
      cairo_curve_to(cr, cx + s * ex - r * 0.05, ey - r * 0.12, cx + s * ex + r * 0.05, ey - r * 0.12,
                     cx + s * ex + r * 0.15, ey);
    }
    cairo_stroke(cr);
  } else if (mood == "frown" || mood == "angry") {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + s * ex, ey, r * 0.1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_move_to(cr, cx + s * (ex + r * 0.2), ey - r * 0.3);
      cairo_line_to(cr, cx + s * (ex - r * 0.2), ey - r * 0.18);
    }
    cairo_stroke(cr);
  } else if (mood == "soot1" || mood == "soot2" || mood == "hurt") {
    for (double s : {-1.0, 1.0}) {  // x eyes
      cairo_move_to(cr, cx + s * ex - r * 0.12, ey - r * 0.12);
      cairo_line_to(cr, cx + s * ex + r * 0.12, ey + r * 0.12);
      cairo_move_to(cr, cx + s * ex + r * 0.12, ey - r * 0.12);
      cairo_line_to(cr, cx + s * ex - r * 0.12, ey + r * 0.12);
    }
    cairo_stroke(cr);
  } else {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + s * ex, ey, r * 0.11, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // mouth
  cairo_new_path(cr);
  // Cairo's y axis points down, so angles between 0 and pi trace the lower half of the circle, a
  // smile.
  if (mood == "smile" || mood == "win" || mood == "fire") {
    cairo_arc(cr, cx, cy + r * 0.35, r * 0.3, 0.1 * M_PI, 0.9 * M_PI);
    cairo_close_path(cr);
    setColor(cr, Color::hex("#8a1f1f").shade(k));
    cairo_fill(cr);
  } else if (mood == "frown" || mood == "hurt" || mood == "angry") {
    // The upper half of a circle set lower down, which reads as a mouth turned down.
    cairo_arc(cr, cx, cy + r * 0.65, r * 0.25, 1.15 * M_PI, 1.85 * M_PI);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, cx - r * 0.2, cy + r * 0.45);
    cairo_line_to(cr, cx + r * 0.2, cy + r * 0.45);
    cairo_stroke(cr);
  }
}

// Crew faces sit on a car-sized canvas so they line up with the rear window of every model.
void crewFace(Canvas& c) {
  // Driver and partner sit at 36 and 64 percent of the width. crewSkin and crewAction repeat these
  // positions and the radius, so all three must change together.
  const bool assist = c.str("who", "driver") == "assist";
  const double cx = c.w * (assist ? 0.64 : 0.36), cy = c.h * 0.42;
  std::string mood = c.str("mood", "normal");
  // A firing clip alternates two expressions, fire on even frames and angry on odd ones. Only the
  // local copy changes; the pistol below asks for the parameter again.
  if (c.frames() > 1 && mood == "fire") mood = c.frame() % 2 ? "angry" : "fire";
  // `look` picks one crew member of the shop's: their skin, hair and what they wear; without it the
  // run's driver and partner.
  const int look = static_cast<int>(c.num("look", -1));
  // The four tables are indexed modulo 7, so each must keep seven entries.
  static const char* skins[] = {"#e8b48a", "#f1c9a5", "#c68a5a", "#ffd8b8", "#a8704a", "#f0b890", "#d89a70"};
  static const char* hairs[] = {"#2a1b12", "#d0682a", "#f0d060", "#6a3a1a", "#101010", "#b0b0b8", "#8a2a4a"};
  static const char* wears[] = {"", "cap", "glasses", "band", "shades", "beard", "cap"};
  static const char* wearColors[] = {"#2a62d8", "#e0402a", "#3aa84a", "#d83a2a", "#202020", "#6a3a1a", "#ffb020"};
  // Wraps larger numbers, so look 9 equals look 2; -1 stands for no look and selects the default
  // pair.
  const int n = look < 0 ? -1 : look % 7;
  const Color skin = Color::hex(n >= 0 ? skins[n] : assist ? "#f1c9a5" : "#e8b48a");
  // The partner takes hair from three entries further on, so two people with the same look differ:
  // look 5 gives the driver entry 5 and the partner entry 1.
  const Color hair = Color::hex(n >= 0 ? hairs[(n + (assist ? 3 : 0)) % 7] : assist ? "#d0682a" : "#2a1b12");
  const double r = c.w * 0.085;
  head(c.cr, cx, cy, r, skin, hair, mood, c.flag("dark"));
  if (n >= 0) {
    cairo_t* cr = c.cr;
    // Accessory and colour are shifted by different amounts for the partner, 2 and 4. An empty
    // entry matches no branch below and adds nothing.
    const std::string wear = wears[(n + (assist ? 2 : 0)) % 7];
    const Color tint = Color::hex(wearColors[(n + (assist ? 4 : 0)) % 7]);
    const double ey = cy + r * 0.05, ex = r * 0.38;
    cairo_new_path(cr);
    if (wear == "cap") {
      cairo_arc(cr, cx, cy - r * 0.25, r * 1.02, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      setColor(cr, tint);
      cairo_fill(cr);
      // The peak starts left of the centre and runs to 1.3 r on the right, so the cap looks turned
      // to that side.
      roundRect(cr, cx - r * 0.2, cy - r * 0.4, r * 1.5, r * 0.25, r * 0.1);
      setColor(cr, tint.shade(0.7));
      cairo_fill(cr);
    } else if (wear == "band") {
      cairo_rectangle(cr, cx - r * 0.98, cy - r * 0.5, r * 1.96, r * 0.22);
      setColor(cr, tint);
      cairo_fill(cr);
    } else if (wear == "glasses" || wear == "shades") {
      for (double sd : {-1.0, 1.0}) {
        // Starts each lens as a separate outline; otherwise cairo would join the two circles with
        // a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + sd * ex, ey, r * 0.24, 0, 2 * M_PI);
      }
      if (wear == "shades") {
        setColor(cr, Color::hex("#1a1a1a"), 0.9);
        // Keeps the lens path, so the stroke below draws rims and bridge together for glasses and
        // shades alike.
        cairo_fill_preserve(cr);
      }
      cairo_move_to(cr, cx - ex + r * 0.24, ey);
      cairo_line_to(cr, cx + ex - r * 0.24, ey);
      setColor(cr, Color::hex("#1a1a1a"));
      cairo_set_line_width(cr, std::max(1.2, r * 0.08));
      cairo_stroke(cr);
    } else if (wear == "beard") {
      // The outer arc runs under the chin and the smaller one returns the other way, closing a
      // crescent that leaves the mouth free. At the bottom it is 0.25 r thick.
      cairo_arc(cr, cx, cy + r * 0.2, r * 0.85, 0.1 * M_PI, 0.9 * M_PI);
      cairo_arc_negative(cr, cx, cy + r * 0.35, r * 0.45, 0.85 * M_PI, 0.15 * M_PI);
      cairo_close_path(cr);
      setColor(cr, hair);
      cairo_fill(cr);
    }
  }
  // Tests the parameter, not the local mood, which is angry on odd frames; the pistol would
  // otherwise blink.
  if (c.str("mood") == "fire") {  // the driver fires a pistol out of the window
    const double fx = cx - c.w * 0.2, fy = cy + c.h * 0.02;
    roundRect(c.cr, fx, fy, c.w * 0.12, 5, 2);
    setColor(c.cr, Color::hex("#333333"));
    cairo_fill(c.cr);
    // Muzzle flash on frames 0, 3, 6 and so on, at the left end of the barrel.
    if (c.frame() % 3 == 0) {
      star(c.cr, fx - 2, fy + 2, 9, 3, 7);
      setColor(c.cr, Color::hex("#ffd84a"));
      cairo_fill(c.cr);
    }
  }
}

// Costume pieces worn over the crew faces: a hat in the slot's colour.
void crewSkin(Canvas& c) {
  // Same centre and radius as crewFace, so the costume fits when laid over the face.
  const bool assist = c.str("who", "driver") == "assist";
  const double cx = c.w * (assist ? 0.64 : 0.36), cy = c.h * 0.42, r = c.w * 0.085;
  const Json& colors = c.manifest.styles.value("skinColors", Json::array());
  // The slot picks the shape by its remainder of 3 and the colour by its remainder of the list
  // length. With five colours, slot 7 is a top hat in the colour at index 2. An empty list falls
  // back to blue.
  const int slot = static_cast<int>(c.num("slot", 1));
  const Color hat =
      colors.empty() ? Color::hex("#3366cc") : Color::hex(colors[slot % colors.size()].get<std::string>());
  cairo_t* cr = c.cr;
  if (slot % 3 == 0) {  // cap
    cairo_arc(cr, cx, cy - r * 0.3, r * 1.05, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillStroke(cr, hat, hat.shade(0.5), 1.2);
    roundRect(cr, cx - r * 1.3, cy - r * 0.38, r * 1.4, r * 0.25, 2);
    setColor(cr, hat.shade(0.7));
    cairo_fill(cr);
  } else if (slot % 3 == 1) {  // top hat
    cairo_rectangle(cr, cx - r * 0.7, cy - r * 1.9, r * 1.4, r * 1.2);
    fillStroke(cr, hat, hat.shade(0.4), 1.2);
    roundRect(cr, cx - r * 1.2, cy - r * 0.8, r * 2.4, r * 0.3, 2);
    fillStroke(cr, hat.shade(0.8), hat.shade(0.4), 1);
  } else {  // sunglasses and bandana
    roundRect(cr, cx - r * 0.75, cy - r * 0.05, r * 1.5, r * 0.35, 3);
    setColor(cr, Color::hex("#111111"));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - r * 0.35, r * 1.02, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    setColor(cr, hat);
    cairo_fill(cr);
  }
}

// The assistant leaning out with a gun or a grenade; `action` picks the pose, frames move it.
void crewAction(Canvas& c) {
  // Poses the arm by one angle, draws the head, then the arm from shoulder to hand, and last
  // whatever the hand holds.
  const std::string action = c.str("action", "ready");
  const double t = c.t();
  const double cx = c.w * 0.64, cy = c.h * 0.42, r = c.w * 0.085;
  cairo_t* cr = c.cr;
  // Angles are in radians and negative ones point up. Ready goes from -0.3 to -1.3 as t runs from
  // 0 to 1, firing holds -1.3 and lower goes back, so the three clips join without a jump.
  double armAngle = -0.3;
  if (action == "ready") armAngle = -0.3 - 1.0 * t;
  if (action == "lower") armAngle = -1.3 + 1.0 * t;
  if (action == "firing") armAngle = -1.3;
  if (action == "grenade") armAngle = -2.4 + 2.6 * t;
  if (action == "special") armAngle = -1.5;
  if (action == "angry") armAngle = -0.2;
  head(cr, cx, cy, r, Color::hex("#f1c9a5"), Color::hex("#d0682a"), action == "angry" ? "angry" : "fire", false);
  const double sx = cx + r * 0.9, sy = cy + r * 0.6;
  // The hand lies 2.2 r from the shoulder along the angle: at -1.3 that is about 0.6 r right and
  // 2.1 r up.
  const double ex = sx + std::cos(armAngle) * r * 2.2, ey = sy + std::sin(armAngle) * r * 2.2;
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, ex, ey);
  setColor(cr, Color::hex("#f1c9a5"));
  cairo_set_line_width(cr, r * 0.45);
  cairo_stroke(cr);
  if (action == "grenade") {
    // From t = 0.85 the hand is drawn empty, as the grenade has been released while the arm
    // finishes its swing.
    if (t < 0.85) {
      cairo_arc(cr, ex, ey, r * 0.4, 0, 2 * M_PI);
      fillStroke(cr, Color::hex("#4e6b2e"), Color::hex("#1e2b10"), 1);
    }
  } else if (action == "special") {
    roundRect(cr, ex - r * 0.5, ey - r * 2, r, r * 2.4, 3);
    fillStroke(cr, Color::hex("#6b6f3a"), Color::hex("#2b2d14"), 1);
    // No blast on the first frame. Afterwards it spreads with t while its colour gets weaker.
    if (c.frame() > 0) {
      star(cr, ex, ey - r * 2.3, r * 0.9 * (0.5 + t), r * 0.3, 8);
      setColor(cr, Color::hex("#ff9a2a"), 1 - t * 0.5);
      cairo_fill(cr);
    }
  } else if (action == "angry") {
    for (int i = 0; i < 3; ++i) {  // anger marks pulsing
      // The three marks run 0.3 of a loop apart, each scaling between 0.7 and 1.3.
      const double s = 1 + 0.3 * std::sin((c.loop() + i * 0.3) * 2 * M_PI);
      cairo_move_to(cr, cx + r * (0.6 + 0.3 * i), cy - r * (1.2 + 0.2 * i) * s);
      cairo_rel_line_to(cr, r * 0.3 * s, r * 0.3 * s);
    }
    setColor(cr, Color::hex("#e02020"));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else {
    // Moves the origin to the hand and turns the axes with the arm, so the gun is drawn along x
    // and follows every pose. The flash at 2.1 r sits just past the 1.8 r barrel.
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_rotate(cr, armAngle);
    roundRect(cr, 0, -r * 0.25, r * 1.8, r * 0.5, 2);
    setColor(cr, Color::hex("#2e2e33"));
    cairo_fill(cr);
    if (action == "firing" && c.frame() % 2 == 0) {
      star(cr, r * 2.1, 0, r * 0.8, r * 0.3, 7);
      setColor(cr, Color::hex("#ffd84a"));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
}

// Enemy, boss and rider drivers: the head with a cap, the shooting arm or the grenade arm.
void enemyDriver(Canvas& c) {
  // Draws head, hat and then the arm for the action. Any action but idle gives an angry face, and
  // one that is neither shoot nor throw gets no arm.
  const std::string action = c.str("action", "idle");
  const std::string kind = c.str("kind", "low");
  cairo_t* cr = c.cr;
  // Taken from the shorter side, so the head fits narrow canvases: 100x80 gives 16 for a boss and
  // 17.6 for others.
  const double r = std::min(c.w, c.h) * (kind == "boss" ? 0.2 : 0.22);
  const double cx = c.w / 2, cy = c.h * 0.42;
  const Color skin = Color::hex(kind == "boss" ? "#d9a070" : "#e9bb94");
  head(cr, cx, cy, r, skin, Color::hex("#222222"), action == "idle" ? "normal" : "angry", false);
  // police cap or boss hat
  const Color cap = Color::hex(kind == "boss" ? "#1a1a1a" : kind == "rider" ? "#c02a2a" : "#1f3b7a");
  // Painted after the head, so the cap covers the hair.
  cairo_arc(cr, cx, cy - r * 0.35, r * 1.0, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  setColor(cr, cap);
  cairo_fill(cr);
  roundRect(cr, cx - r * 1.2, cy - r * 0.45, r * 2.4, r * 0.22, 2);
  setColor(cr, cap.shade(0.6));
  cairo_fill(cr);
  if (kind == "boss") {  // sunglasses
    roundRect(cr, cx - r * 0.75, cy - r * 0.05, r * 1.5, r * 0.32, 3);
    setColor(cr, Color::hex("#0a0a0a"));
    cairo_fill(cr);
  }
  const double t = c.t();
  if (action == "shoot") {
    // Sign of the direction: 1 aims right, -1 left.
    const double side = c.num("side", 1);
    const double gx = cx + side * r * 1.1, gy = cy + r * 0.6;
    // The rectangle grows to the right from its corner, so a gun aimed left is first moved back by
    // its length. With side -1 it spans cx - 2.7 r to cx - 1.1 r, and the flash lands beyond it at
    // cx - 2.9 r.
    roundRect(cr, gx - (side < 0 ? r * 1.6 : 0), gy, r * 1.6, r * 0.35, 2);
    setColor(cr, Color::hex("#2a2a2e"));
    cairo_fill(cr);
    if (c.frame() % 2 == 0) {
      star(cr, gx + side * r * 1.8, gy + r * 0.15, r * 0.6, r * 0.2, 7);
      setColor(cr, Color::hex("#ffe05a"));
      cairo_fill(cr);
    }
  } else if (action == "throw") {
    // Swings from -2.6 to -0.2 as t runs from 0 to 1: from behind, over the top, to the front. The
    // grenade leaves the hand at t = 0.8.
    const double a = -2.6 + 2.4 * t;
    const double hx = cx + r * 0.8 + std::cos(a) * r * 1.4, hy = cy + r * 0.5 + std::sin(a) * r * 1.4;
    cairo_move_to(cr, cx + r * 0.8, cy + r * 0.5);
    cairo_line_to(cr, hx, hy);
    setColor(cr, skin);
    cairo_set_line_width(cr, r * 0.4);
    cairo_stroke(cr);
    if (t < 0.8) {
      cairo_arc(cr, hx, hy, r * 0.35, 0, 2 * M_PI);
      fillStroke(cr, Color::hex("#4e6b2e"), Color::hex("#1e2b10"), 1);
    }
  }
}

// Colours and ear shape of one pet. The ear name also decides between beak and nose, and fox is
// drawn like cat; an unlisted name gives no ears.
struct PetLook {
  Color fur, belly;
  std::string ears;  // cat, dog, round, long, none, beak
};

// Reads the entry under the pet's number as text; each field missing there has its own default, so
// a partial entry still yields a full look.
PetLook petLook(const Canvas& c, int n) {
  const Json& s = c.style("pets", std::to_string(n));
  return {Color::hex(s.value("fur", std::string("#e8a050"))), Color::hex(s.value("belly", std::string("#fff1dd"))),
          s.value("ears", std::string("cat"))};
}

// Paints from back to front: buff ring, ears, body, belly, nose or beak, eyes, then the effects of
// the mood.
void pet(Canvas& c) {
  const int n = static_cast<int>(c.num("pet", 1));
  const std::string mood = c.str("mood", "idle");
  const PetLook look = petLook(c, n);
  const bool dark = mood == "tunnel";
  const double k = dark ? 0.3 : 1.0;
  cairo_t* cr = c.cr;
  // The pet sways by up to 4 percent of the height over a loop. A single picture stays still, and
  // since the offset is part of cy, all features move with it.
  const double bob = c.frames() > 1 ? std::sin(c.loop() * 2 * M_PI) * c.h * 0.04 : 0;
  const double cx = c.w / 2, cy = c.h * 0.55 + bob, r = std::min(c.w, c.h) * 0.3;
  if (mood == "buff") {  // a glowing ring
    // Widens from 1.3 r towards 1.5 r during the loop and then starts again.
    cairo_arc(cr, cx, cy, r * (1.3 + 0.2 * c.loop()), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.2, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  const Color fur = look.fur.shade(k);
  // ears
  if (look.ears == "cat" || look.ears == "fox") {
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + s * r * 0.9, cy - r * 0.2);
      cairo_line_to(cr, cx + s * r * 0.75, cy - r * 1.35);
      cairo_line_to(cr, cx + s * r * 0.2, cy - r * 0.8);
      cairo_close_path(cr);
    }
    fillStroke(cr, fur, fur.shade(0.5), 1.2);
  } else if (look.ears == "long") {
    for (double s : {-1.0, 1.0}) ellipse(cr, cx + s * r * 0.45, cy - r * 1.3, r * 0.22, r * 0.7);
    fillStroke(cr, fur, fur.shade(0.5), 1.2);
  } else if (look.ears == "round") {
    for (double s : {-1.0, 1.0}) cairo_arc(cr, cx + s * r * 0.75, cy - r * 0.75, r * 0.32, 0, 2 * M_PI);
    // Dark fur with a light belly keeps its full fur colour on the ears; any other pair has them
    // slightly darker than the body.
    fillStroke(cr, fur.shade(look.belly.r > 0.9 && fur.r < 0.3 ? 1 : 0.85), fur.shade(0.5), 1.2);
  } else if (look.ears == "dog") {
    for (double s : {-1.0, 1.0}) ellipse(cr, cx + s * r * 0.95, cy - r * 0.1, r * 0.28, r * 0.6);
    fillStroke(cr, fur.shade(0.7), fur.shade(0.4), 1.2);
  }
  // Comes after the ears, so the disc hides their roots.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fillStroke(cr, fur, fur.shade(0.5), 1.5);
  ellipse(cr, cx, cy + r * 0.35, r * 0.55, r * 0.42);
  setColor(cr, look.belly.shade(k));
  cairo_fill(cr);
  if (look.ears == "beak") {
    cairo_move_to(cr, cx - r * 0.2, cy + r * 0.15);
    cairo_line_to(cr, cx + r * 0.2, cy + r * 0.15);
    cairo_line_to(cr, cx, cy + r * 0.45);
    cairo_close_path(cr);
    setColor(cr, Color::hex("#f09a1a").shade(k));
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, cy + r * 0.18, r * 0.1, 0, 2 * M_PI);
    setColor(cr, Color::hex("#3a2020").shade(k));
    cairo_fill(cr);
  }
  const Color ink = Color::hex(dark ? "#d8e0ff" : "#1a1a1a");
  setColor(cr, ink);
  cairo_set_line_width(cr, 2);
  // Each eye is painted within its own pass, so no line joins the two. The cross and the arc are
  // sized in fixed pixels, the plain dot by the radius.
  for (double s : {-1.0, 1.0}) {
    const double ex = cx + s * r * 0.4, ey = cy - r * 0.12;
    if (mood == "damage") {
      cairo_move_to(cr, ex - 4, ey - 4);
      cairo_line_to(cr, ex + 4, ey + 4);
      cairo_move_to(cr, ex + 4, ey - 4);
      cairo_line_to(cr, ex - 4, ey + 4);
      cairo_stroke(cr);
    } else if (mood == "win") {
      // The upper half circle makes a closed, happy eye.
      cairo_arc(cr, ex, ey + 2, 4, M_PI, 2 * M_PI);
      cairo_stroke(cr);
    } else {
      cairo_arc(cr, ex, ey, r * 0.1, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  if (mood == "buff" || mood == "win") {
    for (int i = 0; i < 3; ++i) {
      // Places the stars a third of a turn apart on a flattened circle around the pet; they go
      // round once per loop, which lets the clip repeat smoothly.
      const double a = (c.loop() + i / 3.0) * 2 * M_PI;
      star(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.1, 5, 2, 4);
      setColor(cr, Color::hex("#fff36a"));
      cairo_fill(cr);
    }
  }
  if (mood == "damage") {
    cairo_arc(cr, cx + r * 0.9, cy - r * 0.9, r * 0.2, 0, 2 * M_PI);
    setColor(cr, Color::hex("#7fc8ff"));
    cairo_fill(cr);
  }
}

}  // namespace

// The drawing functions have internal linkage, so this is how they reach the Painter. The strings
// are the names they are known by there, and renaming one affects whoever asks for it.
void registerCharacters(Painter& p) {
  p.add("face", crewFace);
  p.add("skin", crewSkin);
  p.add("crewAction", crewAction);
  p.add("driver", enemyDriver);
  p.add("pet", pet);
}

}  // namespace artgen
