// Puts every manager the profile touches back into its start-up state on the shipped tables, with
// fresh local stores, a fixed wall clock, a seeded random source, a game-server client whose send
// stack the tests read, and recording game services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/display/EventDispatcher.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"
#include "support/Dates.h"
#include "support/GameStateReset.h"
#include "support/QuietLog.h"
#include "support/SendStack.h"
#include "support/native/FakeGameServices.h"

namespace fw::test {

using testsupport::dateAt;
using testsupport::localTime;

class GameStateTest : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    engine::LocalStore::closeAll();
    char tmpl[] = "/tmp/fw_grants_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dataDir_ = tmpl;
    engine::AppConfig::instance().setDataDir(dataDir_);
    (void)engine::LocalStore::takeDamagedAside();  // an earlier test's, told to no one
    engine::LocalStore::closeAll();
    engine::Clock::instance().reset();
    engine::Clock::instance().setVirtual(true);
    engine::Clock::instance().setWallClock(localTime(2024, 3, 15, 12, 0, 0));
    resetGameState();
    games = std::make_shared<engine::FakeGameServices>();
    engine::NativeServices::install(games);
    root_ = std::make_shared<engine::EventDispatcher>();
    socket = SocketMgr::create(root_);
    Game::fillSocketShell(socket->shell, {});
    engine::Log::clearRecent();
  }

  void TearDown() override {
    Assets::g_pSocketMgr.reset();
    socket.reset();
    engine::NativeServices::useDesktopStandIns();
    engine::LocalStore::closeAll();
    std::filesystem::remove_all(dataDir_);
    engine::Clock::instance().reset();
  }

  // The message numbers on the send stack, oldest first; clears it.
  std::vector<int32_t> takeQueued() { return testsupport::takeQueued(*socket); }

  // Moves the wall clock on by `seconds`.
  static void passSeconds(double seconds) { engine::Clock::instance().advance(seconds * 1000); }

  // Closes the stores (flushing) so that the next open reads the disk again.
  static void reopenStores() { engine::LocalStore::closeAll(); }

  std::shared_ptr<engine::FakeGameServices> games;
  std::shared_ptr<SocketMgr> socket;

 private:
  std::string dataDir_;
  std::shared_ptr<engine::EventDispatcher> root_;
};

}  // namespace fw::test
