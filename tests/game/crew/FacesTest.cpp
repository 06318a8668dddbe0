// The crew's faces: what each emotion shows and hides, what a dead, dark or busy car refuses, and
// the fall-back to the normal face 1500 ms after the last accepted emotion.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CrewFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

// Asks a running car for emotions and reads back which layers are visible, which value is stored
// and when it was stamped. The table test sets the layers by hand and runs no frames, so it sees
// the switch alone. The refusal test moves just the clock, and the last two tests run whole
// frames, so that the fall-back, the clips and the delayed calls take part. The dead flag is a
// static of LevelMgr, so a test that raises it lowers it again before it ends.
class Faces : public CrewTest {
 protected:
  void SetUp() override {
    CrewTest::SetUp();
    startRun();
  }
  // The layers the switch touches, by a short name.
  std::map<std::string, std::shared_ptr<engine::DisplayObject>> layers() {
    // The map is built anew at each call, so it follows the layers held at that moment.
    Car1& c = car();
    return {{"bright", c.car_char_bright},
            {"dark", c.car_char_dark},
            {"ang", c.car_char_ang},
            {"smile", c.car_char_smile},
            {"soot1", c.car_char_blackface1},
            {"soot2", c.car_char_blackface2},
            {"wink", c.car_char_wink},
            {"asist", c.car_char_asist_bright},
            {"asistSoot", c.car_char_asist_blackface1},
            {"ready", hero->car_char_gunFireReady},
            {"firing", hero->car_char_gunFireLeft},
            {"lowering", hero->car_char_gunFireAfterReady},
            {"throw", hero->car_char_granadeFire},
            {"special", hero->car_char_gunMissileLeftFire}};
  }
  void setAll(bool v) {
    // A null layer is skipped here; the table test reports it by name with its own assert.
    for (auto& [name, layer] : layers())
      if (layer) layer->setVisible(v);
  }
};

struct FaceRow {
  int32_t value;
  // A name must be spelt as in the test's list of all layers: the loop walks that list, so a name
  // found only in a row is not checked.
  std::vector<std::string> shown, hidden;  // the rest keep their state
};

TEST_F(Faces, EachEmotionShowsAndHidesItsLayersAndLeavesTheRest) {
  const std::vector<std::string> all = {"bright", "dark",      "ang",   "smile",  "soot1",    "soot2", "wink",
                                        "asist",  "asistSoot", "ready", "firing", "lowering", "throw", "special"};
  const FaceRow rows[] = {
      {0,
       {"bright", "asist"},
       {"dark", "ang", "smile", "soot1", "soot2", "wink", "asistSoot", "ready", "firing", "lowering", "throw",
        "special"}},
      {1,
       {"smile", "asist"},
       {"bright", "dark", "ang", "soot1", "soot2", "wink", "asistSoot", "ready", "firing", "lowering", "throw",
        "special"}},
      {2, {"ang"}, {"bright", "dark", "smile", "soot1", "soot2", "wink", "asistSoot"}},
      {3, {"ready"}, {"soot1", "soot2", "wink", "asistSoot", "asist", "lowering", "firing", "throw", "special"}},
      {4,
       {"smile", "firing"},
       {"bright", "dark", "ang", "soot1", "soot2", "wink", "asistSoot", "asist", "ready", "lowering", "throw"}},
      {5,
       {"bright", "lowering"},
       {"dark", "ang", "smile", "soot1", "soot2", "wink", "asistSoot", "asist", "ready", "firing", "throw"}},
      {7, {}, {"soot1", "soot2", "wink", "asistSoot", "asist", "ready", "firing", "lowering", "throw"}},
      {8,
       {"bright", "asist"},
       {"dark", "ang", "smile", "soot1", "soot2", "wink", "asistSoot", "ready", "firing", "lowering", "throw"}},
      {11,
       {"wink", "asist"},
       {"bright", "dark", "ang", "smile", "soot1", "soot2", "asistSoot", "ready", "firing", "lowering", "throw"}},
      {12,
       {"soot1", "asistSoot", "asist"},
       {"bright", "dark", "ang", "smile", "soot2", "wink", "ready", "firing", "lowering", "throw"}},
      {13,
       {"soot2", "asistSoot", "asist"},
       {"bright", "dark", "ang", "smile", "soot1", "wink", "ready", "firing", "lowering", "throw"}},
      {14,
       {"special", "smile"},
       {"bright", "dark", "ang", "soot1", "soot2", "wink", "asistSoot", "asist", "ready", "firing", "lowering",
        "throw"}},
      {9, {}, {}},  // no row: nothing changes
  };
  for (const FaceRow& row : rows) {
    // Both starts are needed to tell a kept layer from a switched one. Emotion 4 does not list
    // "special", so it must stay visible in the first pass and hidden in the second; with one
    // start it would look like a shown or a hidden layer.
    for (const bool start : {true, false}) {
      SCOPED_TRACE("emotion " + std::to_string(row.value) + (start ? " from all shown" : " from all hidden"));
      setAll(start);
      hero->setCharEmotion(row.value);
      // The value is stored even for 9, which moves no layer.
      EXPECT_EQ(hero->getCharEmotion(), row.value);
      auto l = layers();
      for (const auto& name : all) {
        const bool isShown = std::find(row.shown.begin(), row.shown.end(), name) != row.shown.end();
        const bool isHidden = std::find(row.hidden.begin(), row.hidden.end(), name) != row.hidden.end();
        const bool expected = isShown ? true : isHidden ? false : start;
        // operator[] puts in a null pointer for an unknown name, so the assert stops the test
        // before the pointer is used.
        ASSERT_TRUE(l[name]) << name;
        EXPECT_EQ(l[name]->visible(), expected) << name;
      }
    }
  }
}

TEST_F(Faces, RefusalsKeepValueAndStamp) {
  struct Row {
    const char* state;
    int32_t asked;
    int32_t stored;  // what the car holds afterwards (it held 11 before)
  };
  // No row asks for 11, so 11 afterwards means the request was refused. In the dark rows 7
  // replaces the asked face, and the stamp has moved.
  const Row rows[] = {
      {"dead", 2, 11},    {"dead", 3, 11},   {"dead", 4, 11},         {"dead", 5, 11},  {"dead", 6, 11},
      {"dead", 0, 0},     {"dead", 1, 1},    {"dead", 14, 14},        {"dark", 1, 7},   {"dark", 3, 7},
      {"firing", 0, 11},  {"firing", 1, 11}, {"firing", 2, 11},       {"firing", 5, 5}, {"throwing", 1, 11},
      {"special", 2, 11}, {"special", 6, 6}, {"dead and dark", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.state) + " asked " + std::to_string(row.asked));
    // The states of the row before are cleared first, since one still raised could refuse the 11
    // that each row starts from.
    LevelMgr::g_isDie = false;
    hero->onTurnelIn(false);
    hero->setBulletFireState(false);
    hero->setGranadeFireState(false);
    hero->m_MissileFireState = false;
    hero->setCharEmotion(11);
    const int32_t stamp = hero->getCharEmotionKeepTime();
    // Without this step an accepted emotion would get the same stamp as the 11 and look refused.
    engine::Clock::instance().advance(100);
    const std::string s = row.state;
    // Searching the text lets "dead and dark" raise both states, the dead flag before the tunnel.
    if (s.find("dead") != std::string::npos) LevelMgr::g_isDie = true;
    if (s.find("dark") != std::string::npos) hero->onTurnelIn(true);
    if (s == "firing") hero->setBulletFireState(true);
    if (s == "throwing") hero->setGranadeFireState(true);
    if (s == "special") hero->m_MissileFireState = true;
    hero->setCharEmotion(row.asked);
    EXPECT_EQ(hero->getCharEmotion(), row.stored);
    // Two truths are compared: dead asked 2 keeps both the 11 and the stamp, firing asked 5
    // changes both.
    EXPECT_EQ(hero->getCharEmotionKeepTime() == stamp, row.stored == 11) << "the stamp moves only when accepted";
  }
  LevelMgr::g_isDie = false;
  hero->onTurnelIn(false);
}

TEST_F(Faces, EveryFaceFallsBackToNormalAfter1500MsUnlessAWeaponAnimationRuns) {
  hero->setCharEmotion(2);
  const int32_t set = engine::Clock::instance().nowMsInt();
  // More than 0 rules out both the -1 of a timeout and a face that was normal from the start.
  EXPECT_GT(ticksUntil([&] { return hero->getCharEmotion() == 0; }), 0);
  EXPECT_GT(engine::Clock::instance().nowMsInt() - set, 1500) << "not before more than 1500 ms";
  // The frame step makes the change up to two frames late, so it must fall between 1500 and about
  // 1533 ms.
  EXPECT_LE(engine::Clock::instance().nowMsInt() - set, 1500 + 2 * kFrameMs);
  EXPECT_TRUE(car().car_char_bright->visible());

  // A throw holds the face; once it is lowered the normal face comes on the next frame.
  hero->setCharEmotion(1);
  hero->setGranadeFireState(true);
  // 120 frames are 2000 ms, so the 1500 ms have passed and the throw state alone holds the face.
  tick(120);
  EXPECT_EQ(hero->getCharEmotion(), 1);
  hero->setGranadeFireState(false);
  tick(2);
  EXPECT_EQ(hero->getCharEmotion(), 0);

  // A dead car keeps its face.
  hero->setCharEmotion(11);
  LevelMgr::g_isDie = true;
  tick(120);
  EXPECT_EQ(hero->getCharEmotion(), 11);
  LevelMgr::g_isDie = false;
}

TEST_F(Faces, TheLoweredGunRestsOnItsSecondFrameAndTheWinkEndsItself) {
  hero->setCharEmotion(5);
  const auto& lowering = hero->car_char_gunFireAfterReady;
  // With just two frames, index 1 would also be the end of the clip, and resting there would prove
  // nothing.
  ASSERT_GT(lowering->numFrames(), 2);
  // 30 frames are 500 ms, too short for the 1500 ms fall-back to change the face and disturb the
  // clip.
  tick(30);
  EXPECT_EQ(lowering->currentFrame(), 1);
  EXPECT_FALSE(lowering->isPlaying());

  // A dead car keeps its face past the 1500 ms, yet it accepts 0, so the return to normal below
  // has to come from the wink itself.
  LevelMgr::g_isDie = true;
  hero->dieTutorialImage->setVisible(true);
  hero->onCharWink();
  EXPECT_EQ(hero->getCharEmotion(), 11);
  // 20 frames are 333 ms, before the 400 ms; the 10 that follow make it 500 ms, after them.
  tick(20);
  EXPECT_EQ(hero->getCharEmotion(), 11);
  tick(10);
  EXPECT_EQ(hero->getCharEmotion(), 0) << "0.4 s later the wink's own normal face";
  EXPECT_FALSE(hero->dieTutorialImage->visible());
  LevelMgr::g_isDie = false;
}

}  // namespace
}  // namespace fw
