// Frame clips on animation clocks: rates, holds, cycles, stop and pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Juggler.h"
#include "engine/display/MovieButton.h"
#include "engine/display/MovieClip.h"

namespace engine {
namespace {

// The names "f0" to "f(n-1)" let a test read from textureName() which picture is really shown,
// apart from what the frame counter says. With n = 0 the list is empty.
std::vector<std::shared_ptr<Texture>> frames(int n) {
  std::vector<std::shared_ptr<Texture>> out;
  for (int i = 0; i < n; ++i)
    out.push_back(Texture::fromPixels(10, 10, {}, std::string("f").append(std::to_string(i))));
  return out;
}

TEST(MovieClip, DefaultsToTwelveFramesASecondAndLoops) {
  auto clip = std::make_shared<MovieClip>(frames(4));
  EXPECT_FLOAT_EQ(clip->fps(), 12);
  EXPECT_TRUE(clip->loop());
  Juggler j;
  j.add(clip);
  // Advances are given in frame lengths of 1/12 s. Their running sums are 0.5, 1.1, 2.1, 3.1 and
  // 4.1 frames, so the last step wraps the four-frame clip to 0.1 and shows frame 0 again. The
  // sums stay off the frame boundaries, where rounding could tip a check either way.
  const struct {
    double advance;
    int frame;
  } steps[] = {{0.5 / 12, 0}, {0.6 / 12, 1}, {1.0 / 12, 2}, {1.0 / 12, 3}, {1.0 / 12, 0}};
  for (const auto& s : steps) {
    j.advanceTime(s.advance);
    EXPECT_EQ(clip->currentFrame(), s.frame);
    EXPECT_EQ(clip->textureName(), std::string("f").append(std::to_string(s.frame)));
  }
}

TEST(MovieClip, StopRewindsPauseKeepsAndSettingTheFrameKeepsThePlayState) {
  auto clip = std::make_shared<MovieClip>(frames(5), 10);
  Juggler j;
  j.add(clip);
  // At 0.1 s a frame, 0.25 s is halfway through frame 2. The checks after the pause rely on that
  // frame, hence the ASSERT.
  j.advanceTime(0.25);
  ASSERT_EQ(clip->currentFrame(), 2);
  clip->pause();
  j.advanceTime(0.3);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_FALSE(clip->isPlaying());
  clip->setCurrentFrame(4);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->textureName(), "f4");
  clip->stop();
  EXPECT_EQ(clip->currentFrame(), 0);
  EXPECT_EQ(clip->textureName(), "f0");
  clip->play();
  // This time the jump is made while playing. Frame 3 begins at 0.3 s, so 0.15 s more reaches 0.45
  // s, which is inside frame 4 and short of the wrap at 0.5 s.
  clip->setCurrentFrame(3);
  EXPECT_TRUE(clip->isPlaying());
  j.advanceTime(0.15);
  EXPECT_EQ(clip->currentFrame(), 4);
}

TEST(MovieClip, CompleteFiresInsideTheAdvanceAtTheEndOfEveryCycle) {
  auto clip = std::make_shared<MovieClip>(frames(3), 10);  // 0.3 s a cycle
  auto juggler = std::make_shared<Juggler>();
  juggler->add(clip);
  bool inAdvance = false;
  std::vector<int> completes;  // the frame shown when the event came
  int outside = 0;
  clip->addEventListener(Event::COMPLETE, [&](Event&) {
    // The flag is up only while advanceTime() runs, so an event put off until after the call would
    // be counted here.
    if (!inAdvance) ++outside;
    completes.push_back(clip->currentFrame());
  });
  for (int i = 0; i < 40; ++i) {  // 1 second in steps of 0.025
    inAdvance = true;
    juggler->advanceTime(0.025);
    inAdvance = false;
  }
  EXPECT_EQ(outside, 0);
  // Cycles end at 0.3, 0.6 and 0.9 s. Each event still finds frame 2, so listeners run before the
  // clip wraps to frame 0.
  EXPECT_EQ(completes, (std::vector<int>{2, 2, 2}));
  // One large step over several cycles reports each of them.
  completes.clear();
  // The clip stands at 1.0 s. Going on to 1.65 s passes the cycle ends at 1.2 and 1.5 s, which
  // makes two events from one call.
  juggler->advanceTime(0.65);
  EXPECT_EQ(completes.size(), 2u);
}

TEST(MovieClip, WithoutLoopItHoldsTheLastFrame) {
  auto clip = std::make_shared<MovieClip>(frames(3), 10);
  clip->setLoop(false);
  Juggler j;
  j.add(clip);
  int completes = 0;
  clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
  // The first advance overruns the 0.3 s cycle and ends the clip; the second must add neither a
  // frame change nor another event.
  j.advanceTime(1.0);
  j.advanceTime(1.0);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(clip->isPlaying());
  // A one-shot clip (a blast from a pool) stays on its clock and plays again once rewound.
  EXPECT_TRUE(j.contains(clip.get()));
  clip->stop();
  clip->play();
  j.advanceTime(0.15);
  EXPECT_EQ(clip->currentFrame(), 1);
  // The rewound clip counts as a new run, so reaching its end reports a second complete.
  j.advanceTime(1.0);
  EXPECT_EQ(completes, 2);
}

TEST(MovieClip, HoldTimesFrameSoundsAndRateChanges) {
  auto clip = std::make_shared<MovieClip>(frames(4), 10);
  clip->setFrameDuration(1, 1.0);  // frame 1 held a second
  std::vector<int> sounds;
  clip->setFrameSound(2, [&] { sounds.push_back(2); });
  Juggler j;
  j.add(clip);
  // Frame 1 now spans 0.1 to 1.1 s. The checks fall at 0.15, 1.05 and 1.15 s, so only the last
  // advance enters frame 2 and sets off its sound.
  j.advanceTime(0.15);
  EXPECT_EQ(clip->currentFrame(), 1);
  j.advanceTime(0.9);
  EXPECT_EQ(clip->currentFrame(), 1);
  j.advanceTime(0.1);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(sounds, std::vector<int>{2});
  // Doubling the rate halves every hold, the long one too.
  clip->setFps(20);
  EXPECT_DOUBLE_EQ(clip->frameDuration(1), 0.5);
  EXPECT_DOUBLE_EQ(clip->frameDuration(0), 0.05);
  clip->setFps(0);  // refused
  EXPECT_FLOAT_EQ(clip->fps(), 20);
}

TEST(MovieClip, OnNoClockItShowsItsFirstFrame) {
  auto clip = std::make_shared<MovieClip>(frames(3), 30);
  // The clip was added to no clock. Advancing the default one shows that building a clip does not
  // put it there.
  Juggler::defaultJuggler()->advanceTime(1.0);
  EXPECT_EQ(clip->currentFrame(), 0);
}

TEST(MovieClip, TexPosMapsCornersInTexturePixelsAndSurvivesFrameChanges) {
  std::vector<std::shared_ptr<Texture>> f = {Texture::fromPixels(500, 400, {}, "a"),
                                             Texture::fromPixels(500, 400, {}, "b")};
  auto clip = std::make_shared<MovieClip>(f, 10);
  // Positions are divided by the 500 x 400 texture size: -50 becomes -0.1 and 450 becomes 0.9.
  // Results below 0 are kept and not clamped. The corners are set on frame 0 and read back on
  // frame 1.
  clip->setTexPos(0, -50, 0);
  clip->setTexPos(1, 450, 0);
  clip->setTexPos(2, -250, 400);
  clip->setTexPos(3, 250, 400);
  clip->setCurrentFrame(1);
  EXPECT_FLOAT_EQ(clip->texCoords(0).x, -0.1f);
  EXPECT_FLOAT_EQ(clip->texCoords(1).x, 0.9f);
  EXPECT_FLOAT_EQ(clip->texCoords(2).x, -0.5f);
  EXPECT_FLOAT_EQ(clip->texCoords(3).y, 1.0f);
}

TEST(MovieButton, StandsStillUntilPlayedThenPlaysOnTheDefaultClockStopsAndShowsAChosenFrame) {
  auto button = std::make_shared<MovieButton>(frames(2), 10);
  EXPECT_FALSE(button->isPlaying());
  // The test never adds the button to a clock itself. The default clock is shared by the whole
  // test program, so it is driven by small, known steps.
  Juggler::defaultJuggler()->advanceTime(0.5);
  EXPECT_EQ(button->getCurFrame(), 0) << "a button built to show one frame keeps it";
  button->playAnim();
  Juggler::defaultJuggler()->advanceTime(0.15);
  EXPECT_EQ(button->getCurFrame(), 1);
  button->stopAnim();
  button->setFrame(0);
  Juggler::defaultJuggler()->advanceTime(0.5);
  EXPECT_EQ(button->getCurFrame(), 0);
  // Leaves frame 0 first, so that the rewind done by stop() can be seen.
  button->setFrame(1);
  EXPECT_EQ(button->getCurFrame(), 1);
  button->stop();
  EXPECT_EQ(button->getCurFrame(), 0);
  button->playAnim();
  Juggler::defaultJuggler()->advanceTime(0.15);
  EXPECT_EQ(button->getCurFrame(), 1);
  EXPECT_EQ(button->textureName(), "f1");
}

}  // namespace
}  // namespace engine
