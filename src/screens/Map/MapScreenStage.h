// One page of the stage map: the town picture with its fifteen bank buildings and the endless
// building. The page applies the stage rules to its buildings (reached, robbed, diamond still to
// take, current), marks the current stage, shows the prize-car markers and runs the stage lock: a
// lock on the current stage opens on enough credited invitations, or else the stage-unlock message
// opens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class mapStageBoxStarScore;

class MapScreenStage : public engine::Sprite {
 public:
  struct Position {
    float x, y;
  };
  // Building centres on page 0 by stage, and the endless building's.
  static constexpr std::array<Position, 15> PAGE0_POSITIONS = {{{110, 110},
                                                                {100, 280},
                                                                {230, 425},
                                                                {278, 255},
                                                                {250, 135},
                                                                {390, 135},
                                                                {370, 310},
                                                                {565, 350},
                                                                {620, 205},
                                                                {535, 140},
                                                                {710, 145},
                                                                {820, 125},
                                                                {700, 290},
                                                                {860, 380},
                                                                {860, 215}}};
  // Page 1 places its buildings 0 to 4; the others stand off the page.
  static constexpr std::array<Position, 5> PAGE1_POSITIONS = {
      {{170, 190}, {190, 360}, {410, 360}, {370, 170}, {490, 90}}};
  static constexpr Position ENDLESS_POSITION = {100, 480};
  static constexpr Position OFF_PAGE = {-100, -100};
  // The current building is scrolled to this screen x.
  static constexpr float CURRENT_STAGE_X = 210;

  // The position of building `index` (0..14) of page `mapIdx`; the endless position for any other index.
  static Position positionOf(int32_t mapIdx, int32_t index);

  explicit MapScreenStage(int32_t mapIdx);
  ~MapScreenStage() override;

  // Places and marks every building and scrolls the page to the current stage.
  void init();
  // Art, lock and diamond of every building from the stage state, then the current-stage marking.
  void updateStageBox();
  // The current stage's building marked, the others plain; then the stage lock of the current stage.
  void updateCurStageBox();
  // Slides each building's bubbles along above it to the part of the page the screen shows; called
  // whenever the page moves.
  void followScreen();
  // Opens or refreshes the world-rank window.
  static void showWorldRankWindow();
  void updateRankDetailInfo(int32_t stage);
  void destroy();

  // The page on the stage, or empty.
  static inline MapScreenStage* g_curMapScreeStage = nullptr;

  int32_t m_MapIdx = 0;
  std::vector<std::shared_ptr<mapStageBoxStarScore>> img_stageBox;
  std::shared_ptr<mapStageBoxStarScore> bt_eventStage;
  std::shared_ptr<engine::Image> img_background;
  std::shared_ptr<engine::Sprite> backLayer;
  std::shared_ptr<engine::Sprite> frontLayer;
  // The width of the town picture, which the overlays stay inside.
  float backgroundWidth() const;

 private:
  void onAddedToStage();
  void markerRule(mapStageBoxStarScore& box, int32_t stage);
  void stageLockProcedure(int32_t stage);
};

}  // namespace fw
