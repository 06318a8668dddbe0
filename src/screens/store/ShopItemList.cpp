/*
 * Turns a page number into either shop rows or an invitation window. For a row page, each listed
 * id gets a row and a hidden lock overlay at the same height, then updateList() sets the buy
 * buttons and queues the car textures. The live cars appear later, when the load callback reaches
 * onCarsLoaded(). The optional containers hold a value only from build() to destroy() on row
 * pages, and the methods test them to tell whether there are rows to work on.
 */
#include "screens/store/ShopItemList.h"

#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopLockItem.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {

// Building is a separate step because updateList() calls shared_from_this(), which needs a
// shared_ptr to own the page already; the constructor could not do it.
std::shared_ptr<ShopItemList> ShopItemList::create(int32_t idx) {
  auto list = std::make_shared<ShopItemList>(idx);
  list->build();
  return list;
}

ShopItemList::ShopItemList(int32_t idx) : m_pageNum(idx) { setName("shop page " + std::to_string(idx)); }

void ShopItemList::initItemListJson(int32_t pageNum) {
  switch (pageNum) {
    case 0:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListCar);
      break;
    case 1:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListDriver);
      break;
    case 2:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListAssist);
      break;
    case 3:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListPet);
      break;
    case 4:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListEtc);
      break;
    case 5:
      vec_ShopList = StageMgr::readShopList(StageMgr::json_ShopListInvite);
      break;
    default:
      // Page 6 also lands here and gets an empty list; build() does not need one for it.
      log("initItemListJson ERORR");
      vec_ShopList.clear();
      break;
  }
}

void ShopItemList::build() {
  initItemListJson(m_pageNum);
  if (m_pageNum == 5 || m_pageNum == 6) {
    // The list stands at (80, 60), so the window's centre lands on the stage's.
    m_inviteWindow = InviteWindow::create(m_pageNum == 5 ? InviteWindow::SHOP_PAGE_5 : InviteWindow::SHOP_PAGE_6);
    m_inviteWindow->setX(80);
    m_inviteWindow->setY(180);
    addChild(m_inviteWindow);
    return;
  }
  vec_ShopItem.emplace();
  vec_ShopLockItem.emplace();
  vec_ShopCarList.emplace();
  for (size_t i = 0; i < vec_ShopList.size(); ++i) {
    // Ids must be unique within a page: both maps are keyed by id, so a repeat would leave only
    // its later row reachable through row().
    const int32_t id = vec_ShopList[i];
    // Rows start at 60: indexes 0, 1 and 2 stand at 60, 180 and 300.
    const auto y = static_cast<float>(60 + LIST_Y_DISTANCE * static_cast<int32_t>(i));
    auto item = std::make_shared<ShopItem>(id);
    item->setY(y);
    addChild(item);
    (*vec_ShopItem)[id] = item;
    auto lock = std::make_shared<ShopLockItem>(id);
    lock->setY(y);
    lock->setVisible(false);
    addChild(lock);
    (*vec_ShopLockItem)[id] = lock;
    if (gachaMgr::getItemType(id) == gachaMgr::car) vec_ShopCarList->push_back(id);
    // Ends as the y of the last row, for example 540 with five rows, and stays 0 for an empty
    // list.
    lastYpos = static_cast<int32_t>(y);
  }
  updateList();
}

std::shared_ptr<ShopItem> ShopItemList::row(int32_t itemID) const {
  if (!vec_ShopItem) return nullptr;
  const auto it = vec_ShopItem->find(itemID);
  return it == vec_ShopItem->end() ? nullptr : it->second;
}

void ShopItemList::updateList() {
  if (!vec_ShopCarList) return;
  // A lookup result of -1 enables the buy button and any other number disables it. Cars have no
  // case here; their buttons are set in onCarsLoaded(), once the art is in.
  for (const auto& [id, item] : *vec_ShopItem) {
    switch (gachaMgr::getItemType(id)) {
      case gachaMgr::driver:
        item->onlock(DriverStatMgr::getMainDriverEnchantNum(id) == -1);
        break;
      case gachaMgr::assist:
        item->onlock(DriverStatMgr::getAssistDriverEnchantNum(id) == -1);
        break;
      case gachaMgr::pet:
        item->onlock(PatStatMgr::getPetEnchantNum(id) == -1);
        break;
      case gachaMgr::subWeapon:
        item->onlock(SubWeaponMgr::getEnchant(id) == -1);
        break;
      default:
        break;
    }
  }
  m_carloadComplete = false;
  // Car art is held for the page shown only; a load still running for an earlier request is dropped.
  Assets::mAssetCarMgr->purge();
  for (const int32_t id : *vec_ShopCarList) Assets::prepareCarTexture(id);
  // The load may finish after the page is gone, so the callback holds a weak pointer and does
  // nothing when the page has been freed.
  const std::weak_ptr<ShopItemList> weak = std::static_pointer_cast<ShopItemList>(shared_from_this());
  Assets::mAssetCarMgr->loadQueue([weak](double ratio) {
    // Progress reports below 1 are skipped; only the finished load builds cars.
    if (ratio < 1) return;
    if (auto self = weak.lock()) self->onCarsLoaded();
  });
}

void ShopItemList::onCarsLoaded() {
  // A page can outlive its destroy() while someone still holds it; the emptied container then
  // stops a late callback.
  if (!vec_ShopCarList) return;
  for (const int32_t id : *vec_ShopCarList) {
    if (id < 100 || id > 199) continue;
    const auto item = row(id);
    // at() cannot throw here, as build() enters every car id in the lock map too.
    const auto lock = vec_ShopLockItem->at(id);
    lock->delCarShakeListener();
    // The old car layer goes before the new one is made, since updateList() can run this again for
    // the same row.
    item->delCarLayer();
    item->initCarLayer();
    item->setVisible(true);
    lock->setVisible(false);
    item->onlock(CarMgr::findCarIdx(id) == -1);
  }
  m_carloadComplete = true;
}

void ShopItemList::destroy() {
  m_carloadComplete = false;
  if (vec_ShopItem)
    for (const auto& [id, item] : *vec_ShopItem) {
      item->destroy();
      item->removeFromParent(true);
    }
  if (vec_ShopLockItem)
    for (const auto& [id, lock] : *vec_ShopLockItem) {
      lock->destroy();
      lock->removeFromParent(true);
    }
  if (m_inviteWindow) {
    m_inviteWindow->destroy();
    m_inviteWindow->removeFromParent(true);
    m_inviteWindow = nullptr;
  }
  // Reset only after the loops above have used them; from here on row() returns null and
  // updateList() returns at once.
  vec_ShopItem.reset();
  vec_ShopLockItem.reset();
  vec_ShopCarList.reset();
  removeChildren(0, -1, true);
}

}  // namespace fw
