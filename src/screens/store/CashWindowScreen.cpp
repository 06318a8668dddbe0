/*
 * Draws the strip with the wallet and the car keys, moves the player between garage, map and shop,
 * and launches the run. Its parts are built when it first reaches the stage, and the refresh
 * methods do nothing until built_ is set. Assets::curScreen (3 garage, 4 map, 5 shop) selects the
 * buttons, while the key pictures are redrawn from the slots in LevelMgr::g_vecCarKey. A launch
 * goes from button_playTrigger through runLaunch and checkGameTicket, which claims it, to
 * frameGamestart, which waits, spends the key, saves and starts the game.
 */
#include "screens/store/CashWindowScreen.h"

#include "screens/store/BuyWindow.h"

#include <algorithm>

#include "AchievementMgr.h"
#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "screens/ExitWindow.h"
#include "screens/MainMenu.h"
#include "screens/Map/MapScreen.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/Store.h"
#include "screens/store/StoreCash/StoreCashButton.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/gachaShop.h"
#include "screens/store/timerecord/timeSprite.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"
#include "struct/STRUCT_STAGE_LOCK_TABLE.h"

namespace fw {

namespace {

int32_t msClock() { return engine::Clock::instance().nowMsInt(); }

// Ignores null, so callers can pass screens that may not exist at the moment.
void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

// A slot holding this value is a gold key; 0 is an empty slot and any other value an ordinary key.
constexpr int32_t GOLD_KEY = 50;
constexpr float KEY_STEP = 28;

std::shared_ptr<engine::Image> titleImage(const char* name, float x, float y) {
  auto image = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
  image->setX(x);
  image->setY(y);
  // With touch off, a picture lying over a button, such as the new-message mark, does not take its
  // taps.
  image->setTouchable(false);
  return image;
}

std::shared_ptr<engine::TextField> barText(float x, float y, float w) {
  auto text = std::make_shared<engine::TextField>(w, 28, "0", Assets::getFont2()->name(), 24);
  text->setHAlign(engine::HAlign::Left);
  // A long number shrinks to its box rather than run into the next part.
  text->setAutoScale(true);
  text->setX(x);
  text->setY(y);
  text->setTouchable(false);
  return text;
}

}  // namespace

std::shared_ptr<CashWindowScreen> CashWindowScreen::create() {
  auto bar = std::make_shared<CashWindowScreen>();
  // Registered here and not in the constructor, because the shared pointer exists only once
  // construction is over. destroy() clears the registration.
  Assets::inCashWindow = bar;
  return bar;
}

CashWindowScreen::CashWindowScreen() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &CashWindowScreen::onAddedToStage);
}

CashWindowScreen::~CashWindowScreen() = default;

void CashWindowScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &CashWindowScreen::onAddedToStage);
  if (built_) return;
  // Set before build(), which ends in updateGameTicket(); that method returns at once while built_
  // is false.
  built_ = true;
  build();
  updatePriceText();
}

void CashWindowScreen::build() {
  const auto& pack = Assets::mAssetTitleMenuMgr;
  const auto& global = Assets::mAssetsGlobal;
  const float y0 = STRIP_Y;

  // The strip leaves its top left corner to the screens' own button there (the garage's shop
  // button, the roulettes' and the shop's exits): the wallet row starts right of it, the key row
  // runs the whole width below it with next and Start at its right end.
  img_bottomCashLayout = titleImage("상점-하단 레이아웃", 0, y0);
  addChild(img_bottomCashLayout);
  img_cashSymbol = titleImage("상점 결재 코인 아이콘", 86, y0 + 6);
  price_myMoney = barText(116, y0 + 6, 96);
  img_diamondSym = titleImage("icon_diamond", 214, y0 + 6);
  price_diamond = barText(244, y0 + 6, 70);
  for (const std::shared_ptr<engine::DisplayObject>& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           img_cashSymbol, price_myMoney, img_diamondSym, price_diamond})
    addChild(o);

  // The key row runs right to left: slot 0, the key the next run spends, stands beside key "+".
  const float keyY = y0 + 50;
  const float slot0X = 172;
  // Slots 1 to 4 stand at x = 144, 116, 88 and 60. Each place holds an ordinary and a gold picture
  // on top of each other, and updateGameTicket shows at most one of them.
  for (size_t i = 0; i < 4; ++i) {
    const float x = slot0X - KEY_STEP * static_cast<float>(i + 1);
    img_game_ticket[i] = titleImage("car key ", x, keyY);
    img_gold_key[i] = titleImage("여분 골드 자동차 열쇠", x, keyY);
    img_game_ticket[i]->setVisible(false);
    img_gold_key[i]->setVisible(false);
    addChild(img_game_ticket[i]);
    addChild(img_gold_key[i]);
  }
  auto keyClip = [&](const char* prefix) {
    auto clip = std::make_shared<engine::MovieClip>(pack->getTextures(prefix), 30);
    // The last frame lasts a full second, which gives keyClipFrame time to find the clip still
    // playing there and pause it. The test keeps an empty clip from being asked for frame -1.
    if (clip->numFrames() > 0) clip->setFrameDuration(clip->numFrames() - 1, 1.0);
    clip->setLoop(false);
    clip->setX(slot0X);
    clip->setY(keyY);
    clip->setTouchable(false);
    clip->setVisible(false);
    clip->stop();
    // The juggler advances the clip's time, and it keeps its hold on the clip until destroy()
    // takes it out.
    engine::Juggler::defaultJuggler()->add(clip);
    addChild(clip);
    return clip;
  };
  mv_game_ticket = keyClip("자동차 열쇠");
  mv_gold_Key = keyClip("골드 자동차 열쇠");

  bt_keyPlus = std::make_shared<engine::Button>(pack->getTexture("열쇠플러스버튼"));
  bt_keyPlus->setX(slot0X + KEY_STEP + 2);
  bt_keyPlus->setY(keyY);
  bt_keyPlus->setName("keyPlus");
  bt_keyPlus->addEventListener(engine::Event::TRIGGERED, this, &CashWindowScreen::button_keyPlusTrigger);
  addChild(bt_keyPlus);
  // The count starts at 172 + 56 + 4 = 232 and is 22 wide, so it ends at 254, just where next and
  // Start begin.
  extraKeyCnt = barText(slot0X + 2 * KEY_STEP + 4, keyY, 22);
  extraKeyCnt->setVisible(false);
  addChild(extraKeyCnt);

  KeyTimeInfo = std::make_shared<timeSprite>();
  KeyTimeInfo->setX(6);
  KeyTimeInfo->setY(keyY + 2);
  addChild(KeyTimeInfo);

  // Prev and the notice button share the left end above the strip, next and Start the key row's
  // right end.
  auto place = [this](const std::shared_ptr<engine::Button>& b, float x, float y, const char* name,
                      void (CashWindowScreen::*action)()) {
    b->setX(x);
    b->setY(y);
    b->setName(name);
    b->addEventListener(engine::Event::TRIGGERED, this, action);
  };
  bt_prevBt =
      std::make_shared<engine::Button>(global->getTexture("이전 버튼2up"), "", global->getTexture("이전 버튼2down"));
  place(bt_prevBt, 4, PREV_Y, "prevBt", &CashWindowScreen::button_prevTrigger);
  bt_GameCenter = std::make_shared<engine::Button>(pack->getTexture("Qportalhub"));
  place(bt_GameCenter, 4, y0 - 46, "noticeBt", &CashWindowScreen::button_noticeTrigger);
  // The mark's position is relative to the notice button, its parent, so it moves and hides with
  // it. Under another locale or in a saved guest game it is created but never attached, which lets
  // updatePriceText set its visibility without a test.
  img_newMsgCnt = titleImage("게임센터 뉴마크", 44, -6);
  img_newMsgCnt->setVisible(false);
  if (Assets::g_strGlobalLocale == "ko-KR" && !LevelMgr::g_isSaveGuestPlay) bt_GameCenter->addChild(img_newMsgCnt);
  bt_gameplay = std::make_shared<engine::MovieButton>(global->getTextures("다음 버튼"));
  place(bt_gameplay, 254, keyY - 8, "nextBt", &CashWindowScreen::button_playTrigger);
  // Start stands on the same spot as next, and init() shows at most one of them. Both run
  // button_playTrigger, which tells them apart by the current screen.
  bt_goBt = std::make_shared<engine::MovieButton>(global->getTextures("Start_button_down"));
  place(bt_goBt, 254, keyY - 8, "startBt", &CashWindowScreen::button_playTrigger);
  for (const std::shared_ptr<engine::DisplayObject>& b :
       std::initializer_list<std::shared_ptr<engine::DisplayObject>>{bt_prevBt, bt_GameCenter, bt_gameplay, bt_goBt}) {
    // Hidden until init() picks the set that belongs to the current screen.
    b->setVisible(false);
    addChild(b);
  }

  // The cash window, hidden: nothing in the game opens it.
  img_buyWindow = titleImage("상점 결재 창", 20, 120);
  img_buyWindow->setVisible(false);
  addChild(img_buyWindow);
  for (size_t i = 0; i < storeCashButton.size(); ++i) {
    storeCashButton[i] = std::make_shared<StoreCashButton>();
    storeCashButton[i]->setX(95);
    storeCashButton[i]->setY(170 + 60 * static_cast<float>(i));
    storeCashButton[i]->setVisible(false);
    addChild(storeCashButton[i]);
  }
  bt_cashCancel = std::make_shared<engine::Button>(pack->getTexture("상점 결재OX-X"));
  bt_cashCancel->setX(140);
  bt_cashCancel->setY(386);
  bt_cashCancel->setVisible(false);
  bt_cashCancel->addEventListener(engine::Event::TRIGGERED, this, &CashWindowScreen::button_cashCancelTrigger);
  addChild(bt_cashCancel);

  updateGameTicket();
}

// ---------------------------------------------------------------------------------------------------
// Layout and refresh

void CashWindowScreen::init() {
  if (!built_) return;
  const bool notice = Assets::g_noticeKind != 0;
  // Another screen number leaves the buttons as they were and also skips enabling key "+" below.
  switch (Assets::curScreen) {
    case 3:
      show(bt_prevBt, false);
      show(bt_gameplay, true);
      show(bt_goBt, false);
      show(bt_GameCenter, notice);
      break;
    case 4:
      show(bt_prevBt, true);
      show(bt_gameplay, false);
      show(bt_goBt, true);
      show(bt_GameCenter, false);
      break;
    case 5:
      show(bt_prevBt, false);
      show(bt_gameplay, false);
      show(bt_goBt, false);
      show(bt_GameCenter, notice);
      break;
    default:
      return;
  }
  bt_keyPlus->setEnabled(true);
}

void CashWindowScreen::refreshForScreen() {
  // Refreshes the layout and the keys but not the wallet; after a change of money or diamonds
  // updatePriceText() has to be called as well.
  init();
  updateGameTicket();
}

void CashWindowScreen::updatePriceText() {
  if (!built_) return;
  // Next waits while the garage's first-login invitation window shows.
  bt_gameplay->setEnabled(!(Assets::inStore && Assets::inStore->inviteChance));
  // Runs before the wallet is read, so the texts show the balances as they stand after the check.
  AchievementMgr::checkAchievement();
  price_myMoney->setText(std::to_string(LevelMgr::g_CashMoney));
  price_diamond->setText(std::to_string(LevelMgr::g_Diamond));

  // Start follows the chosen stage, so this method must also run when the choice changes, not only
  // when the wallet does.
  bt_goBt->setEnabled(StageMgr::canStartStage(StageMgr::g_CurStageIdx));

  img_newMsgCnt->setVisible(Assets::g_NewMsgCnt != 0);
  // The count of extra keys is hidden at zero, so its old text can stay.
  extraKeyCnt->setVisible(LevelMgr::g_extraKeyCnt != 0);
  if (LevelMgr::g_extraKeyCnt != 0) extraKeyCnt->setText(std::to_string(LevelMgr::g_extraKeyCnt));
}

void CashWindowScreen::enabledPlayBt(bool val) {
  // Tests the pointer, so it can be called before build() or after destroy(). The setting lasts
  // until updatePriceText() works out next's state again.
  if (bt_gameplay) bt_gameplay->setEnabled(val);
}

bool CashWindowScreen::cashWindowShown() const { return img_buyWindow && img_buyWindow->visible(); }

// Returns true only when this call opened the window. Closing it, finding it already open and
// calling before the bar is built all give false.
bool CashWindowScreen::onCashBuyWindow(bool val) {
  if (!built_) return false;
  if (val && cashWindowShown()) return false;
  img_buyWindow->setVisible(val);
  bt_cashCancel->setVisible(val);
  for (const auto& b : storeCashButton) b->setVisible(val);
  return val;
}

void CashWindowScreen::button_cashCancelTrigger() {
  Assets::playSound("buyCancel");
  onCashBuyWindow(false);
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void CashWindowScreen::button_prevTrigger() {
  // Prev leads back from the map to the garage and does nothing on other screens.
  if (cashWindowShown() || Assets::curScreen != 4) return;
  Assets::playSound("buySelect");
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  // The stage lock window belongs to the map, so it is torn down on the way out rather than left
  // standing over the garage.
  if (auto game = Assets::myGame; game && game->stageLockWindow) {
    game->stageLockWindow->setVisible(false);
    game->stageLockWindow->destroy();
    game->stageLockWindow->removeFromParent();
    game->stageLockWindow = nullptr;
  }
  if (Assets::inStore) {
    Assets::inStore->setVisible(true);
    Assets::inStore->addLayer();
  }
  // Comes after the screens were switched, because init() chooses the buttons by
  // Assets::curScreen.
  refreshForScreen();
}

void CashWindowScreen::button_playTrigger() {
  if (cashWindowShown() || !Assets::myGame) return;
  if (Assets::curScreen == 3) {
    // A second tap during the switch must not start it again. updatePriceText() turns next back
    // on.
    bt_gameplay->setEnabled(false);
    bt_keyPlus->setEnabled(false);
    Assets::playSound("buySelect");
    show(Assets::inStore, false);
    // Key "+" stays off until the loaded map sets the bar's layout for its screen.
    if (Assets::inMap) {
      Assets::inMap->setVisible(true);
      Assets::inMap->init();
    }
    // The roulette wheel's reward pop-up goes with the garage.
    if (Assets::inUpgradeShop && Assets::inUpgradeShop->_shopCircle) {
      // The popup is bound by reference, so setting it to null clears the wheel's own pointer and
      // not a copy.
      if (auto& popup = Assets::inUpgradeShop->_shopCircle->m_popWindowRewardGacha) {
        popup->removeFromParent(true);
        popup->destroy();
        popup = nullptr;
      }
    }
    if (auto rank = WorldRankWindow::g_pWorldRank) rank->destroy();
    ItemExplainWindow::closeOpen();
  } else if (Assets::curScreen == 4) {
    runLaunch();
  }
}

void CashWindowScreen::button_keyPlusTrigger() {
  // Key "+" is refused in guest play and waits while the shop's purchase confirmation shows.
  if (LevelMgr::g_isGuestPlay) return;
  if (Assets::inShop && Assets::inShop->checkBuyWindow && Assets::inShop->checkBuyWindow->visible()) return;
  // The tap can come from several screens, so all of them are hidden without asking which one is
  // showing.
  show(Assets::inStore, false);
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  show(Assets::inUpgradeShop, false);
  Assets::playSound("buySelect");
  if (Assets::inShop) {
    Assets::inShop->setVisible(true);
    Assets::inShop->init();
    // The page with the keys is chosen after init(), so that nothing init() sets can replace the
    // choice.
    Assets::inShop->onTriggerShopPage(4, SHOP_KEYS_OFFSET);
  }
  refreshForScreen();
}

void CashWindowScreen::button_noticeTrigger() {
  if (cashWindowShown()) return;
  Assets::playSound("buySelect");
}

// ---------------------------------------------------------------------------------------------------
// The run launch

void CashWindowScreen::runLaunch() {
  // -1 means that no stage is chosen.
  if (StageMgr::g_CurStageIdx == -1) return;
  // More than a test: on success it marks the launch as under way and starts the key's animation.
  // On failure the window for buying keys opens instead.
  if (!checkGameTicket()) {
    Assets::myGame->button_BuytoKeyWindowTrigger();
    return;
  }
  if (Assets::inShop) Assets::inShop->enabledRulletBt(false);
  if (auto rank = WorldRankWindow::g_pWorldRank) rank->destroy();
  // The open message window goes without being hidden first.
  if (auto open = ExitWindow::g_ExitWindow) {
    open->removeFromParent();
    open->destroy();
  }
  // During the wait the player must not leave the map, open the shop or launch a second time.
  bt_goBt->setEnabled(false);
  bt_prevBt->setEnabled(false);
  bt_keyPlus->setEnabled(false);
  // The key's animation plays during the wait that starts here. The key itself is spent only when
  // the wait ends, in frameGamestart.
  _gameTicketStartTime = msClock();
  addEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::frameGamestart);
}

void CashWindowScreen::frameGamestart() {
  // Widening to 64 bits before the subtraction keeps the difference from overflowing. The launch
  // goes on in the first frame that is more than LAUNCH_WAIT_MS after the start.
  if (static_cast<int64_t>(msClock()) - _gameTicketStartTime <= LAUNCH_WAIT_MS) return;
  // Keeps the bar alive to the end of this handler, even if the menu or game calls below let go of
  // the last other reference.
  auto self = std::static_pointer_cast<CashWindowScreen>(shared_from_this());
  bt_goBt->setEnabled(true);
  bt_keyPlus->setEnabled(true);
  // Removed before the launch work, so that it runs once and not again on the next frame.
  removeEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::frameGamestart);
  // Releases the claim made by checkGameTicket, which would otherwise refuse the next launch.
  LevelMgr::g_usingGameTicket = false;

  // The key is spent before the save and before the server is told, so both come after the change.
  useGameTicket();
  LocalSaveMgr::saveAllData();
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_SaveKey);

  setVisible(false);
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  show(Assets::inStore, false);
  show(Assets::inShop, false);
  // Nothing of the shop rides into the run.
  ItemExplainWindow::closeOpen();
  if (Assets::soundCH_Mapmusic) Assets::soundCH_Mapmusic->stop();
  Assets::releaseStoreSound();

  if (auto title = Assets::inScreenMainMenu) {
    title->destroy();
    title->loadImage();
  }
  if (auto game = Assets::myGame) {
    game->initScreenMainMenu(true);
    game->button_startbtnTrigger();
  }
}

// ---------------------------------------------------------------------------------------------------
// Car keys

void CashWindowScreen::chargeGameTicket() { LocalSaveMgr::chargeGameTicket(); }

void CashWindowScreen::useGameTicket() {
  auto& slots = LevelMgr::g_vecCarKey;
  // Pads a short list with empty slots, so that reading slot 0 and turning the list by one place
  // are valid.
  slots.resize(LevelMgr::MAX_VISIBLE_KEY, 0);
  // Slot 0 is read before the list moves; its value is recorded as the kind of key last used.
  const int32_t spent = slots[0];
  if (LevelMgr::g_extraKeyCnt < 0) LevelMgr::g_extraKeyCnt = 0;
  if (LevelMgr::g_extraKeyCnt > 0) {
    // An extra key goes; the slots keep their keys and only turn by one place.
    --LevelMgr::g_extraKeyCnt;
    // With five slots, 50 1 1 1 1 becomes 1 1 1 1 50: the front key goes to the back and none is
    // lost, as the extra key paid for the run.
    std::rotate(slots.begin(), slots.begin() + 1, slots.end());
    LevelMgr::g_lastKeyUseNum = spent;
    // When the slots are all empty, the extra keys left over are turned into slot keys, up to
    // MAX_VISIBLE_KEY. With two left and room for both, it charges twice and leaves no extras.
    if (std::all_of(slots.begin(), slots.end(), [](int32_t v) { return v == 0; })) {
      const int32_t n = std::min(LevelMgr::g_extraKeyCnt, LevelMgr::MAX_VISIBLE_KEY);
      for (int32_t i = 0; i < n; ++i) chargeGameTicket();
      LevelMgr::g_extraKeyCnt -= n;
    }
  } else if (LevelMgr::g_basicKeyPlayCnt > 0) {
    // Here the front key itself is used up and the rest move forward: 50 1 1 0 0 becomes 1 1 0 0
    // 0, and the basic count drops by one to match.
    --LevelMgr::g_basicKeyPlayCnt;
    slots.erase(slots.begin());
    slots.push_back(0);
    LevelMgr::g_lastKeyUseNum = spent;
  } else {
    // Nothing was spent, yet the notice, the redraw and the saves below still run.
    log("useGameTicket:no key.");
  }
  scheduleDailyNotice();
  updateGameTicket();
  updatePriceText();
  LocalSaveMgr::saveKeyData();
  LocalSaveMgr::saveKeyTime();
}

void CashWindowScreen::scheduleDailyNotice() {
  if (!Assets::pushNotice) return;
  const std::tm now = engine::Clock::instance().localTime();
  // pushDate holds the day of the month of the last scheduling, so further keys spent on that day
  // leave the notice as it is.
  if (static_cast<double>(now.tm_mday) == Assets::pushDate) return;
  Assets::pushDate = now.tm_mday;
  const int32_t h = now.tm_hour;
  // Hours until 13 o'clock, on the next day once that hour is past; an hour is taken off below. A
  // spend at 9:00 gives 4 hours, so 10800 s and a notice at 12:00. At 20:00 it gives 17 hours, so
  // 57600 s and 12:00 the next day. Minutes carry over, so 9:30 leads to 12:30.
  const int32_t hours = 13 - h + (h > 13 ? 24 : 0);
  // A spend in the 13 o'clock hour gives -3600 s; the notification service takes a delay below
  // zero as the same time on the next day.
  if (auto game = Assets::myGame) {
    // Earlier notices are cancelled first, so that the new one replaces them instead of adding to
    // them.
    game->cancelNotificationAll();
    game->cancelNotification(0);
    game->sendNotification2(hours * 3600 - 3600, 1);
  }
  LocalSaveMgr::saveSoundMute();
}

bool CashWindowScreen::checkGameTicket() {
  if (LevelMgr::g_basicKeyPlayCnt <= 0) return false;
  // The flag stays set from here until frameGamestart clears it, which keeps a second launch from
  // being claimed during the wait.
  if (LevelMgr::g_usingGameTicket) return false;
  LevelMgr::g_usingGameTicket = true;
  std::shared_ptr<engine::MovieClip> clip;
  // The kind of key is read from whichever clip is visible, so updateGameTicket() must have run
  // since the slots last changed.
  if (mv_game_ticket && mv_game_ticket->visible()) {
    clip = mv_game_ticket;
    LevelMgr::g_goldKeyStage = false;
  } else if (mv_gold_Key && mv_gold_Key->visible()) {
    clip = mv_gold_Key;
    LevelMgr::g_goldKeyStage = true;
  }
  if (clip) {
    // stop() takes the clip back to its start; play() alone would go on from the frame where
    // keyClipFrame paused it.
    clip->stop();
    clip->play();
    Assets::playSound("gameticket");
    removeEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::keyClipFrame);
    addEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::keyClipFrame);
  }
  return true;
}

void CashWindowScreen::keyClipFrame() {
  for (const auto& clip : {mv_game_ticket, mv_gold_Key}) {
    // Holds the clip on its last frame and unhooks this handler, so the finished key stays in view
    // until updateGameTicket() resets it.
    if (clip && clip->isPlaying() && clip->currentFrame() >= clip->numFrames() - 1) {
      clip->pause();
      removeEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::keyClipFrame);
    }
  }
}

void CashWindowScreen::updateGameTicket() {
  if (!built_) return;
  auto& slots = LevelMgr::g_vecCarKey;
  // A list shorter than the five drawn places reads as empty slots beyond its end.
  auto slot = [&slots](size_t i) { return i < slots.size() ? slots[i] : 0; };
  for (size_t i = 0; i < 4; ++i) {
    // Picture i shows slot i + 1, because slot 0 is drawn by the clips. With slots 50, 1, 0 the
    // gold clip shows, then one ordinary key at x = 144, and the other places stay blank.
    const int32_t v = slot(i + 1);
    img_gold_key[i]->setVisible(v == GOLD_KEY);
    img_game_ticket[i]->setVisible(v != 0 && v != GOLD_KEY);
  }
  const int32_t first = slot(0);
  // A redraw may cut an animation short, so its frame handler goes before both clips are reset.
  removeEventListener(engine::Event::ENTER_FRAME, this, &CashWindowScreen::keyClipFrame);
  mv_game_ticket->stop();
  mv_gold_Key->stop();
  mv_gold_Key->setVisible(first == GOLD_KEY);
  mv_game_ticket->setVisible(first != 0 && first != GOLD_KEY);
  // The old listener is taken off before it is added, so repeated redraws do not stack up several.
  KeyTimeInfo->delFlowTimeListener();
  KeyTimeInfo->addFlowTimeListener();
}

// ---------------------------------------------------------------------------------------------------

void CashWindowScreen::destroy() {
  removeEventListeners(engine::Event::ENTER_FRAME);
  const auto& clock = engine::Juggler::defaultJuggler();
  for (const auto& clip : {mv_game_ticket, mv_gold_Key}) {
    if (!clip) continue;
    clip->stop();
    // The juggler holds its own reference and would go on advancing a clip that has left the bar.
    clock->remove(clip.get());
  }
  if (KeyTimeInfo) KeyTimeInfo->destroy();
  for (const auto& b : storeCashButton)
    if (b) b->destroy();
  // A box screen open on the bar goes with it.
  if (auto boxes = Assets::inGachaShop; boxes && boxes->parent() == this) boxes->destroy();
  removeChildren(0, -1, true);
  // The pointers are cleared so that cashWindowShown() and enabledPlayBt(), which test them, do
  // not reach disposed parts. Clearing built_ below stops the refresh methods in the same way.
  img_bottomCashLayout = img_cashSymbol = img_diamondSym = img_newMsgCnt = img_buyWindow = nullptr;
  price_myMoney = price_diamond = extraKeyCnt = nullptr;
  mv_game_ticket = mv_gold_Key = nullptr;
  img_game_ticket = {};
  img_gold_key = {};
  KeyTimeInfo = nullptr;
  bt_keyPlus = bt_prevBt = bt_GameCenter = bt_cashCancel = nullptr;
  bt_gameplay = bt_goBt = nullptr;
  storeCashButton = {};
  built_ = false;
  removeFromParent();
  // A newer bar may already be registered, so the entry is cleared only if it is this one.
  if (Assets::inCashWindow.get() == this) Assets::inCashWindow = nullptr;
}

}  // namespace fw
