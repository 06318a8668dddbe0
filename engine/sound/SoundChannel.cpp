/*
 * Works out a channel's position from the clock, not from the device. attach() makes the channel
 * active and restarts its clock; finish() freezes the position and detaches the backend, after
 * which position() answers from the frozen value.
 */
#include "engine/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/SoundBackend.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/Clock.h"

namespace engine {

SoundChannel::SoundChannel(std::shared_ptr<const SoundData> sound, double startMs, double plays,
                           SoundTransform transform)
    : sound_(std::move(sound)),
      // A position never set (NaN) starts from the beginning.
      startMs_(std::isfinite(startMs) ? std::clamp(startMs, 0.0, sound_->lengthMs()) : 0.0),
      plays_(std::max(1.0, plays)),
      transform_(transform) {
  startedAt_ = Clock::instance().nowMs();
  finalPosition_ = startMs_;
}

void SoundChannel::attach(SoundBackend* backend) {
  backend_ = backend;
  startedAt_ = Clock::instance().nowMs();
}

double SoundChannel::elapsedMs() const { return std::max(0.0, Clock::instance().nowMs() - startedAt_); }

double SoundChannel::durationMs() const { return (sound_->lengthMs() - startMs_) * plays_; }

// A 1000 ms sound started at 400 with 2 plays has a span of 600 and lasts 1200 ms: 700 ms in, it
// reads 400 + 100 = 500, and from 1200 on it reads 1000.
double SoundChannel::positionAt(double elapsed) const {
  const double span = sound_->lengthMs() - startMs_;
  // An empty span must leave here, because fmod by zero gives NaN.
  if (span <= 0 || elapsed >= durationMs()) return sound_->lengthMs();
  return startMs_ + std::fmod(elapsed, span);
}

double SoundChannel::position() const { return active() ? positionAt(elapsedMs()) : finalPosition_; }

bool SoundChannel::playing() const { return active() && backend_->stillPlaying(*this); }

void SoundChannel::setSoundTransform(const SoundTransform& t) {
  transform_ = t;
  if (active()) backend_->applyTransform(*this);
}

void SoundChannel::stop() {
  if (!active()) return;
  SoundSystem::instance().release(*this);
}

std::function<void()> SoundChannel::finish(bool natural) {
  finalPosition_ = natural ? sound_->lengthMs() : positionAt(elapsedMs());
  backend_ = nullptr;
  voice_ = -1;
  // Moving the callback out means it cannot be handed over twice.
  return natural ? std::move(onComplete_) : std::function<void()>{};
}

}  // namespace engine
