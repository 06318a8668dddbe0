// Game-services and social-network sign-ins against the fake game server: which account id each
// path leaves, and how many account changes reach the server with which old and new ids; the
// first-unlock diamond.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AchievementMgr.h"
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "game/socket/SocketFixture.h"
#include "support/native/FakeGameServices.h"
#include "support/native/FakeSocialNetwork.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;

// Joins the fake game server with fakes for both sign-in services. Tests raise the services'
// events by hand and read the resulting account ids and the change requests that reached the
// server.
class SignIn : public GameSocketFixture {
 protected:
  void SetUp() override {
    GameSocketFixture::SetUp();
    // The fakes go in before `loadGooglePlay`, which makes its calls on whichever service is
    // installed and attaches the game to the events the tests emit.
    engine::NativeServices::install(games);
    engine::NativeServices::install(social);
    game = std::make_shared<Game>();
    game->loadGooglePlay();
  }
  void TearDown() override {
    game.reset();
    // The achievement table is static, so records added by one test would still be there in the
    // next.
    AchievementMgr::dic_achievementFromId.clear();
    engine::NativeServices::useDesktopStandIns();
    GameSocketFixture::TearDown();
  }
  // The account changes the server has received, as (old id, new id).
  std::vector<std::pair<std::string, std::string>> changes() const {
    std::vector<std::pair<std::string, std::string>> out;
    // The old id starts at byte 6 and has 40 characters of two bytes, so the new id starts at 6 +
    // 80 = 86.
    for (const auto& r : server.requests())
      if (r.number == P::PN_ApplicationBroker_ChangeAccount) out.emplace_back(r.text(6, 40), r.text(86, 40));
    return out;
  }

  std::shared_ptr<engine::FakeGameServices> games = std::make_shared<engine::FakeGameServices>();
  std::shared_ptr<engine::FakeSocialNetwork> social = std::make_shared<engine::FakeSocialNetwork>();
  std::shared_ptr<Game> game;
};

enum class Path { gameServices, socialNetwork, friendDialogOnly };

// A starting account, the sign-in path taken and the expected outcome. In the rows, platform 1 is
// a social account, 2 a game-services account and 0 neither. The expected changes are compared in
// order of arrival.
struct Case {
  const char* name;
  const char* storedId;
  int32_t platform;
  bool guest;
  Path path;
  const char* expectId;
  int32_t expectPlatform;
  std::vector<std::pair<std::string, std::string>> expectChanges;
};

// Game services replace the id of a fresh install or a guest but leave an existing account alone.
// The social network replaces a game-services id too, unless the login was for the friend dialog.
TEST_F(SignIn, EachPathLeavesItsAccountAndItsAccountChanges) {
  const Case cases[] = {
      {"fresh install, game services", "null", 0, false, Path::gameServices, "gp-player", 2, {}},
      {"guest, game services", "t12345678", 0, true, Path::gameServices, "gp-player", 2, {{"t12345678", "gp-player"}}},
      {"game-services account, another player", "gp-first", 2, false, Path::gameServices, "gp-first", 2, {}},
      {"social account, game services", "fb7", 1, false, Path::gameServices, "fb7", 1, {}},
      {"fresh install, social network", "null", 0, false, Path::socialNetwork, "fb42", 1, {}},
      // A guest's login asks twice: the guest id never equals an "fb" id. Requests are built when
      // they leave, and the first answer empties the old id, so the second carries none.
      {"guest, social network",
       "t12345678",
       0,
       true,
       Path::socialNetwork,
       "fb42",
       1,
       {{"t12345678", "fb42"}, {"", "fb42"}}},
      {"game-services account, social network",
       "gp-first",
       2,
       false,
       Path::socialNetwork,
       "fb42",
       1,
       {{"gp-first", "fb42"}}},
      {"login for the friend dialog only", "gp-first", 2, false, Path::friendDialogOnly, "gp-first", 2, {}},
  };
  // One game and one connection serve all cases, so the account globals and the recorded calls are
  // set anew for each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    games->clearCalls();
    social->clearCalls();
    Assets::QID = c.storedId;
    LevelMgr::g_UDID = c.storedId;
    Assets::g_loginPlatform = c.platform;
    LevelMgr::g_isSaveGuestPlay = c.guest;
    LevelMgr::g_guestUDID.clear();
    Assets::g_noneFacebookIdChange = c.path == Path::friendDialogOnly;
    games->playerId = "gp-player";
    games->playerName = "Player";
    if (c.path == Path::gameServices) {
      games->signedIn.emit();
      EXPECT_TRUE((games->count("loadAchievements") > 0));
    } else {
      engine::SocialProfileAnswer answer;
      answer.ok = true;
      // The profile id "42" turns into the account id "fb42".
      answer.profiles.push_back({"42", "Friend", "", "", ""});
      // The social network's login events reach the game once its set-up has run at start-up.
      game->onFacebookEvent("loggedIn");
      // The login event makes the game ask for the profile; the answer is then passed in by hand.
      EXPECT_TRUE((social->count("requestMyProfile") > 0));
      game->onFacebookProfile(answer);
    }
    // Account changes travel through the server, so ids and requests are read after the exchange
    // has finished.
    settle();
    EXPECT_EQ(Assets::QID, c.expectId);
    EXPECT_EQ(Assets::g_loginPlatform, c.expectPlatform);
    EXPECT_EQ(changes(), c.expectChanges);
    if (c.path == Path::friendDialogOnly) {
      // The flag serves a single login: it is lowered once the friend dialog has been asked for.
      EXPECT_FALSE(Assets::g_noneFacebookIdChange);
      EXPECT_TRUE((social->count("friendRequestDialog") > 0));
    }
    // An account change ends guest play, which matters for the two guest rows that began with the
    // flag set.
    if (!c.expectChanges.empty()) {
      EXPECT_FALSE(LevelMgr::g_isSaveGuestPlay);
    }
  }
  EXPECT_EQ(logged("fb42"), 0u) << "no profile or player id in the log";
  EXPECT_EQ(logged("gp-player"), 0u);
}

// The set-up creates the service for all three platforms but signs in for 0 and 2 only; a social
// account (1) is not signed in to game services by itself.
TEST_F(SignIn, SetUpSignsInOnlyAccountsThatAllowIt) {
  for (const int32_t platform : {0, 1, 2}) {
    SCOPED_TRACE(platform);
    // Also drops the calls made by the fixture's own set-up, which would otherwise satisfy the
    // checks.
    games->clearCalls();
    Assets::g_loginPlatform = platform;
    auto fresh = std::make_shared<Game>();
    fresh->loadGooglePlay();
    EXPECT_TRUE((games->count("create") > 0));
    EXPECT_EQ((games->count("signIn") > 0), platform != 1);
  }
  games->supported = false;
  games->clearCalls();
  std::make_shared<Game>()->loadGooglePlay();
  EXPECT_TRUE(games->calls().empty()) << "a device without game services skips the set-up";
}

// A record in state 1 is still locked and state 0 is unlocked. The diamond is paid for the step
// from 1 to 0, so an unlock event for a record already at 0 pays nothing.
TEST_F(SignIn, FirstUnlockGivesOneSavedDiamondAndALoadedListGivesNone) {
  auto record = [](int32_t state) {
    auto r = std::make_shared<STRUCT_ACHIEVEMENT>();
    r->state = state;
    return r;
  };
  AchievementMgr::dic_achievementFromId["first"] = record(1);
  AchievementMgr::dic_achievementFromId["elsewhere"] = record(1);
  LevelMgr::g_Diamond = 3;

  // Unlocked on another device: the list arrives first, so the unlock earns nothing.
  engine::GameAchievement elsewhere;
  elsewhere.id = "elsewhere";
  elsewhere.state = 0;
  games->achievementsLoaded.emit({elsewhere});
  games->achievementUnlocked.emit("elsewhere");
  EXPECT_EQ(LevelMgr::g_Diamond, 3);

  games->achievementUnlocked.emit("first");
  // The repeat finds the record unlocked and the last id has no record, so of these three events
  // one pays: 3 + 1 = 4.
  games->achievementUnlocked.emit("first");
  games->achievementUnlocked.emit("no such achievement");
  EXPECT_EQ(LevelMgr::g_Diamond, 4);
  // Closing the stores makes the next line open the store afresh, so the 4 comes from what was
  // saved. The fallback of -1 would show a missing key.
  engine::LocalStore::closeAll();
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_Diamond").value_or(-1), 4)
      << "the diamond is saved with the unlock";
}

}  // namespace
}  // namespace fw::test
