// A display object that holds an ordered list of children: the last child is drawn on top.
// Adding a child that already has a parent moves it (to the top when added with addChild).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;

  DisplayObject* addChild(const std::shared_ptr<DisplayObject>& child);
  // `index` is clamped to [0, numChildren].
  DisplayObject* addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
  // Returns the removed child (null when `child` is not ours).
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
    return removeChild(child.get(), dispose);
  }
  std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
  // Removes children [begin, end] (end -1: to the last).
  void removeChildren(int begin = 0, int end = -1, bool dispose = false);
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);
  int numChildren() const { return static_cast<int>(children_.size()); }
  bool contains(const DisplayObject* o) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // A clip rectangle in this container's own space: nothing outside it is drawn or touched.
  const std::optional<Rect>& clipRect() const { return clipRect_; }
  void setClipRect(std::optional<Rect> r);

  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local, bool forTouch = true) override;
  void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) override;
  void dispose() override;
  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

  // Sends `event` to this object and every object below it, a container before its children.
  void broadcastEvent(Event& event);

  // While a broadcast runs, children removed from any container are kept alive until the
  // outermost broadcast ends, so that it may walk plain pointers.
  static void beginBroadcast() { ++broadcastDepth_; }
  static void endBroadcast();
  // Counts removals of children anywhere: unchanged means no object has left its tree.
  static uint64_t removals() { return removals_; }

 private:
  static std::vector<std::shared_ptr<DisplayObject>>& removedDuringBroadcast();

  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::optional<Rect> clipRect_;
  static inline int broadcastDepth_ = 0;
  static inline uint64_t removals_ = 0;
};

}  // namespace engine
