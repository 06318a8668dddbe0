/*
 * Prepares the embedded files and the clean registry that the registry tests run on. Small
 * generated pictures, atlases, fonts and sounds are put into the process-wide embedded store once,
 * and each test's SetUp then silences the sound and resets the registry on top of them. Tests
 * queue art on a manager and call load, which runs frames until the manager reports that it is
 * done. The store is not refilled between tests, so a test that removes a file has to put it back.
 */
#include "RegistryFixture.h"

#include "AssetResource/AssetPackCatalogue.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "support/AtlasXml.h"
#include "support/Frames.h"
#include "support/Pictures.h"
#include "support/Wav.h"

namespace fw::registrytest {

namespace {

// The embedded sounds the tests play with, with lengths that tell them apart; the sets' other
// names stay unregistered, as a sound missing from the bundle would.
const char* const kSoundKeys[] = {"BGM",         "Coin5",      "engin1",       "engin4",    "turnelengine",
                                  "infiniteBGM", "jump",       "enemyGranade", "gachaOpen", "buySelect",
                                  "buyOk",       "mainstreet", "bombsd",       "logo"};

// These stems, like the font stems below, become file names and must be spelled as the registry's
// getters ask for them.
const char* const kAtlasStems[] = {"CoinUI",    "PlayerCar0",  "BgBuilding",  "Enemy",    "EffectSpark",
                                   "TurnelIn1", "GranadeBomb", "MissileBomb", "Tutorial", "ItemBox"};
const char* const kFontStems[] = {"coinNumber", "Font2", "TurnelNumber", "comboNumber", "spin",
                                  "digitNum",   "stat",  "clear",        "red",         "laptime"};

// The static flag makes later calls return at once, so the files are written for the first test
// only and shared by the rest.
void embedStandIns() {
  static bool done = false;
  if (done) return;
  done = true;
  const auto picture = png(16, 8);
  for (const AssetPack* p : AssetPackCatalogue::all()) {
    const std::string base = "art/packs/" + std::string(p->name);
    engine::Embedded::put(base + ".png", picture);
    // Only atlas packs get an XML. A pack "X" holds "X/0" and "X/01"; the first name is a prefix
    // of the second, so a lookup by the prefix "X/0" finds both.
    if (p->atlas)
      engine::Embedded::put(base + ".xml", testsupport::atlasXml({packLayer(p->name), packLayer(p->name) + "1"}));
  }
  for (const char* stem : kAtlasStems) {
    engine::Embedded::put("art/atlases/" + std::string(stem) + ".png", picture);
    // Both names start with the stem, so asking the atlas for the stem as a clip gives two frames.
    engine::Embedded::put("art/atlases/" + std::string(stem) + ".xml",
                          testsupport::atlasXml({std::string(stem) + " a", std::string(stem) + " b"}));
  }
  for (const char* stem : kFontStems) {
    engine::Embedded::put("art/fonts/" + std::string(stem) + ".png", picture);
    // The only glyph is character 48, the digit 0, which the font tests look up. The face name
    // differs for each stem, so fonts registered by face do not replace one another.
    engine::Embedded::put(
        "art/fonts/" + std::string(stem) + ".fnt",
        "<font><info face=\"face " + std::string(stem) +
            "\" size=\"8\"/><common lineHeight=\"8\" base=\"7\"/><chars>"
            "<char id=\"48\" x=\"0\" y=\"0\" width=\"4\" height=\"8\" xadvance=\"5\"/></chars></font>");
  }
  int ms = 100;
  // The length grows before each use: the first key gets 110 ms, the second 120 and the last of
  // the fourteen 240, so a sound can be recognised by its length.
  for (const char* key : kSoundKeys) engine::Embedded::put("art/sounds/" + std::string(key) + ".wav", wav(ms += 10));
}

}  // namespace

std::vector<uint8_t> wav(int ms) { return testsupport::wav(ms, 8000); }

std::vector<uint8_t> png(int width, int height) { return testsupport::png(width, height); }

std::string packLayer(std::string_view packName) { return std::string(packName) + "/0"; }

void pumpFrames(int n) { testsupport::runFrames(n); }

// The list is written by hand, so a new manager has to be added here to be covered. The pointers
// are borrowed; the registry keeps ownership.
std::vector<std::pair<std::string, AssetPackManager*>> managers() {
  return {{"mAssetMgr", Assets::mAssetMgr.get()},
          {"mAssetMonMgr", Assets::mAssetMonMgr.get()},
          {"mAssetLogo", Assets::mAssetLogo.get()},
          {"mAssetTitleMenuMgr", Assets::mAssetTitleMenuMgr.get()},
          {"mAssetPatMgr", Assets::mAssetPatMgr.get()},
          {"mAssetPlayerStatMgr", Assets::mAssetPlayerStatMgr.get()},
          {"mAssetExitWindowMgr", Assets::mAssetExitWindowMgr.get()},
          {"mAssetSettingWinMgr", Assets::mAssetSettingWinMgr.get()},
          {"mAssetCarMgr", Assets::mAssetCarMgr.get()},
          {"mAssetPopupCarMgr", Assets::mAssetPopupCarMgr.get()},
          {"mAssetBomulsum", Assets::mAssetBomulsum.get()},
          {"mAssetStageMap", Assets::mAssetStageMap.get()},
          {"mAssetsGlobal", Assets::mAssetsGlobal.get()},
          {"mAssetsProvision", Assets::mAssetsProvision.get()},
          {"mAssetsItemExplain", Assets::mAssetsItemExplain.get()}};
}

void Registry::SetUp() {
  engine::SoundSystem::instance().useSilent();
  embedStandIns();
  Assets::resetState();
}

// Gives the queue at most 200 frames; a load that never reports 1 then fails with the manager's
// name instead of hanging.
void Registry::load(AssetPackManager& manager) {
  bool done = false;
  manager.loadQueue([&done](double ratio) { done = done || ratio >= 1.0; });
  for (int i = 0; i < 200 && !done; ++i) pumpFrames(1);
  ASSERT_TRUE(done) << manager.name() << " did not finish loading";
}

}  // namespace fw::registrytest
