#include "engine/display/Stage.h"

#include "engine/display/TouchEvent.h"

namespace engine {

void Stage::collectEnterFrame(const DisplayObjectContainer& c, std::vector<DisplayObject*>& out) {
  static const int enterFrame = Event::idOf(Event::ENTER_FRAME);
  for (const auto& child : c.children()) {
    if (!child->enterFrameInBranch()) continue;
    if (child->hasEventListener(enterFrame)) out.push_back(child.get());
    if (const DisplayObjectContainer* sub = child->asContainer()) collectEnterFrame(*sub, out);
  }
}

void Stage::advanceTime(double passedSeconds) {
  // Moved out (keeping its capacity) so that a nested call cannot disturb this one.
  std::vector<DisplayObject*> targets = std::move(frameTargets_);
  targets.clear();
  // Plain pointers stay valid: whatever leaves the tree meanwhile is kept until the end.
  beginBroadcast();
  const bool self = hasEventListener(Event::ENTER_FRAME);
  collectEnterFrame(*this, targets);
  EnterFrameEvent event(passedSeconds);
  const uint64_t removalsBefore = removals();
  if (self) deliver(*this, event);
  // Until something leaves its tree, everything collected is still on this stage.
  for (DisplayObject* o : targets)
    if (removals() == removalsBefore || o->root() == this) deliver(*o, event);
  endBroadcast();
  targets.clear();
  frameTargets_ = std::move(targets);
}

void Stage::render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) {
  TextureData::beginDraw();
  DisplayObjectContainer::render(painter, m, alpha, blend);
}

DisplayObject* Stage::hitTest(Point local, bool forTouch) {
  if (forTouch && (!visible() || !touchable())) return nullptr;
  if (local.x < 0 || local.y < 0 || local.x > stageWidth_ || local.y > stageHeight_) return nullptr;
  DisplayObject* hit = DisplayObjectContainer::hitTest(local, forTouch);
  return hit ? hit : this;
}

void Stage::touch(int id, TouchPhase phase, float x, float y) {
  if (phase == TouchPhase::Hover || phase == TouchPhase::Stationary) return;
  auto it = touches_.find(id);
  if (phase == TouchPhase::Began) {
    if (it != touches_.end()) {
      // A finger that went down twice without lifting: finish the old touch first.
      touch(id, TouchPhase::Ended, it->second.lastX, it->second.lastY);
    }
    DisplayObject* hit = hitTest(globalToLocal({x, y}));
    FingerState f;
    f.rawTarget = hit ? hit : this;
    f.target = f.rawTarget->sharedFromThis();
    f.lastX = x;
    f.lastY = y;
    it = touches_.emplace(id, f).first;
  } else if (it == touches_.end()) {
    return;  // a move or release of a finger we never saw go down
  }
  Touch t;
  t.id = id;
  t.phase = phase;
  t.globalX = x;
  t.globalY = y;
  t.previousGlobalX = phase == TouchPhase::Began ? x : it->second.lastX;
  t.previousGlobalY = phase == TouchPhase::Began ? y : it->second.lastY;
  DisplayObject* target = it->second.rawTarget;
  std::shared_ptr<DisplayObject> held = it->second.target.lock();
  // A target that is gone leaves the rest of its touch to the stage.
  if (!held && target != this) target = this;
  t.target = target;
  it->second.lastX = x;
  it->second.lastY = y;
  if (phase == TouchPhase::Ended) touches_.erase(it);
  TouchEvent e({t});
  target->dispatchEvent(e);
}

}  // namespace engine
