// Values put back from a stored profile or from the server's player record are brought into what
// the game can hold before it uses them: a number outside its range is clamped, and an id that
// names no catalogue record of its kind (or a value that means nothing in its field) keeps the
// value the field had. Every change is named, in one log line for the clamps, one for the ids and
// one for the other values not taken, so a bad record neither breaks the profile nor goes unseen.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fw {

class RestoredValues {
 public:
  // `source` opens each log line ("player record", "profile store").
  explicit RestoredValues(std::string source) : m_source(std::move(source)) {}

  // `value` brought into [lo, hi].
  int32_t operator()(std::string_view what, int64_t value, int32_t lo, int32_t hi);
  // A real `value` brought into [lo, hi]; one that is no number at all gives `lo`.
  double real(std::string_view what, double value, double lo, double hi);
  // `value` when the catalogue holds an item of `kind` (gachaMgr's item kinds) under it, else `kept`.
  int32_t id(std::string_view what, int64_t value, int32_t kind, int32_t kept);
  // The same where 0 means none.
  int32_t idOrNone(std::string_view what, int64_t value, int32_t kind, int32_t kept) {
    return value == 0 ? 0 : id(what, value, kind, kept);
  }
  // `value` when it is one of `allowed` (the values the field can mean), else `kept`.
  int32_t among(std::string_view what, int64_t value, std::initializer_list<int32_t> allowed, int32_t kept);
  // A car key slot's value: 0 none, 10 to 40 a normal key, 50 the gold key; any other keeps `kept`.
  int32_t keySlot(std::string_view what, int64_t value, int32_t kept) {
    return among(what, value, {0, 10, 20, 30, 40, 50}, kept);
  }
  // The catalogue index of a held item (`id` names a record): a stored index that is not the
  // record's is taken from the record.
  int32_t catalogueIdx(std::string_view what, int64_t value, int32_t id);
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
  std::string m_unknown;
};

}  // namespace fw
