/*
 * Owns the backend and the list of channels started on it. play() opens a backend on demand,
 * attaches the channel and starts it; pump(), run by the frame hook, retires channels that have
 * ended. A started channel is stopped at the backend first, then finished, then taken off the
 * list.
 */
#include "engine/sound/SoundSystem.h"

#include <algorithm>
#include <string>

#include "engine/sound/MixerSoundBackend.h"
#include "engine/sound/SilentSoundBackend.h"
#include "engine/util/AppConfig.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace engine {

SoundSystem& SoundSystem::instance() {
  static SoundSystem s;
  return s;
}

// At exit the frame hooks may already be gone, so only the channels and the device are closed here.
SoundSystem::~SoundSystem() {
  stopAll();
  backend_.reset();
}

void SoundSystem::install(std::unique_ptr<SoundBackend> backend) {
  // Channels hold a raw pointer to the backend, so they are ended while the old one still exists.
  stopAll();
  backend_.reset();  // close the old device before a new one opens
  backend_ = std::move(backend);
  if (!hookId_) hookId_ = FrameHooks::add([this](double) { pump(); });
}

void SoundSystem::ensureBackend() {
  if (backend_) return;
  if (AppConfig::instance().headless) {
    Log::write("sound: headless run; playing silently");
    install(std::make_unique<SilentSoundBackend>());
    return;
  }
  useMixer();
}

bool SoundSystem::useMixer() {
  stopAll();
  backend_.reset();
  std::string error;
  auto mixer = MixerSoundBackend::open(error);
  if (!mixer) {
    Log::write("sound: no audio device (" + error + "); playing silently");
    install(std::make_unique<SilentSoundBackend>());
    return false;
  }
  install(std::move(mixer));
  return true;
}

void SoundSystem::useSilent() { install(std::make_unique<SilentSoundBackend>()); }

const char* SoundSystem::backendName() {
  ensureBackend();
  return backend_->name();
}

std::shared_ptr<SoundChannel> SoundSystem::play(std::shared_ptr<const SoundData> sound, double startMs, int loops,
                                                SoundTransform transform) {
  if (!sound) return nullptr;
  ensureBackend();
  auto channel = std::make_shared<SoundChannel>(std::move(sound), startMs, static_cast<double>(loops), transform);
  channel->attach(backend_.get());
  if (!backend_->start(*channel)) {
    // The caller still gets a channel, but an inactive one outside the list, so its completion
    // callback does not run.
    channel->finish(false);
    return channel;
  }
  active_.push_back(channel);
  return channel;
}

void SoundSystem::release(SoundChannel& channel) {
  if (backend_) backend_->stop(channel);
  channel.finish(false);
  // This may drop the last reference to the channel, so nothing may use it afterwards.
  std::erase_if(active_, [&](const auto& c) { return c.get() == &channel; });
}

void SoundSystem::pump() {
  if (!backend_ || active_.empty()) return;
  std::vector<std::function<void()>> completions;
  // Ended channels are collected first, because erasing from active_ would break the loop over it.
  std::vector<std::shared_ptr<SoundChannel>> ended;
  for (const auto& c : active_)
    if (!backend_->stillPlaying(*c)) ended.push_back(c);
  for (const auto& c : ended) {
    backend_->stop(*c);
    if (auto done = c->finish(true)) completions.push_back(std::move(done));
    std::erase(active_, c);
  }
  // Callbacks run after the list is settled, so one may start or stop sounds without disturbing
  // the loops above.
  for (auto& f : completions) f();
}

void SoundSystem::stopAll() {
  // Iterates over a copy, since release() erases from active_.
  auto channels = active_;
  for (const auto& c : channels) release(*c);
}

void SoundSystem::shutdown() {
  stopAll();
  backend_.reset();
  if (hookId_) FrameHooks::remove(hookId_);
  // Zero lets the next install() register the hook again.
  hookId_ = 0;
}

}  // namespace engine
