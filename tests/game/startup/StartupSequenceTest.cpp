// The start-up of the root controller: the order of its service calls, the holiday flag, the one-time
// wipe of old saves, the locale pack, the existing-user rule and the advertising-id reply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "Assets.h"
#include "EmbeddedTables.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StartupFixture.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Log.h"
#include "screens/tutorialScreen.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::LocalSaveMgr;

TEST_F(StartupTest, ServicesAreSetUpInTheirOrderAndTheGeometryIsWritten) {
  fw::Game& game = start();
  EXPECT_EQ(seq, (Sequence{"silentSwitch.apply", "analytics.startTracking", "billing.start", "push.initManual",
                           "attribution.init", "advertisingId.request"}))
      << "a fresh install is not an existing user, so nothing else is told";
  EXPECT_EQ(analytics->callNames(), (std::vector<std::string>{"setApiKey", "startTracking"}));
  EXPECT_EQ(attribution->callNames(), (std::vector<std::string>{"init", "setAppAdTracking"}));
  EXPECT_EQ(adId->callNames(), (std::vector<std::string>{"init", "request"}));
  EXPECT_EQ(notifications->displayed.empty(), false);
  EXPECT_EQ(notifications->selected.empty(), false);
  EXPECT_FALSE(push->tokenRegistered.empty());

  EXPECT_EQ(Assets::myGame.get(), &game);
  EXPECT_EQ(Assets::g_PlatformType, Assets::ANDROID);
  EXPECT_EQ(Assets::g_ProtocolVersion, 21200) << "the Android entry of the shipped game-version table";
  EXPECT_TRUE(Assets::isIPHONE5);
  EXPECT_EQ(Assets::stageWidth, 320);
  EXPECT_EQ(Assets::stageHeight, 480);
  EXPECT_EQ(Assets::stageWCenter, 160);
  EXPECT_EQ(Assets::stageHCenter, 240);
  EXPECT_EQ(Assets::itemSpwaningArea, 426);
  // The socket client exists before the first pack is queued, and only stores the address.
  ASSERT_NE(game._socketMgr, nullptr);
  EXPECT_EQ(Assets::g_pSocketMgr, game._socketMgr);
  EXPECT_FALSE(game._socketMgr->m_socket->connected());
  EXPECT_EQ(Assets::curScreen, 0);
  EXPECT_EQ(Assets::mAssetsGlobal->numQueuedAssets() + (Assets::mAssetsGlobal->isLoading() ? 1 : 0), 1u);
  // A fresh install has not cleared the tutorial: its overlay exists, hidden, and is registered.
  ASSERT_NE(game.screenTutorial, nullptr);
  EXPECT_EQ(Assets::inTutorial, game.screenTutorial);
  EXPECT_FALSE(game.screenTutorial->visible());
}

TEST_F(StartupTest, FirstBackgroundMomentIsTheRunsStartNotTheHostClock) {
  // Until the first deactivation, coming back credits the keys from this moment: with the host's
  // clock a run dated in the past would count years of absence.
  start("2024-05-06T07:08");
  std::tm t{};
  ASSERT_TRUE(strptime("2024-05-06T07:08", "%Y-%m-%dT%H:%M", &t));
  EXPECT_EQ(Assets::deactiveTime.time_since_epoch().count(), engine::storeDateFromLocal(t).time_since_epoch().count());
}

struct HolidayCase {
  const char* today;
  const char* storedDate;  // a date already in the login-streak store, or null
  int32_t flag;
};

class HolidayFlag : public StartupTest, public ::testing::WithParamInterface<HolidayCase> {};

TEST_P(HolidayFlag, FollowsTheFirstTenDaysOfSeptember) {
  const HolidayCase c = GetParam();
  if (c.storedDate) {
    std::tm t{};
    ASSERT_TRUE(strptime(c.storedDate, "%Y-%m-%dT%H:%M", &t));
    auto s = engine::LocalStore::open(LocalSaveMgr::curDateSaveName);
    s.setDate("g_curDate", engine::storeDateFromLocal(t));
    s.flush();
  }
  start(c.today);
  EXPECT_EQ(Assets::g_hollydayDiscountEvent, c.flag) << c.today << (c.storedDate ? c.storedDate : "");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, HolidayFlag,
    ::testing::Values(HolidayCase{"2026-09-01T00:05", nullptr, 1}, HolidayCase{"2026-09-10T23:55", nullptr, 1},
                      HolidayCase{"2026-09-11T00:05", nullptr, 0}, HolidayCase{"2026-09-30T12:00", nullptr, 0},
                      HolidayCase{"2026-08-31T12:00", nullptr, 0}, HolidayCase{"2026-10-05T12:00", nullptr, 0},
                      // A stored date in the future decides.
                      HolidayCase{"2026-08-20T12:00", "2026-09-05T12:00", 1},
                      HolidayCase{"2026-09-05T12:00", "2026-09-20T12:00", 0}));

TEST_F(StartupTest, OldProtocolWipesTheAccountStoresExactlyOnce) {
  putTable(std::string(fw::EmbeddedTables::json_GameVersion), R"([{"ProtocolVersion_ANDROID": "21199"}])");
  storeAccount(Account::Member);
  start();
  EXPECT_EQ(Assets::g_ProtocolVersion, 21199);
  // The wipe comes before the account store is read.
  EXPECT_EQ(Assets::QID, "null");
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveQIDName).size(), 0u);
  EXPECT_GT(engine::LocalStore::open(LocalSaveMgr::dataInitName).size(), 0u) << "the marker is stored";

  restartProcess();
  storeAccount(Account::Member);
  start();
  EXPECT_EQ(Assets::QID, "g0123456789") << "the second start wipes nothing";
}

TEST_F(StartupTest, CurrentProtocolNeverWipes) {
  putTable(std::string(fw::EmbeddedTables::json_GameVersion), R"([{"ProtocolVersion_ANDROID": 21200}])");
  storeAccount(Account::Member);
  start();
  EXPECT_EQ(Assets::QID, "g0123456789");
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::dataInitName).size(), 0u);
}

struct LocaleCase {
  const char* device;
  const char* pack;
};

class LocalePack : public StartupTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(LocalePack, IsChosenByTheStoredLocale) {
  const LocaleCase c = GetParam();
  start("2026-03-02T10:00", c.device);
  EXPECT_EQ(Assets::g_strGlobalLocale, c.device);
  ASSERT_TRUE(stepUntil([&] { return Assets::mAssetsGlobal->getTextureAtlas(c.pack) != nullptr; }));
  for (const char* other : {"korea", "japan", "english", "china", "taiwan"})
    if (std::string(other) != c.pack) {
      EXPECT_EQ(Assets::mAssetsGlobal->getTextureAtlas(other), nullptr) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocalePack,
                         ::testing::Values(LocaleCase{"zh-HK", "taiwan"}, LocaleCase{"zh-TW", "taiwan"},
                                           LocaleCase{"fr-FR", "english"}, LocaleCase{"en-US", "english"},
                                           LocaleCase{"ko-KR", "korea"}, LocaleCase{"ja-JP", "japan"},
                                           LocaleCase{"zh-CN", "china"}));

struct ExistingUserCase {
  Account account;
  int32_t stored;
  bool told;
  int32_t after;
};

class ExistingUser : public StartupTest, public ::testing::WithParamInterface<ExistingUserCase> {};

TEST_P(ExistingUser, FollowsTheFirstLoginFlagAndTheStoredState) {
  const ExistingUserCase c = GetParam();
  storeAccount(c.account);
  LocalSaveMgr::g_exist = c.stored;
  LocalSaveMgr::saveAppTrack();
  LocalSaveMgr::g_exist = 0;
  start();
  EXPECT_EQ(Assets::isFisrtLogin, c.account != Account::Member);
  EXPECT_EQ(attribution->count("setExistingUser"), c.told ? 1u : 0u);
  if (c.told) {
    EXPECT_EQ(attribution->last("setExistingUser")->args, std::vector<std::string>{"true"});
  }
  EXPECT_EQ(LocalSaveMgr::g_exist, c.after);
  LocalSaveMgr::g_exist = -1;
  LocalSaveMgr::loadAppTrack();
  EXPECT_EQ(LocalSaveMgr::g_exist, c.after) << "the new state is stored";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExistingUser,
    ::testing::Values(ExistingUserCase{Account::Member, 0, true, 1}, ExistingUserCase{Account::Member, 1, true, 1},
                      ExistingUserCase{Account::Member, 2, false, 2}, ExistingUserCase{Account::None, 1, true, 1},
                      ExistingUserCase{Account::None, 0, false, 2}, ExistingUserCase{Account::None, 2, false, 2},
                      // A stored guest keeps the first-login flag, so it takes the rows of a first login.
                      ExistingUserCase{Account::Guest, 0, false, 2}, ExistingUserCase{Account::Guest, 1, true, 1}));

struct AdIdCase {
  const char* id;
  std::vector<std::string> identify;  // the first attribution call after the reply
};
// Named by its id in ctest's list, the same in every build.
void PrintTo(const AdIdCase& c, std::ostream* os) { *os << (*c.id ? c.id : "(none)"); }

class AdvertisingIdReply : public StartupTest, public ::testing::WithParamInterface<AdIdCase> {};

TEST_P(AdvertisingIdReply, IdentifiesTheDeviceAndReportsTheLogin) {
  const AdIdCase c = GetParam();
  start();
  attribution->clearCalls();
  // The user id is whatever the id holds when the reply arrives.
  LevelMgr::g_UDID = "12345_678";
  adId->loaded.emit(c.id);
  const auto& calls = attribution->calls();
  ASSERT_EQ(calls.size(), 4u);
  std::vector<std::string> first{calls[0].name};
  first.insert(first.end(), calls[0].args.begin(), calls[0].args.end());
  EXPECT_EQ(first, c.identify);
  EXPECT_EQ(calls[1], (engine::NativeCall{"setUserName", {"12345_678"}}));
  EXPECT_EQ(calls[2], (engine::NativeCall{"setUserId", {"12345_678"}}));
  EXPECT_EQ(calls[3], (engine::NativeCall{"measureAction", {"login"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Ids, AdvertisingIdReply,
    ::testing::Values(AdIdCase{"limited", {"useDeviceId", "true"}}, AdIdCase{"abcd", {"useDeviceId", "true"}},
                      AdIdCase{"", {"useDeviceId", "true"}}, AdIdCase{"abcde", {"setAdvertisingId", "abcde", "true"}},
                      // Characters count, not bytes: four two-byte letters are still too short.
                      AdIdCase{"éééé", {"useDeviceId", "true"}}, AdIdCase{"광고", {"useDeviceId", "true"}},
                      AdIdCase{"광고아이디", {"setAdvertisingId", "광고아이디", "true"}},
                      AdIdCase{"38400000-8cf0-11bd-b23e-10b96e40000d",
                               {"setAdvertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d", "true"}}));

TEST_F(StartupTest, AdvertisingIdReplyNamesTheStoredAccount) {
  // The data folder carries over between the starts: the fresh one first.
  const std::pair<Account, const char*> cases[] = {
      {Account::None, ""}, {Account::Member, "g0123456789"}, {Account::Guest, "t-12345678901234"}};
  for (const auto& [account, user] : cases) {
    SCOPED_TRACE(user);
    restartProcess();
    storeAccount(account);
    start();
    attribution->clearCalls();
    adId->loaded.emit("38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(attribution->last("setUserName")->args, std::vector<std::string>{user});
    EXPECT_EQ(attribution->last("setUserId")->args, std::vector<std::string>{user});
  }
}

TEST_F(StartupTest, PushWithoutSupportOrSwitchedOffIsOnlyLogged) {
  push->supported = false;
  push->enabled = false;
  fw::Game& game = start();
  EXPECT_EQ(engine::Log::countContaining("Notifications are disabled!"), 1u);
  EXPECT_EQ(push->count("initManual"), 1u) << "registration is tried regardless";
  EXPECT_EQ(seq.back(), "advertisingId.request") << "the rest of the start-up runs";
  EXPECT_NE(game._socketMgr, nullptr);
}

TEST_F(StartupTest, ClearedTutorialHasNoOverlay) {
  auto s = engine::LocalStore::open(LevelMgr::saveSharedData);
  s.setInt("tutorialState", 1);
  s.flush();
  fw::Game& game = start();
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 1);
  EXPECT_EQ(game.screenTutorial, nullptr);
  EXPECT_EQ(Assets::inTutorial, nullptr);
}

// The server link knows no screen: every hook through which its replies reach one is set by the
// start-up itself, and none of its sources includes a screen's header.
TEST_F(StartupTest, TheServerLinkReachesTheScreensOnlyThroughItsFilledShell) {
  fw::Game& game = start();
  ASSERT_NE(game._socketMgr, nullptr);
  EXPECT_EQ(game._socketMgr->shell.unsetHooks(), std::vector<std::string_view>{});

  namespace fs = std::filesystem;
  const char* root = std::getenv("FW_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  const fs::path link = fs::path(root) / "src" / "socketNetwork";
  ASSERT_TRUE(fs::is_directory(link));
  for (const auto& entry : fs::recursive_directory_iterator(link)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      EXPECT_EQ(line.find("#include \"screens/"), std::string::npos)
          << entry.path().lexically_relative(root).string() << ":" << lineNo << ": " << line;
    }
  }
}

}  // namespace
}  // namespace fwtest
