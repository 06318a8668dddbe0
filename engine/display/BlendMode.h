// How a display object's pixels combine with what lies beneath; Auto takes the parent's mode.
#pragma once

namespace engine {

enum class BlendMode { Auto, Normal, None, Add };

}  // namespace engine
