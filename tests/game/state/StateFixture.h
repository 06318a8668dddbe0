// Puts the static managers back into their start-up state before each test, with a catalogue of test items.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "support/Dates.h"
#include "support/GameStateReset.h"

namespace fw {

using test::resetAllGameState;

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string dir = [] {
      auto d = std::filesystem::temp_directory_path() / ("fw_state_test_" + std::to_string(::getpid()));
      std::filesystem::create_directories(d);
      return d.string();
    }();
    engine::AppConfig::instance().setDataDir(dir);
    engine::Clock::instance().reset();
    engine::Clock::instance().setVirtual(true);
    engine::Random::instance().seed(7);

    resetAllGameState();
    // The crew these tests start with.
    LevelMgr::g_curMainDriverID = 200;
    LevelMgr::g_curAsistCharID = 300;

    // Start-up order: sub-weapons, drivers, player state, cars.
    SubWeaponMgr::init();
    DriverStatMgr::init();
    LevelMgr::init();
    CarMgr::init();
  }

  void TearDown() override { engine::Clock::instance().reset(); }

  static STRUCT_ITEM_LIST& addItem(int32_t id, int32_t idx = 0) {
    STRUCT_ITEM_LIST& item = StageMgr::dic_itemInfo[id];
    item.itemID = id;
    item.idx = idx;
    if (id >= 200 && id <= 299) StageMgr::dic_driverItemIdx[idx] = id;
    if (id >= 300 && id <= 399) StageMgr::dic_asistItemIdx[idx] = id;
    if (id >= 400 && id <= 499) StageMgr::dic_patItemIdx[idx] = id;
    return item;
  }

  static Car1& car() { return *CarMgr::curSelectCar; }
  static CommonChar& common() { return *CarMgr::curCommonCarData; }

  // Sets the wall clock to a local time of today.
  static void setLocalTime(int hour, int minute) {
    engine::Clock::instance().setWallClock(testsupport::localTime(2024, 6, 12, hour, minute));
  }
};

}  // namespace fw
