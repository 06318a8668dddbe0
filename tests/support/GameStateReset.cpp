#include "support/GameStateReset.h"

#include "AchievementMgr.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "Main.h"
#include "StageMgr.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw::test {

// The release at exit puts every manager, the registry and the fields they keep back at their
// start values; a fixture wants exactly that between tests.
void resetAllGameState() { Main::releaseRegistry(); }

void resetGameState() {
  engine::Random::instance().seed(1);
  resetAllGameState();
  LevelMgr::init();
  DriverStatMgr::init();
  SubWeaponMgr::init();
  StageMgr::initStageJson();
  CarMgr::init();
  AchievementMgr::init();
  gachaMgr::init();
}

}  // namespace fw::test
