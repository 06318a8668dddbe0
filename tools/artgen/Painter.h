// The drawing routines by kind: each turns one manifest picture (its size, parameters and frame) into cairo paths.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "Manifest.h"

namespace artgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"
  Color shade(double f) const;                // f < 1 darker, f > 1 lighter
  Color mix(const Color& o, double t) const;
  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// What a routine sees of the picture it draws; the surface is already clipped and translated so
// that (0, 0)..(w, h) is the picture.
struct Canvas {
  cairo_t* cr;
  double w, h;
  const Image& img;
  const Manifest& manifest;

  int frame() const { return img.frame; }
  int frames() const { return img.frames; }
  // Progress through the clip, 0 at the first frame and 1 at the last.
  double t() const { return img.frames > 1 ? double(img.frame) / (img.frames - 1) : 0.0; }
  // Progress that wraps, for loops: 0 at the first frame, never 1.
  double loop() const { return img.frames > 1 ? double(img.frame) / img.frames : 0.0; }
  double num(const char* key, double fallback) const;
  std::string str(const char* key, const std::string& fallback = {}) const;
  Color color(const char* key, const std::string& fallback) const;
  bool flag(const char* key) const;
  // The words of the picture in the sheet's language: "label" (text or per-language object),
  // else the picture's own name.
  std::string label() const;
  // The same as the item writes it, before translation.
  std::string writtenLabel() const;
  // Other words of the picture ("body", "caption"...) chosen as "label" is: a text, or an object by
  // language whose values may be lists; empty when the picture has none. drawText translates them.
  std::string words(const char* key) const;
  // The words of a "label"-like value in the sheet's language, before translation.
  std::string written(const Json& v) const;
  std::string lang() const { return str("lang", "ko"); }
  // A style table entry, e.g. style("cars", 3).
  const Json& style(const char* table, const std::string& key) const;
};

using DrawFn = std::function<void(Canvas&)>;

// What one picture says. While a picture is drawn with its Words in scope, every text drawText sets
// passes through them: a text in another language than the one the picture speaks is replaced by its
// words from the translations (or noted as missing), and the languages of what is drawn are kept.
class Words {
 public:
  // `speak` empty: the words stay as written and are only recorded.
  Words(const Languages& languages, std::string speak);
  ~Words();
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;

  // The words under drawing on this thread, or null.
  static Words* current();
  // The text to draw for `text`, set in the font of `lang`; its language is recorded.
  std::string say(const std::string& text, const std::string& lang);
  // The words for `text` in the spoken language, or the text itself where there are none; nothing
  // is recorded.
  std::string translate(const std::string& text, const std::string& lang) const;
  // "none" for a picture without words, "any" for one whose words read the same in every language,
  // else its language (several joined by "+", in name order).
  std::string record() const;
  // Texts in another language that have no words in the spoken one.
  const std::vector<std::string>& missing() const { return missing_; }
  // Where a text was drawn: its inked box on the picture's own surface.
  void drew(double x0, double y0, double x1, double y1);
  // Each drawn text's box, whole pixels around it, "x y w h" joined by ";" (empty without words).
  std::string boxes() const;

 private:
  // The words to draw for `text`: the text itself when it needs none, null when the table has none.
  const std::string* wordsFor(const std::string& text, const std::string& lang) const;

  const Languages& languages_;
  std::string speak_;
  std::set<std::string> seen_;
  bool any_ = false;
  std::vector<std::string> missing_;
  std::vector<std::array<int, 4>> boxes_;
  Words* outer_;
};

// The languages a text's words are written in, by their script (Hangul ko, kana ja, Han zh or tw or
// ja by `lang`, Latin letters en); `any` is set when it holds words of the every-language list, which
// themselves count for no language. Digits and marks belong to none.
std::set<std::string> languagesOf(const std::string& text, const std::string& lang,
                                  const std::vector<std::string>& everyLanguage, bool* any = nullptr);

// A small drawing placed on a bigger canvas by its "at": [x, y, size] as shares of the canvas
// (a roof ornament on the car's canvas, a pile on the treasure island's layer). False when the
// picture has no "at".
bool drawPlaced(Canvas& c, const DrawFn& draw);

class Painter {
 public:
  static Painter& instance();
  void add(const std::string& kind, DrawFn fn) { routines_[kind] = std::move(fn); }
  bool has(const std::string& kind) const { return routines_.count(kind) > 0; }
  // Draws `img` into the rectangle (x, y, w, h) of the target.
  void draw(cairo_t* cr, double x, double y, const Image& img, const Manifest& m) const;

 private:
  Painter();
  std::map<std::string, DrawFn> routines_;
};

// Shared drawing helpers.
void setColor(cairo_t* cr, const Color& c, double alphaScale = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillStroke(cairo_t* cr, const Color& fill, const Color& stroke, double lineWidth);
void verticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
// Text centred in the box, shrunk until it fits whole: it wraps onto lines between words when `wrap`
// is set, and is never cut by the box.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double size,
              const Color& fill, const std::string& lang, bool bold = true, const Color* outline = nullptr,
              bool wrap = true, double align = 0.5);
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points);

void registerVehicles(Painter& p);
void registerEffects(Painter& p);
void registerScenery(Painter& p);
void registerInterface(Painter& p);
void registerCharacters(Painter& p);
void registerItems(Painter& p);
void registerPages(Painter& p);

}  // namespace artgen
