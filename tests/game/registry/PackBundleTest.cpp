// The generated art bundle against the registry: every pack loads through the manager the game
// uses for it, and every picture and clip the art manifest gives for it is there to fetch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "AssetResource/AssetPackCatalogue.h"
#include "Assets.h"
#include "Manifest.h"
#include "engine/assets/BitmapFont.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/Log.h"
#include "support/Frames.h"
#include "support/QuietLog.h"

namespace fw {
namespace {

const artgen::Manifest& manifest() {
  static const artgen::Manifest m = [] {
    const char* source = std::getenv("FW_SOURCE_DIR");
    return artgen::Manifest::load(std::string(source ? source : ".") + "/art");
  }();
  return m;
}

// Queues the pack the way the game does and answers the manager it went to.
AssetPackManager* queueAsTheGameDoes(const AssetPack& pack) {
  const std::string_view cls = pack.className;
  const auto number = [&](size_t from) { return std::atoi(std::string(cls.substr(from)).c_str()); };
  if (cls.starts_with("Bg1")) {
    Assets::prepareBackGroundTexture(number(3));
    return Assets::mAssetMonMgr.get();
  }
  if (cls == "BgInfinite") {
    Assets::prepareBackGroundTexture(21);
    return Assets::mAssetMonMgr.get();
  }
  if (cls == "enemy01" || cls == "BossCommon") {  // run start queues these for every run
    Assets::mAssetMonMgr->enqueuePack(pack);
    return Assets::mAssetMonMgr.get();
  }
  if (cls.starts_with("enemy")) {
    Assets::prepareMonsterTexture(number(5));
    return Assets::mAssetMonMgr.get();
  }
  if (cls.starts_with("Boss")) {
    Assets::prepareMonsterTexture(number(4));
    return Assets::mAssetMonMgr.get();
  }
  if (cls.starts_with("Car")) {
    Assets::prepareCarTexture(99 + number(3));
    return Assets::mAssetCarMgr.get();
  }
  if (cls.starts_with("Stagemap")) {
    Assets::prepareStageMapTexture(number(8) - 1);
    return Assets::mAssetStageMap.get();
  }
  if (cls == "EmbededAssets_InGame") {
    Assets::prepareInGameTexture();
    return Assets::mAssetMgr.get();
  }
  if (cls == "EmbededAssets_Logo") {
    Assets::prepareLogoTexture();
    return Assets::mAssetLogo.get();
  }
  if (cls == "EmbededAssets_Titlemenu") {
    Assets::prepareStoreSound(true);
    return Assets::mAssetTitleMenuMgr.get();
  }
  static const std::map<std::string_view, AssetPackManager*> direct = {
      {"Pat", Assets::mAssetPatMgr.get()},
      {"Embeded_ItemExplain", Assets::mAssetsItemExplain.get()},
      {"Embeded_", Assets::mAssetsGlobal.get()},
      {"EmbededAssets_Setting", Assets::mAssetPlayerStatMgr.get()},
      {"PlayerStat", Assets::mAssetPlayerStatMgr.get()},
      {"EmbededAssets_provisionInfo", Assets::mAssetsProvision.get()},
      {"EmbededAssets_Bomulsum", Assets::mAssetBomulsum.get()}};
  // The longest matching class prefix decides.
  AssetPackManager* manager = nullptr;
  size_t best = 0;
  for (const auto& [prefix, m] : direct) {
    if (cls.starts_with(prefix) && prefix.size() > best) {
      manager = m;
      best = prefix.size();
    }
  }
  if (manager != nullptr) manager->enqueuePack(pack);
  return manager;
}

void loadAll(AssetPackManager& manager) {
  bool done = false;
  manager.loadQueue([&done](double ratio) { done = done || ratio >= 1.0; });
  for (int i = 0; i < 100 && !done; ++i) testsupport::runFrames(1);
  ASSERT_TRUE(done) << manager.name();
}

class ArtBundle : public testsupport::QuietLogTest {};

TEST_F(ArtBundle, EveryPackLoadsThroughItsManagerWithEveryNameTheManifestGivesIt) {
  std::map<std::string, const artgen::Sheet*> sheets;
  for (const artgen::Sheet& s : manifest().sheets)
    if (s.dir == "packs") sheets[s.name] = &s;
  for (const AssetPack* pack : AssetPackCatalogue::all()) {
    SCOPED_TRACE(pack->className);
    const auto it = sheets.find(std::string(pack->name));
    ASSERT_NE(it, sheets.end()) << "the manifest draws no pack " << pack->name;
    const artgen::Sheet& sheet = *it->second;
    EXPECT_EQ(sheet.single, !pack->atlas);
    AssetPackManager* manager = queueAsTheGameDoes(*pack);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->numQueuedAssets(), 1u);
    loadAll(*manager);
    if (pack->atlas) {
      EXPECT_NE(manager->getTextureAtlas(pack->name), nullptr);
    }
    for (const artgen::Image& image : sheet.images) {
      const auto texture = manager->getTexture(image.name);
      EXPECT_NE(texture->data(), nullptr) << image.name;
      if (texture->data()) {
        EXPECT_EQ(texture->width(), image.width) << image.name;
        EXPECT_EQ(texture->height(), image.height) << image.name;
      }
    }
    for (const artgen::Clip& clip : sheet.clips) {
      EXPECT_EQ(manager->getTextures(clip.prefix).size(), clip.frameNames.size() + clip.catches.size()) << clip.prefix;
      for (const std::string& also : clip.alsoPrefixes)
        EXPECT_EQ(manager->getTextures(also).size(), clip.frameNames.size() + clip.catches.size()) << also;
    }
    manager->purge();
  }
  Assets::vecCreateMonType.clear();
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  EXPECT_EQ(engine::Log::countContaining("not embedded"), 0u);
}

TEST_F(ArtBundle, TheSharedAtlasesAndFontsHoldWhatTheManifestGivesThem) {
  const std::map<std::string, std::function<std::shared_ptr<RegistryAtlas>()>> atlases = {
      {"CoinUI", Assets::getAtlasGameCoinUI},       {"PlayerCar0", [] { return Assets::getAtlasPlayerCar(); }},
      {"BgBuilding", Assets::getAtlasBgBuilding},   {"Enemy", Assets::getAtlasEnemy},
      {"EffectSpark", Assets::getAtlasEffectSpark}, {"TurnelIn1", Assets::getAtlasTurnelIn1},
      {"GranadeBomb", Assets::getAtlasGranadeBomb}, {"MissileBomb", Assets::getAtlasMissileBomb},
      {"Tutorial", Assets::getAtlasTutorial},       {"ItemBox", Assets::getAtlasItemBox}};
  size_t seen = 0;
  for (const artgen::Sheet& sheet : manifest().sheets) {
    if (sheet.dir != "atlases") continue;
    SCOPED_TRACE(sheet.name);
    const auto getter = atlases.find(sheet.name);
    ASSERT_NE(getter, atlases.end()) << "no getter serves the atlas " << sheet.name;
    ++seen;
    const auto atlas = getter->second();
    for (const artgen::Image& image : sheet.images) EXPECT_NE(atlas->getTexture(image.name)->data(), nullptr);
    for (const artgen::Clip& clip : sheet.clips)
      EXPECT_EQ(atlas->getTextures(clip.prefix).size(), clip.frameNames.size() + clip.catches.size()) << clip.prefix;
  }
  EXPECT_EQ(seen, atlases.size());
  for (const auto& get : {Assets::getCoinNumberFont, Assets::getFont2, Assets::getTurnelNumberFont,
                          Assets::getComboNumberFont, Assets::getSpinFont, Assets::getDigitNumFont, Assets::getStatFont,
                          Assets::getClearFont, Assets::getredFont, Assets::getLaptimeFont}) {
    const auto font = get();
    EXPECT_NE(font->glyph('0'), nullptr) << font->name();
  }
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  EXPECT_EQ(engine::Log::countContaining("not embedded"), 0u);
}

TEST_F(ArtBundle, EverySoundOfTheRegistrysSetsIsEmbedded) {
  engine::SoundSystem::instance().useSilent();
  Assets::prepareInGameSounds();
  Assets::prepareStoreSound();
  Assets::prepareMainMenuSound();
  Assets::prepareLogoSound();
  for (const char* name : {"BGM",          "Brazil",     "infiniteBGM",      "Coin",
                           "Coin0",        "Coin5",      "Handle",           "engin1",
                           "engin3",       "engin4",     "turnelengine",     "turnelcurve",
                           "enemyGranade", "subMachine", "gachaOpen",        "mapmusic",
                           "mapmusic2",    "buySelect",  "bankCoinloadage2", "mainstreet",
                           "bombsd",       "logo"})
    EXPECT_NE(Assets::getSound(name), nullptr) << name;
  EXPECT_EQ(engine::Log::countContaining("missing embedded sound"), 0u);
}

}  // namespace
}  // namespace fw
