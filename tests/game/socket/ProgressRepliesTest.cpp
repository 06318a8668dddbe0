// The server's stage progress merged into the local one, the save confirmations and their
// play-data chain, and the run booking's reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "game/socket/SocketFixture.h"
#include "peer/PacketWriter.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::PacketWriter;

using ProgressReplies = GameSocketFixture;

struct ProgressRow {
  int32_t stage, level, stars, diamond;
};

// A progress page of 20 rows; rows not given name stage i with the local values of a new profile
// untouched: level 0, no stars, no diamond.
peer::Bytes progressPage(int32_t result, const std::vector<std::pair<int, ProgressRow>>& rows) {
  std::vector<ProgressRow> all(20);
  for (int i = 0; i < 20; ++i) all[i] = {i, 0, 0, 0};
  for (const auto& [at, row] : rows) all[at] = row;
  PacketWriter w(P::PN_ApplicationObserver_StageAchievement, result);
  w.i16(0);
  for (const ProgressRow& r : all) w.i16(r.stage).i16(r.level).i32(0).i16(r.stars).i16(r.diamond);
  return w.finish(250);
}

TEST_F(ProgressReplies, StageProgressRaisesLevelsFollowsStarsAndKeepsTakenDiamonds) {
  ASSERT_GE(StageMgr::g_stageAchievement.size(), 20u);
  StageMgr::g_arrStageLevel[3] = 5;
  StageMgr::g_arrStageLevel[4] = 5;
  StageMgr::g_stageAchievement[6] = 3;
  StageMgr::g_stageGetDiamond[7] = 1;
  StageMgr::g_stageAchievement[0] = 2;
  const auto levelsBefore = StageMgr::g_arrStageLevel;  // the banks' levels of a new profile
  const peer::Bytes page = progressPage(
      P::Success, {
                      {3, {3, 2, 1, 0}},    // a lower level leaves the local 5
                      {4, {4, 7, 2, 1}},    // a higher one is taken; the diamond is taken too
                      {16, {16, 9, 3, 0}},  // the endless stage's level is held at 0
                      {6, {6, 0, 1, 0}},    // stars follow the server down
                      {7, {7, 0, 0, 0}},    // a taken diamond stays taken
                      {9, {5, 0, 2, 1}},    // position gives the level, the stage number the stars and diamond
                      {10, {25, 4, 3, 1}},  // outside the stage tables: the whole row is left out
                      {11, {-1, 4, 3, 1}},
                  });
  server.on(P::PN_ApplicationBroker_StageAchievement,
            [&](const peer::PeerRequest&) { return peer::FakeGameServer::whole(page); });
  // Through the login road: its reply asks for page 0.
  sendAndSettle(P::PN_ApplicationBroker_Login);
  EXPECT_EQ(StageMgr::g_arrStageLevel[3], 5);
  EXPECT_EQ(StageMgr::g_arrStageLevel[4], 7);
  EXPECT_EQ(StageMgr::g_arrStageLevel[16], 0);
  EXPECT_EQ(StageMgr::g_stageAchievement[3], 1);
  EXPECT_EQ(StageMgr::g_stageAchievement[4], 2);
  EXPECT_EQ(StageMgr::g_stageGetDiamond[4], 1);
  EXPECT_EQ(StageMgr::g_stageAchievement[6], 1);
  EXPECT_EQ(StageMgr::g_stageGetDiamond[7], 1);
  EXPECT_EQ(StageMgr::g_stageAchievement[5], 2);
  EXPECT_EQ(StageMgr::g_stageGetDiamond[5], 1);
  EXPECT_EQ(StageMgr::g_arrStageLevel[9], levelsBefore[9]);
  EXPECT_EQ(StageMgr::g_arrStageLevel[10], levelsBefore[10]) << "an ignored row raises no level";
  EXPECT_EQ(StageMgr::g_arrStageLevel[11], levelsBefore[11]);
  EXPECT_EQ(StageMgr::g_stageAchievement[0], 0) << "row 0 names stage 0 with no stars";
  EXPECT_EQ(logged("outside the"), 2u);
  EXPECT_TRUE(Assets::oneSendrequestRank);
  EXPECT_EQ(std::count(shellCalls.begin(), shellCalls.end(), "refreshMapStage"), 1);
}

TEST_F(ProgressReplies, StageProgressBeyondWhatPlayReachesIsClampedWithOneLogLine) {
  openConnection();
  StageMgr::g_arrStageLevel[2] = 0;
  deliver(progressPage(P::Success, {
                                       {2, {2, 32767, 9, 0}},  // beyond the bank's cap, more than 3 stars
                                       {3, {3, 1, -4, 0}},
                                   }));
  EXPECT_EQ(StageMgr::g_arrStageLevel[2], StageMgr::dic_bankData.at(2).maxlevel);
  EXPECT_EQ(StageMgr::g_stageAchievement[2], 3);
  EXPECT_EQ(StageMgr::g_stageAchievement[3], 0);
  EXPECT_EQ(logged("stage progress page: values out of range were clamped: stage progress row 2 level 32767 -> " +
                   std::to_string(StageMgr::dic_bankData.at(2).maxlevel) +
                   ", stage progress row 2 stars 9 -> 3, stage progress row 3 stars -4 -> 0"),
            1u);
}

TEST_F(ProgressReplies, AFailedProgressPageMergesNothingButStillAsksForTheRankRefresh) {
  openConnection();
  StageMgr::g_stageAchievement[2] = 3;
  const int32_t level = StageMgr::g_arrStageLevel[2];
  Assets::oneSendrequestRank = false;
  mgr->isSendState = true;
  deliver(progressPage(P::NotExistToken, {{2, {2, 9, 0, 1}}}));
  EXPECT_EQ(StageMgr::g_stageAchievement[2], 3);
  EXPECT_EQ(StageMgr::g_arrStageLevel[2], level);
  EXPECT_TRUE(shellCalls.empty());
  EXPECT_TRUE(Assets::oneSendrequestRank);
  EXPECT_FALSE(mgr->isSendState);
}

TEST_F(ProgressReplies, EverySaveOfGoodsIsFollowedByOnePlayDataSave) {
  openConnection();
  struct Case {
    int32_t save;
    int32_t* flag;  // nullptr: keys raise no flag
  };
  const Case cases[] = {
      {P::PN_ApplicationBroker_SaveCar, &LocalSaveMgr::g_saveCarState},
      {P::PN_ApplicationBroker_SaveDriver, &LocalSaveMgr::g_saveDriverState},
      {P::PN_ApplicationBroker_SaveAssist, &LocalSaveMgr::g_saveAssistState},
      {P::PN_ApplicationBroker_SavePet, &LocalSaveMgr::g_savePatState},
      {P::PN_ApplicationBroker_SaveItem, &LocalSaveMgr::g_saveItemState},
      {P::PN_ApplicationBroker_SaveKey, nullptr},
  };
  int32_t coins = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    server.clearRequests();
    LevelMgr::g_CashMoney = ++coins;
    sendAndSettle(c.save);
    // The save, then one play-data save with the coins of the moment; its own reply ends the chain.
    ASSERT_EQ(server.requestNumbers(), (std::vector<int32_t>{c.save, P::PN_ApplicationBroker_SavePlayData}));
    EXPECT_EQ(server.requests()[1].i32(98), coins);
    if (c.flag) {
      EXPECT_EQ(*c.flag, 1);
    }
  }
  EXPECT_EQ(LocalSaveMgr::g_savePlayDataState, 1);
  const auto stored = engine::LocalStore::open(LocalSaveMgr::g_saveChangeGuestName);
  EXPECT_GT(stored.size(), 0u);

  // A failing confirmation, token errors included, neither flags nor chains.
  LocalSaveMgr::resetState();
  server.clearRequests();
  server.loadScript("reply 11 7");
  sendAndSettle(P::PN_ApplicationBroker_SaveCar);
  EXPECT_EQ(server.requestNumbers(), std::vector<int32_t>{P::PN_ApplicationBroker_SaveCar});
  EXPECT_EQ(LocalSaveMgr::g_saveCarState, 0);
}

TEST_F(ProgressReplies, RunBookingReplyKeepsTheTotalAndReportsAnEmptiedPartnerStage) {
  struct Case {
    const char* name;
    int32_t current;
    int32_t emptied;  // the bank left at 0
    int32_t event;    // 0: nothing queued
  };
  const Case cases[] = {
      {"after partner stage 4", 5, 4, P::EVENT_HambergerEvent1},
      {"after partner stage 10", 11, 10, P::EVENT_HambergerEvent4},
      {"stage 2 is no partner", 3, 2, 0},
      {"the first stage has none before it", 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& [stage, bank] : StageMgr::dic_bankData) bank.coinLoadage = stage == c.emptied ? 0 : 500;
    StageMgr::g_CurStageIdx = c.current;
    Assets::oneSendrequestRank = true;
    const int32_t queued = mgr->queueIdx;
    deliver(PacketWriter(P::PN_ApplicationObserver_SaveGameOver, P::Success).i32(98765).finish(12));
    EXPECT_FALSE(Assets::oneSendrequestRank);
    EXPECT_EQ(LevelMgr::g_allSumStageClearMoney, 98765);
    ASSERT_EQ(mgr->queueIdx - queued, c.event ? 1 : 0);
    if (c.event) {
      const auto& entry = mgr->sendingQueue[mgr->queueIdx - 1];
      EXPECT_EQ(entry.protocolNum, P::PN_ApplicationBroker_EventResult);
      EXPECT_EQ(entry.data.value("eventType", 0), c.event);
      EXPECT_EQ(entry.data.value("eventResult", 0), 2);
    }
  }
}

}  // namespace
}  // namespace fw::test
