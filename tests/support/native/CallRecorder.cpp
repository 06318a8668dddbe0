/*
 * Reads back the calls that record stored, in recording order, by linear scans that match the
 * exact name.
 */
#include "support/native/CallRecorder.h"

namespace engine {

std::vector<std::string> CallRecorder::callNames() const {
  std::vector<std::string> names;
  for (const auto& c : calls_) names.push_back(c.name);
  return names;
}

size_t CallRecorder::count(std::string_view name) const {
  size_t n = 0;
  for (const auto& c : calls_) n += c.name == name;
  return n;
}

const NativeCall* CallRecorder::last(std::string_view name) const {
  // Scans from the newest call. The pointer aims into calls_, so a later record or clearCalls can
  // invalidate it.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

std::string CallRecorder::toText(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
  return out;
}

}  // namespace engine
