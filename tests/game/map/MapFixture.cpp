/*
 * Gives each map test a fresh, running stage map. SetUp points the store at a new scratch folder,
 * switches to a virtual clock and silent sound, resets the game state, and only then loads the
 * packs and puts a MapScreen on its own Stage. The open helpers show that screen and run frames
 * until its page exists, and box() and the refresh calls in the tests work on that page. Game
 * state lives in statics shared by all tests, so TearDown resets it again and closes the stores
 * before deleting their folder.
 */
#include "MapFixture.h"

#include <unistd.h>

#include <filesystem>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "LevelMgr.h"
#include "engine/display/Touch.h"
#include "engine/sound/SoundSystem.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "support/Frames.h"
#include "support/GameStateReset.h"

namespace fw::maptest {

namespace {

void loadAll(AssetPackManager& manager) {
  bool done = false;
  // The flag latches: once a progress value reaches 1 it stays set, whatever later calls report.
  // The loop below gives up after 600 frames, so a stuck load fails instead of hanging.
  manager.loadQueue([&done](double r) { done = done || r >= 1; });
  for (int i = 0; i < 600 && !done; ++i) testsupport::runFrames(1);
  ASSERT_TRUE(done) << manager.name();
}

}  // namespace

void MapTest::SetUp() {
  engine::LocalStore::closeAll();
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char tmpl[] = "/tmp/fw_map_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  dataDir_ = tmpl;
  engine::AppConfig::instance().setDataDir(dataDir_);
  engine::Clock::instance().reset();
  engine::Clock::instance().setVirtual(true);
  engine::SoundSystem::instance().useSilent();
  test::resetAllGameState();
  StageMgr::initStageJson();
  // The game's screen width, which the map's bubbles keep to.
  Assets::stageWidth = 320;
  Assets::mAssetTitleMenuMgr->enqueuePack(AssetResource::EmbededAssets_Titlemenu);
  loadAll(*Assets::mAssetTitleMenuMgr);
  Assets::mAssetsGlobal->enqueuePack(AssetPackCatalogue::locale("ko-KR"));
  loadAll(*Assets::mAssetsGlobal);
  Assets::prepareStoreSound();
  stage = std::make_unique<engine::Stage>();
  map = std::make_shared<MapScreen>();
  stage->addChild(map);
}

void MapTest::TearDown() {
  if (map) map->destroy();
  map = nullptr;
  stage = nullptr;
  test::resetAllGameState();
  engine::LocalStore::closeAll();
  std::filesystem::remove_all(dataDir_);
  engine::Clock::instance().reset();
}

MapScreenStage& MapTest::openMap() {
  map->visibleMapScreen(true);
  map->init();
  for (int i = 0; i < 600 && !map->m_mapScreenStage; ++i) testsupport::runFrames(1);
  EXPECT_TRUE(map->m_mapScreenStage) << "the stage-map pack did not load";
  return *map->m_mapScreenStage;
}

MapScreenStage& MapTest::openAt(int32_t current) {
  StageMgr::g_LastMonCreateLevel = 15;
  StageMgr::g_CurStageIdx = current;
  return openMap();
}

// The phases share touch id 1 and y 300, so they form one horizontal drag. No frame runs here; a
// caller sees the glide by calling frame() afterwards.
void MapTest::flick(float from, float to) {
  stage->touch(1, engine::TouchPhase::Began, from, 300);
  stage->touch(1, engine::TouchPhase::Moved, to, 300);
  stage->touch(1, engine::TouchPhase::Ended, to, 300);
}

void MapTest::frame() {
  testsupport::runFrames(1);
  stage->advanceTime(1.0 / 60.0);
}

mapStageBoxStarScore& MapTest::box(int32_t s) {
  auto& page = *map->m_mapScreenStage;
  // The endless stage has a member of its own on the page; other numbers index the box list, where
  // at() throws when out of range.
  return s == StageMgr::EVENT_STAGE_NUM ? *page.bt_eventStage : *page.img_stageBox.at(static_cast<size_t>(s));
}

bool MapTest::shows(const engine::DisplayObject* o) {
  for (; o; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

void MapTest::reachUpTo(int32_t last) {
  StageMgr::g_LastMonCreateLevel = last;
  for (int32_t s = 0; s < last; ++s) StageMgr::dic_bankData[s].coinLoadage = 0;
}

}  // namespace fw::maptest
