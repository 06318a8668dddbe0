// One page of the garage inventory: a grid of twelve icon buttons with their check marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class InventoryWindow;
class ItemInfoWindow;

class InventoryPage : public engine::Sprite {
 public:
  static constexpr int32_t X_ITEM_CNT = 4;
  static constexpr int32_t Y_ITEM_CNT = 3;

  explicit InventoryPage(const std::shared_ptr<InventoryWindow>& invenWin = nullptr);

  void pushItemNumber(int32_t id) { vecItemNumber.push_back(id); }
  void onTriggerIcon(int32_t itemId);
  void onPupupItemInfoWindow(int32_t itemid);
  void updateCheckImage();
  void destroy();
  // Whether a slot's mark shows for the loadout in the managers.
  static bool isChecked(int32_t id);

  std::vector<int32_t> vecItemNumber;
  std::vector<std::shared_ptr<engine::Button>> vecItemBt;
  std::vector<std::shared_ptr<engine::Image>> vecCheckImage;
  std::shared_ptr<engine::Image> dummyImage;
  std::shared_ptr<ItemInfoWindow> m_iteminfoWindow;

 private:
  void onAddedToStage();
  void drawPage();
  void closeInfoWindow();
  std::weak_ptr<InventoryWindow> window_;
};

}  // namespace fw
