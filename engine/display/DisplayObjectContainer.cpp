/*
 * Keeps an ordered child list: the container shares ownership of its children, and they point back
 * through a plain parent_. Adding and removing go through addChildAt and removeChildAt, which
 * change the list, parent_ and the enter-frame tally together. Both send events whose handlers may
 * change the same tree, so positions and parents are checked again after handlers have run.
 * Objects removed during a broadcast are parked in a list shared by all containers, which
 * endBroadcast empties.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>

#include "engine/display/Painter.h"
#include "engine/display/Stage.h"
#include "engine/util/Assert.h"

namespace engine {

namespace {

// Parents come before their children: A holding B and D, with C inside B, gives A, B, C, D.
void collect(DisplayObject* o, std::vector<DisplayObject*>& out) {
  out.push_back(o);
  if (auto* c = o->asContainer())
    for (const auto& child : c->children()) collect(child.get(), out);
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children held elsewhere outlive the container, so their plain back pointers must not be left
  // dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  return addChildAt(child, numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
  if (!child || child.get() == this) return child.get();
  // Adding an ancestor of ours would make a loop.
  for (DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) return child.get();
  // Holds the object while it is in neither the old list nor the new one.
  std::shared_ptr<DisplayObject> keep = child;
  index = std::clamp(index, 0, numChildren());
  if (child->parent_ == this) {
    const int from = getChildIndex(child.get());
    children_.erase(children_.begin() + from);
    // Erasing shortened the list: with three children, addChild on the first asks for 3, which
    // becomes 2, the top.
    if (index > numChildren()) index = numChildren();
    children_.insert(children_.begin() + index, keep);
    if (index != from) changed();
    return child.get();
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  // Handlers run by the removal above may have changed this list too, so the index is clamped
  // again.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  child->parent_ = this;
  // Balanced by the subtraction in removeChildAt; the two must stay paired.
  addEnterFrameBranch(child->enterFrameBranch_);
  changed();
  child->dispatchEventWith(Event::ADDED, true);
  // An ADDED handler may have taken the child out again, in which case it gets no ADDED_TO_STAGE
  // from here.
  if (stage() && child->parent_ == this) {
    Event e(Event::ADDED_TO_STAGE);
    if (auto* c = child->asContainer())
      c->broadcastEvent(e);
    else
      child->dispatchEvent(e);
  }
  return child.get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
  const int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(i, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This copy keeps the child alive through its own handlers and the erase below.
  std::shared_ptr<DisplayObject> child = children_[index];
  // Sent before unlinking, so handlers still find the child under its parent.
  child->dispatchEventWith(Event::REMOVED, true);
  if (stage()) {
    Event e(Event::REMOVED_FROM_STAGE);
    if (auto* c = child->asContainer())
      c->broadcastEvent(e);
    else
      child->dispatchEvent(e);
  }
  // A handler above may already have moved the child.
  const int now = getChildIndex(child.get());
  if (now >= 0) {
    children_.erase(children_.begin() + now);
    child->parent_ = nullptr;
    addEnterFrameBranch(-child->enterFrameBranch_);
    ++removals_;
    changed();
    // A running broadcast may still hold a plain pointer to this child.
    if (broadcastDepth_ > 0) removedDuringBroadcast().push_back(child);
  }
  if (dispose) child->dispose();
  return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
  if (end < 0 || end >= numChildren()) end = numChildren() - 1;
  // Removal shifts later children down, so the index stays at begin: 1 to 3 of five children
  // removes index 1 three times.
  for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  // Negative indices count from the end: with three children, -1 gives index 2, while -4 stays
  // negative and returns null.
  if (index < 0) index += numChildren();
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  const int from = getChildIndex(child);
  if (from < 0) return;
  auto keep = children_[from];
  children_.erase(children_.begin() + from);
  // The index is the final position, applied after the child is taken out: moving A to 2 in A B C
  // D gives B C A D.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  if (index != from) changed();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  const int i = getChildIndex(a), j = getChildIndex(b);
  if (i < 0 || j < 0 || i == j) return;
  std::swap(children_[i], children_[j]);
  changed();
}

void DisplayObjectContainer::setClipRect(std::optional<Rect> r) {
  // An equal rectangle skips changed(); the fields are compared only when both sides hold a value.
  const bool same = r.has_value() == clipRect_.has_value() &&
                    (!r || (r->x == clipRect_->x && r->y == clipRect_->y && r->width == clipRect_->width &&
                            r->height == clipRect_->height));
  clipRect_ = r;
  if (!same) changed();
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
  // Walks up from o, so an object contains itself and null gives false.
  for (; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Rect DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
  Rect r;
  if (children_.empty()) {
    // An empty container still has a place: a zero-size rectangle at its own origin.
    const Point p = getTransformationMatrix(targetSpace).apply(0, 0);
    r = {p.x, p.y, 0, 0};
  } else {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const auto& c : children_) {
      const Rect b = c->getBounds(targetSpace);
      // The first child seeds the extremes; starting from zero would wrongly stretch the bounds to
      // the target's origin.
      if (first) {
        minX = b.x, minY = b.y, maxX = b.x + b.width, maxY = b.y + b.height;
        first = false;
      } else {
        minX = std::min(minX, b.x), minY = std::min(minY, b.y);
        maxX = std::max(maxX, b.x + b.width), maxY = std::max(maxY, b.y + b.height);
      }
    }
    r = {minX, minY, maxX - minX, maxY - minY};
  }
  if (clipRect_) {
    const Rect clip = getTransformationMatrix(targetSpace).transformRect(*clipRect_);
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.x + r.width, clip.x + clip.width), y1 = std::min(r.y + r.height, clip.y + clip.height);
    // Spans 0 to 100 and 80 to 150 leave x 80, width 20; without overlap the size is held at 0,
    // not negative.
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local, bool forTouch) {
  if (forTouch && (!visible() || !touchable())) return nullptr;
  if (clipRect_ && !clipRect_->contains(local.x, local.y)) return nullptr;
  // Goes from last to first because the last child is drawn on top; the point is converted into
  // the child's space before asking it.
  for (int i = numChildren() - 1; i >= 0; --i) {
    DisplayObject* c = children_[i].get();
    const Point p = c->transformationMatrix().inverted().apply(local);
    if (DisplayObject* hit = c->hitTest(p, forTouch)) return hit;
  }
  return nullptr;
}

void DisplayObjectContainer::render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) {
  if (clipRect_) {
    const Rect r = m.transformRect(*clipRect_);
    // Returns before pushClip, so pushes and pops stay paired.
    if (r.width <= 0 || r.height <= 0) return;
    painter.pushClip(r);
  }
  for (const auto& c : children_) {
    if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0) continue;
    const BlendMode b = c->blendMode() == BlendMode::Auto ? blend : c->blendMode();
    // Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25, and Auto takes the blend mode
    // passed in.
    c->render(painter, Matrix::multiply(c->transformationMatrix(), m), alpha * c->alpha(), b);
  }
  if (clipRect_) painter.popClip();
}

void DisplayObjectContainer::dispose() {
  // Children are disposed first but stay in the list.
  for (auto& c : children_) c->dispose();
  DisplayObject::dispose();
}

std::vector<std::shared_ptr<DisplayObject>>& DisplayObjectContainer::removedDuringBroadcast() {
  static std::vector<std::shared_ptr<DisplayObject>> removed;
  return removed;
}

void DisplayObjectContainer::endBroadcast() {
  FW_ASSERT_MSG(broadcastDepth_ > 0, "a broadcast ended that never began");
  // Nested broadcasts just lower the depth; the outermost one releases the parked objects.
  if (--broadcastDepth_ > 0) return;
  // Let go outside the list: the objects' destructors may remove more children.
  std::vector<std::shared_ptr<DisplayObject>> release;
  release.swap(removedDuringBroadcast());
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
  // Fixed before delivery: objects added meanwhile wait for the next broadcast.
  std::vector<DisplayObject*> objects;
  collect(this, objects);
  // Children are held by shared pointers; keep them alive even if a handler drops them.
  std::vector<std::shared_ptr<DisplayObject>> keep;
  keep.reserve(objects.size());
  // An object without a shared owner yields null here; it is not held, yet still receives the
  // event.
  for (DisplayObject* o : objects)
    if (auto s = o->sharedFromThis()) keep.push_back(std::move(s));
  for (DisplayObject* o : objects) o->dispatchEvent(event);
}

}  // namespace engine
