// The disc's slots: the candidate list of each wheel kind, the seeded shuffle, the draw wheels'
// replacement of owned items, and the payout of each kind with its messages in queue order.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "RouletteFixture.h"
#include "engine/util/Random.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

using List = std::vector<int32_t>;

// These tests call the disc's static list functions directly: candidateList builds the entries,
// shuffle mixes and pads them, and slotsFrom turns them into the final eight slots.
class Slots : public RouletteTest {};

// Slot 0 keeps the item, and each level gives the next slot to the consolations 8, 8, 11, 14, 15,
// 9, 20 in that order. At gun level 3 the list is the item, 8, 8, 11 and four more of the item;
// from level 7 on it stays the same, so one slot in eight can still win. An enchant counts by its
// stored value, one below its number, so number 2 has one consolation.
TEST_F(Slots, UpgradeWheelsHoldTheItemAndOneConsolationPerLevel) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  struct Case {
    const char* name;
    int32_t kind, item, level;  // gun level, or the driver's stored enchant
    List expected;
  };
  const int32_t g = 5000, d = 201;
  const Case cases[] = {
      {"gun at level 0", 4, g, 0, {g, g, g, g, g, g, g, g}},
      {"gun at level 3", 4, g, 3, {g, 8, 8, 11, g, g, g, g}},
      {"gun at level 7", 4, g, 7, {g, 8, 8, 11, 14, 15, 9, 20}},
      {"gun at level 9", 4, g, 9, {g, 8, 8, 11, 14, 15, 9, 20}},
      {"enchant number 1", 6, d, 0, {d, d, d, d, d, d, d, d}},
      {"enchant number 2", 6, d, 1, {d, 8, d, d, d, d, d, d}},
      {"enchant number 9", 6, d, 8, {d, 8, 8, 11, 14, 15, 9, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common().price_CurLevel_PistolGun = c.kind == 4 ? c.level : 0;
    DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.kind == 6 ? c.level : 0;
    EXPECT_EQ(RulletCircle::candidateList(c.kind, c.item), c.expected);
  }
}

// Outside endless mode an untaken stage diamond gives one 20 per star, so 3 stars give three, and
// a taken one gives none. In endless mode the count does not follow the stars: 18 waves give two
// with 3 stars, and 41 waves give six with 0 stars. A list may be shorter or longer than eight
// here; shuffle and slotsFrom settle that later.
TEST_F(Slots, TheBonusWheelHoldsTheStarsTheLevelPrizesAndCoins) {
  struct Case {
    const char* name;
    bool endless, event, diamondTaken;
    int32_t stars, level;
    List expected;
  };
  const Case cases[] = {
      {"three stars, diamond untaken, level 5", false, false, false, 3, 5, {20, 20, 20, 9, 8, 8, 8}},
      {"level 15, diamond taken", false, false, true, 3, 15, {11, 11, 14, 15, 9, 9, 8, 8, 8}},
      {"level 7, one star", false, false, false, 1, 7, {20, 11, 9, 8, 8, 8}},
      {"endless, 18 waves", true, false, false, 3, 18, {20, 20, 9, 8, 8, 8}},
      {"endless, 41 waves", true, false, false, 0, 41, {20, 20, 20, 20, 20, 20, 9, 8, 8, 8}},
      {"the partner event's stage", false, true, true, 0, 1, {90, 9, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageMgr::isInfiniteMode = c.endless;
    StageMgr::isEventMode = StageMgr::isEventStage = c.event;
    StageMgr::g_CurStageIdx = 2;
    StageMgr::g_arrStageLevel[2] = c.level;
    StageMgr::g_ClearStageIdx = 1;
    StageMgr::g_stageGetDiamond.assign(30, 0);
    StageMgr::g_stageGetDiamond[1] = c.diamondTaken ? 1 : 0;
    // Set again for each row because building the bonus list zeroes it: a second call with the
    // same state would list no star diamonds.
    LevelMgr::g_rewardGachaDiamondCnt = c.stars;
    EXPECT_EQ(RulletCircle::candidateList(5, 0), c.expected);
    EXPECT_EQ(LevelMgr::g_rewardGachaDiamondCnt, 0) << "the stars are spent by the first bonus wheel";
  }
}

// The car list is fixed, with nine entries for eight slots and 103 in it twice. The other draws
// repeat each catalogue id 4 times for drivers and 3 times for assistants and pets, leaving out
// the starters 200, 300 and 400 and the items of class 1. The ids stay grouped because mixing is
// left to shuffle.
TEST_F(Slots, DrawWheelsListTheirCandidates) {
  EXPECT_EQ(RulletCircle::candidateList(0, 0), (List{101, 102, 109, 110, 103, 104, 108, 103, 112}));
  for (const auto& [kind, ids, starter, times] :
       {std::tuple{1, StageMgr::vec_DriverItemID, 200, 4}, std::tuple{2, StageMgr::vec_AssistItemID, 300, 3},
        std::tuple{3, StageMgr::vec_PetItemID, 400, 3}}) {
    SCOPED_TRACE(kind);
    List expected;
    for (const int32_t id : ids)
      if (id != starter && StageMgr::dic_itemInfo.at(id).itemClass != 1) expected.insert(expected.end(), times, id);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(RulletCircle::candidateList(kind, 0), expected);
  }
}

TEST_F(Slots, TheShuffleSwapsEachEntryWithARandomOneAndFillsUpToEight) {
  // The same draws, made by hand: entry i swaps with floor(r x n).
  auto byHand = [](List list, uint64_t seed) {
    while (list.size() < 8) list.push_back(0);
    engine::Random::instance().seed(seed);
    for (size_t i = 0; i < list.size(); ++i)
      std::swap(list[i],
                list[static_cast<size_t>(engine::Random::instance().next() * static_cast<double>(list.size()))]);
    return list;
  };
  for (const List& input : {List{20, 20, 20, 9, 8, 8, 8}, List{11, 11, 14, 15, 9, 9, 8, 8, 8}, List{9, 8, 8, 8}}) {
    for (const uint64_t seed : {1u, 2u, 99u}) {
      SCOPED_TRACE(seed);
      const List expected = byHand(input, seed);
      List shuffled = input;
      // Both runs seed the shared source alike just before mixing, so they see the same draws.
      engine::Random::instance().seed(seed);
      RulletCircle::shuffle(shuffled);
      EXPECT_EQ(shuffled, expected);
      List sortedIn = input, sortedOut = shuffled;
      sortedIn.resize(std::max<size_t>(8, input.size()), 0);
      std::sort(sortedIn.begin(), sortedIn.end());
      std::sort(sortedOut.begin(), sortedOut.end());
      EXPECT_EQ(sortedIn, sortedOut) << "the same entries, reordered";
    }
  }
  // The bonus wheel turns its fillers into the coin item 8.
  EXPECT_EQ(RulletCircle::slotsFrom(5, {9, 0, 8, 0, 8, 8, 20, 0, 11}), (List{9, 8, 8, 8, 8, 8, 20, 8}));
}

// Owned items are kept off a draw wheel: the slot goes to an item the player still lacks, or to
// coins when the list has none left to offer. The coin item depends on the kind, 13 for cars and
// 12 for drivers.
TEST_F(Slots, DrawWheelsReplaceOwnedItems) {
  // Nothing of the car list owned: the slots stay.
  const List cars{101, 102, 109, 110, 103, 104, 108, 103};
  EXPECT_EQ(RulletCircle::slotsFrom(0, cars), cars);
  // An owned car gives way to cars the player lacks; once every listed car is owned, coin item 13.
  gachaMgr::itemGet(gachaMgr::car, 104, 1);
  for (const int32_t slot : RulletCircle::slotsFrom(0, cars)) EXPECT_NE(slot, 104);
  // Together with 104 from above, these seven complete the car list, 112 included.
  for (const int32_t id : {101, 102, 103, 108, 109, 110, 112}) gachaMgr::itemGet(gachaMgr::car, id, 1);
  EXPECT_EQ(RulletCircle::slotsFrom(0, {101, 102, 109, 110, 103, 104, 108, 103, 112}), List(8, 13));
  // The crew draws fall back to coin item 12.
  const int32_t driver = StageMgr::vec_DriverItemID.back();
  gachaMgr::itemGet(gachaMgr::driver, driver, 1);
  EXPECT_EQ(RulletCircle::slotsFrom(1, List(8, driver)), List(8, 12));
}

// ---------------------------------------------------------------------------------------------------
// Payouts

class Payout : public RouletteTest {
 protected:
  // Pays slot 0 holding `id` on a wheel of `kind`, then lets the pop-up's pack load.
  std::vector<int32_t> pay(int32_t kind, int32_t item, int32_t id) {
    // The order of steps matters: the queue is emptied after opening and read again before the
    // frames run, so that it holds just what onResult queued at once.
    openWheel(kind, item, kind == 6 ? 1000 : 0);
    takeQueued();
    // Filling the slots with one id makes the prize independent of the shuffle; the 10 degrees
    // below fall into slot 0, which spans 0 to 45.
    fillSlots(id);
    disc().onResult(10);
    auto queued = takeQueued();
    frames(3);
    return queued;
  }
};

// What is queued depends on wheel and prize together. The gun wheel ends with SaveItem for all
// three prizes, even for coins, while the enchant wheel queues SaveDriver for the driver and just
// SavePlayData for coins. A bonus diamond puts StageRoulette before SavePlayData, and
// HistoryOfDiamond follows SavePlayData in both diamond rows.
TEST_F(Payout, EachKindPaysItsSlotAndQueuesItsMessagesInOrder) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  SubWeaponMgr::putInvenSubWeapon(5004);
  takeQueued();
  struct Case {
    const char* name;
    int32_t kind, item, slot;
    List messages;
    int32_t coins, diamonds;  // gained
    // popCount is compared for coins, diamonds and guns only. popSetting is the item an upgrade
    // wheel was opened for, and 0 for the other kinds.
    int32_t popItem, popType, popCount, popSetting;
  };
  const int32_t gun = gachaMgr::gun, coin = gachaMgr::coin, diamond = gachaMgr::diamond;
  const Case cases[] = {
      {"gun wheel, the gun", 4, 5000, 5000, {P::PN_ApplicationBroker_SaveItem}, 0, 0, 5000, gun, 10, 5000},
      {"gun wheel, a diamond",
       4,
       5000,
       20,
       {P::PN_ApplicationBroker_SavePlayData, P::PN_ApplicationBroker_HistoryOfDiamond,
        P::PN_ApplicationBroker_SaveItem},
       0,
       1,
       20,
       diamond,
       1,
       5000},
      {"gun wheel, coins 11",
       4,
       5000,
       11,
       {P::PN_ApplicationBroker_SavePlayData, P::PN_ApplicationBroker_SaveItem},
       500,
       0,
       11,
       coin,
       500,
       5000},
      {"bonus wheel, coins 9", 5, 0, 9, {P::PN_ApplicationBroker_SavePlayData}, 200, 0, 9, coin, 200, 0},
      {"bonus wheel, a diamond",
       5,
       0,
       20,
       {P::PN_ApplicationBroker_StageRoulette, P::PN_ApplicationBroker_SavePlayData,
        P::PN_ApplicationBroker_HistoryOfDiamond},
       0,
       1,
       20,
       diamond,
       1,
       0},
      {"enchant wheel, the driver",
       6,
       201,
       201,
       {P::PN_ApplicationBroker_SaveDriver},
       0,
       0,
       201,
       gachaMgr::driver,
       0,
       201},
      {"enchant wheel, coins 14", 6, 201, 14, {P::PN_ApplicationBroker_SavePlayData}, 1500, 0, 14, coin, 1500, 201},
      {"enchant wheel, a sub-weapon queues nothing", 6, 5004, 5004, {}, 0, 0, 5004, gachaMgr::subWeapon, 0, 5004},
      {"car draw, a car", 0, 0, 110, {P::PN_ApplicationBroker_SaveCar}, 0, 0, 110, gachaMgr::car, 50000, 0},
      {"driver draw, a filler pays as item 1",
       1,
       0,
       0,
       {P::PN_ApplicationBroker_SavePlayData},
       20000,
       0,
       1,
       coin,
       20000,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wallet and levels pile up from row to row, so each row measures its own gain against values
    // read before paying.
    const int32_t coins = LevelMgr::g_CashMoney, diamonds = LevelMgr::g_Diamond;
    const int32_t pistol = common().price_CurLevel_PistolGun;
    const int32_t driver = DriverStatMgr::getMainDriverEnchantNum(201);
    const int32_t sub = SubWeaponMgr::getEnchant(5004);
    EXPECT_EQ(pay(c.kind, c.item, c.slot), c.messages);
    EXPECT_EQ(LevelMgr::g_CashMoney - coins, c.coins);
    EXPECT_EQ(LevelMgr::g_Diamond - diamonds, c.diamonds);
    // A level rises only when the slot holds the upgraded item itself: 5000, 201 and 5004 each
    // move their own counter by 1 and leave the other two alone.
    EXPECT_EQ(common().price_CurLevel_PistolGun - pistol, c.slot == 5000 ? 1 : 0);
    EXPECT_EQ(DriverStatMgr::getMainDriverEnchantNum(201) - driver, c.slot == 201 ? 1 : 0);
    EXPECT_EQ(SubWeaponMgr::getEnchant(5004) - sub, c.slot == 5004 ? 1 : 0);
    if (c.slot == 110) {
      EXPECT_NE(CarMgr::findCarIdx(110), -1);
    }
    ASSERT_NE(popUp(), nullptr);
    const gachaOpenWindow& p = *popUp();
    EXPECT_EQ(p.m_ItemID, c.popItem);
    EXPECT_EQ(p.m_ItemType, c.popType);
    if (c.popType == coin || c.popType == diamond || c.popType == gun) {
      EXPECT_EQ(p.m_ItemCnt, c.popCount);
    }
    EXPECT_EQ(p.m_settingItemid, c.popSetting);
  }
}

// The diamond is booked on the stage in g_ClearStageIdx, 4 in the first pass and 0 after an
// endless run, with the date and the StageRoulette message in both. The catalogue amount of 750
// must not matter: wallet and quantity both show one.
TEST_F(Payout, ABonusDiamondMarksTheLastClearedStageEvenAfterAnEndlessRun) {
  setLocalTime(12, 0);  // the wall clock runs on the virtual one
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "bank stage");
    StageMgr::isInfiniteMode = endless;
    StageMgr::g_ClearStageIdx = endless ? 0 : 4;
    StageMgr::g_stageGetDiamond.assign(30, 0);
    // Cleared for each pass, so that the date found below was written by this payout and not by
    // the previous one.
    StageMgr::g_lastDiamondBankGetDate.reset();
    const int32_t diamonds = LevelMgr::g_Diamond;
    StageMgr::dic_itemInfo[20].coinUp = 750;
    openWheel(5);
    fillSlots(20);
    disc().onResult(200);
    EXPECT_EQ(LevelMgr::g_Diamond, diamonds + 1) << "one diamond, whatever the catalogue amount";
    EXPECT_EQ(StageMgr::g_stageGetDiamond[static_cast<size_t>(StageMgr::g_ClearStageIdx)], 1);
    EXPECT_EQ(StageMgr::g_lastDiamondBankGetDate, engine::Clock::instance().wallTime());
    const SocketData data = queuedData(P::PN_ApplicationBroker_StageRoulette);
    EXPECT_EQ(data["stage"], StageMgr::g_ClearStageIdx);
    EXPECT_EQ(data["quantity"], 1);
    takeQueued();
  }
}

// This prize changes nothing in the wallet: one EventResult message goes out, without
// SavePlayData. The exit is shut by hand, as a paid spin would leave it, and onResult has to open
// it by itself.
TEST_F(Payout, TheEventPrizeReportsToTheServerAndFreesTheExit) {
  openWheel(5);
  roulette->bt_exit->setEnabled(false);
  fillSlots(90);
  const int32_t coins = LevelMgr::g_CashMoney;
  disc().onResult(10);
  EXPECT_EQ(takeQueued(), std::vector<int32_t>{P::PN_ApplicationBroker_EventResult});
  const SocketData data = queuedData(P::PN_ApplicationBroker_EventResult);
  EXPECT_TRUE(roulette->bt_exit->enabled());
  EXPECT_EQ(LevelMgr::g_CashMoney, coins);
  frames(3);
  EXPECT_EQ(popUp(), nullptr) << "the server's answer opens the prize's pop-up";
}

TEST_F(Payout, TheEventPrizeCarriesItsEventAndResult) {
  openWheel(5);
  fillSlots(90);
  disc().onResult(10);
  const SocketData data = queuedData(P::PN_ApplicationBroker_EventResult);
  EXPECT_EQ(data["eventType"], P::EVENT_QobeloEvent);
  EXPECT_EQ(data["eventResult"], 2);
}

// The ids are counted instead of compared in order because the shuffle moves them, while place and
// turn belong to the slot number. Slot 0 at (30, -70) lies about 23 degrees clockwise from the
// top, inside the sector 0 to 45 that slotOf gives to slot 0.
TEST_F(Payout, TheDiscShowsEachSlotsPictureInItsSector) {
  // Level 3 lists the item, 8, 8, 11 and four more of the item, hence five, two and one in the
  // counts at the end.
  common().price_CurLevel_PistolGun = 3;
  openWheel(4, 5000, 0);
  const RulletCircle& d = disc();
  ASSERT_EQ(d.m_GunItem.size(), 8u);
  // Each slot's place on the disc and its picture's turn, clockwise.
  constexpr float kPlaces[8][3] = {{30, -70, 30},  {70, -30, 65},  {70, 30, 120},   {30, 70, 155},
                                   {-30, 70, 210}, {-70, 30, 255}, {-70, -30, 300}, {-30, -70, 330}};
  std::map<int32_t, int> counts;
  for (size_t s = 0; s < 8; ++s) {
    const int32_t id = d.resultItemNumber[s];
    ++counts[id];
    const auto& picture = d.m_GunItem[s];
    EXPECT_EQ(picture->textureName(), STRUCT_ITEM_LIST::text(StageMgr::dic_itemInfo.at(id).upgradeImg));
    EXPECT_FLOAT_EQ(picture->x(), kPlaces[s][0]);
    EXPECT_FLOAT_EQ(picture->y(), kPlaces[s][1]);
    // The display keeps a turn within half a circle either way.
    EXPECT_NEAR(std::remainder(picture->rotation() - kPlaces[s][2] * std::numbers::pi / 180, 2 * std::numbers::pi), 0,
                1e-5);
    EXPECT_TRUE(picture->visible());
  }
  EXPECT_EQ(counts, (std::map<int32_t, int>{{5000, 5}, {8, 2}, {11, 1}}));
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0u);
}

}  // namespace
}  // namespace fw
