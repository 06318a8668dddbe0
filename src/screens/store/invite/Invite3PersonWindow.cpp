/*
 * Opens and runs the key gift window: the opener builds it, places it and fills its rows from the
 * nominees, then the player's press on Send or Cancel ends it. A row's state is split between
 * hasFriend_, which setName sets, and the frame of its tick box, and onSend queues a present where
 * both agree. Both closing paths run destroy, which empties the rows, and then take the window off
 * its parent.
 */
#include "screens/store/invite/Invite3PersonWindow.h"

#include "Assets.h"
#include "engine/display/Stage.h"
#include "log.h"
#include "screens/WindowParts.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

std::shared_ptr<Invite3PersonWindow> Invite3PersonWindow::openForNominees(const std::vector<Nominee>& nominees) {
  if (Assets::g_strGlobalLocale != "ko-KR") return nullptr;
  auto window = std::make_shared<Invite3PersonWindow>();
  // Measured before setName hides any row, so the pivot is the same however many friends come.
  window->setPivotX(window->width() / 2);
  window->setPivotY(window->height() / 2);
  window->setX(Assets::stageWCenter + 135);
  window->setY(Assets::stageHCenter + 140);
  if (Assets::mStarling) Assets::mStarling->addChild(window);
  for (size_t i = 0; i < nominees.size() && i < MAX_PERSON_CNT; ++i) {
    if (nominees[i].quid.empty())
      window->setName(static_cast<int32_t>(i));
    else
      window->setName(static_cast<int32_t>(i), nominees[i].quid, nominees[i].nick);
  }
  return window;
}

Invite3PersonWindow::Invite3PersonWindow() {
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  m_baseImg = parts::image(title, "열쇠보내기창", 0, 0);
  addChild(m_baseImg);
  m_cancelBt = parts::button(title, "열쇠보내기 취소버튼", 60, 70);
  m_cancelBt->addEventListener(engine::Event::TRIGGERED, this, &Invite3PersonWindow::onCancel);
  addChild(m_cancelBt);
  m_sendBt = parts::button(title, "열쇠보내기 보내기버튼", -60, 70);
  m_sendBt->addEventListener(engine::Event::TRIGGERED, this, &Invite3PersonWindow::onSend);
  addChild(m_sendBt);
  for (int32_t i = 0; i < MAX_PERSON_CNT; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Rows step down by ROW_DIST: the third has dy 60, so its name sits at y 26 and its box at y
    // 30.
    const float dy = ROW_DIST * static_cast<float>(i);
    m_vecName[k] = parts::text({100, 50, "Verdana", 18, 0x666666, false, engine::HAlign::Left}, "none", 55, -34 + dy);
    addChild(m_vecName[k]);
    auto box = std::make_shared<engine::MovieButton>(title.getTextures("열쇠보내기 체크박스"));
    box->setPivotX(box->width() / 2);
    box->setPivotY(box->height() / 2);
    box->setX(-10);
    box->setY(-30 + dy);
    box->stop();
    // The frame is the only record of a tick, 1 for ticked and 0 for not: setCheck writes it and
    // onSend reads it.
    box->setFrame(1);
    box->addEventListener(engine::Event::TRIGGERED, this, [this, i](engine::Event&) { onCheckTrigger(i); });
    addChild(box);
    m_vecCheckBt[k] = box;
  }
}

void Invite3PersonWindow::setName(int32_t idx, const std::string& quid, const std::string& name) {
  if (idx < 0 || idx >= MAX_PERSON_CNT || !m_vecName[static_cast<size_t>(idx)]) return;
  const size_t k = static_cast<size_t>(idx);
  const bool shown = name != "null";
  m_vecCheckBt[k]->setVisible(shown);
  m_vecName[k]->setVisible(shown);
  hasFriend_[k] = shown;
  // A hidden row keeps its earlier name and id; the false hasFriend_ is what keeps onSend from
  // using them.
  if (!shown) return;
  m_vecName[k]->setText(name);
  m_vecQuid[k] = quid;
}

bool Invite3PersonWindow::holdsFriend(int32_t idx) const {
  return idx >= 0 && idx < MAX_PERSON_CNT && hasFriend_[static_cast<size_t>(idx)];
}

void Invite3PersonWindow::setCheck(int32_t idx, bool checkState) {
  if (idx < 0 || idx >= MAX_PERSON_CNT || !m_vecCheckBt[static_cast<size_t>(idx)]) return;
  m_vecCheckBt[static_cast<size_t>(idx)]->setFrame(checkState ? 1 : 0);
}

void Invite3PersonWindow::onCheckTrigger(int32_t idx) {
  if (idx < 0 || idx >= MAX_PERSON_CNT || !m_vecCheckBt[static_cast<size_t>(idx)]) return;
  // Frame 0 turns to 1, and any other frame to 0.
  setCheck(idx, m_vecCheckBt[static_cast<size_t>(idx)]->getCurFrame() == 0);
}

void Invite3PersonWindow::onSend() {
  // Removal from the parent may release the last owner, so this reference keeps the window alive
  // until the method returns.
  auto keep = sharedFromThis();
  for (int32_t i = 0; i < MAX_PERSON_CNT; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (!hasFriend_[k] || !m_vecCheckBt[k] || m_vecCheckBt[k]->getCurFrame() != 1) continue;
    if (auto socket = Assets::g_pSocketMgr)
      socket->InputQueue(
          ProtocolOnResult::PN_ApplicationBroker_PresentKey,
          SocketData{{"name", m_vecName[k]->text()}, {"quid", m_vecQuid[k]}, {"thImage", m_vecthImage[k]}});
  }
  // Only after the loop, since destroy clears the ids and drops the texts that the presents are
  // read from.
  destroy();
  removeFromParent(true);
}

void Invite3PersonWindow::onCancel() {
  auto keep = sharedFromThis();
  destroy();
  removeFromParent(true);
}

void Invite3PersonWindow::destroy() {
  parts::drop(m_baseImg);
  parts::drop(m_sendBt);
  parts::drop(m_cancelBt);
  for (size_t k = 0; k < MAX_PERSON_CNT; ++k) {
    parts::drop(m_vecName[k]);
    parts::drop(m_vecCheckBt[k]);
    m_vecQuid[k].clear();
    hasFriend_[k] = false;
  }
}

}  // namespace fw
