#include "Assets.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/TextField.h"

namespace fw {

namespace {

void centrePivot(engine::DisplayObject* ref) {
  if (ref == nullptr) return;
  ref->setPivotX(ref->width() / 2);
  ref->setPivotY(ref->height() / 2);
}

}  // namespace

void Assets::setCenterImage(engine::DisplayObject* ref) { centrePivot(ref); }
void Assets::setCenterBt(engine::DisplayObject* ref) { centrePivot(ref); }
void Assets::setCenterMC(engine::DisplayObject* ref) { centrePivot(ref); }

void Assets::setCenterText(engine::TextField* ref) {
  if (ref == nullptr) return;
  centrePivot(ref);
  ref->setHAlign(engine::HAlign::Center);
  ref->setVAlign(engine::VAlign::Top);
}

void Assets::setPlatform() { g_PlatformType = ANDROID; }

std::shared_ptr<engine::Sound> Assets::getSound(const std::string& name) {
  if (mute) return nullptr;
  const auto it = soundRegistry_.find(name);
  return it == soundRegistry_.end() ? nullptr : it->second;
}

}  // namespace fw
