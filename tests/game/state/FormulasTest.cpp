// Gun damage and fire intervals, stock caps, equipment sums and the small lookups of the player state.
#include <set>

#include "StateFixture.h"

namespace fw {
namespace {

// Checks the arithmetic behind guns, stocks, bonuses and item slots by setting static inputs and
// comparing results with hand-worked numbers. Inputs are upgrade levels, the car level, catalogue
// records and driver, assistant and pet bonuses. Some results come back as return values, while
// setGun, setGranadeCnt and addBulletCnt leave theirs in LevelMgr fields, so the call has to come
// before the read. All of this state is static and shared; the fixture rebuilds it before a test,
// which is why the cases can assume a level 1 car and the crew 200 and 300.
class FormulasTest : public StateTest {};

// Kind 3 is missing from this list because it is the grenade, which setGun accepts without loading
// numbers for it. The test that needs it passes the bare 3.
constexpr int32_t kNormal = 0, kMachine = 1, kShot = 2, kMissile = 4;

TEST_F(FormulasTest, LevelOneCarWithoutUpgrades) {
  struct Case {
    int32_t gun, damage, interval;
  };
  for (const Case c : {Case{kNormal, 3, 150}, Case{kShot, 20, 1050}, Case{kMachine, 2, 100}, Case{kMissile, 20, 850}}) {
    LevelMgr::setGun(c.gun);
    EXPECT_EQ(LevelMgr::g_curGunDamage, c.damage) << "gun " << c.gun;
    EXPECT_EQ(LevelMgr::g_curGunBulletSpeed, c.interval) << "gun " << c.gun;
  }
  EXPECT_EQ(LevelMgr::getGranadeDamage(), 40);
  EXPECT_EQ(LevelMgr::getStatGranade(), 40);
}

// From the base values to level 10 the pistol goes from 3 to 13 and the machine gun from 2 to 12,
// while the shotgun goes from 20 to 70 and the grenade from 40 to 90. The missile also rises from
// 20 to 70, although only these four levels were set, so it has to draw on one of them.
TEST_F(FormulasTest, GunsAtLevelTen) {
  common().price_CurLevel_PistolGun = common().price_CurLevel_ShotGun = 10;
  common().price_CurLevel_MachineGun = common().price_CurLevel_Granade = 10;
  EXPECT_EQ(LevelMgr::getStatPistol(), 13);
  EXPECT_EQ(LevelMgr::getStatShotgun(), 70);
  EXPECT_EQ(LevelMgr::getStatMachinegun(), 12);
  EXPECT_EQ(LevelMgr::getGranadeDamage(), 90);
  LevelMgr::setGun(kMissile);
  EXPECT_EQ(LevelMgr::g_curGunDamage, 70);
}

TEST_F(FormulasTest, IntervalsByCarLevelWithTheirFloors) {
  struct Case {
    int32_t level, pistol, shotgun, machine, missile;
  };
  // The first level takes nothing off, so the reduction is a step times (level - 1): 3 for pistol
  // and machine gun, 20 for shotgun and missile. At level 34 that is 150 - 99 = 51, 1050 - 660 =
  // 390, 100 - 99 = 1 and 850 - 660 = 190. The rows sit on both sides of the points where a result
  // reaches the floor of 1 or, for the missile, passes below zero.
  const Case cases[] = {
      {1, 150, 1050, 100, 850}, {34, 51, 390, 1, 190},  // machine gun 100 - 99 = 1
      {35, 48, 370, 1, 170},                            // machine gun floored (98 - 102 < 1)
      {43, 24, 210, 1, 10},     {44, 21, 190, 1, -10},  // the missile gun has no floor
      {50, 3, 70, 1, -130},     {51, 1, 50, 1, -150},   // pistol 150 - 150 = 0, floored
      {81, 1, 1, 1, -750},                              // shotgun 1050 - 1600, floored
  };
  for (const Case& c : cases) {
    car().curCarLevel = c.level;
    EXPECT_EQ(LevelMgr::getStatPistolSpeed(), c.pistol) << "level " << c.level;
    EXPECT_EQ(LevelMgr::getStatShotgunSpeed(), c.shotgun) << "level " << c.level;
    EXPECT_EQ(LevelMgr::getStatMachinegunSpeed(), c.machine) << "level " << c.level;
    // The missile interval is read from the field that setGun fills, so the gun has to be selected
    // again after every change of car level.
    LevelMgr::setGun(kMissile);
    EXPECT_EQ(LevelMgr::g_curGunBulletSpeed, c.missile) << "level " << c.level;
  }
}

// The car stays at level 1, so the bonus comes straight off the base interval: 150 - 40 = 110 and
// 100 - 10 = 90. The shotgun's 1050 - 2000 would be negative and stops at 1.
TEST_F(FormulasTest, AssistantSpeedsLowerTheIntervalsDownToTheFloor) {
  DriverStatMgr::g_AssistPistolSpeed = 40;
  DriverStatMgr::g_AssistShotgunSpeed = 2000;
  DriverStatMgr::g_AssistMachinegunSpeed = 10;
  EXPECT_EQ(LevelMgr::getStatPistolSpeed(), 110);
  EXPECT_EQ(LevelMgr::getStatShotgunSpeed(), 1);
  EXPECT_EQ(LevelMgr::getStatMachinegunSpeed(), 90);
  LevelMgr::setGun(kMissile);
  EXPECT_EQ(LevelMgr::g_curGunBulletSpeed, 850);  // no assistant term
}

TEST_F(FormulasTest, SetGunRemembersTheLastGunOtherThanThePistol) {
  LevelMgr::setGun(kShot);
  LevelMgr::setGun(kNormal);
  // Going back to the pistol leaves the stack at the shotgun, so the special gun can still be
  // found after the switch.
  EXPECT_EQ(LevelMgr::g_GunStack, kShot);
  EXPECT_EQ(LevelMgr::g_oldGunNumber, kShot);
  EXPECT_EQ(LevelMgr::g_curGunNumber, kNormal);
  const int32_t damage = LevelMgr::g_curGunDamage;
  LevelMgr::setGun(3);  // the grenade kind keeps the gun's numbers
  EXPECT_EQ(LevelMgr::g_curGunDamage, damage);
  // The stack takes any kind other than the pistol, even the grenade, whose selection left the
  // damage untouched.
  EXPECT_EQ(LevelMgr::g_GunStack, 3);
  EXPECT_EQ(LevelMgr::g_curGunNumber, 3);
}

TEST_F(FormulasTest, BulletDamageAddsEveryBonusAndRollsThePetBonus) {
  LevelMgr::setGun(kNormal);
  LevelMgr::g_BulletRedHpPower = 2;
  LevelMgr::g_inviteAddPower = 4;
  EXPECT_EQ(LevelMgr::allSumGunDamage(), 3 + 2 + 4);
  // No pet bonus has been given yet, so the rolled part of the sum is 0 and the total is 9.
  EXPECT_EQ(LevelMgr::g_BulletMinPower, 0);
  Pat::g_patBuffDamage = 5;
  // The pet bonus is added only when a percentage roll succeeds. The two extremes, 100 and 0, make
  // the outcome certain, so the test does not depend on the random sequence.
  LevelMgr::g_BulletMinPowerPercent = 100;  // always applies
  EXPECT_EQ(LevelMgr::allSumGunDamage(), 3 + 2 + 4 + 5);
  LevelMgr::g_BulletMinPowerPercent = 0;  // never applies
  EXPECT_EQ(LevelMgr::allSumGunDamage(), 3 + 2 + 4);
  // Both bonuses are static, so they are cleared here and cannot add their 6 to a later damage
  // sum.
  LevelMgr::g_BulletRedHpPower = LevelMgr::g_inviteAddPower = 0;
}

// Records 200, 300 and 100 belong to the main driver, the assistant and the car. Their pistol
// bonuses 2 + 3 + 4 give 9, and setGun adds that sum to the base damage of 3, which gives 12.
TEST_F(FormulasTest, EquipmentSumsSkipMissingRecords) {
  addItem(200, 0).pistolPowerUp = 2;
  addItem(300, 0).pistolPowerUp = 3;
  addItem(100, 0).pistolPowerUp = 4;
  EXPECT_EQ(LevelMgr::getSumPistolPower(), 9);
  EXPECT_EQ(LevelMgr::g_pistolPowerUp3, 4);
  LevelMgr::setGun(kNormal);
  EXPECT_EQ(LevelMgr::g_curGunDamage, 12);

  // A main driver without a record also loses the driver's grenade power.
  StageMgr::dic_itemInfo[300].granadePowerUp = 1;
  DriverStatMgr::g_DriverAddGranadePower = 10;
  DriverStatMgr::g_AssistAddGranadePower = 20;
  // Only the catalogue record goes; 200 is still the selected main driver. What remains is the
  // assistant's record bonus 1 plus the assistant bonus 20, so 21 instead of 31.
  StageMgr::dic_itemInfo.erase(200);
  EXPECT_EQ(LevelMgr::getSumGranadePower(), 21);
  // This field ends at 0 while the returned sum is 21, so it must not be read as the total.
  EXPECT_EQ(LevelMgr::g_granadePowerUp, 0);
}

// An item with enchant number n counts energyUp * (n + 1), and the number is the stored enchant
// plus 1. Driver 200 has number 1 and gives 10 * 2 = 20, assistant 300 has number 3 and gives 7 *
// 4 = 28. The pet counts only once it stands in an inventory slot.
TEST_F(FormulasTest, EnergySumUsesEnchantNumbersAndDropsItemsNotOwned) {
  addItem(200, 0).energyUp = 10;  // owned, enchant number 1
  addItem(300, 0).energyUp = 7;
  addItem(403, 3).energyUp = 5;
  DriverStatMgr::g_arrAssistDriverCharID[0].enchant = 2;  // enchant number 3
  PatStatMgr::g_curPatID = 403;                           // mounted but not in the inventory
  EXPECT_EQ(LevelMgr::getSumEneryUp(), 10 * 2 + 7 * 4 + 0);
  // Slot 1 is used because slot 0 already holds the starting pet. Stored enchant 0 means number 1,
  // so the pet adds 5 * 2 = 10 and the sum goes from 48 to 58.
  PatStatMgr::g_vecPetInvenID[1] = {0, 3, 403};
  EXPECT_EQ(LevelMgr::getSumEneryUp(), 10 * 2 + 7 * 4 + 5 * 2);
  // The energy sum also leaves the mounted pet's enchant number in this static field.
  EXPECT_EQ(PatStatMgr::g_curPatEnchantVal, 1);
}

// The cap without bonuses is 5, so a request for 20 is cut to 5. The car record's 2 and car
// enchant 9 together raise the cap by 13, and the same request then stops at 18. g_GranadeMaxUpCnt
// holds just the record's part of that.
TEST_F(FormulasTest, GrenadeStockCap) {
  addItem(100);
  LevelMgr::setGranadeCnt(20);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 5);
  StageMgr::dic_itemInfo[100].granadeMaxUp = 2;
  car().enchant = 9;
  LevelMgr::setGranadeCnt(20);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 5 + 13);
  EXPECT_EQ(LevelMgr::g_GranadeMaxUpCnt, 2);
  LevelMgr::setGranadeCnt(-3);  // no lower bound
  EXPECT_EQ(LevelMgr::g_GranadeCnt, -3);
}

TEST_F(FormulasTest, BulletAndBoosterCaps) {
  LevelMgr::g_BulletCnt = 0;
  LevelMgr::addBulletCnt(9);
  EXPECT_EQ(LevelMgr::g_BulletCnt, 9);
  // 9 + 5 would be 14; the stock stops at 10, the cap while the bullet upgrade is at level 0.
  LevelMgr::addBulletCnt(5);
  EXPECT_EQ(LevelMgr::g_BulletCnt, 10);
  LevelMgr::setBoosterCnt(7);
  EXPECT_EQ(LevelMgr::getBoosterItemCnt(), 3u);
  // This call sets the count and does not add to it: after 3, a request for 2 gives 2.
  LevelMgr::setBoosterCnt(2);
  EXPECT_EQ(LevelMgr::getBoosterItemCnt(), 2u);
}

TEST_F(FormulasTest, InviteBonusIsClamped) {
  // The bonus is friends - 1, held between 0 and 4. So 5 friends give 4, 9 friends would give 8
  // and also stop at 4, and -3 ends at 0.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {9, 4}, {-3, 0}};
  for (const auto& [friends, bonus] : cases) {
    LevelMgr::setInviteAddPower(friends);
    EXPECT_EQ(LevelMgr::g_inviteAddPower, bonus) << friends;
  }
  LevelMgr::g_inviteAddPower = 0;
}

TEST_F(FormulasTest, ExtraCoinsPerDrop) {
  struct Case {
    int32_t min, max;
    bool goldKey;
    int32_t lo, hi;
  };
  // The maximum itself is not drawn: 2 and 5 give 2 to 4. A gold key stage adds 1 to the result,
  // so the same pair gives 3 to 5, and 0 coins become 1. With 3 and 0 the draw starts at 3 and
  // runs down, stopping before 0, which leaves 1 to 3.
  const Case cases[] = {
      {0, 0, false, 0, 0}, {0, 0, true, 1, 1},  {2, 5, false, 2, 4},
      {2, 5, true, 3, 5},  {3, 0, false, 1, 3},  // the maximum cleared below the minimum: the range inverts
  };
  for (const Case& c : cases) {
    LevelMgr::g_patBuffAddCoinMin = c.min;
    LevelMgr::g_patBuffAddCoin = c.max;
    LevelMgr::g_goldKeyStage = c.goldKey;
    std::set<int32_t> seen;
    // At most three values are possible, so 400 draws are enough to meet them all. The fixture
    // seeds the generator, so a run repeats exactly.
    for (int i = 0; i < 400; ++i) seen.insert(LevelMgr::getAddCoinWhenGoldKey());
    EXPECT_EQ(*seen.begin(), c.lo) << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), c.hi) << c.min << ".." << c.max;
    // The ends alone would not show a gap; the count proves that the values in between were drawn
    // too.
    EXPECT_EQ(static_cast<int32_t>(seen.size()), c.hi - c.lo + 1);
  }
}

TEST_F(FormulasTest, StageLevelGap) {
  EXPECT_EQ(LevelMgr::getStageLvGap(), 0);  // no bank record
  StageMgr::g_CurStageIdx = 3;
  StageMgr::dic_bankData[3].minlevel = 4;
  StageMgr::g_arrStageLevel[3] = 7;
  EXPECT_EQ(LevelMgr::getStageLvGap(), 3);
  // A stage level below the bank minimum would give 2 - 4 = -2; the gap stops at 0.
  StageMgr::g_arrStageLevel[3] = 2;
  EXPECT_EQ(LevelMgr::getStageLvGap(), 0);
}

TEST_F(FormulasTest, CarLevelDamageTable) {
  car().curCarLevel = 10;
  EXPECT_EQ(LevelMgr::getCarLevelDamage(0), 12);
  EXPECT_EQ(LevelMgr::getCarLevelDamage(1), 85);
  EXPECT_EQ(LevelMgr::getCarLevelDamage(2), 65);
  EXPECT_EQ(LevelMgr::getCarLevelDamage(3), 10);
  // The answer depends on call order: 10 is what kind 3 left one line earlier. An unknown kind
  // asked right after kind 0 would give 12.
  EXPECT_EQ(LevelMgr::getCarLevelDamage(7), 10);  // keeps the previous value
}

TEST_F(FormulasTest, SlotItemsFillTheFirstFreeSlotOnce) {
  // A 0 marks a free slot, so the list needs its full length before the first item goes in.
  LevelMgr::g_arrItemSlot.assign(LevelMgr::MAX_ITEM_SLOT, 0);
  LevelMgr::setSlotItem(10001);
  LevelMgr::setSlotItem(10001);
  LevelMgr::setSlotItem(403);
  EXPECT_EQ(LevelMgr::g_arrItemSlot, (std::vector<int32_t>{10001, 403, 0, 0, 0, 0, 0, 0}));
  // Two of the eight slots are taken, so 20000 to 20005 fill the other six. The last four ids find
  // no room and are dropped without pushing anything out.
  for (int i = 0; i < 10; ++i) LevelMgr::setSlotItem(20000 + i);
  EXPECT_EQ(LevelMgr::g_arrItemSlot.back(), 20005);
}

}  // namespace
}  // namespace fw
