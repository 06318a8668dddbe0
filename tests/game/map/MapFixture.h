// The stage map on a stage of its own, with the shipped tables and art: the title-menu, locale and
// store sounds loaded as the title group has them, virtual time, a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Assets.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "support/QuietLog.h"

namespace fw::maptest {

class MapTest : public testsupport::QuietLogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the map and waits for its page; the page is built, marked and scrolled.
  MapScreenStage& openMap();
  // Every bank reached, `current` chosen, the map opened.
  MapScreenStage& openAt(int32_t current);
  // A finger down at x `from`, one move to x `to`, and up there.
  void flick(float from, float to);
  // One frame of the game: the loaders, then the per-frame events of the stage.
  void frame();
  // Selects a stage as a touch on its building does.
  static void select(int32_t stage) { mapStageBoxStarScore::button_stageSelectTrigger(stage); }
  mapStageBoxStarScore& box(int32_t stage);
  // Whether the object shows on the screen: it and every container up to the stage are visible.
  static bool shows(const engine::DisplayObject* o);

  // Empties the bank of every stage below `last` and makes `last` the last reached stage.
  static void reachUpTo(int32_t last);

  std::unique_ptr<engine::Stage> stage;
  std::shared_ptr<MapScreen> map;

 private:
  std::string dataDir_;
};

}  // namespace fw::maptest
