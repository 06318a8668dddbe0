/*
 * Numbers event type names from 0 in order of first request; a repeated name gets its earlier
 * number.
 */
#include "engine/display/Event.h"

#include <map>

namespace engine {

int Event::idOf(std::string_view type) {
  static std::map<std::string, int, std::less<>> ids;
  auto it = ids.find(type);
  if (it != ids.end()) return it->second;
  const int id = static_cast<int>(ids.size());
  ids.emplace(std::string(type), id);
  return id;
}

}  // namespace engine
