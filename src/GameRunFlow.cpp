// The root controller's share of a run: the stage's figures and packs at launch, the start of play,
// the pause menu, and the teardown and rebuild of the menus when the run ends.
#include <functional>
#include <string>
#include <vector>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameBuyDiaWindow.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/tutorialScreen.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// Null-tolerant, so callers can pass screens and buttons that may not have been built yet, or are
// already gone.
void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

// A null channel is skipped: a sound that never played in this run has nothing to stop.
void stopChannel(const std::shared_ptr<engine::SoundChannel>& channel) {
  if (channel) channel->stop();
}

// A backdrop image of the far-background layer: centred on its own width, shown, not touchable.
std::shared_ptr<engine::Image> backdrop(InGame& screen, const std::string& texture) {
  auto image = std::make_shared<engine::Image>(Assets::mAssetMonMgr->getTexture(texture));
  // The pivot moves to half the width, so the image's x position refers to its middle and not to
  // its left edge.
  image->setPivotX(image->width() / 2);
  image->setVisible(true);
  image->setTouchable(false);
  screen.ground_backgroundLayer->addChild(image);
  return image;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The run's figures at launch

std::string Game::runMusicName() {
  // The endless check comes first, so the event stage and infinite mode keep their own music even
  // when the special line-up below is equipped.
  if (StageMgr::g_CurStageIdx == StageMgr::EVENT_STAGE_NUM || StageMgr::isInfiniteMode) return "infiniteBGM";
  // Car, pat, assistant and main driver must all match; one different id falls through to the
  // ordinary track.
  if (CarMgr::g_curCarID == 112 && PatStatMgr::g_curPatID == 410 && LevelMgr::g_curAsistCharID == 306 &&
      LevelMgr::g_curMainDriverID == 204)
    return "Brazil";
  return "BGM";
}

// The haul is the capacity plus r percent of it plus both hit-point figures, cut to a whole number
// and capped by the coins in the bank. With capacity 55, r 10, driver 3 and assistant 2 the sum is
// 65.5, so 65; a bank of 40 coins lowers that to 40.
int32_t Game::runHaul(int32_t capacity, double r, int32_t driverHp, int32_t assistHp, int32_t bankCoins) {
  const double L = capacity;
  const auto haul = static_cast<int32_t>(L + L * r / 100 + driverHp + assistHp);
  return bankCoins < haul ? bankCoins : haul;
}

// Outside endless play the key is the next multiple of ten strictly above the wave: wave 7 gives
// 10, wave 10 already gives 20, and wave 23 gives 30.
int32_t Game::monsterTableKey(int32_t wave, bool endless) {
  return endless ? StageMgr::EVENT_STAGE_NUM_LOAD : wave - wave % 10 + 10;
}

int32_t Game::backgroundLine(int32_t wave, bool endless) { return endless ? 21 : wave / 10 + 1; }

std::string Game::backgroundTextureName(int32_t line) { return (line < 10 ? "bg10" : "bg1") + std::to_string(line); }

// Loader callback that turns a finished monster load into a live run. Reports below 1 are ignored,
// and so is a finished load when the run screen no longer exists.
void Game::onCompleteLoadMonster(double progress) {
  if (progress < 1 || !screenInGame) return;
  // The type list is filled up with 1 to MAX_MON_CNT entries before the textures are made, then
  // emptied so the next launch starts from a clean list. A list that is already long enough is
  // left as it is.
  while (static_cast<int32_t>(Assets::vecCreateMonType.size()) < MonsterMgr::MAX_MON_CNT)
    Assets::vecCreateMonType.push_back(1);
  if (screenInGame->_monMgr) screenInGame->_monMgr->createTextureMonster(0);
  Assets::vecCreateMonType.clear();

  InGame& screen = *screenInGame;
  const bool endless = StageMgr::g_CurStageIdx == StageMgr::EVENT_STAGE_NUM || StageMgr::isInfiniteMode;
  if (!endless) {
    screen.ground_CurBackGroundImage =
        backdrop(screen, backgroundTextureName(backgroundLine(StageMgr::g_CurMonCreateLevel, false)));
    screen.ground_CurBackGroundImage->setBlendMode(engine::BlendMode::None);
  } else {
    // Endless play stacks four backdrops. They are added in this order, and the texture numbers
    // fall from 3 to 0 while the field numbers rise.
    screen.ground_CurBackGroundImage = backdrop(screen, "엔드리스 배경 3");
    screen.ground_CurBackGroundImage2 = backdrop(screen, "엔드리스 배경 2");
    screen.ground_CurBackGroundImage3 = backdrop(screen, "엔드리스 배경 1");
    screen.ground_CurBackGroundImage3->setAlpha(1);
    screen.ground_CurBackGroundImage4 = backdrop(screen, "엔드리스 배경 0");
    screen.ground_CurBackGroundImage4->setAlpha(1);
  }
  screen.ground_backgroundLayer->setVisible(true);

  screen.init();
  screen.onTurnelStartWhiteOverlap3();

  if (pauseButton) {
    pauseButton->setVisible(true);
    pauseButton->setEnabled(true);
    // pauseSetting takes this listener off and continueButtonTrigger puts it back. Leaving through
    // exitButtonTrigger does not, so a launch has to add it again.
    pauseButton->addEventListener(engine::Event::TRIGGERED, this, &Game::pauseButtonTrigger);
  }
  show(_uisreen, true);
  if (LevelMgr::m_tutorialClearState == 0) show(screenTutorial, true);
  screen.setVisible(true);
  screen.setPause(false);
  log("run live on stage " + std::to_string(StageMgr::g_CurStageIdx));
  std::vector<std::function<void()>> live;
  // The waiting callbacks are moved out before they run. Each runs once, and one that queues
  // another callback does not change the list being walked; the new one waits for the next launch.
  live.swap(whenRunLive_);
  for (auto& then : live) then();
}

// ---------------------------------------------------------------------------------------------------
// Return from a run

void Game::inGameDel() {
  // The channels are listed by address, so the loop reads the current pointers without copying
  // them. The map music is not among them; exitButtonTrigger stops that one.
  for (const auto* channel : {&Assets::soundCH, &Assets::soundCH2, &Assets::soundCH3, &Assets::soundCH4,
                              &Assets::sound_turnelEngine, &Assets::soundCH_HPwarning, &Assets::soundCH_EnemyMissile})
    stopChannel(*channel);
  show(Assets::inScreenUI, false);
  if (screenInGame) {
    screenInGame->visibleInGame(false);
    screenInGame->setPause(true);
  }
  Assets::releaseInGameSounds();
  if (LevelMgr::m_tutorialClearState == 0) show(screenTutorial, false);
  show(_uisreen, false);
  Assets::inGameTouchState = false;
  // What the run started and left running ends with it.
  StageMgr::endRun();
  // Callbacks still waiting for a launch that never finished are dropped here, or they would fire
  // in the next run.
  whenRunLive_.clear();
  setPauseScreen(false);
  show(pauseButton, false);
}

// Ends the run, then reloads the title-menu pack and picks what opens once it is loaded. The shop
// request wins over guest play: gotoShop opens the store even for a guest, a guest otherwise gets
// the main menu, and everyone else the upgrade shop.
void Game::initStore(bool gotoShop) {
  inGameDel();
  // The load can outlast the controller, so the callback holds only a weak reference and does
  // nothing once Game is gone. shared_from_this needs Game to be owned by a shared_ptr already.
  std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
  void (Game::*completion)(double) = &Game::onChangeSceneTitlemenuLoadUpgrade;
  if (gotoShop) {
    Assets::curScreen = 4;
    completion = &Game::onChangeSceneTitlemenuLoadStore;
  } else if (LevelMgr::g_isGuestPlay) {
    completion = &Game::onChangeSceneTitlemenuLoadMainMenu;
  }
  Assets::mAssetTitleMenuMgr->dispose();
  Assets::prepareStoreSound(true);
  // The chosen handler receives every progress report; the store and upgrade handlers act only
  // when the ratio reaches 1.
  Assets::mAssetTitleMenuMgr->loadQueue([weak, completion](double ratio) {
    if (auto game = weak.lock()) ((*game).*completion)(ratio);
  });
  engine::Runtime::instance().gc();
}

void Game::randomStoreMusicPlay() {
  // A draw above 0.5 picks the first track, and exactly 0.5 or less the second. The channel is
  // kept so that exitButtonTrigger can stop the music later.
  const char* name = engine::Random::instance().next() > 0.5 ? "mapmusic" : "mapmusic2";
  if (auto music = Assets::getSound(name)) Assets::soundCH_Mapmusic = music->play(0, 999999);
}

void Game::onChangeSceneTitlemenuLoadStore(double ratio) {
  if (ratio < 1) return;
  // The menus are created before the members below are read; those that are still null after that
  // are skipped one by one.
  createTitlemenu();
  randomStoreMusicPlay();
  if (storeMenu) {
    storeMenu->initSkill();
    storeMenu->updatePriceText();
    storeMenu->addLayer();
  }
  if (screenMap) {
    screenMap->setVisible(true);
    screenMap->init();
  }
  if (screenCashWindow) {
    screenCashWindow->setVisible(true);
    screenCashWindow->updatePriceText();
  }
}

void Game::onChangeSceneTitlemenuLoadUpgrade(double ratio) {
  if (ratio < 1) return;
  createTitlemenu();
  randomStoreMusicPlay();
  if (upgradeShop) {
    upgradeShop->setVisible(true);
    // The post-stage bonus wheel; the roulette screen builds it.
    upgradeShop->initShopCircle(5);
  }
  if (Assets::inStore) Assets::inStore->initSkill();
  if (screenCashWindow) {
    screenCashWindow->setVisible(true);
    screenCashWindow->updatePriceText();
  }
}

void Game::tutorialEndFade() {
  // The fade calls initStore once the white is full.
  if (screenInGame) screenInGame->onTurnelStartWhiteOverlap4();
}

// ---------------------------------------------------------------------------------------------------
// Pause menu

void Game::setVisiblePauseBT(bool value) { show(pauseButton, value); }

// Changes only whether the button reacts, not whether it is seen; setVisiblePauseBT handles the
// other half.
void Game::enablePauseBt(bool val) {
  if (pauseButton) pauseButton->setEnabled(val);
}

void Game::pauseButtonTrigger() { pauseSetting(); }

// Stops or restarts the four jugglers that drive the run's timed movement. pauseSetting and the
// two ways out of the menu must call it in pairs, or the run stays frozen after the menu closes.
void Game::setRunClocksPaused(bool paused) {
  for (const auto* clock :
       {&Assets::LapTimeJuggler, &Assets::itemJuggler, &Assets::enenmyGranadeJuggler, &Assets::backgroundJuggler}) {
    if (!*clock) continue;
    if (paused)
      (*clock)->pause();
    else
      (*clock)->start();
  }
}

void Game::pauseSetting() {
  // The menu does not open over the continue or diamond pop-up, nor for a player who is dead or
  // out of hit points.
  if (InGameContinuePlayWindow::g_PopupState || InGameBuyDiaWindow::g_PopupState) return;
  if (LevelMgr::g_isDie || LevelMgr::m_PlayerHp <= 0) return;
  // While the menu is open the pause button must not fire again, since a second pass would attach
  // the menu's listeners once more.
  if (pauseButton) pauseButton->removeEventListener(engine::Event::TRIGGERED, this, &Game::pauseButtonTrigger);
  // The look is fixed at opening time. setPauseScreen reads this member and not the tunnel flag,
  // so the panel matches the buttons wired below even if the tunnel state changes meanwhile.
  pauseDarkLook_ = LevelMgr::m_turnelInAllBlack;
  const auto& resume = pauseDarkLook_ ? white_continue_bt : continue_button;
  const auto& leave = pauseDarkLook_ ? white_exit_button : exit_button;
  resume->addEventListener(engine::Event::TRIGGERED, this, &Game::continueButtonTrigger);
  leave->addEventListener(engine::Event::TRIGGERED, this, &Game::exitButtonTrigger);
  if (engine::Stage* framework = stage()) {
    framework->addChild(resume);
    framework->addChild(leave);
  }
  resume->setVisible(true);
  leave->setVisible(true);
  setPauseScreen(true);
  setRunClocksPaused(true);
}

// Opening shows only the set that fits pauseDarkLook_; closing hides both sets, so it works
// without knowing which one was open.
void Game::setPauseScreen(bool val) {
  Assets::setPauseState(val);
  if (val) {
    if (pauseDarkLook_) {
      show(white_pause_screen, true);
      show(white_continue_bt, true);
      show(white_exit_button, true);
    } else {
      show(exit_button, true);
      show(continue_button, true);
      show(pause_screen, true);
    }
    return;
  }
  hidePauseDisplay();
}

void Game::hidePauseDisplay() {
  show(pause_screen, false);
  show(white_pause_screen, false);
  for (const auto& b : {continue_button, exit_button, white_continue_bt, white_exit_button}) show(b, false);
}

namespace {

// Each button had at most one of the two handlers, depending on its role, so both are removed and
// the same helper serves all four.
void takeOffStage(Game& game, const std::shared_ptr<engine::Button>& button) {
  if (!button) return;
  button->removeEventListener(engine::Event::TRIGGERED, &game, &Game::continueButtonTrigger);
  button->removeEventListener(engine::Event::TRIGGERED, &game, &Game::exitButtonTrigger);
  button->removeFromParent();
}

}  // namespace

void Game::continueButtonTrigger() {
  // A dead player cannot resume. When only the hit points are gone, the menu and the pause button
  // are hidden but the clocks are not restarted.
  if (LevelMgr::g_isDie) return;
  if (LevelMgr::m_PlayerHp <= 0) {
    hidePauseDisplay();
    show(pauseButton, false);
    return;
  }
  // From here on pauseSetting is undone: menu buttons off the stage, pause listener back, panel
  // hidden, clocks running.
  for (const auto& b : {continue_button, exit_button, white_continue_bt, white_exit_button}) takeOffStage(*this, b);
  if (pauseButton) pauseButton->addEventListener(engine::Event::TRIGGERED, this, &Game::pauseButtonTrigger);
  setPauseScreen(false);
  setRunClocksPaused(false);
}

// Leaves the run from the pause menu, and also on request of the socket shell's exitRun hook, so
// it cannot assume that the menu is open.
void Game::exitButtonTrigger() {
  for (const auto& b : {continue_button, exit_button, white_continue_bt, white_exit_button}) takeOffStage(*this, b);
  setRunClocksPaused(false);
  setPauseScreen(false);
  show(pauseButton, false);
  for (const auto* channel :
       {&Assets::soundCH, &Assets::soundCH2, &Assets::soundCH3, &Assets::soundCH4, &Assets::soundCH_Mapmusic})
    stopChannel(*channel);
  if (LevelMgr::m_tutorialClearState != 0) {
    // A stage whose clear has begun (the pause opened before its tunnel went dark) is booked as
    // cleared; the clear's white fade, still rising, then ends with the run.
    const bool cleared = LevelMgr::g_isStageClear && !LevelMgr::g_isDie;
    // Outside the tutorial the run screen closes the run. Without that screen, the server is still
    // told that the game is over.
    if (screenInGame)
      screenInGame->handOverRun(cleared,
                                cleared ? "left from the pause menu, stage clear" : "left from the pause menu");
    else if (_socketMgr)
      _socketMgr->SendGameOver(0);
    return;
  }
  if (screenTutorial) screenTutorial->init();
  LevelMgr::g_isAutoPlay = true;
  // A guest goes straight back through initStore, which picks the main menu for guests. The
  // tutorial state is neither changed nor saved on this path.
  if (LevelMgr::g_isGuestPlay) {
    initStore(false);
    return;
  }
  // The state is set before saveTutorialState so that the new value is what gets stored. The white
  // fade started below then leads to initStore.
  LevelMgr::m_tutorialClearState = 1;
  LevelMgr::saveTutorialState();
  LevelMgr::m_tutoNoSpawnMonState = true;
  tutorialEndFade();
  LevelMgr::m_tutorialBuyOneChance = 1;
  if (_socketMgr) _socketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
  button_TutorialRewardWindowTrigger();
}

}  // namespace fw
