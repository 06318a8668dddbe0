/*
 * Builds a clipped list of pooled rows when the panel joins the stage and fills them from
 * StageMgr::g_rankInfoGainCoin. A drag goes through onTouch to moveList, which asks the server for
 * another page at the list's lower bound. The answer arrives in onStageRankReply, which moves the
 * static page counter and bound and refills the panel the map holds. Because those values are
 * static, a new panel carries on from the last page received until resetState puts them back.
 */
#include "screens/Rank/RankWindow.h"

#include <algorithm>

#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/TouchEvent.h"
#include "screens/Map/MapScreen.h"
#include "screens/WindowParts.h"
#include "screens/store/timerecord/timeRecord.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {
// The layout pictures stand centred on x -110 with their top edge at y 0.
std::shared_ptr<engine::Image> layoutImage(const char* name) {
  auto picture = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
  picture->setPivotX(picture->width() / 2);
  picture->setX(-110);
  picture->setTouchable(false);
  return picture;
}
}  // namespace

void RankWindow::resetState() {
  g_curRankIdx = 1;
  g_lastRankIdx = 0;
  g_sendRankInfo = false;
}

RankWindow::RankWindow() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &RankWindow::drawGame); }

void RankWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &RankWindow::drawGame);
  if (tSp) return;
  img_rankingTempBase = layoutImage("랭킹 레이아웃 바탕");
  addChild(img_rankingTempBase);
  tSp2 = std::make_shared<engine::Sprite>();
  tSp2->setClipRect(engine::Rect{-200, 15, 320, 140});
  tSp = std::make_shared<engine::Sprite>();
  tSp2->addChild(tSp);
  addChild(tSp2);
  // Added after the clipped list, so it is drawn over the rows; layoutImage leaves it untouchable,
  // so it does not take the drags meant for the list.
  img_rankingTemp = layoutImage("랭킹 레이아웃");
  addChild(img_rankingTemp);
  for (int32_t i = 0; i < MAX_ROWS; ++i) {
    auto row = std::make_shared<timeRecord>();
    row->setX(-130);
    // Row 0 stands at y 55, row 1 at 110, and row 99 at 5500.
    row->setY(ROW_DIST + ROW_DIST * static_cast<float>(i));
    row->setVisible(false);
    tSp->addChild(row);
    vecTimerecord.push_back(row);
  }
  img_buffinfo = parts::image(*Assets::mAssetTitleMenuMgr, "친구버프안내", -97, 182);
  if (Assets::g_strGlobalLocale == "ko-KR") addChild(img_buffinfo);
  addEventListener(engine::Event::TOUCH, this, &RankWindow::onTouch);
}

void RankWindow::updateRankInfo() {
  if (m_curRankType != 1 || vecTimerecord.empty()) return;
  const auto& table = StageMgr::g_rankInfoGainCoin;
  const size_t entries = std::min<size_t>(table.size(), MAX_ROWS);
  size_t n = 0;
  for (size_t i = 0; i < static_cast<size_t>(MAX_ROWS); ++i) {
    vecTimerecord[i]->setVisible(false);
    if (i >= entries) continue;
    const STRUCT_RANK_USER& entry = table[i];
    // An entry whose picture address has three characters or fewer is skipped and the later ones
    // close up: if only entries 0 and 2 qualify, they fill rows 0 and 1. As n never passes i, a
    // row filled here is not hidden again by a later turn of the loop.
    if (entry.thImage.size() <= 3) continue;
    vecTimerecord[n]->setVisible(true);
    vecTimerecord[n]->setRecord(0, 0, entry.gainCoin, 0, 0, entry.name, entry.thImage);
    ++n;
    // Called with the running count, so the last call carries the number of friends shown.
    LevelMgr::setInviteAddPower(static_cast<int32_t>(n));
  }
}

void RankWindow::updateWindow() {
  if (img_rankingTemp) img_rankingTemp->setVisible(m_curRankType == 1);
  if (m_curRankType == 2)
    for (const auto& row : vecTimerecord) row->setVisible(false);
}

void RankWindow::button_FriendTrigger() {
  m_curRankType = 1;
  StageMgr::g_CurRankType = 1;
  updateWindow();
}

void RankWindow::button_SchoolTrigger() {
  m_curRankType = 2;
  StageMgr::g_CurRankType = 2;
  updateWindow();
}

float RankWindow::listOffset() const { return tSp ? tSp->y() : 0; }

void RankWindow::moveList(float dy) {
  if (!tSp) return;
  float y = tSp->y() + dy;
  // When the last rank received is 20, g_lastRankIdx is 19 and the bound is -1045, which lifts
  // that row to where row 0 rests. Before the first page the bound is 0, so the first upward drag
  // already asks.
  const float bound = -static_cast<float>(g_lastRankIdx) * ROW_DIST;
  if (y > MAX_PULL_DOWN) {
    y = MAX_PULL_DOWN;
  } else if (y <= bound) {
    y = bound;
    if (!g_sendRankInfo) {
      // Raised before the request is queued, so further drag steps at the bound do not ask again;
      // onStageRankReply or rankRequestLost lowers it.
      g_sendRankInfo = true;
      if (auto socket = Assets::g_pSocketMgr)
        socket->InputQueue(ProtocolOnResult::PN_ApplicationBroker_StageRank, SocketData{{"requestPage", g_curRankIdx}});
    }
  }
  tSp->setY(y);
}

void RankWindow::onTouch(engine::Event& event) {
  if (!visible()) return;
  auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touchEvent) return;
  const engine::Touch* touch = touchEvent->getTouch(*this, engine::TouchPhase::Moved);
  if (touch) moveList(touch->globalY - touch->previousGlobalY);
}

void RankWindow::onStageRankReply(int32_t result, int32_t lastRank) {
  // Lowered before the result is looked at: after a failed answer the page counter stands still
  // and the next drag to the bound asks for the same page.
  g_sendRankInfo = false;
  if (result != 0) return;
  ++g_curRankIdx;
  // Ranks count from 1 and rows from 0, so rank 20 gives index 19; anything above 100 gives 99,
  // the last row built.
  if (lastRank > 0) g_lastRankIdx = std::min(lastRank, MAX_ROWS) - 1;
  if (auto map = Assets::inMap)
    if (auto panel = std::dynamic_pointer_cast<RankWindow>(map->m_rankWindow)) panel->updateRankInfo();
}

void RankWindow::rankRequestLost() { g_sendRankInfo = false; }

void RankWindow::destroy() {
  removeEventListeners(engine::Event::TOUCH);
  for (auto& row : vecTimerecord) {
    row->destroy();
    row->removeFromParent(true);
  }
  vecTimerecord.clear();
  parts::drop(tSp);
  parts::drop(tSp2);
  parts::drop(img_rankingTempBase);
  parts::drop(img_rankingTemp);
}

}  // namespace fw
