// The reward pop-up: shows one item the player has just received (its picture or a live car, its
// grade badge, the amount of coins or diamonds, and its stat panel in a clipped band the finger
// scrolls), with two turning highlight rays. It grants nothing. On the roulette screen its close
// rebuilds the wheel for the next spin.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "struct/STRUCT_ITEM_LIST.h"

namespace engine {
class Event;
}

namespace fw {

class Car1;
class itemExplainSlide;

class gachaOpenWindow : public engine::Sprite {
 public:
  // How far the stat panel may be pulled down.
  static constexpr float PANEL_DOWN_LIMIT = 80;

  // The pop-up added to the stage last and neither destroyed nor taken off the stage since; the back
  // key closes it.
  static inline std::shared_ptr<gachaOpenWindow> g_curGachaOpenWindow;

  gachaOpenWindow(int32_t itemType, int32_t itemID, int32_t itemCnt, int32_t settingItemid = 0);

  // The close button and the back key.
  void bt_closeTrigger();
  // Releases everything; a second call changes nothing.
  void destroy();
  void frameItemEff();

  int32_t m_ItemType = 0;
  int32_t m_ItemID = 0;
  int32_t m_ItemCnt = 0;
  int32_t m_settingItemid = 0;
  const STRUCT_ITEM_LIST* itemInfo = nullptr;
  std::shared_ptr<Car1> m_pBasiCar;
  std::shared_ptr<itemExplainSlide> m_layoutSilde;
  std::shared_ptr<engine::Sprite> tSp;
  double m_highlightRotation = 0;
  double touchY_moveDistance = 0;
  double lastMovedY = 0;
  bool touchState = false;

  std::shared_ptr<engine::Image> img_window, img_highlight1, img_highlight2;
  std::shared_ptr<engine::Button> bt_close;
  std::shared_ptr<engine::TextField> text_count;
  std::shared_ptr<engine::Image> img_item, img_class, img_classSymbol;
  // The sound the pop-up opened with.
  std::string openSound;

 private:
  void onAddedToStage();
  // However its host lets it go, a pop-up off the stage no longer takes the back key.
  void onRemovedFromStage();
  void build();
  void loadCar();
  void buildCar();
  void onTouch(engine::Event& e);
  bool built_ = false;
  bool destroyed_ = false;
  int32_t carPackId_ = 0;
  // Where the stat panel started: the finger may push it up to there, however small lastYpos.
  float panelStartY_ = 0;
};

}  // namespace fw
