// The car roster, the current car's enchant bonuses, its coin capacity and the shared upgrade record.
#include "StateFixture.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/Texture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"

namespace fw {
namespace {

// Checks the rules around the owned cars by setting state directly and reading back what the
// managers derive from it. The inputs are the current car's slot, the shared upgrade record, the
// run's static base values and catalogue entries added by id; bonuses and capacities are worked
// out from these on each call, so a test can change one input and ask again. The later tests use a
// derived fixture that fills the car with display layers, then check which of them a look switch,
// a pet or a sub-weapon shows. Those switches need the layers to be in place before they are
// called.
class CarRosterTest : public StateTest {};

// The roster has a fixed 15 slots and not one entry per owned car. An empty slot has id 0 and
// enchant -1, while the starting car 100 has enchant 0, so the two states can be told apart.
TEST_F(CarRosterTest, RosterAfterInit) {
  ASSERT_EQ(CarMgr::vecCars.size(), 15u);
  EXPECT_EQ(CarMgr::vecCars[0]->carID, 100);
  EXPECT_EQ(CarMgr::vecCars[0]->enchant, 0);
  EXPECT_EQ(CarMgr::vecCars[0]->curCarLevel, 1);
  EXPECT_EQ(CarMgr::vecCars[14]->carID, 0);
  EXPECT_EQ(CarMgr::vecCars[14]->enchant, -1);
  EXPECT_EQ(CarMgr::vecCars[14]->_nType, 15);
  EXPECT_EQ(CarMgr::curSelectCar, CarMgr::vecCars[0]);
  // Counts owned cars, not slots, so it is 1 although the roster holds 15 entries.
  EXPECT_EQ(CarMgr::getMyMaxCarCnt(), 1);
  EXPECT_EQ(CarMgr::getCurCarCnt(), 1);
  EXPECT_EQ(CarMgr::getCurCarIndex(), 0);
  CarMgr::g_curCarID = 105;
  // Car 105 is not in the roster, so the lookup gives -1; check for that before using the result
  // as an index.
  EXPECT_EQ(CarMgr::getCurCarIndex(), -1);
  // Slots run from 0 to 14, so 15 is one past the end and must give null rather than read outside
  // the roster.
  EXPECT_EQ(CarMgr::getCarMv(15), nullptr);
}

TEST_F(CarRosterTest, CrewFacesOfTheSharedRecord) {
  std::vector<std::string> mainSkins, assistSkins;
  for (const auto& image : common().vec_char_MainSkin) mainSkins.push_back(image->texture()->name());
  for (const auto& image : common().vec_char_AsistSkin) assistSkins.push_back(image->texture()->name());
  // Slots 0 and 1 share one picture.
  const std::string main = "캐릭터-드라이버-아이템", assist = "캐릭터-보조석-기본얼굴-아이템";
  // From slot 1 on, the number in the picture name equals the slot: driver slot 5 is "05" and
  // passenger slot 6 is "6". The driver's numbers have two digits and the passenger's one.
  EXPECT_EQ(mainSkins,
            (std::vector<std::string>{main + "01", main + "01", main + "02", main + "03", main + "04", main + "05"}));
  EXPECT_EQ(assistSkins, (std::vector<std::string>{assist + "1", assist + "1", assist + "2", assist + "3", assist + "4",
                                                   assist + "5", assist + "6"}));
  // The table points at the record's own fields, so a picture that was not created is reported by
  // its expected name before it is dereferenced.
  const std::pair<const std::shared_ptr<engine::Image>*, const char*> faces[] = {
      {&common().car_char_bright, "캐릭터-드라이버-기본얼굴"},
      {&common().car_char_wink, "캐릭터-드라이버-깜빡"},
      {&common().car_char_ang, "캐릭터-드라이버-찡그림"},
      {&common().car_char_blackface1, "캐릭터-드라이버-탄얼굴1"},
      {&common().car_char_blackface2, "캐릭터-드라이버-탄얼굴2"},
      {&common().car_char_dark, "캐릭터-드라이버-터널"},
      {&common().car_char_asist_bright, "캐릭터-보조석-기본얼굴"},
      {&common().car_char_asist_blackface1, "캐릭터-보조석-탄얼굴1"},
  };
  for (const auto& [image, name] : faces) {
    ASSERT_TRUE(*image) << name;
    EXPECT_EQ((*image)->texture()->name(), name);
    EXPECT_FALSE((*image)->visible()) << name;
  }
  ASSERT_TRUE(common().car_char_smile);
  EXPECT_FALSE(common().car_char_smile->visible());
  EXPECT_FLOAT_EQ(common().car_char_smile->fps(), 30.f);
  // The smile is an animated clip and is registered with the juggler from the start, even while it
  // is hidden.
  EXPECT_TRUE(engine::Juggler::defaultJuggler()->contains(common().car_char_smile.get()));
}

TEST_F(CarRosterTest, NewCarsAndLookups) {
  // A car that is already owned is refused, so an id cannot take up two slots.
  EXPECT_FALSE(CarMgr::setMyNewCar(100));
  EXPECT_TRUE(CarMgr::setMyNewCar(104));
  EXPECT_EQ(CarMgr::vecCars[1]->carID, 104);
  EXPECT_EQ(CarMgr::vecCars[1]->enchant, -1);  // nothing else of the slot changes
  EXPECT_EQ(CarMgr::findCarIdEnchant(104), -1);
  // For a car that is not owned the enchant lookup gives 0, the same as for an owned car without
  // enchant. Ownership has to be asked through findCarIdx, which gives -1.
  EXPECT_EQ(CarMgr::findCarIdEnchant(111), 0);
  EXPECT_EQ(CarMgr::findCarIdx(111), -1);
  // Id 0 names the empty slots, not a car.
  addItem(0).coinLoadage = 50;
  // The catalogue has an entry for id 0 at this point, so the zero capacity below comes from the
  // rejected id and not from a lookup without a result.
  EXPECT_EQ(CarMgr::findCarIdEnchant(0), 0);
  EXPECT_EQ(CarMgr::findCarIdx(0), -1);
  EXPECT_EQ(CarMgr::getCarCoinLoadage(0), 0);
  // Ids 105 to 117 are 13 cars; with 100 and 104 they fill all 15 slots, which leaves no room for
  // car 130.
  for (int id = 105; id < 118; ++id) CarMgr::setMyNewCar(id);
  EXPECT_EQ(CarMgr::getMyMaxCarCnt(), 15);
  EXPECT_FALSE(CarMgr::setMyNewCar(130));  // full roster
}

TEST_F(CarRosterTest, EnchantBonuses) {
  struct Case {
    int32_t base, enchant, pistol, grenade, coinAttack, itemBox;
  };
  // In these rows the guns give base + base * enchant, grenades base + 3 * enchant and the coin
  // attack base + enchant, each with 5 more at enchant 9 and 10. Item boxes give 33 + base *
  // enchant, with 10 more there. Base 2 at enchant 9 gives 2 + 18 + 5 = 25, 2 + 27 + 5 = 34, 2 + 9
  // + 5 = 16 and 33 + 18 + 10 = 61. Base 0 at enchant 5 leaves the guns at 0, but grenades still
  // get 15.
  const Case cases[] = {
      {2, 0, 2, 2, 2, 33},    {2, 8, 18, 26, 10, 49}, {2, 9, 25, 34, 16, 61},
      {4, 9, 45, 36, 18, 79}, {0, 5, 0, 15, 5, 33},   {3, 10, 38, 38, 18, 73},
  };
  for (const Case& c : cases) {
    car().enchant = c.enchant;
    LevelMgr::g_pistolCritical = LevelMgr::g_machineCritical = LevelMgr::g_shotgunCritical = c.base;
    LevelMgr::g_granadeCritical = LevelMgr::g_makeCoinAttack = c.base;
    LevelMgr::g_granadeitemboxUp = LevelMgr::g_shotgunitemboxUp = LevelMgr::g_machineitemboxUp = c.base;
    const std::string at = "base " + std::to_string(c.base) + " enchant " + std::to_string(c.enchant);
    EXPECT_EQ(CarMgr::getCurPistolCritical(), c.pistol) << at;
    EXPECT_EQ(CarMgr::getCurMachineCritical(), c.pistol) << at;
    EXPECT_EQ(CarMgr::getCurShotgunCritical(), c.pistol) << at;
    EXPECT_EQ(CarMgr::getCurGranadeCritical(), c.grenade) << at;
    EXPECT_EQ(CarMgr::getCurMakeCoinAttack(), c.coinAttack) << at;
    EXPECT_EQ(CarMgr::getGranadeItemBoxUp(), c.itemBox) << at;
    EXPECT_EQ(CarMgr::getShotgunItemBoxUp(), c.itemBox) << at;
    EXPECT_EQ(CarMgr::getMachineItemBoxUp(), c.itemBox) << at;
  }
}

TEST_F(CarRosterTest, ExtraGrenadeCapacity) {
  // The enchant is added to the car's own value, with 2 more at 9: 2 + 8 = 10, but 2 + 9 + 2 = 13.
  // A car whose own value is 0 gets nothing from its enchant.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {{2, 0, 2}, {2, 8, 10}, {2, 9, 13}, {0, 0, 0}, {0, 9, 0}};
  for (const auto& [maxUp, enchant, extra] : cases) {
    addItem(100).granadeMaxUp = maxUp;
    car().enchant = enchant;
    EXPECT_EQ(CarMgr::getCurGranadeMaxUp(), extra) << maxUp << " at " << enchant;
  }
  StageMgr::dic_itemInfo.clear();
  // Without a catalogue entry for the car the extra capacity is 0.
  EXPECT_EQ(CarMgr::getCurGranadeMaxUp(), 0);
}

TEST_F(CarRosterTest, CoinCapacityByGradeAndEnchant) {
  struct Case {
    int32_t grade, enchant, capacity;
  };
  // On a base of 100 each enchant step adds 5, 6, 7 and 8 for grades 1 to 4, and grade 5 adds 8 as
  // well: 9 * 8 = 72 gives 172. Grades 0 and 7 lie outside that range and count like grade 1, so 7
  // at enchant 2 gives 110.
  const Case cases[] = {{3, 4, 128}, {1, 4, 120}, {2, 4, 124}, {4, 4, 132}, {5, 1, 108},
                        {5, 9, 172}, {0, 4, 120}, {7, 2, 110}, {3, 0, 100}};
  for (const Case& c : cases) {
    STRUCT_ITEM_LIST& item = addItem(100);
    item.coinLoadage = 100;
    item.itemClass = c.grade;
    car().enchant = c.enchant;
    EXPECT_EQ(CarMgr::getCarCoinLoadage(100), c.capacity) << "grade " << c.grade << " enchant " << c.enchant;
  }
  EXPECT_EQ(CarMgr::getCarCoinLoadage(104), 0);  // not owned
}

// The arguments are the car's index, the kind of upgrade and the price. Kinds 0 and 11 each reach
// their own list, while 12 and -1 fall outside. Prices are appended, so if the call for car 1 were
// not ignored, the first list would hold 500 twice.
TEST_F(CarRosterTest, UpgradePricesOnlyForTheFirstCar) {
  CarMgr::setCarsItemPrice(0, 0, 500);
  CarMgr::setCarsItemPrice(0, 11, 700);
  CarMgr::setCarsItemPrice(1, 0, 500);
  CarMgr::setCarsItemPrice(0, 12, 500);
  CarMgr::setCarsItemPrice(0, -1, 500);
  EXPECT_EQ(common().price_arr_bulletMaxCnt, std::vector<int32_t>{500});
  EXPECT_EQ(common().price_arr_boosterUpCnt, std::vector<int32_t>{700});
  EXPECT_TRUE(common().price_arr_bulletPower.empty());
}

TEST_F(CarRosterTest, RunStartCarLevelExperience) {
  addItem(100).protectCnt = 2;
  car().curCarLevel = 3;
  car().inLevelUpEXP = 100;
  common().price_CurLevel_bulletMaxCnt = 2;
  common().price_CurLevel_boosterTimeIncrease = 1;
  EXPECT_EQ(CarMgr::initCarLevelExp(), 3);
  // Level 3 takes 150 experience; with 100 already gained, 50 remain.
  EXPECT_EQ(car().nextCarLevelExp, 50);
  // The run's protection count is copied from the catalogue entry of the current car.
  EXPECT_EQ(CarMgr::g_protectCnt, 2);
}

TEST_F(CarRosterTest, GunLevels) {
  EXPECT_EQ(CarMgr::getAllSkillStatCnt(), 0);
  common().price_CurLevel_ShotGun = 9;
  EXPECT_TRUE(common().addShotGunStat(1));
  EXPECT_EQ(common().price_CurLevel_ShotGun, 10);
  // At level 10 the call changes nothing and returns false, so the result tells a caller whether
  // the level rose.
  EXPECT_FALSE(common().addShotGunStat(1));
  EXPECT_EQ(common().price_CurLevel_ShotGun, 10);
  common().price_CurLevel_PistolGun = 8;
  // A step that overshoots still counts as a rise: 8 + 3 is cut to 10 and the call returns true.
  EXPECT_TRUE(common().addPistoalGunStat(3));
  EXPECT_EQ(common().price_CurLevel_PistolGun, 10);
  EXPECT_TRUE(common().addMachineGunStat(1));
  EXPECT_TRUE(common().addGranadeStat(2));
  const std::pair<int32_t, int32_t> byId[] = {{5000, 10}, {5001, 2}, {5002, 10}, {5003, 1}, {5004, 0}};
  for (const auto& [id, level] : byId) EXPECT_EQ(CarMgr::getGunSkillStat(id), level) << id;
  // The four guns add up: 10 + 10 + 1 + 2 = 23.
  EXPECT_EQ(CarMgr::getAllSkillStatCnt(), 23);
  common().addCriticalStat(7);
  common().addCriticalStat(7);
  EXPECT_EQ(common().critical_Level, 10);
}

TEST_F(CarRosterTest, LookSwitchesByModel) {
  using Look = CarMgr::Look;
  using V = CarMgr::LookVisibility;
  struct Case {
    int32_t model;
    bool pet;
    Look look;
    V shown;
  };
  // The three flags are the body, the money bag and the taxi sign. Model 7 has a bag but no sign,
  // and loses the bag in the broken and dark looks; models 2 and 10 have neither. Any pet hides
  // both, even on model 1, which otherwise shows everything.
  const Case cases[] = {
      {1, false, Look::Normal, {true, true, true}},   {7, false, Look::Normal, {true, true, false}},
      {7, false, Look::Broken, {true, false, false}}, {7, false, Look::Dark, {true, false, false}},
      {2, false, Look::Normal, {true, false, false}}, {10, false, Look::Dark, {true, false, false}},
      {1, true, Look::Normal, {true, false, false}},  {7, true, Look::Normal, {true, false, false}},
      {4, false, Look::Broken, {true, true, true}},
  };
  for (const Case& c : cases) {
    car()._nType = c.model;
    common().m_curPatNum = c.pet ? 3 : 0;
    EXPECT_EQ(CarMgr::lookVisibility(c.look, true), c.shown) << "model " << c.model << " pet " << c.pet;
    EXPECT_EQ(CarMgr::lookVisibility(c.look, false), (V{false, false, false})) << "model " << c.model;
  }
}

// Builds the layers the look switches and mounts use, all shown.
class CarLayersTest : public CarRosterTest {
 protected:
  // Every picture shares one 4 by 4 white texture, since these tests look only at visibility and
  // child counts. The bright bag and sign are clips, unlike their dark and broken versions. Items
  // 403 and 401 are the catalogue entries for pets 3 and 1.
  void SetUp() override {
    CarRosterTest::SetUp();
    Car1& c = car();
    auto tex = engine::Texture::fromPixels(4, 4, std::vector<uint32_t>(16, 0xffffffff));
    auto image = [&] { return std::make_shared<engine::Image>(tex); };
    auto clip = [&] { return std::make_shared<engine::MovieClip>(std::vector<std::shared_ptr<engine::Texture>>{tex}); };
    c.car_bonnet_bright = image(), c.car_bonnet_dark = image(), c.car_bonnet_broken = image();
    c.car_in_bright = image(), c.car_in_dark = image(), c.car_in_broken = image();
    c.car_light_bright = image(), c.car_light_dark = image(), c.car_light_broken = image();
    c.car_moneybag_bright = clip(), c.car_moneybag_dark = image(), c.car_moneybag_broken = image();
    c.car_taxi_bright = clip(), c.car_taxi_dark = image(), c.car_taxi_broken = image();
    c.car_tire_dark = image(), c.car_tire_dark_back = image();
    c.subWeaponLeftLayer = std::make_shared<engine::Sprite>();
    c.subWeaponRightLayer = std::make_shared<engine::Sprite>();
    c.PatLayer = std::make_shared<engine::Sprite>();
    addItem(403, 3);
    addItem(401, 1);
  }
};

// Switching one look on does not switch the others off: all three are on together here, and each
// call touches its own set of layers.
TEST_F(CarLayersTest, ModelSevenKeepsItsMoneyBagOnlyInTheNormalLook) {
  car()._nType = 7;
  CarMgr::setNormalCarVisible(true);
  CarMgr::setBrokenCarVisible(true);
  CarMgr::setDarkCarVisible(true);
  EXPECT_TRUE(car().car_bonnet_bright->visible());
  EXPECT_TRUE(car().car_moneybag_bright->visible());
  EXPECT_FALSE(car().car_taxi_bright->visible());
  EXPECT_FALSE(car().car_moneybag_broken->visible());
  EXPECT_FALSE(car().car_taxi_broken->visible());
  EXPECT_FALSE(car().car_moneybag_dark->visible());
  EXPECT_FALSE(car().car_taxi_dark->visible());
  EXPECT_TRUE(car().car_tire_dark_back->visible());
  CarMgr::setDarkCarVisible(false);
  EXPECT_FALSE(car().car_bonnet_dark->visible());
  EXPECT_FALSE(car().car_tire_dark->visible());
}

// With the bright bonnet missing, the whole switch is skipped, so the interior keeps its old state
// instead of the car being left half switched.
TEST_F(CarLayersTest, LookSwitchesWaitForTheLayers) {
  car().car_bonnet_bright.reset();
  car().car_in_bright->setVisible(true);
  CarMgr::setNormalCarVisible(false);
  EXPECT_TRUE(car().car_in_bright->visible());
}

// Pet numbers map to catalogue ids by adding 400, so pet 3 is 403, and 0 means no pet. Only the
// car id changes between the rows without a pet, so it alone hides bag and sign for 101 and 109.
// Going on to car 100 shows them again, so the call must also turn them back on.
TEST_F(CarLayersTest, PetMountAndTheCarsWithoutBagOrSign) {
  struct Case {
    int32_t carId, pet;
    bool petLayer, bagAndSign;
  };
  for (const Case c : {Case{101, 0, false, false}, Case{109, 0, false, false}, Case{100, 0, false, true},
                       Case{100, 3, true, false}, Case{101, 1, true, false}}) {
    car().carID = c.carId;
    common().changePat(c.pet);
    EXPECT_EQ(car().PatLayer->visible(), c.petLayer) << c.carId << " pet " << c.pet;
    EXPECT_EQ(car().car_moneybag_bright->visible(), c.bagAndSign) << c.carId << " pet " << c.pet;
    EXPECT_EQ(car().car_taxi_bright->visible(), c.bagAndSign) << c.carId << " pet " << c.pet;
    EXPECT_EQ(common().m_curPatNum, c.pet);
    EXPECT_EQ(PatStatMgr::g_curPatID, c.pet == 0 ? 0 : 400 + c.pet);
    EXPECT_EQ(common().m_pat != nullptr, c.pet != 0);
  }
}

TEST_F(CarLayersTest, SamePetTwiceMakesANewPet) {
  common().changePat(3);
  // Holding the old pet keeps its address in use, so the comparison below cannot be fooled by a
  // new pet placed at the same address.
  const auto first = common().m_pat;
  common().changePat(3);
  ASSERT_TRUE(common().m_pat);
  EXPECT_NE(common().m_pat, first);
  EXPECT_FALSE(first->visible());
}

// Item 403 is in the catalogue here, so the missing layer alone stops the change, and the pet
// number stays 0 rather than naming a pet that was not made.
TEST_F(CarLayersTest, PetNeedsTheCatalogueAndThePetLayer) {
  car().PatLayer.reset();
  common().changePat(3);
  EXPECT_EQ(common().m_curPatNum, 0);
  EXPECT_FALSE(common().m_pat);
}

TEST_F(CarLayersTest, SubWeaponMounts) {
  addItem(5004).subLeft = 1;
  addItem(5008).subRight = 1;
  // The first id goes to the left mount and the second to the right, matching the side flag set on
  // each item.
  common().changeSubWeapon(5004, 5008);
  ASSERT_TRUE(SubWeapon::g_pCurLeftWeapon);
  ASSERT_TRUE(SubWeapon::g_pCurRightWeapon);
  EXPECT_EQ(SubWeapon::g_pCurLeftWeapon->m_itemid, 5004);
  EXPECT_EQ(car().subWeaponLeftLayer->numChildren(), 1);
  EXPECT_EQ(car().subWeaponRightLayer->numChildren(), 1);
  EXPECT_TRUE(car().subWeaponLeftLayer->visible());

  // Nothing on either side: both layers hidden and both weapons taken off and gone, so neither
  // fires on through the next run.
  common().changeSubWeapon(0, 0);
  EXPECT_FALSE(car().subWeaponLeftLayer->visible());
  EXPECT_FALSE(car().subWeaponRightLayer->visible());
  EXPECT_FALSE(SubWeapon::g_pCurLeftWeapon);
  EXPECT_FALSE(SubWeapon::g_pCurRightWeapon);
  EXPECT_EQ(car().subWeaponLeftLayer->numChildren(), 0);
  EXPECT_EQ(car().subWeaponRightLayer->numChildren(), 0);

  // A new left weapon replaces the old one on its layer.
  addItem(5007).subLeft = 1;
  common().changeSubWeapon(5007, 0);
  EXPECT_EQ(SubWeapon::g_pCurLeftWeapon->m_itemid, 5007);
  EXPECT_EQ(car().subWeaponLeftLayer->numChildren(), 1);
  EXPECT_FALSE(car().subWeaponRightLayer->visible());
}

TEST_F(CarLayersTest, DarkLookPutsThePetInTheTunnel) {
  common().changePat(3);
  // Marks the pet as loaded by hand, as no loading is run in this test.
  common().m_pat->_resourceLoadComlete = true;
  CarMgr::setDarkCarVisible(true);
  EXPECT_EQ(common().m_pat->m_curAction, Pat::ACTION_TURNEL);
  // Leaving the dark look must also reset the pet's action, or it would stay in its tunnel pose.
  CarMgr::setDarkCarVisible(false);
  EXPECT_EQ(common().m_pat->m_curAction, Pat::ACTION_IDLE);
}

}  // namespace
}  // namespace fw
