/*
 * Builds sounds from WAV bytes and hands playback to SoundSystem. Embedded files pass through a
 * cache of weak references keyed by name, so sounds alive together share one parsed SoundData
 * while the cache itself keeps none alive.
 */
#include "engine/sound/Sound.h"

#include <map>

#include "engine/sound/SoundSystem.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct CachedFile {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  std::weak_ptr<const SoundData> data;
};

}  // namespace

std::shared_ptr<Sound> Sound::fromEmbedded(std::string_view name) {
  static std::map<std::string, CachedFile, std::less<>> cache;
  const auto bytes = Embedded::find(name);
  if (bytes.empty()) {
    Log::write("sound: missing embedded sound " + std::string(name));
    return nullptr;
  }
  auto& entry = cache[std::string(name)];
  auto data = entry.data.lock();
  // Parses again when no one holds the data any more, or when the name now yields another address
  // or size.
  if (!data || entry.bytes != bytes.data() || entry.size != bytes.size()) {
    data = SoundData::overWav(bytes, std::string(name));  // embedded bytes live for the process
    // A failed parse leaves the entry unchanged, so the next call parses and logs again.
    if (!data) return nullptr;
    entry = {bytes.data(), bytes.size(), data};
  }
  return std::make_shared<Sound>(std::move(data));
}

std::shared_ptr<Sound> Sound::fromWav(std::span<const uint8_t> wav, std::string name) {
  auto data = SoundData::fromWav(wav, std::move(name));
  return data ? std::make_shared<Sound>(std::move(data)) : nullptr;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, SoundTransform transform) const {
  return SoundSystem::instance().play(data_, startMs, loops, transform);
}

}  // namespace engine
