// Level-ups, the coin count-up over the car, the coin series sounds, the speed step and the sound order.
#include <algorithm>

#include <climits>

#include "Assets.h"
#include "LocalSaveMgr.h"
#include "StateFixture.h"
#include "engine/display/TextField.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "screens/InGame/InGame.h"

namespace fw {
namespace {

class ExperienceAndCoinsTest : public StateTest {
 protected:
  void TearDown() override {
    screen_.reset();
    Assets::inGame.reset();
    Assets::LapTimeJuggler.reset();
    StateTest::TearDown();
  }
  // The coin label over the car in a run.
  static engine::TextField& giveCarACoinLabel() {
    car().text_coinLoadage = std::make_shared<engine::TextField>(120.f, 30.f);
    return *car().text_coinLoadage;
  }
  static int32_t coinLabel() { return std::stoi(car().text_coinLoadage->text()); }
  // The play screen of the run, whose frames carry the count-up.
  void startRun() { screen_ = InGame::create(); }
  // One frame of the run on virtual time.
  void frame() {
    engine::Clock::instance().advance(1000.0 / 60.0);
    screen_->dispatchEventWith(engine::Event::ENTER_FRAME);
  }
  bool countingUp() const { return screen_->hasEventListener(engine::Event::ENTER_FRAME); }

  std::shared_ptr<InGame> screen_;
};

TEST_F(ExperienceAndCoinsTest, LevelUps) {
  struct Step {
    int32_t add, level, exp, toGo;
  };
  const std::vector<std::vector<Step>> runs = {
      {{40, 2, 0, 90}},
      {{100, 2, 0, 90}},  // the excess is dropped
      {{39, 1, 39, 1}, {1, 2, 0, 90}},
      {{90 + 40, 2, 0, 90}, {90, 3, 0, 150}},  // at most one level per call
  };
  for (const auto& run : runs) {
    car().curCarLevel = 1;
    car().inLevelUpEXP = 0;
    for (const Step& s : run) {
      LevelMgr::addExp(s.add);
      EXPECT_EQ(car().curCarLevel, s.level) << "after +" << s.add;
      EXPECT_EQ(car().inLevelUpEXP, s.exp) << "after +" << s.add;
      EXPECT_EQ(car().nextCarLevelExp, s.toGo) << "after +" << s.add;
    }
  }
}

TEST_F(ExperienceAndCoinsTest, LevelEightyOneIsTheTop) {
  car().curCarLevel = 80;
  car().inLevelUpEXP = 34000;
  LevelMgr::addExp(800);
  EXPECT_EQ(car().curCarLevel, 81);
  EXPECT_EQ(car().inLevelUpEXP, 0);
  for (int i = 0; i < 3; ++i) {
    LevelMgr::addExp(50000);
    EXPECT_EQ(car().curCarLevel, 81);
    EXPECT_EQ(car().nextCarLevelExp, 0);
  }
  EXPECT_EQ(car().inLevelUpEXP, 150000);  // experience keeps adding up
  EXPECT_EQ(LevelMgr::g_inGameExp, 800 + 150000);
}

TEST_F(ExperienceAndCoinsTest, BigCoinCountsUpByFortyAFrame) {
  startRun();
  StageMgr::g_coinLoadage = 300;
  LevelMgr::g_inGameCoin = 5;
  LevelMgr::g_CashMoney = 77;
  giveCarACoinLabel();
  LevelMgr::addInGameCoin(1000);
  EXPECT_EQ(LevelMgr::g_CashMoney, 1077);  // the wallet gains at once
  EXPECT_EQ(LevelMgr::g_inGameCoin, 1005);
  EXPECT_EQ(LevelMgr::g_oldCoinCnt, 305);
  EXPECT_TRUE(countingUp());
  std::vector<int32_t> shown;
  int frames = 0;
  while (countingUp() && frames < 100) {
    frame();
    shown.push_back(coinLabel());
    ++frames;
  }
  ASSERT_EQ(frames, 27);
  EXPECT_EQ(shown.front(), 305);
  EXPECT_EQ(shown[1], 345);
  EXPECT_EQ(shown[24], 1265);
  EXPECT_EQ(shown[25], 1305);  // 26 counting frames
  EXPECT_EQ(shown[26], 1305);  // the 27th shows the total and stops
}

TEST_F(ExperienceAndCoinsTest, OneCoinDuringACountUp) {
  startRun();
  StageMgr::g_coinLoadage = 300;
  LevelMgr::g_inGameCoin = 0;
  giveCarACoinLabel();
  LevelMgr::addInGameCoin(1000);
  frame();
  LevelMgr::addInGameCoin(1);
  EXPECT_EQ(LevelMgr::g_oldCoinCnt, 1300);  // one below the new total
  EXPECT_EQ(coinLabel(), 1301);             // a single coin shows the total at once
  frame();
  EXPECT_EQ(coinLabel(), 1300);
  EXPECT_TRUE(countingUp());
  frame();
  EXPECT_EQ(coinLabel(), 1301);
  EXPECT_FALSE(countingUp());
}

TEST_F(ExperienceAndCoinsTest, SecondPickUpRestartsTheCountOnce) {
  startRun();
  StageMgr::g_coinLoadage = 0;
  giveCarACoinLabel();
  LevelMgr::addInGameCoin(100);
  // The second pick-up restarts the count from the label's value before it, 100; attaching again
  // while counting adds no second step per frame.
  LevelMgr::addInGameCoin(100);
  std::vector<int32_t> shown;
  for (int i = 0; i < 6; ++i) {
    frame();
    shown.push_back(coinLabel());
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{100, 140, 180, 200, 200, 200}));
  EXPECT_FALSE(countingUp()) << "detached once the total shows";
}

TEST_F(ExperienceAndCoinsTest, CoinsWithoutALabelStillReachTheWallet) {
  startRun();
  StageMgr::g_coinLoadage = 300;
  LevelMgr::addInGameCoin(1000);
  LevelMgr::addInGameCoin();
  EXPECT_EQ(LevelMgr::g_CashMoney, 1001);
  EXPECT_EQ(LevelMgr::g_inGameCoin, 1001);
  EXPECT_FALSE(countingUp());
}

TEST_F(ExperienceAndCoinsTest, AFullWalletStaysFullAndIsSavedSo) {
  startRun();
  LevelMgr::g_CashMoney = INT32_MAX;
  LevelMgr::addInGameCoin();
  EXPECT_EQ(LevelMgr::g_CashMoney, INT32_MAX) << "one more coin must not wrap the wallet to a debt";
  LocalSaveMgr::saveAllData();
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).getInt("g_CashMoney"), INT32_MAX);
}

TEST_F(ExperienceAndCoinsTest, CoinSeriesSoundIndex) {
  auto& clock = engine::Clock::instance();
  LevelMgr::g_getCoinComboSoundNum = 0;
  // A coin every 400 ms keeps the series; the index is the count / 5, at most 5.
  std::vector<int32_t> indexes;
  for (int coin = 0; coin < 35; ++coin) {
    indexes.push_back(LevelMgr::getCoinComboSoundNum());
    LevelMgr::addGetCoinComboSoundNum(1);
    clock.advance(400);
  }
  EXPECT_EQ(indexes[4], 0);   // 5th coin: "Coin0"
  EXPECT_EQ(indexes[9], 1);   // 10th coin: "Coin1"
  EXPECT_EQ(indexes[29], 5);  // 30th coin: "Coin5"
  EXPECT_EQ(indexes[34], 5);
  clock.advance(1);  // 401 ms after the last coin
  EXPECT_EQ(LevelMgr::getCoinComboSoundNum(), 0);
  EXPECT_EQ(LevelMgr::g_getCoinComboSoundNum, 0);
}

TEST_F(ExperienceAndCoinsTest, SpeedClimbsByOneAndDropsByTen) {
  LevelMgr::reset();
  LevelMgr::setNextUpSpeed(120);
  std::vector<int32_t> speeds;
  for (int i = 0; i < 85; ++i) {
    LevelMgr::update();
    speeds.push_back(LevelMgr::getCurSpeed());
  }
  EXPECT_EQ(speeds[0], 41);
  EXPECT_EQ(speeds[80], 121);
  EXPECT_EQ(speeds[81], 111);
  EXPECT_EQ(speeds[82], 112);
  LevelMgr::setCurSpeed(10);
  EXPECT_EQ(LevelMgr::getCurSpeed(), 40);  // never below the minimum
}

TEST_F(ExperienceAndCoinsTest, DeathSoundShuffleKeepsEverySound) {
  for (int round = 0; round < 50; ++round) {
    LevelMgr::shakeMonDieSound();
    std::vector<int32_t> order = LevelMgr::m_arrMonDieSound;
    std::sort(order.begin(), order.end());
    ASSERT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
  LevelMgr::m_MonCurIdx = 0;
  for (int i = 0; i < 9; ++i) LevelMgr::getMonSoundIdx();
  EXPECT_EQ(LevelMgr::m_MonCurIdx, 0);
}

TEST_F(ExperienceAndCoinsTest, CoinPictureRingCounters) {
  for (int i = 0; i < 2550; ++i) LevelMgr::addTempCoinUI();
  EXPECT_EQ(LevelMgr::g_TempCoinIdx, 2550);
  EXPECT_EQ(LevelMgr::g_TempCoinLastIdx, 0);
  EXPECT_EQ(LevelMgr::g_TempCoin10LastIdx, 1);
  EXPECT_EQ(LevelMgr::g_TempCoin100LastIdx, 1);
  LevelMgr::delTempCoinUI();
  EXPECT_EQ(LevelMgr::g_TempCoinLastIdx, 49);
  EXPECT_EQ(LevelMgr::g_TempCoin10LastIdx, 0);
  LevelMgr::g_TempCoinLastIdx = 0;
  LevelMgr::delTempCoinUI();
  EXPECT_EQ(LevelMgr::g_TempCoinLastIdx, 49);
  EXPECT_EQ(LevelMgr::g_TempCoin10LastIdx, 49);
  EXPECT_EQ(LevelMgr::g_TempCoin100LastIdx, 0);
  LevelMgr::g_TempCoinLastIdx = LevelMgr::g_TempCoin10LastIdx = 0;
  LevelMgr::delTempCoinUI();
  EXPECT_EQ(LevelMgr::g_TempCoinLastIdx, 0);
}

TEST_F(ExperienceAndCoinsTest, RunMoneyNeverBelowZero) {
  LevelMgr::addMoney(-5);
  EXPECT_EQ(LevelMgr::getMoney(), 0);
  LevelMgr::addMoney(7);
  EXPECT_EQ(LevelMgr::getMoney(), 7);
  LevelMgr::addMoney(-7);
  EXPECT_EQ(LevelMgr::getMoney(), 0);
}

}  // namespace
}  // namespace fw
