#include "engine/util/AppConfig.h"

#include <cstdlib>

namespace engine {

AppConfig& AppConfig::instance() {
  static AppConfig c;
  return c;
}

std::string AppConfig::dataDir() const {
  if (!dataDir_.empty()) return dataDir_;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fennowhirl";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/fennowhirl";
  return "./fennowhirl-data";
}

}  // namespace engine
