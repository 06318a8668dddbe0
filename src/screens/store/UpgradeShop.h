// The roulette screen that serves every wheel kind. For now it keeps its place in the screen group and
// the operations the shell calls; the wheel comes with the roulette itself.
#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"

namespace fw {

class UpgradeShop : public engine::Sprite {
 public:
  UpgradeShop();

  // Replaces the wheel by one of `kind` (5: the post-stage bonus) and puts the roulette in front
  // (Assets.curScreen 6).
  void initShopCircle(int32_t kind, int32_t idx = 0, int32_t itemid = 0, int32_t price = 0);
  void button_rulletexitTrigger();
  void destroy();

  int32_t wheelKind = -1;

 private:
  void onAddedToStage();
};

}  // namespace fw
