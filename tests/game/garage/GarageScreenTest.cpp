// The garage screen: the live car in its place, switching cars, the crew pictures, the backdrop's
// piles, the page dots and the buttons that lock themselves for a while.
#include <map>
#include <string>

#include "GarageFixture.h"
#include "engine/display/Image.h"
#include "engine/platform/UrlOpener.h"
#include "gachaMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "screens/store/Shop.h"
#include "screens/store/storeBomulsum.h"

namespace fw {
namespace {

TEST_F(GarageTest, ShowsTheSelectedCarFromItsLayersAtItsPlace) {
  openGarage();
  ASSERT_TRUE(CarMgr::curSelectCar);
  Car1& shown = *CarMgr::curSelectCar;
  EXPECT_EQ(shown.carID, 100);
  EXPECT_EQ(shown.parent(), store->CarLayer.get());
  ASSERT_TRUE(shown.bodyBuilt());
  EXPECT_GT(shown.numChildren(), 5) << "the car is drawn from its layers";
  const engine::Point centre = shown.localToGlobal({0, 0});
  EXPECT_FLOAT_EQ(centre.x, 160);
  EXPECT_FLOAT_EQ(centre.y, 90);
  EXPECT_TRUE(store->vec_img_Carboy_Driver[0]->visible());
  EXPECT_TRUE(store->vec_img_Carboy_Asist[0]->visible());
  EXPECT_EQ(Assets::curScreen, 3);
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

TEST_F(GarageTest, SwitchingCarsFreesTheOldPackAndShowsTheNewCar) {
  CarMgr::setMyNewCar(101);
  openGarage();
  const auto first = CarMgr::curSelectCar;
  tapItem(101);
  EXPECT_FALSE(first->bodyBuilt()) << "the car left behind lets its pictures go at once";
  EXPECT_EQ(first->parent(), nullptr);
  frames(3);
  ASSERT_TRUE(CarMgr::curSelectCar);
  EXPECT_EQ(CarMgr::curSelectCar->carID, 101);
  EXPECT_EQ(CarMgr::g_curCarID, 101);
  EXPECT_EQ(CarMgr::curCarIndex, 1);
  EXPECT_TRUE(CarMgr::curSelectCar->bodyBuilt());
  EXPECT_EQ(CarMgr::curSelectCar->parent(), store->CarLayer.get());
  EXPECT_EQ(store->CarLayer->numChildren(), 1);

  // Choosing the shown car again rebuilds it from a fresh load.
  tapItem(101);
  EXPECT_FALSE(CarMgr::curSelectCar->bodyBuilt());
  frames(3);
  EXPECT_TRUE(CarMgr::curSelectCar->bodyBuilt());
}

TEST_F(GarageTest, AnUnknownCarIdChangesNothing) {
  openGarage();
  const size_t before = sounds();
  store->button_nextCarTrigger(113);
  store->button_nextCarTrigger(0);
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  EXPECT_EQ(CarMgr::curCarIndex, 0);
  EXPECT_EQ(sounds(), before) << "no carChange sound";
  frames(2);
  EXPECT_TRUE(CarMgr::curSelectCar->bodyBuilt());
}

TEST_F(GarageTest, Car106IsNeverDrawnButStaysSelectable) {
  CarMgr::setMyNewCar(106);
  openGarage();
  tapItem(106);
  frames(3);
  EXPECT_EQ(CarMgr::g_curCarID, 106);
  EXPECT_EQ(store->CarLayer->numChildren(), 0);
}

TEST_F(GarageTest, BackdropPilesFollowTheCoins) {
  const struct {
    int32_t coins;
    int shown;  // piles 1..shown are visible
  } cases[] = {{0, 0}, {10000, 0}, {10001, 1}, {40001, 3}, {320000, 5}, {320001, 6}};
  openGarage();
  frames(2);
  const auto& backdrop = *store->m_storeBomulsum;
  ASSERT_TRUE(backdrop.textureLoadComplete);
  EXPECT_EQ(backdrop.bomulLevel, (std::array<int32_t, 7>{5000, 10000, 20000, 40000, 80000, 160000, 320000}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    LevelMgr::g_CashMoney = c.coins;
    store->addLayer();
    for (int i = 1; i < storeBomulsum::MAX_BG_CNT; ++i)
      EXPECT_EQ(backdrop.vec_ImgBackGround[static_cast<size_t>(i)]->visible(), i <= c.shown) << "pile " << i;
  }
  // Pile 1 is drawn over the others, pile 6 right over the base.
  EXPECT_EQ(backdrop.getChildIndex(backdrop.vec_ImgBackGround[1].get()), storeBomulsum::MAX_BG_CNT - 1);
  EXPECT_EQ(backdrop.getChildIndex(backdrop.vec_ImgBackGround[6].get()), 1);
}

TEST_F(GarageTest, PageDotsAreCentredOnThePageCount) {
  openGarage();
  ASSERT_EQ(InventoryWindow::g_AllPage, 1);
  EXPECT_TRUE(store->img_MaxCarIndex[0]->visible());
  EXPECT_FLOAT_EQ(store->img_MaxCarIndex[0]->x(), 155.6f);
  EXPECT_FALSE(store->img_MaxCarIndex[1]->visible());

  for (int32_t id : {101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112, 113, 114}) CarMgr::setMyNewCar(id);
  for (int32_t id : {401, 402, 403, 404, 405, 406, 407, 408, 409, 410}) PatStatMgr::addPet(id);
  store->addLayer();
  frames(3);
  ASSERT_EQ(InventoryWindow::g_AllPage, 3);
  const float want[] = {146.8f, 157.8f, 168.8f};
  for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(store->img_MaxCarIndex[j]->x(), want[j], 1e-4) << "dot " << j;
  EXPECT_FLOAT_EQ(store->img_curCarIndex->x(), store->img_MaxCarIndex[0]->x());
}

TEST_F(GarageTest, MailboxAndRateButtonsComeBackAfterTheirPause) {
  std::vector<std::string> launched;
  engine::UrlOpener::instance().setLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv.back());
    return true;
  });
  Store::storePageUrl = "https://store.example/fennowhirl";
  openGarage();
  Assets::g_newMailCount = 2;
  store->addNewIconMailBoxHandler();
  ASSERT_TRUE(store->img_mailboxNewIcon);
  store->mailboxButton_SettingTrigger();
  store->rateButtonTrigger();
  EXPECT_FALSE(store->img_mailboxNewIcon) << "the new-mail mark goes with the press";
  EXPECT_EQ(engine::UrlOpener::instance().opened().back(), Store::storePageUrl);
  EXPECT_FALSE(store->bt_Mailbox->enabled());
  EXPECT_FALSE(store->bt_rateApp->enabled());
  frames(119);
  EXPECT_FALSE(store->bt_Mailbox->enabled());
  frames(2);
  EXPECT_TRUE(store->bt_Mailbox->enabled());
  EXPECT_FALSE(store->bt_rateApp->enabled());
  frames(60);
  EXPECT_TRUE(store->bt_rateApp->enabled());

  // A garage torn down before the pause ends leaves its calls nothing to touch.
  store->mailboxButton_SettingTrigger();
  store->rateButtonTrigger();
  store->destroy();
  store.reset();
  frames(200);
  EXPECT_EQ(launched.size(), 2u);
  engine::UrlOpener::instance().setLauncher(nullptr);
}

TEST_F(GarageTest, CrewPicturesAndEnchantBonusesFollowTheSelection) {
  gachaMgr::itemGet(gachaMgr::driver, 203, 1);
  DriverStatMgr::g_arrMainDriverCharID[3].enchant = 3;
  openGarage();
  tapItem(203);
  EXPECT_EQ(LevelMgr::g_curMainDriverIdx, 3);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 203);
  for (size_t i = 0; i < store->vec_img_Carboy_Driver.size(); ++i)
    EXPECT_EQ(store->vec_img_Carboy_Driver[i]->visible(), i == 3);
  // Record 203: energy 10, +2 fuel, +1 exp and +2 grenade power per stored enchant.
  EXPECT_EQ(DriverStatMgr::g_DriverHP, 10 + 2 * 3);
  EXPECT_EQ(DriverStatMgr::g_DriverAddExp, 3);
  EXPECT_EQ(DriverStatMgr::g_DriverAddGranadePower, 6);
  // A second tap keeps the driver.
  tapItem(203);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 203);
}

// In a fresh process the first panel the garage opens, the pistol's, already counts the driver's
// power bonus and the partner's speed: it reads as it reads after tapping another icon and back.
TEST_F(GarageTest, TheFirstPanelAfterAStartShowsTheGunWithItsBonuses) {
  CarMgr::curCommonCarData->price_CurLevel_PistolGun = 2;
  DriverStatMgr::g_arrAssistDriverCharID[0].enchant = 2;  // the starting partner, +5 pistol speed a step
  ASSERT_EQ(LevelMgr::g_pistolPowerUpSum, 0) << "nothing summed yet, as after a restart";
  ASSERT_EQ(DriverStatMgr::g_AssistPistolSpeed, 0);
  openGarage();
  const auto shown = [&] {
    const ItemInfoWindow* panel = openPanel();
    std::map<std::string, std::string> values;
    if (panel)
      for (const auto& row : panel->rows) values[row.label] = row.value;
    return values;
  };
  const auto first = shown();
  ASSERT_FALSE(first.empty()) << "the garage opens on the pistol's panel";
  tapItem(5001);
  tapItem(5000);
  const auto again = shown();
  EXPECT_EQ(first, again);
  EXPECT_EQ(first.at("업그레이드 안내문구-파워="), std::to_string(3 + 2 + 1)) << "base 3, level 2, the driver's 1";
  EXPECT_GT(DriverStatMgr::g_AssistPistolSpeed, 0);
}

TEST_F(GarageTest, PetsAndSubWeaponsToggle) {
  gachaMgr::itemGet(gachaMgr::pet, 401, 1);
  gachaMgr::itemGet(gachaMgr::pet, 402, 1);
  // A new sub-weapon is mounted on its side at once.
  SubWeaponMgr::putInvenSubWeapon(5004);
  openGarage();
  tapItem(401);
  EXPECT_EQ(PatStatMgr::g_curPatID, 401);
  tapItem(402);
  EXPECT_EQ(PatStatMgr::g_curPatID, 402);
  tapItem(402);
  // Taking the pet off leaves the id of the no-pet entry.
  EXPECT_EQ(PatStatMgr::g_curPatID, 400);
  EXPECT_EQ(common().m_curPatNum, 0);

  ASSERT_EQ(SubWeaponMgr::g_curSubLeftID, 5004);
  tapItem(5004);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 0);
  tapItem(5004);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 5004);
  // A record marked for both sides toggles both.
  StageMgr::dic_itemInfo[5004].subRight = 1;
  tapItem(5004);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 0);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 5004);
  const int32_t right = SubWeaponMgr::g_curSubRightID;
  store->button_changeSubWeaponTrigger(99999);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, right);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(GarageTest, TheShopButtonPicksItsPageAndTheBadgeFollowsThePets) {
  auto shop = std::make_shared<Shop>();
  stage->addChild(shop);
  openGarage();
  EXPECT_TRUE(store->bt_badgeIcon->visible()) << "no pet owned yet";
  // The page last shown, at a scroll offset of its own; the page the button opens and where.
  const struct {
    bool ownsPet;
    int32_t lastPage, lastOffset;
    int32_t opens, offset;
    bool rebuilt;
  } cases[] = {{false, 1, -300, 3, 60, true},
               {true, 5, 60, 0, 60, true},
               {true, 2, -400, 2, -400, false},
               {true, 0, -200, 0, -200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastPage);
    if (c.ownsPet && PatStatMgr::getCurPetCnt() == 0) gachaMgr::itemGet(gachaMgr::pet, 401, 1);
    shop->onTriggerShopPage(c.lastPage, c.lastOffset);
    const auto shown = shop->shopItemList;
    store->setVisible(true);
    store->addLayer();
    EXPECT_EQ(store->bt_badgeIcon->visible(), !c.ownsPet);
    store->shopButtonTrigger();
    EXPECT_FALSE(store->visible());
    EXPECT_TRUE(shop->visible());
    EXPECT_EQ(shop->curItemListPage, c.opens);
    EXPECT_EQ(shop->shopItemListLayer->y(), c.offset);
    EXPECT_EQ(shop->shopItemList != shown, c.rebuilt) << "the page shown is kept, not built again";
    EXPECT_EQ(Assets::curScreen, 5);
  }
  // The event-info reply shows the badge until the next show.
  store->setEventOnIcon(true);
  EXPECT_TRUE(store->bt_badgeIcon->visible());
  store->addLayer();
  EXPECT_FALSE(store->bt_badgeIcon->visible());
  Assets::inShop.reset();
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(GarageTest, LoadsThatEndAfterTheGarageIsGoneAreDropped) {
  CarMgr::setMyNewCar(101);
  store = std::make_shared<Store>();
  stage->addChild(store);
  // The backdrop and the car are still loading when the garage goes.
  store->button_nextCarTrigger(101);
  store->popWindowRewardGacha(gachaMgr::diamond, 20, 10);
  store->destroy();
  store->removeFromParent(true);
  store.reset();
  EXPECT_FALSE(Assets::inStore);
  frames(5);
  EXPECT_EQ(CarMgr::g_curCarID, 101);
  EXPECT_EQ(CarMgr::vecCars[1]->parent(), nullptr) << "no garage took the car in";
  EXPECT_EQ(engine::Log::countContaining("reward pop-up"), 0u);
}

}  // namespace
}  // namespace fw
