/*
 * Turns a font's list of characters into one picture page and an XML table saying where each glyph
 * lies. Every glyph is first measured on a throwaway surface, because the page's size depends on
 * all the widths. The glyphs are then placed in rows, drawn with outline and gradient at those
 * places, and described from the same records. Drawing must therefore use the font settings used
 * for measuring. Both files are written at the end, once the picture is known to be good.
 */
#include "FontBuilder.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/util/Text.h"

#include "Painter.h"
#include "SheetBuilder.h"

namespace artgen {
namespace {

struct Glyph {
  // x and y stay zero until the packing loop sets them; width and height include the padding, but
  // advance does not.
  char32_t cp;
  int width, height, advance;
  int x = 0, y = 0;
};

}  // namespace

void FontBuilder::build(const Font& font, const std::string& outDir) {
  const Json& p = font.params;
  // "size" is the size texts ask for; "drawSize" draws the glyphs smaller within it, for a font whose
  // texts stand closer together than their nominal size (the clear summary's rows are 20 px apart).
  const int size = p.value("size", 24);
  const int drawn = p.value("drawSize", size);
  const Color fill = Color::hex(p.value("fill", std::string("#ffffff")));
  // Without "fill2" the gradient runs between two equal colours, which gives a flat fill.
  const Color fill2 = Color::hex(p.value("fill2", p.value("fill", std::string("#ffffff"))));
  const Color stroke = Color::hex(p.value("stroke", std::string("#000000")));
  const double strokeWidth = p.value("strokeWidth", drawn / 8.0);
  const std::string family = p.value("family", std::string("Noto Sans CJK KR"));
  // Room for the outline on each side, plus a pixel for its soft edge. At size 24 the stroke
  // defaults to 3, so pad is 4 and the cell height below is 34 + 8 = 42.
  const int pad = static_cast<int>(std::ceil(strokeWidth)) + 1;
  const int cellH = static_cast<int>(std::ceil(drawn * 1.4)) + 2 * pad;

  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* pcr = cairo_create(probe);
  PangoLayout* layout = pango_cairo_create_layout(pcr);
  PangoFontDescription* fd = pango_font_description_new();
  pango_font_description_set_family(fd, family.c_str());
  pango_font_description_set_weight(fd, PANGO_WEIGHT_HEAVY);
  pango_font_description_set_absolute_size(fd, drawn * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);

  std::vector<Glyph> glyphs;
  for (char32_t cp : font.glyphs) {
    pango_layout_set_text(layout, engine::text::utf32ToUtf8(cp).c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // A space takes no picture area and keeps just its advance.
    const int w = cp == U' ' ? 0 : logical.width + 2 * pad;
    glyphs.push_back({cp, w, cp == U' ' ? 0 : cellH, logical.width + p.value("spacing", 1)});
  }
  // one row after another on a page 256 (or 512) wide
  int pageW = 256;
  int total = 0;
  for (const auto& g : glyphs) total += g.width + 2;
  // Estimates the area as one long row: with cells 42 high, a total width above 1560 moves to the
  // wider page.
  if (total * cellH > 256 * 256) pageW = 512;
  int x = 0, y = 0;
  for (auto& g : glyphs) {
    if (x + g.width > pageW) {
      x = 0;
      y += cellH + 2;
    }
    g.x = x;
    g.y = y;
    // The gap of two pixels keeps a neighbour's edge from bleeding in when the font is drawn with
    // smoothing.
    x += g.width + 2;
  }
  const int pageH = y + cellH;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* draw = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(draw, pango_layout_get_font_description(layout));
  for (const auto& g : glyphs) {
    if (g.width == 0) continue;
    pango_layout_set_text(draw, engine::text::utf32ToUtf8(g.cp).c_str(), -1);
    cairo_save(cr);
    cairo_move_to(cr, g.x + pad, g.y + pad);
    pango_cairo_layout_path(cr, draw);
    if (strokeWidth > 0) {
      setColor(cr, stroke);
      // Half of a stroke falls inside the letter, where the fill then covers it, so twice the
      // width leaves strokeWidth visible outside.
      cairo_set_line_width(cr, strokeWidth * 2);
      cairo_stroke_preserve(cr);
    }
    verticalGradient(cr, g.y + pad, g.y + cellH - pad, fill, fill2);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  g_object_unref(draw);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_status(surface);
  const std::string picture = status == CAIRO_STATUS_SUCCESS ? storedPicture(surface) : std::string();
  cairo_surface_destroy(surface);
  g_object_unref(layout);
  cairo_destroy(pcr);
  cairo_surface_destroy(probe);

  const int base = static_cast<int>(std::round(drawn * 1.16)) + pad;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
  xml += "  <info face=\"" + xmlEscape(font.face) + "\" size=\"" + std::to_string(size) +
         "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
         "padding=\"0,0,0,0\" spacing=\"1,1\"/>\n";
  xml += "  <common lineHeight=\"" + std::to_string(cellH) + "\" base=\"" + std::to_string(base) + "\" scaleW=\"" +
         std::to_string(pageW) + "\" scaleH=\"" + std::to_string(pageH) + "\" pages=\"1\" packed=\"0\"/>\n";
  xml += "  <pages>\n    <page id=\"0\" file=\"" + xmlEscape(font.name) + ".pix\"/>\n  </pages>\n";
  xml += "  <chars count=\"" + std::to_string(glyphs.size()) + "\">\n";
  for (const auto& g : glyphs) {
    // The xoffset of -pad cancels the padding at the left of the picture, so the outline hangs
    // outside the advance and does not push letters apart.
    xml += "    <char id=\"" + std::to_string(static_cast<unsigned>(g.cp)) + "\" x=\"" + std::to_string(g.x) +
           "\" y=\"" + std::to_string(g.y) + "\" width=\"" + std::to_string(g.width) + "\" height=\"" +
           std::to_string(g.height) + "\" xoffset=\"" + std::to_string(g.width ? -pad : 0) +
           "\" yoffset=\"0\" xadvance=\"" + std::to_string(g.advance) + "\" page=\"0\" chnl=\"15\"/>\n";
  }
  xml += "  </chars>\n</font>\n";
  // Thrown after the drawing objects are freed and before either file is written, so a failure
  // leaves the earlier pair in place.
  if (picture.empty()) throw std::runtime_error(font.name + ": " + cairo_status_to_string(status));
  writeFileAtomic(outDir + "/fonts/" + font.name + ".pix", picture);
  writeFileAtomic(outDir + "/fonts/" + font.name + ".fnt", xml);
}

}  // namespace artgen
