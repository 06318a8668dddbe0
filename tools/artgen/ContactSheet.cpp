/*
 * Renders pictures of the manifest into PNG files for looking over, using cairo image surfaces.
 * One path lays a sheet out as a captioned grid; the other two assemble cars by looking layers up
 * by sheet and picture name and painting them bottom to top. Pictures are drawn by the shared
 * Painter inside a cairo group of their own, so that clearing pixels in one cannot punch through
 * what lies below. Each path frees its context, creates the folder and then writes the surface.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Painter.h"
#include "SheetBuilder.h"

namespace artgen {

// Selects the frames to show, sizes the surface from their count, then draws cell by cell. A
// single sheet gets one column of 320 pixel cells, others ten columns of 128.
void ContactSheet::build(const Sheet& sheet, const Manifest& m, const std::string& dir, int maxFrames,
                         const std::string& variant) {
  const int cell = sheet.single ? 320 : 128, labelH = 30, cols = sheet.single ? 1 : 10;
  std::vector<const Image*> shown;
  for (const auto& im : sheet.images) {
    // Pictures outside a clip, and clips that are short enough, are kept whole; a limit of 0 or
    // less keeps everything.
    bool keep = im.clip.empty() || maxFrames <= 0 || im.frames <= maxFrames;
    // Spreads the kept frames from first to last with rounding: 3 out of 10 keeps frames 0, 5 and
    // 9. A limit of 1 is handled apart because the divisor would be zero.
    for (int k = 0; !keep && k < maxFrames; ++k)
      keep = im.frame == (maxFrames == 1 ? 0 : (k * (im.frames - 1) + (maxFrames - 1) / 2) / (maxFrames - 1));
    if (keep) shown.push_back(&im);
  }
  const int n = static_cast<int>(shown.size());
  // Rounds up, so 23 pictures in 10 columns take 3 rows.
  const int rows = (n + cols - 1) / cols;
  // At least one column is counted, so a sheet with no pictures still has room for its title.
  const int W = std::max(1, std::min(n, cols)) * (cell + 8) + 8;
  const int H = rows * (cell + labelH + 8) + 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.42, 0.42, 0.45);  // road grey, as the game shows most art
  cairo_paint(cr);
  drawText(cr, sheet.dir + "/" + sheet.stem(variant), 8, 4, W - 16, 30, 18, Color::hex("#ffffff"),
           sheet.lang.empty() ? "ko" : sheet.lang, true, nullptr, false, 0);
  const Painter& painter = Painter::instance();
  for (int i = 0; i < n; ++i) {
    const Image im = inLanguage(*shown[i], variant);
    const int cx = 8 + (i % cols) * (cell + 8), cy = 40 + (i / cols) * (cell + labelH + 8);
    // checker behind each cell shows transparency
    for (int yy = 0; yy < cell; yy += 16)
      for (int xx = 0; xx < cell; xx += 16) {
        cairo_rectangle(cr, cx + xx, cy + yy, 16, 16);
        // The sum of both offsets in tiles alternates the shade along rows and columns.
        cairo_set_source_rgb(cr, ((xx + yy) / 16) % 2 ? 0.5 : 0.56, 0.5, 0.53);
        cairo_fill(cr);
      }
    // Shrinks to fit but never enlarges: a 256x64 picture in a 128 cell gets 0.5 and is then
    // centred, 48 pixels from the top.
    const double s = std::min(1.0, std::min(double(cell) / im.width, double(cell) / im.height));
    cairo_save(cr);
    cairo_translate(cr, cx + (cell - im.width * s) / 2, cy + (cell - im.height * s) / 2);
    cairo_scale(cr, s, s);
    cairo_push_group(cr);  // a picture may clear its own pixels (window holes): keep that to the picture
    std::string said;
    {
      // The record has to be read before this block ends and words is destroyed; said is declared
      // outside so the caption can use it. A picture's own lang parameter wins over the variant.
      Words words(m.languages, variant.empty() ? std::string() : im.params.value("lang", variant));
      painter.draw(cr, 0, 0, im, m);
      said = words.record();
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    const std::string caption =
        im.name + "  " + std::to_string(im.width) + "x" + std::to_string(im.height) + "  " + said;
    cairo_rectangle(cr, cx, cy + cell, cell, labelH);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill(cr);
    drawText(cr, caption, cx + 2, cy + cell + 1, cell - 4, labelH - 2, 10, Color::hex("#ffffff"),
             sheet.lang.empty() ? "ko" : sheet.lang, false, nullptr, true);
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + sheet.dir + "_" + sheet.stem(variant) + ".png";
  // The surface is a plain C handle, so it is released by hand before the throw.
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot write " + path);
  }
  cairo_surface_destroy(surface);
}

namespace {
// Returns the first match, or null. The pointer aims into the manifest, which must outlive its
// use.
const Image* findImage(const Manifest& m, const std::string& sheet, const std::string& name) {
  for (const auto& s : m.sheets)
    if (s.name == sheet)
      for (const auto& im : s.images)
        if (im.name == name) return &im;
  return nullptr;
}
}  // namespace

// Fifteen columns, three looks for each of five models, by three rows. The width works out to 2270
// pixels and the height to 1200.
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
    // Sheet names pad the number and layer names do not: model 7 is sheet car07 with layers
    // starting 내차7.
    std::snprintf(pack, sizeof pack, "car%02d", model);
    const std::string n = "내차" + std::to_string(model);
    for (int look = 0; look < 3; ++look) {
      // Model 7 broken (look 2) lands in column 5, row 1, so x is 745 and y is 420.
      const int col = ((model - 1) % 5) * 3 + look, row = (model - 1) / 5;
      const double x = 10 + col * cellW * 0.98, y = 40 + row * cellH * 2;
      const std::string suffix = looks[look];
      // Listed bottom to top: wheels, interior, driver, partner, bonnet, lights. Changing the
      // order changes what covers what.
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
      // Only model 1 carries the taxi sign, as its topmost layer. The word taxi in the picture
      // name is also what lifts it 60 pixels in the loop below.
      if (model == 1)
        stack.push_back({"PlayerCar0", look == 1   ? "mycar_taxi_dark"
                                       : look == 2 ? "내차 taxi(파손)"
                                                   : "내차1 taxi(기본)0001"});
      for (const auto& [sheet, name] : stack) {
        const Image* im = findImage(m, sheet, name);
        // A layer that the manifest lacks is skipped, and the rest of the car is still drawn.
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

// Collects a table of cars first, then draws each one intact and broken in neighbouring cells,
// after one cell for the two-wheeler.
void ContactSheet::buildEnemies(const Manifest& m, const std::string& dir) {
  struct Car {
    std::string pack, stem, driver, label;
    bool wheels;
  };
  std::vector<Car> cars;
  // Type 3 is left out because its layers have other names and it is laid by hand below. Types up
  // to 6 take the low-car driver, 7 to 10 the high-car one.
  for (int t : {1, 2, 4, 5, 6, 7, 8, 9, 10})
    cars.push_back({"enemy" + std::to_string(t), "적" + std::to_string(t),
                    t <= 6 && t != 3 ? "적캐릭터-낮은차-기본" : "적캐릭터-높은차-기본", "type " + std::to_string(t),
                    false});
  cars.push_back({"Enemy", "적11", "적캐릭터-높은차-기본", "lucky", false});
  cars.push_back({"Enemy", "체포차", "체포차-3캐릭터", "arrest", false});
  for (int b = 101; b <= 120; ++b)
    cars.push_back(
        {"boss" + std::to_string(b), "보스" + std::to_string(b), "보스캐릭터-기본", std::to_string(b), false});
  for (int b = 1001; b <= 1020; ++b)
    cars.push_back(
        {"boss" + std::to_string(b), "보스" + std::to_string(b), "보스캐릭터-기본", std::to_string(b), false});
  const int cell = 170, cols = 12;
  // 51 cars in two states plus the two-wheeler make 103 cells, which round up to 9 rows of 12.
  const int rows = (static_cast<int>(cars.size()) * 2 + 1 + cols - 1) / cols;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell + 20, rows * cell + 50);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.42, 0.42, 0.45);
  cairo_paint(cr);
  drawText(cr, "enemies and bosses: intact / broken", 8, 4, cols * cell, 30, 18, Color::hex("#ffffff"), "en", true,
           nullptr, false, 0);
  const Painter& painter = Painter::instance();
  // Centres a layer on the given point, whatever its size, and draws nothing if the picture does
  // not exist.
  auto lay = [&](const std::string& sheet, const std::string& name, double cx, double cy) {
    const Image* im = findImage(m, sheet, name);
    if (!im) return;
    cairo_push_group(cr);
    painter.draw(cr, cx - im->width / 2.0, cy - im->height / 2.0, *im, m);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  };
  int i = 0;
  // the two-wheeler first
  {
    const double cx = 10 + cell / 2.0, cy = 40 + cell / 2.0;
    lay("enemy3", "적3-5바퀴뒤0001", cx, cy);
    lay("enemy3", "적3-4캐릭터기본", cx, cy);
    lay("enemy3", "적3-3본체", cx, cy);
    lay("enemy3", "적3-2바퀴앞0001", cx, cy);
    lay("enemy3", "적3-1라이트", cx, cy);
    drawText(cr, "type 3", cx - cell / 2.0, cy + cell / 2.0 - 22, cell, 18, 11, Color::hex("#ffffff"), "en", false,
             nullptr, false);
    // Moves past the first cell, so type 1 starts at index 1, centred on 265, 125.
    ++i;
  }
  for (const auto& car : cars) {
    for (int broken = 0; broken < 2; ++broken, ++i) {
      const double cx = 10 + (i % cols) * cell + cell / 2.0, cy = 40 + (i / cols) * cell + cell / 2.0;
      const std::string b = broken ? "(파손)" : "";
      // Prefers the broken picture and falls back to the intact name when there is none, so a
      // broken car keeps layers that have no damaged form.
      auto pick = [&](const std::string& suffix) {
        const std::string own = car.stem + suffix + b;
        return findImage(m, car.pack, own) ? own : car.stem + suffix;
      };
      lay(car.pack, pick("-5뒤박스"), cx, cy);
      lay(car.pack, pick("-4차안"), cx, cy);
      // Drivers live in shared sheets, not in the car's own: stems beginning with 보스 use
      // bossCommon, the rest Enemy.
      lay(car.stem.rfind("보스", 0) == 0 ? "bossCommon" : "Enemy", car.driver, cx, cy - 5);
      // The intact body's wheels parameter decides for both states. The tyres go down before the
      // body, which then covers their upper layer position.
      const Image* body = findImage(m, car.pack, car.stem + "-2본체");
      if (body && body->params.value("wheels", false)) lay("bossCommon", "보스 타이어0001", cx, cy);
      lay(car.pack, pick("-2본체"), cx, cy);
      // The arrest car uses its broken light picture in both cells.
      lay(car.pack, car.stem == "체포차" ? car.stem + "-1라이트(파손)" : pick("-1라이트"), cx, cy);
      drawText(cr, car.label + (broken ? " broken" : ""), cx - cell / 2.0, cy + cell / 2.0 - 22, cell, 18, 11,
               Color::hex("#ffffff"), "en", false, nullptr, false);
    }
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(dir);
  cairo_surface_write_to_png(surface, (dir + "/enemies_assembled.png").c_str());
  cairo_surface_destroy(surface);
}

}  // namespace artgen
