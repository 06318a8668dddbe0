// One helicopter missile. Launched from under the helicopter, it swings sideways down a fixed path
// of 144 steps (one per frame, 1 px down each), trailing smoke, dives for its last 32 steps and
// blows up on one of two fixed road points; a player car within 60 px takes 500 unless the bumper,
// the golden aura or a shield absorbs it. The play screen keeps four in a ring and steps them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

namespace fw {

class Hero;

class Missile : public engine::Sprite {
 public:
  static constexpr int32_t MISSILE_DAMAGE = 500;
  static constexpr int32_t MAX_MISSILE_SMOKE_CNT = 6;
  static constexpr int32_t SMOKE_STAGE_CNT = 5;
  static constexpr int32_t PATH_LEN = 144;
  static constexpr int32_t DIVE_FIRST_STEP = 111;
  // A blast hurts the car when its x is strictly within this of the blast's x.
  static constexpr double BLAST_RANGE = 60;
  static constexpr float GUIDE_Y = 270;
  // The sideways x change of each step, before the direction's sign.
  static constexpr std::array<int32_t, PATH_LEN> _arrHelicopterMissilePosX = {
      -2,  -2,  -4,  -4,  -6,  -6,  -8,  -8,  -6,  -6, -4, -4, -2, -2, 0,   0,   0,   0,   0,   2,   2,
      4,   4,   6,   6,   8,   8,   10,  10,  12,  12, 14, 14, 12, 12, 10,  10,  8,   8,   6,   6,   4,
      4,   2,   2,   0,   0,   0,   0,   0,   2,   -2, -4, -4, -6, -6, -8,  -8,  -10, -10, -12, -12, -14,
      -14, -16, -16, -14, -14, -12, -12, -10, -10, -8, -4, -6, -6, -4, -4,  -2,  -2,  0,   0,   0,   0,
      0,   2,   2,   4,   4,   6,   6,   8,   8,   10, 10, 12, 12, 14, 14,  16,  16,  14,  14,  12,  12,
      10,  10,  8,   8,   6,   6,   4,   4,   2,   2,  -2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -22,
      0,   -20, -18, -15, -13, -10, -7,  -5,  -4,  -3, -2, -2, -2, -2, -2,  -2,  -2,  -1};

  // Raised while a missile dives (steps 111 to 142), with that missile's x: the auto-drive steers away.
  static inline bool g_MissileState = false;
  static inline int32_t g_LastMissilePosX = 0;

  explicit Missile(std::shared_ptr<Hero> hero);

  void init();
  void create(int32_t x, int32_t y);
  void update();
  void onMissileBomb(double x, double y);
  bool flying() const { return createState; }
  int32_t step() const { return curFrame; }
  double leftOrRightDir() const { return leftOrRight; }

  // Stages 0 to 3 give smoke stages 1 to 4, any other value stage 5.
  const std::shared_ptr<engine::MovieClip>& getSmokeMv(int32_t stage, int32_t i) const;
  const std::shared_ptr<engine::MovieClip>& getMissileMv() const { return HelicopterMissile; }
  const std::shared_ptr<engine::Image>& getMissileFrontImg() const { return HelicopterMissileFront; }
  const std::shared_ptr<engine::MovieClip>& getMissileBombBackMv() const { return mvMissileBombBack; }
  const std::shared_ptr<engine::MovieClip>& getMissileBombFrontMv() const { return mvMissileBombFront; }
  const std::shared_ptr<engine::Image>& getGuide() const { return img_MissileGuideInfo; }

 private:
  void smokePuff(int32_t stage);
  void endFlight();

  std::shared_ptr<Hero> _hero;
  std::array<std::array<std::shared_ptr<engine::MovieClip>, MAX_MISSILE_SMOKE_CNT>, SMOKE_STAGE_CNT> smoke{};
  std::shared_ptr<engine::MovieClip> HelicopterMissile;
  std::shared_ptr<engine::Image> HelicopterMissileFront;
  std::shared_ptr<engine::MovieClip> mvMissileBombBack, mvMissileBombFront;
  std::shared_ptr<engine::Image> img_MissileGuideInfo;
  double createPosX = 0, createPosY = 0;
  double missileX = 0, missileY = 0;
  double leftOrRight = 1;
  bool createState = false;
  int32_t curFrame = 0;
  int32_t smokeFrameCnt = 0;
};

}  // namespace fw
