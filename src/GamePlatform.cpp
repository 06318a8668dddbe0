// The root controller's side of the platform services: the daily local notice, the game-services
// sign-in with its account change and first-unlock diamonds, the social-network login, push
// registration and the web view. Personal data (profiles, player ids, the push token) never goes
// into the log.
#include <algorithm>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "EmbeddedTables.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "NativeListener.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/WebView.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Num.h"
#include "log.h"
#include "screens/MainMenu.h"
#include "screens/store/CashWindowScreen.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

// Accepts an empty pointer and then does nothing, so callers can pass title or web buttons that
// have not been created.
void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

// Callers set LevelMgr::g_guestUDID before calling this, so the id being left is in place when the
// request enters the queue. With no server link the request is only logged; it is not kept for
// later.
void queueChangeAccount() {
  if (Assets::g_pSocketMgr)
    Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_ChangeAccount);
  else
    log("account change: no server link yet");
}

// Locales are matched as whole strings, so "ko-KR" gets the Korean text while a bare "ko" falls
// through to the English line, as does an empty or unlisted locale.
std::string bonusHourText(const std::string& locale) {
  if (locale == "ko-KR") return "1~2시는 왕코인 확율 증가!";
  if (locale == "ja-JP") return "1〜2時は王コインの確率の増加!";
  if (locale == "zh-CN" || locale == "zh-TW") return "大硬币出现 PM1〜2H 增加胜算";
  if (locale == "zh-HK") return "大硬幣出現 PM1〜2H 增加勝算";
  return "pm 1~2h super coin time!";
}

const char* const kFriendRequestTitle = "Play Fennowhirl";
const char* const kFriendRequestMessage = "Won't you play with me?";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Local notifications

void Game::listenNotifications() {
  // shared_from_this works only once a shared_ptr owns the Game, so this cannot be called from the
  // constructor.
  const auto self = std::static_pointer_cast<Game>(shared_from_this());
  auto& notifications = engine::NativeServices::notifications();
  listen(notifications.displayed, self, &Game::notifications_notificationDisplayedHandler);
  listen(notifications.selected, self, &Game::notifications_notificationSelectedHandler);
}

void Game::sendNotification2(int32_t seconds, int32_t badgeCnt) {
  engine::LocalNotification notice;
  // A fixed id: passing 0 to cancelNotification addresses this notice.
  notice.id = 0;
  notice.delaySeconds = seconds;
  // The assignments run from right to left, so body, title and ticker all receive the same
  // localized sentence.
  notice.tickerText = notice.title = notice.body = bonusHourText(Assets::g_strGlobalLocale);
  notice.badgeNumber = badgeCnt;
  // Reads the id, so it has to follow its assignment above; the text ends in "attach 0".
  notice.actionData = "Some notification data to attach " + std::to_string(notice.id);
  const auto status = engine::NativeServices::notifications().schedule(notice);
  if (!status.ok) {
    log("ERROR:" + status.message);
    return;
  }
  log("sendNotification():sent:" + std::to_string(notice.id));
}

// A refused cancellation is only logged; the caller gets no result to act on.
void Game::cancelNotification(int32_t id) {
  const auto status = engine::NativeServices::notifications().cancel(id);
  if (!status.ok) log("ERROR:" + status.message);
}

void Game::cancelNotificationAll() {
  const auto status = engine::NativeServices::notifications().cancelAll();
  if (!status.ok) log("ERROR:" + status.message);
}

void Game::notifications_notificationDisplayedHandler(const engine::NotificationEvent& event) {
  log(event.type + "::[" + std::to_string(event.id) + "]::" + event.data);
}

void Game::notifications_notificationSelectedHandler(const engine::NotificationEvent& event) {
  log(event.type + "::[" + std::to_string(event.id) + "]::" + event.data);
  --_count;
  auto& notifications = engine::NativeServices::notifications();
  // A failure here is dropped: the player has the notice open already.
  (void)notifications.cancel(event.id);
  // The counter only ever falls; the notification service shows a number below 0 as 0.
  notifications.setBadge(_count);
}

// ---------------------------------------------------------------------------------------------------
// Game services

void Game::loadGooglePlay() {
  auto& games = engine::NativeServices::gameServices();
  if (!games.isSupported()) return;
  // The service is created before the handlers are attached, and the handlers are attached before
  // the sign-in at the end, so even an immediate answer finds its listener. On an unsupported
  // platform none of this happens.
  games.create(0);
  log("game services created");
  const auto self = std::static_pointer_cast<Game>(shared_from_this());
  listen(games.signedIn, self, &Game::onSignedIn);
  listen(games.signInFailed, self, &Game::onSignInFailed);
  listen(games.signedOut, self, &Game::onSignedOut);
  listen(games.achievementUnlocked, self, &Game::onAchievementUnlocked);
  listen(games.achievementIncremented, self, &Game::onAchievementIncremented);
  listen(games.achievementRevealed, self, &Game::onAchievementRevaled);
  listen(games.achievementsLoaded, self, &Game::onAchievementsLoaded);
  listen(games.scoreSubmitted, self, &Game::onScoreSubmitted);
  listen(games.leaderboardsLoaded, self, &Game::onLeaderboardsLoaded);
  listen(games.scoresLoaded, self, &Game::onScoresLoaded);
  listen(games.viewDismissed, self, &Game::onViewDismissed);
  listen(games.failed, self, &Game::onGamesError);
  log("game services version", games.version());
  // A social-network account never starts a game-services sign-in by itself.
  if ((Assets::g_loginPlatform == 0 || Assets::g_loginPlatform == 2) && !games.isSignedIn()) games.signIn();
}

// Shared last step of both sign-in paths. It overwrites Assets::QID, so callers must copy the old
// id and work out `firstAccount` beforehand; afterwards neither can be recovered from here.
void Game::takeAccountId(const std::string& id, const std::string& name, bool firstAccount) {
  Assets::QID = id;
  LevelMgr::g_UDID = id;
  FriendListMgr::g_MyProfile.name = name;
  // Comes after the id and name assignments so that the save cannot pick up the previous identity.
  LocalSaveMgr::saveQID();
  // Only a first account swaps the sign-in choices for the start button. When an id was already
  // stored, the title's buttons stay as they are.
  if (firstAccount && screenMainMenu) {
    MainMenu& title = *screenMainMenu;
    show(title._startGameCenter, false);
    show(title._startGuestPlay, false);
    show(title._startGameCenterGooglePlay, false);
    show(title._startbtn, true);
  }
  // Set last, so whoever sees this flag raised finds the id and name already in place.
  FriendListMgr::g_completeMyProfileLoad = 1;
}

// Achievements are requested and the connect prompts hidden for every sign-in, but only an account
// with neither provider bound goes on to change identity. For example, a stored "null" simply
// becomes the new id, while a stored "guest7" with player id "g42" also records "guest7" as the
// guest id and queues an account change.
void Game::onSignedIn() {
  auto& games = engine::NativeServices::gameServices();
  games.loadAchievements();
  if (screenMainMenu) {
    show(screenMainMenu->connectGooglePlayText, false);
    show(screenMainMenu->connectGameCenter, false);
  }
  // An account bound to a provider stays as it is; the sign-in only brings the achievements.
  if (Assets::g_loginPlatform == 1 || Assets::g_loginPlatform == 2) return;
  // Must be copied before takeAccountId replaces QID; the comparison and the guest id below both
  // depend on the old value.
  const std::string oldId = Assets::QID;
  // A pending guest save is used up here without queueing anything; the single account change of
  // this path is queued at the end.
  if (LevelMgr::g_isSaveGuestPlay) {
    LevelMgr::g_guestUDID = Assets::QID;
    LevelMgr::g_isSaveGuestPlay = false;
  }
  Assets::isFisrtLogin = false;
  // Set before takeAccountId so that the provider is already 2 when the identity is saved. It also
  // makes a later sign-in stop at the provider check above.
  Assets::g_loginPlatform = 2;
  const std::string newId = games.currentPlayerId();
  // "null" is literal text standing for no stored id, not an empty string, and it has to be tested
  // before QID is overwritten.
  const bool firstAccount = Assets::QID == "null";
  takeAccountId(newId, games.currentPlayerName(), firstAccount);
  if (!firstAccount && newId != oldId) {
    // The guest's data moves to the game-services account.
    LevelMgr::g_guestUDID = oldId;
    queueChangeAccount();
  }
}

// The stored id and the login provider are left alone, so a failed sign-in does not change whose
// progress is in use.
void Game::onSignInFailed(const std::string& reason) {
  log("GP:something went wrong signing in.");
  log("signInFailed", reason);
  // The reason once more in five slices; a remainder shorter than a slice is left out.
  const size_t slice = reason.size() / 5;
  // A 23-character reason gives slices of 4 and logs characters 0 to 19, leaving out the last 3.
  // Below 5 characters the slice is 0 and the loop does not run.
  for (size_t i = 0; i < 5 && slice > 0; ++i) log(reason.substr(i * slice, slice));
  if (!screenMainMenu) return;
  show(screenMainMenu->connectGameCenterText, false);
  show(screenMainMenu->connectGooglePlayText, false);
  show(screenMainMenu->connectGameCenter, false);
}

void Game::onSignedOut() { log("GP:player signed out."); }

// Pays one diamond per achievement. The local record guards the reward: an unknown id, an empty
// record or a state already 0 (unlocked) returns before anything is paid, so a repeated event
// earns nothing.
void Game::onAchievementUnlocked(const std::string& id) {
  log("The achievement '" + id + "' was unlocked!");
  const auto it = AchievementMgr::dic_achievementFromId.find(id);
  if (it == AchievementMgr::dic_achievementFromId.end() || !it->second) return;
  STRUCT_ACHIEVEMENT& record = *it->second;
  if (record.state == 0) return;
  record.state = 0;
  LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, 1);
  // Refreshes the figures only while a cash window is registered; otherwise there is nothing on
  // screen to update.
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
  // Saved at once, so that a diamond earned just before the process ends is not lost.
  LocalSaveMgr::saveAllData();
}

void Game::onAchievementIncremented(const std::string& id) { log("achievement incremented", id); }

void Game::onAchievementRevaled(const std::string& id) { log("achievement revealed", id); }

// Answers the request made in onSignedIn and brings the local records in line with the service. It
// pays no diamonds.
void Game::onAchievementsLoaded(const std::vector<engine::GameAchievement>& list) {
  for (const auto& a : list) {
    log(a.name, a.id);
    log(a.description);
    log("last update", a.lastUpdate);
    log(std::string("Unlocked? ") + (a.state == 0 ? "YES" : "NO"));
    if (a.incremental) log("steps", a.currentSteps, "/", a.totalSteps);
    const auto it = AchievementMgr::dic_achievementFromId.find(a.id);
    // Copying state 0 marks an achievement as already unlocked, so a later unlock event for it is
    // not rewarded. Ids missing from the local table are only logged.
    if (it != AchievementMgr::dic_achievementFromId.end() && it->second) it->second->state = a.state;
  }
}

void Game::onScoreSubmitted(const std::string& boardId, const int64_t& score) {
  log("score submitted", boardId, score);
}

void Game::onLeaderboardsLoaded(const std::vector<engine::GameLeaderboard>& boards) {
  std::string names;
  // The separator depends on the text gathered so far: boards "Daily" and "Weekly" give
  // "Daily,Weekly", and an empty list logs an empty text.
  for (const auto& b : boards) names += (names.empty() ? "" : ",") + b.name;
  log("leaderboards", names);
}

void Game::onScoresLoaded(const std::string& boardId, const std::vector<engine::GameScore>& scores) {
  // Other players' names and ids stay out of the log.
  for (const auto& s : scores) log("score", s.displayScore, s.score, "rank", s.displayRank, s.rank, "at", s.timestamp);
  log("scores", scores.size(), "board", boardId);
}

void Game::onViewDismissed() { log("Games View dismissed."); }

void Game::onGamesError(const engine::GameServicesFailure& failure) {
  log("ERROR: " + failure.type + " " + failure.reason);
}

// ---------------------------------------------------------------------------------------------------
// Social network

void Game::initFacebook() {
  log("facebookButton_SettingTrigger");
  auto& facebook = engine::NativeServices::socialNetwork();
  if (!facebook.isSupported()) {
    log("Extension is not supported on this platform.");
    return;
  }
  // With the placeholder id still in the build settings, set-up ends before the network is
  // initialized or any handler attached.
  if (FACEBOOK_APP_ID == "YOUR_FACEBOOK_APP_ID") {
    log("You forgot to put in Facebook ID!");
    return;
  }
  // An unsupported device only skips init; the handlers below are attached either way.
  if (!facebook.isDeviceSupported()) {
    log("Facebook is not supported on this device.");
  } else {
    log("Initializing facebook...");
    facebook.init(FACEBOOK_APP_ID, "");
    log("facebook initialized");
  }
  const auto self = std::static_pointer_cast<Game>(shared_from_this());
  std::weak_ptr<Game> weak = self;
  // Makes one handler per login event. Each holds the Game weakly, so the network service does not
  // keep it alive and a late event does nothing. The inner lambda takes any arguments because just
  // the event name is used, and that name is a string literal, so the stored pointer stays valid.
  auto event = [weak](const char* type) {
    return [weak, type](const auto&...) {
      if (auto g = weak.lock()) g->onFacebookEvent(type);
    };
  };
  facebook.loggedIn.add(event("loggedIn"));
  facebook.loggedOut.add(event("loggedOut"));
  facebook.loginCancelled.add(event("loginCancelled"));
  facebook.loginFailed.add(event("loginFailed"));
  listen(facebook.profileAnswered, self, &Game::onFacebookProfile);
  listen(facebook.requestDialogClosed, self, &Game::onRequestDialogClosed);
}

void Game::onFacebookEvent(const std::string& type) {
  log("facebook", type);
  // Must match the name given to the loggedIn handler in initFacebook. The answer to the request
  // arrives in onFacebookProfile.
  if (type != "loggedIn") return;
  engine::NativeServices::socialNetwork().requestMyProfile();
}

void Game::onFacebookProfile(const engine::SocialProfileAnswer& answer) {
  // The empty check protects the front() call further down. A failed answer leaves the account and
  // the pending-dialog flag unchanged.
  if (!answer.ok || answer.profiles.empty()) {
    log("profile failed:" + (answer.ok ? std::string("no profile in the answer") : answer.error));
    return;
  }
  // Returns before any identity is touched, so inviting friends does not switch accounts. The flag
  // is cleared first, so the next login counts as an account login again.
  if (Assets::g_noneFacebookIdChange) {
    // This login was only for the friend request dialog.
    Assets::g_noneFacebookIdChange = false;
    engine::NativeServices::socialNetwork().friendRequestDialog(kFriendRequestTitle, kFriendRequestMessage);
    return;
  }
  const engine::SocialProfile& profile = answer.profiles.front();
  log("facebook profile received");
  const std::string oldId = Assets::QID;
  // Queued while QID still holds the guest's id, which is the id the change has to start from.
  if (LevelMgr::g_isSaveGuestPlay) {
    LevelMgr::g_guestUDID = Assets::QID;
    LevelMgr::g_isSaveGuestPlay = false;
    queueChangeAccount();
  }
  // From here on a game-services sign-in only loads achievements, because onSignedIn leaves
  // provider 1 alone.
  Assets::g_loginPlatform = 1;
  if (screenMainMenu) {
    show(screenMainMenu->connectGameCenterText, false);
    show(screenMainMenu->connectGameCenter, false);
  }
  Assets::isFisrtLogin = false;
  // The prefix marks the id's origin: profile id 123 becomes "fb123". Logging in again to the same
  // account yields an equal id, so the comparison below queues no change.
  const std::string newId = "fb" + profile.id;
  const bool firstAccount = Assets::QID == "null";
  takeAccountId(newId, profile.name, firstAccount);
  if (!firstAccount && newId != oldId) {
    // A guest comes here a second time: its id never equals an "fb" id, so two changes leave.
    LevelMgr::g_guestUDID = oldId;
    queueChangeAccount();
  }
}

void Game::onRequestDialogClosed(const engine::SocialDialogResult& result) {
  using Outcome = engine::SocialDialogResult::Outcome;
  if (result.outcome == Outcome::cancelled) {
    log("The Request Dialog was canceled.");
  } else if (result.outcome == Outcome::failed) {
    log("The Request Dialog has failed:" + result.error);
  } else {
    // The invited players' ids are theirs: only their number is logged.
    log("These ids were invited:", result.ids.size());
  }
}

// ---------------------------------------------------------------------------------------------------
// Push registration

void Game::startPushRegistration() {
  auto& push = engine::NativeServices::push();
  // Neither this check nor the next one stops the registration; both only leave a trace in the
  // log.
  if (!push.isSupported()) log("push notifications are not supported on this platform");
  if (!push.notificationsEnabled()) log("Notifications are disabled!");
  push.initManual(Assets::GCM_PROJECT_NUMBER, false);
  const auto self = std::static_pointer_cast<Game>(shared_from_this());
  listen(push.alertDismissed, self, &Game::onAlertDismissed);
  listen(push.notification, self, &Game::onNotification);
  listen(push.tokenRegistered, self, &Game::onTokenRegistered);
  listen(push.registrationFailed, self, &Game::onRegFailed);
}

void Game::onTokenRegistered(const std::string& token) {
  // The token is the device's push identity: it goes to the server, never into the log.
  Assets::DeviceToken = token;
  log("token registered");
}

void Game::onRegFailed(const std::string& id, const std::string& message) { log("reg failed: " + id + "=" + message); }

void Game::onAlertDismissed(const std::string& alert) { log("dismissed alert " + alert); }

void Game::onNotification(const engine::PushMessage& message) {
  log(message.type + "=" + message.payload + "," + std::to_string(message.badge) + "," + message.title);
}

void Game::onTokenTypesDisabled(const std::string& types) { log("disabled token types:" + types); }

// ---------------------------------------------------------------------------------------------------
// Web view and the downloaded price table

void Game::webLoadTrigger() {
  // Works as a toggle: a call while the state is set only clears it, and the call after that
  // builds a new view.
  if (webState) {
    webState = false;
    return;  // the view stays where it is
  }
  webState = true;
  const auto& runtime = engine::Runtime::instance();
  // The view takes the lower half of the screen. Its height is the remainder rather than `half`,
  // so an odd height leaves no gap: 1281 gives a top of 640 and a height of 641.
  const int half = runtime.screenHeight() / 2;
  webView = std::make_shared<engine::WebView>();
  webView->setViewport({0, half, runtime.screenWidth(), runtime.screenHeight() - half});
  webView->attach();
  if (webCloseBt) {
    webCloseBt->setX(290);
    webCloseBt->setY(10);
    webCloseBt->setVisible(true);
  }
  // Attached before loadURL so that events raised during loading are heard. The handlers capture
  // nothing and so do not depend on the Game's lifetime.
  webView->error.add([](const std::string&) { log("Page is not available. Try reloading."); });
  webView->locationChanging.add([](const std::string&) { log("Loading..."); });
  webView->complete.add([] { log("complete e:Event"); });
  if (!webView->loadURL(buildSettings::webStartPageUrl)) log("web view: the start page was refused");
}

void Game::btWebCloseTrigger() {
  show(webCloseBt, false);
  // Without this reset the next webLoadTrigger would only clear the state instead of opening a
  // page.
  webState = false;
}

void Game::completeHandler(const std::string& text) {
  // Applies the rows one by one in table order, each addressed by car index and kind; prices with
  // no row in the text are not touched here.
  for (const auto& p : EmbeddedTables::carItemPrices(text)) CarMgr::setCarsItemPrice(p.carIndex, p.kind, p.price);
}

}  // namespace fw
