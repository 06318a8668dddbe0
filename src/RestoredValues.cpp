/*
 * Checks restored numbers and ids one at a time, returns the value to use and notes each change in
 * one of three lists: clamped, unknown id or meaningless value. The checks only collect text, so
 * report() belongs after the last of them. It does not empty the lists, and a second call would
 * log them again.
 */
#include "RestoredValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"

namespace fw {

namespace {

// Adds an entry such as "gold -5 -> 0", separated by a comma from the one before.
template <class Sent, class Kept>
void name(std::string& list, std::string_view what, Sent sent, Kept kept) {
  std::ostringstream line;
  if (!list.empty()) line << ", ";
  line << what << " " << sent << " -> " << kept;
  list += line.str();
}

}  // namespace

int32_t RestoredValues::operator()(std::string_view what, int64_t value, int32_t lo, int32_t hi) {
  // Clamped in 64 bits before narrowing: with a range of 0 to 100, 4294967301 gives 100, where
  // narrowing first would give 5.
  const auto kept = static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
  if (kept != value) name(m_clamped, what, value, kept);
  return kept;
}

double RestoredValues::real(std::string_view what, double value, double lo, double hi) {
  const double kept = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  // NaN equals nothing, so the negated test makes sure it is listed too.
  if (!(kept == value)) name(m_clamped, what, value, kept);
  return kept;
}

int32_t RestoredValues::id(std::string_view what, int64_t value, int32_t kind, int32_t kept) {
  // The range test comes first, so a huge value cannot be cut down to some other item's valid id.
  if (value >= INT32_MIN && value <= INT32_MAX) {
    const auto v = static_cast<int32_t>(value);
    if (StageMgr::getItemInfo(v) && gachaMgr::getItemType(v) == kind) return v;
  }
  name(m_kept, what, value, kept);
  return kept;
}

int32_t RestoredValues::among(std::string_view what, int64_t value, std::initializer_list<int32_t> allowed,
                              int32_t kept) {
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return static_cast<int32_t>(value);
  name(m_unknown, what, value, kept);
  return kept;
}

int32_t RestoredValues::catalogueIdx(std::string_view what, int64_t value, int32_t id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  const int32_t idx = item ? item->idx : 0;
  // With both bounds equal, the clamp forces the record's index and lists any difference.
  return (*this)(what, value, idx, idx);
}

RestoredValues::CarProgress RestoredValues::car(std::string_view slot, CarProgress sent, int32_t keptId) {
  const std::string what(slot);
  CarProgress out;
  out.id = sent.id == 0 ? 0 : id(what + " id", sent.id, gachaMgr::car, keptId);
  // The level is settled before the experience, whose limit depends on it.
  out.level = (*this)(what + " level", sent.level, out.id == 0 ? 0 : 1, LevelMgr::MAX_CAR_LEVEL);
  // At the top level experience goes on piling up; a table too short for the level asks nothing.
  const int32_t need = LevelMgr::levelUpExp(out.level);
  const int32_t most = out.level >= LevelMgr::MAX_CAR_LEVEL || LevelMgr::arrlevelUpExp.empty() ? INT32_MAX : need;
  out.exp = (*this)(what + " experience", sent.exp, 0, most);
  out.expNeeded = (*this)(what + " experience needed", sent.expNeeded, 0, most);
  return out;
}

void RestoredValues::report() const {
  if (!m_clamped.empty()) log(m_source + ": values out of range were clamped: " + m_clamped);
  if (!m_kept.empty()) log(m_source + ": ids that name nothing in the catalogue were not taken: " + m_kept);
  if (!m_unknown.empty()) log(m_source + ": values that mean nothing there were not taken: " + m_unknown);
}

}  // namespace fw
