// The player-stat sheet: car HP and level, stars and their HP bonus, the four item rows and the
// damage and shots per second of every gun, on one tall sheet that scrolls in its window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class itemStatInfo;

class layOutSlide : public engine::Sprite {
 public:
  static constexpr float BTPOSY = -210;
  static constexpr float TOP = 400;
  static constexpr float BOTTOM = -500;

  layOutSlide();

  void updatePlayerStat();
  void destroy();
  // Shots per second of a gun's fire delay (at least 1 ms): the whole part and the first decimal,
  // truncated ("6" and "6" for 150 ms).
  static std::pair<std::string, std::string> rateTexts(int32_t delayMs);
  // The sheet's position after a move, held within [BOTTOM, TOP].
  static float clampPosition(float y);

  std::shared_ptr<engine::Image> imglayOutSlide;
  std::shared_ptr<engine::TextField> text_CarHp, text_CarLevel, text_achievementCnt, text_achievementHpUp;
  std::shared_ptr<engine::TextField> text_pistolPower, text_pistolSpeed, text_pistolSpeed2, text_BombPower;
  std::shared_ptr<engine::TextField> text_ShotgunPower, text_ShotgunSpeed, text_ShotgunSpeed2;
  std::shared_ptr<engine::TextField> text_machinegunPower, text_machinegunSpeed, text_machinegunSpeed2;
  std::array<std::shared_ptr<engine::Image>, 3> dotImg{};
  std::vector<std::shared_ptr<itemStatInfo>> vecItemStatInfo;

 private:
  void drawGame();
  std::vector<std::shared_ptr<engine::TextField>> texts_;
};

}  // namespace fw
