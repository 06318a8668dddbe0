/*
 * Checks how sounds load, how a playing channel reports its position and when it announces its
 * end. Most tests use the silent backend on a virtual clock: advancing the clock moves positions
 * and ends playback, while completion callbacks wait for FrameHooks::runAll, so a test can look
 * between the two. The last tests open SDL_mixer in real time and skip themselves when no audio
 * device opens. The clock and the sound system are shared by the whole process, so tests must put
 * them back for the next one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/sound/MixerSoundBackend.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/Clock.h"
#include "engine/util/Embedded.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"
#include "support/Wav.h"

namespace {

using engine::Clock;
using engine::FrameHooks;
using engine::Sound;
using engine::SoundSystem;

constexpr double kFrame = 1000.0 / 60.0;

// Starts each test with the silent backend and a clock that moves only when told, so positions can
// be compared exactly instead of within a timing tolerance.
class SilentSound : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::instance().reset();
    Clock::instance().setVirtual(true);
    SoundSystem::instance().useSilent();
  }
  void TearDown() override {
    SoundSystem::instance().shutdown();
    Clock::instance().reset();
  }
  // Plays n frames of the game loop. The clock moves first, so the hooks see the frame's new time
  // and report a sound that ended during it in that same frame.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      Clock::instance().advance(kFrame);
      FrameHooks::runAll(kFrame);
    }
  }
  // One second long; the expected positions and pass lengths below follow from that.
  std::shared_ptr<Sound> sound_ = Sound::fromWav(testsupport::wav(1000), "test");
};

TEST(SoundData, LengthComesFromTheWavHeaderAndBadBytesAreRefused) {
  EXPECT_NEAR(Sound::fromWav(testsupport::wav(1000), "a")->length(), 1000, 0.1);
  // At another rate and with two channels, the byte count alone would give the wrong length.
  EXPECT_NEAR(Sound::fromWav(testsupport::wav(250, 44100, 2), "b")->length(), 250, 0.1);
  const testsupport::QuietLog quiet;
  // The RIFF and WAVE tags are right, but the data stops inside the next chunk's name, so checking
  // the tags alone would not refuse it.
  const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'};
  EXPECT_EQ(Sound::fromWav(junk, "junk"), nullptr);
  EXPECT_EQ(Sound::fromEmbedded("art/sounds/nothing-here.wav"), nullptr);
}

TEST(SoundData, EmbeddedSoundsShareTheirBytes) {
  const auto wav = testsupport::wav(400);
  engine::Embedded::put("art/sounds/testShared.wav", wav);
  auto a = Sound::fromEmbedded("art/sounds/testShared.wav");
  auto b = Sound::fromEmbedded("art/sounds/testShared.wav");
  ASSERT_TRUE(a && b);
  // The two Sound objects may differ; what they must share is the one data object behind them.
  EXPECT_EQ(a->data(), b->data());
  EXPECT_EQ(a->data()->bytes().data(), engine::Embedded::find("art/sounds/testShared.wav").data())
      << "read where it is embedded, not copied";
  EXPECT_NEAR(a->length(), 400, 0.1);
  engine::Embedded::remove("art/sounds/testShared.wav");
}

TEST_F(SilentSound, PositionFollowsTheClockFromTheStartOffset) {
  auto ch = sound_->play(300, 1);
  EXPECT_DOUBLE_EQ(ch->position(), 300);
  Clock::instance().advance(250);
  EXPECT_DOUBLE_EQ(ch->position(), 550);
  EXPECT_TRUE(ch->playing());
}

TEST_F(SilentSound, LoopsReplayFromTheStartOffsetAndEndAfterTheLastPass) {
  // Three passes of 700 ms each (300..1000); the fourth would start at 2100 ms.
  auto ch = sound_->play(300, 3);
  int completions = 0;
  ch->setOnComplete([&] { ++completions; });
  // 800 ms is one pass of 700 plus 100 into the second, and each pass begins at 300, hence
  // position 400.
  Clock::instance().advance(700 + 100);
  EXPECT_DOUBLE_EQ(ch->position(), 400);  // second pass, 100 ms in
  // Brings the total to 2099 ms, one short of the end of the third pass.
  Clock::instance().advance(2100 - 800 - 1);
  FrameHooks::runAll(kFrame);
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(completions, 0);
  Clock::instance().advance(2);
  // The clock alone ends the playing state, at 2101 ms; the callback still waits for the frame
  // hooks.
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(completions, 0) << "completion comes on the frame loop";
  FrameHooks::runAll(kFrame);
  EXPECT_EQ(completions, 1);
  // After the last pass the position rests at the sound's length rather than going back to the
  // start offset.
  EXPECT_DOUBLE_EQ(ch->position(), 1000);
  frames(10);
  EXPECT_EQ(completions, 1);
  // A finished channel leaves the active count even though the test still holds a pointer to it.
  EXPECT_EQ(SoundSystem::instance().activeChannels(), 0u);
}

TEST_F(SilentSound, ZeroAndOneLoopPlayOnceAndHugeCountsKeepPlaying) {
  struct Case {
    int loops;
    bool playingAfter1100;
  };
  // 1100 ms lies past one pass and inside a second. The two huge counts, multiplied by 1000 ms,
  // exceed 32 bits, so a total length kept in an int would overflow.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{2147483647, true}, Case{9999999, true}}) {
    auto ch = sound_->play(0, c.loops);
    Clock::instance().advance(1100);
    FrameHooks::runAll(kFrame);
    EXPECT_EQ(ch->playing(), c.playingAfter1100) << c.loops;
    ch->stop();
  }
}

TEST_F(SilentSound, StopFreezesThePositionAndReportsNoCompletion) {
  auto ch = sound_->play(0, 1);
  bool completed = false;
  ch->setOnComplete([&] { completed = true; });
  // 30 frames are 500 ms, halfway through the sound.
  frames(30);
  const double at = ch->position();
  EXPECT_NEAR(at, 30 * kFrame, 1e-6);
  ch->stop();
  EXPECT_FALSE(ch->playing());
  // Two more seconds carry the clock past where the sound would have ended, so a stopped channel
  // that still followed it would move or complete here.
  frames(120);
  EXPECT_DOUBLE_EQ(ch->position(), at);
  EXPECT_FALSE(completed);
  ch->stop();  // a second stop is harmless
}

TEST_F(SilentSound, TheRunTickRestartPatternLoopsTheMusicSeamlessly) {
  // The run's music is stopped and replayed from 300 ms once it reaches length - 300 ms.
  auto ch = sound_->play(0, 2147483647);
  int restarts = 0;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    if (ch->position() >= sound_->length() - 300) {
      ch->stop();
      ch = sound_->play(300, 2147483647);
      ++restarts;
    }
  }
  // 5000 ms: the first restart after 700 ms, then one every 400 ms.
  EXPECT_GE(restarts, 11);
  // The position reaches 700 at frame 42, then every 24 frames, making the eleventh restart frame
  // 282 of 300. Even if rounding delays each restart by a frame, the eleventh comes at frame 43 +
  // 10 * 25 = 293.
  EXPECT_LE(restarts, 12);
  EXPECT_EQ(SoundSystem::instance().activeChannels(), 1u);
}

TEST_F(SilentSound, StartOffsetPastTheEndCompletesAtOnce) {
  auto ch = sound_->play(5000, 3);
  bool completed = false;
  // Attached after the sound is already over, yet still called, because completion is delivered by
  // the next run of the hooks and not inside play().
  ch->setOnComplete([&] { completed = true; });
  EXPECT_FALSE(ch->playing());
  FrameHooks::runAll(kFrame);
  EXPECT_TRUE(completed);
}

TEST_F(SilentSound, AnUnsetOrNegativeStartPlaysFromTheBeginning) {
  // NaN needs its own case: it is not less than zero, so a check for negative starts alone would
  // let it through and make every position NaN.
  for (double start : {std::numeric_limits<double>::quiet_NaN(), -50.0}) {
    auto ch = sound_->play(start, 1);
    Clock::instance().advance(100);
    EXPECT_DOUBLE_EQ(ch->position(), 100) << start;
    ch->stop();
  }
}

TEST_F(SilentSound, VolumeIsKeptOnTheChannel) {
  auto ch = sound_->play(0, 1, {0.5, -1});
  EXPECT_DOUBLE_EQ(ch->soundTransform().volume, 0.5);
  ch->setSoundTransform({0, 0});
  EXPECT_DOUBLE_EQ(ch->soundTransform().volume, 0);
  EXPECT_TRUE(ch->playing()) << "volume 0 keeps the channel playing";
}

TEST(MixerSound, PlaysOnTheDummyDriverOrFallsBackWithOneLogLine) {
  Clock::instance().reset();
  // Drops earlier log lines, so the count below covers only this attempt to open the device.
  engine::Log::clearRecent();
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the test runs on the dummy device unless told otherwise
  auto& sys = SoundSystem::instance();
  if (!sys.useMixer()) {
    EXPECT_EQ(engine::Log::countContaining("sound: no audio device"), 1u);
    EXPECT_STREQ(sys.backendName(), "silent");
    GTEST_SKIP() << "no audio device here";
  }
  EXPECT_STREQ(sys.backendName(), "SDL_mixer");
  auto sound = Sound::fromWav(testsupport::wav(300), "mixer");
  auto whole = sound->play(0, 1);
  auto tail = sound->play(200, 1);  // plays a view chunk over the last 100 ms
  std::vector<std::shared_ptr<engine::SoundChannel>> many;
  for (int i = 0; i < 40; ++i) many.push_back(sound->play(0, 1, {0.1, 0.5}));  // more than 16 voices
  bool wholeDone = false, tailDone = false;
  whole->setOnComplete([&] { wholeDone = true; });
  tail->setOnComplete([&] { tailDone = true; });
  EXPECT_TRUE(whole->playing());
  EXPECT_TRUE(tail->playing());
  EXPECT_TRUE(many.back()->playing());
  const auto t0 = std::chrono::steady_clock::now();
  double tailEndMs = -1;
  double wholeEndMs = -1;
  // The time limit turns a completion that never comes into a failed expectation instead of a
  // hang.
  while (!wholeDone && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FrameHooks::runAll(kFrame);
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Records only the first pass on which the tail is seen finished; -1 means not yet, which the
    // check after the loop relies on.
    if (tailDone && tailEndMs < 0) tailEndMs = now;
    if (wholeDone) wholeEndMs = now;
  }
  EXPECT_TRUE(wholeDone);
  EXPECT_TRUE(tailDone);
  EXPECT_GT(tailEndMs, 0);
  // Measured against the whole sound on the same device clock, so a busy machine can't fail it.
  EXPECT_LT(tailEndMs, wholeEndMs) << "the start offset shortens the play";
  EXPECT_DOUBLE_EQ(whole->position(), 300);
  // A long loop keeps playing until stopped.
  auto loop = sound->play(0, 9999999);
  // Longer than one 300 ms pass, so the sound must have repeated to be playing still.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  FrameHooks::runAll(kFrame);
  EXPECT_TRUE(loop->playing());
  loop->stop();
  EXPECT_FALSE(loop->playing());
  sys.shutdown();
}

TEST(MixerSound, PlaysStoredSamplesInPlaceAndConvertsOnlyOtherFormats) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto mixer = engine::MixerSoundBackend::open(error);
  if (!mixer) GTEST_SKIP() << "no audio device here: " << error;
  const struct {
    const char* what;
    std::vector<uint8_t> wav;
    bool inPlace;
  } cases[] = {{"stored format", testsupport::wav(300), true},
               {"44.1 kHz stereo", testsupport::wav(300, 44100, 2), false}};
  for (const auto& c : cases) {
    const auto data = engine::SoundData::fromWav(c.wav, c.what);
    ASSERT_TRUE(data) << c.what;
    const auto chunk = mixer->chunkFor(*data);
    ASSERT_TRUE(chunk) << c.what;
    // Compares addresses, not contents: a sound already in the mixer's format must be played from
    // its own samples, and a converted one must have a separate buffer.
    EXPECT_EQ(chunk->abuf == data->samples().data(), c.inPlace) << c.what;
    // 300 ms in the mixer's format either way: 22050 frames a second of one 16-bit sample.
    EXPECT_NEAR(double(chunk->alen), 0.3 * engine::MixerSoundBackend::kRate * 2, 4) << c.what;
    // Asking again must return the same chunk, so repeated plays do not convert the sound each
    // time.
    EXPECT_EQ(mixer->chunkFor(*data), chunk) << c.what << ": made once";
  }
}

}  // namespace
