/*
 * Builds a framed stat sheet when the window reaches the stage and lets the player drag it inside
 * a clip. Touches on the sheet go from onTouch to dragBy, which limits the position through
 * layOutSlide::clampPosition. Closing tears the content down, gives the store its car-change
 * button back and purges the picture pack.
 */
#include "screens/store/playerStatWindow/PlayerStatWindow.h"

#include "Assets.h"
#include "engine/display/TouchEvent.h"
#include "screens/WindowParts.h"
#include "screens/store/Store.h"
#include "screens/store/playerStatWindow/layOutSlide.h"

namespace fw {

PlayerStatWindow::PlayerStatWindow() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &PlayerStatWindow::drawGame);
}

void PlayerStatWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &PlayerStatWindow::drawGame);
  // baseWindow doubles as the mark that the content is already built.
  if (baseWindow) return;
  const AssetPackManager& stat = *Assets::mAssetPlayerStatMgr;
  baseWindow = parts::image(stat, "상태 상세 창", 0, 0);
  addChild(baseWindow);
  m_clip = std::make_shared<engine::Sprite>();
  m_clip->setClipRect(engine::Rect{-110, -160, 230, 280});
  m_layoutSilde = std::make_shared<layOutSlide>();
  m_layoutSilde->setY(layOutSlide::TOP);
  m_clip->addChild(m_layoutSilde);
  addChild(m_clip);
  // The listener sits on the sheet and not on the window, so drags on the frame or the button do
  // not scroll.
  m_layoutSilde->addEventListener(engine::Event::TOUCH, this, &PlayerStatWindow::onTouch);
  bt_Close = parts::button(stat, "팝업닫기 버튼", 0, 140);
  bt_Close->addEventListener(engine::Event::TRIGGERED, this, &PlayerStatWindow::bt_CloseTrigger);
  addChild(bt_Close);
}

void PlayerStatWindow::dragBy(float dy) {
  if (m_layoutSilde) m_layoutSilde->setY(layOutSlide::clampPosition(m_layoutSilde->y() + dy));
}

void PlayerStatWindow::onTouch(engine::Event& event) {
  if (!visible() || !m_layoutSilde) return;
  auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touchEvent) return;
  // The step is the change since the previous touch position: from 300 to 290 gives -10 and moves
  // the sheet up by 10, within its bounds.
  if (const engine::Touch* touch = touchEvent->getTouch(*m_layoutSilde, engine::TouchPhase::Moved))
    dragBy(touch->globalY - touch->previousGlobalY);
}

void PlayerStatWindow::bt_CloseTrigger() {
  // Keeps the window alive until the method ends, since removeFromParent may let go of the last
  // other reference.
  auto keep = sharedFromThis();
  setVisible(false);
  destroy();
  if (Assets::inStore) Assets::inStore->enabledChangeCarBt(true);
  removeFromParent(true);
  // The purge comes last because the frame and the close button were made from this pack.
  Assets::mAssetPlayerStatMgr->purge();
}

void PlayerStatWindow::destroy() {
  parts::drop(baseWindow);
  if (m_layoutSilde) {
    m_layoutSilde->destroy();
    m_layoutSilde->removeEventListeners();
  }
  parts::drop(m_layoutSilde);
  parts::drop(m_clip);
  parts::drop(bt_Close);
}

}  // namespace fw
