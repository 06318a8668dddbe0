/*
 * Supplies what the drawing routines share: colours, typed access to an image's parameters, path
 * helpers, and text that is fitted and translated. Drawing a picture looks up its routine by name,
 * moves and clips the cairo context to the picture's place and hands the routine a canvas. Text
 * passes through the translation scope active on the current thread, if there is one. That scope
 * swaps in the words of the spoken language and records the languages seen, the texts without a
 * translation and the boxes the ink covers.
 */
#include "Painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace artgen {

// Takes six or eight hex digits, with or without "#"; without the last two, the colour is opaque.
// "#ff8000" gives 1.0, about 0.5 and 0. Digits that std::stoi cannot read make it throw its own
// exception.
Color Color::hex(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) throw std::runtime_error("bad colour \"" + text + "\"");
  auto byte = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0; };
  return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0};
}

// Up to 1 the factor darkens towards black; above 1 the excess moves the colour towards white. A
// channel of 0.4 at factor 1.5 becomes 0.4 + 0.6 * 0.5 = 0.7, and factor 2 gives white. Alpha
// stays.
Color Color::shade(double f) const {
  if (f <= 1) return {r * f, g * f, b * f, a};
  const double k = f - 1;
  return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a};
}

Color Color::mix(const Color& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Strings are accepted too, because a placeholder inside a longer text leaves a number as text.
// What cannot be read as a number gives the fallback.
double Canvas::num(const char* key, double fallback) const {
  if (!img.params.contains(key)) return fallback;
  const Json& v = img.params[key];
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    try {
      return std::stod(v.get<std::string>());
    } catch (...) {
    }
  }
  return fallback;
}

std::string Canvas::str(const char* key, const std::string& fallback) const {
  if (!img.params.contains(key)) return fallback;
  const Json& v = img.params[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return v.dump();
}

// The fallback goes through the same parser, so it must be a valid colour text as well.
Color Canvas::color(const char* key, const std::string& fallback) const { return Color::hex(str(key, fallback)); }

// A missing key or null is off and a number is on unless zero. A string, list or object counts as
// on by being there.
bool Canvas::flag(const char* key) const {
  if (!img.params.contains(key)) return false;
  const Json& v = img.params[key];
  return v.is_boolean() ? v.get<bool>() : (v.is_number() ? v.get<double>() != 0 : !v.is_null());
}

std::string Canvas::label() const {
  // a routine may cut its words into parts before it draws them: they are translated whole here
  if (const Words* words = Words::current()) return words->translate(writtenLabel(), lang());
  return writtenLabel();
}

// Without a "label" the clip's prefix stands in, or the image name for a still.
std::string Canvas::writtenLabel() const {
  if (!img.params.contains("label")) return img.clip.empty() ? img.name : img.clip;
  return written(img.params["label"]);
}

// Resolves a value given per language, per frame or both. The language is picked first, so {"en":
// ["A", "B"]} works, whereas a list whose entries are language objects throws at the string
// conversion.
std::string Canvas::written(const Json& v) const {
  const Json* chosen = &v;
  if (v.is_object()) {
    const std::string l = lang();
    // The order is the canvas's language, then "tw" for "zh", then "en", then the first entry of
    // the object. An empty object gives an empty text.
    chosen = v.contains(l) ? &v[l] : v.contains("tw") && l == "zh" ? &v["tw"] : v.contains("en") ? &v["en"] : nullptr;
    if (!chosen && !v.empty()) chosen = &v.begin().value();
    if (!chosen) return {};
  }
  if (chosen->is_array()) {
    if (chosen->empty()) return {};
    // one entry per frame, or per name of the item when the item says so
    const int pick = flag("labelByIndex") ? static_cast<int>(num("index", 0)) : frame();
    // A list shorter than the clip repeats its last entry: frame 5 with three words takes index 2.
    const size_t i = std::min<size_t>(static_cast<size_t>(pick), chosen->size() - 1);
    return (*chosen)[i].get<std::string>();
  }
  if (chosen->is_number_integer()) return std::to_string(chosen->get<long long>());
  return chosen->is_string() ? chosen->get<std::string>() : chosen->dump();
}

std::string Canvas::words(const char* key) const {
  return img.params.contains(key) ? written(img.params[key]) : std::string();
}

// Falls back to the table's "default" entry and then to an empty object. The result is a
// reference, which is why the empty object is static; otherwise it points into the manifest.
const Json& Canvas::style(const char* table, const std::string& key) const {
  static const Json empty = Json::object();
  if (!manifest.styles.contains(table)) return empty;
  const Json& t = manifest.styles[table];
  if (t.is_object() && t.contains(key)) return t[key];
  if (t.is_object() && t.contains("default")) return t["default"];
  return empty;
}

Painter& Painter::instance() {
  static Painter p;
  return p;
}

// All routines are registered while the single instance is being built. The register functions
// must work through the reference they are given, since calling instance() from here would
// re-enter the initialisation of its own static.
Painter::Painter() {
  registerVehicles(*this);
  registerEffects(*this);
  registerScenery(*this);
  registerInterface(*this);
  registerCharacters(*this);
  registerItems(*this);
  registerPages(*this);
}

void Painter::draw(cairo_t* cr, double x, double y, const Image& img, const Manifest& m) const {
  auto it = routines_.find(img.draw);
  if (it == routines_.end()) throw std::runtime_error("\"" + img.name + "\": no drawing routine \"" + img.draw + "\"");
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The routine draws with its origin at the picture's top left corner, and the clip keeps its
  // strokes from spilling onto neighbours on the same page.
  cairo_rectangle(cr, 0, 0, img.width, img.height);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Round joins and caps are the starting state for all routines; the restore at the end undoes
  // them together with the clip.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Canvas c{cr, double(img.width), double(img.height), img, m};
  it->second(c);
  cairo_restore(cr);
}

void setColor(cairo_t* cr, const Color& c, double alphaScale) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaScale);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side, so the corner arcs cannot overlap: 10 by 4
  // with a radius of 5 is drawn with 2.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // Starts without a current point, so no line is drawn from an earlier path to the first arc.
  // cairo joins the arcs with the straight edges by itself.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, const Color& fill, const Color& stroke, double lineWidth) {
  setColor(cr, fill);
  if (lineWidth > 0) {
    // Filling normally consumes the path, and the stroke still needs it. Either branch leaves the
    // path empty.
    cairo_fill_preserve(cr);
    setColor(cr, stroke);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so ours can be dropped at once.
  cairo_pattern_destroy(p);
}

namespace {

// One pointer per thread, so pictures drawn in parallel each have their own translation scope.
thread_local Words* tlsWords = nullptr;

// Takes an unsigned char because std::isalnum is undefined for negative values. In the default C
// locale the bytes of Hangul or Han are not alphanumeric, so a Latin letter beside them still
// counts as a separate word.
bool asciiWordChar(unsigned char ch) { return std::isalnum(ch) != 0; }

// The code points of a UTF-8 text.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool isKana(char32_t cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}

// The language a code point's script writes, or nothing for digits, marks and blanks.
const char* scriptOf(char32_t cp, const std::string& lang) {
  if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F)) return "ko";
  if (isKana(cp)) return "ja";
  // Han characters are shared between languages, so the script alone cannot decide; `lang` does,
  // with "zh" for anything but "ja" and "tw".
  if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF))
    return lang == "ja" ? "ja" : lang == "tw" ? "tw" : "zh";
  // Covers accented Latin letters, but leaves out the multiplication and division signs that sit
  // among them.
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7))
    return "en";
  return nullptr;
}

}  // namespace

std::set<std::string> languagesOf(const std::string& text, const std::string& lang,
                                  const std::vector<std::string>& everyLanguage, bool* any) {
  // every-language words count only where they stand as whole words ("S" is no part of "SOLD")
  std::string rest = text;
  for (const auto& word : everyLanguage) {
    if (word.empty()) continue;
    for (size_t at = rest.find(word); at != std::string::npos; at = rest.find(word, at + 1)) {
      const bool startsWord = at == 0 || !asciiWordChar(static_cast<unsigned char>(rest[at - 1]));
      const size_t end = at + word.size();
      const bool endsWord = end >= rest.size() || !asciiWordChar(static_cast<unsigned char>(rest[end]));
      if (!startsWord || !endsWord) continue;
      // Overwrites with the same number of blanks, so positions found later stay valid and the
      // script scan no longer sees the word.
      std::fill(rest.begin() + static_cast<std::ptrdiff_t>(at), rest.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      if (any) *any = true;
    }
  }
  std::set<std::string> langs;
  const std::u32string points = codePoints(rest);
  // Han among kana is Japanese whatever font it is set in
  const bool kana = std::any_of(points.begin(), points.end(), isKana);
  for (char32_t cp : points)
    if (const char* l = scriptOf(cp, kana ? "ja" : lang)) langs.insert(l);
  return langs;
}

// Scopes nest: each remembers the one it covers and the destructor puts it back. They must
// therefore end on the thread that made them and in reverse order, as local variables do.
Words::Words(const Languages& languages, std::string speak)
    : languages_(languages), speak_(std::move(speak)), outer_(tlsWords) {
  tlsWords = this;
}

Words::~Words() { tlsWords = outer_; }

Words* Words::current() { return tlsWords; }

// Has three outcomes: the address of `text` itself when nothing needs translating, an entry of the
// translation table, or null when a translation is missing. say() compares the address to tell the
// first two apart.
const std::string* Words::wordsFor(const std::string& text, const std::string& lang) const {
  const std::set<std::string> langs = languagesOf(text, lang, languages_.everyLanguage);
  if (speak_.empty() || langs.empty() || (langs.size() == 1 && *langs.begin() == speak_)) return &text;
  if (!languages_.translations.contains(speak_)) return nullptr;
  const Json& table = languages_.translations[speak_];
  return table.contains(text) && table[text].is_string() ? table[text].get_ptr<const std::string*>() : nullptr;
}

// Records nothing; a text without a translation comes back as written and is noted when say() gets
// it for drawing.
std::string Words::translate(const std::string& text, const std::string& lang) const {
  const std::string* words = wordsFor(text, lang);
  return words ? *words : text;
}

std::string Words::say(const std::string& text, const std::string& lang) {
  const std::string* words = wordsFor(text, lang);
  if (!words && std::find(missing_.begin(), missing_.end(), text) == missing_.end()) missing_.push_back(text);
  const std::string out = words ? *words : text;
  bool any = false;
  // What is scanned is the text that will be drawn. A translated text is read as the spoken
  // language, which matters for Han; one left as written is read as `lang`.
  const std::set<std::string> langs =
      languagesOf(out, words && words != &text ? speak_ : lang, languages_.everyLanguage, &any);
  seen_.insert(langs.begin(), langs.end());
  any_ = any_ || any;
  return out;
}

// Rounds outwards to whole pixels, so partly covered ones are included: 1.2 to 3.7 becomes left 1
// and width 3. Empty boxes are dropped.
void Words::drew(double x0, double y0, double x1, double y1) {
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  const int right = static_cast<int>(std::ceil(x1)), bottom = static_cast<int>(std::ceil(y1));
  if (right > left && bottom > top) boxes_.push_back({left, top, right - left, bottom - top});
}

std::string Words::boxes() const {
  std::string out;
  for (const auto& b : boxes_) {
    if (!out.empty()) out += ';';
    out += std::to_string(b[0]) + ' ' + std::to_string(b[1]) + ' ' + std::to_string(b[2]) + ' ' + std::to_string(b[3]);
  }
  return out;
}

// Joins the languages seen with "+". "any" means that nothing but every-language words appeared,
// "none" that there were no words at all.
std::string Words::record() const {
  if (seen_.empty()) return any_ ? "any" : "none";
  std::string out;
  for (const auto& l : seen_) {
    if (!out.empty()) out += '+';
    out += l;
  }
  return out;
}

namespace {
// The same Han code point has different shapes by region, hence a family per language. Korean is
// the default and also serves Latin text.
const char* familyFor(const std::string& lang) {
  if (lang == "ja") return "Noto Sans CJK JP";
  if (lang == "zh") return "Noto Sans CJK SC";
  if (lang == "tw") return "Noto Sans CJK TC";
  return "Noto Sans CJK KR";
}
}  // namespace

namespace {

// Whether every line of a wrapped text begins after a blank where the text has blanks: Hangul may be
// broken between any two syllables, but a Korean word split over two lines reads badly.
bool breaksBetweenWords(PangoLayout* layout, const std::string& text) {
  if (text.find(' ') == std::string::npos) return true;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l != nullptr; l = l->next) {
    // start_index is a byte offset into the text, so the byte before it shows what the line broke
    // after. `text` must be the string the layout was given.
    const int start = static_cast<PangoLayoutLine*>(l->data)->start_index;
    if (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n') return false;
  }
  return true;
}

}  // namespace

// Picks the words, shrinks the font until they fit the box, places them, reports the inked area to
// the translation scope and then paints. `align` runs from 0 for left to 1 for right; vertically
// the text is centred.
void drawText(cairo_t* cr, const std::string& written, double x, double y, double w, double h, double size,
              const Color& fill, const std::string& lang, bool bold, const Color* outline, bool wrap, double align) {
  const std::string text = Words::current() ? Words::current()->say(written, lang) : written;
  if (text.empty() || w <= 2 || h <= 2) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_alignment(layout, align < 0.25   ? PANGO_ALIGN_LEFT
                                     : align > 0.75 ? PANGO_ALIGN_RIGHT
                                                    : PANGO_ALIGN_CENTER);
  if (wrap) {
    // lines break between words only: a word too long for the box makes the text smaller instead
    pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  PangoLanguage* language = pango_language_from_string(lang == "tw" ? "zh-tw" : lang == "zh" ? "zh-cn" : lang.c_str());
  pango_context_set_language(pango_layout_get_context(layout), language);
  PangoRectangle ink{}, box{};
  bool fits = false;
  // Each try shrinks the font by a tenth and stops once the text fits or the size is 5 or less.
  // Starting at 20 and never fitting, it ends after fourteen steps at about 4.6.
  for (int tries = 0; tries < 40; ++tries) {
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, familyFor(lang));
    pango_font_description_set_weight(fd, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_get_pixel_extents(layout, &ink, &box);
    fits = box.width <= w && box.height <= h && ink.x >= box.x - 1 && ink.x + ink.width <= box.x + box.width + 1 &&
           (!wrap || breaksBetweenWords(layout, text));
    if (fits || size <= 5) break;
    size *= 0.9;
  }
  // Below a readable size the words are scaled down as a whole rather than cut by the box.
  const double scale = fits ? 1.0 : std::min(w / std::max(1, box.width), h / std::max(1, box.height));
  // Shares out the free width by `align`: a text 60 wide in a box of 100 at 0.5 starts 20 in.
  // Subtracting box.x cancels the layout's own offset.
  const double tx = x + (w - box.width * scale) * align - box.x * scale;
  const double ty = y + (h - box.height * scale) / 2 - box.y * scale;
  if (Words* words = Words::current(); words && ink.width > 0 && ink.height > 0) {
    // the inked box on the picture's surface, the outline's half width around it
    const double pad = outline ? std::max(1.5, size / 7) / 2 : 0;
    double xs[2] = {tx + (ink.x - pad) * scale, tx + (ink.x + ink.width + pad) * scale};
    double ys[2] = {ty + (ink.y - pad) * scale, ty + (ink.y + ink.height + pad) * scale};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // All four corners are transformed because a rotated context can make any of them the
    // outermost. This happens before the translate below, while tx and ty still refer to the
    // caller's coordinates.
    for (double cx : xs)
      for (double cy : ys) {
        double dx = cx, dy = cy;
        cairo_user_to_device(cr, &dx, &dy);
        x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
      }
    words->drew(x0, y0, x1, y1);
  }
  cairo_save(cr);
  cairo_translate(cr, tx, ty);
  cairo_scale(cr, scale, scale);
  cairo_move_to(cr, 0, 0);
  pango_cairo_layout_path(cr, layout);
  if (outline) {
    setColor(cr, *outline);
    cairo_set_line_width(cr, std::max(1.5, size / 7));
    // The outline goes first and the fill then covers its inner half: at size 21 the stroke is 3
    // wide and 1.5 shows around the letters.
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
  g_object_unref(layout);
}

// Alternates between the two radii, starting straight up with r1; five points make ten corners 36
// degrees apart. It discards any earlier path and leaves the new one for the caller to fill or
// stroke.
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points) {
  cairo_new_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    const double r = (i % 2) ? r2 : r1;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// "at" holds the centre as fractions of the canvas and the side as a fraction of its shorter edge.
// On 200 by 100, [0.5, 0.5, 0.4] gives a 40 square at (80, 30). Returns false without drawing when
// the key is absent, so the caller can draw at full size.
bool drawPlaced(Canvas& c, const DrawFn& draw) {
  if (!c.img.params.contains("at")) return false;
  const Json& at = c.img.params["at"];
  const double s = at[2].get<double>() * std::min(c.w, c.h);
  cairo_save(c.cr);
  cairo_translate(c.cr, at[0].get<double>() * c.w - s / 2, at[1].get<double>() * c.h - s / 2);
  Canvas inner{c.cr, s, s, c.img, c.manifest};
  draw(inner);
  cairo_restore(c.cr);
  return true;
}

}  // namespace artgen
