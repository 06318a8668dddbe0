/*
 * Passes playback on to a MovieClip, pairing each start or halt of the clip with adding it to or
 * removing it from the default juggler.
 */
#include "engine/display/MovieButton.h"

#include "engine/anim/Juggler.h"

namespace engine {

MovieButton::MovieButton(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : MovieButton(std::make_shared<MovieClip>(std::move(frames), fps)) {}

MovieButton::MovieButton(std::shared_ptr<MovieClip> clip)
    : Button(clip, clip->frameTexture(0)), clip_(std::move(clip)) {
  // A new clip has playing_ set, so it is paused here.
  clip_->pause();
}

void MovieButton::play() {
  clip_->play();
  Juggler::defaultJuggler()->add(clip_);
}

void MovieButton::stop() {
  clip_->stop();
  Juggler::defaultJuggler()->remove(clip_.get());
}

void MovieButton::stopAnim() {
  clip_->pause();
  Juggler::defaultJuggler()->remove(clip_.get());
}

std::string MovieButton::textureName() const { return clip_->textureName(); }

}  // namespace engine
