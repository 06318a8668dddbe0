#include "Assets.h"

namespace fw {

void Assets::setPlatform() { g_PlatformType = ANDROID; }

std::shared_ptr<engine::Sound> Assets::getSound(const std::string& name) {
  if (mute) return nullptr;
  const auto it = soundRegistry_.find(name);
  return it == soundRegistry_.end() ? nullptr : it->second;
}

}  // namespace fw
