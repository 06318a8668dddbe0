// The server's player record written over the local profile, and the purchase record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "game/socket/SocketFixture.h"
#include "game/stores/CarSlotsCheck.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "peer/PacketWriter.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::PacketWriter;

// Builds server records field by field in the order they travel, feeds them to the client, and
// checks the static profile, the local save, the log and the shell calls. A full record comes from
// Record and goes through restore(), as the answer to a PlayerData request; purchase replies are
// written inline and delivered without a request. Tests plant local values first, because much of
// what they check is which of those survive. A car row belongs to the slot of its position, and
// one with id 0 empties that slot.
struct CarRow {
  int32_t id = 0, model = 0, level = 0, exp = 0, expNeeded = 0, enchant = 0;
};
// A crew row names its slot itself, so its position in the record does not matter. A driver row
// with id 0 leaves the slot it names alone, where a car row would empty it.
struct CrewRow {
  int32_t id = 0, slot = 0, kind = 0, enchant = 0;
};

// A player record as the server writes it.
struct Record {
  int32_t coins = 0, diamonds = 0, stage = 0, lastUnlocked = 0;
  // The hundreds tell the kinds apart: cars from 100, drivers from 200, assistants from 300 and
  // pets from 400. An id of one kind is refused where another belongs.
  int32_t car = 100, driver = 200, assistant = 300, pet = 400;
  int32_t autoDrive = 0, invites = 0, tutorial = 0, lastOpenLock = 0;
  // Each slot holds its own number, 10 to 50, or 0 when its key is gone.
  int32_t keys[5] = {10, 20, 30, 40, 50};
  int32_t extraKeys = 0;
  // The record carries 13 cars although the local list is longer; slots past these keep what they
  // have.
  CarRow cars[13];
  CrewRow drivers[10], assistants[10];
  CrewRow pets[11];  // kind unused
  // In order: pistol, grenade, shotgun, machine gun.
  int32_t gunLevels[4] = {};
  int32_t dailyDiamond = 0;

  // The order and width of each write are the wire layout, and nothing in the packet names a
  // field. The fields add up to exactly 644 bytes with the 8 of size, number and result, so a
  // changed width moves everything behind it.
  peer::Bytes packet(int32_t result = P::Success) const {
    PacketWriter w(P::PN_ApplicationObserver_PlayerData, result);
    w.i32(77).utf16("server nick", 20).i32(coins).i32(diamonds).i16(stage).i16(lastUnlocked);
    w.i32(car).i32(driver).i32(assistant).i32(pet).i16(autoDrive).i16(invites).i16(tutorial).i16(lastOpenLock);
    for (int32_t k : keys) w.i16(k);
    w.i16(extraKeys);
    for (const CarRow& c : cars) w.i32(c.id).i16(c.model).i16(c.level).i16(c.exp).i16(c.expNeeded).i16(c.enchant);
    for (const CrewRow& d : drivers) w.i32(d.id).i16(d.slot).i16(d.kind).i16(d.enchant);
    for (const CrewRow& a : assistants) w.i32(a.id).i16(a.slot).i16(a.kind).i16(a.enchant);
    // Pet rows have no kind and take 8 bytes, against 10 for a driver or an assistant.
    for (const CrewRow& p : pets) w.i32(p.id).i16(p.slot).i16(p.enchant);
    // Twelve rows of number and level travel. The first four are numbered 1 to 4 and carry the gun
    // levels; the rest are zero.
    for (int i = 0; i < 12; ++i) w.i32(i < 4 ? i + 1 : 0).i16(i < 4 ? gunLevels[i] : 0);
    w.i16(dailyDiamond);
    return w.finish(644);
  }
};

class PlayerRecord : public GameSocketFixture {
 protected:
  // Sends PlayerData and lets the server answer with `record`.
  void restore(const Record& record) {
    const peer::Bytes reply = record.packet();
    // The handler holds its own copy of the bytes, so it can still answer after `record` is gone.
    server.on(P::PN_ApplicationBroker_PlayerData,
              [reply](const peer::PeerRequest&) { return peer::FakeGameServer::whole(reply); });
    sendAndSettle(P::PN_ApplicationBroker_PlayerData);
  }
  // The page numbers in the order they were asked for, taken from byte 54 of each progress
  // request.
  std::vector<int32_t> progressPagesAsked() const {
    std::vector<int32_t> pages;
    for (const auto& r : server.requests()) {
      if (r.number == P::PN_ApplicationBroker_StageAchievement) pages.push_back(r.i16(54));
    }
    return pages;
  }
};

TEST_F(PlayerRecord, RestoresTheProfileSavesItAndEntersPlay) {
  // Local state the record partly overwrites.
  CarMgr::vecCars[4]->carID = 104;
  CarMgr::vecCars[14]->carID = 114;  // slots 13 and 14 never travel
  CarMgr::curCarIndex = 0;
  // This driver has to outlast the row below that names slot 3 without an id.
  DriverStatMgr::g_arrMainDriverCharID[3] = {2, 3, 203, 4};
  auto lock13 = std::make_shared<STRUCT_STAGE_LOCK_TABLE>();
  lock13->stage = 13;
  // Stage 13 lies past the record's last opened lock and is already open, so it shows whether a
  // restore closes locks again.
  lock13->isClear = 1;
  StageMgr::vec_stageLock.push_back(lock13);
  StageMgr::g_isDiamondBankStage = true;

  Record r;
  r.coins = 4321;
  r.diamonds = 55;
  r.stage = 9;
  r.lastUnlocked = 9;
  r.lastOpenLock = 12;
  // Rows 2 and 7 both hold this car, and the current index has to end at 7.
  r.car = 103;
  r.cars[0] = {100, 0, 3, 10, 90, 0};
  r.cars[2] = {103, 3, 5, 20, 120, 1};
  r.cars[7] = {103, 3, 6, 30, 130, 2};  // the last slot holding the current car wins
  r.cars[4] = {};                       // empties slot 4
  r.drivers[0] = {200, 0, 4, 1};
  r.drivers[1] = {0, 3, 4, 0};  // no id: slot 3 keeps its driver
  r.drivers[2] = {205, 5, 4, 2};
  r.drivers[3] = {209, 9, 4, 0};  // a slot the inventory does not have
  r.assistants[0] = {302, 2, 2, 3};
  r.pets[0] = {400, 0, 0, -1};
  r.pets[1] = {403, 3, 0, 5};
  r.pets[2] = {404, 40, 0, 1};  // outside the 30 pet slots
  r.gunLevels[0] = 4;
  r.gunLevels[3] = 7;
  r.keys[1] = 0;
  r.extraKeys = 3;
  r.tutorial = 1;
  r.dailyDiamond = 2;
  restore(r);

  EXPECT_EQ(LevelMgr::g_CashMoney, 4321);
  EXPECT_EQ(LevelMgr::g_Diamond, 55);
  EXPECT_EQ(StageMgr::g_CurStageIdx, 9);
  EXPECT_EQ(CarMgr::g_curCarID, 103);
  EXPECT_EQ(CarMgr::curCarIndex, 7);
  EXPECT_EQ(CarMgr::vecCars[4]->carID, 0);
  EXPECT_EQ(CarMgr::vecCars[7]->curCarLevel, 6);
  EXPECT_EQ(CarMgr::vecCars[14]->carID, 114);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[3].id, 203);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[5].id, 205);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[5].enchant, 2);
  // The inventory has slots 0 to 5. The row for slot 9 is dropped and does not make the list grow.
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID.size(), 6u);
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[2].id, 302);
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[2].driverType, 2);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[3].id, 403);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID.size(), 30u);
  EXPECT_EQ(logged("row ignored"), 2u) << "the driver in slot 9 and the pet in slot 40";
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_PistolGun, 4);
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_MachineGun, 7);
  // Slot 1 came as 0 and is stored as 0; the other slots keep their numbers.
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{10, 0, 30, 40, 50}));
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 3);
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 1);
  EXPECT_EQ(LevelMgr::m_FristLoginState, 1);
  EXPECT_FALSE(StageMgr::g_isDiamondBankStage);
  // Locks open up to the last opened lock (12); an open lock past it stays open.
  for (const auto& lock : StageMgr::vec_stageLock) EXPECT_EQ(lock->isClear, 1) << lock->stage;
  EXPECT_EQ(progressPagesAsked(), std::vector<int32_t>{0});
  // The restored coins are in the save as well, not just in memory.
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).getInt("g_CashMoney"), 4321);
  EXPECT_EQ(std::count(shellCalls.begin(), shellCalls.end(), "enterPlayFromTitle"), 1);
}

TEST_F(PlayerRecord, ProgressPagesFollowTheLastUnlockedStageAndAFailureChangesNothing) {
  Record r;
  // Stage 14 still falls within the 20 stages of page 0, so one request is enough.
  r.lastUnlocked = 14;
  restore(r);
  EXPECT_EQ(progressPagesAsked(), (std::vector<int32_t>{0})) << "20 stages a page hold every bank stage";

  // Forgets the requests and hooks of the successful restore, so that the empty lists below speak
  // for the failure alone.
  server.clearRequests();
  shellCalls.clear();
  // The record holds 0 coins, so 10 shows whether the failed reply was applied after all.
  LevelMgr::g_CashMoney = 10;
  // The script takes over from the handler restore() installed and answers request 17 with result
  // 5.
  server.loadScript("reply 17 5");
  sendAndSettle(P::PN_ApplicationBroker_PlayerData);
  EXPECT_EQ(LevelMgr::g_CashMoney, 10);
  EXPECT_TRUE(progressPagesAsked().empty());
  EXPECT_TRUE(shellCalls.empty());
}

TEST_F(PlayerRecord, ValuesOutsideTheirRangesAreClampedWithOneLogLine) {
  Record r;
  r.coins = -5;
  r.diamonds = -300;
  r.stage = 32767;
  r.lastUnlocked = 32767;
  r.lastOpenLock = -2;
  r.cars[0] = {100, 0, 3, 10, 90, 50};
  r.drivers[0] = {200, 0, 4, 11};
  r.pets[0] = {400, 0, 0, 99};
  r.gunLevels[0] = 32767;
  r.gunLevels[1] = -1;
  r.gunLevels[2] = 10;  // the top level is in range
  restore(r);

  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(LevelMgr::g_Diamond, 0);
  // The two stage fields have different tops: 32767 becomes the event stage for the current stage,
  // and one past g_LastStage for the last unlocked one.
  EXPECT_EQ(StageMgr::g_CurStageIdx, StageMgr::EVENT_STAGE_NUM);
  EXPECT_EQ(StageMgr::g_LastMonCreateLevel, StageMgr::g_LastStage + 1);
  EXPECT_EQ(StageMgr::g_lastedLockOpenStage, 0);
  EXPECT_EQ(CarMgr::vecCars[0]->enchant, CarMgr::MAX_ITEM_ENCHANT_LV);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[0].enchant, CarMgr::MAX_ITEM_ENCHANT_LV);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].enchant, PatStatMgr::MAX_PET_LEVEL);
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_PistolGun, CommonChar::MAX_GUN_STAT);
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_Granade, 0);
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_ShotGun, 10);
  // Many fields were clamped, yet the whole record logs a single line.
  EXPECT_EQ(logged("values out of range were clamped"), 1u);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).getInt("g_CashMoney"), 0);

  // A record in range logs nothing of the kind.
  restore(Record{});
  // The count runs over the whole test, so staying at 1 means the second record added no line.
  EXPECT_EQ(logged("values out of range were clamped"), 1u);
}

TEST_F(PlayerRecord, IdsThatNameNothingKeepTheOldOnesAndCarProgressIsClamped) {
  CarMgr::vecCars[2]->carID = 103;
  CarMgr::g_curCarID = 103;
  LevelMgr::g_curMainDriverID = 203;
  LevelMgr::g_curAsistCharID = 302;
  PatStatMgr::g_curPatID = 404;
  Record r;
  r.car = -1;
  r.driver = 2147483647;
  r.assistant = -5;
  r.pet = 205;  // a driver's number
  // An id no catalogue has, a level far above the top and negative experience, in all 13 rows: the
  // id has to be refused and the numbers clamped independently of each other.
  for (CarRow& c : r.cars) c = {2139062143, 0, 32639, -32639, -32639, 0};
  // The driver row below names this slot with an assistant's id, and 201 has to stay.
  DriverStatMgr::g_arrMainDriverCharID[1].id = 201;
  r.drivers[0] = {302, 1, 4, 0};  // an assistant's number in the driver inventory
  r.assistants[0] = {-7, 2, 2, 0};
  r.pets[0] = {1, 4, 0, 0};  // a coin pack
  restore(r);

  EXPECT_EQ(CarMgr::g_curCarID, 103);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 203);
  EXPECT_EQ(LevelMgr::g_curAsistCharID, 302);
  EXPECT_EQ(PatStatMgr::g_curPatID, 404);
  // The index is found from the slots as they stand after the bad ids were refused: slot 2 still
  // holds 103.
  EXPECT_EQ(CarMgr::curCarIndex, 2) << "the slot that still holds the current car";
  expectCarsKeptAndProgressClamped();
  // Refused ids share one line, each written as the id sent and the id kept.
  EXPECT_EQ(logged("player record: ids that name nothing in the catalogue were not taken: current car -1 -> 103, "
                   "current driver 2147483647 -> 203, current assistant -5 -> 302, current pet 205 -> 404, "
                   "car slot 0 id 2139062143 -> 100"),
            1u);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[1].id, 201);
  // The row carried kind 4. A refused id takes the rest of its row with it, so the type stays 0.
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[1].driverType, 0) << "the slot is left as it was";
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[2].id, 0);
  // The row carried enchant 0, so -1 shows that the empty slot was not written at all.
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[2].enchant, -1);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[4].id, 0);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[4].idx, 0);
  EXPECT_EQ(logged("main driver slot 1 id 302 -> 201, assistant slot 2 id -7 -> 0, pet slot 4 id 1 -> 0"), 1u);
  EXPECT_EQ(logged("values out of range were clamped: car slot 0 level 32639 -> 81"), 1u);
  const auto stored = engine::LocalStore::open(LocalSaveMgr::saveName);
  // The save gets the ids that were kept, so the refused ones do not return on the next load.
  EXPECT_EQ(stored.getInt("g_curCarID"), 103);
  EXPECT_EQ(stored.getInt("g_curMainDriverID"), 203);

  // A level below the top keeps its experience within what the level asks.
  Record within;
  // Level 3 is in range and is taken as sent, while both experience values of 32000 come down to
  // levelUpExp(3).
  within.cars[0] = {100, 0, 3, 32000, 32000, 0};
  restore(within);
  EXPECT_EQ(CarMgr::vecCars[0]->curCarLevel, 3);
  EXPECT_EQ(CarMgr::vecCars[0]->inLevelUpEXP, LevelMgr::levelUpExp(3));
  EXPECT_EQ(CarMgr::vecCars[0]->nextCarLevelExp, LevelMgr::levelUpExp(3));
}

TEST_F(PlayerRecord, PurchaseRecordTakesWalletKeysAndCarsAndClosesTheBuyWindowEitherWay) {
  openConnection();
  // Slot 3 gets an all-zero row below: its id must go while its level stays at 9.
  CarMgr::vecCars[3]->carID = 103;
  CarMgr::vecCars[3]->curCarLevel = 9;
  // The row for slot 5 sends 777 as the experience needed; finding 321 afterwards shows that the
  // field was skipped.
  CarMgr::vecCars[5]->nextCarLevelExp = 321;
  PacketWriter w(P::PN_ApplicationObserver_BuyItem, P::Success);
  w.i32(3001).i32(9999);
  // Three of the five slots are filled, which makes the count of basic keys 3.
  for (int32_t k : {10, 0, 30, 0, 50}) w.i16(k);
  w.i16(1);
  for (int i = 0; i < 13; ++i) {
    if (i == 5) {
      w.i32(105).i16(5).i16(2).i16(40).i16(777).i16(1);
    } else if (i == 0) {
      w.i32(100).i16(0).i16(1).i16(0).i16(0).i16(0);
    } else {
      // An empty row still takes its 14 bytes, or the rows after it would be read from the wrong
      // place.
      w.zeros(14);
    }
  }
  // The number after the car rows goes to the gacha box badge, seen below as "setGachaBoxBadge 4".
  w.i16(4);
  mgr->isSendState = true;
  deliver(w.finish(212));
  EXPECT_FALSE(mgr->isSendState);
  EXPECT_EQ(LevelMgr::g_CashMoney, 9999);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 3);
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 1);
  EXPECT_EQ(CarMgr::vecCars[3]->carID, 0) << "an empty row only empties the slot's id";
  EXPECT_EQ(CarMgr::vecCars[3]->curCarLevel, 9);
  EXPECT_EQ(CarMgr::vecCars[5]->carID, 105);
  EXPECT_EQ(CarMgr::vecCars[5]->inLevelUpEXP, 40);
  EXPECT_EQ(CarMgr::vecCars[5]->nextCarLevelExp, 321) << "the experience needed is not applied";
  // The order counts: the badge and the store's car are brought up to date before the buy window
  // closes.
  EXPECT_EQ(shellCalls, (std::vector<std::string>{"setGachaBoxBadge 4", "showStoreCar", "closeBuyWindow"}));

  shellCalls.clear();
  // A refused purchase carries nothing but its result. The wallet stays, and the window still
  // closes so the player is not left waiting in it.
  deliver(PacketWriter(P::PN_ApplicationObserver_BuyItem, P::HaveNotaCar).finish(8));
  EXPECT_EQ(LevelMgr::g_CashMoney, 9999);
  EXPECT_EQ(shellCalls, std::vector<std::string>{"closeBuyWindow"});
}

TEST_F(PlayerRecord, APurchaseReplyIsCheckedAsTheRecordIs) {
  openConnection();
  // Slot 2 gets a car of its own, so the test can tell a kept id from an emptied slot.
  CarMgr::vecCars[2]->carID = 103;
  LevelMgr::g_CashMoney = 500;
  // Sent unasked, every byte after the result 0x7f: a car id of 2139062143 in all 13 rows.
  PacketWriter wild(P::PN_ApplicationObserver_BuyItem, P::Success);
  // 204 bytes fill the packet up to 212 after the 8 of size, number and result. Each 16-bit field
  // then reads 32639.
  wild.raw(peer::Bytes(204, 0x7f));
  deliver(wild.finish(212));
  EXPECT_EQ(LevelMgr::g_CashMoney, 2139062143) << "a wallet in range is the server's to set";
  for (size_t i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    // Slots 0 and 2 keep their cars and the others stay empty: a refused id neither fills a slot
    // nor clears one.
    EXPECT_EQ(CarMgr::vecCars[i]->carID, i == 0 ? 100 : i == 2 ? 103 : 0);
    // The level is clamped even in slots that hold no car.
    EXPECT_EQ(CarMgr::vecCars[i]->curCarLevel, LevelMgr::MAX_CAR_LEVEL);
  }
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{10, 20, 30, 40, 50})) << "no slot holds a key of 32639";
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5);
  // Extra keys are a plain count with no slot number to match, so 32639 is taken as sent.
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 32639);
  // Every slot is listed with the id it kept, and 0 stands for a slot that was empty before.
  EXPECT_EQ(logged("purchase reply: ids that name nothing in the catalogue were not taken: car slot 0 id 2139062143 "
                   "-> 100, car slot 1 id 2139062143 -> 0, car slot 2 id 2139062143 -> 103"),
            1u);
  EXPECT_EQ(logged("purchase reply: values out of range were clamped: car slot 0 level 32639 -> 81"), 1u);
  EXPECT_EQ(logged("purchase reply: values that mean nothing there were not taken: key slot 0 32639 -> 10"), 1u);
  EXPECT_EQ(CarMgr::vecCars[0]->enchant, CarMgr::MAX_ITEM_ENCHANT_LV);
  // The row's own model number was 32639, so the 3 cannot have come from the packet.
  EXPECT_EQ(CarMgr::vecCars[2]->carIdx, 3) << "the kept car's model is its catalogue record's";

  // Coins below 0 would show as "-5" in the bar.
  PacketWriter w(P::PN_ApplicationObserver_BuyItem, P::Success);
  w.i32(3001).i32(-5);
  // Two filled slots, so the count of basic keys has to fall from 5 to 2.
  for (int32_t k : {10, 20, 0, 0, 0}) w.i16(k);
  w.i16(-4);
  deliver(w.finish(212));
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 2);
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 0);
  // Both clamped values share one line, in the order they have in the packet.
  EXPECT_EQ(logged("purchase reply: values out of range were clamped: coins -5 -> 0, extra keys -4 -> 0"), 1u);
}

}  // namespace
}  // namespace fw::test
