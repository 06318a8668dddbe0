// The play screen's scene before any run, the run start's channels and pause, the road's rate, and the
// gun's fire request.
#include <gtest/gtest.h>

#include "CarMgr.h"
#include "Game.h"
#include "PlayScreenFixture.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "objects/PlayerCar/Car1.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;

// The channel is dereferenced unchecked, so a caller must know it exists; the run-start test
// asserts the engine channels first.
double volume(const std::shared_ptr<engine::SoundChannel>& c) { return c->soundTransform().volume; }

// Uses built() rather than running(), so everything here is the state before a run has started.
TEST_F(PlayScreenTest, SceneIsBuiltOnceWithItsGrenadePairsAndTheNonShakingOverlays) {
  fw::InGame& screen = built();
  for (size_t i = 0; i < screen.granade.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& shot = screen.granade[i];
    const auto& blast = screen.granadeBomb[i];
    ASSERT_TRUE(shot && blast);
    EXPECT_FALSE(shot->visible());
    EXPECT_FALSE(blast->visible());
    EXPECT_EQ(blast->scaleX(), 2);
    // Each throw clip lies right under its own blast clip.
    EXPECT_EQ(screen.getChildIndex(blast.get()), screen.getChildIndex(shot.get()) + 1);
    // Compares each throw clip with the ones before it: at i = 2 it is checked against 0 and 1.
    // One clip shared by two slots would fail here.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(screen.granade[j], shot);
  }
  EXPECT_EQ(screen.helicopterMissile.size(), 4u);
  EXPECT_EQ(screen.heroMissile.size(), 5u);

  // The overlays that must not shake, in their order, on the root's own layer.
  const auto& nonShake = *main_->game->screenInGameNonShake;
  // Plain pointers borrowed from the screen, which keeps the objects alive for the whole test. The
  // list runs from the lowest layer to the highest.
  const std::vector<engine::DisplayObject*> expected = {screen.effect_Booster2.get(), screen.effect_Booster1.get(),
                                                        screen.effect_Booster3.get(), screen.effect_damage_screen.get(),
                                                        screen.bt_autoMode.get(),     screen.bt_GranadeFire.get()};
  // Starting at -1 lets the first overlay sit at index 0. Indices only have to rise, not follow
  // on, so 0, 2, 5 passes and other children may lie between.
  int last = -1;
  for (auto* o : expected) {
    const int at = nonShake.getChildIndex(o);
    EXPECT_GT(at, last);
    last = at;
  }
  // Every white fade covers the whole display: the white lies on the root, above the play screen.
  EXPECT_EQ(screen.turnel_outWhite->parent(), main_->game.get());
  EXPECT_EQ(Assets::layerFrontGround, screen.layerFrontGround);

  // Before a run touch input is off: a drag changes nothing.
  finger(engine::TouchPhase::Began, 160, 300);
  // A drag of 40 px left and 20 px up, which would show in touchX_moveDistance if input were on.
  finger(engine::TouchPhase::Moved, 120, 280);
  EXPECT_FALSE(screen.touchState);
  EXPECT_EQ(screen.touchX_moveDistance, 0);
}

TEST_F(PlayScreenTest, RunStartPlaysTheFirstEngineLoopAndPreparesTheOthersStopped) {
  fw::InGame& screen = running();
  // Stops the test if a channel is missing, since the lines below dereference them. It also
  // separates "prepared but stopped" from the muted run, where the channels are null.
  ASSERT_TRUE(Assets::soundCH2 && Assets::soundCH3 && Assets::soundCH4 && screen.soundCurve);
  EXPECT_TRUE(Assets::soundCH2->playing());
  EXPECT_FALSE(Assets::soundCH3->playing());
  EXPECT_FALSE(Assets::soundCH4->playing());
  EXPECT_FALSE(screen.soundCurve->playing());
  EXPECT_EQ(Assets::soundCH2->startMs(), 300);
  EXPECT_EQ(volume(Assets::soundCH), 1);
  EXPECT_TRUE(screen.visible());
  EXPECT_EQ(screen.getHero()->x(), 160);
  EXPECT_TRUE(screen.bt_GranadeFire->visible());
  // The run opens from full white, which fades once the road is under way.
  EXPECT_TRUE(screen.turnel_outWhite->visible());
  EXPECT_EQ(screen.turnel_outWhite->alpha(), 1);

  // Pausing silences effects and the two engine loops, but the super-booster loop keeps its volume.
  Assets::soundCH1 = Assets::getSound("buttonGranade")->play();
  // The effect started just above gives the pause a channel to silence.
  screen.setPause(true);
  EXPECT_EQ(volume(Assets::soundCH1), 0);
  EXPECT_EQ(volume(Assets::soundCH2), 0);
  EXPECT_EQ(volume(Assets::soundCH3), 0);
  EXPECT_EQ(volume(Assets::soundCH4), 1);
  screen.setPause(false);
  EXPECT_EQ(volume(Assets::soundCH2), 0);  // unpausing restores nothing by itself
}

TEST_F(PlayScreenTest, MutedRunStartsNoEngineLoopAndNoSkidSound) {
  // Must be set before running(), because the run start is what decides whether the channels are
  // created.
  Assets::mute = true;
  fw::InGame& screen = running();
  EXPECT_FALSE(Assets::soundCH2);
  EXPECT_FALSE(Assets::soundCH3);
  EXPECT_FALSE(Assets::soundCH4);
  EXPECT_FALSE(screen.soundCurve);
  // A curve during the run is a second chance to create the skid channel, and mute has to hold
  // there too.
  screen.updateCurveEff(40);
  EXPECT_FALSE(screen.soundCurve);
}

TEST_F(PlayScreenTest, RoadRateWaitsForTheCarsArt) {
  fw::InGame& screen = built();
  // Precondition: either no car is selected or its tyre clip is not there yet. With the art
  // present, the same call would stop the road.
  ASSERT_TRUE(!fw::CarMgr::curSelectCar || !fw::CarMgr::curSelectCar->mv_car_tire_bright);
  screen.setRoadFPS(1);
  // The request for rate 1 is ignored as a whole: the road still plays, and at 30 rather than 1.
  EXPECT_TRUE(screen.ground_midroad->isPlaying());
  EXPECT_FLOAT_EQ(screen.ground_midroad->fps(), 30);
}

TEST_F(PlayScreenTest, SparkBurstShowsAtTheCarAndHidesWhenItEnds) {
  fw::InGame& screen = running();
  // Moved off the starting x of 160, so a match at 120 shows that the burst takes the car's
  // current place.
  hero().setX(120);
  screen.onEffectExplosion();
  const auto& spark = *screen.effect_spark;
  EXPECT_TRUE(spark.visible());
  EXPECT_EQ(spark.x(), 120);
  EXPECT_EQ(spark.y(), hero().y());
  EXPECT_EQ(spark.currentFrame(), 0);
  EXPECT_TRUE(stepUntil([&] { return !spark.visible(); }, 120));
}

TEST_F(PlayScreenTest, SlowRoadStopsItsClipsAndAFasterOneDoesNotRestartThem) {
  fw::InGame& screen = running();
  auto& car = *fw::CarMgr::curSelectCar;
  ASSERT_TRUE(car.mv_car_tire_bright);
  EXPECT_TRUE(screen.ground_midroad->isPlaying());
  // At rate 1 the road clips stop, while the tyre clip keeps following the rate.
  screen.setRoadFPS(1);
  for (const auto& clip : {screen.ground_line, screen.ground_midroad, screen.ground_speedeffect,
                           screen.ground_wall_left, screen.ground_wallspeedeffect_right})
    EXPECT_FALSE(clip->isPlaying());
  EXPECT_FLOAT_EQ(car.mv_car_tire_bright->fps(), 1);
  screen.setRoadFPS(30);
  // The stopped clip takes the new rate of 30 without playing, so fps alone does not tell whether
  // the road moves.
  EXPECT_FALSE(screen.ground_midroad->isPlaying());
  EXPECT_FLOAT_EQ(screen.ground_midroad->fps(), 30);
  EXPECT_FLOAT_EQ(car.mv_car_tire_Big_back->fps(), 30);
  // The next run start is what plays the road again.
  screen.init();
  EXPECT_TRUE(screen.ground_midroad->isPlaying());
}

TEST_F(PlayScreenTest, GunFireStartsOnlyWithBulletsOrABoosterAndNeverUnderAGoldBombOrInTheTunnel) {
  struct Row {
    const char* name;
    bool booster;
    int bullets;
    int goldBomb;
    bool tunnel;
    bool fires;
  };
  // The rows amount to (booster or bullets above 0) and no gold bomb and no tunnel. Row five has a
  // booster and one gold bomb: the bomb wins and nothing fires.
  const Row rows[] = {
      {"bullets left", false, 3, 0, false, true},
      {"no bullets", false, 0, 0, false, false},
      {"booster without bullets", true, 0, 0, false, true},
      {"gold sticky bomb", false, 3, 1, false, false},
      {"gold sticky bomb with a booster", true, 0, 1, false, false},
      {"in the tunnel", false, 3, 0, true, false},
  };
  fw::InGame& screen = running();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Cleared for each row, as the first row leaves it true and a refused request would otherwise
    // seem to have fired.
    hero().setBulletFireState(false);
    hero().onBooster(r.booster);
    LevelMgr::g_BulletCnt = r.bullets;
    LevelMgr::g_C4GoldStill = r.goldBomb;
    LevelMgr::m_turnelIn = r.tunnel;
    screen.onBulletFire();
    EXPECT_EQ(hero().getBulletFireState(), r.fires);
  }
  // These values are shared beyond this test, so they are put back.
  hero().onBooster(false);
  LevelMgr::g_C4GoldStill = 0;
  LevelMgr::m_turnelIn = false;
}

TEST_F(PlayScreenTest, MissileRequestWithoutMissilesLeavesNoHandler) {
  fw::InGame& screen = running();
  LevelMgr::g_MissileCnt = 2;
  screen.onMissileFire();
  EXPECT_TRUE(fw::InGameProbe::missileWaiting(screen));
  // The stock runs out while the request is still waiting; one step must then drop the handler.
  // The second request, made at zero, must not register one at all.
  LevelMgr::g_MissileCnt = 0;
  steps(1);
  EXPECT_FALSE(fw::InGameProbe::missileWaiting(screen));
  screen.onMissileFire();
  EXPECT_FALSE(fw::InGameProbe::missileWaiting(screen));
}

}  // namespace
}  // namespace fwtest
