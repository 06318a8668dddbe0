// Lays a sheet's pictures out on one page, draws them and writes the stored picture with its Starling
// atlas XML.
#pragma once

#include <cairo.h>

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
  // Draws and writes <outDir>/<sheet.dir>/<sheet.name>.pix (and .xml unless single). The pictures
  // of an atlas are stored trimmed to the pixels they cover, each with its offset in its untrimmed
  // frame, so the page holds no transparent margins; a single picture is stored whole.
  static void build(const Sheet& sheet, const Manifest& m, const std::string& outDir);
  static std::string atlasXml(const Sheet& sheet, const Layout& layout);
};

// A drawn ARGB32 surface as the game's stored picture (engine/assets/PictureFormat.h): straight alpha,
// un-premultiplied the way cairo's PNG writer does it, so the pixels are those its PNG would give.
std::string storedPicture(cairo_surface_t* surface);

// Writes a file through a temporary name so a reader never sees half of it.
void writeFileAtomic(const std::string& path, const std::string& bytes);
std::string xmlEscape(const std::string& s);

}  // namespace artgen
