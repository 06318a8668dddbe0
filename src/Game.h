// The root controller: one instance, reached as Assets.myGame. It runs the start-up, loads the asset
// packs in their chain, creates and owns every screen and carries the server link's frame handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/platform/native/GameServices.h"
#include "engine/platform/native/LocalNotifications.h"
#include "engine/platform/native/PushNotifications.h"
#include "engine/platform/native/SocialNetwork.h"

namespace engine {
class WebView;
}

namespace fw {

class SocketMgr;
struct SocketShell;
class Logo;
class InGame;
class MainMenu;
class Store;
class MapScreen;
class Shop;
class CashWindowScreen;
class UpgradeShop;
class UIScreen;
class tutorialScreen;
class LoadingInfo;
class ExitWindow;
class InAppPurchasesAndroidMgr;

class Game : public engine::Sprite {
 public:
  // The purchase-completed event the store-billing manager dispatches on broadcastBuyEvent.
  static inline const std::string BUY_COMPLETE = "buy_complete";
  // Registers onBuyComplete; creates nothing visible. The start-up runs when the root joins the stage.
  Game();
  ~Game() override;

  // ---- Pack chain and screens ----
  // Completion of the title pack at start-up and after a restart.
  void onTitlemenuLoadProcess(double ratio);
  // Second start-up ticker: decides the title's buttons once, then detaches itself.
  void onTickFrame2();
  // Builds the title group after a run; the title pack must be loaded.
  void createTitlemenu();
  // Destroys the title group (run start, restart).
  void destroyTitlemenu();
  // Completion of the title pack when a run ends with a return to the title.
  void onChangeSceneTitlemenuLoadMainMenu(double ratio);
  // Shows the title on top: the ordinary title, or with `buttonClear` the run-start transition.
  void initScreenMainMenu(bool buttonClear = false);
  // The server link's restart at the title, outside a run: hides and destroys the title group and
  // reloads the title pack, whose completion rebuilds it.
  void restartTitle();
  // Fills every hook through which the game-server client reaches the screens; the hooks that act
  // through the root controller do nothing once `game` is gone.
  static void fillSocketShell(SocketShell& shell, const std::weak_ptr<Game>& game);

  // ---- From the title into the game ----
  // The title's step into the game: loads the local profile, then the tutorial run or the garage.
  void button_mapbtnTrigger();
  // Tutorial run or garage, once the profile is loaded.
  void loginCompleteToGamePlay();
  // Starts the run-start scene from the title (screen 1) or the garage (3); nothing otherwise.
  void button_startbtnTrigger();
  // The end of the run-start scene: the title group goes, the stage is prepared with its coin haul
  // and its monster and background packs load; their load starts play.
  void startGameScene();
  // The run's music as the run-start scene begins it: the title's channel stopped, the run's sounds
  // prepared and runMusicName() looped unless the game is muted.
  void startRunMusic();
  // Calls `then` once, when the run being started goes live (its packs loaded and play begun); a
  // run torn down before that drops it.
  void whenRunLive(std::function<void()> then);
  // One step of the screen shake, attached by the title to its own frames.
  void shakeScreen();

  // ---- The run's figures at launch ----
  // The run's music: "infiniteBGM" on the endless stage, "Brazil" with car 112, pet 410, assistant
  // 306 and main driver 204 all equipped, else "BGM".
  static std::string runMusicName();
  // The coin haul: capacity + capacity x r / 100 + both crew bonuses, fraction cut, then capped by
  // what the bank holds; r in [0, 20).
  static int32_t runHaul(int32_t capacity, double r, int32_t driverHp, int32_t assistHp, int32_t bankCoins);
  // The monster-table key of a run (the stage's tenth wave; 240 on the endless stage) and its
  // background line (stage + 1; 21 on the endless stage), from the wave counter.
  static int32_t monsterTableKey(int32_t wave, bool endless);
  static int32_t backgroundLine(int32_t wave, bool endless);
  // The backdrop picture of an ordinary stage's background line: "bg101" to "bg120".
  static std::string backgroundTextureName(int32_t line);

  // ---- Return from a run ----
  // The run's teardown: channels, HUD, play screen, stage art, tutorial overlay, touch, pause menu.
  void inGameDel();
  // Tears the run down and rebuilds the title group: the stage map with `gotoShop`, else the bonus
  // roulette (a guest: the title).
  void initStore(bool gotoShop = false);
  // Loops "mapmusic" or "mapmusic2", chosen at random, on the map-music channel.
  void randomStoreMusicPlay();

  // ---- Pause menu ----
  void setVisiblePauseBT(bool value);
  // Nothing calls it.
  void enablePauseBt(bool val);
  void pauseButtonTrigger();
  // Opens the pause menu, unless a run pop-up is open or the car is destroyed.
  void pauseSetting();
  void continueButtonTrigger();
  // Leaves the run: the tutorial counts as cleared, any other run is booked as not cleared.
  void exitButtonTrigger();
  // The tutorial's closing white fade, which leads to the stage map.
  void tutorialEndFade();

  // ---- Message windows: one opener per type; each refuses a second window of the type shown ----
  void button_ExitWindowTrigger();
  void button_NeedtoUpdateVersionWindowTrigger();
  void button_TutorialRewardWindowTrigger();
  void button_stageLockWindowTrigger();
  void button_firstLoginInviteChanceWindowTrigger();
  void button_appExitWindowTrigger();
  void button_BuytoKeyWindowTrigger();
  void button_BuytoCoinWindowTrigger();
  void button_ReviewRequestWindowTrigger();
  void button_InviteResultWindowTrigger();
  void button_DiamondInfoWindowTrigger();
  void button_ServerisDownWindowTrigger();

  // ---- Local notifications ----
  // The daily bonus-hour notice under id 0, `seconds` from now, with the badge count given.
  void sendNotification2(int32_t seconds, int32_t badgeCnt);
  void cancelNotification(int32_t id);
  void cancelNotificationAll();

  // ---- Game services: set-up, sign-in and achievements (handlers named after the service's events) ----
  void loadGooglePlay();
  // Does nothing: this build has no second game-services platform.
  void loadIOSGameCenter() {}
  void onSignedIn();
  void onSignInFailed(const std::string& reason);
  void onSignedOut();
  void onAchievementUnlocked(const std::string& id);
  void onAchievementIncremented(const std::string& id);
  void onAchievementRevaled(const std::string& id);
  void onAchievementsLoaded(const std::vector<engine::GameAchievement>& list);
  void onScoreSubmitted(const std::string& boardId, const int64_t& score);
  void onLeaderboardsLoaded(const std::vector<engine::GameLeaderboard>& boards);
  void onScoresLoaded(const std::string& boardId, const std::vector<engine::GameScore>& scores);
  void onViewDismissed();
  void onGamesError(const engine::GameServicesFailure& failure);

  // ---- Social network and push ----
  // Login events of the social network; only a completed login acts (its profile is asked for).
  void onFacebookEvent(const std::string& type);
  // The profile answer that follows a completed login.
  void onFacebookProfile(const engine::SocialProfileAnswer& answer);
  // The friend request dialog's outcome, only logged.
  void onRequestDialogClosed(const engine::SocialDialogResult& result);
  void onTokenRegistered(const std::string& token);
  void onRegFailed(const std::string& id, const std::string& message);
  void onAlertDismissed(const std::string& alert);
  void onNotification(const engine::PushMessage& message);
  void onTokenTypesDisabled(const std::string& types);

  // ---- Local notification events ----
  void notifications_notificationDisplayedHandler(const engine::NotificationEvent& event);
  void notifications_notificationSelectedHandler(const engine::NotificationEvent& event);

  // ---- Web view and the downloaded price table (nothing in the game opens either) ----
  void webLoadTrigger();
  void btWebCloseTrigger();
  // Reads a car upgrade-price table in the embedded table's format and sets its prices.
  void completeHandler(const std::string& text);

  // ---- Fields, in declaration order ----
  const std::string FACEBOOK_APP_ID = buildSettings::facebookAppId;
  std::shared_ptr<SocketMgr> _socketMgr;
  std::shared_ptr<Logo> screenLogo;
  std::shared_ptr<InGame> screenInGame;
  std::shared_ptr<engine::Sprite> screenInGameNonShake;
  std::shared_ptr<MainMenu> screenMainMenu;
  std::shared_ptr<Store> storeMenu;
  std::shared_ptr<MapScreen> screenMap;
  std::shared_ptr<Shop> shop;
  std::shared_ptr<CashWindowScreen> screenCashWindow;
  std::shared_ptr<UpgradeShop> upgradeShop;
  std::shared_ptr<engine::Sprite> ingameSpriteLayer;
  std::shared_ptr<UIScreen> _uisreen;
  std::shared_ptr<tutorialScreen> screenTutorial;
  int32_t _time = 0;
  int32_t _arrShakeScreenIdx = 0;
  std::shared_ptr<engine::Image> pause_screen;
  std::shared_ptr<engine::Button> pauseButton;
  std::shared_ptr<engine::Button> continue_button;
  std::shared_ptr<engine::Button> exit_button;
  std::shared_ptr<engine::Button> white_continue_bt;
  std::shared_ptr<engine::Button> white_exit_button;
  std::shared_ptr<engine::Image> white_pause_screen;
  bool webState = false;
  std::shared_ptr<engine::Button> webCloseBt;
  std::shared_ptr<engine::WebView> webView;
  std::shared_ptr<LoadingInfo> screenLoadingInfo;
  int32_t _count = 0;
  std::shared_ptr<ExitWindow> stageLockWindow;
  std::shared_ptr<ExitWindow> tutoRewardWindow;
  std::shared_ptr<InAppPurchasesAndroidMgr> m_inAppPurchasesMgr;
  std::vector<int32_t> _arrShakeScreen = {-16, 16, -8, 8, -4, 4, -2, 2, -1, 1};
  const std::shared_ptr<engine::EventDispatcher> broadcastBuyEvent = std::make_shared<engine::EventDispatcher>();

 private:
  std::vector<std::function<void()>> whenRunLive_;
  // ---- Start-up ----
  void onAddedToStage();
  void receivedGAIDCallback(const std::string& id);
  // A second form of the existing-user rule that nothing calls.
  void checkAppTrack();
  void existingUserRule();
  void setCarUpgradePrices();
  void queueLocalePack();
  void initFacebook();
  void startPushRegistration();

  // ---- Pack chain ----
  void onLoadTextureGlobalVersion(double per);
  void logoProgress(double per);
  void onTickFrame();
  void progress(double ratio);
  void createPauseUi();
  // The five title-group screens other than the title, hidden, on top of the children.
  void createTitleGroupScreens();
  // Loads the title pack with onTitlemenuLoadProcess as its progress callback.
  void loadTitlePack();
  void decodeTitleAhead();
  template <class T>
  std::shared_ptr<T> addHidden(std::shared_ptr<T> screen) {
    addChild(screen);
    screen->setVisible(false);
    return screen;
  }

  // ---- Message windows ----
  void openMessageWindow(int32_t kind);
  void messageWindowLoadComplete(int32_t kind, double ratio);

  // ---- Sign-in results ----
  // A sign-in's account id, name and saved identity; the title then offers touch-to-play when
  // `firstAccount` (the stored id was "null").
  void takeAccountId(const std::string& id, const std::string& name, bool firstAccount);
  void listenNotifications();

  // ---- Handlers of the platform services ----
  void onBuyComplete(engine::Event& e);

  // ---- Run launch and return ----
  // The garage outcome of the title's step into the game: garage sounds and "mapmusic", the title
  // hidden and destroyed, the bar and the garage shown.
  void openGarageFromTitle();
  // Two older forms of the step from the title to the garage; nothing calls them.
  void button_storebtnTrigger();
  void onChangeSceneTitlemenuLoad(double ratio);
  void onCompleteLoadMonster(double progress);
  void onChangeSceneTitlemenuLoadStore(double ratio);
  void onChangeSceneTitlemenuLoadUpgrade(double ratio);
  // Shows or hides the pause display and sets the pause flag.
  void setPauseScreen(bool val);
  // Hides both pause pictures and all four menu buttons.
  void hidePauseDisplay();
  // The four clocks the pause menu stops and restarts, in their order.
  static void setRunClocksPaused(bool paused);
  // The look chosen when the menu opened: true for the dark tunnel's.
  bool pauseDarkLook_ = false;

  // The in-game pack is queued once for the whole process.
  bool inGamePackQueued_ = false;

  // The player hears of their saves on screen: a damaged file set aside at the start is told over
  // the first title; a save the disk refuses is told once a session.
  void tellProgressUnreadable();
  void tellCannotSave();
  bool progressUnreadable_ = false;
  bool cannotSaveTold_ = false;
  bool cannotSavePending_ = false;
};

}  // namespace fw
