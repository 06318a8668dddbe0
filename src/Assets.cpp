#include "Assets.h"

namespace fw {

void Assets::setPlatform() { g_PlatformType = ANDROID; }

}  // namespace fw
