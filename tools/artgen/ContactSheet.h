// Review pictures: one PNG per sheet with every picture drawn in a cell above its name.
#pragma once

#include <string>

#include "Manifest.h"

namespace artgen {

class ContactSheet {
 public:
  static void build(const Sheet& sheet, const Manifest& m, const std::string& dir);
};

}  // namespace artgen
