// Draws a bitmap font's glyphs with pango and writes the picture with its BMFont XML description.
#pragma once

#include <string>

#include "Manifest.h"

namespace artgen {

class FontBuilder {
 public:
  // Writes <outDir>/fonts/<name>.pix and <name>.fnt.
  static void build(const Font& font, const std::string& outDir);
};

}  // namespace artgen
