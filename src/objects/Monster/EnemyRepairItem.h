// A fixed pool of repair pickups: a pickup bursts out of a point like a coin, drifts sideways while
// its clip plays and, landing on one of the car's tyre spans, restores 20 HP and the intact look.
// The enemy manager builds one of 10 slots; no run requests a burst, so its slots stay hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace engine {
class MovieClip;
}  // namespace engine

namespace fw {

class Hero;

class EnemyRepairItem : public engine::Sprite {
 public:
  static constexpr int32_t HP_UP = 20;
  static constexpr int32_t TUTORIAL_HOLD_FROM_END = 10;
  static constexpr int32_t CATCH_FROM_END = 4;

  ~EnemyRepairItem() override;
  EnemyRepairItem(std::shared_ptr<Hero> hero, int32_t maxItemCnt = 100);

  // Requests a burst at (x, y - 40); ignored for no pickups or more than the pool holds.
  void createItem(int32_t createItemCnt, double x, double y);
  const std::shared_ptr<engine::MovieClip>& getItemLayer(int32_t idx) const {
    return mv_Repair[static_cast<size_t>(idx)];
  }
  // Sideways step of the k-th pickup of a burst after the tutorial, before its random side.
  static double driftStep(int32_t k);

  int32_t MAX_ITEM_CNT;
  std::shared_ptr<Hero> _hero;
  std::vector<std::shared_ptr<engine::MovieClip>> mv_Repair;
  std::vector<std::shared_ptr<engine::MovieClip>> mv_getItemEffect;
  std::vector<double> _movePosX;
  std::vector<int32_t> m_CurCoinCnt;
  int32_t m_eventDispathIdx = 0;

 private:
  struct Burst {
    bool busy = false;
    uint32_t requestedAt = 0;  // frame of the request: it places from the next frame on
    int32_t n = 0;
    double x = 0, y = 0;
  };
  struct Flight {
    bool flying = false;
    int32_t k = 0;
    double r = 0;
  };

  void onAddedToStage();
  void onFrame();
  void placeBurst(size_t b);
  void fly(size_t slot);
  void onCatch(size_t slot, bool left);
  void onClipEnd(size_t slot);

  bool _built = false;
  // Counts frames (bumped before every frame's enter-frame), so a burst requested during a frame
  // places from the next one.
  uint32_t _frameSeq = 0;
  int _frameHook = -1;
  std::vector<Burst> m_ItemEventDispath;
  std::vector<Flight> _flights;
};

}  // namespace fw
