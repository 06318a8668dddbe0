/*
 * Lays out the owned ids on pages set side by side in one layer, and slides that layer a page at a
 * time. init() collects the bag and builds the pages; destroy() undoes it and must run before
 * another init(), which would otherwise append to the old pages. onTouch only records the latest
 * finger step, and onFrame turns it into a page change and starts the slide. isMoveLayer is set
 * from then until onFinishTween and blocks both further page turns and icon taps.
 */
#include "screens/store/StoreInventory/InventoryWindow.h"

#include <algorithm>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/TouchEvent.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"

namespace fw {

std::vector<int32_t> InventoryWindow::bagItems() {
  std::vector<int32_t> bag;
  // Zero means nothing to list; skipping it leaves no gap, so later items move up a slot.
  auto put = [&bag](int32_t id) {
    if (id != 0) bag.push_back(id);
  };
  for (int32_t gun = 5000; gun <= 5003; ++gun) put(gun);
  for (size_t i = 0; i < 4 && i < LevelMgr::g_arrItemSlot.size(); ++i) put(LevelMgr::g_arrItemSlot[i]);
  for (int32_t i = 0; i < SubWeaponMgr::MAX_SUB_WEAPON; ++i) put(SubWeaponMgr::getSubWeaponID(i));
  for (const auto& car : CarMgr::vecCars) put(car->carID);
  for (const auto& driver : DriverStatMgr::g_arrMainDriverCharID) put(driver.id);
  for (const auto& assist : DriverStatMgr::g_arrAssistDriverCharID) put(assist.id);
  // 400 is the no-pet entry.
  for (const auto& pet : PatStatMgr::g_vecPetInvenID)
    if (pet.id != 400) put(pet.id);
  return bag;
}

void InventoryWindow::init() {
  built_ = true;
  addEventListener(engine::Event::TOUCH, this, &InventoryWindow::onTouch);
  addEventListener(engine::Event::ENTER_FRAME, this, &InventoryWindow::onFrame);
  vecInventoryBag = bagItems();
  showInvenLayer = std::make_shared<engine::Sprite>();
  addChild(showInvenLayer);
  g_AllPage = pageCount(vecInventoryBag.size());
  const auto self = std::static_pointer_cast<InventoryWindow>(shared_from_this());
  for (int32_t k = 0; k < g_AllPage; ++k) {
    auto page = std::make_shared<InventoryPage>(self);
    for (int32_t s = 0; s < MAX_ONE_PAGE_ITEM_CNT; ++s) {
      const size_t at = static_cast<size_t>(k * MAX_ONE_PAGE_ITEM_CNT + s);
      // Slots past the end of the bag get 0, which the page draws as a lock. With 30 ids there are
      // 30 / 12 + 1 = 3 pages, and the last holds ids 24 to 29 and six locks.
      page->pushItemNumber(at < vecInventoryBag.size() ? vecInventoryBag[at] : 0);
    }
    page->setX(-150 + PAGE_WIDTH * static_cast<float>(k));
    page->setY(0);
    // The ids must be in place by now, since joining a layer already on the stage makes the page
    // draw itself.
    showInvenLayer->addChild(page);
    vecInventoryPage.push_back(page);
    lastPagePosX = page->x();
  }
  curPage = g_curPage = 0;
  // A page that drew itself inside addChild was not yet in vecInventoryPage, so its own refresh
  // request missed it.
  updateCheckImage();
}

void InventoryWindow::destroy() {
  if (!built_) return;
  built_ = false;
  removeEventListener(engine::Event::TOUCH, this, &InventoryWindow::onTouch);
  removeEventListener(engine::Event::ENTER_FRAME, this, &InventoryWindow::onFrame);
  for (const auto& page : vecInventoryPage) {
    page->destroy();
    page->removeFromParent(true);
  }
  vecInventoryPage.clear();
  if (showInvenLayer) {
    // Stops a running slide before its target is dropped.
    engine::Juggler::defaultJuggler()->killTweensOf(showInvenLayer);
    showInvenLayer->removeFromParent(true);
    showInvenLayer = nullptr;
  }
  // A slide cut short must not leave this set, or the next init() would start with paging and taps
  // blocked.
  isMoveLayer = false;
  moveX_ = moveY_ = 0;
}

void InventoryWindow::updateCheckImage() {
  for (const auto& page : vecInventoryPage) page->updateCheckImage();
}

// Three pages allow x from -640 to 0, so -700 becomes -640. The max keeps the lower bound from
// rising above 0 when there are no pages.
float InventoryWindow::clampLayerX(float x) const {
  return std::clamp(x, -static_cast<float>(std::max(0, g_AllPage - 1)) * PAGE_WIDTH, 0.0f);
}

void InventoryWindow::onTouch(engine::Event& event) {
  if (!visible() || !showInvenLayer) return;
  auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touchEvent) return;
  const engine::Touch* touch = touchEvent->getTouch(*this);
  if (!touch) return;
  // The info panel and its upgrade button keep their own touches.
  for (const engine::DisplayObject* o = touch->target; o; o = o->parent())
    if (o->name() == "info" || o->name() == "upgrade") return;
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      touchX_ = touch->globalX;
      touchY_ = touch->globalY;
      break;
    case engine::TouchPhase::Moved:
      // This is the step since the last touch event, not the whole swipe: going from 100 to 106
      // gives 6, enough to turn a page, while a slow drag in steps of 4 or less turns none.
      moveX_ = touch->globalX - touchX_;
      moveY_ = touch->globalY - touchY_;
      touchX_ = touch->globalX;
      touchY_ = touch->globalY;
      // The layer does not follow the finger; this only holds it within the pages.
      showInvenLayer->setX(clampLayerX(showInvenLayer->x()));
      break;
    case engine::TouchPhase::Ended:
      moveX_ = moveY_ = 0;
      break;
    default:
      break;
  }
}

void InventoryWindow::startSlide(float byX) {
  isMoveLayer = true;
  // The step is used up, so it cannot count for a second page.
  moveX_ = 0;
  const std::weak_ptr<InventoryWindow> weak = std::static_pointer_cast<InventoryWindow>(shared_from_this());
  engine::Juggler::defaultJuggler()->tween(showInvenLayer, PAGE_SLIDE_SECONDS,
                                           {.x = showInvenLayer->x() + byX, .onComplete = [weak] {
                                              if (auto self = weak.lock()) self->onFinishTween();
                                            }});
}

void InventoryWindow::onFrame() {
  if (isMoveLayer || !showInvenLayer) return;
  // A finger moving right brings back the previous page, so the layer moves right by one page
  // width.
  if (moveX_ > PAGE_TURN_STEP) {
    if (curPage == 0) return;
    --curPage;
    startSlide(PAGE_WIDTH);
  } else if (moveX_ < -PAGE_TURN_STEP) {
    if (curPage >= g_AllPage - 1) return;
    ++curPage;
    startSlide(-PAGE_WIDTH);
  }
  // Reached in the same frame a slide starts, so the page marker jumps ahead of the layer.
  g_curPage = curPage;
  const auto& store = Assets::inStore;
  // There may be more pages than markers; the marker then stays where it was.
  if (!store || !store->img_curCarIndex || g_curPage < 0 ||
      g_curPage >= static_cast<int32_t>(store->img_MaxCarIndex.size()))
    return;
  store->img_curCarIndex->setX(store->img_MaxCarIndex[static_cast<size_t>(g_curPage)]->x());
}

void InventoryWindow::onFinishTween() {
  isMoveLayer = false;
  if (!showInvenLayer) return;
  showInvenLayer->setX(clampLayerX(showInvenLayer->x()));
  engine::Juggler::defaultJuggler()->killTweensOf(showInvenLayer);
  // Finger steps recorded during the slide are thrown away, or the next frame would turn another
  // page.
  moveX_ = moveY_ = 0;
}

}  // namespace fw
