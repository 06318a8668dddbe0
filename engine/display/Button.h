// A pressable picture with an optional text label. Pressing shows the down state (or shrinks the
// picture by the press scale); releasing near it while enabled dispatches a bubbling TRIGGERED
// event. Touches anywhere on it report the button itself as their target.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace engine {

class Button : public DisplayObjectContainer {
 public:
  // How far (in stage units) a finger may wander off before the press is abandoned.
  static constexpr float kMaxDragDistance = 50;

  explicit Button(std::shared_ptr<Texture> upState, std::string text = {},
                  std::shared_ptr<Texture> downState = nullptr);

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Scale of the picture while pressed (1: no change).
  float scaleWhenDown() const { return scaleWhenDown_; }
  void setScaleWhenDown(float s) { scaleWhenDown_ = s; }
  float alphaWhenDisabled() const { return alphaWhenDisabled_; }
  void setAlphaWhenDisabled(float a);
  bool isDown() const { return down_; }

  const std::shared_ptr<Texture>& upState() const { return upState_; }
  void setUpState(std::shared_ptr<Texture> t);
  const std::shared_ptr<Texture>& downState() const { return downState_; }
  void setDownState(std::shared_ptr<Texture> t) { downState_ = std::move(t); }

  // The label: created on first use, a text field over the box `textBounds` (the whole picture
  // by default).
  std::string text() const { return label_ ? label_->text() : std::string(); }
  void setText(std::string t);
  TextField& label();
  void setFontName(std::string n) { label().setFontName(std::move(n)); }
  void setFontSize(float s) { label().setFontSize(s); }
  void setFontColor(uint32_t rgb) { label().setColor(rgb); }
  void setFontBold(bool b) { label().setBold(b); }
  void setTextHAlign(HAlign a) { label().setHAlign(a); }
  void setTextVAlign(VAlign a) { label().setVAlign(a); }
  void setTextBounds(const Rect& r);

  // Whatever the game wants to carry with the button.
  std::any userData;

  DisplayObject* hitTest(Point local, bool forTouch = true) override;
  std::string textureName() const override { return upState_ ? upState_->name() : std::string(); }

 protected:
  // The skin: an image by default; frame-animated buttons put a clip here.
  Button(std::shared_ptr<Image> skin, std::shared_ptr<Texture> upState);
  void handleOwnEvent(Event& e) override;
  Image& skin() { return *skin_; }
  void resetContents();
  void applyEnabledLook();

 private:
  void build();

  std::shared_ptr<Texture> upState_, downState_;
  std::shared_ptr<Sprite> contents_;
  std::shared_ptr<Image> skin_;
  std::shared_ptr<TextField> label_;
  bool enabled_ = true;
  bool down_ = false;
  float scaleWhenDown_ = 0.9f;
  float alphaWhenDisabled_ = 0.5f;
};

}  // namespace engine
