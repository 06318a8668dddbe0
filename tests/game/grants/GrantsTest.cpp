// Item kinds, granting by kind (500 for an owned item), enchanting and the enchant lookups.
#include <gtest/gtest.h>

#include "game/stores/GameStateFixture.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using G = gachaMgr;

// The rows take the first and last id of each range and ids in the gaps between them, where the
// answer is -1. An off-by-one in a range shows at its edge: 5003 is still a gun, 5004 already a
// sub-weapon.
TEST(ItemKinds, ClassifierBoundaries) {
  const struct {
    int32_t id;
    int32_t kind;
  } cases[] = {
      {0, -1},
      {1, G::coin},
      {19, G::coin},
      {20, G::diamond},
      {30, G::diamond},
      {31, -1},
      {49, -1},
      {50, G::key},
      {59, G::key},
      {60, -1},
      {89, -1},
      {90, G::eventItem},
      {99, G::eventItem},
      {100, G::car},
      {199, G::car},
      {200, G::driver},
      {299, G::driver},
      {300, G::assist},
      {399, G::assist},
      {400, G::pet},
      {499, G::pet},
      {500, -1},
      {999, -1},
      {1000, G::gachabox},
      {1999, G::gachabox},
      {2000, -1},
      {4999, -1},
      {5000, G::gun},
      {5003, G::gun},
      {5004, G::subWeapon},
      {5010, G::subWeapon},
      {5011, -1},
      {10000, -1},
      {10004, -1},
      {-5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(G::getItemType(c.id), c.kind) << "item " << c.id;
  // The kind numbers themselves travel to the server and into saved data.
  EXPECT_EQ((std::vector<int32_t>{G::coin, G::assist, G::car, G::driver, G::pet, G::item, G::key, G::gachabox,
                                  G::diamond, G::gun, G::eventItem, G::subWeapon}),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

class Grants : public GameStateTest {
 protected:
  // Opens the store by name, so it reads what was saved and not the live variable. The odd default
  // marks a missing key, which a default of 0 would hide behind a stored zero.
  static int32_t storedInt(const std::string& key) {
    return engine::LocalStore::open(LocalSaveMgr::saveName).getInt(key).value_or(-12345);
  }
  // One stored key is enough for true, so this tells only whether a save has happened at all. Once
  // a test has saved, it can no longer prove that a later call saved nothing.
  static bool profileSaved() { return engine::LocalStore::open(LocalSaveMgr::saveName).size() != 0; }
  // Writes the slot directly instead of granting, so it queues no message and leaves the current
  // car as it was.
  static void putCar(size_t slot, int32_t id) {
    CarMgr::vecCars[slot]->carID = id;
    CarMgr::vecCars[slot]->enchant = 0;
  }
};

TEST_F(Grants, WalletAndKeys) {
  EXPECT_EQ(G::itemGet(G::coin, 1, 250), 0);
  EXPECT_EQ(LevelMgr::g_CashMoney, 250);
  EXPECT_EQ(storedInt("g_CashMoney"), 250) << "every grant saves the profile";
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SavePlayData}));

  // Diamonds queue two messages, the play data first and the history second; the comparison holds
  // the order as well.
  EXPECT_EQ(G::itemGet(G::diamond, 20, 10), 0);
  EXPECT_EQ(LevelMgr::g_Diamond, 10);
  EXPECT_EQ(storedInt("g_Diamond"), 10);
  EXPECT_EQ(takeQueued(),
            (std::vector<int32_t>{P::PN_ApplicationBroker_SavePlayData, P::PN_ApplicationBroker_HistoryOfDiamond}));

  // Two keys into a bar holding three: both go into the free slots, and the key store is saved.
  LevelMgr::g_vecCarKey = {10, 20, 30, 0, 0};
  // The count must agree with the filled part of the bar: three keys in use make index 3 the first
  // free slot, and two more bring the count to 5.
  LevelMgr::g_basicKeyPlayCnt = 3;
  EXPECT_EQ(G::itemGet(G::key, 50, 2), 0);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5);
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{10, 20, 30, 10, 20}));
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_basicKeyPlayCnt"), 5);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SaveKey}));
  // A sixth key becomes an extra key.
  EXPECT_EQ(G::itemGet(G::key, 50, 1), 0);
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 1);
}

// Slot 0 already holds car 100. With 101 to 103 in slots 1 to 3 and 105 in slot 4, slot 5 is the
// first free one for the next car.
TEST_F(Grants, CarsTakeTheFirstFreeServerSlot) {
  for (size_t slot = 1; slot <= 3; ++slot) putCar(slot, static_cast<int32_t>(100 + slot));
  putCar(4, 105);
  // The ownership check looks through all the filled slots before one is taken, so a refusal
  // leaves slot 5 empty and queues nothing.
  EXPECT_EQ(G::itemGet(G::car, 105, 0), 500) << "slot 4 already holds it";
  EXPECT_EQ(CarMgr::vecCars[5]->carID, 0);
  EXPECT_TRUE(takeQueued().empty());

  EXPECT_EQ(G::itemGet(G::car, 108, 0), 0);
  const Car1& granted = *CarMgr::vecCars[5];
  EXPECT_EQ(granted.carID, 108);
  EXPECT_EQ(granted.carIdx, StageMgr::getItemInfo(108)->idx);
  EXPECT_EQ(granted.curCarLevel, 1);
  EXPECT_EQ(granted.inLevelUpEXP, 0);
  EXPECT_EQ(granted.nextCarLevelExp, 40);
  EXPECT_EQ(granted.enchant, 0);
  // A granted car also becomes the current one, and its slot and its id are kept in two variables
  // that must change together.
  EXPECT_EQ(CarMgr::curCarIndex, 5);
  EXPECT_EQ(CarMgr::g_curCarID, 108);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SaveCar}));
  EXPECT_EQ(storedInt("g_curCarID"), 108);
}

// Cars 100 to 112 fill slots 0 to 12. Slots 13 and 14 exist and are empty, but a grant does not
// use them. The call still returns 0, so 0 means "not a duplicate" and does not prove that
// something was granted.
TEST_F(Grants, FullServerCarListGrantsNothing) {
  for (size_t slot = 0; slot < 13; ++slot) putCar(slot, static_cast<int32_t>(100 + slot));
  EXPECT_EQ(G::itemGet(G::car, 113, 0), 0);
  EXPECT_EQ(CarMgr::vecCars[13]->carID, 0);
  EXPECT_EQ(CarMgr::vecCars[14]->carID, 0);
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  EXPECT_TRUE(takeQueued().empty());
}

// Crew members go to the slot given by their catalogue idx, unlike cars and pets, which take the
// first free slot. The pointers in the table let one loop check drivers and assists against their
// own lists, current index and message.
TEST_F(Grants, CrewByItemSlot) {
  const struct {
    int32_t kind;
    int32_t id;
    std::vector<STRUCT_DRIVER_STAT>* slots;
    int32_t* current;
    int32_t message;
  } cases[] = {
      {G::driver, 203, &DriverStatMgr::g_arrMainDriverCharID, &LevelMgr::g_curMainDriverIdx,
       P::PN_ApplicationBroker_SaveDriver},
      {G::assist, 305, &DriverStatMgr::g_arrAssistDriverCharID, &LevelMgr::g_curAsistCharIdx,
       P::PN_ApplicationBroker_SaveAssist},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const int32_t idx = StageMgr::getItemInfo(c.id)->idx;
    EXPECT_EQ(G::itemGet(c.kind, c.id, 0), 0);
    const STRUCT_DRIVER_STAT& slot = (*c.slots)[static_cast<size_t>(idx)];
    EXPECT_EQ(slot.id, c.id);
    EXPECT_EQ(slot.idx, idx);
    EXPECT_EQ(slot.enchant, 0);
    EXPECT_EQ(*c.current, idx) << "the new crew member is made current";
    EXPECT_EQ(takeQueued(), (std::vector<int32_t>{c.message}));

    *c.current = 0;
    EXPECT_EQ(G::itemGet(c.kind, c.id, 0), 500);
    EXPECT_EQ(*c.current, 0);
    EXPECT_TRUE(takeQueued().empty());
  }
}

TEST_F(Grants, PetsSkipTheNoPetSlot) {
  EXPECT_EQ(G::itemGet(G::pet, 404, 0), 0);
  // Slot 0 keeps id 400, so the search for a free slot starts behind it and the first granted pet
  // lands in slot 1.
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].id, 400);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].id, 404);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].idx, StageMgr::getItemInfo(404)->idx);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].enchant, 0);
  EXPECT_EQ(PatStatMgr::g_curPatID, 404) << "mounted at once";
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SavePet}));
  EXPECT_EQ(G::itemGet(G::pet, 404, 0), 500);

  // A full roster grants nothing.
  for (size_t i = 1; i < PatStatMgr::g_vecPetInvenID.size(); ++i) PatStatMgr::g_vecPetInvenID[i].id = 401;
  takeQueued();
  // Pet 405 is not in the roster, so this is no duplicate and the answer is 0, not 500. Without a
  // free slot the mounted pet stays 404.
  EXPECT_EQ(G::itemGet(G::pet, 405, 0), 0);
  EXPECT_EQ(PatStatMgr::g_curPatID, 404);
  EXPECT_TRUE(takeQueued().empty());
}

// Ids 17 and 150 lie inside the coin and car ranges of getItemType but have no catalogue record. A
// matching range is not enough: the grant stops before wallet, slots, save and queue, logs one
// line per call and returns 0.
TEST_F(Grants, UnknownItemChangesNothing) {
  EXPECT_EQ(G::itemGet(G::coin, 17, 100), 0);
  EXPECT_EQ(G::itemGet(G::car, 150, 0), 0);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(CarMgr::vecCars[1]->carID, 0);
  EXPECT_TRUE(takeQueued().empty());
  EXPECT_FALSE(profileSaved());
  EXPECT_EQ(logged("not in the catalogue"), 2u);

  // A box prize without a record is no duplicate: it pays no coins in its place.
  int refreshes = 0;
  // The price refresh goes with the coins paid for a duplicate, so counting its calls shows
  // whether that path was taken.
  G::screens.updatePriceText = [&] { ++refreshes; };
  G::resultGachaOpen(G::car, 150, 0);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(takeQueued().empty());
  EXPECT_FALSE(profileSaved());
}

// The four ids are a gacha box, a gun, an event item and a sub-weapon. Granting them returns 0 and
// saves the profile, but queues no message.
TEST_F(Grants, KindsWithoutGrantStillSave) {
  for (const int32_t id : {1007, 5000, 90, 5004}) {
    EXPECT_EQ(G::itemGet(G::getItemType(id), id, 3), 0) << id;
  }
  EXPECT_TRUE(profileSaved());
  EXPECT_TRUE(takeQueued().empty());
  EXPECT_EQ(SubWeaponMgr::getEnchant(5004), -1) << "sub-weapons reach the inventory only by purchase";
}

TEST_F(Grants, EnchantUp) {
  // Only the unknown id answers -1; an item that is known but not owned answers 0. This case has
  // to run first, because later calls save the profile and the check for an empty store would then
  // fail.
  EXPECT_EQ(G::itemEnchantUp(G::car, 150, 0), -1);
  EXPECT_FALSE(profileSaved()) << "an unknown id saves nothing";
  EXPECT_TRUE(takeQueued().empty());

  // Car 100 sits in slot 0 from the start.
  EXPECT_EQ(G::itemEnchantUp(G::car, 100, 0), 0);
  EXPECT_EQ(CarMgr::vecCars[0]->enchant, 1);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SaveCar}));
  EXPECT_TRUE(profileSaved());
  EXPECT_EQ(G::itemEnchantUp(G::car, 104, 0), 0) << "a car not owned changes nothing";
  EXPECT_TRUE(takeQueued().empty());

  EXPECT_EQ(G::itemEnchantUp(G::driver, 200, 0), 0);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[0].enchant, 1);
  EXPECT_EQ(G::itemEnchantUp(G::assist, 300, 0), 0);
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[0].enchant, 1);
  EXPECT_EQ(takeQueued(),
            (std::vector<int32_t>{P::PN_ApplicationBroker_SaveDriver, P::PN_ApplicationBroker_SaveAssist}));

  EXPECT_EQ(G::itemEnchantUp(G::pet, 401, 0), 0);
  EXPECT_TRUE(takeQueued().empty()) << "a pet not owned changes nothing";
  // The pet must be owned before it can be raised. The grant queues its own SavePet, which is
  // dropped here so that the message seen below can come only from the enchanting.
  G::itemGet(G::pet, 401, 0);
  takeQueued();
  EXPECT_EQ(G::itemEnchantUp(G::pet, 401, 0), 0);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].enchant, 1);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SavePet}));

  // For coins there is no level to raise: the third argument is added to the wallet, as in a
  // grant.
  EXPECT_EQ(G::itemEnchantUp(G::coin, 1, 70), 0);
  EXPECT_EQ(LevelMgr::g_CashMoney, 70);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SavePlayData}));

  // The sub-weapon needs its inventory slot before a level can be set on it; without a slot
  // getEnchant answers -1. The raise takes 3 to 4 and queues no message.
  SubWeaponMgr::putInvenSubWeapon(5006);
  SubWeaponMgr::setEnchant(5006, 3);
  EXPECT_EQ(G::itemEnchantUp(G::subWeapon, 5006, 0), 0);
  EXPECT_EQ(SubWeaponMgr::getEnchant(5006), 4);
  EXPECT_EQ(G::itemEnchantUp(G::subWeapon, 5007, 0), 0);
  EXPECT_EQ(SubWeaponMgr::getEnchant(5007), -1) << "an unowned sub-weapon has no slot to raise";
  EXPECT_TRUE(takeQueued().empty());
}

TEST_F(Grants, GunLevelsStopAtTen) {
  // Gun levels are kept in the common car data, not in an inventory. At 10 the pistol stays at 10,
  // while the shotgun goes from 4 to 5.
  CommonChar& c = *CarMgr::curCommonCarData;
  c.price_CurLevel_PistolGun = 10;
  c.price_CurLevel_ShotGun = 4;
  EXPECT_EQ(G::itemEnchantUp(G::gun, 5000, 0), 0);
  EXPECT_EQ(c.price_CurLevel_PistolGun, 10);
  EXPECT_EQ(storedInt("pistolLv"), 10) << "saved all the same";
  EXPECT_EQ(G::itemEnchantUp(G::gun, 5002, 0), 0);
  EXPECT_EQ(c.price_CurLevel_ShotGun, 5);
  EXPECT_EQ(G::getEnchatVal(5002), 5);
  EXPECT_TRUE(takeQueued().empty());
}

// Cars and drivers answer one more than the stored enchant, so 2 reads as 3 and 3 as 4.
// Sub-weapons answer the stored value itself.
TEST_F(Grants, EnchantLookups) {
  CarMgr::vecCars[0]->enchant = 2;
  // The lookup for a car reads the selected car, so the selection has to point at the slot
  // prepared above.
  CarMgr::curSelectCar = CarMgr::vecCars[0];
  EXPECT_EQ(G::getEnchatVal(100), 3);
  EXPECT_EQ(G::getEnchatVal(111), 3) << "any car id answers the current car";
  SubWeaponMgr::putInvenSubWeapon(5005);
  SubWeaponMgr::setEnchant(5005, 3);
  EXPECT_EQ(G::getEnchatVal(5005), 3);
  DriverStatMgr::g_arrMainDriverCharID[2] = {3, 2, 202, 0};
  EXPECT_EQ(G::getEnchatVal(202), 4);
  // Crew and pets that are not owned answer -1, whereas a gacha box, which has no enchant level,
  // answers 0.
  EXPECT_EQ(G::getEnchatVal(303), -1);
  EXPECT_EQ(G::getEnchatVal(407), -1);
  EXPECT_EQ(G::getEnchatVal(1007), 0);
}

TEST_F(Grants, BoxPrizeOwnedBecomesCoins) {
  std::vector<G::Prize> shown;
  int refreshes = 0;
  // The screen callbacks are replaced by recorders that write into this test's locals. A new prize
  // is shown as it came, without a price refresh.
  G::screens.popWindowRewardGacha = [&](int32_t t, int32_t id, int32_t n) { shown.push_back({t, id, n}); };
  G::screens.updatePriceText = [&] { ++refreshes; };

  G::resultGachaOpen(G::pet, 404, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.back(), (G::Prize{G::pet, 404, 0}));
  EXPECT_EQ(refreshes, 0);
  // Drops the message of the pet grant, so that the later comparison sees only what the coins
  // queue.
  takeQueued();

  G::resultGachaOpen(G::pet, 404, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back().itemType, G::coin);
  EXPECT_EQ(shown.back().itemID, 1);
  // The amount varies from call to call, so only its bounds, 800 to 1199, can be fixed. The popup
  // and the wallet must still name the same amount, which works as a plain comparison because the
  // wallet starts at 0.
  EXPECT_GE(shown.back().itemCnt, 800);
  EXPECT_LE(shown.back().itemCnt, 1199);
  EXPECT_EQ(LevelMgr::g_CashMoney, shown.back().itemCnt);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(takeQueued(), (std::vector<int32_t>{P::PN_ApplicationBroker_SavePlayData}));
  EXPECT_EQ(storedInt("g_CashMoney"), LevelMgr::g_CashMoney);

  // Id 0 is turned away with a log line before the popup, so the number of shown prizes stays at
  // 2.
  G::resultGachaOpen(G::car, 0, 0);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(logged("itemid:0 resultGachaOpen"), 1u);
}

TEST_F(Grants, PoolsFromTheCatalogue) {
  auto grade = [](int32_t id) { return StageMgr::getItemInfo(id)->itemClass; };
  const std::pair<const std::vector<int32_t>*, int32_t> pools[] = {
      {&G::g_GradeCItemID, 1}, {&G::g_GradeBItemID, 2}, {&G::g_GradeAItemID, 3}};
  for (const auto& [pool, cls] : pools) {
    // An empty pool would pass the loop below without checking anything.
    ASSERT_FALSE(pool->empty());
    for (const int32_t id : *pool) {
      EXPECT_EQ(grade(id), cls) << id;
      // Of the ids from 100 to 999 only 100 to 499 have a kind, so the graded pools hold cars,
      // crew and pets but no coins, keys, boxes or weapons.
      EXPECT_TRUE(id >= 100 && id < 1000) << id;
      for (const int32_t never : {101, 102, 106, 109, 200, 300, 400}) EXPECT_NE(id, never);
    }
  }
  ASSERT_FALSE(G::g_vecItemTypeIsCarID.empty());
  for (const int32_t id : G::g_vecItemTypeIsCarID) EXPECT_EQ(G::getItemType(id), G::car) << id;
  // The car pool keeps grades beyond A (cars 110-114) and table order.
  EXPECT_TRUE(std::is_sorted(G::g_vecItemTypeIsCarID.begin(), G::g_vecItemTypeIsCarID.end()));
  // Together with the sorted order this proves that no car id above 114 is in the pool.
  EXPECT_EQ(G::g_vecItemTypeIsCarID.back(), 114);
  EXPECT_EQ(G::g_vecHaveGachaBox, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(G::g_rewardBox, (std::vector<int32_t>{0, 0, 0}));
}

}  // namespace
}  // namespace fw::test
