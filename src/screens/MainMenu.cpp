/*
 * Runs the title screen, from its art and music through the sign-in choices to the tap that hands
 * over to Game, and plays the short cat and bomb scene that starts a run. create() loads the art,
 * init() puts it on display and registers the listeners, and destroy() takes it all down again. In
 * between, onGameTick() decides on each frame whether the start button shows, and
 * onTouchMainMenu() acts only while it does. The account state lives outside the class, in Assets,
 * LevelMgr and the local profile store, and is shared with the login that the tap queues.
 */
#include "screens/MainMenu.h"

#include <limits>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "engine/util/SecureRandom.h"
#include "log.h"
#include "screens/ProvisionWindow.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// The title pack is dereferenced unchecked, so it must be set before the title is built;
// localeImage() needs the global pack likewise.
std::shared_ptr<engine::Image> titleImage(const char* name) {
  return std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
}
std::shared_ptr<engine::Image> localeImage(const char* name) {
  return std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture(name));
}
// A button centred on (x, y) of the login row.
std::shared_ptr<engine::Button> rowButton(const std::shared_ptr<engine::Texture>& texture, float x) {
  auto button = std::make_shared<engine::Button>(texture);
  Assets::setCenterBt(button.get());
  button->setX(x);
  button->setY(MainMenu::BUTTON_ROW_Y);
  return button;
}
void centreAt(const std::shared_ptr<engine::DisplayObject>& o, float x, float y) {
  Assets::setCenterImage(o.get());
  o->setX(x);
  o->setY(y);
}

int32_t msClock() { return engine::Clock::instance().nowMsInt(); }

void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

// Whether the main profile store holds nothing yet: a first start of this account on the device.
bool profileStoreEmpty() { return engine::LocalStore::open(LocalSaveMgr::saveName).size() == 0; }

// The two sign-ins, each started only when the player is not signed in already.
void signInGameServices() {
  auto& games = engine::NativeServices::gameServices();
  if (!games.isSignedIn()) games.signIn();
}
void logInSocialNetwork() {
  auto& social = engine::NativeServices::socialNetwork();
  if (!social.isLoggedIn()) social.login();
}

// Renews the sign-in of the account's provider.
void renewSignIn() {
  // Platform 2 renews through the game services and 1 through the social network; any other value,
  // such as a guest's, renews nothing.
  if (Assets::g_loginPlatform == 2)
    signInGameServices();
  else if (Assets::g_loginPlatform == 1)
    logInSocialNetwork();
}

}  // namespace

// Joins "t", the time in microseconds cut to a signed 32-bit number, and up to seven random
// digits, without padding or separators. A time of 5000000 ms gives 5000000000, which wraps to
// 705032704; with random 0.5 the id is "t7050327045000000". A time of 3000000 ms wraps to
// -1294967296, so an id can contain a minus sign. The random value must be at least 0 and below 1.
std::string MainMenu::makeGuestId(double nowMs, double random) {
  const auto product = static_cast<int64_t>(nowMs) * 1000;
  const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product)));
  const auto r = static_cast<int32_t>(random * 10000000.0);
  std::string id = "t";
  id += std::to_string(wrapped);
  id += std::to_string(r);
  return id;
}

std::shared_ptr<MainMenu> MainMenu::create() {
  // Shared ownership is required: waitForSignIn(), onTouchMainMenu() and bombComplete1() call
  // shared_from_this().
  auto title = std::make_shared<MainMenu>();
  Assets::inScreenMainMenu = title;
  title->loadImage();
  return title;
}

// Only builds and places the art; nothing joins the display list or a clock until init(), which
// calls this itself when the art is missing, as it is after destroy().
void MainMenu::loadImage() {
  const float cx = static_cast<float>(Assets::stageWCenter);
  _mainImage = titleImage("title bank");
  m_imgTitleNameWhite = localeImage("title logo-Fennow wite");
  m_imgTitleName = localeImage("title logo-Fennow");
  m_imgBankName = localeImage("title bank-name");
  centreAt(m_imgTitleNameWhite, cx, 90);
  // Same spot as the white logo, which it covers once visible because init() adds it later.
  centreAt(m_imgTitleName, cx, 90);
  centreAt(m_imgBankName, cx, 160);
  m_mvTips = std::make_shared<engine::MovieClip>(Assets::mAssetsGlobal->getTextures("팁 "), 15);
  centreAt(m_mvTips, cx, BUTTON_ROW_Y);
  m_mvTips->stop();

  const auto& pack = Assets::mAssetTitleMenuMgr;
  m_imgCompanyName = titleImage("title credit");
  m_imgCompanyName->setPivotX(m_imgCompanyName->width() / 2);
  m_imgCompanyName->setX(cx);
  // 5 px above the stage's bottom edge.
  m_imgCompanyName->setY(engine::Stage::kHeight - 5 - m_imgCompanyName->height());
  m_mvCar = std::make_shared<engine::MovieClip>(pack->getTextures("title_car"));
  centreAt(m_mvCar, cx, 300);
  m_mvCar->setLoop(false);
  m_mvCar->stop();
  m_mvTitleCat = std::make_shared<engine::MovieClip>(pack->getTextures("title_cat"));
  centreAt(m_mvTitleCat, cx + 70, 250);
  m_mvTitleCat->setLoop(false);
  m_mvTitleCat->setVisible(false);
  m_mvTitleCat->stop();
  m_mvTitleCarbomb1 = std::make_shared<engine::MovieClip>(pack->getTextures("title bomb"), 15);
  centreAt(m_mvTitleCarbomb1, cx, 260);
  m_mvTitleCarbomb1->setLoop(false);
  m_mvTitleCarbomb1->setVisible(false);
  m_mvTitleCarbomb1->stop();
}

void MainMenu::init(bool logoClear) {
  // _mainImage stands for the whole set: loadImage() creates it with the other art and destroy()
  // clears them together.
  if (!_mainImage) loadImage();
  const float cx = static_cast<float>(Assets::stageWCenter);
  const auto& clock = engine::Juggler::defaultJuggler();

  // Built with the title and never shown: the garage shortcut and the web-page button.
  bt_webload = std::make_shared<engine::Button>(Assets::getAtlasGameCoinUI()->getTexture("stop bt"));
  bt_webload->setName("pausebt");

  m_mvTitleCat->setVisible(true);
  // A clear sheet over the whole stage: a tap anywhere on the title reaches it.
  auto touchArea = std::make_shared<engine::Quad>(engine::Stage::kWidth, engine::Stage::kHeight, 0x000000);
  touchArea->setAlpha(0);
  addChild(touchArea);
  addChild(_mainImage);
  addChild(m_imgCompanyName);
  clock->add(m_mvCar);
  m_mvCar->stop();
  m_mvCar->addEventListener(engine::Event::COMPLETE, this, &MainMenu::mvCarComplete);
  addChild(m_mvCar);

  m_imgTitleNameWhite->setVisible(false);
  m_imgTitleName->setVisible(false);
  m_imgBankName->setVisible(true);
  addChild(m_imgTitleNameWhite);
  addChild(m_imgTitleName);
  addChild(m_imgBankName);

  m_mvTips->setVisible(false);
  addChild(m_mvTips);
  if (logoClear) {
    m_mvTips->setVisible(true);
    // The last frame is never shown.
    const int frames = m_mvTips->numFrames();
    // With 10 frames the product stays below 9, so the cast picks a frame from 0 to 8.
    m_mvTips->setCurrentFrame(static_cast<int>(engine::Random::instance().next() * (frames - 1)));
    // A logo tween left over from before would otherwise still turn its logo visible.
    clock->killTweensOf(m_imgTitleNameWhite);
    clock->killTweensOf(m_imgTitleName);
  } else {
    clock->tween(m_imgTitleNameWhite, 0.3, {.visible = true});
    // This also times the start button, which onGameTick() keeps hidden for as long as this logo
    // is.
    clock->tween(m_imgTitleName, 1.0, {.visible = true});
  }

  addEventListener(engine::Event::ENTER_FRAME, this, &MainMenu::onGameTick);
  startMusic();
  addChild(m_mvTitleCat);
  clock->add(m_mvTitleCat);
  // The bomb is on the clock from here but joins the display list only in endCatFrame(), which
  // puts it above everything added before.
  clock->add(m_mvTitleCarbomb1);

  _startbtn = rowButton(Assets::mAssetsGlobal->getTexture("터치플레이"), cx);
  _startbtn->setName("startbtn");
  connectGameCenter = std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("접속중"));
  centreAt(connectGameCenter, cx, BUTTON_ROW_Y);
  connectGameCenter->setVisible(false);
  clock->add(connectGameCenter);
  connectGameCenter->play();
  _startGameCenterGooglePlay =
      rowButton(Assets::mAssetTitleMenuMgr->getTexture("google login button"), cx - BUTTON_GAP);
  _startGameCenterGooglePlay->setName("googleLogin");
  _startGameCenter = rowButton(Assets::mAssetTitleMenuMgr->getTexture("facebook login button"), cx);
  _startGameCenter->setName("facebookLogin");
  _startGuestPlay = rowButton(Assets::mAssetTitleMenuMgr->getTexture("guest login button"), cx + BUTTON_GAP);
  _startGuestPlay->setName("guestLogin");
  connectGameCenterText = titleImage("facebookConnecting");
  connectGooglePlayText = titleImage("GooglePlayConnecting");
  for (const auto& text : {connectGameCenterText, connectGooglePlayText}) {
    centreAt(text, cx, BUTTON_ROW_Y);
    text->setVisible(false);
  }
  // The base type is spelled out because buttons, images and a movie clip share the list, and no
  // common type could be deduced.
  for (const std::shared_ptr<engine::DisplayObject>& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           _startbtn, connectGameCenter, _startGameCenterGooglePlay, _startGameCenter, _startGuestPlay,
           connectGameCenterText, connectGooglePlayText})
    addChild(o);
  // Which of them shows is decided afterwards, by the title's frame step and the root controller.
  for (const auto& b : {_startbtn, _startGameCenter, _startGameCenterGooglePlay, _startGuestPlay}) b->setVisible(false);
  _startGameCenter->addEventListener(engine::Event::TRIGGERED, this, &MainMenu::button_GameCenterTrigger);
  _startGameCenterGooglePlay->addEventListener(engine::Event::TRIGGERED, this,
                                               &MainMenu::button_GameCenterGooglePlayTrigger);
  _startGuestPlay->addEventListener(engine::Event::TRIGGERED, this, &MainMenu::button_GuestPlayTrigger);
  addEventListener(engine::Event::TOUCH, this, &MainMenu::onTouchMainMenu);
}

void MainMenu::startMusic() {
  Assets::prepareMainMenuSound();
  if (auto music = Assets::getSound("mainstreet")) {
    // The largest loop count keeps the music going until the channel is stopped; destroy() does
    // that through m_soundCH.
    m_soundCH = music->play(0, std::numeric_limits<int32_t>::max());
    Assets::soundMainStreet = m_soundCH;
  }
}

void MainMenu::onGameTick() {
  if (!_startbtn || !m_imgTitleName) return;
  // Now and then the car drives by.
  if (m_mvCar && !m_mvCar->isPlaying() && engine::Random::instance().next() > 0.98) {
    m_mvCar->setVisible(true);
    m_mvCar->stop();
    m_mvCar->play();
  }
  // The order matters: a hidden logo or a run on screen 2 keeps the button hidden even when an
  // account exists. While QID is still the text "null", neither showing nor hiding happens in the
  // last case, so the visibility set elsewhere stands.
  if (!m_imgTitleName->visible()) {
    _startbtn->setVisible(false);
  } else if (Assets::curScreen == 2) {
    _startbtn->setVisible(false);
  } else if (Assets::QID != "null") {
    _startbtn->setVisible(true);
  }
}

// The channel is stopped before its sound is released, and tweens and clips leave the default
// juggler, which outlives the title, before the members are cleared. Those null members are what
// onGameTick() and delayGameCenterBtVisible() test to recognise a title that is gone.
void MainMenu::destroy() {
  if (m_soundCH) m_soundCH->stop();
  m_soundCH = nullptr;
  Assets::releaseMainMenuSound();
  const auto& clock = engine::Juggler::defaultJuggler();
  if (m_imgTitleNameWhite) clock->killTweensOf(m_imgTitleNameWhite);
  if (m_imgTitleName) clock->killTweensOf(m_imgTitleName);
  // m_mvTips is not in this list because init() never puts it on the clock.
  for (const auto& clip : {connectGameCenter, m_mvCar, m_mvTitleCat, m_mvTitleCarbomb1})
    if (clip) {
      clip->removeEventListeners();
      clock->remove(clip.get());
    }
  // Removal by type also drops endCatFrame() and the Game::shakeScreen listener, in case the title
  // goes in the middle of the run-start scene.
  removeEventListeners(engine::Event::ENTER_FRAME);
  removeEventListeners(engine::Event::TOUCH);
  if (m_provisionWindow) {
    m_provisionWindow->destroy();
    m_provisionWindow->removeFromParent(true);
    m_provisionWindow = nullptr;
  }
  removeChildren(0, -1, true);
  _mainImage = m_imgTitleNameWhite = m_imgTitleName = m_imgBankName = m_imgCompanyName = nullptr;
  connectGameCenterText = connectGooglePlayText = nullptr;
  m_mvTips = connectGameCenter = m_mvCar = m_mvTitleCat = m_mvTitleCarbomb1 = nullptr;
  bt_webload = nullptr;
  _startbtn = _startGameCenter = _startGameCenterGooglePlay = _startGuestPlay = nullptr;
}

void MainMenu::mvCarComplete() {
  // Hidden and stopped, the car counts as idle again, so onGameTick() can send it on another
  // drive.
  m_mvCar->setVisible(false);
  m_mvCar->stop();
}

// ---------------------------------------------------------------------------------------------------
// Login choices

void MainMenu::loginButtons(bool visible) {
  show(_startGameCenter, visible);
  show(_startGameCenterGooglePlay, visible);
  show(_startGuestPlay, visible);
}

void MainMenu::button_GameCenterTrigger() {
  logInSocialNetwork();
  waitForSignIn(connectGameCenterText);
}

void MainMenu::button_GameCenterGooglePlayTrigger() {
  signInGameServices();
  waitForSignIn(connectGooglePlayText);
}

// Both sign-in buttons end here: the choices give way to the connecting text, and after
// SIGN_IN_RETRY_S one check decides whether they come back. The result of the sign-in itself is
// not awaited; the check looks only at the account id.
void MainMenu::waitForSignIn(const std::shared_ptr<engine::Image>& connecting) {
  LevelMgr::g_isGuestPlay = false;
  show(connecting, true);
  loginButtons(false);
  engine::Juggler::defaultJuggler()->delayedCall(SIGN_IN_RETRY_S, shared_from_this(),
                                                 [this] { delayGameCenterBtVisible(); });
}

void MainMenu::delayGameCenterBtVisible() {
  if (!_startGameCenter) return;  // the title went meanwhile
  // An id of six or more characters counts as signed in, so the choices stay hidden; with five or
  // fewer, or none, they return for another try.
  if (LevelMgr::g_UDID.size() >= 6) return;
  show(connectGameCenterText, false);
  show(connectGooglePlayText, false);
  loginButtons(true);
}

void MainMenu::button_GuestPlayTrigger() {
  show(_startbtn, true);
  loginButtons(false);
  // A guest account that is already saved keeps its id; a new one here would cut the player off
  // from the old one.
  if (LevelMgr::g_isSaveGuestPlay) return;
  LevelMgr::g_isSaveGuestPlay = true;
  // The random part comes from the system's secure source: no seed of the game's chance chooses an account.
  const std::string id = makeGuestId(engine::Clock::instance().wallTimeMs(), engine::secure::unit());
  // Once QID is no longer "null", onGameTick() shows the start button by itself whenever the logo
  // is visible.
  Assets::QID = id;
  LevelMgr::g_UDID = id;
  LevelMgr::g_guestUDID = id;
  // Comes last, after all three ids are assigned, so that the save does not run with the old ones.
  LocalSaveMgr::saveQID();
}

// ---------------------------------------------------------------------------------------------------
// The title tap

void MainMenu::handOverAndLogin(bool login) {
  // The hand-over comes before the login request is queued, and either step is skipped when its
  // object does not exist.
  if (auto game = Assets::myGame) game->button_mapbtnTrigger();
  if (login && Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_Login);
}

void MainMenu::onTouchMainMenu(engine::Event& e) {
  auto& touch = static_cast<engine::TouchEvent&>(e);
  if (!touch.getTouch(*this, engine::TouchPhase::Ended)) return;
  if (m_provisionWindow && m_provisionWindow->visible()) return;
  // The start button's visibility is the gate for the whole screen: while onGameTick() hides it,
  // taps anywhere on the title do nothing.
  if (!_startbtn || !_startbtn->visible()) return;
  // The title may go during the hand-over; keep it until the tap is handled.
  auto self = std::static_pointer_cast<MainMenu>(shared_from_this());
  const int32_t now = msClock();
  // Widened to 64 bits so that the difference of two clock readings cannot overflow.
  const int64_t since = static_cast<int64_t>(now) - buttonTime;
  // Hidden login choices mean an account is already chosen or a sign-in is pending; when they
  // show, the tap takes the shorter path below, with its own guard time.
  if (!_startGameCenter->visible()) {
    if (since <= TAP_GUARD_START_MS) return;
    if (FriendListMgr::g_completeMyProfileLoad == 1 || !Assets::isFisrtLogin) {
      // Read once, before the hand-over, so that both the choice here and the tutorial reset rest
      // on the state the tap found.
      const bool empty = profileStoreEmpty();
      if (empty) {
        renewSignIn();
        LevelMgr::m_tutorialClearState = 0;
      } else {
        Assets::g_isloginState = true;
        renewSignIn();
      }
      handOverAndLogin(true);
    } else if (LevelMgr::g_isSaveGuestPlay) {
      // A saved guest with a stored profile goes on without a login request; only an empty store
      // asks for one.
      handOverAndLogin(profileStoreEmpty());
    }
    // Set even when neither case applied, so such a tap also restarts the guard time; taps refused
    // by the guard do not.
    buttonTime = now;
    return;
  }
  if (since <= TAP_GUARD_SOCIAL_MS) return;
  if (profileStoreEmpty()) {
    logInSocialNetwork();
  } else {
    Assets::g_isloginState = true;
  }
  handOverAndLogin(true);
  buttonTime = now;
}

// ---------------------------------------------------------------------------------------------------
// The run-start scene

void MainMenu::playTitleCat() {
  // First step of the scene: the cat's COMPLETE leads to mvComplete(), a timed wait to
  // endCatFrame(), and the bomb's COMPLETE to bombComplete1(), which starts the run. mvComplete()
  // discards the cat, so a repeated call afterwards does nothing.
  if (!m_mvTitleCat) return;
  m_mvTitleCat->setVisible(true);
  m_mvTitleCat->addEventListener(engine::Event::COMPLETE, this, &MainMenu::mvComplete);
  m_mvTitleCat->stop();
  m_mvTitleCat->play();
}

void MainMenu::mvComplete() {
  if (m_mvTitleCat) {
    m_mvTitleCat->stop();
    m_mvTitleCat->setVisible(false);
    m_mvTitleCat->removeEventListeners();
    engine::Juggler::defaultJuggler()->remove(m_mvTitleCat.get());
    m_mvTitleCat->removeFromParent(true);
    m_mvTitleCat = nullptr;
  }
  // Start of the wait that endCatFrame() measures on each frame against CAT_TO_BOMB_MS.
  m_TitleCatFrameTime = msClock();
  Assets::playSound("siren");
  addEventListener(engine::Event::ENTER_FRAME, this, &MainMenu::endCatFrame);
}

void MainMenu::endCatFrame() {
  if (static_cast<int64_t>(msClock()) - m_TitleCatFrameTime <= CAT_TO_BOMB_MS) return;
  // Removed before the bomb starts; otherwise each later frame would start it again from the
  // beginning.
  removeEventListener(engine::Event::ENTER_FRAME, this, &MainMenu::endCatFrame);
  Assets::playSound("bombsd");
  if (!m_mvTitleCarbomb1) return;
  addChild(m_mvTitleCarbomb1);
  m_mvTitleCarbomb1->setVisible(true);
  m_mvTitleCarbomb1->addEventListener(engine::Event::COMPLETE, this, &MainMenu::bombComplete1);
  m_mvTitleCarbomb1->stop();
  m_mvTitleCarbomb1->play();
  // The shaking runs on this title's frame events, so it ends with the title, when destroy()
  // clears that event type.
  if (auto game = Assets::myGame) addEventListener(engine::Event::ENTER_FRAME, game.get(), &Game::shakeScreen);
}

void MainMenu::bombComplete1() {
  // Starting the run may release the title, so this reference keeps it alive until the handler
  // returns.
  auto self = std::static_pointer_cast<MainMenu>(shared_from_this());
  if (m_mvTitleCarbomb1)
    m_mvTitleCarbomb1->removeEventListener(engine::Event::COMPLETE, this, &MainMenu::bombComplete1);
  if (auto game = Assets::myGame) game->startGameScene();
}

}  // namespace fw
