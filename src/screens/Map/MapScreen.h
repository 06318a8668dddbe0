// The stage map: a wide picture of the town, dragged sideways under the finger, with one building per
// bank stage and one for the endless stage. The screen loads the stage-map pack and rebuilds its page
// at every opening, scrolls the page with a gliding inertia, and keeps the page where the server
// replies can reach it. Prev, Start and the car keys live on the bottom bar, which the map puts into
// its map mode.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace engine {
class Event;
class WebView;
}  // namespace engine

namespace fw {

class MapScreenStage;

class MapScreen : public engine::Sprite {
 public:
  // Buildings per page: a building's stage is page index x 15 + building index.
  static constexpr int32_t MAX_MAP_PAGE_STAGE_CNT = 15;
  static constexpr int32_t MAX_MAP_PAGE_CNT = 2;
  // The page's right edge stops here: 30 px beyond the play width.
  static constexpr float PAGE_RIGHT_STOP = 350;
  // The glide loses this much speed (px per frame) every frame.
  static constexpr double INERTIA_DECAY = 0.2;

  MapScreen();
  ~MapScreen() override;

  // Shows or hides the map; hiding also drops its touch and frame handlers (the page's load brings
  // them back at the next opening).
  void visibleMapScreen(bool value);
  // Rebuilds the page from nothing: reloads the stage-map pack of the current page index and, once
  // it has loaded, builds, marks and scrolls the page and puts the bar into map mode.
  void init();
  void destroy();
  // The back key with the map in front: the stage-unlock message closes and, while the bar's prev
  // button is enabled, the garage comes back as prev brings it.
  void onBackKey();
  // Closes and frees the window in the root controller's stage-lock slot (only while it shows).
  static void closeStageLockWindow(bool onlyShown);

  // The event link: a button that opens the event page in an embedded web view. Nothing creates
  // the button in this game.
  void createEventLinkBt();
  void onEventLink();
  // The next page of the town (its button is built but never put on the screen).
  void button_changeMapTrigger();
  // Starts an endless run without a car key; nothing calls it.
  void button_infiniteMode();

  // A page x kept from leaving a gap at the left and from bringing its right edge in past x 350.
  static float clampPageX(float x, float pageWidth);
  // One frame of the glide's slowing down.
  static double decayInertia(double v);

  // The current page, or empty while it loads and after destroy.
  std::shared_ptr<MapScreenStage> m_mapScreenStage;
  // The per-stage friend-rank panel; nothing fills it in this game.
  std::shared_ptr<engine::Sprite> m_rankWindow;
  std::shared_ptr<engine::Button> bt_eventBt;

  double lastMovedX() const { return lastMovedX_; }
  bool touching() const { return touching_; }

 private:
  void onAddedToStage();
  void dropPage();
  // Queues the stage-map pack of the current page index; `onLoad` hears its progress.
  void loadPage(void (MapScreen::*onLoad)(double));
  void onStageMapLoad(double ratio);
  void onChangeMapLoad(double ratio);
  void onTouch(engine::Event& e);
  void onInertiaFrame();
  void clampPage();
  void btWebCloseTrigger();

  std::shared_ptr<engine::Sprite> pageContainer_;
  std::shared_ptr<engine::Button> bt_changeMap_;
  std::shared_ptr<engine::Image> webCover_;
  std::shared_ptr<engine::WebView> webView_;
  std::shared_ptr<engine::Button> bt_webClose_;
  bool touching_ = false;
  double lastMovedX_ = 0;  // px per frame
};

}  // namespace fw
