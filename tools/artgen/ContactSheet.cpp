#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Painter.h"

namespace artgen {

void ContactSheet::build(const Sheet& sheet, const Manifest& m, const std::string& dir, int maxFrames) {
  const int cell = sheet.single ? 320 : 128, labelH = 30, cols = sheet.single ? 1 : 10;
  std::vector<const Image*> shown;
  for (const auto& im : sheet.images) {
    bool keep = im.clip.empty() || maxFrames <= 0 || im.frames <= maxFrames;
    for (int k = 0; !keep && k < maxFrames; ++k)
      keep = im.frame == (maxFrames == 1 ? 0 : (k * (im.frames - 1) + (maxFrames - 1) / 2) / (maxFrames - 1));
    if (keep) shown.push_back(&im);
  }
  const int n = static_cast<int>(shown.size());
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
    const Image& im = *shown[i];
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
    cairo_push_group(cr);  // a picture may clear its own pixels (window holes): keep that to the picture
    painter.draw(cr, 0, 0, im, m);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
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

namespace {
const Image* findImage(const Manifest& m, const std::string& sheet, const std::string& name) {
  for (const auto& s : m.sheets)
    if (s.name == sheet)
      for (const auto& im : s.images)
        if (im.name == name) return &im;
  return nullptr;
}
}  // namespace

void ContactSheet::buildCars(const Manifest& m, const std::string& dir) {
  const int cellW = 150, cellH = 190, W = 5 * cellW * 3 / 3 * 3 + 20, H = 3 * cellH * 2 + 60;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.42, 0.42, 0.45);
  cairo_paint(cr);
  drawText(cr, "player cars: normal / tunnel / broken", 8, 4, W - 16, 30, 18, Color::hex("#ffffff"), "en", true,
           nullptr, false, 0);
  const Painter& painter = Painter::instance();
  const char* looks[] = {"", "(터널)", "(파손)"};
  for (int model = 1; model <= 15; ++model) {
    char pack[8];
    std::snprintf(pack, sizeof pack, "car%02d", model);
    const std::string n = "내차" + std::to_string(model);
    for (int look = 0; look < 3; ++look) {
      const int col = ((model - 1) % 5) * 3 + look, row = (model - 1) / 5;
      const double x = 10 + col * cellW * 0.98, y = 40 + row * cellH * 2;
      const std::string suffix = looks[look];
      std::vector<std::pair<std::string, std::string>> stack = {
          {"PlayerCar0", look == 1 ? "mycar_tire_dark" : "mycar_tire_bright0001"},
          {pack, n + " 안" + suffix},
          {"PlayerCar0", look == 1   ? "캐릭터-드라이버-터널"
                         : look == 2 ? "캐릭터-드라이버-탄얼굴1"
                                     : "캐릭터-드라이버-기본얼굴"},
          {"PlayerCar0", look == 1   ? "캐릭터-보조석-터널"
                         : look == 2 ? "캐릭터-보조석-탄얼굴1"
                                     : "캐릭터-보조석-기본얼굴"},
          {pack, n + " 본네트" + suffix},
          {pack, n + " 라이트" + suffix}};
      if (model == 1)
        stack.push_back({"PlayerCar0", look == 1   ? "mycar_taxi_dark"
                                       : look == 2 ? "내차 taxi(파손)"
                                                   : "내차1 taxi(기본)0001"});
      for (const auto& [sheet, name] : stack) {
        const Image* im = findImage(m, sheet, name);
        if (!im) continue;
        // every car layer is centred on the car
        const double ox = x + (cellW - im->width) / 2.0,
                     oy = y + (cellH - im->height) / 2.0 - (name.find("taxi") != std::string::npos ? 60 : 0);
        // each layer is its own picture: draw it apart, then lay it over the stack
        cairo_push_group(cr);
        painter.draw(cr, ox, oy, *im, m);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
      }
      drawText(cr, n + (look ? (look == 1 ? " tunnel" : " broken") : ""), x, y + cellH - 6, cellW, 20, 11,
               Color::hex("#ffffff"), "ko", false, nullptr, false);
    }
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(dir);
  cairo_surface_write_to_png(surface, (dir + "/cars_assembled.png").c_str());
  cairo_surface_destroy(surface);
}

}  // namespace artgen
