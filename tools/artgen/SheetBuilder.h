// Lays a sheet's pictures out on one page, draws them and writes the stored picture with its Starling
// atlas XML.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

struct Placement {
  const Image* image;
  int x, y;
  // A trimmed picture: the rectangle of its frame (the image's own size) that is stored at x, y
  // (trimWidth 0: stored whole).
  int trimX = 0, trimY = 0, trimWidth = 0, trimHeight = 0;
  bool trimmed() const { return trimWidth > 0; }
};

struct Layout {
  int width = 0, height = 0;
  std::vector<Placement> places;
};

class SheetBuilder {
 public:
  static constexpr int kMaxPage = 2048;
  static constexpr int kPadding = 2;

  // Skyline packing, tallest first, on the bin width that gives the smallest page; pictures stand
  // kPadding apart. Throws when they do not fit one 2048 by 2048 page.
  static Layout layout(const Sheet& sheet);
  // The sheet with each picture drawn with `inkWithin` [w, h] at most that size: its pixels are
  // stored trimmed and keep within that box (the drawing checks it), so a page is checked with it.
  static Sheet promised(const Sheet& sheet);
  // Draws and writes <outDir>/<sheet.dir>/<stem>.pix (and .xml unless single; a single picture's
  // language goes to <stem>.lang) for one of the sheet's languages (empty: a sheet drawn once).
  // The pictures of an atlas are stored trimmed to the pixels they cover, each with its offset in
  // its untrimmed frame, so the page holds no transparent margins; a sheet drawn in each language
  // trims each picture to what it covers in any of them, so every language has the same places. A
  // single picture is stored whole.
  // Throws, naming every picture, when a picture has no words in the language it is drawn in, or
  // when a sheet drawn once carries words of a language without being a language's own sheet.
  static void build(const Sheet& sheet, const Manifest& m, const std::string& outDir, const std::string& variant = {});
  // What a picture's words are: their language and where each text lies in its untrimmed frame.
  struct Said {
    std::string lang;
    std::string words;  // "x y w h" a text, joined by ";"
  };
  // The atlas description; `said` gives each picture's language ("lang" of its SubTexture) and
  // where its words are drawn ("words").
  static std::string atlasXml(const Sheet& sheet, const Layout& layout, const std::map<std::string, Said>& said = {},
                              const std::string& variant = {});
};

// One picture as a sheet of one language shows it: the language of its words set to `variant`
// unless the item keeps its own. `variant` empty: as written.
Image inLanguage(const Image& image, const std::string& variant);

// A drawn ARGB32 surface as the game's stored picture (engine/assets/PictureFormat.h): straight alpha,
// un-premultiplied the way cairo's PNG writer does it, so the pixels are those its PNG would give.
std::string storedPicture(cairo_surface_t* surface);

// Writes a file through a temporary name so a reader never sees half of it.
void writeFileAtomic(const std::string& path, const std::string& bytes);
std::string xmlEscape(const std::string& s);

}  // namespace artgen
