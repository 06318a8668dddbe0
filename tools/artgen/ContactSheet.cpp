#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Painter.h"

namespace artgen {

void ContactSheet::build(const Sheet& sheet, const Manifest& m, const std::string& dir) {
  const int cell = sheet.single ? 320 : 128, labelH = 30, cols = sheet.single ? 1 : 10;
  const int n = static_cast<int>(sheet.images.size());
  const int rows = (n + cols - 1) / cols;
  const int W = std::max(1, std::min(n, cols)) * (cell + 8) + 8;
  const int H = rows * (cell + labelH + 8) + 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.42, 0.42, 0.45);  // road grey, as the game shows most art
  cairo_paint(cr);
  drawText(cr, sheet.dir + "/" + sheet.name, 8, 4, W - 16, 30, 18, Color::hex("#ffffff"),
           sheet.lang.empty() ? "ko" : sheet.lang, true, nullptr, false, 0);
  const Painter& painter = Painter::instance();
  for (int i = 0; i < n; ++i) {
    const Image& im = sheet.images[i];
    const int cx = 8 + (i % cols) * (cell + 8), cy = 40 + (i / cols) * (cell + labelH + 8);
    // checker behind each cell shows transparency
    for (int yy = 0; yy < cell; yy += 16)
      for (int xx = 0; xx < cell; xx += 16) {
        cairo_rectangle(cr, cx + xx, cy + yy, 16, 16);
        cairo_set_source_rgb(cr, ((xx + yy) / 16) % 2 ? 0.5 : 0.56, 0.5, 0.53);
        cairo_fill(cr);
      }
    const double s = std::min(1.0, std::min(double(cell) / im.width, double(cell) / im.height));
    cairo_save(cr);
    cairo_translate(cr, cx + (cell - im.width * s) / 2, cy + (cell - im.height * s) / 2);
    cairo_scale(cr, s, s);
    painter.draw(cr, 0, 0, im, m);
    cairo_restore(cr);
    const std::string caption = im.name + "  " + std::to_string(im.width) + "x" + std::to_string(im.height);
    cairo_rectangle(cr, cx, cy + cell, cell, labelH);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill(cr);
    drawText(cr, caption, cx + 2, cy + cell + 1, cell - 4, labelH - 2, 10, Color::hex("#ffffff"),
             sheet.lang.empty() ? "ko" : sheet.lang, false, nullptr, true);
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + sheet.dir + "_" + sheet.name + ".png";
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot write " + path);
  }
  cairo_surface_destroy(surface);
}

}  // namespace artgen
