// What a bullet hit leaves on an enemy car: the burst and the debris play once and go, a car back
// from the pool shows none of them, the debris follow their draws, and the shot pose stops on its
// last frame.
#include <array>
#include <set>
#include <string>

#include "EnemyFixture.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Random.h"

namespace fw {
namespace {

class HitEffects : public EnemyTest {
 protected:
  std::array<engine::MovieClip*, 3> debris(Monster& mon) {
    return {mon.effect_gunAttackedSpring.get(), mon.effect_gunAttackedVolt.get(), mon.effect_gunAttackedPart.get()};
  }
  // Spring, screw and part shown, as "SVP" with "-" for a hidden one.
  std::string debrisShown(Monster& mon) {
    std::string s;
    const char marks[] = {'S', 'V', 'P'};
    for (size_t i = 0; i < 3; ++i) s += debris(mon)[i]->visible() ? marks[i] : '-';
    return s;
  }
  void hideDebris(Monster& mon) {
    for (auto* mc : debris(mon)) {
      mc->stop();
      mc->setVisible(false);
    }
  }
};

TEST_F(HitEffects, TheBurstAndTheDebrisOfAHitEndAndACarBackFromThePoolShowsNone) {
  buildPool({1});
  const auto mon = mgr->createMonster(1);
  ASSERT_TRUE(mon);
  mon->onAttackedDamageEffect();
  ASSERT_TRUE(mon->damageEffect->visible());
  // Far longer than any of the clips lasts.
  frames(180);
  EXPECT_FALSE(mon->damageEffect->visible()) << "the burst hides when it completes";
  EXPECT_FALSE(mon->damageEffect->isPlaying());
  EXPECT_EQ(debrisShown(*mon), "---");

  // Hit once more and sent back to the pool before the clips end: the next life starts clean.
  mon->onAttackedDamageEffect();
  ASSERT_TRUE(mon->damageEffect->visible());
  mgr->delMonster(0);
  ASSERT_EQ(mgr->createMonster(1), mon) << "the same slot again";
  EXPECT_FALSE(mon->damageEffect->visible());
  EXPECT_EQ(debrisShown(*mon), "---");
  frames(2);
  EXPECT_FALSE(mon->damageEffect->visible());
}

TEST_F(HitEffects, DebrisFollowThreeEvenDrawsThenAFourthWhenNoneShowed) {
  buildPool({1});
  const auto mon = mgr->createMonster(1);
  ASSERT_TRUE(mon);
  auto& random = engine::Random::instance();
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    random.seed(seed);
    std::array<double, 4> r{};
    for (double& v : r) v = random.next();
    std::string expected;
    for (size_t i = 0; i < 3; ++i) expected += r[i] > 0.5 ? "SVP"[i] : '-';
    if (expected == "---") expected = r[3] > 0.75 ? "S--" : r[3] > 0.5 ? "-V-" : r[3] > 0.25 ? "--P" : "---";
    hideDebris(*mon);
    random.seed(seed);
    mon->onAttackedDamageEffect();
    EXPECT_EQ(debrisShown(*mon), expected);
    seen.insert(expected);
  }
  // Every road of the rule was taken: each single clip from the fourth draw, none at all, and sets
  // from the first three.
  for (const char* s : {"S--", "-V-", "--P", "---", "SVP"}) EXPECT_TRUE(seen.count(s)) << s;
}

TEST_F(HitEffects, TheShotPoseStopsOnItsLastFrame) {
  buildPool({102});
  const auto boss = mgr->createMonster(102);
  ASSERT_TRUE(boss);
  auto& pose = *boss->m_mvCharGunFire;
  ASSERT_GT(pose.numFrames(), 1);
  boss->setCharEmotion(4);
  boss->setCharEmotion(5);
  frames(240);
  EXPECT_FALSE(pose.isPlaying()) << "the shot pose is paused at its end";
  EXPECT_EQ(pose.currentFrame(), pose.numFrames() - 1);
}

}  // namespace
}  // namespace fw
