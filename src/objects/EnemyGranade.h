// One enemy car's set of eight grenades: each is a flight clip whose frame is its progress, a blast
// clip and a landing guide. A throw starts a flight from the car's throw point; the enemy manager
// flies the set every frame (the grenade rides with the road and homes in sideways on the player
// car); at the end of the flight it blows up and hurts the player car when it lands within 50 px.
// Built once with its clips on the enemy-grenade clock, bound to a live car at each re-layering.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
class SoundChannel;
}  // namespace engine

namespace fw {

class Monster;

class EnemyGranade : public engine::Sprite {
 public:
  static constexpr int32_t MAX_GRANADE_CNT = 8;
  // A grenade hurts the player car when the car's x is strictly within this of the landing x.
  static constexpr double HIT_RANGE = 50;
  // Flight phases by clip frame: the tutorial freeze, the landing glide, the guide's last brightening.
  static constexpr int32_t FREEZE_FRAME = 20, LANDING_FRAME = 35, GUIDE_FADE_FRAME = 38;

  EnemyGranade();

  void setMonReference(const std::shared_ptr<Monster>& car) { mon = car; }
  void setGranadePower(int32_t power) { m_power = power; }
  int32_t getGranadePower() const { return m_power; }
  void onGranadeFire(int32_t enemyX, int32_t enemyY, int32_t type);
  // One frame of sideways flight for every grenade in the air, with the road's scroll s.
  void updateFlight(double s);
  const std::shared_ptr<engine::MovieClip>& getGranadeLayer(int32_t j) const { return m_Granade[idx(j)]; }
  const std::shared_ptr<engine::MovieClip>& getBombLayer(int32_t j) const { return m_GranadeBomb[idx(j)]; }
  // Gives the set's clips back to it, as children of its own container (after the scene took them).
  void releaseClips();

  int32_t m_CurGranadeCnt = 0;
  int32_t m_GoalGranadeLeftOrRight = 0;
  std::array<std::shared_ptr<engine::MovieClip>, MAX_GRANADE_CNT> m_Granade{}, m_GranadeBomb{};
  std::array<std::shared_ptr<engine::Image>, MAX_GRANADE_CNT> m_GranadeGuideInfo{};
  std::array<double, MAX_GRANADE_CNT> m_startBombX{}, m_randomPosX{}, m_moveBombX{}, m_lastGroundMoveBombX{};
  std::array<int32_t, MAX_GRANADE_CNT> m_throwerType{};
  std::shared_ptr<engine::SoundChannel> soundCh;

 private:
  static size_t idx(int32_t j) { return static_cast<size_t>(j) % MAX_GRANADE_CNT; }
  void endAnimGranadeFire(int32_t j, int32_t type);
  void tutorialFreeze(const engine::MovieClip& clip);

  int32_t m_power = 0;
  std::weak_ptr<Monster> mon;
};

}  // namespace fw
