// The sound registry: sets prepared and released by name, the mute that yields nothing, the channels.
#include <stdexcept>

#include "RegistryFixture.h"
#include "engine/sound/Sound.h"

namespace fw::registrytest {
namespace {

// All three sets are prepared first because the table mixes names from each, and a name whose set
// is not registered yields null.
TEST_F(Registry, NamesAreBoundToTheirEmbeddedSoundsAndTheSecondGarageMusicToTheEndlessOne) {
  Assets::prepareInGameSounds();
  Assets::prepareStoreSound();
  Assets::prepareMainMenuSound();
  struct Case {
    const char* name;
    const char* embedded;
  };
  for (const Case& c :
       {Case{"BGM", "BGM"}, Case{"Coin5", "Coin5"}, Case{"engin4", "engin4"}, Case{"turnelengine", "turnelengine"},
        Case{"infiniteBGM", "infiniteBGM"}, Case{"mapmusic2", "infiniteBGM"}, Case{"gachaOpen", "gachaOpen"},
        Case{"buySelect", "buySelect"}, Case{"bombsd", "bombsd"}}) {
    const auto sound = Assets::getSound(c.name);
    ASSERT_NE(sound, nullptr) << c.name;
    // The name() of a sound carries the path of its embedded file, not the name it was asked for:
    // "mapmusic2" must report "art/sounds/infiniteBGM.wav".
    EXPECT_EQ(sound->name(), "art/sounds/" + std::string(c.embedded) + ".wav") << c.name;
  }
  // The garage's second music is the endless stage's music.
  EXPECT_EQ(Assets::getSound("mapmusic2")->data(), Assets::getSound("infiniteBGM")->data());
  // Equal data but different objects: the second name has a sound of its own and is not another
  // pointer to the first.
  EXPECT_NE(Assets::getSound("mapmusic2"), Assets::getSound("infiniteBGM"));
}

TEST_F(Registry, AMutedRegistryYieldsNothingButStillKnowsTheLengths) {
  Assets::prepareStoreSound();
  // Read before the mute goes on, so that the muted answer below has something to be compared
  // with.
  const double length = Assets::getSoundLength("buySelect");
  EXPECT_DOUBLE_EQ(length, 200);  // the stand-in is 200 ms long
  Assets::mute = true;
  EXPECT_EQ(Assets::getSound("buySelect"), nullptr);
  EXPECT_EQ(Assets::getSoundLength("buySelect"), length);
  // No prepare call follows, so the sound returned next shows that muting blocks the lookup and
  // leaves the registration in place.
  Assets::mute = false;
  EXPECT_NE(Assets::getSound("buySelect"), nullptr);
}

TEST_F(Registry, TheRunsSoundsComeWithEachRunStartAndGoWithItsEnd) {
  Assets::prepareInGameSounds();
  // This pointer is the yardstick for the rest of the test: equal after a repeated prepare,
  // different once a release and a new prepare have registered a fresh sound.
  const auto bgm = Assets::getSound("BGM");
  ASSERT_NE(bgm, nullptr);
  // A second preparation without a release keeps the sounds already registered.
  Assets::prepareInGameSounds();
  EXPECT_EQ(Assets::getSound("BGM"), bgm);
  Assets::releaseInGameSounds2();
  EXPECT_EQ(Assets::getSound("BGM"), nullptr);
  EXPECT_EQ(Assets::getSound("enemyGranade"), nullptr);
  Assets::prepareInGameSounds();
  EXPECT_NE(Assets::getSound("BGM"), nullptr);
  EXPECT_NE(Assets::getSound("BGM"), bgm);
  EXPECT_NE(Assets::getSound("enemyGranade"), nullptr);
}

// Both sets use "gachaOpen", and a release removes its names without asking whether another set
// still needs them. The run's own sounds, such as "BGM" and "jump", stay.
TEST_F(Registry, ReleasingTheStoreSetDuringARunTakesTheSharedBoxSoundFromTheRunToo) {
  Assets::prepareStoreSound();
  Assets::prepareInGameSounds();
  ASSERT_NE(Assets::getSound("gachaOpen"), nullptr);
  Assets::releaseStoreSound();
  EXPECT_EQ(Assets::getSound("gachaOpen"), nullptr);
  EXPECT_EQ(Assets::getSound("buySelect"), nullptr);
  EXPECT_NE(Assets::getSound("BGM"), nullptr);
  EXPECT_NE(Assets::getSound("jump"), nullptr);
}

TEST_F(Registry, TitleAndLogoSetsComeAndGoByName) {
  EXPECT_EQ(Assets::getSound("logo"), nullptr);
  Assets::prepareMainMenuSound();
  EXPECT_NE(Assets::getSound("mainstreet"), nullptr);
  Assets::releaseMainMenuSound();
  EXPECT_EQ(Assets::getSound("mainstreet"), nullptr);
  EXPECT_EQ(Assets::getSound("bombsd"), nullptr);
  Assets::prepareLogoSound();
  EXPECT_NE(Assets::getSound("logo"), nullptr);
  // Unlike the store and menu releases, this one is told which sound to remove.
  Assets::releaseLogoSound("logo");
  EXPECT_EQ(Assets::getSound("logo"), nullptr);
}

// getSound answers an unknown name with null, but getSoundLength throws, so a caller must have the
// sound's set prepared before asking for its length.
TEST_F(Registry, TheLengthOfAnUnregisteredSoundIsAnArgumentError) {
  try {
    Assets::getSoundLength("BGM");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // The name is joined straight onto the message, with no space or colon between them.
    EXPECT_STREQ(e.what(), "sound not foundBGM");
  }
}

TEST_F(Registry, SoundOffSilencesTenChannelsAndLeavesTheMissileAndHpWarningChannels) {
  Assets::prepareInGameSounds();
  const auto sound = Assets::getSound("engin1");
  // Pointers to the static channel variables themselves, so the loops below can fill, check and
  // clear the registry's own fields rather than copies.
  std::vector<std::shared_ptr<engine::SoundChannel>*> muted = {
      &Assets::soundCH,          &Assets::soundCH1,       &Assets::soundCH2,
      &Assets::soundCH3,         &Assets::soundCH4,       &Assets::soundMainStreet,
      &Assets::soundCH_Mapmusic, &Assets::soundCH_BGMETC, &Assets::sound_turnelEngine,
      &Assets::g_tempSoundCH};
  for (auto* ch : muted) *ch = sound->play(0, 99);
  Assets::soundCH1 = nullptr;  // nothing assigns it: skipped where absent
  // 0.7 and 0.4 differ from both the 0.0 of SoundOff and the 1.0 of SoundOn, so a change by either
  // call would show.
  Assets::soundCH_EnemyMissile = sound->play(0, 99, engine::SoundTransform{0.7});
  Assets::soundCH_HPwarning = sound->play(0, 99, engine::SoundTransform{0.4});
  Assets::SoundOff();
  for (auto* ch : muted)
    if (*ch) {
      EXPECT_EQ((*ch)->soundTransform().volume, 0.0);
    }
  EXPECT_EQ(Assets::soundCH_EnemyMissile->soundTransform().volume, 0.7);
  EXPECT_EQ(Assets::soundCH_HPwarning->soundTransform().volume, 0.4);
  // Silenced channels play on.
  EXPECT_TRUE(Assets::soundCH2->playing());
  Assets::SoundOn();
  for (auto* ch : muted)
    if (*ch) {
      EXPECT_EQ((*ch)->soundTransform().volume, 1.0);
    }
  EXPECT_EQ(Assets::soundCH1, nullptr);
  EXPECT_EQ(Assets::soundCH_EnemyMissile->soundTransform().volume, 0.7);
  // The channels are static and outlive the test, so they are emptied here to keep playing sounds
  // out of the next one.
  for (auto* ch : muted) *ch = nullptr;
  Assets::soundCH_EnemyMissile = nullptr;
  Assets::soundCH_HPwarning = nullptr;
}

}  // namespace
}  // namespace fw::registrytest
