// The item boxes of a run: a one-box pool, the box's drift and pickup by the car's tyres, and the
// weapon award biased by the car's item-box skill. Owns the registry's item clock, which the play
// screen advances once per tick before its pause test.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "objects/SpritePool.h"

namespace fw {

class Coin;
class Hero;
class MonsterMgr;

class ItemMgr : public engine::Sprite {
 public:
  static constexpr int32_t MAX_ITEMBOX_CNT = 1;
  // The clip frame from which a box can be taken.
  static constexpr int32_t PICKUP_FROM_FRAME = 13;

  ItemMgr();

  void createItem(uint32_t itemKind, double posX, double posY, int32_t CurveVal = 0);
  bool update(Hero& hero, MonsterMgr* _MosterMgr);
  void deleteItemBox(int32_t idx);
  void delAllItem();
  void juggerUpdate(double passedTime);
  const std::shared_ptr<Coin>& getItemBox(int32_t idx) const { return _boxes[static_cast<size_t>(idx)]; }

  // The weapon a box awards: skill 0 none, 1 machine gun, 2 shotgun, 3 grenade, with its chance p,
  // the integer draw r (0..99) and the second draw (0..1) that picks among the others.
  static int32_t awardFor(int32_t skill, int32_t p, int32_t r, double draw);

 private:
  void awardWeapon(Hero& hero);

  std::unique_ptr<SpritePool<Coin>> _boxPool;
  std::vector<std::shared_ptr<Coin>> _boxes;
  bool _built = false;
};

}  // namespace fw
