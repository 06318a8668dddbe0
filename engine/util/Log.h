// The log sink: every diagnostic line goes to standard error and, when set, to a log file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  // Writes one line (a trailing line break is added).
  static void write(std::string_view line);
  // Also append every line to this file; an empty path stops it. Returns false if it cannot open.
  static bool setFile(const std::string& path);
  // Silence standard error (tests that expect noisy input keep their output readable).
  static void setQuiet(bool quiet);
  // The most recent lines, oldest first (at most `kKept`), for tests and a debug console.
  static std::vector<std::string> recent();
  static void clearRecent();
  // How many of the kept recent lines contain `needle`.
  static size_t countContaining(std::string_view needle);
  // A watcher sees every line (e.g. an on-screen console). Returns an id for removeWatcher.
  static int addWatcher(std::function<void(const std::string&)> watcher);
  static void removeWatcher(int id);

  static constexpr size_t kKept = 2000;
};

}  // namespace engine
