// The garage inventory: the bag's order and pages, swipe paging by single move steps, taps that
// are ignored while a page slides, and the check marks of what is equipped.
#include "GarageFixture.h"
#include "gachaMgr.h"

namespace fw {
namespace {

TEST_F(GarageTest, TheBagListsOwnedItemsGroupByGroup) {
  StageMgr::g_LastMonCreateLevel = 4;
  SubWeaponMgr::putInvenSubWeapon(5007);
  CarMgr::setMyNewCar(104);
  gachaMgr::itemGet(gachaMgr::driver, 202, 1);
  gachaMgr::itemGet(gachaMgr::assist, 303, 1);
  PatStatMgr::addPet(409);
  openGarage();
  EXPECT_EQ(inventory().vecInventoryBag,
            (std::vector<int32_t>{5000, 5001, 5002, 5003, 10000, 10001, 5007, 100, 104, 200, 202, 300, 303, 409}));
  // After each refresh the first page shows, with the pistol's panel open.
  EXPECT_EQ(InventoryWindow::g_curPage, 0);
  ASSERT_TRUE(openPanel());
  EXPECT_EQ(openPanel()->m_itemid, 5000);
  EXPECT_EQ(openPanel()->name(), "info");
  EXPECT_EQ(openPanel()->parent(), store->itemInfoLayer.get());
}

TEST_F(GarageTest, PagesHoldTwelveAndAFullLastPageGetsAPageOfLocks) {
  const struct {
    size_t bag;
    int32_t pages;
    int lastPageItems;
  } cases[] = {{7, 1, 7}, {11, 1, 11}, {12, 2, 0}, {13, 2, 1}, {24, 3, 0}, {25, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bag);
    EXPECT_EQ(InventoryWindow::pageCount(c.bag), c.pages);
  }
  // A bag of exactly twelve: 4 guns, 2 boosts, car 100, driver 200, assistant 300 and 3 pets.
  StageMgr::g_LastMonCreateLevel = 4;
  for (int32_t pet : {401, 402, 403}) PatStatMgr::addPet(pet);
  openGarage();
  ASSERT_EQ(inventory().vecInventoryBag.size(), 12u);
  ASSERT_EQ(inventory().vecInventoryPage.size(), 2u);
  const auto& second = *inventory().vecInventoryPage[1];
  EXPECT_EQ(second.vecItemNumber, std::vector<int32_t>(12, 0));
  ASSERT_EQ(second.vecItemBt.size(), 12u);
  EXPECT_EQ(second.vecItemBt[0]->upState(), Assets::mAssetTitleMenuMgr->getTexture("아이콘 0자물쇠"));
  EXPECT_FLOAT_EQ(second.x(), 170);
  EXPECT_FLOAT_EQ(inventory().lastPagePosX, 170);
  EXPECT_FLOAT_EQ(inventory().vecInventoryPage[0]->vecItemBt[5]->x(), 77);
  EXPECT_FLOAT_EQ(inventory().vecInventoryPage[0]->vecItemBt[5]->y(), 80);
}

class Paging : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    for (int32_t id : {101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112, 113, 114}) CarMgr::setMyNewCar(id);
    for (int32_t id : {401, 402, 403, 404, 405, 406, 407, 408, 409, 410}) PatStatMgr::addPet(id);
    openGarage();
    ASSERT_EQ(InventoryWindow::g_AllPage, 3);
  }
  // One finger: down, the move steps given, up; a frame after each event.
  void swipe(std::initializer_list<float> steps) {
    float x = 160;
    stage->touch(1, engine::TouchPhase::Began, x, 250);
    frames(1);
    for (const float step : steps) {
      x += step;
      stage->touch(1, engine::TouchPhase::Moved, x, 250);
      frames(1);
    }
    stage->touch(1, engine::TouchPhase::Ended, x, 250);
    frames(1);
  }
  float layerX() { return inventory().showInvenLayer->x(); }
};

TEST_F(Paging, OneMoveStepOverFourPixelsTurnsOnePageInHalfASecond) {
  swipe({-4, -4, -4, -4, -4, -4});
  frames(40);
  EXPECT_EQ(inventory().curPage, 0) << "slow drags turn no page";
  EXPECT_FLOAT_EQ(layerX(), 0);

  swipe({-5});
  EXPECT_EQ(inventory().curPage, 1);
  EXPECT_TRUE(inventory().isMoveLayer);
  EXPECT_EQ(InventoryWindow::g_curPage, 1);
  EXPECT_FLOAT_EQ(store->img_curCarIndex->x(), store->img_MaxCarIndex[1]->x());
  frames(27);
  EXPECT_TRUE(inventory().isMoveLayer);
  frames(3);
  EXPECT_FALSE(inventory().isMoveLayer);
  EXPECT_FLOAT_EQ(layerX(), -320);

  // A right swipe on the first page and a left one on the last do nothing.
  swipe({-30});
  frames(31);
  EXPECT_EQ(inventory().curPage, 2);
  swipe({-30});
  frames(31);
  EXPECT_EQ(inventory().curPage, 2);
  EXPECT_FLOAT_EQ(layerX(), -640);
  swipe({30});
  frames(31);
  swipe({30});
  frames(31);
  EXPECT_EQ(inventory().curPage, 0);
  swipe({30});
  frames(31);
  EXPECT_EQ(inventory().curPage, 0);
  EXPECT_FLOAT_EQ(layerX(), 0);
}

TEST_F(Paging, TapsWhileAPageSlidesAreIgnored) {
  swipe({-10});
  ASSERT_TRUE(inventory().isMoveLayer);
  const size_t playing = sounds();
  const auto panel = openPanel();
  inventory().vecInventoryPage[0]->onTriggerIcon(101);
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  EXPECT_EQ(sounds(), playing);
  EXPECT_EQ(openPanel(), panel);
  frames(31);
  inventory().vecInventoryPage[0]->onTriggerIcon(101);
  EXPECT_EQ(CarMgr::g_curCarID, 101);
}

TEST_F(GarageTest, MarksFollowWhatIsEquipped) {
  CarMgr::setMyNewCar(101);
  gachaMgr::itemGet(gachaMgr::pet, 401, 1);
  gachaMgr::itemGet(gachaMgr::pet, 402, 1);
  SubWeaponMgr::putInvenSubWeapon(5004);
  SubWeaponMgr::putInvenSubWeapon(5005);
  openGarage();
  auto marked = [&] {
    std::vector<int32_t> ids;
    for (const auto& page : inventory().vecInventoryPage)
      for (size_t s = 0; s < page->vecCheckImage.size(); ++s)
        if (page->vecCheckImage[s]->visible()) ids.push_back(page->vecItemNumber[s]);
    return ids;
  };
  // New sub-weapons come mounted, and so does the pet granted last.
  EXPECT_EQ(marked(), (std::vector<int32_t>{5004, 5005, 100, 200, 300, 402}));
  tapItem(101);
  tapItem(401);
  EXPECT_EQ(marked(), (std::vector<int32_t>{5004, 5005, 101, 200, 300, 401}));
  tapItem(402);
  tapItem(5004);
  EXPECT_EQ(marked(), (std::vector<int32_t>{5005, 101, 200, 300, 402}));
  tapItem(402);
  EXPECT_EQ(marked(), (std::vector<int32_t>{5005, 101, 200, 300}));
  // Guns carry no mark; their tap only opens the panel.
  tapItem(5002);
  EXPECT_EQ(marked(), (std::vector<int32_t>{5005, 101, 200, 300}));
  EXPECT_EQ(openPanel()->m_itemid, 5002);
  int visiblePanels = 0;
  for (const auto& page : inventory().vecInventoryPage)
    if (page->m_iteminfoWindow && page->m_iteminfoWindow->visible()) ++visiblePanels;
  EXPECT_EQ(visiblePanels, 1);
}

}  // namespace
}  // namespace fw
