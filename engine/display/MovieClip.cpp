/*
 * Plays a list of timed textures by moving a clock, currentTime_, along the frames and handing the
 * current frame's texture to the Image base. Each frame's start time is the sum of the hold times
 * before it, so whatever alters the list or a hold time must call updateStartTimes() before the
 * clock is compared again. advanceTime drives playback: it steps through the frames, runs their
 * sounds, shows the last one reached, reports a finished cycle and then spends the left-over time
 * on the next.
 */
#include "engine/display/MovieClip.h"

#include <algorithm>
#include <string>

#include "engine/util/Log.h"

namespace engine {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(frames.empty() ? nullptr : frames.front()), defaultDuration_(fps > 0 ? 1.0 / fps : 1.0 / kDefaultFps) {
  if (fps <= 0) Log::write("MovieClip: frame rate " + std::to_string(fps) + " is not positive; using 12");
  for (auto& t : frames) frames_.push_back({std::move(t), defaultDuration_, 0, {}});
  updateStartTimes();
}

// Hold times of 0.5 and 0.25 give start times 0 and 0.5 and a total of 0.75.
void MovieClip::updateStartTimes() {
  double t = 0;
  for (auto& f : frames_) {
    f.startTime = t;
    t += f.duration;
  }
  totalTime_ = t;
}

void MovieClip::showFrame() {
  if (currentFrame_ >= 0 && currentFrame_ < numFrames()) setTexture(frames_[currentFrame_].texture);
}

void MovieClip::stop() {
  playing_ = false;
  setCurrentFrame(0);
}

void MovieClip::setCurrentFrame(int n) {
  if (frames_.empty()) return;
  currentFrame_ = std::clamp(n, 0, numFrames() - 1);
  currentTime_ = frames_[currentFrame_].startTime;
  showFrame();
}

bool MovieClip::isPlaying() const { return playing_ && (loop_ || currentTime_ < totalTime_); }

void MovieClip::setFps(float fps) {
  if (!(fps > 0)) {
    Log::write("MovieClip: frame rate " + std::to_string(fps) + " refused");
    return;
  }
  const double newDuration = 1.0 / fps;
  const double factor = newDuration / defaultDuration_;
  // The clock is scaled with the hold times, so the clip stays at the same point within its frame:
  // going from 12 to 24 a second halves both.
  currentTime_ *= factor;
  defaultDuration_ = newDuration;
  for (auto& f : frames_) f.duration *= factor;
  updateStartTimes();
}

double MovieClip::frameDuration(int frame) const {
  return frame >= 0 && frame < numFrames() ? frames_[frame].duration : 0;
}

void MovieClip::setFrameDuration(int frame, double seconds) {
  // Written as a negation so that NaN is refused too; zero is accepted.
  if (frame < 0 || frame >= numFrames() || !(seconds >= 0)) return;
  frames_[frame].duration = seconds;
  updateStartTimes();
}

void MovieClip::setFrameSound(int frame, std::function<void()> sound) {
  if (frame >= 0 && frame < numFrames()) frames_[frame].sound = std::move(sound);
}

void MovieClip::setFrameTexture(int frame, std::shared_ptr<Texture> texture) {
  if (frame < 0 || frame >= numFrames()) return;
  frames_[frame].texture = std::move(texture);
  if (frame == currentFrame_) showFrame();
}

std::shared_ptr<Texture> MovieClip::frameTexture(int frame) const {
  return frame >= 0 && frame < numFrames() ? frames_[frame].texture : nullptr;
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
  addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int frame, std::shared_ptr<Texture> texture, double duration) {
  frame = std::clamp(frame, 0, numFrames());
  const bool wasEmpty = frames_.empty();
  frames_.insert(frames_.begin() + frame,
                 Frame{std::move(texture), duration >= 0 ? duration : defaultDuration_, 0, {}});
  updateStartTimes();
  // A clip built without frames is 0 by 0, so its first frame also sets the size.
  if (wasEmpty) {
    setTexture(frames_[0].texture);
    readjustSize();
  }
}

void MovieClip::removeFrameAt(int frame) {
  // The last remaining frame cannot be removed, which keeps currentFrame_ a valid index.
  if (frame < 0 || frame >= numFrames() || numFrames() == 1) return;
  frames_.erase(frames_.begin() + frame);
  updateStartTimes();
  if (currentFrame_ >= numFrames()) currentFrame_ = numFrames() - 1;
  currentTime_ = std::min(currentTime_, totalTime_);
  showFrame();
}

void MovieClip::setTexPos(int corner, float x, float y) {
  const auto& t = texture();
  const float w = t && t->width() > 0 ? t->width() : 1;
  const float h = t && t->height() > 0 ? t->height() : 1;
  // Pixel 32 of a texture 128 wide becomes 0.25. Without a usable size the divisor is 1.
  setTexCoords(corner, x / w, y / h);
}

void MovieClip::advanceTime(double seconds) {
  if (!playing_ || seconds <= 0 || frames_.empty()) return;
  // A frame's sound or the complete handler may drop the clip's last owner: held from then on.
  std::shared_ptr<DisplayObject> self;
  const int previousFrame = currentFrame_;
  double rest = 0;
  bool dispatchComplete = false;
  if (loop_ && currentTime_ >= totalTime_) {
    currentTime_ = 0;
    currentFrame_ = 0;
  }
  if (currentTime_ < totalTime_) {
    currentTime_ += seconds;
    const int finalFrame = numFrames() - 1;
    // With two frames of 0.5 s, a looping clip at 0 advanced by 1.25 enters frame 1, stops at 1.0
    // with a rest of 0.25, and the call at the end replays that rest from frame 0. A time exactly
    // on a boundary stays in the earlier frame.
    while (currentTime_ > frames_[currentFrame_].startTime + frames_[currentFrame_].duration) {
      if (currentFrame_ == finalFrame) {
        // The end of a cycle: stop there, report it and carry the rest into the next cycle.
        rest = currentTime_ - totalTime_;
        dispatchComplete = true;
        currentTime_ = totalTime_;
        break;
      }
      ++currentFrame_;
      if (frames_[currentFrame_].sound) {
        if (!self) self = sharedFromThis();
        // Called through a copy, so a sound that replaces its own hook does not destroy the
        // function while it runs.
        auto sound = frames_[currentFrame_].sound;
        sound();
      }
    }
    // Landing exactly on the end leaves the loop without its break, yet still completes the cycle.
    if (currentFrame_ == finalFrame && currentTime_ == totalTime_) dispatchComplete = true;
  }
  if (currentFrame_ != previousFrame) showFrame();
  if (dispatchComplete) {
    if (!self) self = sharedFromThis();
    dispatchEventWith(Event::COMPLETE);
  }
  // playing_ is read again because a sound or the complete handler may have paused the clip.
  if (loop_ && rest > 0 && playing_) advanceTime(rest);
}

}  // namespace engine
