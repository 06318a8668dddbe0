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
#include "engine/platform/native/LocalNotifications.h"
#include "engine/platform/native/PushNotifications.h"
#include "engine/platform/native/SocialNetwork.h"

namespace engine {
class WebView;
}

namespace fw {

class SocketMgr;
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

  // ---- Platform services ----
  void loadGooglePlay();
  void btWebCloseTrigger();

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
  void onGameServicesSignedIn();
  void onSocialLoggedIn(const std::vector<std::string>& declined);
  void onSocialProfile(const engine::SocialProfileAnswer& answer);
  void onSignInFailedReason(const std::string& reason);
  // A sign-in gave the player an account id: stored, and the title offers touch-to-play.
  void takeAccountId(const std::string& id, int32_t platform);

  // ---- Handlers of the platform services ----
  void onBuyComplete(engine::Event& e);
  void notifications_notificationDisplayedHandler(const engine::NotificationEvent& event);
  void notifications_notificationSelectedHandler(const engine::NotificationEvent& event);
  void onAlertDismissed(const std::string& payload);
  void onNotification(const engine::PushMessage& message);
  void onTokenRegistered(const std::string& token);
  void onRegFailed(const std::string& id, const std::string& message);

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
};

}  // namespace fw
