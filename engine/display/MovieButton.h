// A button whose picture is a frame animation: it can play and stop its frames, show a chosen
// frame (tick boxes and tabs use frames 0 and 1) and triggers like any button. It is built showing
// frame 0 and stands still until it is told to play; its frames then run on the default animation
// clock, which lets go of them when the button goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"

namespace engine {

class MovieButton : public Button {
 public:
  explicit MovieButton(std::vector<std::shared_ptr<Texture>> frames, float fps = MovieClip::kDefaultFps);

  // Starts the frame animation from the current frame.
  void play();
  void playAnim() { play(); }
  // Stops the animation and rewinds to frame 0.
  void stop();
  // Stops the animation where it is.
  void stopAnim();
  // Shows frame `n` (clamped); the animation keeps its state.
  void setFrame(int n) { clip_->setCurrentFrame(n); }
  int getCurFrame() const { return clip_->currentFrame(); }
  int currentFrame() const { return clip_->currentFrame(); }
  void setCurrentFrame(int n) { setFrame(n); }
  int numFrames() const { return clip_->numFrames(); }
  bool isPlaying() const { return clip_->isPlaying(); }
  MovieClip& clip() { return *clip_; }
  std::string textureName() const override;

 private:
  MovieButton(std::shared_ptr<MovieClip> clip);
  std::shared_ptr<MovieClip> clip_;
};

}  // namespace engine
