#include "RestoredValues.h"

#include <algorithm>
#include <climits>

#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"

namespace fw {

namespace {

void name(std::string& list, std::string_view what, int64_t sent, int32_t kept) {
  if (!list.empty()) list += ", ";
  list += std::string(what) + " " + std::to_string(sent) + " -> " + std::to_string(kept);
}

}  // namespace

int32_t RestoredValues::operator()(std::string_view what, int64_t value, int32_t lo, int32_t hi) {
  const auto kept = static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
  if (kept != value) name(m_clamped, what, value, kept);
  return kept;
}

int32_t RestoredValues::id(std::string_view what, int32_t value, int32_t kind, int32_t kept) {
  if (StageMgr::getItemInfo(value) && gachaMgr::getItemType(value) == kind) return value;
  name(m_kept, what, value, kept);
  return kept;
}

RestoredValues::CarProgress RestoredValues::car(std::string_view slot, CarProgress sent, int32_t keptId) {
  const std::string what(slot);
  CarProgress out;
  out.id = sent.id == 0 ? 0 : id(what + " id", sent.id, gachaMgr::car, keptId);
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
}

}  // namespace fw
