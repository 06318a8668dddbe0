// The shop's catalogue pages. For now it keeps its place in the screen group and the operations the
// shell calls; the pages come with the shop itself.
#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"

namespace fw {

class Shop : public engine::Sprite {
 public:
  Shop();

  // Refresh on show; puts the shop in front (Assets.curScreen 5).
  void init();
  void onTriggerShopPage(int32_t idx, int32_t _y = 60);
  void button_rulletexitTrigger();
  void updateGachaBadge();
  void destroy();

  int32_t curPage = 0;

 private:
  void onAddedToStage();
};

}  // namespace fw
