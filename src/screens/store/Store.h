// The garage: the hub between runs where the car and crew are equipped. For now it keeps its place in
// the screen group and the operations the shell calls; its content comes with the garage itself.
#pragma once

#include "engine/display/Sprite.h"

namespace fw {

class Store : public engine::Sprite {
 public:
  Store();

  // Refreshes the garage and puts it in front (Assets.curScreen 3).
  void addLayer();
  void initSkill();
  void updatePriceText();
  void checkTodayReward();
  void button_SettingTrigger();
  // Frees the garage and clears Assets.inStore.
  void destroy();

 private:
  void onAddedToStage();
};

}  // namespace fw
