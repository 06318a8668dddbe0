/*
 * Runs the application's top-level flow, from start-up through the title and garage to the loading
 * of a run. Once on the stage, the game restores saved settings, sets up the managers and then
 * starts a chain of pack loads in which finished loads queue the next: language, logo, title,
 * in-game. Two frame listeners run beside the chain, the first timing the logo and the second
 * waiting for the title to choose its buttons. Assets::curScreen gates the title's button
 * handlers, and null screen members tell the load handlers what still has to be built. Starting a
 * run tears down the title group and loads the monsters and background, while message windows and
 * purchases are served from shared handlers at the end.
 */
#include "Game.h"

#include <ctime>
#include <limits>

#include "AchievementMgr.h"
#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPacks.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "BuyEvent.h"
#include "CarMgr.h"
#include "EmbeddedTables.h"
#include "FriendMgr/FriendListMgr.h"
#include "InAppPurchasesAndroidMgr.h"
#include "LevelMgr.h"
#include "LoadingInfo.h"
#include "LocalSaveMgr.h"
#include "Logo.h"
#include "NativeListener.h"
#include "PHPMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/SaveNotice.h"
#include "screens/UIScreen.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/MailboxWindow.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/invite/InviteWindow.h"
#include "screens/tutorialScreen.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

int32_t msClock() { return engine::Clock::instance().nowMsInt(); }

void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

// A button of the pause menu: empty label, pivot at its centre, at (x, y).
std::shared_ptr<engine::Button> centredButton(const std::shared_ptr<engine::Texture>& texture, float x, float y,
                                              const char* name) {
  auto button = std::make_shared<engine::Button>(texture, "");
  Assets::setCenterBt(button.get());
  button->setX(x);
  button->setY(y);
  button->setName(name);
  return button;
}

}  // namespace

// The real set-up waits for ADDED_TO_STAGE, because shared_from_this cannot be used before a
// shared_ptr owns the object.
Game::Game() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
  broadcastBuyEvent->addEventListener(BUY_COMPLETE, this, &Game::onBuyComplete);
}

Game::~Game() = default;

// ---------------------------------------------------------------------------------------------------
// Start-up

void Game::onAddedToStage() {
  // Detached first, so putting the game on a stage again does not run the whole start-up twice.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Game::onAddedToStage);
  auto self = std::static_pointer_cast<Game>(shared_from_this());

  // Where the damaged file went is in the log already; the player learns of it over the title.
  progressUnreadable_ = !engine::LocalStore::takeDamagedAside().empty();
  // Registered before the loads and saves below, so a save refused during start-up is reported
  // too. The weak pointer keeps the store's callback from holding the game alive.
  engine::LocalStore::onSaveRefused([weak = std::weak_ptr<Game>(self)] {
    if (auto game = weak.lock()) game->tellCannotSave();
  });

  // The date first: the holiday discount runs through the first ten days of September.
  LocalSaveMgr::loadCurDate();
  if (Assets::g_curDate) {
    const std::tm date = engine::localTimeOf(*Assets::g_curDate);
    // tm_mon counts from 0, so 8 is September. The 10th gives 1 and the 11th gives 0; in other
    // months the flag keeps the value it had.
    if (date.tm_mon == 8) Assets::g_hollydayDiscountEvent = date.tm_mday <= 10 ? 1 : 0;
  }

  auto& analytics = engine::NativeServices::analytics();
  analytics.setApiKey(buildSettings::analyticsApiKey);
  analytics.startTracking();

  Assets::myGame = self;
  Assets::setPlatform();
  // Looked up by platform, so setPlatform has to run before it.
  Assets::g_ProtocolVersion = EmbeddedTables::protocolVersion(Assets::g_PlatformType);

  // Old Android saves are wiped once; the marker keeps later starts from wiping again.
  if (Assets::g_PlatformType == Assets::ANDROID && Assets::g_ProtocolVersion < 21200) {
    LocalSaveMgr::loadDataInitVersion();
    if (LocalSaveMgr::dataInitVersion == 0) {
      LocalSaveMgr::allClear();
      // Written after the wipe, which would otherwise take the marker away with the rest.
      LocalSaveMgr::saveDataInitVersion();
    }
  }

  LocalSaveMgr::loadLocale();
  // Needs the locale loaded just above: a refusal that came earlier was put off because there was
  // no language to tell it in.
  if (cannotSavePending_) tellCannotSave();
  LocalSaveMgr::loadInfiniteMyRank();
  LocalSaveMgr::loadSoundMute();
  LocalSaveMgr::loadChangeGuest();

  initFacebook();
  listenNotifications();

  m_inAppPurchasesMgr = std::make_shared<InAppPurchasesAndroidMgr>();
  Assets::g_inAppPurchasesMgr = m_inAppPurchasesMgr;

  startPushRegistration();

  LocalSaveMgr::loadQID();
  // The text "null" stands for having no account id. While a guest save is in play, neither branch
  // touches the first-login flag.
  if (Assets::QID == "null") {
    if (!LevelMgr::g_isSaveGuestPlay) Assets::isFisrtLogin = true;
  } else if (!LevelMgr::g_isSaveGuestPlay) {
    Assets::isFisrtLogin = false;
  }

  SubWeaponMgr::init();
  DriverStatMgr::init();
  FriendListMgr::init();
  PHPMgr::init();
  InviteWindow::g_curInviteCheckCnt = 0;
  Assets::startListener();

  LevelMgr::tutorialInit();
  if (LevelMgr::m_tutorialClearState == 0) {
    // Made only while the tutorial is uncleared, and kept hidden. It joins the display later, in
    // progress(), which therefore tests it for null.
    screenTutorial = std::make_shared<tutorialScreen>();
    screenTutorial->setVisible(false);
    Assets::inTutorial = screenTutorial;
  }
  LocalSaveMgr::loadFirstLogin();

  // The car roster reads the assistant slots that the driver manager has just made.
  LevelMgr::init();
  CarMgr::init();
  setCarUpgradePrices();

  // The item rules read the catalogue that the stage tables build.
  StageMgr::initStageJson();
  // Stored values of a type no load takes, or records it cannot read, are kept aside with the
  // store before any save (the title tells the player of them).
  LocalSaveMgr::keepUnreadableAside();
  AchievementMgr::init();
  gachaMgr::init();
  // An opened box shows its prize on the box screen, else on the shop's box rows.
  gachaMgr::screens.popWindowRewardGacha = gachaShop::showPrize;
  gachaMgr::screens.updateGachaBadge = gachaShop::updateBadges;
  // A prize refunded as coins and a box's key cost reach the bottom bar while it exists.
  gachaMgr::screens.updatePriceText = [] {
    if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
  };
  gachaMgr::screens.useGameTicket = [] {
    if (Assets::inCashWindow) Assets::inCashWindow->useGameTicket();
  };

  // The pack callbacks below do nothing until the socket client exists.
  _socketMgr = SocketMgr::create(self);
  _socketMgr->connect(SocketMgr::SERVER_IP(), SocketMgr::SERVER_PORT());
  fillSocketShell(_socketMgr->shell, self);

  // The garage's common windows.
  Store::windows.notEnoughCoins = [] {
    if (Assets::myGame) Assets::myGame->button_BuytoCoinWindowTrigger();
  };
  Store::windows.settings = [] { SettingWindow::open(); };
  Store::windows.mailbox = [] { MailboxWindow::open(); };
  Store::windows.promotion = [](int32_t type) { EventPopUpWindow::open(type); };

  // Begins the pack chain. It comes after the socket client is made, since onTitlemenuLoadProcess
  // and progress give up when _socketMgr is null and the chain would stop there.
  queueLocalePack();
  loadGooglePlay();

  auto& attribution = engine::NativeServices::attribution();
  attribution.init(buildSettings::attributionAdvertiserId, buildSettings::attributionConversionKey);
  attribution.setAppAdTracking(true);

  auto& adId = engine::NativeServices::advertisingId();
  adId.init(buildSettings::adsServiceId);
  // Listening starts before the request, so an answer that comes back at once is not missed.
  listen(adId.loaded, self, &Game::receivedGAIDCallback);
  adId.request();

  // Depends on isFisrtLogin, which the account id check above has settled by now.
  existingUserRule();
}

void Game::setCarUpgradePrices() {
  for (const auto& p : EmbeddedTables::carItemPrices()) CarMgr::setCarsItemPrice(p.carIndex, p.kind, p.price);
}

void Game::queueLocalePack() {
  Assets::mAssetsGlobal->enqueuePack(AssetPackCatalogue::locale(Assets::g_strGlobalLocale));
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  // Load callbacks hold the game weakly: a load that finishes after the game is gone does nothing
  // instead of keeping it alive.
  Assets::mAssetsGlobal->loadQueue([weak](double per) {
    if (auto game = weak.lock()) game->onLoadTextureGlobalVersion(per);
  });
}

void Game::existingUserRule() {
  LocalSaveMgr::loadAppTrack();
  auto& attribution = engine::NativeServices::attribution();
  // An account known from an earlier start counts as an existing user unless a first installation
  // was already recorded; on a first login only a recorded existing user stays one.
  const bool existing = Assets::isFisrtLogin ? LocalSaveMgr::g_exist == 1 : LocalSaveMgr::g_exist != 2;
  // Only a stored 0 depends on the login: it becomes 2 on a first login and 1 otherwise. A stored
  // 1 stays 1 and a stored 2 stays 2 on later starts, whichever login they see.
  if (existing) attribution.setExistingUser(true);
  LocalSaveMgr::g_exist = existing ? 1 : 2;
  LocalSaveMgr::saveAppTrack();
}

// Differs from existingUserRule: any non-zero value, 2 included, becomes 1 here, the login plays
// no part, and nothing is written to the store.
void Game::checkAppTrack() {
  if (LocalSaveMgr::g_exist != 0) {
    LocalSaveMgr::g_exist = 1;
    engine::NativeServices::attribution().setExistingUser(true);
  } else {
    LocalSaveMgr::g_exist = 2;
  }
}

// Falls back to the device id when the advertising id is unusable. "null" has four letters, so it
// fails the length test, and "limited" is long enough but is ruled out by name.
void Game::receivedGAIDCallback(const std::string& id) {
  auto& attribution = engine::NativeServices::attribution();
  // Longer than four characters, counted as letters rather than bytes.
  if (engine::text::codePoints(id) > 4 && id != "limited")
    attribution.setAdvertisingId(id, true);
  else
    attribution.useDeviceId(true);
  // The user is named before the login is measured, so the service already knows whose action it
  // is.
  attribution.setUserName(LevelMgr::g_UDID);
  attribution.setUserId(LevelMgr::g_UDID);
  attribution.measureAction("login");
}

// ---------------------------------------------------------------------------------------------------
// Pack chain

void Game::onLoadTextureGlobalVersion(double per) {
  // Progress arrives as a ratio, and nothing may be built before it reaches 1, since the textures
  // used below come from the loaded packs.
  if (per < 1) return;
  Assets::mAssetLogo->enqueuePack(AssetResource::EmbededAssets_Logo);
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  Assets::mAssetLogo->loadQueue([weak](double ratio) {
    if (auto game = weak.lock()) game->logoProgress(ratio);
  });

  engine::Stage* framework = stage();
  webCloseBt = std::make_shared<engine::Button>(Assets::getAtlasGameCoinUI()->getTexture("stop bt"));
  webCloseBt->setX(280);
  webCloseBt->setY(8);
  webCloseBt->setName("pausebt");
  webCloseBt->addEventListener(engine::Event::TRIGGERED, this, &Game::btWebCloseTrigger);
  webCloseBt->setVisible(false);
  // Hangs on the stage and not on the game, so it does not move when shakeScreen shifts the game's
  // y. The loading screen below is placed the same way.
  if (framework) framework->addChild(webCloseBt);

  // progress() adds pauseButton and both pause screens to the display, so they have to exist
  // before the in-game pack arrives.
  createPauseUi();

  screenLoadingInfo = std::make_shared<LoadingInfo>();
  screenLoadingInfo->setX(static_cast<float>(Assets::stageWCenter));
  screenLoadingInfo->setY(static_cast<float>(Assets::stageHCenter));
  screenLoadingInfo->setVisible(true);
  if (framework) framework->addChild(screenLoadingInfo);
}

void Game::createPauseUi() {
  const auto& effects = Assets::getAtlasEffectSpark();
  const float cx = static_cast<float>(Assets::stageWCenter);
  pause_screen = std::make_shared<engine::Image>(effects->getTexture("pause_scene"));
  pause_screen->setY(30);
  pause_screen->setVisible(false);
  // The white set mirrors the ordinary one at the same coordinates with the tunnel textures, so a
  // position changed in one has to be changed in the other.
  white_pause_screen = std::make_shared<engine::Image>(effects->getTexture("pause_scene_tunnel"));
  white_pause_screen->setY(30);
  white_pause_screen->setVisible(false);
  pauseButton = std::make_shared<engine::Button>(Assets::getAtlasGameCoinUI()->getTexture("stop bt"));
  pauseButton->setX(280);
  pauseButton->setY(8);
  pauseButton->setName("pausebt");
  pauseButton->setVisible(false);
  continue_button = centredButton(Assets::mAssetsGlobal->getTexture("continue_down"), cx, 80, "continuebt");
  continue_button->setVisible(false);
  white_continue_bt = centredButton(effects->getTexture("continue_down_tunnel"), cx, 80, "continuebt");
  white_continue_bt->setVisible(false);
  // The exit buttons start visible: they reach the display only with the pause menu.
  exit_button = centredButton(Assets::mAssetsGlobal->getTexture("main_down"), cx, 130, "exitbt");
  white_exit_button = centredButton(effects->getTexture("main_down_tunnel"), cx, 130, "exitbt");
}

void Game::logoProgress(double per) {
  if (per < 1) return;
  Assets::mAssetTitleMenuMgr->dispose();
  loadTitlePack();
  // Starts the one-second wait that onTickFrame measures; it runs alongside the title load, not
  // after it.
  _time = msClock();
  addEventListener(engine::Event::ENTER_FRAME, this, &Game::onTickFrame);
}

// Shared by the first start and restartTitle. Its completion handler tells the two apart by which
// screens already exist.
void Game::loadTitlePack() {
  Assets::mAssetTitleMenuMgr->enqueuePack(AssetResource::EmbededAssets_Titlemenu);
  decodeTitleAhead();
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  Assets::mAssetTitleMenuMgr->loadQueue([weak](double ratio) {
    if (auto game = weak.lock()) game->onTitlemenuLoadProcess(ratio);
  });
}

void Game::decodeTitleAhead() {
  // The title's first frame shows its sheet and the words of the player's language: they decode
  // on helper threads while the loads before it go on and the loop waits for that frame.
  Assets::mAssetTitleMenuMgr->decodeAhead(AssetResource::EmbededAssets_Titlemenu.name);
  Assets::mAssetsGlobal->decodeAhead(AssetPackCatalogue::locale(Assets::g_strGlobalLocale).name);
}

void Game::onTickFrame() {
  // Exactly 1000 ms still waits for another frame. After that this listener removes itself and
  // hands over to onTickFrame2, so the logo is started once.
  if (msClock() - _time <= 1000) return;
  if (screenLogo) screenLogo->playLogo();
  removeEventListener(engine::Event::ENTER_FRAME, this, &Game::onTickFrame);
  _time = msClock();
  addEventListener(engine::Event::ENTER_FRAME, this, &Game::onTickFrame2);
}

void Game::onTitlemenuLoadProcess(double ratio) {
  if (!_socketMgr) {
    log("_socketMgr is null");
    return;
  }
  if (ratio < 1) return;
  decodeTitleAhead();
  screenMainMenu = MainMenu::create();
  screenMainMenu->setTouchable(true);
  initScreenMainMenu();
  // Three cases: with no in-game screen the in-game pack is loaded and its handler builds the
  // rest; with one but no garage, only the title group is rebuilt; with both, the new title is
  // enough.
  if (!screenInGame) {
    if (inGamePackQueued_) return;  // a restart before the in-game pack arrived: its load builds the rest
    // Set before the load is queued, so a title restarted in the meantime cannot queue the same
    // pack again.
    inGamePackQueued_ = true;
    Assets::prepareInGameTexture();
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    Assets::mAssetMgr->loadQueue([weak](double r) {
      if (auto game = weak.lock()) game->progress(r);
    });
  } else if (!storeMenu) {
    createTitleGroupScreens();
  }
  // A garage already standing means the restart came while the in-game pack was loading and that
  // load, finishing first, built the group: a second set would lie orphaned under the first.
}

// Rebuilds the group that destroyTitlemenu drops. progress() makes the same screens in its own
// sequence because the in-game layers go between the garage and the map, so a screen added here is
// needed there as well.
void Game::createTitleGroupScreens() {
  storeMenu = addHidden(std::make_shared<Store>());
  screenMap = addHidden(std::make_shared<MapScreen>());
  shop = addHidden(std::make_shared<Shop>());
  upgradeShop = addHidden(std::make_shared<UpgradeShop>());
  screenCashWindow = addHidden(CashWindowScreen::create());
  screenCashWindow->setY(2);
}

void Game::progress(double ratio) {
  if (!_socketMgr) {
    log("_socketMgr is null");
    return;
  }
  if (ratio < 1) return;
  // From here the order of adding is the drawing order, later children lying over earlier ones.
  // Moving a line changes what covers what.
  ingameSpriteLayer = std::make_shared<engine::Sprite>();
  storeMenu = addHidden(std::make_shared<Store>());
  screenInGameNonShake = std::make_shared<engine::Sprite>();
  addChild(ingameSpriteLayer);
  _uisreen = std::make_shared<UIScreen>();
  _uisreen->setTouchable(false);
  addHidden(_uisreen);
  addChild(screenInGameNonShake);
  screenMap = addHidden(std::make_shared<MapScreen>());
  shop = addHidden(std::make_shared<Shop>());
  upgradeShop = addHidden(std::make_shared<UpgradeShop>());
  screenCashWindow = CashWindowScreen::create();
  screenCashWindow->setY(2);
  addHidden(screenCashWindow);
  addChild(pauseButton);
  screenInGame = InGame::create();
  screenInGame->setVisible(false);
  // The run is created late but goes into the layer added near the start, so it still lies under
  // the HUD and the pause button.
  ingameSpriteLayer->addChild(screenInGame);
  if (screenTutorial) addChild(screenTutorial);
  addChild(pause_screen);
  addChild(white_pause_screen);
  // Every white fade covers the HUD, the buttons and the pause screens.
  if (screenInGame->turnel_outWhite) addChild(screenInGame->turnel_outWhite);
}

// Runs on each frame until one of the cases below has settled which title buttons to show, then
// detaches itself.
void Game::onTickFrame2() {
  // The title pack can arrive well before the in-game pack, so this waits for the cash window too,
  // and with it for the group screens made before it.
  if (!screenCashWindow || !screenMainMenu) return;
  if (!screenMainMenu->visible()) return;
  MainMenu& title = *screenMainMenu;
  auto detach = [this] { removeEventListener(engine::Event::ENTER_FRAME, this, &Game::onTickFrame2); };
  auto loginButtons = [&title](bool visible) {
    show(title._startGameCenter, visible);
    show(title._startGameCenterGooglePlay, visible);
    show(title._startGuestPlay, visible);
  };

  if (Assets::g_unregistAccount) {
    // Consumed here. With no account id left, the login button just shown makes the next test true
    // in the same frame, so the start button stays hidden and the listener goes.
    Assets::g_unregistAccount = false;
    show(title._startGameCenter, true);
    show(title._startbtn, false);
    show(title._startGameCenterGooglePlay, true);
  }
  if (title._startGameCenter && title._startGameCenter->visible() && Assets::QID == "null") {
    show(title._startbtn, false);
    detach();
  } else if (Assets::QID != "null") {
    // A signed-in player gets the start button and no login buttons. A guest gets the reverse, and
    // so can still sign in.
    const bool guest = LevelMgr::g_isSaveGuestPlay;
    show(title._startbtn, !guest);
    loginButtons(guest);
    // Safe to detach for good within this title; restartTitle attaches the listener again for the
    // next one.
    detach();
  } else if (title.m_imgTitleName && title.m_imgTitleName->visible()) {
    // With no account id and no login button up yet, the choice waits until the title's name is on
    // view. If it is not, the listener stays for the next frame.
    loginButtons(true);
    detach();
  }
}

void Game::initScreenMainMenu(bool buttonClear) {
  if (!screenMainMenu) return;
  // The title's button handlers test for this 1 and ignore presses on other screens.
  Assets::curScreen = 1;
  // Taking the title out and adding it again moves it above the other children, such as the garage
  // and map built before it.
  removeChild(screenMainMenu);
  addChild(screenMainMenu);
  screenMainMenu->setVisible(true);
  screenMainMenu->init(buttonClear);
  tellProgressUnreadable();
  // Only a full init resets these counts; a call with buttonClear set leaves them as they are.
  if (!buttonClear && CarMgr::curCommonCarData) {
    CommonChar& common = *CarMgr::curCommonCarData;
    common.price_CurLevel_boosterUpCnt = 0;
    common.price_CurLevel_granadeUpCnt = 0;
    common.price_CurLevel_bulletAutoReload = 0;
  }
}

void Game::tellProgressUnreadable() {
  // A value the loads since the start could not read was kept aside too.
  if (!engine::LocalStore::takeDamagedAside().empty()) progressUnreadable_ = true;
  // Without a title the flag stays set, so the message waits for the next initScreenMainMenu
  // instead of being lost.
  if (!progressUnreadable_ || !screenMainMenu) return;
  // Cleared before the notice is made, so later titles do not repeat it unless another damaged
  // value turns up.
  progressUnreadable_ = false;
  // Over the title's empty middle, clear of its name above and its buttons below; it goes with
  // the title.
  auto notice = SaveNotice::create(SaveNotice::Kind::ProgressUnreadable, Assets::g_strGlobalLocale,
                                   Assets::stageWCenter - SaveNotice::kWidth / 2, 300);
  // The title may be put back later (the run launch rebuilds it): the notice stays gone.
  notice->addEventListener(engine::Event::REMOVED_FROM_STAGE,
                           [raw = notice.get()](engine::Event&) { raw->setVisible(false); });
  screenMainMenu->addChild(notice);
}

void Game::tellCannotSave() {
  if (cannotSaveTold_) return;
  // A save refused before the player's language is known is told in it once it is.
  cannotSavePending_ = Assets::g_strGlobalLocale.empty();
  // A refusal during the early wipe, for example, finds no locale and only sets the pending flag;
  // the call after loadLocale in onAddedToStage then shows it.
  if (cannotSavePending_) return;
  cannotSaveTold_ = true;
  engine::Stage* framework = stage();
  if (!framework) return;
  auto notice = SaveNotice::create(SaveNotice::Kind::CannotSave, Assets::g_strGlobalLocale,
                                   Assets::stageWCenter - SaveNotice::kWidth / 2, 96);
  framework->addChild(notice);
  engine::Juggler::defaultJuggler()->delayedCall(SaveNotice::kCannotSaveSeconds, notice,
                                                 [raw = notice.get()] { raw->removeFromParent(); });
}

void Game::createTitlemenu() {
  createTitleGroupScreens();
  screenMainMenu = MainMenu::create();
  screenMainMenu->setTouchable(true);
  if (LevelMgr::m_tutorialBuyOneChance == 1) {
    // Moves on from 1 and is saved at once, so later rebuilds of the title leave it alone.
    LevelMgr::m_tutorialBuyOneChance = 2;
    LocalSaveMgr::saveAllData();
  }
}

void Game::destroyTitlemenu() {
  // Takes the member by reference, so the null below lands in the member itself and not in a copy.
  auto drop = [this](auto& screen) {
    if (!screen) return;
    screen->destroy();
    removeChild(screen, true);
    // The null matters: onTitlemenuLoadProcess rebuilds the group when storeMenu is null, and
    // onTickFrame2 waits while screenCashWindow is.
    screen = nullptr;
  };
  drop(storeMenu);
  drop(shop);
  drop(upgradeShop);
  drop(screenCashWindow);
  drop(screenMap);
  if (screenMainMenu) {
    screenMainMenu->setVisible(false);
    screenMainMenu->destroy();
    screenMainMenu->dispose();
    removeChild(screenMainMenu, true);
    screenMainMenu = nullptr;
  }
}

void Game::onChangeSceneTitlemenuLoadMainMenu(double ratio) {
  // Unlike the start-up path this builds the group and the title in one go, without going through
  // onTitlemenuLoadProcess.
  if (ratio < 1) return;
  createTitlemenu();
  LevelMgr::g_isGuestPlay = false;
  initScreenMainMenu();
}

void Game::restartTitle() {
  show(Assets::inShop, false);
  show(Assets::inStore, false);
  show(Assets::inCashWindow, false);
  show(Assets::inScreenUI, false);
  show(Assets::inUpgradeShop, false);
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  // The screens go before the purge below, since they show textures from the pack it empties.
  destroyTitlemenu();
  Assets::mAssetTitleMenuMgr->purge();
  engine::Runtime::instance().gc();
  // onTickFrame2 detached itself after the previous title, so it is attached again; until the new
  // title is up, its null tests keep it idle.
  addEventListener(engine::Event::ENTER_FRAME, this, &Game::onTickFrame2);
  loadTitlePack();
}

// ---------------------------------------------------------------------------------------------------
// From the title into the game

void Game::button_mapbtnTrigger() {
  // A press that comes before the cash window exists is logged and dropped, as openGarageFromTitle
  // would have little to show.
  if (!Assets::inCashWindow) {
    log("screenCashWindow: null.");
    return;
  }
  if (!screenMainMenu || !screenMainMenu->visible()) {
    log("screenvisible: false.");
    return;
  }
  if (Assets::curScreen != 1) return;
  // The game always goes on from the local profile; the login the title queues next completes in
  // the background.
  LocalSaveMgr::loadAllData();
  // Follows loadAllData, because it announces a profile that has been read.
  if (m_inAppPurchasesMgr) m_inAppPurchasesMgr->profileReady();
  loginCompleteToGamePlay();
}

void Game::loginCompleteToGamePlay() {
  // An uncleared tutorial skips the garage and goes straight to the run. The start button is
  // hidden first so it cannot be pressed again.
  if (LevelMgr::m_tutorialClearState == 0) {
    if (screenMainMenu) show(screenMainMenu->_startbtn, false);
    button_startbtnTrigger();
    return;
  }
  openGarageFromTitle();
}

void Game::openGarageFromTitle() {
  Assets::prepareStoreSound();
  // Repeats 999999 times, in effect without end. The channel is kept in Assets so other code can
  // reach the music.
  if (auto music = Assets::getSound("mapmusic")) Assets::soundCH_Mapmusic = music->play(0, 999999);
  if (screenMainMenu) {
    // The title object stays registered: the run launch from the map rebuilds it.
    screenMainMenu->setVisible(false);
    screenMainMenu->destroy();
    // The display lets go of the title but the member does not, in contrast to destroyTitlemenu,
    // which sets it to null.
    removeChild(screenMainMenu);
  }
  if (Assets::inCashWindow) {
    Assets::inCashWindow->onCashBuyWindow(false);
    Assets::inCashWindow->setVisible(true);
    Assets::inCashWindow->updatePriceText();
  }
  if (Assets::inStore) {
    Assets::inStore->setVisible(true);
    Assets::inStore->addLayer();
  }
  if (Assets::inCashWindow) Assets::inCashWindow->refreshForScreen();
  LevelMgr::g_UseBankLevel = false;
}

void Game::button_storebtnTrigger() {
  if (Assets::curScreen == 1) openGarageFromTitle();
}

void Game::onChangeSceneTitlemenuLoad(double ratio) {
  if (ratio < 1) return;
  openGarageFromTitle();
  // This route does release the title, so a later run launch finds none to rebuild or destroy.
  screenMainMenu = nullptr;
}

void Game::button_startbtnTrigger() {
  if (Assets::curScreen != 1 && Assets::curScreen != 3) return;
  // Set before anything else happens: a second press finds 2 here and returns, so the music and
  // the animation start once.
  Assets::curScreen = 2;
  if (screenMainMenu) screenMainMenu->playTitleCat();
  startRunMusic();
}

void Game::startRunMusic() {
  if (Assets::soundCH) Assets::soundCH->stop();
  Assets::prepareInGameSounds();
  // If the named track is not found, bgmSound keeps its earlier value and that music plays
  // instead.
  if (auto music = Assets::getSound(runMusicName())) Assets::bgmSound = music;
  if (Assets::bgmSound && !Assets::mute)
    Assets::soundCH = Assets::bgmSound->play(0, std::numeric_limits<int32_t>::max());
}

// Appends, so several callers can wait for the same run, kept in the order they asked.
void Game::whenRunLive(std::function<void()> then) { whenRunLive_.push_back(std::move(then)); }

void Game::startGameScene() {
  // Everything of the title goes first, and the monster and title packs are emptied after it, so
  // the last run's monsters and the garage's art are not held while the new ones load.
  destroyTitlemenu();
  Assets::mAssetMonMgr->dispose();
  Assets::mAssetMonMgr->purge();
  Assets::mAssetTitleMenuMgr->dispose();
  Assets::mAssetTitleMenuMgr->purge();
  engine::Runtime::instance().gc();
  // Settles the stage index, the wave counter, the endless flag, lap time and ground, and restarts
  // the lap clock.
  StageMgr::resetStage();
  // Reads the index and flag that resetStage has just settled, so it cannot move above that call.
  // The event stage counts as endless even when the infinite flag is off.
  const bool endless = StageMgr::g_CurStageIdx == StageMgr::EVENT_STAGE_NUM || StageMgr::isInfiniteMode;
  const auto bank = StageMgr::dic_bankData.find(StageMgr::g_CurStageIdx);
  // A stage without a bank entry carries 0 coins and the run still starts; the gap is only logged.
  const int32_t bankCoins = bank == StageMgr::dic_bankData.end() ? 0 : bank->second.coinLoadage;
  if (bank == StageMgr::dic_bankData.end())
    log("startGameScene: stage " + std::to_string(StageMgr::g_CurStageIdx) + " has no bank; the haul is 0");
  // No selected car means a capacity of 0 instead of a null access.
  const int32_t capacity = CarMgr::curSelectCar ? CarMgr::getCarCoinLoadage(CarMgr::curSelectCar->carID) : 0;
  const double r = engine::Random::instance().next() * StageMgr::COIN_LOADAGE_RANDOM;
  StageMgr::g_coinLoadage = runHaul(capacity, r, DriverStatMgr::g_DriverHP, DriverStatMgr::g_AssistHP, bankCoins);
  // The "or" binds before the "?", so this is 0 in one case only: the bank has coins and the
  // tutorial is uncleared. With 0 coins it is 1 even in the tutorial.
  DriverStatMgr::g_haveAutoDrive = bankCoins == 0 || LevelMgr::m_tutorialClearState != 0 ? 1 : 0;
  StageMgr::g_startCoinLoadage = StageMgr::g_coinLoadage;

  const int32_t wave = StageMgr::g_CurMonCreateLevel;
  const auto entry = StageMgr::g_vecStage1MonsterCreateType.find(monsterTableKey(wave, endless));
  // A wave missing from the table adds no textures of its own; the packs queued below are loaded
  // regardless.
  if (entry != StageMgr::g_vecStage1MonsterCreateType.end())
    for (const auto& row : entry->second) Assets::prepareMonsterTexture(row.type);
  Assets::mAssetMonMgr->enqueuePack(AssetResource::enemy01);
  Assets::mAssetMonMgr->enqueuePack(AssetResource::BossCommon);
  if (LevelMgr::m_tutorialClearState == 0) {
    Assets::mAssetMonMgr->enqueuePack(AssetResource::enemy06);
    Assets::mAssetMonMgr->enqueuePack(AssetResource::enemy07);
  }
  Assets::prepareBackGroundTexture(backgroundLine(wave, endless));
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  // loadQueue comes last, when the wave's monsters, the common packs and the background have been
  // queued, so one completion covers them all.
  Assets::mAssetMonMgr->loadQueue([weak](double progress) {
    if (auto game = weak.lock()) game->onCompleteLoadMonster(progress);
  });
}

// One step per frame. The offsets are added to the current y, so the table has to sum to zero for
// the game to end where it began.
void Game::shakeScreen() {
  setY(y() + static_cast<float>(_arrShakeScreen[static_cast<size_t>(_arrShakeScreenIdx)]));
  ++_arrShakeScreenIdx;
  if (_arrShakeScreenIdx >= static_cast<int32_t>(_arrShakeScreen.size())) {
    // Back to the first offset, so the next shake plays from the start. The listener sits on the
    // title's frame event, not the game's, and is removed from there.
    _arrShakeScreenIdx = 0;
    if (screenMainMenu) screenMainMenu->removeEventListener(engine::Event::ENTER_FRAME, this, &Game::shakeScreen);
  }
}

// ---------------------------------------------------------------------------------------------------
// Message windows

namespace {

// How each type's opener behaves: which slot it tests (none, the tutorial-reward slot, the
// stage-lock slot), whether it empties the player-stat manager first, whether "buySelect" plays at
// the request or when the window appears, and whether the slot is tested again then.
enum class Slot { None, TutoReward, StageLock };
struct OpenerRule {
  Slot slot;
  bool emptiesManager;
  bool soundAtRequest;
  bool retestAtCompletion;
};
// Indexed by the window kind, so the rows must keep the order of ExitWindow's constants and a kind
// outside 0 to 11 must not reach it. Row 3, for example, tests the stage-lock slot, empties the
// manager, holds the sound until the window appears and tests the slot again then.
constexpr OpenerRule kOpeners[12] = {
    {Slot::None, true, true, false},      {Slot::None, true, true, false},        {Slot::TutoReward, true, true, true},
    {Slot::StageLock, true, false, true}, {Slot::StageLock, false, false, false}, {Slot::StageLock, true, false, false},
    {Slot::None, false, true, false},     {Slot::None, false, true, false},       {Slot::None, false, true, false},
    {Slot::None, false, true, false},     {Slot::None, false, true, false},       {Slot::None, true, true, false},
};

void playBuySelect() {
  if (auto sound = Assets::getSound("buySelect")) sound->play();
}

}  // namespace

void Game::openMessageWindow(int32_t kind) {
  const OpenerRule& rule = kOpeners[kind];
  // Kinds without a slot also land on stageLockWindow here, so the slot may be used only after
  // checking that the rule is not None.
  const std::shared_ptr<ExitWindow>& slot = rule.slot == Slot::TutoReward ? tutoRewardWindow : stageLockWindow;
  if (rule.slot != Slot::None && slot && slot->visible()) return;
  // The window of this kind is already the current one, so a repeated press does not stack a
  // second.
  if (ExitWindow::g_curWindowMessageNum == kind) return;
  auto& manager = Assets::mAssetPlayerStatMgr;
  if (kind == ExitWindow::EXIT_GAME) {
    // The copy keeps the window alive through destroy(), even when the static pointer held the
    // last reference.
    if (auto open = ExitWindow::g_ExitWindow) {
      open->setVisible(false);
      open->removeFromParent();
      open->destroy();
      ExitWindow::g_ExitWindow = nullptr;
    }
    // With a load still under way the exit window is not opened; the press has then done no more
    // than close the window that was up.
    if (manager->numQueuedAssets() != 0) return;
  }
  // Purged before the pack is queued; the other way round the new request could be thrown out too.
  if (rule.emptiesManager) manager->purge();
  manager->enqueuePack(AssetResource::EmbededAssets_Setting);
  if (kind == ExitWindow::EXIT_GAME) playBuySelect();
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  // The kind is captured by value, so the completion reads the same table row as the request that
  // started it.
  manager->loadQueue([weak, kind](double ratio) {
    if (auto game = weak.lock()) game->messageWindowLoadComplete(kind, ratio);
  });
  // The exit window has already had its sound above. Kinds with soundAtRequest off get theirs in
  // messageWindowLoadComplete, so a request is heard once.
  if (rule.soundAtRequest && kind != ExitWindow::EXIT_GAME) playBuySelect();
}

void Game::messageWindowLoadComplete(int32_t kind, double ratio) {
  if (ratio < 1) return;
  const OpenerRule& rule = kOpeners[kind];
  std::shared_ptr<ExitWindow>& slot = rule.slot == Slot::TutoReward ? tutoRewardWindow : stageLockWindow;
  // Two requests can both pass the first test while their pack is loading; the second to finish
  // stops here instead of covering the first window.
  if (rule.retestAtCompletion && slot && slot->visible()) return;
  if (!rule.soundAtRequest) playBuySelect();
  auto window = ExitWindow::create(kind);
  window->setPivotX(ExitWindow::WIDTH / 2);
  window->setPivotY(ExitWindow::HEIGHT / 2);
  window->setX(static_cast<float>(Assets::stageWCenter));
  window->setY(static_cast<float>(Assets::stageHCenter + 70));
  // Stored by reference into the member, which is what the visibility tests in openMessageWindow
  // look at next time.
  if (rule.slot != Slot::None) slot = window;
  if (engine::Stage* framework = stage())
    framework->addChild(window);
  else
    log("message window: the game is not on the stage");
}

// These entry points only pick a kind; how the windows differ is set in kOpeners.
void Game::button_ExitWindowTrigger() { openMessageWindow(ExitWindow::EXIT_GAME); }
void Game::button_NeedtoUpdateVersionWindowTrigger() { openMessageWindow(ExitWindow::NEED_UPDATE); }
void Game::button_TutorialRewardWindowTrigger() { openMessageWindow(ExitWindow::TUTORIAL_REWARD); }
void Game::button_stageLockWindowTrigger() { openMessageWindow(ExitWindow::STAGE_LOCK); }
void Game::button_firstLoginInviteChanceWindowTrigger() { openMessageWindow(ExitWindow::FIRST_LOGIN_INVITE); }
void Game::button_appExitWindowTrigger() { openMessageWindow(ExitWindow::APP_EXIT); }
void Game::button_BuytoKeyWindowTrigger() { openMessageWindow(ExitWindow::NO_KEY); }
void Game::button_BuytoCoinWindowTrigger() { openMessageWindow(ExitWindow::NO_COIN); }
void Game::button_ReviewRequestWindowTrigger() { openMessageWindow(ExitWindow::REVIEW_REQUEST); }
void Game::button_InviteResultWindowTrigger() { openMessageWindow(ExitWindow::INVITE_RESULT); }
void Game::button_DiamondInfoWindowTrigger() { openMessageWindow(ExitWindow::NO_DIAMOND); }
void Game::button_ServerisDownWindowTrigger() { openMessageWindow(ExitWindow::SERVER_DOWN); }

void Game::onBuyComplete(engine::Event& e) {
  log("onBuyComplete()!");
  auto* event = e.as<BuyEvent>();
  // An event of another type under the same name carries no item number and is ignored.
  if (!event) return;
  const int32_t itemNum = event->data().itemidNum;
  // The diamond sale's bonus comes with its ten-diamond pack, once per switch-on of the sale.
  if (Assets::g_discountEvent1 == 1 && itemNum == 24) {
    gachaMgr::itemGet(gachaMgr::getItemType(50), 50, 5);
    gachaMgr::itemGet(gachaMgr::getItemType(403), 403, 1);
    // 2 marks the bonus as given: another purchase of item 24 skips this block until the flag is
    // set to 1 again.
    Assets::g_discountEvent1 = 2;
    if (Assets::inShop) {
      // The shop is rebuilt and turned to page 4 so that it shows the sale's new state.
      Assets::inShop->init();
      Assets::inShop->onTriggerShopPage(4);
    }
  }
  // The result goes back through the event itself, so whoever sent it can read it after dispatch.
  // Without a socket client it is false and nothing is sent.
  event->granted = _socketMgr && _socketMgr->SendBuyItem(itemNum);
  if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
  // The texts are refreshed after SendBuyItem, so they show the balance as that call left it. The
  // continue offer may not be open, hence the null test.
  if (InGameContinuePlayWindow* offer = InGameContinuePlayWindow::g_InGameContinuePlayWindow) {
    if (offer->text_diamond) offer->text_diamond->setText(std::to_string(LevelMgr::g_Diamond));
    if (offer->text_needDiamond) offer->text_needDiamond->setText(std::to_string(LevelMgr::g_isLiveChanceCnt));
  }
}

}  // namespace fw
