// The garage inventory: every owned item as icons, twelve to a page, paged by a horizontal swipe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace engine {
class Event;
}

namespace fw {

class InventoryPage;

class InventoryWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_ONE_PAGE_ITEM_CNT = 12;
  static constexpr float PAGE_WIDTH = 320;
  // A move step longer than this turns a page.
  static constexpr float PAGE_TURN_STEP = 4;
  static constexpr double PAGE_SLIDE_SECONDS = 0.5;
  static inline int32_t g_AllPage = 0;
  static inline int32_t g_curPage = 0;

  // The owned ids in bag order: guns, unlocked boosts, sub-weapons, cars, drivers, assistants, pets.
  static std::vector<int32_t> bagItems();
  // One page more than whole pages: a bag of exactly 12 ids gets a second page of locks.
  static int32_t pageCount(size_t bagSize) { return static_cast<int32_t>(bagSize) / MAX_ONE_PAGE_ITEM_CNT + 1; }

  void init();
  void destroy();
  void updateCheckImage();

  std::vector<int32_t> vecInventoryBag;
  std::vector<std::shared_ptr<InventoryPage>> vecInventoryPage;
  std::shared_ptr<engine::Sprite> showInvenLayer;
  int32_t curPage = 0;
  bool isMoveLayer = false;
  float lastPagePosX = 0;

 private:
  void onTouch(engine::Event& event);
  void onFrame();
  void startSlide(float byX);
  void onFinishTween();
  float clampLayerX(float x) const;
  bool built_ = false;
  float touchX_ = 0, touchY_ = 0, moveX_ = 0, moveY_ = 0;
};

}  // namespace fw
