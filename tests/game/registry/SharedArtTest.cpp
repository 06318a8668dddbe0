// The registry's shared atlases and fonts are built once; the run teardown empties the stage's art.
#include <functional>

#include "RegistryFixture.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/util/Embedded.h"

namespace fw::registrytest {
namespace {

// Pairs the file stem with the getter that builds the atlas from it; the stem is also the prefix
// of the sub-image names the fixture embeds.
struct AtlasCase {
  const char* stem;
  std::function<std::shared_ptr<RegistryAtlas>()> get;
};

// Builds each atlas, takes its files away and asks again: only an atlas that was kept can then be
// answered.
TEST_F(Registry, EachSharedAtlasIsBuiltOnceAndKeptEvenWhenItsFilesAreGone) {
  for (const AtlasCase& c :
       {AtlasCase{"CoinUI", Assets::getAtlasGameCoinUI},
        AtlasCase{"PlayerCar0", [] { return Assets::getAtlasPlayerCar(); }},
        AtlasCase{"BgBuilding", Assets::getAtlasBgBuilding}, AtlasCase{"Enemy", Assets::getAtlasEnemy},
        AtlasCase{"EffectSpark", Assets::getAtlasEffectSpark}, AtlasCase{"TurnelIn1", Assets::getAtlasTurnelIn1},
        AtlasCase{"GranadeBomb", Assets::getAtlasGranadeBomb}, AtlasCase{"MissileBomb", Assets::getAtlasMissileBomb},
        AtlasCase{"Tutorial", Assets::getAtlasTutorial}, AtlasCase{"ItemBox", Assets::getAtlasItemBox}}) {
    const auto first = c.get();
    ASSERT_NE(first, nullptr) << c.stem;
    EXPECT_NE(first->getTexture(std::string(c.stem) + " a")->data(), nullptr) << c.stem;
    // The fixture embeds two names for each stem, "<stem> a" and "<stem> b", and the stem as
    // prefix must find both.
    EXPECT_EQ(first->getTextures(c.stem).size(), 2u) << c.stem;
    // The atlas picture goes through the registry's texture cache.
    EXPECT_EQ(first->texture(), Assets::getTexture("AtlasTexture" + std::string(c.stem))) << c.stem;
    const std::string file = "art/atlases/" + std::string(c.stem);
    const auto png = engine::Embedded::find(file + ".png");
    const std::string xml = engine::Embedded::text(file + ".xml");
    // Copied before the removal, so the bytes to put back do not depend on the store still holding
    // them.
    const std::vector<uint8_t> pngCopy(png.begin(), png.end());
    engine::Embedded::remove(file + ".png");
    engine::Embedded::remove(file + ".xml");
    // The same pointer is expected, not just an equal atlas.
    EXPECT_EQ(c.get(), first) << c.stem;
    // The fixture fills the store once for the whole process, so without this the later tests
    // would find no atlas files.
    engine::Embedded::put(file + ".png", pngCopy);
    engine::Embedded::put(file + ".xml", xml);
  }
  // Shows that the second calls did not even look for the removed files.
  EXPECT_EQ(logged("not embedded"), 0u);
}

// The car number does not select an atlas: no number, 0, 5 and 114 lead to the same object.
TEST_F(Registry, OnePlayerCarAtlasServesEveryCar) {
  EXPECT_EQ(Assets::getAtlasPlayerCar(5), Assets::getAtlasPlayerCar());
  EXPECT_EQ(Assets::getAtlasPlayerCar(114), Assets::getAtlasPlayerCar(0));
}

TEST_F(Registry, ASharedAtlasAskedForANameItLacksLogsOnceAndYieldsAnEmptyImage) {
  const auto atlas = Assets::getAtlasEffectSpark();
  // Asked twice on purpose: the second request must not add a line to the log. The answer is an
  // empty texture, never null, so callers can use it without a check.
  const auto a = atlas->getTexture("atlas-missing-name");
  atlas->getTexture("atlas-missing-name");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 0);
  EXPECT_EQ(logged("missing texture atlas-missing-name"), 1u);
  const auto frames = atlas->getTextures("atlas-missing-clip");
  // An unknown clip gives a list with one entry rather than an empty list, so code that takes the
  // first frame still finds one.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(logged("missing texture atlas-missing-clip"), 1u);
  // An image made from it is simply empty.
  const auto image = std::make_shared<engine::Image>(a);
  EXPECT_EQ(image->width(), 0);
}

TEST_F(Registry, TheTextureCacheGivesOneTextureAPictureNameWhicheverGetterMadeIt) {
  // The ATF getter runs first here, so the plain getter has to find its texture in the shared
  // cache under the same name.
  const auto atf = Assets::getTextureAtf("AtlasTextureTutorial");
  EXPECT_EQ(Assets::getTexture("AtlasTextureTutorial"), atf);
  EXPECT_EQ(Assets::getTextureAtf("AtlasTextureTutorial"), atf);
  // A picture the registry does not embed is a programming error: logged once, drawn as nothing.
  const auto none = Assets::getTexture("AtlasTextureNoSuchPicture");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->data(), nullptr);
  // The empty texture is cached too, and that keeps the second request from logging again.
  EXPECT_EQ(Assets::getTexture("AtlasTextureNoSuchPicture"), none);
  EXPECT_EQ(logged("missing texture AtlasTextureNoSuchPicture"), 1u);
}

// The field is held by address, not by value: the list is built before the getters run, and a copy
// taken then would miss the font the getter stores.
struct FontCase {
  const char* stem;
  std::function<std::shared_ptr<engine::BitmapFont>()> get;
  const std::shared_ptr<engine::BitmapFont>* field;
};

TEST_F(Registry, EachFontIsBuiltOnceRegisteredUnderItsFaceAndKeptInItsField) {
  for (const FontCase& c : {FontCase{"coinNumber", Assets::getCoinNumberFont, &Assets::coinNumberFontBitmap},
                            FontCase{"Font2", Assets::getFont2, &Assets::Font2Bitmap},
                            FontCase{"TurnelNumber", Assets::getTurnelNumberFont, &Assets::TurnelNumberFontBitmap},
                            FontCase{"comboNumber", Assets::getComboNumberFont, &Assets::comboNumberFontBitmap},
                            FontCase{"spin", Assets::getSpinFont, &Assets::spinFontBitmap},
                            FontCase{"digitNum", Assets::getDigitNumFont, &Assets::digitNumFontBitmap},
                            FontCase{"stat", Assets::getStatFont, &Assets::statFontBitmap},
                            FontCase{"clear", Assets::getClearFont, &Assets::clearFontBitmap},
                            FontCase{"red", Assets::getredFont, &Assets::redFontBitmap},
                            FontCase{"laptime", Assets::getLaptimeFont, &Assets::laptimeFontBitmap}}) {
    // The getter must run before the field and the face lookup are checked, since it is what fills
    // both. The last check asks again and expects the same object.
    const auto font = c.get();
    ASSERT_NE(font, nullptr) << c.stem;
    EXPECT_EQ(font->name(), "face " + std::string(c.stem));
    EXPECT_EQ(engine::BitmapFont::find(font->name()), font) << c.stem;
    EXPECT_EQ(*c.field, font) << c.stem;
    EXPECT_NE(font->glyph('0'), nullptr) << c.stem;
    EXPECT_EQ(c.get(), font) << c.stem;
  }
}

// The play screen's four background images, as the screen would hand them to the registry.
class Teardown : public Registry {
 protected:
  // The base SetUp resets the registry, so it has to come before anything is prepared. Enemy 2 and
  // background 3 are loaded while enemy 5 is only queued, which gives the teardown both loaded and
  // waiting art to clear.
  void SetUp() override {
    Registry::SetUp();
    // Records each call with its argument in place of removing monsters, so the tests can check
    // how often and with what the hook was called.
    Assets::delAllMonster = [this](bool pool) { deleted.push_back(pool); };
    Assets::prepareMonsterTexture(2);
    Assets::prepareBackGroundTexture(3);
    load(*Assets::mAssetMonMgr);
    Assets::prepareMonsterTexture(5);  // still queued when the run ends
    Assets::prepareInGameSounds();
    Assets::prepareStoreSound();
  }
  // Expects exactly one hook call, with true, and neither loaded nor queued art on the stage
  // manager. "bg103" comes from background 3 and "enemy2" from monster 2. The sounds are released
  // selectively: "BGM" and "enemyGranade" go, "buyOk" stays.
  void expectStageArtAndRunSoundsGone() {
    EXPECT_EQ(deleted, std::vector<bool>{true});
    EXPECT_FALSE(Assets::mAssetMonMgr->hasTexture("bg103"));
    EXPECT_EQ(Assets::mAssetMonMgr->getTextureAtlas("enemy2"), nullptr);
    EXPECT_EQ(Assets::mAssetMonMgr->numQueuedAssets(), 0u);
    EXPECT_EQ(Assets::getSound("BGM"), nullptr);
    EXPECT_EQ(Assets::getSound("enemyGranade"), nullptr);
    EXPECT_NE(Assets::getSound("buyOk"), nullptr);
  }
  std::vector<bool> deleted;
  // The registry is given the addresses of these pointers, which is how the teardown can set the
  // owner's own variables to null.
  std::shared_ptr<engine::Image> ground1, ground2, ground3, ground4;
};

TEST_F(Teardown, DisposesAndDropsTheBackgroundImagesThatExist) {
  auto layer = std::make_shared<engine::Sprite>();
  // Only the first and third image exist; the second and fourth stay null, so the teardown also
  // has to step over empty entries between real ones.
  ground1 = std::make_shared<engine::Image>(Assets::mAssetMonMgr->getTexture("bg103"));
  ground3 = std::make_shared<engine::Image>(Assets::mAssetMonMgr->getTexture("bg103"));
  layer->addChild(ground1);
  layer->addChild(ground3);
  Assets::inGameBackGroundImages = {&ground1, &ground2, &ground3, &ground4};
  Assets::releaseInGameSounds();
  EXPECT_EQ(ground1, nullptr);
  EXPECT_EQ(ground3, nullptr);
  // The layer holds its own reference to each child, so nulling the pointers alone would leave the
  // images on it; they must be taken off their parent too.
  EXPECT_EQ(layer->numChildren(), 0);
  expectStageArtAndRunSoundsGone();
}

// All four addresses are registered but each points to a null image, as none has been created.
TEST_F(Teardown, WithoutBackgroundImagesStillEmptiesTheStageManagerAndReleasesTheSounds) {
  Assets::inGameBackGroundImages = {&ground1, &ground2, &ground3, &ground4};
  Assets::releaseInGameSounds();
  expectStageArtAndRunSoundsGone();
}

TEST_F(Teardown, BeforeThePlayScreenOrTheEnemyManagerExistItStillEmptiesTheStageManager) {
  // With no hook set, the teardown has to skip the call; invoking an empty std::function would
  // throw.
  Assets::delAllMonster = nullptr;
  Assets::releaseInGameSounds();
  // Nothing recorded a call this time, so the expected record is written by hand to let the shared
  // check run unchanged.
  deleted = {true};
  expectStageArtAndRunSoundsGone();
}

}  // namespace
}  // namespace fw::registrytest
