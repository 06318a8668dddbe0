// A frame-animated image: frames of textures with their own rate (12 a second unless given), a
// hold time per frame, a sound hook per frame and a complete event at the end of every cycle.
// It moves only while an animation clock advances it, so a clip on no clock shows its first frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/IAnimatable.h"
#include "engine/display/Image.h"

namespace engine {

class MovieClip : public Image, public IAnimatable {
 public:
  static constexpr float kDefaultFps = 12;

  explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps = kDefaultFps);

  void play() { playing_ = true; }
  // Keeps the current frame.
  void pause() { playing_ = false; }
  // Stops and rewinds to the first frame.
  void stop();

  int numFrames() const { return static_cast<int>(frames_.size()); }
  int currentFrame() const { return currentFrame_; }
  // Shows frame `n` (clamped) without changing whether the clip plays.
  void setCurrentFrame(int n);
  // Whether the clip is running: playing and, unless it loops, not at its end.
  bool isPlaying() const;
  bool isComplete() const override { return !loop_ && currentTime_ >= totalTime_; }
  bool leavesClockWhenComplete() const override { return false; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }

  float fps() const { return static_cast<float>(1.0 / defaultDuration_); }
  // Rescales every frame's hold time; rates of 0 or less are refused with a log line.
  void setFps(float fps);
  double frameDuration(int frame) const;
  void setFrameDuration(int frame, double seconds);
  // Called when the clip enters `frame` while playing (a sound, for instance).
  void setFrameSound(int frame, std::function<void()> sound);
  void setFrameTexture(int frame, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> frameTexture(int frame) const;
  void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
  void addFrameAt(int frame, std::shared_ptr<Texture> texture, double duration = -1);
  void removeFrameAt(int frame);
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }

  // Texture mapping of a corner in the texture's pixels: corners 0 and 1 are the top edge, 2 and
  // 3 the bottom edge. Kept across frame changes; positions beyond the texture repeat it.
  void setTexPos(int corner, float x, float y);

  void advanceTime(double seconds) override;
  bool heldWeakly() const override { return true; }
  // Stopped or paused, without frames, or played to the end of a clip that does not loop.
  bool idle() const override { return !playing_ || frames_.empty() || (!loop_ && currentTime_ >= totalTime_); }

 private:
  struct Frame {
    std::shared_ptr<Texture> texture;
    double duration;
    double startTime = 0;
    std::function<void()> sound;
  };
  void updateStartTimes();
  void showFrame();

  std::vector<Frame> frames_;
  double defaultDuration_;
  double totalTime_ = 0;
  double currentTime_ = 0;
  int currentFrame_ = 0;
  bool playing_ = true;
  bool loop_ = true;
};

}  // namespace engine
