// The generated art bundle against the registry: every pack loads through the manager the game
// uses for it, and every picture and clip the art manifest gives for it is there to fetch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "AssetResource/AssetPackCatalogue.h"
#include "Assets.h"
#include "Manifest.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "support/Frames.h"
#include "support/QuietLog.h"

namespace fw {
namespace {

// Loaded on the first call and kept for the whole process, so pointers to its sheets, such as
// those the pack test below stores in a map, stay valid. FW_SOURCE_DIR names the source root; when
// it is unset the art is read from "./art", so the tests then have to run from the source root.
const artgen::Manifest& manifest() {
  static const artgen::Manifest m = [] {
    const char* source = std::getenv("FW_SOURCE_DIR");
    return artgen::Manifest::load(std::string(source ? source : ".") + "/art");
  }();
  return m;
}

// Queues the pack the way the game does and answers the manager it went to.
AssetPackManager* queueAsTheGameDoes(const AssetPack& pack) {
  // The branches run from special to general, and the first match returns. "enemy01" and
  // "BossCommon" have to be tested before the "enemy" and "Boss" prefixes, because there they
  // would be turned into a number and passed to prepareMonsterTexture: "BossCommon" would become
  // 0, since atoi finds no digits in "Common".
  const std::string_view cls = pack.className;
  // Reads the digits from the given position to the end. The piece is copied into a std::string
  // because a string_view need not end in the zero byte atoi looks for.
  const auto number = [&](size_t from) { return std::atoi(std::string(cls.substr(from)).c_str()); };
  // The number is what follows the three characters "Bg1", so a class "Bg103" asks for background
  // 3, not 103.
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
    // The class counts from 1 and the call from 100: "Car1" becomes 99 + 1 = 100.
    Assets::prepareCarTexture(99 + number(3));
    return Assets::mAssetCarMgr.get();
  }
  if (cls.starts_with("Stagemap")) {
    // Stage maps are asked for from zero, so "Stagemap1" becomes 0.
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
    // This pack has no prepare call of its own here; it is queued by the store sound call when
    // that is given true.
    Assets::prepareStoreSound(true);
    return Assets::mAssetTitleMenuMgr.get();
  }
  // These classes have no prepare call to go through, so the pack is queued on its manager
  // directly. The pointers are taken once, the first time control gets here, so the table holds
  // only while the registry keeps the same manager objects.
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
  // A class starting with "Embeded_ItemExplain" matches both "Embeded_" (8 characters) and
  // "Embeded_ItemExplain" (19), and the longer one has to win, or the item explanations would go
  // to the global manager. Comparing lengths makes the result independent of the map's order.
  size_t best = 0;
  for (const auto& [prefix, m] : direct) {
    if (cls.starts_with(prefix) && prefix.size() > best) {
      manager = m;
      best = prefix.size();
    }
  }
  // A class that no prefix matches queues nothing and answers null, which the callers assert
  // against; a new kind of pack therefore needs a branch or an entry here.
  if (manager != nullptr) manager->enqueuePack(pack);
  return manager;
}

// Progress arrives through the callback while frames run, so the loop steps one frame at a time
// until a ratio of 1 has been seen. The flag latches: a later, lower ratio does not clear it. The
// limit of 100 frames turns a stalled load into a failure instead of a hang.
void loadAll(AssetPackManager& manager) {
  bool done = false;
  manager.loadQueue([&done](double ratio) { done = done || ratio >= 1.0; });
  for (int i = 0; i < 100 && !done; ++i) testsupport::runFrames(1);
  ASSERT_TRUE(done) << manager.name();
}

class ArtBundle : public testsupport::QuietLogTest {};

// Takes the packs one at a time: find the sheet, queue, load, compare, purge. Sizes are compared
// as well as presence, so a picture packed with the wrong dimensions fails too.
TEST_F(ArtBundle, EveryPackLoadsThroughItsManagerWithEveryNameTheManifestGivesIt) {
  std::map<std::string, const artgen::Sheet*> sheets;
  // Only the pack sheets are indexed; the manifest also lists the shared atlases, which have a
  // test of their own below.
  for (const artgen::Sheet& s : manifest().sheets)
    if (s.dir == "packs") sheets[s.name] = &s;
  for (const AssetPack* pack : AssetPackCatalogue::all()) {
    SCOPED_TRACE(pack->className);
    const auto it = sheets.find(std::string(pack->name));
    ASSERT_NE(it, sheets.end()) << "the manifest draws no pack " << pack->name;
    const artgen::Sheet& sheet = *it->second;
    // A single sheet is one plain picture, so it must be exactly the packs without an atlas that
    // are marked so.
    EXPECT_EQ(sheet.single, !pack->atlas);
    AssetPackManager* manager = queueAsTheGameDoes(*pack);
    ASSERT_NE(manager, nullptr);
    // Exactly one shows that the prepare call reached the manager named for it, and that it queued
    // nothing beside this pack.
    ASSERT_EQ(manager->numQueuedAssets(), 1u);
    loadAll(*manager);
    if (pack->atlas) {
      EXPECT_NE(manager->getTextureAtlas(pack->name), nullptr);
    }
    for (const artgen::Image& image : sheet.images) {
      // The result is dereferenced at once: the check relies on a name that is not there coming
      // back as a texture without data rather than as a null pointer.
      const auto texture = manager->getTexture(image.name);
      EXPECT_NE(texture->data(), nullptr) << image.name;
      if (texture->data()) {
        EXPECT_EQ(texture->width(), image.width) << image.name;
        EXPECT_EQ(texture->height(), image.height) << image.name;
      }
    }
    for (const artgen::Clip& clip : sheet.clips) {
      // A lookup by prefix is expected to find the clip's own frames and also the other pictures
      // the manifest records as its catches: with 6 frames and 1 catch the list must hold 7.
      EXPECT_EQ(manager->getTextures(clip.prefix).size(), clip.frameNames.size() + clip.catches.size()) << clip.prefix;
      for (const std::string& also : clip.alsoPrefixes)
        EXPECT_EQ(manager->getTextures(also).size(), clip.frameNames.size() + clip.catches.size()) << also;
    }
    // Several packs share a manager, so it is emptied before the next one; otherwise the queue
    // count and the name lookups could be answered by an earlier pack.
    manager->purge();
  }
  // This list is static registry state that outlives the test, so it is emptied for the tests that
  // follow.
  Assets::vecCreateMonType.clear();
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  EXPECT_EQ(engine::Log::countContaining("not embedded"), 0u);
}

// The ten shared atlases by stem, each with the getter the game builds it through.
std::map<std::string, std::function<std::shared_ptr<RegistryAtlas>()>> sharedAtlasGetters() {
  // The keys must equal the manifest's sheet names. getAtlasPlayerCar is wrapped in a lambda
  // because it takes a car number with a default, and a std::function without parameters cannot
  // supply default arguments.
  return {{"CoinUI", Assets::getAtlasGameCoinUI},       {"PlayerCar0", [] { return Assets::getAtlasPlayerCar(); }},
          {"BgBuilding", Assets::getAtlasBgBuilding},   {"Enemy", Assets::getAtlasEnemy},
          {"EffectSpark", Assets::getAtlasEffectSpark}, {"TurnelIn1", Assets::getAtlasTurnelIn1},
          {"GranadeBomb", Assets::getAtlasGranadeBomb}, {"MissileBomb", Assets::getAtlasMissileBomb},
          {"Tutorial", Assets::getAtlasTutorial},       {"ItemBox", Assets::getAtlasItemBox}};
}

// Goes from the manifest to the getters, and the count at the end closes the other direction.
TEST_F(ArtBundle, TheSharedAtlasesAndFontsHoldWhatTheManifestGivesThem) {
  const auto atlases = sharedAtlasGetters();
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
  // Each sheet counted above has a getter, so with sheet names used once, equal numbers mean that
  // no getter is left without a sheet.
  EXPECT_EQ(seen, atlases.size());
  for (const auto& get : {Assets::getCoinNumberFont, Assets::getFont2, Assets::getTurnelNumberFont,
                          Assets::getComboNumberFont, Assets::getSpinFont, Assets::getDigitNumFont, Assets::getStatFont,
                          Assets::getClearFont, Assets::getredFont, Assets::getLaptimeFont}) {
    const auto font = get();
    // The digit 0 serves as the probe for a font that really loaded its glyphs.
    EXPECT_NE(font->glyph('0'), nullptr) << font->name();
  }
  // The counts above cannot show everything: a shared atlas answers an unknown clip with one empty
  // frame, so a clip of one picture would still have the right size. The log line gives it away.
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
  EXPECT_EQ(engine::Log::countContaining("not embedded"), 0u);
}

// ---- the player's language

// The embedded files of a pack or shared atlas (all its languages) whose picture holds exactly the
// pixels that were loaded: the stem the game chose.
std::string loadedStem(const std::string& dir, std::string_view name, engine::TextureData& loaded) {
  loaded.usePixels();  // pictures decode on their first use
  // The plain name is tried first, then the "@" variants. If two files hold the same pixels, the
  // earlier one in this list is answered.
  std::vector<std::string> stems{std::string(name)};
  for (const std::string& file : engine::Embedded::list(dir + "/" + std::string(name) + "@"))
    if (file.ends_with(".pix")) stems.push_back(file.substr(dir.size() + 1, file.size() - dir.size() - 5));
  for (const std::string& stem : stems) {
    const auto data = engine::PictureDecoder::decode(engine::PictureDecoder::findEmbedded(dir + "/" + stem), stem);
    // The sizes are compared before the pixels, since two pictures of different shape can have
    // equally long pixel data.
    if (data && data->width == loaded.width && data->height == loaded.height && data->pixels == loaded.pixels)
      return stem;
  }
  // An empty stem means that no file matched; both callers assert against it.
  return {};
}

// The language the art generator recorded for each picture of those files: a SubTexture's "lang",
// or the ".lang" beside a single picture ("" where it recorded none).
std::map<std::string, std::string> recordedLanguages(const std::string& base, bool atlas) {
  std::map<std::string, std::string> out;
  if (!atlas) {
    // The trailing line end is trimmed because the value is compared whole: "en" followed by a
    // newline would not be found among the accepted languages.
    std::string lang = engine::Embedded::text(base + ".lang");
    while (!lang.empty() && (lang.back() == '\n' || lang.back() == ' ')) lang.pop_back();
    out[base] = lang;
    return out;
  }
  const std::string xml = engine::Embedded::text(base + ".xml");
  pugi::xml_document doc;
  doc.load_buffer(xml.data(), xml.size());
  // pugixml answers an attribute that is not there with an empty string, so an unmarked sub-image
  // is kept with the language "" and gets reported by the check below.
  for (const pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture"))
    out[sub.attribute("name").as_string()] = sub.attribute("lang").as_string();
  return out;
}

// Locale and picture must both match exactly; the reason documents the entry for the reader.
struct LanguageException {
  std::string_view locale;
  std::string_view picture;
  std::string_view reason;
};

constexpr std::string_view kOwnWarning =
    "one of the three account-deletion warnings; the settings window shows only the one of the player's language";
// Each locale excepts the two warnings written in the other languages. An entry has to be met
// during its locale's pass, or the test fails, so the list cannot outgrow the art.
const LanguageException kLanguageExceptions[] = {
    {"en-US", "삭제경고-한글", kOwnWarning},
    {"en-US", "삭제경고-일어", kOwnWarning},
    {"ko-KR", "삭제경고-영어", kOwnWarning},
    {"ko-KR", "삭제경고-일어", kOwnWarning},
};

// Every pack and shared atlas a player of the locale can be shown, loaded as the game loads it:
// no picture carries words of another language, but for the exceptions above.
TEST_F(ArtBundle, NoPictureTheGameLoadsSpeaksAnotherLanguageThanThePlayers) {
  const auto atlases = sharedAtlasGetters();
  for (const std::string_view locale : {"en-US", "ko-KR"}) {
    SCOPED_TRACE(locale);
    // Shared atlases are kept once built, so the second locale needs a fresh registry to load its
    // own. The locale is set after the reset and before the first load, because it decides which
    // files are chosen.
    Assets::resetState();
    Assets::g_strGlobalLocale = std::string(locale);
    // Besides the player's own language, pictures marked "none" or "any" pass. The empty string is
    // not in the set, so a picture without a record fails instead of slipping through.
    const std::set<std::string> fine = {std::string(AssetPackCatalogue::artLanguage(locale)), "none", "any"};
    std::set<std::string_view> excepted;
    const auto check = [&](const std::string& what, const std::map<std::string, std::string>& said) {
      for (const auto& [picture, lang] : said) {
        if (fine.count(lang)) continue;
        const auto* exception =
            std::find_if(std::begin(kLanguageExceptions), std::end(kLanguageExceptions),
                         [&](const LanguageException& e) { return e.locale == locale && e.picture == picture; });
        if (exception != std::end(kLanguageExceptions)) {
          // Remembered so that the end of the pass can tell which exceptions were really needed.
          excepted.insert(exception->picture);
          continue;
        }
        ADD_FAILURE() << what << ": \"" << picture << "\" carries words in "
                      << (lang.empty() ? std::string("no recorded language") : lang);
      }
    };
    for (const AssetPack* pack : AssetPackCatalogue::all()) {
      const std::string_view cls = pack->className;
      // of the locale packs and the item explanations, only the locale's own
      if (cls.starts_with("Embeded_ItemExplain") && pack != &AssetPackCatalogue::itemExplain(locale)) continue;
      // "Embeded_" is also the start of the item explanation classes, so these are excluded here;
      // otherwise the player's own explanations, let through by the line above, would be skipped
      // for not being the locale pack. Packs are compared by address, which works because the
      // catalogue hands out the same objects each time.
      if (cls.starts_with("Embeded_") && !cls.starts_with("Embeded_ItemExplain") &&
          pack != &AssetPackCatalogue::locale(locale))
        continue;
      AssetPackManager* manager = queueAsTheGameDoes(*pack);
      ASSERT_NE(manager, nullptr) << cls;
      loadAll(*manager);
      const auto atlas = manager->getTextureAtlas(pack->name);
      // An atlas pack's picture belongs to its atlas, while a single picture is fetched under the
      // pack's own name.
      const auto texture = pack->atlas ? (atlas ? atlas->texture() : nullptr) : manager->getTexture(pack->name);
      ASSERT_TRUE(texture && texture->data()) << cls;
      // The language is looked up for the file whose pixels were really loaded, not for the one
      // that should have been chosen, so a wrong choice shows.
      const std::string stem = loadedStem("art/packs", pack->name, *texture->data());
      ASSERT_FALSE(stem.empty()) << cls << ": the loaded picture is none of the pack's files";
      check("packs/" + stem, recordedLanguages("art/packs/" + stem, pack->atlas));
      manager->purge();
    }
    // The getters build their atlas within the call, so no queue and no frames are needed here.
    for (const auto& [name, get] : atlases) {
      const auto atlas = get();
      ASSERT_TRUE(atlas->texture() && atlas->texture()->data()) << name;
      const std::string stem = loadedStem("art/atlases", name, *atlas->texture()->data());
      ASSERT_FALSE(stem.empty()) << name << ": the loaded picture is none of the atlas's files";
      check("atlases/" + stem, recordedLanguages("art/atlases/" + stem, true));
    }
    // an exception that no longer happens is struck from the list
    for (const LanguageException& e : kLanguageExceptions)
      if (e.locale == locale) {
        EXPECT_TRUE(excepted.count(e.picture)) << "\"" << e.picture << "\" is excepted in vain";
      }
  }
  Assets::vecCreateMonType.clear();
  // Leaves no art of the last locale behind for the next test.
  Assets::resetState();
  EXPECT_EQ(engine::Log::countContaining("not embedded"), 0u);
}

TEST_F(ArtBundle, EverySoundOfTheRegistrysSetsIsEmbedded) {
  // Comes before the prepare calls, so that the test needs no audio output.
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
  // The list above proves that certain names are registered; the log covers whatever else the four
  // prepare calls asked for.
  EXPECT_EQ(engine::Log::countContaining("missing embedded sound"), 0u);
}

}  // namespace
}  // namespace fw
