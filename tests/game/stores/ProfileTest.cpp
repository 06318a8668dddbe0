// The profile store: a full round trip through the disk, the starting profile of an empty store,
// the defaults and repairs of the load, older and damaged layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/stores/CarSlotsCheck.h"
#include "game/stores/GameStateFixture.h"
#include "support/StoreRows.h"

namespace fw::test {
namespace {

using engine::IntArray;
using engine::IntArrays;
using engine::LocalStore;
using nlohmann::json;

// Every field the profile, the key store and the stores loaded with it hold, by name.
json snapshot() {
  json j;
  j["g_curInviteCheckCnt"] = InviteWindow::g_curInviteCheckCnt;
  j["g_haveAutoDrive"] = DriverStatMgr::g_haveAutoDrive;
  j["g_isAutoPlay"] = LevelMgr::g_isAutoPlay;
  j["g_KeyRemainTimeSec"] = LevelMgr::g_KeyRemainTimeSec;
  j["g_curCarID"] = CarMgr::g_curCarID;
  j["curCarIndex"] = CarMgr::curCarIndex;
  j["driver"] = {LevelMgr::g_curMainDriverIdx, LevelMgr::g_curMainDriverID};
  j["assist"] = {LevelMgr::g_curAsistCharIdx, LevelMgr::g_curAsistCharID};
  j["pet"] = {PatStatMgr::g_curPatID, PatStatMgr::g_savePatID};
  j["m_FristLoginState"] = LevelMgr::m_FristLoginState;
  for (const auto& s : SubWeaponMgr::g_haveSubWeapon) j["subWeapons"].push_back({s.enchant, s.idx, s.id});
  j["mounted"] = {SubWeaponMgr::g_curSubLeftID, SubWeaponMgr::g_curSubRightID};
  for (const auto& c : CarMgr::vecCars)
    j["cars"].push_back({c->carIdx, c->carID, c->inLevelUpEXP, c->curCarLevel, c->nextCarLevelExp, c->enchant});
  for (const auto& s : DriverStatMgr::g_arrMainDriverCharID) j["drivers"].push_back({s.id, s.enchant, s.idx});
  for (const auto& s : DriverStatMgr::g_arrAssistDriverCharID) j["assists"].push_back({s.id, s.enchant, s.idx});
  for (const auto& s : PatStatMgr::g_vecPetInvenID) j["pets"].push_back({s.id, s.idx, s.enchant});
  const CommonChar& c = *CarMgr::curCommonCarData;
  j["guns"] = {c.price_CurLevel_PistolGun, c.price_CurLevel_Granade, c.price_CurLevel_ShotGun,
               c.price_CurLevel_MachineGun};
  j["progress"] = {StageMgr::g_CurMonCreateLevel, StageMgr::g_LastMonCreateLevel, StageMgr::g_CurStageIdx};
  j["wallet"] = {LevelMgr::g_CashMoney, LevelMgr::g_Diamond};
  j["m_tutorialBuyOneChance"] = LevelMgr::m_tutorialBuyOneChance;
  j["stars"] = StageMgr::g_stageAchievement;
  j["stageDiamonds"] = StageMgr::g_stageGetDiamond;
  j["boxes"] = gachaMgr::g_vecHaveGachaBox;
  for (const auto& l : StageMgr::vec_stageLock) {
    j["locks"].push_back({l->coin, l->diamond, l->inviteCnt, l->isClear, l->stage});
    const auto& d = StageMgr::dic_stageLock.at(l->stage);
    j["lockLookup"].push_back({d->coin, d->diamond, d->inviteCnt, d->isClear, d->stage});
  }
  j["invited"] = FriendListMgr::g_vecInvitedListIdx;
  for (const auto& [n, b] : StageMgr::dic_bankData)
    j["banks"].push_back({n, b.bankNumber, b.coinLoadage, b.level, b.maxlevel, b.minlevel});
  j["stageLevels"] = StageMgr::g_arrStageLevel;
  j["lastDiamondBankGetDate"] = StageMgr::g_lastDiamondBankGetDate ? json(*StageMgr::g_lastDiamondBankGetDate) : json();
  j["lastChargeBankLoadage"] = StageMgr::g_lastChargeBankLoadage;
  j["keys"] = {LevelMgr::g_vecCarKey, LevelMgr::g_extraKeyCnt, LevelMgr::g_basicKeyPlayCnt, LevelMgr::g_lastKeyUseNum};
  j["hints"] = {LevelMgr::saveC4BombTutorialCnt, LevelMgr::saveTurnelTutorialState, LevelMgr::g_angryPower,
                LevelMgr::saveDieTutorialState, LevelMgr::saveGachaTutorialState};
  j["wanted"] = LevelMgr::g_allSumStageClearMoneyLocal;
  j["popups"] = {EventPopUpWindow::g_EventPopupState1, EventPopUpWindow::g_EventPopupState2,
                 EventPopUpWindow::g_EventPopupState3};
  return j;
}

// A profile far from the starting one: every saved field holds a value of its own.
void changeEveryField() {
  InviteWindow::g_curInviteCheckCnt = 3;
  DriverStatMgr::g_haveAutoDrive = 1;
  LevelMgr::g_isAutoPlay = false;
  LevelMgr::g_KeyRemainTimeSec = -123;
  for (size_t i = 0; i < CarMgr::vecCars.size(); ++i) {
    Car1& car = *CarMgr::vecCars[i];
    const int32_t k = static_cast<int32_t>(i);
    car.carIdx = k;
    car.carID = 100 + k;
    car.inLevelUpEXP = 7 * k + 1;
    car.curCarLevel = 2 + k;
    car.nextCarLevelExp = 90 + k;
    car.enchant = k % 10;
  }
  CarMgr::g_curCarID = 106;
  CarMgr::curCarIndex = 6;
  for (size_t i = 0; i < DriverStatMgr::g_arrMainDriverCharID.size(); ++i)
    DriverStatMgr::g_arrMainDriverCharID[i] = {static_cast<int32_t>(i % 9), static_cast<int32_t>(i),
                                               200 + static_cast<int32_t>(i), 0};
  for (size_t i = 0; i < DriverStatMgr::g_arrAssistDriverCharID.size(); ++i)
    DriverStatMgr::g_arrAssistDriverCharID[i] = {static_cast<int32_t>(i % 9) + 1, static_cast<int32_t>(i),
                                                 300 + static_cast<int32_t>(i), 0};
  LevelMgr::g_curMainDriverID = 203;
  LevelMgr::g_curMainDriverIdx = 3;
  LevelMgr::g_curAsistCharID = 305;
  LevelMgr::g_curAsistCharIdx = 5;
  for (size_t i = 1; i <= 10; ++i)
    PatStatMgr::g_vecPetInvenID[i] = {static_cast<int32_t>(i % 10), static_cast<int32_t>(i),
                                      400 + static_cast<int32_t>(i)};
  PatStatMgr::g_curPatID = 404;
  PatStatMgr::g_savePatID = 407;
  LevelMgr::m_FristLoginState = 1;
  for (size_t i = 0; i < SubWeaponMgr::g_haveSubWeapon.size(); ++i) {
    if (i >= 7) break;
    SubWeaponMgr::g_haveSubWeapon[i] = {static_cast<int32_t>(i) + 1, static_cast<int32_t>(i),
                                        5004 + static_cast<int32_t>(i)};
  }
  SubWeaponMgr::g_curSubLeftID = 5004;
  SubWeaponMgr::g_curSubRightID = 5007;
  CommonChar& c = *CarMgr::curCommonCarData;
  c.price_CurLevel_PistolGun = 10;
  c.price_CurLevel_Granade = 3;
  c.price_CurLevel_ShotGun = 7;
  c.price_CurLevel_MachineGun = 1;
  StageMgr::g_CurMonCreateLevel = 57;
  StageMgr::g_LastMonCreateLevel = 9;
  StageMgr::g_CurStageIdx = 5;
  LevelMgr::g_CashMoney = 1234567;
  LevelMgr::g_Diamond = 89;
  LevelMgr::m_tutorialBuyOneChance = 2;
  for (size_t i = 0; i < StageMgr::g_stageAchievement.size(); ++i) {
    StageMgr::g_stageAchievement[i] = static_cast<int32_t>(i % 4);
    StageMgr::g_stageGetDiamond[i] = static_cast<int32_t>(i % 2);
  }
  gachaMgr::g_vecHaveGachaBox = {4, 5, 6};
  for (const auto& l : StageMgr::vec_stageLock) {
    l->coin += 11;
    l->diamond += 2;
    l->inviteCnt += 1;
    l->isClear = 1;
  }
  FriendListMgr::g_vecInvitedListIdx = {"01012345678", "fb1234"};
  // Within the bank table's caps: no stage of play goes beyond them.
  for (auto& [n, b] : StageMgr::dic_bankData) {
    b.coinLoadage = 1000 + n;
    b.maxlevel -= 1;  // the table's cap, less one
    b.level = std::min(n % 5 + 1, b.maxlevel);
  }
  for (size_t j = 0; j < 20; ++j) {
    const int32_t stage = static_cast<int32_t>(j);
    StageMgr::g_arrStageLevel[j] = j == 16 ? 0 : std::min(stage + 3, StageMgr::dic_bankData.at(stage).maxlevel);
  }
  StageMgr::g_lastDiamondBankGetDate = localTime(2024, 3, 10, 9, 30);
  StageMgr::g_lastChargeBankLoadage = localTime(2024, 2, 29, 23, 59, 58);
  LevelMgr::g_vecCarKey = {50, 20, 0, 0, 0};
  LevelMgr::g_extraKeyCnt = 7;
  LevelMgr::g_basicKeyPlayCnt = 2;
  LevelMgr::g_lastKeyUseNum = 40;
  LevelMgr::saveC4BombTutorialCnt = 2;
  LevelMgr::saveTurnelTutorialState = 1;
  LevelMgr::g_angryPower = 5;
  LevelMgr::saveDieTutorialState = 1;
  LevelMgr::saveGachaTutorialState = 1;
  LevelMgr::g_allSumStageClearMoneyLocal = 4321;
  EventPopUpWindow::g_EventPopupState1 = true;
  EventPopUpWindow::g_EventPopupState3 = true;
}

class Profile : public GameStateTest {
 protected:
  // What the game writes around a profile save: the key store (the bar), the hints, the wanted
  // total, the pop-up flags and the bank charge time.
  static void saveEverything() {
    LocalSaveMgr::saveAllData();
    LocalSaveMgr::saveKeyData();
    LocalSaveMgr::saveKeyTime();
    LevelMgr::saveLocalData();
    LocalSaveMgr::saveWantedInfo();
    LocalSaveMgr::savePopup();
    LocalSaveMgr::saveChargeBankLoadage();
  }
  // A new process: fresh managers, stores read back from the disk.
  static void restart() {
    reopenStores();
    resetGameState();
  }
  static LocalStore profile() { return LocalStore::open(LocalSaveMgr::saveName); }
};

TEST_F(Profile, RoundTripOfEveryField) {
  const json start = snapshot();
  changeEveryField();
  const json changed = snapshot();
  for (const auto& [key, value] : changed.items())
    EXPECT_NE(value, start[key]) << key << " is not changed by the test, so its round trip proves nothing";
  saveEverything();
  EXPECT_EQ(profile().size(), 42u) << "41 keys and the bank charge time";

  restart();
  ASSERT_EQ(snapshot(), start);
  LocalSaveMgr::loadAllData();
  const json loaded = snapshot();
  for (const auto& [key, value] : changed.items()) EXPECT_EQ(loaded[key], value) << key;
  EXPECT_LT(StageMgr::g_curDiamondBankStage, StageMgr::g_LastMonCreateLevel);
  EXPECT_GE(StageMgr::g_curDiamondBankStage, 0);
}

TEST_F(Profile, AStageLockOpenedThroughEitherViewIsSavedAndSeenByBoth) {
  // The unlock window and the invitations open a lock through the stage lookup, the login reply
  // through the list in table order.
  const struct {
    const char* view;
    std::function<STRUCT_STAGE_LOCK_TABLE&(int32_t stage)> lock;
  } cases[] = {
      {"by stage", [](int32_t stage) -> STRUCT_STAGE_LOCK_TABLE& { return *StageMgr::dic_stageLock.at(stage); }},
      {"in table order",
       [](int32_t stage) -> STRUCT_STAGE_LOCK_TABLE& {
         for (const auto& l : StageMgr::vec_stageLock)
           if (l->stage == stage) return *l;
         throw std::out_of_range("no lock");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    restart();
    ASSERT_GE(StageMgr::vec_stageLock.size(), 2u);
    const int32_t stage = StageMgr::vec_stageLock[1]->stage;
    c.lock(stage).isClear = 1;
    EXPECT_EQ(StageMgr::dic_stageLock.at(stage)->isClear, 1);
    EXPECT_EQ(StageMgr::vec_stageLock[1]->isClear, 1);
    EXPECT_EQ(StageMgr::getLastedOpenUnlockStage(), stage);
    LocalSaveMgr::saveAllData();

    restart();
    ASSERT_EQ(StageMgr::dic_stageLock.at(stage)->isClear, 0);
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(StageMgr::dic_stageLock.at(stage)->isClear, 1);
    EXPECT_EQ(StageMgr::vec_stageLock[1]->isClear, 1);
    EXPECT_EQ(StageMgr::dic_stageLock.at(stage), StageMgr::vec_stageLock[1]) << "one record in both views";
    EXPECT_EQ(StageMgr::vec_stageLock[0]->isClear, 0);
    profile().clear();
  }
}

TEST_F(Profile, EveryKeyOfEveryStoreLoadsBackWhatItsSaveWrote) {
  // What each save writes, by "store/key", walking the stores' key tables.
  using Written = std::map<std::string, std::optional<engine::StoreValue>>;
  const auto written = [] {
    Written out;
    for (const auto& store : LocalSaveMgr::savedKeys())
      for (const auto& k : *store.keys) out[store.store + "/" + std::string(k.key)] = k.save();
    return out;
  };
  const Written start = written();
  changeEveryField();
  Assets::QID = "g0123456789";
  LevelMgr::g_isSaveGuestPlay = true;
  FriendListMgr::g_MyProfile.name = "Jimin";
  LevelMgr::g_guestUDID = "t555";
  Assets::g_loginPlatform = 2;
  Assets::g_noticeKind2 = 3;
  Assets::g_checkTodayReward = true;
  Assets::mute = true;
  Assets::pushNotice = false;
  Assets::pushDate = 14;
  Assets::g_strGlobalLocale = "ko-KR";
  StageMgr::g_infiniteFinalRank = 27;
  EventPopUpWindow::g_EventPopupState2 = true;
  LocalSaveMgr::provisionState = 1;
  LocalSaveMgr::g_exist = 2;
  for (int32_t* flag :
       {&LocalSaveMgr::g_saveCarState, &LocalSaveMgr::g_savePatState, &LocalSaveMgr::g_saveDriverState,
        &LocalSaveMgr::g_saveAssistState, &LocalSaveMgr::g_savePlayDataState, &LocalSaveMgr::g_saveItemState})
    *flag = 1;
  const Written changed = written();
  for (const auto& store : LocalSaveMgr::savedKeys()) {
    auto s = LocalStore::open(store.store);
    for (const auto& k : *store.keys)
      if (auto v = changed.at(store.store + "/" + std::string(k.key))) s.set(k.key, *v);
    s.flush();
  }

  restart();
  for (const auto& store : LocalSaveMgr::savedKeys()) {
    const LocalStore s = LocalStore::open(store.store);
    for (const auto& k : *store.keys)
      if (k.load) k.load(s, k.key);
  }
  const Written loaded = written();

  std::vector<std::string> neverRead;
  for (const auto& store : LocalSaveMgr::savedKeys()) {
    for (const auto& k : *store.keys) {
      const std::string name = store.store + "/" + std::string(k.key);
      SCOPED_TRACE(name + " (" + std::string(store.save) + ")");
      if (!k.load) {
        neverRead.push_back(name);
        continue;
      }
      // The data-init save writes 1 whatever the field holds.
      if (name != "datainit/dataInitVersion") {
        EXPECT_NE(changed.at(name), start.at(name)) << "not changed by the test, so its round trip proves nothing";
      }
      EXPECT_TRUE(loaded.at(name) == changed.at(name)) << "the load does not restore what the save wrote";
    }
  }
  EXPECT_EQ(neverRead, (std::vector<std::string>{"localsavefennow/saveDateTime", "localsavefennow/g_lastKeyUseNum",
                                                 "localsaveKey/saveDateTime", "localsaveKey/g_KeyRemainTimeSec"}))
      << "only these copies are written and never read back";
}

TEST_F(Profile, SavedKeysInOrderWithTheirLayouts) {
  changeEveryField();
  LocalSaveMgr::saveAllData();
  const LocalStore s = profile();
  EXPECT_EQ(s.size(), 41u);
  EXPECT_EQ(s.getIntArrays("arrSubWeapon")->at(2), (IntArray{3, 2, 5006})) << "[enchant, idx, id]";
  EXPECT_EQ(s.getIntArrays("arrCar")->at(3), (IntArray{3, 103, 22, 5, 93, 3}));
  EXPECT_EQ(s.getIntArrays("arrDriver")->at(3), (IntArray{203, 3, 3})) << "[id, enchant, idx]";
  EXPECT_EQ(s.getIntArrays("arrPet")->at(4), (IntArray{404, 4, 4})) << "[id, idx, enchant]";
  EXPECT_EQ(s.getIntArrays("arrSubWeapon")->size(), 10u);
  EXPECT_EQ(s.getIntArrays("arrCar")->size(), 15u);
  EXPECT_EQ(s.getIntArrays("arrDriver")->size(), 6u);
  EXPECT_EQ(s.getIntArrays("arrAssist")->size(), 7u);
  EXPECT_EQ(s.getIntArrays("arrPet")->size(), 30u);
  EXPECT_EQ(s.getIntArrays("arrBankData")->size(), 20u);
  EXPECT_EQ(s.getIntArrays("arrBankData")->at(7).size(), 4u) << "minlevel is not stored";
  EXPECT_EQ(s.getIntArray("arrStageLevel")->size(), 20u);
  EXPECT_EQ(s.getIntArray("arrGacha"), (IntArray{4, 5, 6}));
  EXPECT_EQ(s.getInt("curCarItemID"), 106);
  EXPECT_EQ(s.getBool("g_isAutoPlay"), false);
  EXPECT_TRUE(s.getDate("saveDateTime").has_value());
  EXPECT_EQ(s.getTextArray("g_vecInvitedListIdx"), (engine::TextArray{"01012345678", "fb1234"}));

  StageMgr::g_lastDiamondBankGetDate.reset();
  LocalSaveMgr::saveAllData();
  EXPECT_FALSE(profile().has("g_lastDiamondBankGetDate")) << "nothing is stored for a date never set";
}

TEST_F(Profile, EmptyStoreGivesTheStartingProfile) {
  CarMgr::g_curCarID = 0;
  LevelMgr::g_curMainDriverID = 0;
  LevelMgr::g_curAsistCharID = 0;
  PatStatMgr::g_curPatID = 0;
  // A key store from an earlier install would be credited; the starting profile reads none.
  LevelMgr::g_basicKeyPlayCnt = 2;
  LocalSaveMgr::saveKeyTime();
  passSeconds(3600);
  const json before = snapshot();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 200);
  EXPECT_EQ(LevelMgr::g_curAsistCharID, 300);
  EXPECT_EQ(PatStatMgr::g_curPatID, 400);
  json after = snapshot();
  for (const char* k : {"g_curCarID", "driver", "assist", "pet"}) after[k] = before[k];
  EXPECT_EQ(after, before) << "wallet, keys and progress keep their start values";
  EXPECT_EQ(logged("is empty: starting profile"), 1u);
}

TEST_F(Profile, OnlyTheFirstLoginState) {
  LevelMgr::m_FristLoginState = 1;
  LocalSaveMgr::saveFirstLogin();
  restart();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::m_FristLoginState, 1);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 200);
  EXPECT_EQ(LevelMgr::g_curAsistCharID, 300);
  EXPECT_EQ(PatStatMgr::g_curPatID, 400);
  EXPECT_EQ(CarMgr::g_curCarID, 100);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(CarMgr::vecCars[0]->carID, 100);
  restart();
  LocalSaveMgr::loadFirstLogin();
  EXPECT_EQ(LevelMgr::m_FristLoginState, 1);
}

TEST_F(Profile, StarterIdsReplaceEmptyOnes) {
  const struct {
    int32_t driver, assist, car;
    int32_t wantDriver, wantAssist, wantCar;
  } cases[] = {
      {0, 0, 0, 200, 300, 100},
      {-1, -7, 104, 200, 300, 104},
      {204, 303, 111, 204, 303, 111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    auto s = profile();
    s.setInt("g_curMainDriverID", c.driver);
    s.setInt("g_curAsistCharID", c.assist);
    s.setInt("curCarItemID", c.car);
    s.flush();
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(LevelMgr::g_curMainDriverID, c.wantDriver);
    EXPECT_EQ(LevelMgr::g_curAsistCharID, c.wantAssist);
    EXPECT_EQ(CarMgr::g_curCarID, c.wantCar);
  }
}

TEST_F(Profile, DriverSlotFollowsTheCurrentDriver) {
  auto s = profile();
  s.setInt("g_curMainDriverID", 204);
  s.setInt("g_curMainDriverIdx", 1);
  s.setIntArrays("arrDriver", {{200, 0, 0}, {0, -1, 1}, {0, -1, 2}, {0, -1, 3}, {204, 2, 4}, {0, -1, 5}});
  s.flush();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_curMainDriverIdx, 4);

  s.setInt("g_curMainDriverID", 205);
  s.flush();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_curMainDriverIdx, 1) << "no slot holds 205: the saved index stays";
}

TEST_F(Profile, OnePetIdFillsAtMostTwoSlots) {
  IntArrays pets(30, IntArray{0, 0, -1});
  pets[0] = {400, 0, -1};
  pets[2] = pets[5] = pets[9] = {403, 3, 1};
  auto s = profile();
  s.setIntArrays("arrPet", pets);
  s.flush();
  LocalSaveMgr::loadAllData();
  const auto& inv = PatStatMgr::g_vecPetInvenID;
  EXPECT_EQ(inv[2].id, 403);
  EXPECT_EQ(inv[5].id, 403);
  EXPECT_EQ(inv[9].id, 0);
  EXPECT_EQ(inv[0].id, 400);
}

TEST_F(Profile, EndlessStageLevelAlwaysLoadsAsZero) {
  IntArray levels(20);
  for (int j = 0; j < 20; ++j) levels[static_cast<size_t>(j)] = j % 3 + 1;
  levels[16] = 7;
  auto s = profile();
  s.setIntArray("arrStageLevel", levels);
  s.flush();
  LocalSaveMgr::loadAllData();
  for (int j = 0; j < 20; ++j)
    EXPECT_EQ(StageMgr::g_arrStageLevel[static_cast<size_t>(j)], j == 16 ? 0 : j % 3 + 1) << "stage " << j;
}

TEST_F(Profile, ShorterArraysOfAnOlderLayout) {
  // Written when the garage had four cars, fewer stages and two box kinds.
  auto s = profile();
  s.setIntArrays("arrCar", {{0, 100, 5, 2, 90, 1}, {3, 103, 0, 1, 40, 0}, {}, {4, 104, 0, 1, 40, 0}});
  s.setIntArrays("arrSubWeapon", {{2, 0, 5004}});
  s.setIntArray("g_stageAchievement", {3, 2});
  s.setIntArray("arrGacha", {1, 2});
  s.setIntArrays("arrBankData", {{0, 77, 2, 9}});
  s.flush();
  StageMgr::g_stageAchievement[5] = 3;
  CarMgr::vecCars[3]->carID = 109;
  const int32_t bank1 = StageMgr::dic_bankData.at(1).coinLoadage;
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(CarMgr::vecCars[1]->carID, 103);
  EXPECT_EQ(CarMgr::vecCars[0]->inLevelUpEXP, 5);
  EXPECT_EQ(CarMgr::vecCars[3]->carID, 109) << "the cars stop at the first entry that cannot be read";
  EXPECT_EQ(SubWeaponMgr::g_haveSubWeapon[0].id, 5004);
  EXPECT_EQ(SubWeaponMgr::g_haveSubWeapon[0].enchant, 2);
  EXPECT_EQ(SubWeaponMgr::g_haveSubWeapon[1].id, 0);
  EXPECT_EQ(StageMgr::g_stageAchievement[1], 2);
  EXPECT_EQ(StageMgr::g_stageAchievement[5], 0) << "stars beyond the saved array load as 0";
  EXPECT_EQ(gachaMgr::g_vecHaveGachaBox, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(StageMgr::dic_bankData.at(0).coinLoadage, 77);
  EXPECT_EQ(StageMgr::dic_bankData.at(1).coinLoadage, bank1);
  EXPECT_EQ(logged("arrCar entry 2 holds 0 values instead of 6"), 1u);
}

TEST_F(Profile, WrongTypesKeepTheirFieldsAndLoseNothingElse) {
  LevelMgr::g_CashMoney = 500;
  LevelMgr::g_Diamond = 7;
  auto s = profile();
  s.setText("g_CashMoney", "lots");
  s.setInt("g_Diamond", 42);
  s.setInt("arrCar", 3);
  s.setIntArray("arrPet", {1, 2, 3});
  s.setText("g_lastDiamondBankGetDate", "yesterday");
  s.setInt("pistolLv", 6);
  s.flush();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_CashMoney, 500);
  EXPECT_EQ(LevelMgr::g_Diamond, 42);
  EXPECT_EQ(CarMgr::vecCars[0]->carID, 100);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].id, 400);
  EXPECT_FALSE(StageMgr::g_lastDiamondBankGetDate.has_value());
  EXPECT_EQ(CarMgr::curCommonCarData->price_CurLevel_PistolGun, 6);
  EXPECT_EQ(logged("g_CashMoney holds text instead of"), 1u) << engine::Log::recent().size();
  EXPECT_EQ(logged("arrCar holds"), 1u);
  EXPECT_EQ(logged("arrPet holds"), 1u);
  EXPECT_EQ(logged("g_lastDiamondBankGetDate holds"), 1u);
}

TEST_F(Profile, StoredValuesOutsideTheirRangesAreClampedWithOneLogLine) {
  using engine::StoreValue;
  const struct {
    const char* key;
    StoreValue stored;
    const int32_t* field;
    int32_t want;
  } cases[] = {
      {"g_CashMoney", StoreValue(int32_t{-5}), &LevelMgr::g_CashMoney, 0},
      {"g_Diamond", StoreValue(int32_t{-300}), &LevelMgr::g_Diamond, 0},
      // A number too large for an integer comes back from the store as a real one.
      {"g_CashMoney", StoreValue(3000000000.0), &LevelMgr::g_CashMoney, INT32_MAX},
      {"g_Diamond", StoreValue(-1e12), &LevelMgr::g_Diamond, 0},
      {"g_CurStageIdx", StoreValue(int32_t{99}), &StageMgr::g_CurStageIdx, StageMgr::EVENT_STAGE_NUM},
      {"g_LastMonCreateLevel", StoreValue(int32_t{-1}), &StageMgr::g_LastMonCreateLevel, 0},
      {"pistolLv", StoreValue(int32_t{32767}), &CarMgr::curCommonCarData->price_CurLevel_PistolGun,
       CommonChar::MAX_GUN_STAT},
      {"MachinegunLv", StoreValue(int32_t{-1}), &CarMgr::curCommonCarData->price_CurLevel_MachineGun, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    engine::Log::clearRecent();
    auto s = profile();
    s.set(c.key, c.stored);
    s.flush();
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(*c.field, c.want);
    EXPECT_EQ(logged("values out of range were clamped: " + std::string(c.key)), 1u);
    LocalSaveMgr::saveAllData();
    EXPECT_EQ(profile().getInt(c.key), c.want) << "the next save keeps the clamped value";
  }

  // Held items of the inventories; empty slots keep what they hold, the empty pet too.
  engine::Log::clearRecent();
  auto s = profile();
  IntArrays cars(15, IntArray{0, 0, 0, 1, 0, -1});
  cars[0] = {0, 100, 5, 2, 90, 50};
  s.setIntArrays("arrCar", cars);
  s.setIntArrays("arrDriver", {{200, 11, 0}, {0, -1, 1}});
  s.setIntArrays("arrPet", {{400, 0, -1}, {403, 3, 99}});
  s.flush();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(CarMgr::vecCars[0]->enchant, CarMgr::MAX_ITEM_ENCHANT_LV);
  EXPECT_EQ(CarMgr::vecCars[1]->enchant, -1);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[0].enchant, CarMgr::MAX_ITEM_ENCHANT_LV);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[1].enchant, -1);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].enchant, -1);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].enchant, PatStatMgr::MAX_PET_LEVEL);
  EXPECT_EQ(logged("values out of range were clamped"), 1u) << "one line names every value";
  EXPECT_EQ(logged("car enchant 50 -> 9, arrDriver enchant 11 -> 9, pet enchant 99 -> 10"), 1u);
}

TEST_F(Profile, IdsThatNameNothingKeepTheirValuesAndCarProgressIsClamped) {
  CarMgr::g_curCarID = 103;
  LevelMgr::g_curMainDriverID = 203;
  PatStatMgr::g_curPatID = 404;
  CarMgr::vecCars[2]->carID = 103;
  auto s = profile();
  s.setInt("g_curCarID", -1);
  s.setInt("curCarItemID", -1);
  s.setInt("g_curMainDriverID", 2147483647);
  s.setInt("g_curAsistCharID", 301);
  s.setInt("g_curPatID", 399);  // an assistant's number
  s.setIntArrays("arrCar", IntArrays(13, IntArray{0, 2139062143, -32639, 32639, -32639, 0}));
  s.flush();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(CarMgr::g_curCarID, 103);
  EXPECT_EQ(LevelMgr::g_curMainDriverID, 203);
  EXPECT_EQ(LevelMgr::g_curAsistCharID, 301) << "an id the catalogue knows is taken";
  EXPECT_EQ(PatStatMgr::g_curPatID, 404);
  expectCarsKeptAndProgressClamped();
  EXPECT_EQ(logged("ids that name nothing in the catalogue were not taken: g_curCarID -1 -> 103"), 1u);
  EXPECT_EQ(logged("curCarItemID -1 -> 103"), 1u);
  EXPECT_EQ(logged("values out of range were clamped"), 1u);

  // Below the top level the experience stays within what the level asks; a held car is at
  // level 1 at least, an empty slot may hold 0.
  s.setIntArrays("arrCar", {{0, 100, 500, 3, -4, 0}, {1, 101, 0, 0, 0, 0}, {0, 0, 0, 0, 0, -1}});
  s.flush();
  engine::Log::clearRecent();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(CarMgr::vecCars[0]->curCarLevel, 3);
  EXPECT_EQ(CarMgr::vecCars[0]->inLevelUpEXP, LevelMgr::levelUpExp(3));
  EXPECT_EQ(CarMgr::vecCars[0]->nextCarLevelExp, 0);
  EXPECT_EQ(CarMgr::vecCars[1]->carID, 101);
  EXPECT_EQ(CarMgr::vecCars[1]->curCarLevel, 1);
  EXPECT_EQ(CarMgr::vecCars[2]->curCarLevel, 0);
  EXPECT_EQ(logged("car slot 1 level 0 -> 1"), 1u);
}

TEST_F(Profile, AProfileThatClearedTheLastStageKeepsItsFrontier) {
  // The frontier stops one past the last bank stage, where a cleared last stage leaves it.
  const struct {
    int32_t stored, loaded;
    size_t lines;
  } cases[] = {
      {StageMgr::g_LastStage + 1, StageMgr::g_LastStage + 1, 0},
      {StageMgr::g_LastStage, StageMgr::g_LastStage, 0},
      {StageMgr::g_LastStage + 2, StageMgr::g_LastStage + 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Log::clearRecent();
    auto s = profile();
    s.setInt("g_LastMonCreateLevel", c.stored);
    s.flush();
    restart();
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(StageMgr::g_LastMonCreateLevel, c.loaded);
    EXPECT_EQ(logged("values out of range were clamped: g_LastMonCreateLevel"), c.lines);
    LocalSaveMgr::saveAllData();
    restart();
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(StageMgr::g_LastMonCreateLevel, c.loaded) << "and on every load after";
  }
}

TEST_F(Profile, EveryStoredFieldIsCheckedAsItsMeaningAsks) {
  auto s = profile();
  s.setIntArrays("arrBankData", {{0, -1000000, 0, 4}, {1, 550, 9, 99}});
  s.setIntArrays("arrSubWeapon", {{-100, 0, 5004}, {99999, 1, 5005}, {3, 2, 5000}, {4, 3, 123456}, {-1, 0, 0}});
  s.setInt("g_curSubLeftID", -77);
  s.setInt("g_curSubRightID", 5007);
  IntArray levels(20, 1);
  levels[0] = -1;
  levels[1] = 2147483647;
  s.setIntArray("arrStageLevel", levels);
  s.setIntArrays("arrDriver", {{200, 0, 0}, {299, 2, 1}, {202, 1, 7}});  // no driver 299; 202 in slot 2
  s.setIntArrays("arrAssist", {{300, 0, 0}, {204, 1, 1}});               // a driver among the assistants
  s.setIntArrays("arrPet", {{400, 0, -1}, {499, 0, 0}, {5004, 1, 1}, {403, 77, 2}});
  s.setIntArrays("arrCar", {{0, 100, 0, 1, 40, 0}, {99, 103, 0, 2, 10, 1}});
  s.setIntArray("g_stageAchievement", {3, 4, -1});
  s.setIntArray("arrGacha", {1, -2, 3});
  s.setIntArrays("arrStageLock", {{20000, -20, -3, 7, 4}, {40000, 40, 5, 1, 99}});
  s.setInt("g_CurMonCreateLevel", 100000);
  s.setInt("g_haveAutoDrive", 3);
  s.setInt("g_curMainDriverIdx", 40);
  s.setInt("curCarIndex", -2);
  s.setInt("m_tutorialBuyOneChance", 5);
  s.setInt("g_KeyRemainTimeSec", -2000000000);
  s.flush();
  auto keys = LocalStore::open(LocalSaveMgr::saveKeyDataName);
  keys.setInt("g_basicKeyPlayCnt", -5);
  keys.setInt("g_extraKeyCnt", -3);
  keys.setIntArray("g_vecCarKey", {10, 77, 30, 40, 50});
  keys.setInt("g_lastKeyUseNum", 12);
  keys.flush();
  restart();
  const int32_t tableCap = StageMgr::dic_bankData.at(1).maxlevel;
  LocalSaveMgr::loadAllData();

  EXPECT_EQ(StageMgr::dic_bankData.at(0).coinLoadage, 0) << "a bank holds no debt";
  EXPECT_EQ(StageMgr::dic_bankData.at(1).maxlevel, tableCap) << "no stage of play goes beyond the table's cap";
  EXPECT_EQ(StageMgr::dic_bankData.at(1).level, tableCap);
  const auto& subs = SubWeaponMgr::g_haveSubWeapon;
  EXPECT_EQ(subs[0].enchant, 0);
  EXPECT_EQ(subs[1].enchant, SubWeaponMgr::MAX_ENCHANT);
  EXPECT_EQ(subs[2].id, 0) << "a gun is no sub-weapon: the slot stays as it was";
  EXPECT_EQ(subs[2].enchant, -1);
  EXPECT_EQ(subs[3].id, 0);
  EXPECT_EQ(subs[4].enchant, -1) << "an empty slot keeps what it holds";
  EXPECT_EQ(SubWeaponMgr::g_curSubLeftID, 0);
  EXPECT_EQ(SubWeaponMgr::g_curSubRightID, 5007);
  EXPECT_EQ(StageMgr::g_arrStageLevel[0], 0);
  EXPECT_EQ(StageMgr::g_arrStageLevel[1], tableCap);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[1].id, 0);
  EXPECT_EQ(DriverStatMgr::g_arrMainDriverCharID[2].idx, 2) << "a driver's index is its slot";
  EXPECT_EQ(DriverStatMgr::g_arrAssistDriverCharID[1].id, 0);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].id, 0);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[2].id, 0);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[3].idx, 3) << "a pet's index is its pet number";
  EXPECT_EQ(CarMgr::vecCars[1]->carIdx, 3) << "a car's model is its catalogue record's";
  EXPECT_EQ(StageMgr::g_stageAchievement[1], 3);
  EXPECT_EQ(StageMgr::g_stageAchievement[2], 0);
  EXPECT_EQ(gachaMgr::g_vecHaveGachaBox[1], 0);
  EXPECT_EQ(StageMgr::vec_stageLock[0]->diamond, 0);
  EXPECT_EQ(StageMgr::vec_stageLock[0]->isClear, 1);
  EXPECT_EQ(StageMgr::vec_stageLock[1]->stage, 8) << "a stage the map does not have";
  EXPECT_EQ(StageMgr::dic_stageLock.at(8), StageMgr::vec_stageLock[1]);
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, StageMgr::EVENT_STAGE_NUM_LOAD - 1);
  EXPECT_EQ(DriverStatMgr::g_haveAutoDrive, 1);
  EXPECT_EQ(LevelMgr::g_curMainDriverIdx, 0) << "slot 0 holds the current driver 200";
  EXPECT_EQ(CarMgr::curCarIndex, 0);
  EXPECT_EQ(LevelMgr::m_tutorialBuyOneChance, 2);
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, -LevelMgr::KEY_CHARGE_TIME_MS);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 0);
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 0);
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{10, 20, 30, 40, 50}));
  EXPECT_EQ(LevelMgr::g_lastKeyUseNum, 0);

  // One line of each kind names every value changed.
  EXPECT_EQ(logged("values out of range were clamped"), 1u);
  for (const char* named :
       {"bank 0 coins -1000000 -> 0", "bank 1 level cap 99 -> ", "arrSubWeapon slot 0 enchant -100 -> 0",
        "arrSubWeapon slot 1 enchant 99999 -> 10", "stage 0 level -1 -> 0", "stage 1 level 2147483647 -> ",
        "arrDriver slot 2 idx 7 -> 2", "arrPet slot 3 idx 77 -> 3", "car slot 1 model 99 -> 3",
        "g_stageAchievement 1 4 -> 3", "arrGacha 1 -2 -> 0", "stage lock 0 diamond -20 -> 0",
        "g_CurMonCreateLevel 100000 -> 239", "g_haveAutoDrive 3 -> 1", "g_basicKeyPlayCnt -5 -> 0",
        "g_KeyRemainTimeSec -2000000000 -> -300"})
    EXPECT_EQ(logged(named), 1u) << named;
  EXPECT_EQ(logged("ids that name nothing in the catalogue were not taken"), 1u);
  for (const char* named : {"arrSubWeapon slot 2 id 5000 -> 0", "arrSubWeapon slot 3 id 123456 -> 0",
                            "g_curSubLeftID -77 -> 0", "arrDriver slot 1 id 299 -> 0", "arrAssist slot 1 id 204 -> 0",
                            "arrPet slot 1 id 499 -> 0", "arrPet slot 2 id 5004 -> 0"})
    EXPECT_EQ(logged(named), 1u) << named;
  EXPECT_EQ(logged("values that mean nothing there were not taken: g_vecCarKey slot 1 77 -> 20"), 1u);
  EXPECT_EQ(logged("stage lock 1 stage 99 -> 8"), 1u);
  EXPECT_EQ(logged("g_lastKeyUseNum 12 -> 0"), 1u);

  // The next save writes what was loaded.
  LocalSaveMgr::saveAllData();
  LocalSaveMgr::saveKeyData();
  const LocalStore saved = profile();
  EXPECT_EQ(saved.getIntArrays("arrBankData")->at(0), (IntArray{0, 0, 0, 4}));
  EXPECT_EQ(saved.getIntArrays("arrSubWeapon")->at(1), (IntArray{10, 1, 5005}));
  EXPECT_EQ(saved.getInt("g_curSubLeftID"), 0);
  EXPECT_EQ(saved.getIntArray("arrStageLevel")->at(0), 0);
  EXPECT_EQ(LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_basicKeyPlayCnt"), 0);
}

TEST_F(Profile, EveryKeyIsKeptWithTheTypeItsSaveWrites) {
  changeEveryField();
  for (const auto& store : LocalSaveMgr::savedKeys()) {
    for (const auto& k : *store.keys) {
      SCOPED_TRACE(store.store + "/" + std::string(k.key));
      if (const auto v = k.save()) {
        EXPECT_EQ(engine::storeTypeOf(*v), k.type);
      }
    }
  }
}

TEST_F(Profile, AtTheStartAValueOfATypeNoLoadTakesIsKeptAsideWhereverItIs) {
  // The key store is read only when the profile holds something: its counts' type is checked
  // at the start all the same, as are the hint store's and the profile's records.
  auto keys = LocalStore::open(LocalSaveMgr::saveKeyDataName);
  keys.setText("g_basicKeyPlayCnt", "five");
  keys.setReal("g_extraKeyCnt", 2.0);  // a whole number read from a real one is taken
  keys.flush();
  auto hints = LocalStore::open(LevelMgr::saveTutorial);
  hints.setBool("saveGachaTutorialState", true);
  hints.flush();
  auto banks = profile();  // banks 20 and 21 are none the table has
  banks.setIntArrays("arrBankData", IntArrays(22, IntArray{0, 1, 0, 4}));
  banks.flush();
  restart();
  const std::string db = LocalStore::databasePath();
  const auto count = testsupport::rawRow(db, LocalSaveMgr::saveKeyDataName, "g_basicKeyPlayCnt");
  const auto hint = testsupport::rawRow(db, LevelMgr::saveTutorial, "saveGachaTutorialState");

  LocalSaveMgr::keepUnreadableAside();
  const auto copies = testsupport::keptCopies(engine::AppConfig::instance().dataDir());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testsupport::rawRow(copies[0], LocalSaveMgr::saveKeyDataName, "g_basicKeyPlayCnt"), count);
  EXPECT_EQ(testsupport::rawRow(copies[0], LevelMgr::saveTutorial, "saveGachaTutorialState"), hint);
  EXPECT_EQ(logged("(holds text instead of int); kept a copy of the store as it was in " + copies[0]), 1u);
  EXPECT_EQ(logged("(holds bool instead of int); it is kept in " + copies[0]), 1u);
  EXPECT_EQ(logged("(entry 20 has no bank in the table); it is kept in " + copies[0]), 1u);
  EXPECT_EQ(logged("g_extraKeyCnt"), 0u);
  EXPECT_EQ(LocalStore::takeDamagedAside(), copies[0]);

  LocalSaveMgr::loadAllData();
  LocalSaveMgr::saveKeyData();
  LevelMgr::saveLocalData();
  restart();
  EXPECT_EQ(testsupport::rawRow(copies[0], LocalSaveMgr::saveKeyDataName, "g_basicKeyPlayCnt"), count);
  EXPECT_EQ(LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_basicKeyPlayCnt"), 5);
}

TEST_F(Profile, AValueTheLoadCannotTakeIsKeptAsideBeforeTheNextSaveWritesOverIt) {
  auto s = profile();
  s.setInt("arrCar", 3);                               // a number where the cars go
  s.setIntArrays("arrPet", {{400, 0, -1}, {403, 3}});  // a pet too short to read
  s.setText("g_CashMoney", "lots");
  s.setInt("g_Diamond", 7);
  s.flush();
  restart();
  const std::string db = LocalStore::databasePath();
  const auto cars = testsupport::rawRow(db, LocalSaveMgr::saveName, "arrCar");
  const auto pets = testsupport::rawRow(db, LocalSaveMgr::saveName, "arrPet");
  const auto coins = testsupport::rawRow(db, LocalSaveMgr::saveName, "g_CashMoney");
  ASSERT_TRUE(cars && pets && coins);

  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_Diamond, 7) << "the rest of the profile loads";
  LocalSaveMgr::saveAllData();
  EXPECT_EQ(profile().getIntArrays("arrCar")->size(), 15u) << "the save writes the cars it holds";
  restart();
  const auto copies = testsupport::keptCopies(engine::AppConfig::instance().dataDir());
  ASSERT_EQ(copies.size(), 1u) << "one copy keeps every value nothing had written over";
  EXPECT_EQ(testsupport::rawRow(copies[0], LocalSaveMgr::saveName, "arrCar"), cars);
  EXPECT_EQ(testsupport::rawRow(copies[0], LocalSaveMgr::saveName, "arrPet"), pets);
  EXPECT_EQ(testsupport::rawRow(copies[0], LocalSaveMgr::saveName, "g_CashMoney"), coins);
  EXPECT_EQ(LocalStore::takeDamagedAside(), copies[0]) << "told over the title as a damaged store is";
  EXPECT_EQ(logged("kept a copy of the store as it was in " + copies[0]), 1u);
  EXPECT_EQ(logged("it is kept in " + copies[0]), 2u);
}

TEST_F(Profile, DiamondBankDayOfTheMonth) {
  const struct {
    std::time_t won;
    bool isDiamondBankStage;
  } cases[] = {
      {localTime(2024, 3, 15, 0, 5), false},   // earlier today
      {localTime(2024, 3, 14, 23, 50), true},  // yesterday
      {localTime(2024, 2, 15, 18, 0), false},  // a month ago, same day of the month
  };
  for (const auto& c : cases) {
    StageMgr::g_isDiamondBankStage = !c.isDiamondBankStage;
    auto s = profile();
    s.setDate("g_lastDiamondBankGetDate", dateAt(c.won));
    s.flush();
    LocalSaveMgr::loadAllData();
    EXPECT_EQ(StageMgr::g_lastDiamondBankGetDate, c.won);
    EXPECT_EQ(StageMgr::g_isDiamondBankStage, c.isDiamondBankStage) << c.won;
  }
}

TEST_F(Profile, GuestPlaySkipsTheProfile) {
  EventPopUpWindow::g_EventPopupState2 = true;
  LocalSaveMgr::savePopup();
  EventPopUpWindow::g_EventPopupState2 = false;
  LevelMgr::g_isGuestPlay = true;
  LevelMgr::g_CashMoney = 10;
  LocalSaveMgr::saveAllData();
  EXPECT_EQ(profile().size(), 0u);
  CarMgr::g_curCarID = 0;
  LocalSaveMgr::loadAllData();
  EXPECT_TRUE(EventPopUpWindow::g_EventPopupState2) << "the pop-up flags load first";
  EXPECT_EQ(CarMgr::g_curCarID, 0);
}

TEST_F(Profile, InvitedIdsAreAppended) {
  auto s = profile();
  s.setTextArray("g_vecInvitedListIdx", {"a", "b"});
  s.flush();
  FriendListMgr::g_vecInvitedListIdx = {"x"};
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(FriendListMgr::g_vecInvitedListIdx, (std::vector<std::string>{"x", "a", "b"}));
}

}  // namespace
}  // namespace fw::test
