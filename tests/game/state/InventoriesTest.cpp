// The driver, assistant, pet and sub-weapon inventories with their lookups and stat formulas.
#include <set>

#include "StateFixture.h"

namespace fw {
namespace {

// Checks ownership, enchant levels and the stats derived from them for drivers, assistants, pets
// and sub-weapons. The tests write inventory slots directly or through putInvenSubWeapon, add
// catalogue records with addItem, and then ask the managers. A stat joins both sources: the record
// gives the base and the step per enchant, the slot gives the enchant. Crew and pet lookups answer
// the stored enchant plus 1, whereas sub-weapons use the stored value as it is. An id that is not
// owned answers -1, and the formulas differ in how they treat that.
class InventoriesTest : public StateTest {};

TEST_F(InventoriesTest, DefaultCrewAfterInit) {
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID.size(), 6u);
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID.size(), 7u);
  EXPECT_EQ(DriverStatMgr::getMainDriverEnchantNum(200), 1);
  EXPECT_EQ(DriverStatMgr::getAssistDriverEnchantNum(300), 1);
  EXPECT_EQ(DriverStatMgr::getMainDriverCurCnt(), 1);
  EXPECT_EQ(DriverStatMgr::getAssistDriverCurCnt(), 1);
  // -1 means not owned. It has to stay distinct from 0, which an owned entry can also answer.
  EXPECT_EQ(DriverStatMgr::getMainDriverEnchantNum(201), -1);
}

TEST_F(InventoriesTest, ShownCrewStats) {
  STRUCT_ITEM_LIST& driver = addItem(203, 3);
  driver.granadePowerUp = 4;
  driver.enchantGranadePower = 2;
  driver.energyUp = 10;
  driver.enchantHp = 3;
  addItem(404, 4).energyUp = 9;
  addItem(100).energyUp = 6;
  // Not owned: the enchant number -1 counts as 0.
  EXPECT_EQ(DriverStatMgr::getGranadePowerStat(203), 4);
  EXPECT_EQ(DriverStatMgr::getLoadageStat(203), 10);
  // Stored enchant 2 gives number 3, so the grenade power becomes 4 + 2 * 3 = 10 and the load 10 +
  // 3 * 3 = 19.
  DriverStatMgr::g_arrMainDriverCharID[3] = {2, 3, 203, 0};  // enchant number 3
  EXPECT_EQ(DriverStatMgr::getGranadePowerStat(203), 10);
  EXPECT_EQ(DriverStatMgr::getLoadageStat(203), 19);
  EXPECT_EQ(DriverStatMgr::getLoadageStat(404), 0);  // pets carry no coins
  EXPECT_EQ(DriverStatMgr::getLoadageStat(100), 6);
}

TEST_F(InventoriesTest, PetLookups) {
  EXPECT_EQ(PatStatMgr::getCurPetCnt(), 0);
  // The starting pet 400 is stored with enchant -1, so its number is 0 and it is not counted. Pet
  // 401 has no slot and answers -1.
  EXPECT_EQ(PatStatMgr::getPetEnchantNum(400), 0);
  EXPECT_EQ(PatStatMgr::getPetEnchantNum(401), -1);
  PatStatMgr::g_vecPetInvenID[5] = {3, 1, 401};
  EXPECT_EQ(PatStatMgr::getCurPetCnt(), 1);
  EXPECT_EQ(PatStatMgr::getPetEnchantNum(401), 4);
  EXPECT_EQ(PatStatMgr::g_curPatEnchantVal, 4);
  // The lookup writes g_curPatEnchantVal only on a hit, so after a miss that field still describes
  // the pet found before.
  PatStatMgr::getPetEnchantNum(409);  // a miss keeps the last value
  EXPECT_EQ(PatStatMgr::g_curPatEnchantVal, 4);
  EXPECT_EQ(PatStatMgr::getC4DestroyEnchant(), 0);
  // With this switch on, the method answers the enchant number 4 left by the last successful
  // lookup; with it off, it answers 0.
  PatStatMgr::g_c4easyDestroy = 1;
  EXPECT_EQ(PatStatMgr::getC4DestroyEnchant(), 4);
  PatStatMgr::g_c4easyDestroy = 0;
  addItem(409, 9);
  EXPECT_EQ(PatStatMgr::getPatIdxFromId(409), 9);
  // An unknown id answers 0, which cannot be told from a pet whose index really is 0.
  EXPECT_EQ(PatStatMgr::getPatIdxFromId(499), 0);
}

TEST_F(InventoriesTest, SubWeaponSlotsAndMounts) {
  ASSERT_EQ(SubWeaponMgr::g_haveSubWeapon.size(), 10u);
  STRUCT_ITEM_LIST& left = addItem(5004);
  left.subLeft = 1;
  STRUCT_ITEM_LIST& both = addItem(5006);
  both.subLeft = both.subRight = 1;
  // The first new weapon takes slot 0. Its record allows both sides, so it is mounted on both at
  // once.
  SubWeaponMgr::putInvenSubWeapon(5006);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 5006);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 5006);
  SubWeaponMgr::putInvenSubWeapon(5004);
  EXPECT_EQ(SubWeaponMgr::getSubWeaponID(1), 5004);
  EXPECT_EQ(SubWeaponMgr::getEnchant(5004), 0);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 5004);  // replaces the mounted left one
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 5006);
  // The left mount is emptied by hand so that a second mounting of 5004 would show.
  SubWeaponMgr::g_curSubLeftID = 0;
  SubWeaponMgr::putInvenSubWeapon(5004);  // owned: nothing changes, not even the mount
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 0);
  EXPECT_EQ(SubWeaponMgr::getSubWeaponID(2), 0);
  // Indexes outside the ten slots answer 0, the same as an empty slot.
  EXPECT_EQ(SubWeaponMgr::getSubWeaponID(10), 0);
  EXPECT_EQ(SubWeaponMgr::getSubWeaponID(-1), 0);
  SubWeaponMgr::putInvenSubWeapon(300);  // not a sub-weapon
  EXPECT_EQ(SubWeaponMgr::getSubWeaponID(2), 0);

  // 77 stands in no slot, and the right mount stays as it was. A 0, as in the next call, does
  // clear a side.
  SubWeaponMgr::changeSubWeapon(5004, 77);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 5004);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 5006);
  SubWeaponMgr::changeSubWeapon(0, 0);
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 0);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 0);

  SubWeaponMgr::setEnchant(5004, 6);
  // Setting an enchant on a weapon that is not owned creates no slot, so the lookup still answers
  // -1.
  SubWeaponMgr::setEnchant(5009, 6);
  EXPECT_EQ(SubWeaponMgr::getEnchant(5004), 6);
  EXPECT_EQ(SubWeaponMgr::getEnchant(5009), -1);
}

TEST_F(InventoriesTest, SubWeaponPowerAndSpeed) {
  STRUCT_ITEM_LIST& gun = addItem(5004);
  gun.subgunPower = 5;
  gun.subgunEnchantPower = 2;
  gun.subgunSpeed = 500;
  gun.subgunEnchantSpeed = 20;
  STRUCT_ITEM_LIST& shot = addItem(5007);
  shot.subgunPower = 5;
  shot.subgunEnchantPower = 2;
  SubWeaponMgr::g_haveSubWeapon[0] = {10, 0, 5004};
  SubWeaponMgr::g_haveSubWeapon[1] = {10, 0, 5007};
  // Power is 5 + 2 * 10 = 25 at enchant 10, plus an extra 1 that is absent at enchant 9, where the
  // result is 5 + 2 * 9 = 23. The interval shrinks instead: 500 - 20 * 10 = 300.
  EXPECT_EQ(SubWeaponMgr::getPower(5004), 5 + 20 + 1);
  EXPECT_EQ(SubWeaponMgr::getPower(5007), 5 + 20);  // the + 1 is the machine guns' only
  EXPECT_EQ(SubWeaponMgr::getSpeed(5004), 300);
  SubWeaponMgr::g_haveSubWeapon[0].enchant = 9;
  EXPECT_EQ(SubWeaponMgr::getPower(5004), 5 + 18);
  SubWeaponMgr::g_haveSubWeapon[0] = {};
  // The -1 goes into the formula unchanged, so the result is 5 - 2 = 3, below the base. Passing
  // true leaves the enchant out and gives the plain 5 and 500.
  EXPECT_EQ(SubWeaponMgr::getPower(5004), 3);  // not owned: enchant -1
  EXPECT_EQ(SubWeaponMgr::getPower(5004, true), 5);
  EXPECT_EQ(SubWeaponMgr::getSpeed(5004, true), 500);
  EXPECT_EQ(SubWeaponMgr::getPower(5010), 0);  // no record
}

TEST_F(InventoriesTest, StartingGrenadesFromTheMountedWeapons) {
  addItem(5009).granadeHaveStarting = 1;
  SubWeaponMgr::g_haveSubWeapon[0] = {0, 0, 5009};
  SubWeapon::g_pCurLeftWeapon = std::make_shared<SubWeapon>(5009);
  // At enchant 0 the weapon grants nothing, although its record has a start value of 1.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(SubWeaponMgr::getGranadeHaveStart(), 0);
  SubWeaponMgr::g_haveSubWeapon[0].enchant = 3;
  std::set<int32_t> seen;
  for (int i = 0; i < 400; ++i) seen.insert(SubWeaponMgr::getGranadeHaveStart());
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4}));
  // The shown stat is the upper end of the random range, not an average.
  EXPECT_EQ(SubWeaponMgr::getStatGranadeHaveStart(5009), 4);
  SubWeapon::g_pCurRightWeapon = std::make_shared<SubWeapon>(5004);  // grants no grenades
  seen.clear();
  for (int i = 0; i < 400; ++i) seen.insert(SubWeaponMgr::getGranadeHaveStart());
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4}));
}

TEST_F(InventoriesTest, InvincibilityAfterThrows) {
  addItem(5006).nodieTimeIncrease = 500;
  addItem(5009).nodieTimeIncrease = 200;
  SubWeaponMgr::g_haveSubWeapon[0] = {2, 0, 5006};
  SubWeapon::g_pCurLeftWeapon = std::make_shared<SubWeapon>(5006);
  SubWeapon::g_pCurRightWeapon = std::make_shared<SubWeapon>(5009);  // not owned: enchant counts 0
  // Enchant 2 adds 200 to the 500 of weapon 5006, and 5009 adds its plain 200, so 900 in all.
  // Unlike in getPower, a missing enchant takes nothing away here.
  EXPECT_EQ(SubWeaponMgr::getGranadeSuperEffectTime(), 500 + 200 + 200);
  SubWeapon::g_pCurLeftWeapon.reset();
  EXPECT_EQ(SubWeaponMgr::getGranadeSuperEffectTime(), 200);
}

}  // namespace
}  // namespace fw
