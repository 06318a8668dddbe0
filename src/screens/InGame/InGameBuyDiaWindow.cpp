/*
 * Builds the diamond pop-up once it reaches the stage and tears it down through destroy(), which
 * both the close button and a chosen pack use. The static pointer lets a pack find the window
 * without holding a reference to it, and the static flag tells others that a pop-up is open.
 * Closing sets the car's HP to 0 and resumes the run, while choosing a pack leaves the run paused
 * for the continue offer that follows.
 */
#include "screens/InGame/InGameBuyDiaWindow.h"

#include <array>
#include <string>

#include "Assets.h"
#include "LevelMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Button.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "log.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/InGameBuyDiaWindowButton.h"
#include "screens/InGame/RunPause.h"
#include "screens/store/MoneyPrice.h"

namespace fw {

namespace {

// The packs, top to bottom; each costs what the shop asks for it in the player's locale.
constexpr std::array<int32_t, 3> kPackDiamonds = {10, 55, 120};

}  // namespace

InGameBuyDiaWindow::InGameBuyDiaWindow() {
  g_PopupState = true;
  g_InGameBuyDiaWindow = this;
  // Layout waits for the stage; until then the window has no children and its member pointers are
  // null.
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGameBuyDiaWindow::onAddedToStage);
}

InGameBuyDiaWindow::~InGameBuyDiaWindow() {
  // Only the window still registered clears the shared state, so the late end of an old window
  // cannot wipe out a newer one.
  if (g_InGameBuyDiaWindow == this) {
    g_InGameBuyDiaWindow = nullptr;
    g_PopupState = false;
  }
}

void InGameBuyDiaWindow::onAddedToStage() {
  // Removed at once, so adding the window to the stage again would not build a second set of
  // children.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGameBuyDiaWindow::onAddedToStage);
  const float cx = static_cast<float>(Assets::stageWCenter), cy = static_cast<float>(Assets::stageHCenter);
  img_window = std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture("보석가격 창"));
  Assets::setCenterImage(img_window.get());
  img_window->setX(cx);
  img_window->setY(cy);
  addChild(img_window);
  for (size_t i = 0; i < kPackDiamonds.size(); ++i) {
    const int32_t diamonds = kPackDiamonds[i];
    const auto price = MoneyPrice::ofItem(InGameBuyDiaWindowButton::itemNumberOf(diamonds));
    if (!price) log("in-run diamond pack", diamonds, "has no money price in the catalogue: shown without one");
    auto pack = std::make_shared<InGameBuyDiaWindowButton>(diamonds, price);
    // A pack is placed by its left edge, hence the half width; the rows then start at cy - 70, cy
    // - 15 and cy + 40.
    pack->setX(cx - pack->width() / 2);
    pack->setY(cy - 70 + static_cast<float>(i) * 55);
    addChild(pack);
    m_packs[i] = pack;
  }
  // The diamonds owned end the window's "owned" row, written on from just after its gem.
  const auto font = Assets::getStatFont();
  text_diamond = std::make_shared<engine::TextField>(100.f, 30.f, std::to_string(LevelMgr::g_Diamond),
                                                     font ? font->name() : std::string("Verdana"), 22.f, 0xFFFFFF);
  text_diamond->setHAlign(engine::HAlign::Left);
  text_diamond->setX(cx - img_window->width() / 2 + 161);
  text_diamond->setY(cy + 100);
  text_diamond->setTouchable(false);
  addChild(text_diamond);
  bt_close = std::make_shared<engine::Button>(Assets::mAssetMgr->getTexture("가차아이템-X"));
  Assets::setCenterImage(bt_close.get());
  bt_close->setX(cx + img_window->width() / 2 - 16);
  bt_close->setY(cy - img_window->height() / 2 + 16);
  bt_close->setName("diaclosebt");
  bt_close->addEventListener(engine::Event::TRIGGERED, this, &InGameBuyDiaWindow::closeTrigger);
  addChild(bt_close);
}

void InGameBuyDiaWindow::closeTrigger() {
  // destroy() takes the window off its parent, which may hold the last reference, so this one
  // keeps the object alive until the handler returns.
  const auto self = sharedFromThis();
  const auto& hero = Assets::inGame ? Assets::inGame->getHero() : nullptr;
  // The HP is emptied before the pause is lifted, so the run resumes with a car that is already
  // out of HP.
  if (hero) hero->setHP(0);
  destroy();
  setRunPaused(false);
}

void InGameBuyDiaWindow::destroy() {
  if (g_InGameBuyDiaWindow == this) g_InGameBuyDiaWindow = nullptr;
  g_PopupState = false;
  // Packs are destroyed while m_packs still holds them, since each one also removes itself from
  // this window.
  for (auto& pack : m_packs) {
    if (pack) pack->destroy();
    pack.reset();
  }
  if (bt_close) bt_close->removeEventListeners();
  removeChildren(0, -1, true);
  bt_close.reset();
  img_window.reset();
  text_diamond.reset();
  removeFromParent();
}

}  // namespace fw
