// The roadside scenery of the play screen: one looping clip on each side of the road (street lamps,
// passing trees or a passing forest, or nothing), chosen per wave, shifted with the car for parallax
// and paused, slowed or stopped with the road. Kinds: 0 lamps, 1 nothing, 2 trees, 3 forest; any
// other value shows nothing too. The play screen picks the kinds per wave (InGame::sceneryFor).
// setVisible(bool) here shows or hides the current kinds' clips; the container's own visibility is
// the display object's (engine::DisplayObject::setVisible).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class MovieClip;
}  // namespace engine

namespace fw {

class buildingExtra : public engine::Sprite {
 public:
  buildingExtra();
  // Puts every clip back at its start beside the current road bounds, then shows kind _num on the
  // left (false) or right (true) side, restarted from its first frame.
  void create(int32_t _num, bool leftOrRight);
  // Every frame after the car moved: _x is the road scroll ((car x - 160) x stageRightMax / 100).
  void update(double _x);
  void updatePause();
  void setVisible(bool val);
  void setFPS(int32_t fps);

  int32_t kindOf(bool leftOrRight) const { return leftOrRight ? m_rightKind : m_leftKind; }
  // Clip of a kind (0, 2, 3) on a side, or null for the kinds that show nothing.
  std::shared_ptr<engine::MovieClip> clipOf(int32_t kind, bool leftOrRight) const;

 private:
  void onAddedToStage();
  void placeAtStart();

  // Lamps, trees, forest; left then right.
  std::array<std::shared_ptr<engine::MovieClip>, 3> m_left{}, m_right{};
  std::array<double, 3> m_leftStartX{}, m_rightStartX{};
  int32_t m_leftKind = 1;
  int32_t m_rightKind = 1;
};

}  // namespace fw
