// One enemy car's set of twelve sticky bombs (four slow, four red, four gold-still clips), thrown by
// middle bosses. A bomb flies like a grenade but sticks to the player car when it comes down within
// 60 px in its last three frames (Hero::collC4Bomb); one that misses vanishes at its end. The clips
// live on the road's front layer and run on the default clock, so the pause does not stop them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class MovieClip;
}

namespace fw {

class Monster;

class EnemyC4Bomb : public engine::Sprite {
 public:
  static constexpr int32_t MAX_SLOW_GRANADE_CNT = 4, MAX_RED_GRANADE_CNT = 4, MAX_GOLD_STILL_GRANADE_CNT = 4;
  static constexpr int32_t MAX_GRANADE_CNT = 12;
  // A bomb sticks when the car's x is strictly within this of the bomb's x.
  static constexpr double STICK_RANGE = 60;
  static constexpr int32_t LANDING_FRAME = 35;

  EnemyC4Bomb();

  void setMonReference(const std::shared_ptr<Monster>& car) { mon = car; }
  void onGranadeFire(int32_t enemyX, int32_t enemyY, int32_t MonType, int32_t C4Type = 0);
  void updateFlight(double s);
  const std::shared_ptr<engine::MovieClip>& getGranadeLayer(int32_t j) const {
    return m_Granade[static_cast<size_t>(j) % MAX_GRANADE_CNT];
  }
  // The first slot a throw of this kind looks at: slow 0, red 4, gold-still 8.
  static int32_t firstSlot(int32_t C4Type);

  int32_t m_CurGranadeCnt = 0;
  int32_t m_GoalGranadeLeftOrRight = 0;
  std::array<std::shared_ptr<engine::MovieClip>, MAX_GRANADE_CNT> m_Granade{};
  std::array<double, MAX_GRANADE_CNT> m_startBombX{}, m_moveBombX{}, m_lastGroundMoveBombX{};

 private:
  void onAddedToStage();
  void buildClips();
  void frameStickTest(size_t j, int32_t kind);
  void endFlight(size_t j);

  std::weak_ptr<Monster> mon;
};

}  // namespace fw
