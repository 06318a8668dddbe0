/*
 * Builds the reward pop-up when it first joins the stage, animates it each frame, lets the finger
 * scroll its stat panel and takes it apart on close. Most pictures come from atlases that must
 * already be loaded, while a car model arrives later through a load callback. built_ and
 * destroyed_ guard that life: building happens once, and a late car is refused after destroy. The
 * static g_curGachaOpenWindow follows the same course, set after the build and cleared on leaving
 * the stage or on destroy.
 */
#include "screens/store/gacha/gachaOpenWindow.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Touch.h"
#include "engine/display/TouchEvent.h"
#include "engine/util/Log.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/DisplayParts.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/itemExplainSlide.h"

namespace fw {

namespace {

constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kGradeBadges[] = {"C class", "B class", "A class", "SSclass", "SSSclass"};

bool isCar(int32_t id) { return id >= 100 && id <= 199; }

// The stat panel's clip: x from -110 to 120 and y from -50 to 100 of the pop-up show.
constexpr engine::Rect kPanelClip{-110, -50, 230, 150};

}  // namespace

gachaOpenWindow::gachaOpenWindow(int32_t itemType, int32_t itemID, int32_t itemCnt, int32_t settingItemid)
    : m_ItemType(itemType), m_ItemID(itemID), m_ItemCnt(itemCnt), m_settingItemid(settingItemid) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaOpenWindow::onAddedToStage);
  addEventListener(engine::Event::REMOVED_FROM_STAGE, this, &gachaOpenWindow::onRemovedFromStage);
}

void gachaOpenWindow::onRemovedFromStage() {
  // A newer pop-up may already hold the static, so it is cleared only when it points to this one.
  if (g_curGachaOpenWindow.get() == this) g_curGachaOpenWindow = nullptr;
}

void gachaOpenWindow::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &gachaOpenWindow::onAddedToStage);
  if (built_ || destroyed_) return;
  built_ = true;
  // Building waits for the stage rather than running in the constructor because loadCar calls
  // shared_from_this, which needs an owning shared_ptr.
  build();
  g_curGachaOpenWindow = std::static_pointer_cast<gachaOpenWindow>(shared_from_this());
}

void gachaOpenWindow::build() {
  // Type 0 leaves the pop-up empty, with no close button, no sound and no frame or touch listener.
  if (m_ItemType == 0) return;
  itemInfo = StageMgr::getItemInfo(m_ItemID);
  const auto& title = Assets::mAssetTitleMenuMgr;
  const auto& stat = Assets::mAssetPlayerStatMgr;
  img_window = centredImage(title, "상점 결재 창", 0, 0);
  addChild(img_window);
  img_highlight1 = centredImage(title, "상점 하이라이트", 0, -60);
  img_highlight2 = centredImage(title, "상점 하이라이트", 0, -60);
  addChild(img_highlight1);
  addChild(img_highlight2);
  bt_close = std::make_shared<engine::Button>(stat->getTexture("팝업닫기 버튼"));
  Assets::setCenterBt(bt_close.get());
  bt_close->setY(140);
  bt_close->setName("gachaClose");
  bt_close->addEventListener(engine::Event::TRIGGERED, this, &gachaOpenWindow::bt_closeTrigger);
  addChild(bt_close);

  if (m_ItemType == gachaMgr::coin || m_ItemType == gachaMgr::diamond) {
    text_count = std::make_shared<engine::TextField>(70, 50, std::to_string(m_ItemCnt),
                                                     Assets::getCoinNumberFont()->name(), 24, 0xffffff);
    Assets::setCenterText(text_count.get());
    text_count->setX(5);
    addChild(text_count);
    openSound = "buyOk";
  } else {
    openSound = "rulletSucc";
  }
  Assets::playSound(openSound);

  // The id range decides here, not m_ItemType: 100 to 199 take the car path. An id without a
  // record gets no picture, but the window and the stat panel's sprite are still added.
  if (isCar(m_ItemID)) {
    loadCar();
  } else if (itemInfo) {
    const std::string name = STRUCT_ITEM_LIST::text(itemInfo->statImg);
    const bool fromTitle = name == "QobeloCoin" || m_ItemType == gachaMgr::subWeapon;
    img_item = centredImage(fromTitle ? title : stat, name, 0, -60);
    addChild(img_item);
  }
  addEventListener(engine::Event::ENTER_FRAME, this, &gachaOpenWindow::frameItemEff);

  const int32_t grade = itemInfo ? itemInfo->itemClass : 0;
  // Grades run from 1 to 5 and the table from 0, so grade 4 picks "SSclass"; any other grade, or a
  // missing record, shows no badge.
  if (grade >= 1 && grade <= 5) {
    img_class = centredImage(title, kGradeBadges[grade - 1], -75, -155);
    img_classSymbol = centredImage(stat, "class", -30, -150);
    addChild(img_class);
    addChild(img_classSymbol);
  }

  tSp = std::make_shared<engine::Sprite>();
  tSp->setClipRect(kPanelClip);
  m_layoutSilde = std::make_shared<itemExplainSlide>(m_ItemID);
  tSp->addChild(m_layoutSilde);
  // This puts the slide on the stage, which makes it build its rows. It has to come before
  // fittedY, which measures those rows and returns 0 when there are none.
  addChild(tSp);
  // It starts where every row shows, inside the clip and on the board: at its place, or raised as
  // far as its rows would run past the board's foot; the finger may bring it back there.
  panelStartY_ =
      m_layoutSilde->fittedY(kPanelClip.y, std::min(kPanelClip.y + kPanelClip.height, itemExplainSlide::kBoardFoot) -
                                               itemExplainSlide::kFootGap);
  // The value is 0 or negative: with a foot at 90, rows ending at 130 give -40, provided that
  // their top stays within the clip.
  m_layoutSilde->setY(panelStartY_);
  addEventListener(engine::Event::TOUCH, this, &gachaOpenWindow::onTouch);
}

void gachaOpenWindow::loadCar() {
  if (!itemInfo) return;
  const auto& cars = Assets::mAssetPopupCarMgr;
  cars->dispose();
  cars->purge();
  if (!AssetPackCatalogue::popupCar(m_ItemID)) {
    // Cars without a pop-up pack show their stat picture instead of a model.
    img_item = centredImage(Assets::mAssetPlayerStatMgr, STRUCT_ITEM_LIST::text(itemInfo->statImg), 0, -60);
    addChild(img_item);
    return;
  }
  Assets::prepareCarPopupTexture(m_ItemID);
  carPackId_ = m_ItemID;
  // Held weakly so that a pending load does not keep the pop-up alive. The lock can still succeed
  // after a close, because the host's slot may hold the object, hence the extra test of
  // destroyed_.
  const std::weak_ptr<gachaOpenWindow> weak = std::static_pointer_cast<gachaOpenWindow>(shared_from_this());
  cars->loadQueue([weak](double ratio) {
    if (ratio < 1) return;
    // A pop-up closed before its car arrived builds nothing.
    if (auto self = weak.lock(); self && !self->destroyed_) self->buildCar();
  });
}

void gachaOpenWindow::buildCar() {
  // The first test keeps a repeated completion call from adding a second car.
  if (m_pBasiCar || !itemInfo) return;
  // Model numbers stand one above the record's idx, so idx 4 gives model 5.
  const int32_t model = itemInfo->idx + 1;
  m_pBasiCar = std::make_shared<Car1>(model);
  m_pBasiCar->bodyTextures = Assets::mAssetPopupCarMgr;
  m_pBasiCar->initSprite(CarMgr::curCommonCarData);
  m_pBasiCar->setType(model);
  m_pBasiCar->setVisible(true);
  m_pBasiCar->setX(0);
  m_pBasiCar->setY(-60);
  m_pBasiCar->addLayer();
  m_pBasiCar->checkSkinFromRepair();
  m_pBasiCar->storeInit();
  addChild(m_pBasiCar);
}

void gachaOpenWindow::frameItemEff() {
  m_highlightRotation += 1;
  // The angle is kept in degrees and grows by one each frame, so a turn takes 360 frames. The two
  // rays get opposite signs: 90 gives about 1.571 and -1.571 radians.
  if (img_highlight1) img_highlight1->setRotation(static_cast<float>(m_highlightRotation) * kRadPerDeg);
  if (img_highlight2) img_highlight2->setRotation(-static_cast<float>(m_highlightRotation) * kRadPerDeg);
  if (m_pBasiCar) m_pBasiCar->updateShake();
}

void gachaOpenWindow::onTouch(engine::Event& e) {
  if (!visible()) return;
  auto* event = dynamic_cast<engine::TouchEvent*>(&e);
  if (!event) return;
  const engine::Touch* touch = event->getTouch(*this);
  if (!touch) return;
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      lastMovedY = 0;
      break;
    case engine::TouchPhase::Moved: {
      const double d = touch->globalY - touch->previousGlobalY;
      touchY_moveDistance = lastMovedY = d;
      touchState = true;
      if (!m_layoutSilde) break;
      float y = m_layoutSilde->y() + static_cast<float>(d);
      if (y > PANEL_DOWN_LIMIT) y = PANEL_DOWN_LIMIT;
      // y falls as the panel moves up, so this is the upper stop, the smaller of two values: with
      // a start of -20, a lastYpos of 90 allows -90, while a lastYpos of 10 allows -20.
      const float highest = std::min(-static_cast<float>(m_layoutSilde->lastYpos), panelStartY_);
      if (y < highest) y = highest;
      m_layoutSilde->setY(y);
      break;
    }
    case engine::TouchPhase::Ended:
      touchState = false;
      break;
    default:
      break;
  }
}

void gachaOpenWindow::bt_closeTrigger() {
  Assets::playSound("buySelect");
  // Keep this pop-up alive to the end of its own close.
  const auto keep = std::static_pointer_cast<gachaOpenWindow>(shared_from_this());
  setVisible(false);
  destroy();
  removeFromParent(true);
  // The purge follows destroy because the close button and the grade symbol, among other parts,
  // use this atlas.
  Assets::mAssetPlayerStatMgr->purge();
  const auto& screen = Assets::inUpgradeShop;
  if (!screen || !screen->visible()) return;
  if (screen->bt_start_rullet) screen->bt_start_rullet->setEnabled(false);
  if (screen->bt_exit) screen->bt_exit->setEnabled(true);
  // A stage-bonus wheel is not rebuilt; its buttons are switched and the close ends here.
  if (screen->curRulletNumber == UpgradeShop::STAGE_BONUS) return;
  // The same wheel again for the same item, at the price of its new level.
  const int32_t e = gachaMgr::getEnchatVal(m_settingItemid);
  // The price comes from the item's record if there is one, else for a gun from the price table
  // with the index held in range: in a table of 10, a stat of 12 reads entry 9 and -1 reads entry
  // 0. With neither it stays 0.
  int32_t price = 0;
  if (const STRUCT_ITEM_LIST* setting = StageMgr::getItemInfo(m_settingItemid))
    price = DriverStatMgr::getEnchantPrice(e, setting->itemClass);
  else if (gachaMgr::getItemType(m_settingItemid) == gachaMgr::gun && !LevelMgr::g_arrRulletPrice.empty())
    price = LevelMgr::g_arrRulletPrice[static_cast<size_t>(std::clamp(
        CarMgr::getGunSkillStat(m_settingItemid), 0, static_cast<int32_t>(LevelMgr::g_arrRulletPrice.size()) - 1))];
  screen->initShopCircle(screen->curRulletNumber, 0, m_settingItemid, price);
}

void gachaOpenWindow::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  removeEventListener(engine::Event::ENTER_FRAME, this, &gachaOpenWindow::frameItemEff);
  removeEventListener(engine::Event::TOUCH, this, &gachaOpenWindow::onTouch);
  itemInfo = nullptr;
  releasePart(img_window);
  releasePart(img_highlight1);
  releasePart(img_highlight2);
  releasePart(bt_close);
  releasePart(text_count);
  releasePart(img_item);
  releasePart(img_class);
  releasePart(img_classSymbol);
  if (m_layoutSilde) {
    m_layoutSilde->destroy();
    releasePart(m_layoutSilde);
  }
  releasePart(tSp);
  if (m_pBasiCar) {
    m_pBasiCar->setVisible(false);
    m_pBasiCar->storeDel();
    m_pBasiCar->delLayer();
    m_pBasiCar->removeCarSprite();
    releasePart(m_pBasiCar);
    // Unloaded after the car is released, since its body textures come from this pack; carPackId_
    // was set when loadCar prepared it.
    Assets::unloadCarPopupTexture(carPackId_);
  }
  if (g_curGachaOpenWindow.get() == this) g_curGachaOpenWindow = nullptr;
}

}  // namespace fw
