// The small stores: the offline key credit, the key charge, the login streak, the account store,
// settings and one-time flags, and which stores the wipe empties.
#include <gtest/gtest.h>

#include "engine/platform/Runtime.h"
#include "game/stores/GameStateFixture.h"

namespace fw::test {
namespace {

using engine::LocalStore;

// Runs the static saves and loads of LocalSaveMgr against the stores and compares the managers'
// static fields that they fill. A round trip sets fields, saves, reopens the stores, resets the
// fields, loads and compares; without the reset, a value left in memory would pass for a loaded
// one. The key tests turn time away into charged keys, the streak tests turn a stored date into a
// day count, and the rest cover identity, settings, empty stores and the wipe. Time moves only
// through the test clock, so exact dates can be compared.
class KeyCredit : public GameStateTest {
 protected:
  // `held` keys in the slots, as the bar leaves them after spending.
  static void holdKeys(int32_t held) {
    // Slot i gets the key (i + 1) * 10 and the slots past `held` are emptied: holdKeys(2) gives
    // {10, 20, 0, 0, 0}. The gold counter then stands at 3, so the next charge would bring the key
    // 30.
    for (int32_t i = 0; i < 5; ++i) LevelMgr::g_vecCarKey[static_cast<size_t>(i)] = i < held ? (i + 1) * 10 : 0;
    LevelMgr::g_basicKeyPlayCnt = held;
    LevelMgr::g_goldKeyIdxCnt = held + 1;
  }
};

// The countdown is negative while time is left: -200 means 200 seconds to the next key. The credit
// adds the seconds away to it and charges one key for each full five minutes, so 330 seconds turn
// -10 into 320 and bring one key.
TEST_F(KeyCredit, TimeAwayChargesKeys) {
  const struct {
    double secondsAway;
    int32_t held;
    int32_t countdown;
    int32_t wantHeld;
    int32_t wantCountdown;
  } cases[] = {
      {12 * 60, 2, -200, 4, 520},     // two keys, the countdown gains 720 seconds
      {40 * 60, 1, -300, 5, 2100},    // n is 8, capped at 5; charging stops when the slots are full
      {59, 2, -200, 2, -200},         // under a minute: nothing
      {60, 2, -200, 2, -140},         // one minute: the countdown only
      {5 * 60 + 30, 4, -10, 5, 320},  // 5.5 minutes: one key
      {-3600, 1, -100, 1, -100},      // a clock set back: nothing
      {3 * 3600, 5, -300, 5, 10500},  // full slots take no key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAway);
    resetGameState();
    holdKeys(c.held);
    LevelMgr::g_KeyRemainTimeSec = c.countdown;
    // Both saves are needed: this one stores slots and counts, the next one the countdown with the
    // moment it was taken. loadKeyTime measures the time away from that moment.
    LocalSaveMgr::saveKeyData();
    LocalSaveMgr::saveKeyTime();
    passSeconds(c.secondsAway);
    LocalSaveMgr::loadKeyTime();
    EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, c.wantHeld);
    EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, c.wantCountdown);
    // A charge on a full bar counts an extra key, so the credit has to stop at five slots. Forty
    // minutes with one key held would otherwise leave four extra keys here.
    EXPECT_EQ(LevelMgr::g_extraKeyCnt, 0);
    // Counts the filled slots themselves, since the key count is a field of its own and could
    // agree with the table while the slots do not.
    int32_t inSlots = 0;
    for (const int32_t k : LevelMgr::g_vecCarKey) inSlots += k != 0 ? 1 : 0;
    EXPECT_EQ(inSlots, c.wantHeld);
    EXPECT_EQ(LocalStore::open(LocalSaveMgr::saveKeyDataName).getInt("g_basicKeyPlayCnt"), c.wantHeld)
        << "each charge saves the key store";
  }
}

TEST_F(KeyCredit, ARestartGoesOnWithTheCountdownWhereItStood) {
  // The profile's last full save holds 4:33 left; the bar's countdown then runs on and saves itself
  // with its moment at 4:00, and the player quits at 3:58.
  holdKeys(2);
  // Two stores now keep a countdown: the profile holds -273 and the key store will hold -240 with
  // a later moment. The load has to go on from the second one.
  LevelMgr::g_KeyRemainTimeSec = -273;
  LocalSaveMgr::saveAllData();
  LocalSaveMgr::saveKeyData();
  passSeconds(33);
  LevelMgr::g_KeyRemainTimeSec = -240;
  LocalSaveMgr::saveKeyTime();
  passSeconds(2);
  // This value is never saved. The credit gets it back by counting from the save at -240: 2
  // seconds to the quit and 180 after it give -58, the same as -238 + 180. Starting from the
  // profile's -273 would give -91.
  const int32_t atQuit = -238;
  passSeconds(3 * 60);
  reopenStores();
  resetGameState();
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, atQuit + 3 * 60) << "0:58 left, three minutes after 3:58";
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 2) << "under five minutes away: no key";
}

// Covers an empty store first, then one with slots but no moment. If a missing moment counted as
// time away, the hour would be worth twelve keys and fill the bar.
TEST_F(KeyCredit, NothingWithoutASavedTime) {
  holdKeys(1);
  LocalSaveMgr::loadKeyTime();
  LocalSaveMgr::saveKeyData();  // slots and counts, but no time
  passSeconds(3600);
  LocalSaveMgr::loadKeyTime();
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 1);
}

TEST_F(KeyCredit, TheLastKeyUseNumberComesWithTheCredit) {
  LevelMgr::g_lastKeyUseNum = 30;
  LocalSaveMgr::saveKeyData();
  LocalSaveMgr::saveKeyTime();
  // Cleared after the save, so the 30 below can only come from the store.
  LevelMgr::g_lastKeyUseNum = 0;
  LocalSaveMgr::loadKeyTime();
  EXPECT_EQ(LevelMgr::g_lastKeyUseNum, 30);
  // The load also moves the start of the measured time to the present. Exact equality works
  // because the clock stands still between the two lines.
  EXPECT_EQ(LocalSaveMgr::startDateTime, LocalSaveMgr::now());
}

TEST_F(KeyCredit, ChargeRule) {
  // Gold key counter cycles 1..5; a full bar repairs stray values, then counts an extra key.
  holdKeys(0);
  LevelMgr::g_goldKeyIdxCnt = 4;
  // The key comes from the counter and goes into the first empty slot: 40 at 4, 50 at 5, then the
  // counter wraps to 1 and gives 10, which leaves it at 2.
  for (int i = 0; i < 3; ++i) LocalSaveMgr::chargeGameTicket();
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{40, 50, 10, 0, 0}));
  EXPECT_EQ(LevelMgr::g_goldKeyIdxCnt, 2);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 3);

  // A stray value in slot 0 empties it; elsewhere it becomes the slot's own key.
  LevelMgr::g_vecCarKey = {7, 20, 30, 3, 50};
  LevelMgr::g_basicKeyPlayCnt = 5;
  // The repaired values fit the slot's index times 10: slot 3 becomes 30 and slot 0 becomes 0,
  // which is empty. The same charge then fills slot 0 with 20, because the counter stood at 2, and
  // the count stays at five.
  LocalSaveMgr::chargeGameTicket();
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{20, 20, 30, 30, 50})) << "slot 0 repaired, then refilled";
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5);
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 0);
  LocalSaveMgr::chargeGameTicket();
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 1);
  // No save is called in this test, so slots, extra keys and the moment found here were written by
  // the charges themselves.
  const LocalStore s = LocalStore::open(LocalSaveMgr::saveKeyDataName);
  EXPECT_EQ(s.getIntArray("g_vecCarKey"), (engine::IntArray{20, 20, 30, 30, 50}));
  EXPECT_EQ(s.getInt("g_extraKeyCnt"), 1);
  EXPECT_TRUE(s.getDate("saveDateTime").has_value());
}

TEST_F(KeyCredit, KeyStoreLoadsSlotsAndCounts) {
  LevelMgr::g_vecCarKey = {50, 0, 0, 0, 0};
  LevelMgr::g_extraKeyCnt = 2;
  LevelMgr::g_basicKeyPlayCnt = 1;
  LocalSaveMgr::saveKeyData();
  reopenStores();
  resetGameState();
  // Uses the plain key load, which brings back the slots as saved; loadKeyTime would be the one to
  // credit time.
  LocalSaveMgr::loadKeyData();
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{50, 0, 0, 0, 0}));
  EXPECT_EQ(LevelMgr::g_extraKeyCnt, 2);
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 1);
}

class Streak : public GameStateTest {};

// Today is 15 March 2024 in each row. Only calendar dates count, not spans of 24 hours: 23:59 and
// 0:01 of the 14th are both yesterday. A one-day step raises the streak up to 3, a longer gap
// starts again at 1.
TEST_F(Streak, CalendarDaysDecide) {
  const struct {
    std::time_t stored;
    int32_t streak;
    bool taken;
    int32_t wantStreak;
    bool wantTaken;
    bool keepsStoredDate;
  } cases[] = {
      {localTime(2024, 3, 14, 23, 59), 2, true, 3, false, false},  // yesterday, late
      {localTime(2024, 3, 14, 0, 1), 3, true, 3, false, false},    // a consecutive day at 3 stays 3
      {localTime(2024, 3, 13, 12, 0), 2, true, 1, false, false},   // two days ago
      {localTime(2024, 3, 8, 12, 0), 3, true, 1, false, false},    // exactly seven days ago
      {localTime(2024, 3, 15, 0, 0), 2, true, 2, true, false},     // today
      {localTime(2024, 3, 16, 9, 0), 2, true, 2, true, true},      // tomorrow: a clock set back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto s = LocalStore::open(LocalSaveMgr::curDateSaveName);
    s.setDate("g_curDate", dateAt(c.stored));
    s.setInt("g_noticeKind2", c.streak);
    s.setBool("g_checkTodayReward", c.taken);
    s.flush();
    LocalSaveMgr::loadCurDate();
    EXPECT_EQ(Assets::g_noticeKind2, c.wantStreak);
    EXPECT_EQ(Assets::g_checkTodayReward, c.wantTaken);
    // A date of today moves on to the present moment although streak and flag stay. A date in the
    // future is left alone in the field and in the store.
    const engine::StoreDate want = c.keepsStoredDate ? dateAt(c.stored) : LocalSaveMgr::now();
    EXPECT_EQ(Assets::g_curDate, want);
    // The handle opened before the load sees what the load wrote, so no second open is needed.
    EXPECT_EQ(s.getDate("g_curDate"), want);
    EXPECT_EQ(s.getInt("g_noticeKind2"), c.wantStreak);
    EXPECT_EQ(s.getBool("g_checkTodayReward"), c.taken) << "only saveCurDate writes the taken flag";
  }
}

TEST_F(Streak, WeekendsCount) {
  const struct {
    std::time_t stored, today;
    int32_t want;
  } cases[] = {
      {localTime(2024, 3, 15), localTime(2024, 3, 18), 1},  // Friday, then Monday
      {localTime(2024, 3, 16), localTime(2024, 3, 17), 2},  // Saturday, then Sunday
      {localTime(2024, 2, 29), localTime(2024, 3, 1), 2},   // leap day, then March
      {localTime(2023, 12, 31, 23, 0), localTime(2024, 1, 1, 0, 30), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each row sets its own today. The last one lies only an hour and a half after its stored date
    // but crosses midnight and the year, so it counts as the next day.
    engine::Clock::instance().setWallClock(c.today);
    auto s = LocalStore::open(LocalSaveMgr::curDateSaveName);
    s.setDate("g_curDate", dateAt(c.stored));
    s.setInt("g_noticeKind2", 1);
    s.flush();
    LocalSaveMgr::loadCurDate();
    EXPECT_EQ(Assets::g_noticeKind2, c.want);
  }
}

TEST_F(Streak, FirstStartAndMissingDate) {
  LocalSaveMgr::loadCurDate();
  EXPECT_EQ(Assets::g_noticeKind2, 1);
  EXPECT_EQ(Assets::g_curDate, LocalSaveMgr::now());
  EXPECT_EQ(LocalStore::open(LocalSaveMgr::curDateSaveName).getDate("g_curDate"), LocalSaveMgr::now());

  // The start-up wipe runs after the streak load; the garage then writes only streak and flag.
  LocalSaveMgr::allClear();
  Assets::g_noticeKind2 = 2;
  Assets::g_checkTodayReward = true;
  // The wipe emptied the date store and this save adds no date, so the store now holds a streak
  // and a flag with nothing to measure them from.
  LocalSaveMgr::saveCurDate();
  passSeconds(2 * 86400);
  // Neither value equals what was saved. With a stored date two days old the load would restart
  // the streak at 1 and clear the flag; without one both stand.
  Assets::g_noticeKind2 = 0;
  Assets::g_checkTodayReward = false;
  LocalSaveMgr::loadCurDate();
  EXPECT_EQ(Assets::g_noticeKind2, 2) << "read with today as its date";
  EXPECT_TRUE(Assets::g_checkTodayReward);
  EXPECT_EQ(Assets::g_curDate, LocalSaveMgr::now());
}

class Stores : public GameStateTest {};

TEST_F(Stores, AccountIdentity) {
  LocalSaveMgr::loadQID();
  // An empty account store yields the text "null", not an empty string.
  EXPECT_EQ(Assets::QID, "null");
  Assets::QID = "t123456789";
  LevelMgr::g_isSaveGuestPlay = true;
  FriendListMgr::g_MyProfile.name = "Racer";
  LevelMgr::g_guestUDID = "t555";
  Assets::g_loginPlatform = 2;
  LocalSaveMgr::saveQID();
  reopenStores();
  resetGameState();
  LocalSaveMgr::loadQID();
  EXPECT_EQ(Assets::QID, "t123456789");
  // The test never sets g_UDID; loadQID fills it from the same stored id as QID.
  EXPECT_EQ(LevelMgr::g_UDID, "t123456789");
  EXPECT_TRUE(LevelMgr::g_isSaveGuestPlay);
  EXPECT_EQ(FriendListMgr::g_MyProfile.name, "Racer");
  EXPECT_EQ(LevelMgr::g_guestUDID, "t555");
  EXPECT_EQ(Assets::g_loginPlatform, 2);
}

TEST_F(Stores, SettingsAndFlagsRoundTrip) {
  Assets::mute = true;
  Assets::pushNotice = false;
  Assets::pushDate = 14;
  StageMgr::g_infiniteFinalRank = 27;
  LevelMgr::g_allSumStageClearMoneyLocal = 900;
  // Only the second popup flag is set, and further down the pet upload flag is left at 0. Keys
  // mixed up between neighbouring fields would show in the checks after the load.
  EventPopUpWindow::g_EventPopupState2 = true;
  LocalSaveMgr::provisionState = 1;
  LocalSaveMgr::g_exist = 2;
  LocalSaveMgr::g_saveCarState = 1;
  LocalSaveMgr::g_saveItemState = 1;
  LocalSaveMgr::saveSoundMute();
  LocalSaveMgr::saveInfiniteMyRank();
  LocalSaveMgr::saveWantedInfo();
  LocalSaveMgr::savePopup();
  LocalSaveMgr::saveProvision();
  LocalSaveMgr::saveAppTrack();
  LocalSaveMgr::saveDataInitVersion();
  LocalSaveMgr::saveChangeGuest();
  reopenStores();
  resetGameState();
  LocalSaveMgr::loadSoundMute();
  LocalSaveMgr::loadInfiniteMyRank();
  LocalSaveMgr::loadWantedInfo();
  LocalSaveMgr::loadPopup();
  LocalSaveMgr::loadProvision();
  LocalSaveMgr::loadAppTrack();
  LocalSaveMgr::loadDataInitVersion();
  LocalSaveMgr::loadChangeGuest();
  EXPECT_TRUE(Assets::mute);
  EXPECT_FALSE(Assets::pushNotice);
  EXPECT_EQ(Assets::pushDate, 14);
  EXPECT_EQ(StageMgr::g_infiniteFinalRank, 27);
  EXPECT_EQ(LevelMgr::g_allSumStageClearMoneyLocal, 900);
  EXPECT_TRUE(EventPopUpWindow::g_EventPopupState2);
  EXPECT_FALSE(EventPopUpWindow::g_EventPopupState1);
  EXPECT_EQ(LocalSaveMgr::provisionState, 1);
  EXPECT_EQ(LocalSaveMgr::g_exist, 2);
  EXPECT_EQ(LocalSaveMgr::dataInitVersion, 1);
  EXPECT_EQ(LocalSaveMgr::g_saveCarState, 1);
  EXPECT_EQ(LocalSaveMgr::g_saveItemState, 1);
  EXPECT_EQ(LocalSaveMgr::g_savePatState, 0);
}

TEST_F(Stores, EmptyStoresLeaveFields) {
  // The fields start with chosen values, so a load that writes defaults from an empty store is
  // noticed. The attribution state is the exception and has to fall from 1 to 0.
  Assets::pushNotice = false;
  StageMgr::g_infiniteFinalRank = 5;
  LocalSaveMgr::g_exist = 1;
  EventPopUpWindow::g_EventPopupState1 = true;
  LocalSaveMgr::loadSoundMute();
  LocalSaveMgr::loadInfiniteMyRank();
  LocalSaveMgr::loadPopup();
  LocalSaveMgr::loadAppTrack();
  EXPECT_FALSE(Assets::pushNotice);
  EXPECT_EQ(StageMgr::g_infiniteFinalRank, 5);
  EXPECT_TRUE(EventPopUpWindow::g_EventPopupState1);
  EXPECT_EQ(LocalSaveMgr::g_exist, 0) << "a missing attribution state reads as a new install";
  for (const char* store : {"soundMute", "saveInfiniteMyRank", "savePopUp"})
    EXPECT_EQ(logged(std::string("store \"") + store + "\" is empty"), 1u) << store;
}

TEST_F(Stores, LocaleIsFixedAtTheFirstStart) {
  engine::Runtime::instance().setLocale("ko-KR");
  LocalSaveMgr::loadLocale();
  EXPECT_EQ(Assets::g_strGlobalLocale, "ko-KR");
  engine::Runtime::instance().setLocale("en-US");
  LocalSaveMgr::loadLocale();
  EXPECT_EQ(Assets::g_strGlobalLocale, "ko-KR");
  // A store that lost its key gets the device's locale again.
  auto s = LocalStore::open(LocalSaveMgr::localeName);
  s.remove("g_strGlobalLocale");
  // Keeps the store from being empty once the locale is removed, so the load meets a missing key
  // and not a first start.
  s.setInt("other", 1);
  s.flush();
  LocalSaveMgr::loadLocale();
  EXPECT_EQ(Assets::g_strGlobalLocale, "en-US");
  // Runtime is one object for the whole process, and a locale set here would outlast the test.
  engine::Runtime::instance().setLocale("");
}

TEST_F(Stores, WipeEmptiesExactlyTheAccountStores) {
  const std::vector<std::string> all = {"localsavefennow", "localsaveKey",   "saveQID",   "fennowhirlSaveData5",
                                        "tutorialData",    "saveID3",        "saveToken", "schoolfrienddata",
                                        "curDate",         "soundMute",      "locale",    "saveInfiniteMyRank",
                                        "wantedInfo",      "savePopUp",      "provision", "appTrack",
                                        "datainit",        "saveChangeGuest"};
  const std::vector<std::string> survive = {"soundMute", "appTrack", "datainit", "saveChangeGuest", "schoolfrienddata"};
  for (const auto& name : all) {
    auto s = LocalStore::open(name);
    // One key of the test's own per store, so the size afterwards is 1 where the store survived
    // and 0 where it was emptied. Checking the full list catches a wipe that takes too much as
    // well as one that takes too little.
    s.setInt("probe", 1);
    s.flush();
  }
  LevelMgr::g_CashMoney = 77;
  LevelMgr::g_tokenString = "secret-token";
  LocalSaveMgr::allClear();
  reopenStores();
  for (const auto& name : all) {
    const bool kept = std::find(survive.begin(), survive.end(), name) != survive.end();
    EXPECT_EQ(LocalStore::open(name).size(), kept ? 1u : 0u) << name;
  }
  EXPECT_EQ(LevelMgr::g_CashMoney, 77) << "fields in memory keep their values";
  EXPECT_EQ(LocalSaveMgr::getDataSize(), 0) << "the title finds the profile store empty";
  // The wipe leaves the token in memory, so it takes this load from the emptied store to replace
  // it.
  LevelMgr::loadToken();
  EXPECT_EQ(LevelMgr::g_tokenString, "null") << "the login token went with the account";
  EXPECT_EQ(logged("secret-token"), 0u);
}

}  // namespace
}  // namespace fw::test
