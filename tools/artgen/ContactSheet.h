// Review pictures: one PNG per sheet with every picture drawn in a cell above its name.
#pragma once

#include <string>

#include "Manifest.h"

namespace artgen {

class ContactSheet {
 public:
  // maxFrames > 0 shows at most that many evenly spaced frames of each clip (a shorter review sheet).
  // `variant`: one of the sheet's languages (empty: as written).
  static void build(const Sheet& sheet, const Manifest& m, const std::string& dir, int maxFrames = 0,
                    const std::string& variant = {});
  // The fifteen player cars assembled from their layers in the run's stacking order, in the normal,
  // tunnel and broken looks, on the road's grey: cars_assembled.png.
  static void buildCars(const Manifest& m, const std::string& dir);
  // Every enemy car, the two-wheeler, the lucky and arrest cars and the forty bosses assembled, intact and
  // broken: enemies_assembled.png.
  static void buildEnemies(const Manifest& m, const std::string& dir);
};

}  // namespace artgen
