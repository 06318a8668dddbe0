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
#include "support/QuietLog.h"
#include "support/native/FakeGameServices.h"

namespace fw::test {

using testsupport::dateAt;
using testsupport::localTime;

// Every manager field back to its value at process start, then the start-up inits.
inline void resetGameState() {
  engine::Random::instance().seed(1);

  LevelMgr::g_CashMoney = 0;
  LevelMgr::g_Diamond = 0;
  LevelMgr::arrlevelUpExp.clear();
  LevelMgr::g_arrRulletPrice.clear();
  LevelMgr::g_vecCarKey.clear();
  LevelMgr::g_vecIsPatCheck.clear();
  PatStatMgr::g_vecPetInvenID.clear();
  LevelMgr::g_basicKeyPlayCnt = 5;
  LevelMgr::g_extraKeyCnt = 0;
  LevelMgr::g_goldKeyIdxCnt = 1;
  LevelMgr::g_lastKeyUseNum = 0;
  LevelMgr::g_KeyRemainTimeSec = LevelMgr::KEY_CHARGE_TIME_MS;
  LevelMgr::g_curMainDriverID = 0;
  LevelMgr::g_curMainDriverIdx = 0;
  LevelMgr::g_curAsistCharID = 0;
  LevelMgr::g_curAsistCharIdx = 0;
  LevelMgr::g_isAutoPlay = true;
  LevelMgr::m_FristLoginState = 0;
  LevelMgr::m_tutorialBuyOneChance = 0;
  LevelMgr::m_tutorialClearState = 0;
  LevelMgr::saveC4BombTutorialCnt = 0;
  LevelMgr::saveTurnelTutorialState = 0;
  LevelMgr::saveDieTutorialState = 0;
  LevelMgr::saveGachaTutorialState = 2;
  LevelMgr::g_angryPower = 0;
  LevelMgr::g_allSumStageClearMoneyLocal = 0;
  LevelMgr::g_isGuestPlay = false;
  LevelMgr::g_isSaveGuestPlay = false;
  LevelMgr::g_UDID.clear();
  LevelMgr::g_guestUDID.clear();
  LevelMgr::g_tokenString = "null";
  LevelMgr::g_lostinGameCoin = 0;
  LevelMgr::init();

  DriverStatMgr::g_haveAutoDrive = 0;
  DriverStatMgr::init();
  PatStatMgr::g_curPatID = 400;
  PatStatMgr::g_savePatID = 400;
  SubWeaponMgr::g_haveSubWeapon.clear();
  SubWeaponMgr::init();
  SubWeaponMgr::g_curSubLeftID = 0;
  SubWeaponMgr::g_curSubRightID = 0;

  StageMgr::initStageJson();
  StageMgr::g_CurStageIdx = 0;
  StageMgr::g_CurMonCreateLevel = 0;
  StageMgr::g_LastMonCreateLevel = 0;
  StageMgr::g_infiniteFinalRank = 0;
  StageMgr::g_isDiamondBankStage = false;
  StageMgr::g_curDiamondBankStage = 0;
  StageMgr::g_lastDiamondBankGetDate.reset();
  StageMgr::g_lastChargeBankLoadage = engine::Clock::instance().wallTime();

  CarMgr::curCarIndex = 0;
  CarMgr::g_curCarID = 100;
  CarMgr::init();

  AchievementMgr::init();
  gachaMgr::init();
  gachaMgr::screens = {};

  FriendListMgr::g_MyProfile = {};
  FriendListMgr::g_vecInvitedListIdx.clear();
  FriendListMgr::clearFriendListVector();
  FriendListMgr::clearSchoolListVector();
  FriendListMgr::g_completeDataLoad = 0;
  FriendListMgr::g_completeSchoolDataLoad = 0;
  FriendListMgr::g_LastSendIdx = 0;
  InviteWindow::g_curInviteCheckCnt = 0;
  EventPopUpWindow::g_EventPopupState1 = false;
  EventPopUpWindow::g_EventPopupState2 = false;
  EventPopUpWindow::g_EventPopupState3 = false;

  Assets::QID = "null";
  Assets::g_loginPlatform = 0;
  Assets::g_curDate.reset();
  Assets::g_noticeKind2 = 0;
  Assets::g_checkTodayReward = false;
  Assets::mute = false;
  Assets::pushNotice = true;
  Assets::pushDate = 0;
  Assets::g_strGlobalLocale.clear();
  Assets::g_upLoadFriendList = 0;
  Assets::g_upLoadSchoolList = 0;

  LocalSaveMgr::provisionState = 0;
  LocalSaveMgr::dataInitVersion = 0;
  LocalSaveMgr::g_exist = 0;
  LocalSaveMgr::g_saveCarState = 0;
  LocalSaveMgr::g_savePatState = 0;
  LocalSaveMgr::g_saveDriverState = 0;
  LocalSaveMgr::g_saveAssistState = 0;
  LocalSaveMgr::g_savePlayDataState = 0;
  LocalSaveMgr::g_saveItemState = 0;
}

class GameStateTest : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    engine::LocalStore::closeAll();
    char tmpl[] = "/tmp/fw_grants_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dataDir_ = tmpl;
    engine::AppConfig::instance().setDataDir(dataDir_);
    engine::Clock::instance().reset();
    engine::Clock::instance().setVirtual(true);
    engine::Clock::instance().setWallClock(localTime(2024, 3, 15, 12, 0, 0));
    resetGameState();
    games = std::make_shared<engine::FakeGameServices>();
    engine::NativeServices::install(games);
    root_ = std::make_shared<engine::EventDispatcher>();
    socket = SocketMgr::create(root_);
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
  std::vector<int32_t> takeQueued() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < socket->queueIdx; ++i)
      out.push_back(socket->sendingQueue[static_cast<size_t>(i)].protocolNum);
    for (auto& slot : socket->sendingQueue) slot.clear();
    socket->queueIdx = 0;
    return out;
  }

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
