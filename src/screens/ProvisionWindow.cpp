/*
 * Asks the player to agree to two documents and lets them read either one in a clipped, draggable
 * area. An info button empties the shared provision pack, loads that document's pictures into it
 * and stacks them as pages once loading ends. Each toggle press schedules a delayed check; when
 * both toggles stand at AGREED, the check saves the agreement and the window tears itself down.
 * Loads and checks can finish after that, so the callbacks test destroyed_ first.
 */
#include "screens/ProvisionWindow.h"

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "Delegate.h"
#include "LocalSaveMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/TouchEvent.h"

namespace fw {

namespace {

// The page pictures of each document, top to bottom, and the gap above each page.
struct Page {
  const char* name;
  float gapAbove;
};
const std::vector<Page> kDocument1 = {{"약관-개인정보수집1", 0}, {"약관-개인정보수집2", 0}};
const std::vector<Page> kDocument2 = {
    {"약관-게임서비스1", 0}, {"약관-게임서비스2", 50}, {"약관-게임서비스3", 0}, {"약관-게임서비스4", 0}};

}  // namespace

ProvisionWindow::ProvisionWindow() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &ProvisionWindow::onAddedToStage);
}

void ProvisionWindow::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &ProvisionWindow::onAddedToStage);
  if (destroyed_ || m_bgWindow) return;
  const auto& pack = Assets::mAssetTitleMenuMgr;
  m_bgWindow = std::make_shared<engine::Image>(pack->getTexture("bg_white"));
  m_bgWindow->setScaleY(4);
  addChild(m_bgWindow);

  viewport = std::make_shared<engine::Sprite>();
  viewport->setClipRect(engine::Rect{0, 0, VIEW_WIDTH, VIEW_HEIGHT});
  addChild(viewport);
  content = std::make_shared<engine::Sprite>();
  content->addEventListener(engine::Event::TOUCH, this, &ProvisionWindow::onScroll);
  viewport->addChild(content);

  // shared_from_this needs a shared_ptr that already owns the window, so this set-up cannot move
  // into the constructor.
  auto self = std::static_pointer_cast<ProvisionWindow>(shared_from_this());
  auto infoButton = [&](const char* face, float y, int index) {
    auto b = std::make_shared<engine::Button>(pack->getTexture(face));
    b->setX(20);
    b->setY(y);
    b->addEventListener(engine::Event::TRIGGERED, this,
                        Delegate::sendParameters(&ProvisionWindow::onTriggerInfo, self.get(), index));
    addChild(b);
    return b;
  };
  auto toggle = [&](float y, int index) {
    auto b = std::make_shared<engine::MovieButton>(pack->getTextures("동의 버튼Up"));
    b->stopAnim();
    b->setFrame(0);  // not agreed until pressed
    b->setX(280);
    b->setY(y);
    b->addEventListener(engine::Event::TRIGGERED, this,
                        Delegate::sendParameters(&ProvisionWindow::onTrigger, self.get(), index));
    addChild(b);
    return b;
  };
  bt_agree1Info = infoButton("개인정보수집멘트", VIEW_HEIGHT + 20, 1);
  bt_agree1 = toggle(VIEW_HEIGHT + 20, 1);
  bt_agree2Info = infoButton("이용약관멘트", VIEW_HEIGHT + 80, 2);
  bt_agree2 = toggle(VIEW_HEIGHT + 80, 2);
}

void ProvisionWindow::onTrigger(int index) {
  if (!bt_agree1 || !bt_agree2) return;
  if (bt_agree1->getCurFrame() == AGREED && bt_agree2->getCurFrame() == AGREED) {
    // A complete agreement cannot be withdrawn.
    bt_agree1->setFrame(AGREED);
    bt_agree2->setFrame(AGREED);
    return;
  }
  auto& pressed = index == 1 ? bt_agree1 : bt_agree2;
  pressed->setFrame(pressed->getCurFrame() == AGREED ? 0 : AGREED);
  // Several checks may be pending after quick presses. One that finds a toggle not agreed does
  // nothing, and those left after a successful one stop at destroyed_.
  engine::Juggler::defaultJuggler()->delayedCall(CHECK_DELAY_S, shared_from_this(), [this] { onDeleteWindow(); });
}

void ProvisionWindow::onDeleteWindow() {
  if (destroyed_ || !bt_agree1 || !bt_agree2) return;
  if (bt_agree1->getCurFrame() != AGREED || bt_agree2->getCurFrame() != AGREED) return;
  LocalSaveMgr::provisionState = 1;
  LocalSaveMgr::saveProvision();
  setVisible(false);
  // Leaving the parent may release the last other reference; this one keeps the window alive until
  // the function returns.
  auto self = shared_from_this();
  destroy();
  removeFromParent();
}

void ProvisionWindow::removePages() {
  for (const auto& page : pages) page->removeFromParent(true);
  pages.clear();
}

void ProvisionWindow::onTriggerInfo(int index) {
  if (destroyed_) return;
  // The old pages go before the pack is disposed, since their images draw its textures.
  removePages();
  auto& terms = Assets::mAssetsProvision;
  terms->dispose();
  terms->purge();
  terms->enqueuePack(index == 1 ? AssetResource::EmbededAssets_provisionInfo
                                : AssetResource::EmbededAssets_provisionInfo2);
  // The load holds only a weak reference, so it does not keep a closed window alive, and a late
  // callback finds nothing to lock.
  std::weak_ptr<ProvisionWindow> weak = std::static_pointer_cast<ProvisionWindow>(shared_from_this());
  terms->loadQueue([weak, index](double ratio) {
    if (auto window = weak.lock()) window->loadTexture(index, ratio);
  });
}

void ProvisionWindow::loadTexture(int index, double ratio) {
  // Progress calls below 1 are ignored; the pages are built only when the whole pack is loaded.
  if (ratio < 1 || destroyed_) return;
  content->setY(0);
  float y = 0;
  for (const Page& page : index == 1 ? kDocument1 : kDocument2) {
    auto image = std::make_shared<engine::Image>(Assets::mAssetsProvision->getTexture(page.name));
    // The gap comes before the page: in the second document, page two starts 50 below the foot of
    // page one and page three directly at the foot of page two.
    y += page.gapAbove;
    image->setY(y);
    y += image->height();
    content->addChild(image);
    pages.push_back(image);
  }
}

void ProvisionWindow::onScroll(engine::Event& e) {
  if (!visible() || !content) return;
  auto& touchEvent = static_cast<engine::TouchEvent&>(e);
  if (touchEvent.getTouch(*content, engine::TouchPhase::Began)) lastMovedY = 0;
  if (const engine::Touch* move = touchEvent.getTouch(*content, engine::TouchPhase::Moved)) {
    lastMovedY = move->globalY - move->previousGlobalY;
    float y = content->y() + static_cast<float>(lastMovedY);
    // Content 400 taller than SCROLL_SPAN may move from 0 up to -400. For shorter content this
    // limit is positive, and the later clamp to 0 wins, so it stays at the top; the order of the
    // two clamps matters.
    const float top = SCROLL_SPAN - content->height();
    if (y < top) y = top;
    if (y > 0) y = 0;
    content->setY(y);
  }
}

void ProvisionWindow::destroy() {
  if (destroyed_) return;
  // Set first, so a second call returns at once. The pointers cleared below also make the touch
  // handlers return early.
  destroyed_ = true;
  removePages();
  removeChildren(0, -1, true);
  m_bgWindow = nullptr;
  viewport = content = nullptr;
  bt_agree1Info = bt_agree2Info = nullptr;
  bt_agree1 = bt_agree2 = nullptr;
  Assets::mAssetsProvision->dispose();
  Assets::mAssetsProvision->purge();
}

}  // namespace fw
