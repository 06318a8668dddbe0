// A garage on a stage: a fresh profile's state with the shipped catalogue, the title-menu and
// English locale art loaded, and a frame step that runs the loaders, the stage and the clock.
#pragma once

#include <memory>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/sound/SoundSystem.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "game/state/StateFixture.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/StoreInventory/ItemInfoWindow.h"

namespace fw {

class GarageTest : public StateTest {
 protected:
  void SetUp() override {
    engine::Log::setQuiet(true);
    StateTest::SetUp();
    Assets::stageWidth = 320;
    Assets::stageHeight = 480;
    Assets::stageWCenter = 160;
    Assets::stageHCenter = 240;
    Assets::g_strGlobalLocale = "en-US";
    StageMgr::initStageJson();
    LevelMgr::m_tutorialClearState = 1;
    // The game builds the garage once the in-game pack has loaded.
    load(Assets::mAssetMgr, AssetResource::EmbededAssets_InGame);
    load(Assets::mAssetTitleMenuMgr, AssetResource::EmbededAssets_Titlemenu);
    load(Assets::mAssetsGlobal, AssetPackCatalogue::locale("en-US"));
    Assets::prepareStoreSound();
    engine::Log::clearRecent();
    stage = std::make_shared<engine::Stage>();
  }

  void TearDown() override {
    if (store) store->destroy();
    store.reset();
    stage.reset();
    Assets::inStore.reset();
    CarMgr::curSelectCar.reset();
    Store::windows = {};
    for (auto m : {Assets::mAssetMgr, Assets::mAssetTitleMenuMgr, Assets::mAssetsGlobal, Assets::mAssetCarMgr,
                   Assets::mAssetBomulsum})
      m->purge();
    StateTest::TearDown();
    engine::Log::setQuiet(false);
  }

  static void load(const std::shared_ptr<AssetPackManager>& manager, const AssetPack& pack) {
    manager->enqueuePack(pack);
    bool done = false;
    manager->loadQueue([&](double r) { done = r >= 1; });
    for (int i = 0; i < 20 && !done; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
    ASSERT_TRUE(done) << pack.name << " never loaded";
  }

  // Builds the garage on the stage and shows it, as the title's start button does.
  void openGarage() {
    store = std::make_shared<Store>();
    stage->addChild(store);
    store->setVisible(true);
    store->addLayer();
    frames(3);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::FrameHooks::runAll(1000.0 / 60.0);
      stage->advanceTime(1.0 / 60.0);
      engine::Juggler::defaultJuggler()->advanceTime(1.0 / 60.0);
      engine::Clock::instance().advance(1000.0 / 60.0);
    }
  }

  InventoryWindow& inventory() { return *store->m_inventoryWindow; }
  // The panel open in the garage, if any.
  ItemInfoWindow* openPanel() {
    for (const auto& page : inventory().vecInventoryPage)
      if (page->m_iteminfoWindow && page->m_iteminfoWindow->visible()) return page->m_iteminfoWindow.get();
    return nullptr;
  }
  // Taps an item's icon on whichever page holds it.
  void tapItem(int32_t id) {
    for (const auto& page : inventory().vecInventoryPage)
      for (const int32_t slot : page->vecItemNumber)
        if (slot == id) return page->onTriggerIcon(id);
    FAIL() << "item " << id << " is not in the bag";
  }
  static size_t sounds() { return engine::SoundSystem::instance().activeChannels(); }

  std::shared_ptr<engine::Stage> stage;
  std::shared_ptr<Store> store;
};

}  // namespace fw
