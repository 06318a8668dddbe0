// The run tick on a live run, frame by frame on the game clock: the rapid-fire pulse, the car-key
// countdown held by the pause, the skid sound's fade, the music and engine loops, the grenade
// button's throb, the damage flash, the lesson's box spawner and the down swipe.
#include <gtest/gtest.h>

#include <vector>

#include "PlayScreenFixture.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "screens/tutorialScreen.h"

namespace fw {
// Puts the lesson on a step and sub-step.
struct tutorialProbe {
  static void at(tutorialScreen& t, int32_t level, int32_t sub) {
    t.m_TutorialLevel = level;
    t.m_TutorialLevelbyLevel = sub;
  }
};
}  // namespace fw

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;

int32_t now() { return engine::Clock::instance().nowMsInt(); }

void setVolume(const std::shared_ptr<engine::SoundChannel>& ch, double v) {
  auto t = ch->soundTransform();
  t.volume = v;
  ch->setSoundTransform(t);
}

class RunTick : public PlayScreenTest {
 protected:
  void TearDown() override {
    LevelMgr::g_bulletSpeedSkill = 0;
    LevelMgr::g_bulletSpeedSkillVal = 0;
    LevelMgr::m_tutorialClearState = 1;
    Assets::inTutorial.reset();
    PlayScreenTest::TearDown();
  }
  // The game-clock times at which `value` changed over `frames` frames, with the value it took.
  template <typename F>
  std::vector<std::pair<int32_t, double>> changes(int frames, F value) {
    std::vector<std::pair<int32_t, double>> out;
    double last = value();
    for (int i = 0; i < frames; ++i) {
      steps(1);
      const double v = value();
      if (v != last) out.emplace_back(now(), v);
      last = v;
    }
    return out;
  }
};

TEST_F(RunTick, RapidFireTakes300MsOffForJustOver250MsAfterEachIdleSpellOfJustOver2500Ms) {
  running();
  LevelMgr::g_bulletSpeedSkill = 1;
  const auto seen = changes(60 * 12, [] { return double(LevelMgr::g_bulletSpeedSkillVal); });
  ASSERT_GE(seen.size(), 6U);
  constexpr int32_t kFrame = 17;
  for (size_t i = 1; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    const int32_t span = seen[i].first - seen[i - 1].first;
    if (seen[i - 1].second == 300) {
      EXPECT_EQ(seen[i].second, 0);
      EXPECT_GT(span, 250);
      EXPECT_LE(span, 250 + kFrame);
    } else {
      EXPECT_EQ(seen[i].second, 300);
      EXPECT_GT(span, 2500);
      EXPECT_LE(span, 2500 + kFrame);
    }
  }
  // A car without the skill leaves the interval alone.
  LevelMgr::g_bulletSpeedSkill = 0;
  LevelMgr::g_bulletSpeedSkillVal = 0;
  EXPECT_TRUE(changes(60 * 4, [] { return double(LevelMgr::g_bulletSpeedSkillVal); }).empty());
}

TEST_F(RunTick, TheKeyCountdownGainsASecondPerSecondOfPlayAndStandsInThePause) {
  fw::InGame& screen = running();
  struct Row {
    const char* name;
    bool menu, hold;
    int32_t gained;
  };
  const Row rows[] = {
      {"ten seconds of play", false, false, 10},
      {"ten seconds under the pause menu", true, false, 0},
      {"ten seconds with the run on hold", false, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    steps(70);  // a second's stamp of the row before is behind us
    Assets::setPauseState(r.menu);
    screen.setPause(r.hold);
    const int32_t before = LevelMgr::g_KeyRemainTimeSec;
    steps(600);
    const int32_t gained = LevelMgr::g_KeyRemainTimeSec - before;
    EXPECT_GE(gained, r.gained == 0 ? 0 : r.gained - 1);
    EXPECT_LE(gained, r.gained);
    Assets::setPauseState(false);
    screen.setPause(false);
  }
}

TEST_F(RunTick, TheSkidSoundFadesFasterEachFrameAndEndsOnTheFourteenth) {
  fw::InGame& screen = running();
  ASSERT_TRUE(screen.m_curveSound);
  screen.soundCurve = screen.m_curveSound->play(0, 1000);
  setVolume(screen.soundCurve, 1);
  screen.soundDownDelay = 0;
  double expected = 1;
  for (int frame = 1; frame <= 13; ++frame) {
    SCOPED_TRACE(frame);
    steps(1);
    expected -= 0.01 * frame;
    ASSERT_TRUE(screen.soundCurve->playing());
    EXPECT_NEAR(screen.soundCurve->soundTransform().volume, expected, 1e-9);
  }
  steps(1);
  EXPECT_FALSE(screen.soundCurve->playing());
  EXPECT_EQ(screen.soundDownDelay, 0);
}

TEST_F(RunTick, MusicAndEngineLoopsRestartFromTheirLoopStartNearTheirEnd) {
  fw::InGame& screen = running();
  struct Row {
    const char* name;
    std::shared_ptr<engine::SoundChannel>* channel;
    std::shared_ptr<engine::Sound> sound;
    double margin;  // the loop runs from this far in to this far before the end
  };
  const Row rows[] = {
      {"music", &Assets::soundCH, Assets::bgmSound, 300},
      {"engine 1", &Assets::soundCH2, screen.m_bgmSound2, 100},
      {"engine 3", &Assets::soundCH3, screen.m_bgmSound3, 100},
      {"engine 4", &Assets::soundCH4, screen.m_bgmSound4, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(r.sound);
    const double len = r.sound->length();
    ASSERT_GT(len, 4 * r.margin);
    // The tick of a frame reads the clock as the frame before left it. 10 ms before the loop end the
    // channel plays on; the next tick finds it past the loop end and plays the sound again from its loop
    // start, which a frame later stands one frame in.
    *r.channel = r.sound->play(len - r.margin - 10, 1);
    const auto old = *r.channel;
    steps(1);
    EXPECT_EQ(*r.channel, old);
    steps(1);
    ASSERT_NE(*r.channel, old);
    EXPECT_FALSE(old->playing());
    EXPECT_TRUE((*r.channel)->playing());
    EXPECT_NEAR((*r.channel)->position(), r.margin + 1000.0 / 60, 0.5);
    EXPECT_GT((*r.channel)->plays(), 1000);
  }
}

TEST_F(RunTick, AGrenadeInStockThrobsTheButtonEvery300MsOutsideTheTunnel) {
  fw::InGame& screen = running();
  auto& bt = *screen.bt_GranadeFire;
  struct Row {
    const char* name;
    int32_t grenades;
    bool tunnel;
    bool throbs;
  };
  const Row rows[] = {{"grenades on the road", 2, false, true},
                      {"grenades in the tunnel", 2, true, false},
                      {"no grenade", 0, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::setGranadeCnt(r.grenades);
    LevelMgr::m_turnelIn = r.tunnel;
    steps(40);
    const auto seen = changes(60 * 3, [&] { return bt.scaleX() * 10 + bt.currentFrame(); });
    if (!r.throbs) {
      EXPECT_TRUE(seen.empty());
      EXPECT_EQ(bt.currentFrame(), 0);
      if (r.grenades == 0) {
        EXPECT_FLOAT_EQ(bt.scaleX(), 1);
      }
      continue;
    }
    ASSERT_GE(seen.size(), 8U);
    for (size_t i = 1; i < seen.size(); ++i) {
      const int32_t gap = seen[i].first - seen[i - 1].first;
      EXPECT_GT(gap, 300);
      EXPECT_LE(gap, 317);
    }
    // Frame 1 at 1.11, then frame 0 at 1, in turn.
    for (const auto& [t, v] : seen) EXPECT_TRUE(std::abs(v - 12.1) < 1e-4 || std::abs(v - 10) < 1e-4) << v;
  }
  LevelMgr::m_turnelIn = false;
}

TEST_F(RunTick, TheDamageFlashGoesJustAfter420MsAndNeverShowsOffTheRun) {
  fw::InGame& screen = running();
  const auto& flash = screen.effect_damage_screen;
  screen.onEffectDamageScreen(true);
  const int32_t shown = now();
  ASSERT_TRUE(flash->visible());
  // The tick of a frame reads the clock as the frame before left it.
  int32_t tickAt = now();
  for (int i = 0; i < 60 && flash->visible(); ++i) {
    tickAt = now();
    steps(1);
  }
  ASSERT_FALSE(flash->visible());
  EXPECT_GT(tickAt - shown, 420);
  EXPECT_LE(tickAt - shown, 420 + 17);

  // The flash the death step asks off hides at once.
  screen.onEffectDamageScreen(true);
  screen.onEffectDamageScreen(false);
  EXPECT_FALSE(flash->visible());
  // A flash asked while another screen is in front, or the play screen is hidden, stays hidden.
  struct Row {
    const char* name;
    int32_t screenInFront;
    bool playVisible;
  } rows[] = {{"the title in front", 1, true}, {"the garage in front", 3, true}, {"the play screen hidden", 2, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const int32_t saved = Assets::curScreen;
    Assets::curScreen = r.screenInFront;
    screen.setVisible(r.playVisible);
    screen.onEffectDamageScreen(true);
    EXPECT_FALSE(flash->visible());
    Assets::curScreen = saved;
    screen.setVisible(true);
  }
}

TEST_F(RunTick, TheLessonOffersABoxAtThe22ndAnd82ndFrameOfEach142FrameCycle) {
  fw::InGame& screen = running();
  auto lesson = std::make_shared<fw::tutorialScreen>();
  lesson->setVisible(false);
  Assets::inTutorial = lesson;
  fw::tutorialProbe::at(*lesson, 0, 9);
  LevelMgr::m_tutorialClearState = 0;
  screen._MonsterLoading = true;
  screen.frameCnt = 0;
  screen._ItemSpwaning = false;
  hero().setX(180);  // 20 px right of the centre
  auto& items = *fw::StageMgr::_itemMgr;
  const auto& box = items.getItemBox(0);
  std::vector<int> offered;
  std::vector<double> at;
  for (int frame = 1; frame <= 2 * 142; ++frame) {
    steps(1);
    if (box->getCreateState()) {
      offered.push_back(frame);
      at.push_back(box->getStarting());
      items.deleteItemBox(0);
    }
  }
  EXPECT_EQ(offered, (std::vector<int>{22, 82, 164, 224}));
  for (double x : at) EXPECT_DOUBLE_EQ(x, 160 - 3 * 20);

  // Another sub-step of the lesson offers none.
  fw::tutorialProbe::at(*lesson, 0, 8);
  int more = 0;
  for (int frame = 0; frame < 142; ++frame) {
    steps(1);
    more += box->getCreateState() ? 1 : 0;
    items.deleteItemBox(0);
  }
  EXPECT_EQ(more, 0);
}

TEST_F(RunTick, ADownSwipeDropsTheCarTo120UnlessItHopsOrHoldsABooster) {
  fw::InGame& screen = running();
  struct Row {
    const char* name;
    bool down, up;
    uint32_t boosters;
    int32_t speed;
  };
  const Row rows[] = {
      {"a down swipe", true, false, 0, 120},
      {"a down swipe with a booster in stock", true, false, 1, 140},
      {"an up swipe", false, true, 0, 140},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::g_BoosterItemCnt = r.boosters;
    LevelMgr::setNextUpSpeed(140);
    LevelMgr::setCurSpeed(140);
    screen.touchDownEnd = r.down;
    screen.touchDown = r.down;
    screen.touchUpEnd = r.up;
    screen.touchUp = r.up;
    steps(1);
    EXPECT_EQ(LevelMgr::getNextUpSpeed(), r.speed);
    if (r.speed == 120) {
      EXPECT_EQ(LevelMgr::getCurSpeed(), 120);
    } else {
      EXPECT_GE(LevelMgr::getCurSpeed(), 140);  // stepping on toward its target, not dropped
    }
    EXPECT_FALSE(screen.touchDownEnd || screen.touchUpEnd);
    EXPECT_FALSE(screen.touchDown || screen.touchUp);
  }
  LevelMgr::g_BoosterItemCnt = 0;
}

}  // namespace
}  // namespace fwtest
