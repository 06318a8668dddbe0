/*
 * Builds a short clipped candidate list with a count beside it and moves the list by drag or by
 * its own momentum. Touches go through inviteScroll::onTouch, which is given the panel itself;
 * dragBy moves the list and stores the step in lastMovedY, and frameStep slows that step down and
 * applies it while touchState is clear. Reaching the lower end while coasting leads to pageStep.
 * The selection, window type and paging marks are static, so building a panel resets them for
 * every panel.
 */
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "screens/WindowParts.h"
#include "screens/store/gacha/RewardPopUpPack.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/invite/InviteListScroll.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopFriendList.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {

// Leaves g_vecInviteFriend with no list at all, whereas the constructor leaves an empty list ready
// for records.
void InvitePopWindow::resetState() {
  g_curWindowType = 0;
  g_vecInviteFriend.reset();
  g_InvitedListCnt = 0;
  g_InvitedListAllLoad = false;
}

std::shared_ptr<InvitePopWindow> InvitePopWindow::create(int32_t popType) {
  auto panel = std::make_shared<InvitePopWindow>(popType);
  Assets::inInvitePopWindow = panel;
  return panel;
}

InvitePopWindow::InvitePopWindow(int32_t popType) {
  g_InvitedListCnt = 0;
  g_InvitedListAllLoad = false;
  resetSelection(g_vecInviteFriend, true);
  g_curWindowType = popType;

  m_layoutSilde = std::make_shared<InvitePopFriendList>();
  m_layoutSilde->setY(InviteWindow::LIST_START);
  tSp = std::make_shared<engine::Sprite>();
  tSp->setX(-20);
  tSp->setY(-30);
  // The rectangle is in tSp's own coordinates: with tSp at y -30, its span of 15 to 105 becomes
  // -15 to 75 in the panel, exactly where the two edge images are placed.
  tSp->setClipRect(engine::Rect{-110, 15, 320, 90});
  tSp->addChild(m_layoutSilde);
  addChild(tSp);
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  img_boardLine1 = parts::image(title, "초대창 스크롤 위아래 부드럽게", 13, -15);
  img_boardLine2 = parts::image(title, "초대창 스크롤 위아래 부드럽게", 13, 75);
  // The edges are added after the list so that they draw over it, and they take no touches so that
  // a drag starting on them is not caught there.
  for (const auto& edge : {img_boardLine1, img_boardLine2}) {
    edge->setTouchable(false);
    addChild(edge);
  }
  addEventListener(engine::Event::TOUCH, this, &InvitePopWindow::onTouch);
  addEventListener(engine::Event::ENTER_FRAME, this, &InvitePopWindow::frameStep);
  const bool stageLock = g_curWindowType == STAGE_LOCK;
  textCheckCnt = parts::text({70, 50, Assets::getCoinNumberFont()->name(), 24, 0xFFFFFF},
                             std::to_string(InviteWindow::g_curInviteCheckCnt), stageLock ? 97.0f : 100.0f,
                             stageLock ? 87.0f : 85.0f);
  addChild(textCheckCnt);
}

InvitePopWindow::~InvitePopWindow() = default;

float InvitePopWindow::listOffset() const { return m_layoutSilde ? m_layoutSilde->y() : 0; }

// Coasting stops while a drag holds touchState, otherwise the momentum of the last step would be
// added to the finger's movement.
void InvitePopWindow::frameStep() {
  if (!visible() || touchState || !m_layoutSilde) return;
  lastMovedY = inviteScroll::slowDown(lastMovedY);
  const float lowest = -static_cast<float>(m_layoutSilde->lastYPos);
  float y = inviteScroll::clampCoast(m_layoutSilde->y() + lastMovedY, lowest);
  // Three rows give lastYPos 148 + 25 + 5 - 100 = 78, so the list stops at -78 + 5 = -73. The last
  // row's foot is then at 173 - 73 = 100, 5 above the area's foot at 105.
  if (y < lowest + LOWER_END_GAP) {
    y = lowest + LOWER_END_GAP;
    m_layoutSilde->setY(y);
    pageStep();
    return;
  }
  m_layoutSilde->setY(y);
}

void InvitePopWindow::dragBy(float dy) {
  if (!m_layoutSilde) return;
  touchState = true;
  lastMovedY = dy;
  const float lowest = -static_cast<float>(m_layoutSilde->lastYPos) + LOWER_END_GAP;
  m_layoutSilde->setY(inviteScroll::clampDrag(m_layoutSilde->y() + dy, lowest));
}

// Where the next page of candidates would be asked for; no source of candidates exists, so the
// mark stays set for the life of the panel.
void InvitePopWindow::pageStep() {
  if (g_InvitedListAllLoad) return;
  const int32_t now = engine::Clock::instance().nowMsInt();
  if (now - requestDelayTime <= PAGE_DELAY_MS) return;
  g_InvitedListAllLoad = true;
  requestDelayTime = now;
  // The index is the page count times the page size, so a count of 3 would give 30.
  lastPageRequest_ = g_InvitedListCnt * MAX_INVITE_LIST;
}

void InvitePopWindow::onTouch(engine::Event& event) { inviteScroll::onTouch(*this, event); }

void InvitePopWindow::popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt) {
  // The container is passed as a function, so it is looked up when that function is called and not
  // here.
  popHostRewardAtCentre(*this, itemType, itemId, itemCnt,
                        []() -> engine::DisplayObjectContainer* { return Assets::mStarling.get(); });
}

void InvitePopWindow::destroy() {
  parts::drop(tSp);
  parts::drop(img_boardLine2);
  parts::drop(img_boardLine1);
  parts::drop(textCheckCnt);
  // The list frees its own content while the panel still holds it; the pointer is let go
  // afterwards.
  if (m_layoutSilde) m_layoutSilde->destroy();
  parts::drop(m_layoutSilde);
  m_popWindowRewardGacha = nullptr;
  removeEventListeners();
  // Assets.inInvitePopWindow keeps the destroyed panel until the next one.
  removeFromParent(true);
}

}  // namespace fw
