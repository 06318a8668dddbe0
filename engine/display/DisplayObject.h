// The base of everything on the display list: position, scale, rotation, pivot, skew, alpha,
// visibility, touchability, bounds, hit testing and the parent link. Held by std::shared_ptr; the
// parent owns its children and a child only points back at it.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/display/BlendMode.h"
#include "engine/display/EventDispatcher.h"
#include "engine/display/Matrix.h"

namespace engine {

class DisplayObjectContainer;
class Painter;
class Stage;

class DisplayObject : public EventDispatcher {
 public:
  DisplayObject() = default;
  ~DisplayObject() override;

  float x() const { return x_; }
  float y() const { return y_; }
  void setX(float v) { set(x_, v); }
  void setY(float v) { set(y_, v); }
  float pivotX() const { return pivotX_; }
  float pivotY() const { return pivotY_; }
  void setPivotX(float v) { set(pivotX_, v); }
  void setPivotY(float v) { set(pivotY_, v); }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScaleX(float v) { set(scaleX_, v); }
  void setScaleY(float v) { set(scaleY_, v); }
  void setScale(float v) {
    set(scaleX_, v);
    set(scaleY_, v);
  }
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }
  void setSkewX(float radians) { set(skewX_, normalizeAngle(radians)); }
  void setSkewY(float radians) { set(skewY_, normalizeAngle(radians)); }
  // Radians; read back within [-pi, pi].
  float rotation() const { return rotation_; }
  void setRotation(float radians) { set(rotation_, normalizeAngle(radians)); }
  // Always within [0, 1].
  float alpha() const { return alpha_; }
  void setAlpha(float v);
  bool visible() const { return visible_; }
  void setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(false);
  }
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m) {
    if (m == blendMode_) return;
    blendMode_ = m;
    changed();
  }

  // Size in the parent's space: includes scale (and rotation). Setting it changes the scale.
  float width() const { return bounds().width; }
  float height() const { return bounds().height; }
  virtual void setWidth(float w);
  virtual void setHeight(float h);

  // The box around the object in `targetSpace` (null: the stage or the topmost ancestor).
  virtual Rect getBounds(const DisplayObject* targetSpace) const = 0;
  Rect bounds() const;

  // From this object's space into its parent's.
  Matrix transformationMatrix() const;
  // From this object's space into `targetSpace` (null: the root's space).
  Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;

  // The topmost object under `local` (this object's space). For touches, invisible or untouchable
  // objects and everything inside them are skipped.
  virtual DisplayObject* hitTest(Point local, bool forTouch = true);

  DisplayObjectContainer* parent() const { return parent_; }
  DisplayObject* root() const;
  // The stage this object is on, or null.
  Stage* stage() const;
  std::shared_ptr<DisplayObject> sharedFromThis() {
    return std::static_pointer_cast<DisplayObject>(weak_from_this().lock());
  }

  void removeFromParent(bool dispose = false);
  // Drops every listener (and, for containers, disposes the children).
  virtual void dispose();

  // Draws the object with `m` taking its own space to the stage.
  virtual void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) = 0;
  // The texture's name for the display-list dump.
  virtual std::string textureName() const { return {}; }

  static float normalizeAngle(float radians);

  // Cheaper than dynamic_cast on the hot paths (enter-frame, hit tests).
  // Whether this object or one below it may listen for the enter-frame event: the stage's
  // per-frame broadcast looks only into such branches.
  bool enterFrameInBranch() const { return enterFrameBranch_ > 0; }
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

 protected:
  // What this object draws changed: the stage it shows on, if any, must be drawn again. Nothing
  // is marked for an object that does not show (itself or an ancestor invisible or of no alpha);
  // `self` false leaves its own visibility out, for the setters of that visibility.
  void changed(bool self = true);
  // Called on the root of a tree in which something shown changed.
  virtual void rootChanged() {}
  // Stages drawn and unchanged since: while there is none, every root that listens for changes
  // has heard of one already, and a change need not look for its root.
  static inline int unchangedStages_ = 0;
  EventDispatcher* bubbleParent() const override;
  void enterFrameListening(bool listening) override;
  // Adds `delta` to the enter-frame count of this branch and every one above it.
  void addEnterFrameBranch(int delta);

 private:
  friend class DisplayObjectContainer;
  void set(float& field, float v) {
    if (field == v) return;
    field = v;
    changed();
  }
  float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1;
  float skewX_ = 0, skewY_ = 0, rotation_ = 0, alpha_ = 1;
  bool visible_ = true, touchable_ = true;
  BlendMode blendMode_ = BlendMode::Auto;
  std::string name_;
  DisplayObjectContainer* parent_ = nullptr;
  // Objects of this branch (this one included) with enter-frame listeners.
  int enterFrameBranch_ = 0;
};

}  // namespace engine
