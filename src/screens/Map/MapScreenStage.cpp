/*
 * A page creates its buildings when it reaches the stage and fills them from the shared stage
 * state in StageMgr. init() places them, scrolls to the current stage and then runs the two
 * refreshes: updateStageBox() sets art, locks and diamonds, and updateCurStageBox() marks the
 * current stage and ends in the stage-lock check. init() must therefore follow addChild(), or
 * there are no buildings to place. Both refreshes can run again later without moving the page.
 */
#include "screens/Map/MapScreenStage.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "Game.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/display/Event.h"
#include "engine/display/Stage.h"
#include "log.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "struct/STRUCT_STAGE_LOCK_TABLE.h"

namespace fw {

namespace {

// The newest open stage counts as reached but not yet passed: with a last level of 5, stage 5 is
// reached and stage 4 is passed.
bool reached(int32_t stage) { return stage <= StageMgr::g_LastMonCreateLevel; }
bool passed(int32_t stage) { return stage < StageMgr::g_LastMonCreateLevel; }
bool robbed(int32_t stage) { return StageMgr::getCoinLoadage(stage) <= 0; }

// Whether the diamond of a stage is still to take; stages outside the list have none.
bool diamondToTake(int32_t stage) {
  const auto& list = StageMgr::g_stageGetDiamond;
  return stage >= 0 && static_cast<size_t>(stage) < list.size() && list[static_cast<size_t>(stage)] == 0;
}

int32_t stageLevel(int32_t stage) {
  // A stage outside the level list reads as level 0.
  const auto& levels = StageMgr::g_arrStageLevel;
  return stage >= 0 && static_cast<size_t>(stage) < levels.size() ? levels[static_cast<size_t>(stage)] : 0;
}

bool isPrizeStage(int32_t stage) {
  switch (stage) {
    case StageMgr::EVENT_STAGE_QOBELO:
    case StageMgr::EVENT_ENTER_1:
    case StageMgr::EVENT_ENTER_2:
    case StageMgr::EVENT_ENTER_3:
    case StageMgr::EVENT_ENTER_4:
    case StageMgr::EVENT_ENTER_5:
      return true;
    default:
      return false;
  }
}

}  // namespace

MapScreenStage::Position MapScreenStage::positionOf(int32_t mapIdx, int32_t index) {
  // The range check comes first, so the table lookups below cannot run out of bounds. On page 1,
  // index 3 gives (370, 170), while index 7 has no entry and stands off the page.
  if (index < 0 || index >= MapScreen::MAX_MAP_PAGE_STAGE_CNT) return ENDLESS_POSITION;
  if (mapIdx == 0) return PAGE0_POSITIONS[static_cast<size_t>(index)];
  return index < static_cast<int32_t>(PAGE1_POSITIONS.size()) ? PAGE1_POSITIONS[static_cast<size_t>(index)] : OFF_PAGE;
}

MapScreenStage::MapScreenStage(int32_t mapIdx) : m_MapIdx(mapIdx) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreenStage::onAddedToStage);
}

MapScreenStage::~MapScreenStage() {
  // Another page may have registered itself by now, so the pointer is cleared only when it still
  // names this one.
  if (g_curMapScreeStage == this) g_curMapScreeStage = nullptr;
}

float MapScreenStage::backgroundWidth() const { return img_background ? img_background->width() : 0; }

void MapScreenStage::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreenStage::onAddedToStage);
  // The background doubles as the sign that the page is built, which keeps the buildings from
  // being created twice.
  if (img_background) return;
  img_background = std::make_shared<engine::Image>(Assets::mAssetStageMap->getTexture("스테이지 맵"));
  addChild(img_background);
  backLayer = std::make_shared<engine::Sprite>();
  frontLayer = std::make_shared<engine::Sprite>();
  // The layers lie above the banks, so they let touches through; otherwise an overlay could
  // swallow a tap meant for the building under it.
  backLayer->setTouchable(false);
  frontLayer->setTouchable(false);
  // Bottom to top: the town, the banks, the back layer, the endless building, the front layer. The
  // buildings put their overlays into the layers as they reach the stage.
  for (int32_t i = 0; i < MapScreen::MAX_MAP_PAGE_STAGE_CNT; ++i) {
    auto box = std::make_shared<mapStageBoxStarScore>(i, this);
    img_stageBox.push_back(box);
    addChild(box);
  }
  addChild(backLayer);
  bt_eventStage = std::make_shared<mapStageBoxStarScore>(StageMgr::EVENT_STAGE_NUM, this);
  addChild(bt_eventStage);
  addChild(frontLayer);
  g_curMapScreeStage = this;
}

// ---------------------------------------------------------------------------------------------------
// Page build and refreshes

void MapScreenStage::init() {
  const int32_t page = m_MapIdx * MapScreen::MAX_MAP_PAGE_STAGE_CNT;
  for (size_t i = 0; i < img_stageBox.size(); ++i) {
    mapStageBoxStarScore& box = *img_stageBox[i];
    // Building 3 on page 1 is stage 18 (1 x 15 + 3); state is looked up by stage, position by
    // building index.
    const int32_t s = static_cast<int32_t>(i) + page;
    const Position p = positionOf(m_MapIdx, static_cast<int32_t>(i));
    box.setX(p.x);
    box.setY(p.y);
    box.setVisible(true);
    if (reached(s)) {
      box.setStageLock(false);
      box.setCoinLoadage(StageMgr::getCoinLoadage(s));
      box.setStageLevel(stageLevel(s));
      box.setDiamondCnt(diamondToTake(s) ? 1 : 0);
    } else {
      // A stage not yet reached gets only its lock; its coins, level and diamond are not filled
      // in.
      box.setStageLock(true);
    }
  }
  if (bt_eventStage) {
    bt_eventStage->setX(ENDLESS_POSITION.x);
    bt_eventStage->setY(ENDLESS_POSITION.y);
    bt_eventStage->setVisible(true);
    // The endless building has no stage to reach, so it is never locked here and shows no coin
    // amount.
    bt_eventStage->setStageLock(false);
    bt_eventStage->setVisibleCoinLoadage(false);
  }

  // The current building to screen x 210, unless a page edge holds it. A current stage below 0
  // (none chosen) scrolls to the first bank.
  const int32_t c = StageMgr::g_CurStageIdx;
  const mapStageBoxStarScore* current = nullptr;
  // The remainder turns a stage into a building index, so stage 18 picks building 3. It applies
  // even when that stage belongs to the other page, and the page then scrolls to the building in
  // the same slot.
  if (c == StageMgr::EVENT_STAGE_NUM)
    current = bt_eventStage.get();
  else if (!img_stageBox.empty())
    current = img_stageBox[c < 0 ? 0 : static_cast<size_t>(c % MapScreen::MAX_MAP_PAGE_STAGE_CNT)].get();
  // A building at x 565 asks for page x -355 (210 - 565). One at 110 asks for 100, which the clamp
  // cuts to 0, so that building stays left of the target.
  if (current) setX(MapScreen::clampPageX(CURRENT_STAGE_X - current->x(), width()));
  followScreen();

  updateStageBox();
  // updateStageBox() does nothing on a hidden page, so this direct call marks the current stage
  // even then.
  updateCurStageBox();
}

void MapScreenStage::updateStageBox() {
  if (!visible()) return;
  const int32_t page = m_MapIdx * MapScreen::MAX_MAP_PAGE_STAGE_CNT;
  for (size_t i = 0; i < img_stageBox.size(); ++i) {
    mapStageBoxStarScore& box = *img_stageBox[i];
    const int32_t s = static_cast<int32_t>(i) + page;
    box.showBroken(robbed(s));
    box.setVisible(true);
    if (reached(s)) {
      box.setStageLock(false);
      box.setDiamondCnt(diamondToTake(s) ? 1 : 0);
    } else {
      box.setStageLock(true);
      box.setVisibleCoinLoadage(false);
    }
  }
  // Marking comes last because it decides on the coin amounts and lock details using the locks set
  // above.
  updateCurStageBox();
}

void MapScreenStage::updateCurStageBox() {
  int32_t c = StageMgr::g_CurStageIdx;
  const int32_t page = m_MapIdx * MapScreen::MAX_MAP_PAGE_STAGE_CNT;
  if (c == StageMgr::EVENT_STAGE_NUM) {
    if (bt_eventStage) {
      bt_eventStage->playArt(true);
      bt_eventStage->setVisibleCoinLoadage(false);
      bt_eventStage->setVisibleStageLockInfo(false);
      bt_eventStage->setVisibleBaseInfo(true);
    }
    // With the endless stage current, no bank may look selected, so each one stops its art and
    // hides its coin and lock details.
    for (size_t i = 0; i < img_stageBox.size(); ++i) {
      mapStageBoxStarScore& box = *img_stageBox[i];
      box.playArt(false);
      box.setVisibleCoinLoadage(false);
      box.setVisibleStageLockInfo(false);
      box.setVisible(true);
      markerRule(box, static_cast<int32_t>(i) + page);
    }
  } else {
    if (bt_eventStage) {
      bt_eventStage->playArt(false);
      if (bt_eventStage->img_baseCoinLoadage) bt_eventStage->img_baseCoinLoadage->setVisible(false);
      if (bt_eventStage->text_coinLoadage) bt_eventStage->text_coinLoadage->setVisible(false);
      bt_eventStage->setVisibleStageLockInfo(false);
    }
    for (size_t i = 0; i < img_stageBox.size(); ++i) {
      mapStageBoxStarScore& box = *img_stageBox[i];
      const int32_t s = static_cast<int32_t>(i) + page;
      if (reached(s)) {
        // Only the current building plays its art and shows its coins, so moving to another stage
        // needs just another call here to clear the old one.
        box.playArt(s == c);
        box.setVisibleCoinLoadage(s == c);
        box.setVisibleStageLockInfo(false);
      } else {
        box.setVisibleCoinLoadage(false);
        // A locked stage can be current too; it then shows what its lock asks for instead of
        // coins.
        box.setVisibleStageLockInfo(s == c);
        box.setStageLock(true);
      }
      markerRule(box, s);
      // A current stage outside the wave table goes back to the first stage, which shows as
      // current from the next marking on.
      if (c >= StageMgr::g_MaxStage) {
        c = 0;
        StageMgr::g_CurStageIdx = 0;
      }
    }
  }
  // c may have been reset to 0 in the loop, so the lock check looks at the stage that is now
  // current.
  stageLockProcedure(c);
}

void MapScreenStage::markerRule(mapStageBoxStarScore& box, int32_t stage) {
  if (passed(stage)) {
    // A passed stage loses its marker once it is robbed; with coins left, its marker is not
    // touched. The newest open stage is not passed yet, so a prize stage there still shows its
    // marker.
    if (robbed(stage)) box.setEventOn(false, false);
  } else if (isPrizeStage(stage)) {
    box.setEventOn(true, true);
  } else {
    box.setEventOn(false, false);
  }
}

void MapScreenStage::stageLockProcedure(int32_t stage) {
  STRUCT_STAGE_LOCK_TABLE* lock = StageMgr::getStageLock(stage);
  if (!lock) {
    // A stage without a lock needs no message, so one left showing from another stage is closed; a
    // hidden one stays in its slot.
    MapScreen::closeStageLockWindow(true);
    return;
  }
  if (lock->isClear == 1) return;
  // Reaching the count exactly is enough: 3 credited invitations open a lock that asks for 3. The
  // opened lock is saved at once, and the check above skips it from then on.
  if (InviteWindow::g_curInviteCheckCnt >= lock->inviteCnt) {
    lock->isClear = 1;
    LocalSaveMgr::saveAllData();
  } else if (stage == StageMgr::g_LastMonCreateLevel) {
    // The message opens only when the locked stage is also the newest open one; for other locked
    // stages nothing happens.
    if (Assets::myGame) Assets::myGame->button_stageLockWindowTrigger();
  }
}

void MapScreenStage::followScreen() {
  // Read after the page has moved, this is the screen x of the page's left edge, from which each
  // building can tell which part of the page shows.
  const float onScreen = localToGlobal({0, 0}).x;
  // The fixed stage width stands in until the real width is known.
  const float width = Assets::stageWidth > 0 ? static_cast<float>(Assets::stageWidth) : engine::Stage::kWidth;
  for (const auto& box : img_stageBox) box->followScreen(onScreen, width);
  if (bt_eventStage) bt_eventStage->followScreen(onScreen, width);
}

// ---------------------------------------------------------------------------------------------------

void MapScreenStage::showWorldRankWindow() {
  // An open window is refreshed instead of a second one being stacked over it.
  if (auto open = WorldRankWindow::g_pWorldRank) {
    open->updateRankInfo();
    return;
  }
  auto window = std::make_shared<WorldRankWindow>();
  window->setX(Assets::stageWCenter);
  window->setY(Assets::stageHCenter);
  // The display tree takes over ownership here; without a root to add it to, the new window is
  // released on return.
  if (Assets::mStarling) Assets::mStarling->addChild(window);
}

void MapScreenStage::updateRankDetailInfo(int32_t) {}

void MapScreenStage::destroy() {
  // Buildings go before the layers, because their overlays live in those layers.
  for (const auto& box : img_stageBox) {
    box->destroy();
    box->removeFromParent(true);
  }
  img_stageBox.clear();
  if (bt_eventStage) {
    bt_eventStage->destroy();
    bt_eventStage->removeFromParent(true);
    bt_eventStage = nullptr;
  }
  // The loop runs over the addresses of the two members, so the reset empties the fields
  // themselves and not copies.
  for (auto* layer : {&backLayer, &frontLayer}) {
    if (!*layer) continue;
    (*layer)->removeFromParent(true);
    *layer = nullptr;
  }
  if (img_background) {
    img_background->removeFromParent(true);
    img_background = nullptr;
  }
  // Others may still hold this page after destroy(), so it gives up its registration now and does
  // not wait for the destructor.
  if (g_curMapScreeStage == this) g_curMapScreeStage = nullptr;
}

}  // namespace fw
