/*
 * Offers a continue and carries out the player's choice. The window pauses the run as soon as it
 * is built on the stage, and each way out settles that pause: paying and giving up lift it, while
 * too few diamonds leave it on and hand over to the diamond pop-up. The price and the diamonds
 * owned are shared LevelMgr values, and whatever is spent is saved before the run goes on.
 */
#include "screens/InGame/InGameContinuePlayWindow.h"

#include <string>

#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "log.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameBuyDiaWindow.h"
#include "screens/InGame/RunPause.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

// Starts empty; onAddedToStage() fills in the numbers once the labels are placed.
std::shared_ptr<engine::TextField> statText(float w, float h) {
  const auto font = Assets::getStatFont();
  auto t = std::make_shared<engine::TextField>(w, h, "", font ? font->name() : std::string("Verdana"), 24.f, 0xFFFFFF);
  t->setHAlign(engine::HAlign::Center);
  t->setVAlign(engine::VAlign::Center);
  t->setTouchable(false);
  return t;
}

}  // namespace

InGameContinuePlayWindow::InGameContinuePlayWindow() {
  g_PopupState = true;
  g_InGameContinuePlayWindow = this;
  // Building is left to the stage event, so a window that is created but never added does not
  // pause the run.
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGameContinuePlayWindow::onAddedToStage);
}

InGameContinuePlayWindow::~InGameContinuePlayWindow() {
  // The pointer is compared first because another window may have registered since; its state must
  // survive this one's end.
  if (g_InGameContinuePlayWindow == this) {
    g_InGameContinuePlayWindow = nullptr;
    g_PopupState = false;
  }
}

void InGameContinuePlayWindow::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGameContinuePlayWindow::onAddedToStage);
  const float cx = static_cast<float>(Assets::stageWCenter), cy = static_cast<float>(Assets::stageHCenter);
  img_window = std::make_shared<engine::Image>(Assets::mAssetMgr->getTexture("이어하기-창"));
  Assets::setCenterImage(img_window.get());
  img_window->setX(cx);
  img_window->setY(cy);
  addChild(img_window);

  // Makes a button centred on the window's middle column, y below the centre, and wires its tap to
  // the given method. The name has to be set per button, as both share this code.
  auto button = [&](const char* texture, float y, const char* name, void (InGameContinuePlayWindow::*onTap)()) {
    auto b = std::make_shared<engine::Button>(Assets::mAssetsGlobal->getTexture(texture));
    Assets::setCenterImage(b.get());
    b->setX(cx);
    b->setY(cy + y);
    b->setName(name);
    b->addEventListener(engine::Event::TRIGGERED, this, onTap);
    addChild(b);
    return b;
  };
  bt_continue = button("이어하기-소비", 15, "continuebt", &InGameContinuePlayWindow::continueTrigger);
  // The price sits at the button's right end, beside its label.
  text_needDiamond = statText(22, 30);
  // The label is 22 wide and starts 24 before the right edge, which leaves a margin of 2: on a
  // button 200 wide it covers 176 to 198.
  text_needDiamond->setX(bt_continue->width() - 24);
  text_needDiamond->setY(bt_continue->height() / 2 - 15);
  bt_continue->addChild(text_needDiamond);
  bt_giveUp = button("이어하기-포기", 72, "giveupbt", &InGameContinuePlayWindow::giveUpTrigger);

  // The diamonds owned end the window's "owned" row, written on from just after its gem.
  text_diamond = statText(110, 30);
  text_diamond->setHAlign(engine::HAlign::Left);
  text_diamond->setX(img_window->x() - img_window->width() / 2 + 161);
  text_diamond->setY(cy - 55);
  addChild(text_diamond);

  // Both numbers are read once, on opening. Later changes show only if someone sets the public
  // text fields again.
  text_diamond->setText(std::to_string(LevelMgr::g_Diamond));
  text_needDiamond->setText(std::to_string(LevelMgr::g_isLiveChanceCnt));
  setRunPaused(true);
}

void InGameContinuePlayWindow::continueTrigger() {
  // Keeps the window alive through destroy(), which drops it from its parent.
  const auto self = sharedFromThis();
  // Copied before the counter is reset below. With a counter of 3 and 10 diamonds, 3 are taken and
  // 7 remain; reading the counter after the reset would charge only 1.
  const int32_t price = LevelMgr::g_isLiveChanceCnt;
  // Having exactly the price is enough and leaves 0 diamonds.
  if (LevelMgr::g_Diamond >= price) {
    // Outside the endless stage every death may offer a continue again; the endless stage offers one.
    if (!StageMgr::isInfiniteMode) {
      LevelMgr::g_isLiveChance = false;
      LevelMgr::g_isLiveChanceCnt = 1;
    }
    LevelMgr::g_Diamond -= price;
    // Diamonds spent are saved now, not when the run is booked: a run that never ends (the process
    // killed) must not give them back.
    LocalSaveMgr::saveAllData();
    if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
    log("continue bought for", price, "diamonds, left", LevelMgr::g_Diamond);
    const auto& hero = Assets::inGame ? Assets::inGame->getHero() : nullptr;
    // HP is refilled while the run is still paused, so it does not resume with an empty car.
    if (hero) hero->setHP(Hero::MAX_HP);
    setRunPaused(false);
    if (hero && hero->getGunMgr()) hero->getGunMgr()->setWeapon(GunMgr::E_GUN_MISSILE);
    setVisible(false);
    destroy();
    return;
  }
  // The car's HP and the pause stay untouched here, because the decision passes to the diamond
  // pop-up.
  if (Assets::mStarling) Assets::mStarling->addChild(std::make_shared<InGameBuyDiaWindow>());
  setVisible(false);
  destroy();
}

void InGameContinuePlayWindow::giveUpTrigger() {
  const auto self = sharedFromThis();
  const auto& hero = Assets::inGame ? Assets::inGame->getHero() : nullptr;
  if (hero) hero->setHP(0);
  setRunPaused(false);
  setVisible(false);
  destroy();
  // Two events must meet before the white overlap starts, and this flag records the first. If it
  // is already set, giving up is the second and starts the overlap; otherwise giving up only sets
  // it.
  if (LevelMgr::g_gameoverScenePassState) {
    // The overlap's own flag is raised before the call, so it is not started again from here while
    // that flag stands.
    if (!LevelMgr::m_turnelWhiteOverlap) {
      LevelMgr::m_turnelWhiteOverlap = true;
      if (Assets::inGame) Assets::inGame->onTurnelStartWhiteOverlap();
    }
  } else {
    LevelMgr::g_gameoverScenePassState = true;
  }
}

// Every pointer is tested before use, so this also works on a window that never reached the stage.
// Leaving the parent comes last, as that may release the window.
void InGameContinuePlayWindow::destroy() {
  if (g_InGameContinuePlayWindow == this) g_InGameContinuePlayWindow = nullptr;
  g_PopupState = false;
  if (bt_continue) bt_continue->removeEventListeners();
  if (bt_giveUp) bt_giveUp->removeEventListeners();
  removeChildren(0, -1, true);
  img_window.reset();
  bt_continue.reset();
  bt_giveUp.reset();
  text_diamond.reset();
  text_needDiamond.reset();
  removeFromParent();
}

}  // namespace fw
