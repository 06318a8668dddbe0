/*
 * Draws a four by three grid of icon buttons from a list of ids and answers taps on them. The ids
 * must be pushed before the page reaches the stage, because the grid is built once at that moment.
 * A tap runs the matching store action, then the check marks are worked out again from the
 * managers' current ids, and last a fresh info panel opens on the store's layer. The id, button
 * and check mark lists share one slot index.
 */
#include "screens/store/StoreInventory/InventoryPage.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/sound/Sound.h"
#include "engine/util/Log.h"
#include "gachaMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/StoreInventory/ItemInfoWindow.h"

namespace fw {

// The window owns its pages through shared pointers, so the page keeps only a weak one back; a
// strong one would form a cycle that never frees.
InventoryPage::InventoryPage(const std::shared_ptr<InventoryWindow>& invenWin) : window_(invenWin) {
  // Drawing waits for the stage because drawPage calls shared_from_this, which cannot work inside
  // a constructor.
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InventoryPage::onAddedToStage);
}

void InventoryPage::onAddedToStage() {
  // Listening once only keeps a page that is added again from building a second grid over the
  // first.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InventoryPage::onAddedToStage);
  drawPage();
}

void InventoryPage::drawPage() {
  dummyImage = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("bg_white"));
  Assets::setCenterImage(dummyImage.get());
  dummyImage->setX(150);
  dummyImage->setY(90);
  // Only there to catch swipes over the whole page.
  dummyImage->setAlpha(0);
  // Added before the buttons, so it lies beneath them and they still get their taps.
  addChild(dummyImage);
  const std::weak_ptr<InventoryPage> weak = std::static_pointer_cast<InventoryPage>(shared_from_this());
  for (int32_t j = 0; j < Y_ITEM_CNT; ++j)
    for (int32_t i = 0; i < X_ITEM_CNT; ++i) {
      // Slots run row by row: column 1 of row 2 is 1 + 4 * 2 = 9, drawn at x 77, y 160.
      const size_t slot = static_cast<size_t>(i + X_ITEM_CNT * j);
      const int32_t id = slot < vecItemNumber.size() ? vecItemNumber[slot] : 0;
      const auto record = StageMgr::dic_itemInfo.find(id);
      std::shared_ptr<engine::Texture> texture;
      // Empty slots, ids 400 and 106, and ids without a record all show the lock. The button still
      // carries its id, so a tap on it reaches onTriggerIcon.
      if (id == 0 || id == 400 || id == 106 || record == StageMgr::dic_itemInfo.end())
        texture = Assets::mAssetTitleMenuMgr->getTexture("아이콘 0자물쇠");
      else
        texture = Assets::mAssetsGlobal->getTexture(STRUCT_ITEM_LIST::text(record->second.invenImg));
      auto button = std::make_shared<engine::Button>(texture);
      button->setName("icon" + std::to_string(id));
      button->setX(77.0f * static_cast<float>(i));
      button->setY(80.0f * static_cast<float>(j));
      // The page holds the button and the button holds this listener, so a strong capture would
      // keep the page alive forever.
      button->addEventListener(engine::Event::TRIGGERED, [weak, id](engine::Event&) {
        if (auto self = weak.lock()) self->onTriggerIcon(id);
      });
      auto check = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture("아이템 체크"));
      Assets::setCenterImage(check.get());
      check->setX(36);
      check->setY(36);
      check->setVisible(false);
      button->addChild(check);
      addChild(button);
      vecItemBt.push_back(button);
      vecCheckImage.push_back(check);
    }
  // A refresh made before the grid existed found no marks to set, so one is asked for now.
  if (auto window = window_.lock()) window->updateCheckImage();
}

// The four boosts are judged by their own flags; other ids are compared with the selected ids in
// the managers.
bool InventoryPage::isChecked(int32_t id) {
  switch (id) {
    case 10000:
      return LevelMgr::g_isBumper;
    case 10001:
      return LevelMgr::g_isBoosterTimeUp;
    case 10002:
      return LevelMgr::g_isGetDoubleCoin;
    case 10003:
      return LevelMgr::g_isGetDoubleExp;
    default:
      break;
  }
  // An empty slot has id 0 and would otherwise match a manager whose current id is 0.
  if (id == 0 || (id >= 5000 && id <= 5003)) return false;
  return id == CarMgr::g_curCarID || id == LevelMgr::g_curMainDriverID || id == LevelMgr::g_curAsistCharID ||
         id == PatStatMgr::g_curPatID || id == SubWeaponMgr::g_curSubLeftID || id == SubWeaponMgr::g_curSubRightID;
}

void InventoryPage::updateCheckImage() {
  for (size_t s = 0; s < vecCheckImage.size(); ++s)
    vecCheckImage[s]->setVisible(s < vecItemNumber.size() && isChecked(vecItemNumber[s]));
}

void InventoryPage::onTriggerIcon(int32_t itemId) {
  engine::Log::write("iconBt Trigger " + std::to_string(itemId));
  const auto window = window_.lock();
  // Taps are dropped while the pages slide, until InventoryWindow::onFinishTween clears the flag.
  if (window && window->isMoveLayer) return;
  if (auto sound = Assets::getSound("buySelect")) sound->play();
  if (window)
    for (const auto& page : window->vecInventoryPage)
      if (page->m_iteminfoWindow) {
        page->m_iteminfoWindow->setVisible(false);
        page->m_iteminfoWindow->destroy();
      }
  const auto& store = Assets::inStore;
  if (store) {
    switch (itemId) {
      case 10000:
        store->button_BumperTrigger();
        break;
      case 10001:
        store->button_boosterTimeUpTrigger();
        break;
      case 10002:
        store->button_CoinDoubleTrigger();
        break;
      case 10003:
        store->button_ExpDoubleTrigger();
        break;
      default:
        // Guns and empty slots have no store action, but they still go on to the info panel below.
        if (itemId == 0 || (itemId >= 5000 && itemId <= 5003)) break;
        switch (gachaMgr::getItemType(itemId)) {
          case gachaMgr::car:
            store->button_nextCarTrigger(itemId);
            break;
          case gachaMgr::assist:
            store->button_changeAsistCharTrigger(itemId);
            break;
          case gachaMgr::driver:
            store->button_changeMainCharTrigger(itemId);
            break;
          case gachaMgr::pet:
            store->button_changePatTrigger(itemId);
            break;
          case gachaMgr::subWeapon:
            store->button_changeSubWeaponTrigger(itemId);
            break;
          default:
            break;
        }
    }
    if (store->m_inventoryWindow) store->m_inventoryWindow->updateCheckImage();
  }
  // Opened after the store action because the panel reads the current selection when it draws; a
  // car's level, for instance, comes from CarMgr::curSelectCar.
  onPupupItemInfoWindow(itemId);
}

void InventoryPage::closeInfoWindow() {
  if (!m_iteminfoWindow) return;
  m_iteminfoWindow->setVisible(false);
  m_iteminfoWindow->destroy();
  m_iteminfoWindow->removeFromParent(true);
  m_iteminfoWindow = nullptr;
}

void InventoryPage::onPupupItemInfoWindow(int32_t itemid) {
  closeInfoWindow();
  m_iteminfoWindow = std::make_shared<ItemInfoWindow>(itemid);
  // InventoryWindow::onTouch looks for this name among a touch target's parents, to keep touches
  // on the panel from turning pages.
  m_iteminfoWindow->setName("info");
  m_iteminfoWindow->setY(15);
  if (Assets::inStore && Assets::inStore->itemInfoLayer) Assets::inStore->itemInfoLayer->addChild(m_iteminfoWindow);
}

void InventoryPage::destroy() {
  window_.reset();
  // The panel is a child of the store's layer, not of this page, so removeChildren would not reach
  // it.
  closeInfoWindow();
  removeChildren(0, -1, true);
  vecItemBt.clear();
  vecCheckImage.clear();
  dummyImage = nullptr;
  vecItemNumber.clear();
}

}  // namespace fw
