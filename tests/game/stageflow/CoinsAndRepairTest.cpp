// Coins and repair pickups on a live run, frame by frame through their pools: the two drift tables,
// the clamp to the road, a coin wider than both tyres, the magnet's reach by enchant, the catch
// streak, the tunnel combo and the repair pickup's 20 HP with the intact look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/EnemyRepairItem.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

class CoinsTest : public PlayScreenTest {
 protected:
  void TearDown() override {
    LevelMgr::g_coinGetEasySkill = 0;
    LevelMgr::m_tutoNoSpawnMonState = false;
    LevelMgr::g_isDie = false;
    fw::PatStatMgr::g_coinGetEasySkill = 0;
    PlayScreenTest::TearDown();
  }
  // A live run whose director spawns nothing more, with the road emptied and no coin in the air.
  fw::InGame& quietRun() {
    fw::InGame& screen = running();
    LevelMgr::m_tutoNoSpawnMonState = true;
    StageMgr::g_stage1createEnd = true;
    Assets::MonMgr->delAllMonster();
    StageMgr::g_StageTimeItem = 1 << 30;  // no box from the road schedule
    StageMgr::g_StageTimeSecondBullet = StageMgr::g_StageTimeSecondGranade = -100000;
    EXPECT_TRUE(stepUntil([] { return Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt == 0; }, 200));
    hero().setX(160);
    Assets::HeroX = 160;
    return screen;
  }
  fw::EnemyCoin& coins() { return *Assets::MonMgr->getCoinMv(); }
  // Slots of the coins in the air, in slot order.
  static std::vector<size_t> flying(const fw::EnemyCoin& pool) {
    std::vector<size_t> out;
    for (size_t i = 0; i < pool.m_Coin.size(); ++i)
      if (pool.m_Coin[i]->visible()) out.push_back(i);
    return out;
  }
};

TEST_F(CoinsTest, ABurstOf20DriftsByTheSmallTableAndABurstOf21ByTheLargeOne) {
  quietRun();
  const double small[] = {2, 1, 0, 1, 2, 2, 1, 0, 1, 2, 1.9, 1.6, 1.5, 0.5, 0.5, 1.5, 1.6};
  struct Row {
    int32_t n;
    bool large;
  };
  for (const Row r : {Row{20, false}, Row{21, true}}) {
    SCOPED_TRACE(r.n);
    coins().createCoin(r.n, 160, 250);
    steps(1);
    const auto slots = flying(coins());
    ASSERT_EQ(slots.size(), static_cast<size_t>(r.n));
    std::vector<float> before;
    for (size_t s : slots) before.push_back(coins().m_Coin[s]->x());
    steps(1);
    for (size_t k = 0; k < slots.size(); ++k) {
      SCOPED_TRACE(k);
      const double moved = std::abs(coins().m_Coin[slots[k]]->x() - before[k]);
      if (r.large) {
        const double tenth = 0.1 * static_cast<double>(k);
        const double v = k < 5 ? 0.5 + tenth : k < 10 ? 1.6 + tenth : k < 20 ? 1.7 + tenth : 1.8 + tenth;
        EXPECT_NEAR(moved, v, 1e-4);
      } else if (k < 17) {
        EXPECT_NEAR(moved, small[k], 1e-4);
      } else {
        EXPECT_LE(moved, 6);  // 6 r to either side
      }
    }
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 200));
  }
}

TEST_F(CoinsTest, RoadCoinsAreKeptWithin40And280AndTunnelCoinsAreNot) {
  fw::InGame& screen = quietRun();
  struct Row {
    double x;
    float kept;
  };
  for (const Row r : {Row{-40, 40}, Row{5, 40}, Row{315, 280}, Row{340, 280}}) {  // beyond the random 30 px
    SCOPED_TRACE(r.x);
    coins().createCoin(1, r.x, 250, 1, true);  // a pattern coin does not drift
    steps(2);
    const auto slots = flying(coins());
    ASSERT_EQ(slots.size(), 1U);
    EXPECT_FLOAT_EQ(coins().m_Coin[slots[0]]->x(), r.kept);
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 200));
  }
  // In the tunnel a coin is placed without a random offset and steps one pixel a frame against its
  // direction, past the road's edge.
  fw::EnemyCoin& tunnel = *screen.getTurnelCoin();
  LevelMgr::m_turnelIn = true;
  tunnel.createCoin(1, 20, 250, 1);
  steps(1);
  auto slots = flying(tunnel);
  ASSERT_EQ(slots.size(), 1U);
  const float placed = tunnel.m_Coin[slots[0]]->x();
  EXPECT_LE(placed, 20);
  steps(5);
  EXPECT_FLOAT_EQ(tunnel.m_Coin[slots[0]]->x(), placed - 5);
  EXPECT_LT(tunnel.m_Coin[slots[0]]->x(), 40);
  ASSERT_TRUE(stepUntil([&] { return tunnel.m_CurScreenCoinCnt == 0; }, 200));
}

TEST_F(CoinsTest, ACoinWiderThanBothTyresAroundThemIsNotCaught) {
  quietRun();
  struct Row {
    const char* name;
    float scale;
    int32_t paid, missed;
  };
  const Row rows[] = {{"a coin of its own size on the car", 1, 1, 0},
                      {"a coin wider than both tyre spans, around them", 40, 0, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const auto& clip : coins().m_Coin) clip->setScale(r.scale);
    const int32_t got = LevelMgr::g_inGameCoin, lost = LevelMgr::g_lostinGameCoin;
    coins().createCoin(1, 160, 250, 1, true);
    steps(1);
    const auto slots = flying(coins());
    ASSERT_EQ(slots.size(), 1U);
    coins().m_Coin[slots[0]]->setX(160);
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 200));
    EXPECT_EQ(LevelMgr::g_inGameCoin - got, r.paid);
    EXPECT_EQ(LevelMgr::g_lostinGameCoin - lost, r.missed);
  }
  for (const auto& clip : coins().m_Coin) clip->setScale(1);
}

TEST_F(CoinsTest, TheMagnetPullsATenthOfTheWayWithin90Plus5PerEnchantFromTwelveFramesBeforeTheEnd) {
  quietRun();
  auto& car = *fw::CarMgr::curSelectCar;
  const int32_t savedEnchant = car.enchant;
  LevelMgr::g_coinGetEasySkill = 1;
  struct Row {
    int32_t enchant;
    double away;
    bool pulled;
  };
  const Row rows[] = {{0, 89, true}, {0, 90, false}, {2, 99, true}, {2, 100, false}, {2, -99, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.enchant << " " << r.away);
    car.enchant = r.enchant;
    coins().createCoin(1, 160, 250, 1, true);
    steps(1);
    const auto slots = flying(coins());
    ASSERT_EQ(slots.size(), 1U);
    auto& clip = *coins().m_Coin[slots[0]];
    clip.setX(static_cast<float>(160 + r.away));
    // Up to the magnet's window the coin stands; the frame whose flight step first finds the clip
    // twelve frames before its end pulls it.
    const int from = clip.numFrames() - fw::EnemyCoin::MAGNET_FROM_END;
    float before = clip.x();
    while (clip.visible() && clip.currentFrame() < from) {
      before = clip.x();
      ASSERT_FLOAT_EQ(before, static_cast<float>(160 + r.away));
      steps(1);
    }
    ASSERT_TRUE(clip.visible());
    const double expected = r.pulled ? 160 + r.away - r.away / 10 : 160 + r.away;
    EXPECT_NEAR(clip.x(), expected, 1e-3);
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 200));
  }
  car.enchant = savedEnchant;
}

TEST_F(CoinsTest, CatchesCountOneStreakUntilA400MsGapAndTheTunnelComboPaysItsMaximumAgain) {
  fw::InGame& screen = quietRun();
  fw::EnemyCoin& tunnel = *screen.getTurnelCoin();
  LevelMgr::m_turnelIn = true;
  fw::PatStatMgr::g_coinGetEasySkill = 1;
  struct Row {
    const char* name;
    int32_t maximum;
    std::vector<int32_t> extraPerCatch;  // coins the tunnel combo adds at each catch
  };
  const Row rows[] = {{"a maximum of 3", 3, {0, 0, 3, 3}}, {"a maximum of 0", 0, {0, 0, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    steps(40);  // the streak of the row before goes quiet
    LevelMgr::_nKillComboCoinTurnelMax = r.maximum;
    LevelMgr::g_getCoinComboSoundNum = 0;
    screen.m_ImgHpUpTurnel->setVisible(false);
    // One coin every 100 ms on the car, as the train lays them; the pet's magnet holds tunnel coins
    // from drifting.
    int32_t wallet = LevelMgr::g_CashMoney;
    std::vector<int32_t> extra;
    const int coinsLaid = static_cast<int>(r.extraPerCatch.size());
    for (int frame = 0; frame < 200 && (frame <= 6 * coinsLaid || tunnel.m_CurScreenCoinCnt > 0); ++frame) {
      if (frame % 6 == 0 && frame / 6 < coinsLaid) tunnel.createCoin(1, hero().x(), 250, 1);
      steps(1);
      if (LevelMgr::g_CashMoney != wallet) {
        extra.push_back(LevelMgr::g_CashMoney - wallet - 1);
        wallet = LevelMgr::g_CashMoney;
      }
    }
    EXPECT_EQ(extra, r.extraPerCatch);
    EXPECT_EQ(LevelMgr::g_getCoinComboSoundNum, static_cast<int32_t>(r.extraPerCatch.size()));
    if (r.maximum > 0) {
      EXPECT_TRUE(screen.m_ImgHpUpTurnel->visible());
      EXPECT_EQ(screen.m_ImgHpUpTurnel->text(), std::to_string(r.maximum));
      EXPECT_TRUE(screen.m_CharDarkSmile->visible());
    }
  }
  // A catch more than 400 ms after the one before starts a new streak; the 400 ms run from the
  // streak's last catch, so catches 300 ms apart keep one streak long after its first.
  LevelMgr::_nKillComboCoinTurnelMax = 100;
  struct Gap {
    const char* name;
    std::vector<int> laidAt;  // frames at which a coin is laid on the car
    int32_t streak;
  };
  const Gap gaps[] = {{"366 ms apart", {0, 22}, 2},
                      {"433 ms apart", {0, 26}, 1},
                      {"300 ms apart, the last 900 ms after the first", {0, 18, 36, 54}, 4}};
  for (const Gap& g : gaps) {
    SCOPED_TRACE(g.name);
    steps(40);
    LevelMgr::g_getCoinComboSoundNum = 0;
    const int last = g.laidAt.back();
    for (int frame = 0; frame < 200 && (frame <= last || tunnel.m_CurScreenCoinCnt > 0); ++frame) {
      if (std::find(g.laidAt.begin(), g.laidAt.end(), frame) != g.laidAt.end())
        tunnel.createCoin(1, hero().x(), 250, 1);
      steps(1);
    }
    EXPECT_EQ(LevelMgr::g_getCoinComboSoundNum, g.streak);
  }
  fw::PatStatMgr::g_coinGetEasySkill = 0;
}

TEST_F(CoinsTest, ARepairPickupCaughtRestores20HpUpToTheMaximumAndTheIntactLook) {
  fw::InGame& screen = quietRun();
  auto& repair = *Assets::MonMgr->getRepairMv();
  fw::Hero& car = hero();
  const int32_t max = car.getMaxHP();
  ASSERT_GT(max, 30);
  struct Row {
    int32_t hp, after;
  };
  for (const Row r : {Row{max - 25, max - 5}, Row{max - 5, max}}) {
    SCOPED_TRACE(r.hp);
    car.setHP(r.hp);
    car.setCarBroken();
    ASSERT_NE(car.getDestroyLevel(), 0);
    screen.m_hpSave = 0;
    repair.createItem(1, car.x(), 300);
    // Held on the car, so that its drift does not carry it off the tyres.
    ASSERT_TRUE(stepUntil(
        [&] {
          for (double& x : repair._movePosX) x = car.x();
          return car.getHP() != r.hp;
        },
        200));
    EXPECT_EQ(car.getHP(), r.after);
    EXPECT_EQ(car.getDestroyLevel(), 0) << "the car is shown intact";
    EXPECT_TRUE(screen.m_ImgHpUpNormal->visible());
    EXPECT_EQ(screen.m_ImgHpUpNormal->text(), "20");
    steps(30);
  }
}

}  // namespace
}  // namespace fwtest
