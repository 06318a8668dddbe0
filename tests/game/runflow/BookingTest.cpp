// The booking of a finished run on the shipped tables: what a clear, a drained bank, a death and an
// endless run do to the bank, level, frontier, stars, wallet and reward car, and the one SaveGameOver
// record it queues (after the reward car's SaveCar, so that it leaves first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStateFixture.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;

// The tests put a run into the static game state, through setUpRun or by hand, call SendGameOver
// on the fixture's socket, then read the globals it changed and the records it left in the queue.
// The state outlives a table row, so a loop over rows has to call freshRow first.
class Booking : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    StageMgr::g_stageAchievement.assign(20, 0);
  }
  // The run's stage, bank and counters before the booking.
  struct Run {
    // Rows fill these nine numbers by position and all have the same type, so two swapped values
    // still compile and only show up as a wrong booking.
    int32_t stage, frontier, bankCoins, haul, level, maxLevel, lost, picked, stars;
  };
  void setUpRun(const Run& r) {
    StageMgr::g_CurStageIdx = r.stage;
    // A stage spans ten waves and the counter stands on its last one: stage 3 gives 3 * 10 + 9 =
    // 39.
    StageMgr::g_CurMonCreateLevel = r.stage * 10 + 9;
    StageMgr::g_LastMonCreateLevel = r.frontier;
    auto& bank = StageMgr::dic_bankData[r.stage];
    bank.coinLoadage = r.bankCoins;
    bank.maxlevel = r.maxLevel;
    StageMgr::g_arrStageLevel[static_cast<size_t>(r.stage)] = r.level;
    StageMgr::g_coinLoadage = r.haul;
    // The load left equals the load at the start even in rows with coins lost. The lost count is
    // set on its own, so a row can lose 2 coins and still be paid its full haul of 250.
    StageMgr::g_startCoinLoadage = r.haul;
    LevelMgr::g_lostinGameCoin = r.lost;
    LevelMgr::g_inGameCoin = r.picked;
    StageMgr::g_stageAchievement[static_cast<size_t>(r.stage)] = r.stars;
    // A round starting wallet makes the payment readable: 1300 afterwards means a haul of 300 was
    // paid in.
    LevelMgr::g_CashMoney = 1000;
  }
  static void giveCar(size_t slot, int32_t id) { CarMgr::vecCars[slot]->carID = id; }
  // Each row starts from the start-up state, with this client on the registry again.
  void freshRow() {
    // The reset has to come first, since the lines below put back on top of it what a row needs:
    // the socket, twenty star slots and an empty queue.
    resetGameState();
    Assets::g_pSocketMgr = socket;
    StageMgr::g_stageAchievement.assign(20, 0);
    takeQueued();
  }
  // The record of the one SaveGameOver on the stack.
  const SocketData& gameOverRecord() {
    // The scan stops at queueIdx because slots beyond it are not queued. The result refers into
    // the queue itself, so callers read it before they call takeQueued.
    for (int32_t i = 0; i < socket->queueIdx; ++i)
      if (socket->sendingQueue[static_cast<size_t>(i)].protocolNum == P::PN_ApplicationBroker_SaveGameOver)
        return socket->sendingQueue[static_cast<size_t>(i)].data;
    // ADD_FAILURE marks the test failed but does not leave the function, so a reference must still
    // be returned. The static empty record outlives the call.
    static const SocketData none;
    ADD_FAILURE() << "no SaveGameOver queued";
    return none;
  }
};

TEST_F(Booking, StarsComeFromTheCoinsLost) {
  // The rows sit on the edges of the bands: 0 lost gives three stars, 1 to 3 give two, and from 4
  // on it is one.
  const std::pair<int32_t, int32_t> cases[] = {{0, 3}, {1, 2}, {3, 2}, {4, 1}, {250, 1}};
  for (const auto& [lost, stars] : cases) EXPECT_EQ(SocketMgr::starsForLostCoins(lost), stars) << lost;
}

TEST_F(Booking, EndlessRankComesFromTheWaveCounterAndAfterTheLastWaveCountsAs240) {
  // The director puts the counter back to 1 after wave 240: such a run is booked as 240, not as -58.
  const std::pair<int32_t, int32_t> cases[] = {{160, 1}, {175, 16}, {239, 80}, {240, 81}, {1, 81}};
  // The rank is the wave less 159, so 160 gives 1 and 175 gives 16. Wave 1 shares rank 81 with
  // wave 240.
  for (const auto& [wave, rank] : cases) EXPECT_EQ(SocketMgr::endlessRank(wave), rank) << wave;
}

TEST_F(Booking, ClearsDeathsAndDrainedBanksBookTheirTables) {
  struct Case {
    const char* name;
    Run run;
    int32_t isBossClear;
    // After the booking.
    int32_t bank, level, frontier, curStage, wave, stars, wallet, gainCoin, bookedStage, rewardCar;
    std::vector<int32_t> queued;
  };
  const std::vector<int32_t> gameOver = {P::PN_ApplicationBroker_SaveGameOver};
  const std::vector<int32_t> carThenGameOver = {P::PN_ApplicationBroker_SaveCar, P::PN_ApplicationBroker_SaveGameOver};
  // In the first row the bank falls from 1000 to 700, the level rises from 2 to 3 and gainCoin
  // holds the 40 coins picked up. Where a clear drains the bank, gainCoin also holds the haul (250
  // + 40 = 290), though the wallet gets the haul alone. Stars change only on such a drain: the
  // first row lost no coin and still keeps its single star.
  const Case cases[] = {
      {"a clear that leaves coins raises the level and pays the haul",
       {3, 5, 1000, 300, 2, 5, 0, 40, 1},
       1,
       700,
       3,
       5,
       3,
       39,
       1,
       1300,
       40,
       3,
       0,
       gameOver},
      {"the level stays at its cap",
       {3, 5, 1000, 300, 5, 5, 0, 40, 1},
       1,
       700,
       5,
       5,
       3,
       39,
       1,
       1300,
       40,
       3,
       0,
       gameOver},
      {"the frontier's bank drained: the next stage opens and event car 105 is granted",
       {4, 4, 200, 250, 3, 6, 2, 40, 0},
       1,
       0,
       4,
       5,
       5,
       59,
       2,
       1250,
       290,
       4,
       105,
       carThenGameOver},
      {"a drained bank below the frontier leaves the frontier; stars never fall",
       {1, 6, 100, 100, 4, 5, 4, 10, 3},
       1,
       0,
       5,
       6,
       2,
       29,
       3,
       1100,
       110,
       1,
       0,
       gameOver},
      {"stage 14 drained: the frontier is held at 15, the stage stays 14, car 111",
       {14, 14, 300, 300, 8, 9, 0, 0, 0},
       1,
       0,
       9,
       15,
       14,
       149,
       3,
       1300,
       300,
       14,
       111,
       carThenGameOver},
      {"a death books the stage as it is",
       {3, 5, 1000, 300, 2, 5, 7, 40, 1},
       0,
       1000,
       2,
       5,
       3,
       39,
       1,
       1000,
       40,
       3,
       0,
       gameOver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshRow();
    setUpRun(c.run);
    LevelMgr::g_isStageClear = c.isBossClear == 1;
    LevelMgr::g_isDie = c.isBossClear != 1;
    socket->SendGameOver(c.isBossClear);
    // The checks index by the stage that was played, because a drained bank may already have moved
    // g_CurStageIdx on to the next one.
    EXPECT_EQ(StageMgr::dic_bankData[c.run.stage].coinLoadage, c.bank);
    EXPECT_EQ(StageMgr::g_arrStageLevel[static_cast<size_t>(c.run.stage)], c.level);
    EXPECT_EQ(StageMgr::g_LastMonCreateLevel, c.frontier);
    EXPECT_EQ(StageMgr::g_CurStageIdx, c.curStage);
    EXPECT_EQ(StageMgr::g_CurMonCreateLevel, c.wave);
    EXPECT_EQ(StageMgr::g_stageAchievement[static_cast<size_t>(c.run.stage)], c.stars);
    EXPECT_EQ(LevelMgr::g_CashMoney, c.wallet);
    EXPECT_EQ(StageMgr::g_stageClearRerawdCarID, c.rewardCar);
    const SocketData& record = gameOverRecord();
    EXPECT_EQ(record["curStage"], c.bookedStage);
    EXPECT_EQ(record["number"], c.bookedStage);
    EXPECT_EQ(record["achievement"], c.stars);
    EXPECT_EQ(record["gainCoin"], c.gainCoin);
    EXPECT_EQ(record["level"], c.level);
    EXPECT_EQ(record["stroageGold"], c.bank);
    // This comes after the record checks, as gameOverRecord searches the same queue. The whole
    // list is compared, so an extra record or another order fails too.
    EXPECT_EQ(takeQueued(), c.queued);
    // The run's counters, boosts and flags are cleared for the next run.
    EXPECT_EQ(LevelMgr::g_inGameCoin, 0);
    EXPECT_EQ(LevelMgr::g_lostinGameCoin, 0);
    EXPECT_EQ(StageMgr::g_coinLoadage, 0);
    EXPECT_FALSE(LevelMgr::g_isStageClear);
    EXPECT_EQ(StageMgr::g_stageAllClear, c.frontier == 15);
  }
}

TEST_F(Booking, ARewardCarIsAnnouncedOnlyWhenItIsGranted) {
  struct Case {
    const char* name;
    int32_t stage;
    std::vector<std::pair<size_t, int32_t>> garage;
    int32_t rewardCar;
    std::vector<int32_t> queued;
  };
  std::vector<std::pair<size_t, int32_t>> full;
  // Thirteen slots get cars 100 to 112, but slot 7 holds a second 112 in place of 107. Stage 2's
  // reward is therefore not owned, and the full garage is the one reason left to refuse it.
  for (size_t slot = 0; slot < 13; ++slot) full.emplace_back(slot, 100 + static_cast<int32_t>(slot == 7 ? 12 : slot));
  const Case cases[] = {
      {"a free slot takes car 107",
       2,
       {},
       107,
       {P::PN_ApplicationBroker_SaveCar, P::PN_ApplicationBroker_SaveGameOver}},
      {"an owned car gives nothing and no pop-up", 2, {{1, 107}}, 0, {P::PN_ApplicationBroker_SaveGameOver}},
      {"a full garage grants nothing and announces nothing", 2, full, 0, {P::PN_ApplicationBroker_SaveGameOver}},
      {"a bank emptied again tries the car again",
       6,
       {},
       104,
       {P::PN_ApplicationBroker_SaveCar, P::PN_ApplicationBroker_SaveGameOver}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshRow();
    for (const auto& [slot, id] : c.garage) giveCar(slot, id);
    // Bank and haul are both 0 and the frontier already lies one stage ahead, so the row replays a
    // stage that was emptied before.
    setUpRun({c.stage, c.stage + 1, 0, 0, 1, 5, 0, 0, 2});
    socket->SendGameOver(1);
    EXPECT_EQ(StageMgr::g_stageClearRerawdCarID, c.rewardCar);
    EXPECT_EQ(StageMgr::g_CurStageIdx, c.stage + 1) << "the empty bank counts as a clear again";
    EXPECT_EQ(gameOverRecord()["stroageGold"], 0);
    EXPECT_EQ(takeQueued(), c.queued);
  }
}

TEST_F(Booking, AnEndlessRunKeepsItsBestRankAndSubmitsItsScore) {
  auto board = std::make_shared<STRUCT_ACHIEVEMENT>();
  board->id = "board-endless";
  struct Case {
    int32_t wave, best, bestAfter;
    bool signedIn;
  };
  // Wave 175 ranks 16, which beats 10 and ties with 16; wave 170 ranks 11 and must not replace 16;
  // wave 1 counts as 81 and beats 80.
  const Case cases[] = {{175, 10, 16, true}, {175, 16, 16, false}, {170, 16, 16, true}, {1, 80, 81, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave);
    freshRow();
    AchievementMgr::dic_achievement["rank1"] = board;
    // Without this the signed-out row would find the score submitted by the row before it.
    games->clearCalls();
    games->signedInNow = c.signedIn;
    StageMgr::isInfiniteMode = true;
    StageMgr::g_CurStageIdx = StageMgr::EVENT_STAGE_NUM;
    StageMgr::g_CurMonCreateLevel = c.wave;
    StageMgr::g_arrStageLevel[StageMgr::EVENT_STAGE_NUM] = 7;
    StageMgr::g_infiniteFinalRank = c.best;
    LevelMgr::g_inGameCoin = 55;
    LevelMgr::g_isDie = true;
    socket->SendGameOver(0);
    EXPECT_EQ(StageMgr::g_infiniteFinalRank, c.bestAfter);
    reopenStores();
    // Rows run in order on one store: a lower rank leaves the earlier row's best stored.
    EXPECT_EQ(engine::LocalStore::open("saveInfiniteMyRank").getInt("g_infiniteFinalRank").value_or(-1), c.bestAfter);
    const auto* submitted = games->last("submitScore");
    if (c.signedIn) {
      // A fatal check, since the next line reads through this pointer.
      ASSERT_TRUE(submitted);
      // Level 7 and 55 coins make 7055, with the level in the thousands. The wave plays no part:
      // the signed-in rows submit the same score, even the one that sets no new best.
      EXPECT_EQ(submitted->args, (std::vector<std::string>{"board-endless", "7055"}));
    } else {
      EXPECT_FALSE(submitted);
    }
    takeQueued();
  }
}

}  // namespace
}  // namespace fw::test
