// Volume and stereo pan of one playing channel.
#pragma once

namespace engine {

struct SoundTransform {
  double volume = 1.0;  // 0 silent .. 1 full; values outside are clamped when applied
  double pan = 0.0;     // -1 left .. 0 centre .. 1 right
};

}  // namespace engine
