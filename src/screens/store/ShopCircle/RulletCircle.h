// The turning disc of a roulette wheel: decides what its eight slots hold when it is built (the
// candidates of the wheel's kind, filled up, shuffled, owned draws replaced), shows each slot's
// picture in its 45-degree sector, and pays the slot that a stop value selects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class shopCircle;

class RulletCircle : public engine::Sprite {
 public:
  static constexpr int32_t SLOT_CNT = 8;
  // The consolation prizes of the upgrade wheels, in order: coins 8, 8, 11, 14, 15, 9 and a diamond.
  static constexpr std::array<int32_t, 7> CONSOLATIONS = {8, 8, 11, 14, 15, 9, 20};
  // Where each slot's picture stands on the disc and how it is turned, degrees clockwise.
  static constexpr std::array<std::array<float, 3>, 8> SLOT_PLACES = {{{30, -70, 30},
                                                                       {70, -30, 65},
                                                                       {70, 30, 120},
                                                                       {30, 70, 155},
                                                                       {-30, 70, 210},
                                                                       {-70, 30, 255},
                                                                       {-70, -30, 300},
                                                                       {-30, -70, 330}}};

  RulletCircle(int32_t _rulletNum, const std::shared_ptr<shopCircle>& _tshopCircle);

  // The candidates of a wheel kind for its item, in the order drawn up; the bonus wheel's list
  // spends the run's stars (LevelMgr.g_rewardGachaDiamondCnt becomes 0).
  static std::vector<int32_t> candidateList(int32_t kind, int32_t itemId);
  // Fills the list up to eight entries with 0 and swaps each entry with one at a random index.
  static void shuffle(std::vector<int32_t>& list);
  // The eight slot ids the shuffled list gives, by the rule of the kind.
  static std::vector<int32_t> slotsFrom(int32_t kind, const std::vector<int32_t>& shuffled);
  // The slot a stop value selects: 45-degree sectors from 0; anything outside 0 to 315 is slot 7.
  static int32_t slotOf(double stopValue);

  void reset();
  // Pays the slot under the needle.
  void onResult(double temp);
  // The id of the slot a stop value selects, 0 outside 0 to 360.
  int32_t getRulletItemNumber(double temp) const;
  void destroy();

  int32_t m_RulletNumber = 0;
  std::weak_ptr<shopCircle> _shopCircle;
  std::vector<int32_t> vecItemListIdx;
  std::vector<int32_t> m_RulletItem;
  std::vector<std::shared_ptr<engine::Image>> m_GunItem;
  std::array<int32_t, 8> resultItemNumber{};
  int32_t m_settingItemid = 0;
  std::shared_ptr<engine::Image> img_BgRotationCircle;

 private:
  void onAddedToStage();
  void build();
  void pay(int32_t slot);
  bool built_ = false;
};

}  // namespace fw
