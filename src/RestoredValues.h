// Values put back from a stored profile or from the server's player record are brought into what
// the game can hold before it uses them: a number outside its range is clamped, and an id that
// names no catalogue record of its kind keeps the value the field had. Every change is named, in
// one log line for the clamps and one for the ids, so a bad record neither breaks the profile nor
// goes unseen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

class RestoredValues {
 public:
  // `source` opens each log line ("player record", "profile store").
  explicit RestoredValues(std::string source) : m_source(std::move(source)) {}

  // `value` brought into [lo, hi].
  int32_t operator()(std::string_view what, int64_t value, int32_t lo, int32_t hi);
  // `value` when the catalogue holds an item of `kind` (gachaMgr's item kinds) under it, else `kept`.
  int32_t id(std::string_view what, int32_t value, int32_t kind, int32_t kept);
  // A car slot's id (0 empties the slot), level and experience: the id as id() keeps it, the level
  // within the level table (0 for an empty slot), the experience gained and still needed within
  // what the level asks (any amount once the top level is reached).
  struct CarProgress {
    int32_t id, level, exp, expNeeded;
  };
  CarProgress car(std::string_view slot, CarProgress sent, int32_t keptId);

  // Writes the log lines of what was changed; nothing when nothing was.
  void report() const;

 private:
  std::string m_source;
  std::string m_clamped;
  std::string m_kept;
};

}  // namespace fw
