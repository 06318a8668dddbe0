/*
 * Turns touch phases into a pressed look and a TRIGGERED event. The skin and the optional label
 * sit in an inner sprite, and the press scale, its centring offset and the disabled alpha are
 * applied to that sprite, leaving the button's own position, scale and alpha to its user. A press
 * starts at Began, and either Ended, straying too far or disabling the button ends it through
 * resetContents.
 */
#include "engine/display/Button.h"

#include <algorithm>

#include "engine/display/TouchEvent.h"

namespace engine {

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : upState_(std::move(upState)), downState_(std::move(downState)) {
  skin_ = std::make_shared<Image>(upState_);
  build();
  if (!text.empty()) setText(std::move(text));
}

Button::Button(std::shared_ptr<Image> skin, std::shared_ptr<Texture> upState)
    : upState_(std::move(upState)), skin_(std::move(skin)) {
  build();
}

void Button::build() {
  contents_ = std::make_shared<Sprite>();
  contents_->addChild(skin_);
  addChild(contents_);
}

void Button::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // Ends a press in progress, because handleOwnEvent ignores touches while disabled and would not
  // undo the pressed look.
  if (!e) resetContents();
  applyEnabledLook();
}

void Button::setAlphaWhenDisabled(float a) {
  alphaWhenDisabled_ = std::clamp(a, 0.f, 1.f);
  applyEnabledLook();
}

void Button::applyEnabledLook() { contents_->setAlpha(enabled_ ? 1.f : alphaWhenDisabled_); }

void Button::setUpState(std::shared_ptr<Texture> t) {
  upState_ = std::move(t);
  if (!down_) skin_->setTexture(upState_);
}

TextField& Button::label() {
  if (!label_) {
    label_ = std::make_shared<TextField>(skin_->width(), skin_->height());
    // Keeps a text box larger than the picture from widening the touch area.
    label_->setTouchable(false);
    contents_->addChild(label_);
  }
  return *label_;
}

void Button::setText(std::string t) { label().setText(std::move(t)); }

void Button::setTextBounds(const Rect& r) {
  TextField& l = label();
  l.setX(r.x);
  l.setY(r.y);
  l.setWidth(r.width);
  l.setHeight(r.height);
}

DisplayObject* Button::hitTest(Point local, bool forTouch) {
  return DisplayObjectContainer::hitTest(local, forTouch) ? this : nullptr;
}

void Button::resetContents() {
  down_ = false;
  // Without a down state the press never swapped the texture, so there is nothing to put back.
  if (downState_) skin_->setTexture(upState_);
  contents_->setX(0);
  contents_->setY(0);
  contents_->setScale(1);
}

void Button::handleOwnEvent(Event& e) {
  if (e.type() != Event::TOUCH || !enabled_) return;
  auto* te = e.as<TouchEvent>();
  if (!te) return;
  const Touch* t = te->getTouch(*this);
  if (!t) return;
  if (t->phase == TouchPhase::Began && !down_) {
    if (downState_) skin_->setTexture(downState_);
    // Shrink (or grow) about the picture's centre.
    const float w = skin_->width(), h = skin_->height();
    contents_->setScale(scaleWhenDown_);
    // At scale 0.9 a picture 200 wide shrinks to 180, and the offset 0.05 * 200 = 10 leaves equal
    // margins on both sides.
    contents_->setX((1 - scaleWhenDown_) / 2 * w);
    contents_->setY((1 - scaleWhenDown_) / 2 * h);
    down_ = true;
  } else if (t->phase == TouchPhase::Moved && down_) {
    // Measured in stage space to match the touch's global position. Once the press is abandoned,
    // coming back does not revive it; that takes a new Began.
    const Rect r = getBounds(nullptr);
    if (t->globalX < r.x - kMaxDragDistance || t->globalY < r.y - kMaxDragDistance ||
        t->globalX > r.x + r.width + kMaxDragDistance || t->globalY > r.y + r.height + kMaxDragDistance)
      resetContents();
  } else if (t->phase == TouchPhase::Ended && down_) {
    // Reset first, so TRIGGERED listeners find the button already up.
    resetContents();
    dispatchEventWith(Event::TRIGGERED, true);
  }
}

}  // namespace engine
