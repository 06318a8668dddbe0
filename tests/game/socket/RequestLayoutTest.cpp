// Every account and save request as the fake server reads it with its own layouts, from a new
// profile and from a full one. The server also checks each packet's size, version and that no
// byte lies outside its fields (its round trip), so every test here checks those too.
#include <gtest/gtest.h>

#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "game/socket/SocketFixture.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "peer/PeerFields.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::Fields;
using peer::FieldValue;

// Each test puts the game's static state in a known condition, queues a message number and
// compares what the fake server decodes with a complete expected field set. expect() lays the
// named values over an empty request of the same number, so expectFields() also checks the fields
// a test leaves out. State is read when a packet is built, not when it is queued, apart from data
// queued with the entry. One unanswered request holds back the next, so tests that silence the
// server wait only for the request's arrival and clear isSendState by hand before sending again.
class GameLink : public GameSocketFixture {
 protected:
  // What the request must carry: every field zero or empty but those named.
  static Fields expect(int32_t number, const Fields& named) {
    // Encoding and decoding an empty request yields every field name of the message, taken from
    // the server's own layout, so no list of fields has to be kept here.
    Fields all = peer::decodeFields(peer::PeerRequest::parse(peer::encodeRequest(number, 0, {}), -1));
    for (const auto& [name, value] : named) {
      // This check must come before the assignment below, which would create the missing name. It
      // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
      // value.
      EXPECT_TRUE(all.count(name)) << "no field " << name << " in message " << number;
      all[name] = value;
    }
    return all;
  }
  static void expectFields(const peer::PeerRequest& r, const Fields& want) {
    const Fields got = peer::decodeFields(r);
    // The loop follows the wanted fields, so a decoded field absent from want would go unnoticed.
    // It is complete only when want comes from expect(), which holds all of them.
    for (const auto& [name, value] : want) {
      const auto it = got.find(name);
      // A failed ASSERT leaves only this helper, before the end iterator is dereferenced; the
      // calling test goes on.
      ASSERT_NE(it, got.end()) << name;
      EXPECT_EQ(it->second.number, value.number) << "message " << r.number << " field " << name;
      EXPECT_EQ(it->second.text, value.text) << "message " << r.number << " field " << name;
    }
  }
  // Both halves of a FieldValue are compared, so a number must come with empty text and a text
  // with number 0.
  static FieldValue n(int32_t v) { return {v, ""}; }
  static FieldValue t(std::string s) { return {0, std::move(s)}; }
};

TEST_F(GameLink, NewProfileSavesCarryTheStartingRosterAndEmptySlots) {
  // Slot 0 holds the starting driver, and its enchant is left out, so it must be 0. The five empty
  // slots still carry kind 4 and mark themselves with enchant -1, while their id stays 0.
  const Fields driver = [] {
    Fields f{{"token", t("null")}, {"crew[0].id", n(200)}, {"crew[0].kind", n(4)}};
    for (int i = 1; i < 6; ++i) {
      f["crew[" + std::to_string(i) + "].kind"] = n(4);
      f["crew[" + std::to_string(i) + "].enchant"] = n(-1);
    }
    return f;
  }();
  const Fields assist = [] {
    Fields f{{"token", t("null")}, {"crew[0].id", n(300)}, {"crew[0].kind", n(2)}};
    for (int i = 1; i < 7; ++i) {
      f["crew[" + std::to_string(i) + "].kind"] = n(2);
      f["crew[" + std::to_string(i) + "].enchant"] = n(-1);
    }
    return f;
  }();
  const Fields pets = [] {
    Fields f{{"token", t("null")}, {"pet[0].id", n(400)}};
    // Unlike the crew and car lists, this loop starts at 0: the starting pet 400 also goes with
    // enchant -1.
    for (int i = 0; i < 11; ++i) f["pet[" + std::to_string(i) + "].enchant"] = n(-1);
    return f;
  }();
  const Fields cars = [] {
    Fields f{{"token", t("null")}, {"car[0].id", n(100)}};
    // The level loop covers all 13 slots, so an empty car slot goes as level 1, while the enchant
    // loop below skips the owned car in slot 0, whose enchant must be 0.
    for (int i = 0; i < 13; ++i) f["car[" + std::to_string(i) + "].level"] = n(1);
    for (int i = 1; i < 13; ++i) f["car[" + std::to_string(i) + "].enchant"] = n(-1);
    return f;
  }();
  struct Case {
    int32_t number;
    Fields want;
  };
  const Case cases[] = {
      {P::PN_ApplicationBroker_SaveDriver, driver},
      {P::PN_ApplicationBroker_SaveAssist, assist},
      {P::PN_ApplicationBroker_SavePet, pets},
      {P::PN_ApplicationBroker_SaveCar, cars},
      // The four guns keep their item numbers at level 0.
      {P::PN_ApplicationBroker_SaveItem,
       {{"token", t("null")},
        {"item[0].number", n(1)},
        {"item[1].number", n(2)},
        {"item[2].number", n(3)},
        {"item[3].number", n(4)}}},
      {P::PN_ApplicationBroker_SaveKey,
       {{"token", t("null")},
        {"key[0]", n(10)},
        {"key[1]", n(20)},
        {"key[2]", n(30)},
        {"key[3]", n(40)},
        {"key[4]", n(50)}}},
      // No lock opened: the last opened lock goes as -1.
      {P::PN_ApplicationBroker_SavePlayData,
       {{"token", t("null")},
        {"nickname", t("testnick")},
        {"car", n(100)},
        {"driver", n(200)},
        {"assistant", n(300)},
        {"pet", n(400)},
        {"lastOpenLock", n(-1)}}},
      {P::PN_ApplicationBroker_HistoryOfDiamond, {{"token", t("null")}}},
      {P::PN_ApplicationBroker_PlayerData, {{"token", t("null")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // A confirmed save of goods sets off a play-data save of its own; settling here lets that
    // chain end before the next case sends.
    const peer::PeerRequest r = sendAndSettle(c.number);
    expectFields(r, expect(c.number, c.want));
  }
}

TEST_F(GameLink, FullProfileSavesCarryEveryFieldAtItsPlace) {
  LevelMgr::g_tokenString = "tok-abc";
  LevelMgr::saveToken();  // the client reloads it when the connection opens
  LevelMgr::g_CashMoney = 1234567;
  LevelMgr::g_Diamond = 89;
  StageMgr::g_CurStageIdx = 70000;  // int16 fields carry the low 16 bits: 4464
  StageMgr::g_LastMonCreateLevel = 12;
  CarMgr::g_curCarID = 107;
  LevelMgr::g_curMainDriverID = 203;
  LevelMgr::g_curAsistCharID = 305;
  PatStatMgr::g_curPatID = 404;
  DriverStatMgr::g_haveAutoDrive = 1;
  InviteWindow::g_curInviteCheckCnt = 3;
  LevelMgr::m_tutorialClearState = 1;
  // The request carries the lock's stage number and not its index in the list: entry 1 must arrive
  // as lastOpenLock 8.
  StageMgr::vec_stageLock.at(1)->isClear = 1;  // stage 8
  LevelMgr::g_vecCarKey = {0, 20, 0, 40, 50};
  LevelMgr::g_extraKeyCnt = 2;
  for (int i = 0; i < 15; ++i) {
    Car1& car = *CarMgr::vecCars[i];
    car.carID = 100 + i;
    car.carIdx = i;
    car.curCarLevel = 10 + i;
    car.inLevelUpEXP = 100 + i;
    car.nextCarLevelExp = 200 + i;
    // The enchant wraps after slot 8, so slot 9 carries 0 and slot 12 carries 3. From slot 9 on it
    // differs from the model index, which shows up a mix-up of the two fields.
    car.enchant = i % 9;
  }
  for (int i = 0; i < 6; ++i) DriverStatMgr::g_arrMainDriverCharID[i] = {i, i, 200 + i, 0};
  for (int i = 0; i < 7; ++i) DriverStatMgr::g_arrAssistDriverCharID[i] = {i, i, 300 + i, 0};
  // Enchant is i % 10 and slot is i, so among the 11 slots sent only slot 10 tells them apart: it
  // must arrive as id 410, slot 10, enchant 0.
  for (int i = 0; i < 30; ++i) PatStatMgr::g_vecPetInvenID[i] = {i % 10, i, 400 + i};
  // These four different values pin the item order: 5, 6, 7 and 8 must arrive as the levels of
  // item[0] to item[3], under item numbers 1 to 4.
  CarMgr::curCommonCarData->price_CurLevel_PistolGun = 5;
  CarMgr::curCommonCarData->price_CurLevel_Granade = 6;
  CarMgr::curCommonCarData->price_CurLevel_ShotGun = 7;
  CarMgr::curCommonCarData->price_CurLevel_MachineGun = 8;
  StageMgr::g_stageGetDiamond.assign(15, 0);  // a wave table of 15 stages: stages 15-19 go as 0
  // Index 14 is the last entry of the shortened table, so the test covers its edge as well as an
  // entry in the middle.
  StageMgr::g_stageGetDiamond[3] = StageMgr::g_stageGetDiamond[14] = 1;

  Fields play{{"token", t("tok-abc")}, {"nickname", t("testnick")}, {"coins", n(1234567)},
              {"diamonds", n(89)},     {"stage", n(4464)},          {"lastUnlocked", n(12)},
              {"car", n(107)},         {"driver", n(203)},          {"assistant", n(305)},
              {"pet", n(404)},         {"autoDrive", n(1)},         {"invites", n(3)},
              {"tutorial", n(1)},      {"lastOpenLock", n(8)}};
  // Keys 0 and 2 were set to 0 and are left out here, so expect() demands 0 for them; a sender
  // that skipped empty keys and moved the rest up would fail.
  Fields keys{{"token", t("tok-abc")}, {"key[1]", n(20)}, {"key[3]", n(40)}, {"key[4]", n(50)}, {"extraKeys", n(2)}};
  Fields cars{{"token", t("tok-abc")}};
  for (int i = 0; i < 13; ++i) {  // slots 13 and 14 never travel
    const std::string r = "car[" + std::to_string(i) + "].";
    cars[r + "id"] = n(100 + i);
    cars[r + "model"] = n(i);
    cars[r + "level"] = n(10 + i);
    cars[r + "exp"] = n(100 + i);
    cars[r + "expNeeded"] = n(200 + i);
    cars[r + "enchant"] = n(i % 9);
  }
  // Drivers and assistants share one layout and differ in slot count, first id and kind. Slot and
  // enchant both equal i here, so this data cannot reveal the two being swapped.
  auto crew = [](int slots, int firstId, int kind) {
    Fields f{{"token", t("tok-abc")}};
    for (int i = 0; i < slots; ++i) {
      const std::string r = "crew[" + std::to_string(i) + "].";
      f[r + "id"] = n(firstId + i);
      f[r + "slot"] = n(i);
      f[r + "kind"] = n(kind);
      f[r + "enchant"] = n(i);
    }
    return f;
  };
  Fields pets{{"token", t("tok-abc")}};
  for (int i = 0; i < 11; ++i) {  // the first 11 of the 30 pet slots
    const std::string r = "pet[" + std::to_string(i) + "].";
    pets[r + "id"] = n(400 + i);
    pets[r + "slot"] = n(i);
    pets[r + "enchant"] = n(i % 10);
  }
  Fields items{{"token", t("tok-abc")}};
  for (int i = 0; i < 4; ++i) {
    items["item[" + std::to_string(i) + "].number"] = n(i + 1);
    items["item[" + std::to_string(i) + "].level"] = n(5 + i);
  }
  Fields diamonds{{"token", t("tok-abc")}, {"diamond[3]", n(1)}, {"diamond[14]", n(1)}};

  struct Case {
    int32_t number;
    Fields want;
  };
  const Case cases[] = {
      {P::PN_ApplicationBroker_SavePlayData, play},
      {P::PN_ApplicationBroker_SaveKey, keys},
      {P::PN_ApplicationBroker_SaveCar, cars},
      {P::PN_ApplicationBroker_SaveDriver, crew(6, 200, 4)},
      {P::PN_ApplicationBroker_SaveAssist, crew(7, 300, 2)},
      {P::PN_ApplicationBroker_SavePet, pets},
      {P::PN_ApplicationBroker_SaveItem, items},
      {P::PN_ApplicationBroker_HistoryOfDiamond, diamonds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The request is picked by its index, not with back(), because the play-data save that follows
    // a save of goods may already have arrived behind it.
    const peer::PeerRequest r = [&] {
      const size_t before = server.requests().size();
      mgr->InputQueue(c.number);
      EXPECT_TRUE(frameUntil([&] { return server.requests().size() > before; }));
      return server.requests()[before];
    }();
    EXPECT_EQ(r.number, c.number);
    expectFields(r, expect(c.number, c.want));
    // The chained play-data save has to finish before the next round reads its count, or it would
    // be taken for that round's request.
    settle();
  }
}

TEST_F(GameLink, RunBookingCarriesTheRunRecordAndTheClearTimeRule) {
  LevelMgr::g_tokenString = "tok";
  LevelMgr::saveToken();
  LevelMgr::g_CashMoney = 500;
  CarMgr::g_curCarID = 100;
  const SocketData run = {{"curStage", 3}, {"achievement", 2}, {"gainCoin", 750},
                          {"number", 3},   {"level", 4},       {"stroageGold", 120}};
  struct Case {
    const char* name;
    int32_t clearTime;
    SocketData data;
    Fields want;
  };
  // The booking also describes the car being driven; its other curCar fields are not named, so
  // they must be 0 for a new profile's car.
  const Fields car{{"curCar.id", n(100)}, {"curCar.level", n(1)}};
  // The extra fields are written last and would win over the common ones. The driver, assistant
  // and pet ids are those of the new profile, since this test does not set them.
  auto with = [&](Fields extra) {
    Fields f{{"token", t("tok")}, {"coins", n(500)},     {"car", n(100)},
             {"driver", n(200)},  {"assistant", n(300)}, {"pet", n(400)}};
    for (auto& [k, v] : car) f[k] = v;
    for (auto& [k, v] : extra) f[k] = v;
    return f;
  };
  const Case cases[] = {
      // Before any stage clear in this process the stars go only at the end.
      {"no clear yet", 0, run,
       with({{"stage", n(3)},
             {"gainCoin", n(750)},
             {"stageNumber", n(3)},
             {"stageLevel", n(4)},
             {"bankLeft", n(120)},
             {"stars", n(2)}})},
      {"after a clear", 41500, run,
       with({{"stage", n(3)},
             {"clearTime", n(41500)},
             {"clearStars", n(2)},
             {"gainCoin", n(750)},
             {"stageNumber", n(3)},
             {"stageLevel", n(4)},
             {"bankLeft", n(120)},
             {"stars", n(2)}})},
      // Without a run record only the stage has a fallback: the current stage.
      {"no run record", 0, nullptr, with({{"stage", n(6)}})},
  };
  // Stage 6 differs from the run record's stage 3, so the stage field shows which source was used:
  // 3 with a record, 6 without one.
  StageMgr::g_CurStageIdx = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This time alone separates the first two cases: at 0 both clearTime and clearStars must stay
    // 0, at 41500 they carry 41500 and the 2 stars. The final stars field is 2 either way.
    LevelMgr::g_curStageSumClearLapTime = c.clearTime;
    expectFields(sendAndSettle(P::PN_ApplicationBroker_SaveGameOver, c.data),
                 expect(P::PN_ApplicationBroker_SaveGameOver, c.want));
  }
}

TEST_F(GameLink, ARequestWaitingOnTheStackSendsTheStateOfTheMomentItIsBuilt) {
  openConnection();
  mgr->isSendState = true;  // a reply is awaited: nothing is popped
  mgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  LevelMgr::g_CashMoney = 10;
  frames(5);
  EXPECT_TRUE(server.requests().empty());
  // The coins change after the entry was queued and after five frames of waiting, so a value
  // captured at either point would arrive as something other than 777.
  LevelMgr::g_CashMoney = 777;
  // Clearing the flag stands in for the awaited reply and lets the next frames pop the waiting
  // entry.
  mgr->isSendState = false;
  const size_t before = server.requests().size();
  ASSERT_TRUE(frameUntil([&] { return server.requests().size() > before; }));
  EXPECT_EQ(peer::decodeFields(server.requests().back()).at("coins").number, 777);
}

TEST_F(GameLink, AccountRequestsCarryTheirIdsCutByUnitsAndTheTokenWhereTheMessageWantsIt) {
  // The 45 characters take 135 bytes and the expected 40 take 120. A cut at 40 bytes would keep 13
  // characters and one byte of the next, so counting bytes cannot pass.
  std::string longId;
  for (int i = 0; i < 45; ++i) longId += "가";  // one UTF-16 unit, three UTF-8 bytes each
  std::string first40;
  for (int i = 0; i < 40; ++i) first40 += "가";
  Assets::DeviceToken = "push-token";
  LevelMgr::g_tokenString = "null";

  // Login with an account id: sent cut to 40 units, kept cut in memory, stored whole.
  Assets::QID = longId;
  LevelMgr::g_UDID = longId;
  // The login must come first: its reply replaces the "null" token with the issued one that the
  // two later requests are expected to carry.
  const peer::PeerRequest login = sendAndSettle(P::PN_ApplicationBroker_Login);
  expectFields(login, expect(P::PN_ApplicationBroker_Login,
                             {{"account", t(first40)}, {"pushToken", t("push-token")}, {"platform", n(2)}}));
  EXPECT_EQ(LevelMgr::g_UDID, first40);
  EXPECT_EQ(engine::LocalStore::open(LevelMgr::saveID).getText("saveid"), longId);

  // The token of the login reply goes last in ChangeAccount, after the platform.
  LevelMgr::g_guestUDID = "t1234567";
  LevelMgr::g_UDID = "g-player";
  // Without a reply nothing clears isSendState, which is why it is reset by hand before
  // ChangeProfile; otherwise that request would stay queued.
  server.silence(P::PN_ApplicationBroker_ChangeAccount);
  const size_t before = server.requests().size();
  mgr->InputQueue(P::PN_ApplicationBroker_ChangeAccount);
  ASSERT_TRUE(frameUntil([&] { return server.requests().size() > before; }));
  expectFields(server.requests().back(),
               expect(P::PN_ApplicationBroker_ChangeAccount, {{"previousAccount", t("t1234567")},
                                                              {"newAccount", t("g-player")},
                                                              {"pushToken", t("push-token")},
                                                              {"platform", n(2)},
                                                              {"token", t(server.issuedToken)}}));

  // ChangeProfile: picture and name after the token.
  mgr->isSendState = false;
  FriendListMgr::g_MyProfile.thImage = "https://pictures.invalid/me.png";
  FriendListMgr::g_MyProfile.name = "Mina";
  expectFields(sendAndSettle(P::PN_ApplicationBroker_ChangeProfile),
               expect(P::PN_ApplicationBroker_ChangeProfile, {{"token", t(server.issuedToken)},
                                                              {"picture", t("https://pictures.invalid/me.png")},
                                                              {"name", t("Mina")}}));
}

TEST_F(GameLink, WithdrawalNamesTheAccountBoundWhenItWasQueued) {
  server.silence(P::PN_ApplicationBroker_Unsubscribe);
  struct Case {
    const char* name;
    SocketData data;
    const char* qidAtBuild;
    const char* sent;
  };
  const Case cases[] = {
      // A guest's withdrawal resets the account id before the request is built.
      {"guest, id bound when queued", SocketData{{"QID", "t1700000001234567"}}, "null", "t1700000001234567"},
      {"no id bound: the account id at build time", nullptr, "g-12345", "g-12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the guest case this is already "null" when the entry is queued, so the id can come only
    // from the entry's own data. The second case queues no data and has to fall back to this
    // value.
    Assets::QID = c.qidAtBuild;
    mgr->isSendState = false;
    // Requests pile up across the cases, so each one counts from here and waits for a single new
    // arrival.
    const size_t before = server.requests().size();
    mgr->InputQueue(P::PN_ApplicationBroker_Unsubscribe, c.data);
    ASSERT_TRUE(frameUntil([&] { return server.requests().size() > before; }));
    expectFields(server.requests().back(),
                 expect(P::PN_ApplicationBroker_Unsubscribe, {{"token", t("null")}, {"account", t(c.sent)}}));
  }
}

TEST_F(GameLink, KeepAliveEntriesAreDroppedWithoutAWrite) {
  openConnection();
  mgr->InputQueue(P::PN_ApplicationBroker_KeepAlive);
  frames(5);
  // The empty queue shows that the entry was really taken off; the lack of requests alone would
  // also fit an entry still waiting.
  EXPECT_EQ(mgr->queueIdx, 0);
  EXPECT_TRUE(server.requests().empty());
  mgr->SendKeepAlive();  // never logged in: nothing is written either
  frames(3);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace fw::test
