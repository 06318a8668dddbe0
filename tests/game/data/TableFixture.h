// Swaps embedded tables for small test tables and puts the originals back afterwards.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"

namespace fwtest {

// Lets a test replace embedded tables by name and undoes it when the swap object goes out of
// scope, so that object must outlive the reads of the test table. The first put of a name saves
// what was there before, and the destructor writes it back. LogWatch is separate: it searches the
// recent log lines for a text.
class TableSwap {
 public:
  TableSwap() = default;
  TableSwap(const TableSwap&) = delete;
  TableSwap& operator=(const TableSwap&) = delete;
  ~TableSwap() {
    for (auto& [name, bytes] : saved_) {
      if (bytes)
        engine::Embedded::put(name, std::span<const uint8_t>(*bytes));
      else
        engine::Embedded::remove(name);
    }
  }

  void put(const std::string& name, const std::string& text) {
    // Saving again on a second put would record the test's own text as the original.
    if (!saved_.count(name)) {
      if (engine::Embedded::has(name)) {
        auto b = engine::Embedded::find(name);
        saved_[name] = std::vector<uint8_t>(b.begin(), b.end());
      } else {
        // An empty optional marks a name that did not exist, so the destructor removes it.
        saved_[name] = std::nullopt;
      }
    }
    engine::Embedded::put(name, text);
  }

 private:
  std::map<std::string, std::optional<std::vector<uint8_t>>> saved_;
};

// Log lines written since construction that contain `needle`.
class LogWatch : public testsupport::QuietLog {
 public:
  bool saw(const std::string& needle) const {
    for (const std::string& line : engine::Log::recent())
      if (line.find(needle) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string out;
    for (const std::string& line : engine::Log::recent()) out += line + "\n";
    return out;
  }
};

}  // namespace fwtest
