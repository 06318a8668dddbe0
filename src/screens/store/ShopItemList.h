// One page of the shop: the rows of the page's embedded list, 120 px apart, kept by item id, with
// the page's car art loaded for its car rows; pages 5 and 6 hold an invitation window instead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Sprite.h"

namespace fw {

class InviteWindow;
class ShopItem;
class ShopLockItem;

class ShopItemList : public engine::Sprite {
 public:
  static constexpr int32_t LIST_Y_DISTANCE = 120;

  // Builds page idx and starts its car-art load.
  static std::shared_ptr<ShopItemList> create(int32_t idx = 0);
  explicit ShopItemList(int32_t idx = 0);

  // Enables buy buttons by ownership and reloads the page's car art.
  void updateList();
  void initItemListJson(int32_t pageNum);
  void destroy();

  // The row of an item on this page, or null.
  std::shared_ptr<ShopItem> row(int32_t itemID) const;

  int32_t m_pageNum = 0;
  std::vector<int32_t> vec_ShopList;
  // Both empty and without value on the pages without rows (5 and 6).
  std::optional<std::map<int32_t, std::shared_ptr<ShopItem>>> vec_ShopItem;
  std::optional<std::map<int32_t, std::shared_ptr<ShopLockItem>>> vec_ShopLockItem;
  std::optional<std::vector<int32_t>> vec_ShopCarList;
  int32_t lastYpos = 0;
  bool m_carloadComplete = false;
  // Pages 5 and 6: the invitation window shown instead of rows.
  std::shared_ptr<InviteWindow> m_inviteWindow;

 private:
  void build();
  void onCarsLoaded();
};

}  // namespace fw
