/*
 * Keeps an object's transform and answers questions of space, hits and tree position by walking
 * the parent links. Setters that alter the picture end in changed(), which climbs to the root and
 * tells it to redraw, unless something on the way is hidden. Matrices are composed from the object
 * upward on request and are not cached here. Enter-frame counts travel the same path, letting the
 * per-frame broadcast skip branches without listeners.
 */
#include "engine/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

namespace engine {

DisplayObject::~DisplayObject() = default;

// Angles already in range return untouched, free of rounding. Others are shifted by pi, wrapped
// and shifted back: 3pi/2 becomes 5pi/2, wraps to pi/2 and ends as -pi/2. fmod keeps the sign of
// its input, hence the correction for negative remainders. Infinity and NaN give 0.
float DisplayObject::normalizeAngle(float radians) {
  if (!std::isfinite(radians)) return 0;
  constexpr float pi = std::numbers::pi_v<float>;
  if (radians >= -pi && radians <= pi) return radians;
  float r = std::fmod(radians + pi, 2 * pi);
  if (r < 0) r += 2 * pi;
  return r - pi;
}

void DisplayObject::setAlpha(float v) {
  // NaN fails both comparisons of the clamp and would otherwise be stored.
  if (std::isnan(v)) v = 0;
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (v == alpha_) return;
  alpha_ = v;
  // By now alpha may be 0, and the usual check of the object itself would stop there, leaving the
  // faded-out object on screen. Hence false, which starts the walk at the parent.
  changed(false);
}

void DisplayObject::changed(bool self) {
  if (unchangedStages_ == 0) return;
  DisplayObject* o = this;
  if (!self) {
    if (!parent_) {
      rootChanged();
      return;
    }
    o = parent_;
  }
  for (;; o = o->parent_) {
    if (!o->visible_ || o->alpha_ <= 0) return;
    if (!o->parent_) {
      o->rootChanged();
      return;
    }
  }
}

Rect DisplayObject::bounds() const { return getBounds(parent_); }

void DisplayObject::setWidth(float w) {
  // Measure at scale 1 so rotation and the current scale do not distort the result.
  const float before = scaleX_;
  scaleX_ = 1;
  const float actual = width();
  // An object 200 wide at scale 1 that is set to 50 gets scale 0.25. One with no width keeps scale
  // 1, avoiding a division by zero.
  if (actual != 0) scaleX_ = w / actual;
  if (scaleX_ != before) changed();
}

void DisplayObject::setHeight(float h) {
  const float before = scaleY_;
  scaleY_ = 1;
  const float actual = height();
  if (actual != 0) scaleY_ = h / actual;
  if (scaleY_ != before) changed();
}

Matrix DisplayObject::transformationMatrix() const {
  Matrix m;
  if (skewX_ == 0 && skewY_ == 0) {
    const float cs = rotation_ == 0 ? 1.f : std::cos(rotation_);
    const float sn = rotation_ == 0 ? 0.f : std::sin(rotation_);
    m.a = scaleX_ * cs;
    m.b = scaleX_ * sn;
    m.c = -scaleY_ * sn;
    m.d = scaleY_ * cs;
  } else {
    // scale, then skew, then rotate
    const float sinX = std::sin(skewX_), cosX = std::cos(skewX_);
    const float sinY = std::sin(skewY_), cosY = std::cos(skewY_);
    const float a = scaleX_ * cosY, b = scaleX_ * sinY, c = -scaleY_ * sinX, d = scaleY_ * cosX;
    const float cs = std::cos(rotation_), sn = std::sin(rotation_);
    m.a = a * cs - b * sn;
    m.b = a * sn + b * cs;
    m.c = c * cs - d * sn;
    m.d = c * sn + d * cs;
  }
  // Places the pivot point at (x, y): with x 100, pivotX 20 and scale 2, tx is 60, and local x 20
  // lands on 60 + 40 = 100.
  m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
  m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
  return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return {};
  if (targetSpace == parent_ && (targetSpace || !parent_)) return transformationMatrix();
  Matrix toRoot;
  for (const DisplayObject* o = this; o; o = o->parent_) {
    // Tested before multiplying, so the target's own matrix stays out of the result. With a null
    // target the loop runs to the end and includes the root's matrix.
    if (o == targetSpace) return toRoot;
    toRoot = Matrix::multiply(toRoot, o->transformationMatrix());
  }
  if (!targetSpace) return toRoot;
  // Through the common root: this -> root -> target.
  Matrix targetToRoot;
  for (const DisplayObject* o = targetSpace; o; o = o->parent_)
    targetToRoot = Matrix::multiply(targetToRoot, o->transformationMatrix());
  // Whatever the two paths share above their nearest common ancestor cancels out here. Both
  // objects must belong to one tree for the result to mean anything.
  return Matrix::multiply(toRoot, targetToRoot.inverted());
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).apply(local); }

Point DisplayObject::globalToLocal(Point global) const {
  return getTransformationMatrix(nullptr).inverted().apply(global);
}

DisplayObject* DisplayObject::hitTest(Point local, bool forTouch) {
  if (forTouch && (!visible_ || !touchable_)) return nullptr;
  return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<DisplayObject*>(o);
}

// The cast gives null when the topmost ancestor is not a Stage, as in a detached tree.
Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(root()); }

void DisplayObject::removeFromParent(bool dispose) {
  if (parent_) {
    parent_->removeChild(this, dispose);
  } else if (dispose) {
    this->dispose();
  }
}

void DisplayObject::dispose() { removeEventListeners(); }

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

void DisplayObject::enterFrameListening(bool listening) { addEnterFrameBranch(listening ? 1 : -1); }

void DisplayObject::addEnterFrameBranch(int delta) {
  if (delta == 0) return;
  // Starts at the object itself, so one listener deep in the tree adds 1 to its own count and to
  // those of all its ancestors. Additions and removals must balance, or a branch would be skipped
  // or searched wrongly.
  for (DisplayObject* o = this; o; o = o->parent_) o->enterFrameBranch_ += delta;
}

}  // namespace engine
