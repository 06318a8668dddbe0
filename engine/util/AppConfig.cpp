#include "engine/util/AppConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

AppConfig& AppConfig::instance() {
  static AppConfig c;
  return c;
}

std::string AppConfig::dataDir() const {
  if (!dataDir_.empty()) return dataDir_;
  // A relative XDG_DATA_HOME is no valid setting and is passed over.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/fennowhirl";
  return homeDir() + "/.local/share/fennowhirl";
}

std::string AppConfig::homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Started without HOME (a service, env -i): the account's own home, never the current folder.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace engine
