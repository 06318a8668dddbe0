// The root of the display list: a 320 by 568 logical screen. It turns input into touch events
// and sends the per-frame event to everything on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Touch.h"

namespace engine {

class Stage : public DisplayObjectContainer {
 public:
  static constexpr float kWidth = 320;
  static constexpr float kHeight = 568;

  explicit Stage(float width = kWidth, float height = kHeight) : stageWidth_(width), stageHeight_(height) {}
  ~Stage() override {
    if (!changed_) --unchangedStages_;
  }

  float stageWidth() const { return stageWidth_; }
  float stageHeight() const { return stageHeight_; }
  // Background colour 0xRRGGBB.
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb) {
    if (rgb == color_) return;
    color_ = rgb;
    rootChanged();
  }

  // Whether anything shown on the stage changed since the last markDrawn(): the look, place,
  // picture, text or children of a visible object, a clip's frame or the stage's colour.
  bool changedSinceDrawn() const { return changed_; }
  void markDrawn() {
    if (changed_) ++unchangedStages_;
    changed_ = false;
  }

  // Sends the enter-frame event to every object on the stage, shown or hidden, a container
  // before its children and one object's handlers in attach order. Objects that join during the
  // broadcast get it from the next frame; objects that leave the stage during it are skipped.
  void advanceTime(double passedSeconds);

  // A finger at stage coordinates. Began hit-tests; moves and the release go to the same target.
  void touch(int id, TouchPhase phase, float x, float y);
  // Fingers currently down.
  int activeTouches() const { return static_cast<int>(touches_.size()); }

  // Before the stage's pictures draw, the stored ones that recent draws did not show give their
  // pixels back (TextureData::beginDraw).
  void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) override;

  // Touches that hit nothing land on the stage itself.
  DisplayObject* hitTest(Point local, bool forTouch = true) override;

 protected:
  void rootChanged() override {
    if (!changed_) --unchangedStages_;
    changed_ = true;
  }

 private:
  struct FingerState {
    std::weak_ptr<DisplayObject> target;
    DisplayObject* rawTarget = nullptr;
    float lastX = 0, lastY = 0;
  };
  static void collectEnterFrame(const DisplayObjectContainer& c, std::vector<DisplayObject*>& out);

  float stageWidth_, stageHeight_;
  uint32_t color_ = 0x000000;
  bool changed_ = true;
  std::map<int, FingerState> touches_;
  std::vector<DisplayObject*> frameTargets_;
};

}  // namespace engine
