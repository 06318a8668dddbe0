// The shop screen (screen 5): five tabs over the catalogue pages, a page that scrolls under a
// finger drag and glides on, the purchase confirmation it owns and its exit back to the garage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

namespace fw {

class BuyWindow;
class InviteWindow;
class ShopItemList;
class gachaBoxItem;

class Shop : public engine::Sprite {
 public:
  // The list layer's offset with the page at its top.
  static constexpr float TOP_Y = 60;
  // A drag stops with the last row at this screen y; the glide may carry it on to GLIDE_BOTTOM.
  static constexpr float DRAG_BOTTOM = 370;
  static constexpr float GLIDE_BOTTOM = 350;
  // The glide speed lost each frame, in px per frame.
  static constexpr double GLIDE_DECAY = 0.2;

  Shop();

  // The glide speed after one frame: 0.2 toward 0, and 0 once within 0.2 of it.
  static double decayGlide(double speed);
  // The offset clamped to [bottom - lastYpos, 60], the top bound winning.
  static float clampOffset(float y, float bottom, int32_t lastYpos);

  // Refresh on show; puts the shop in front (Assets.curScreen 5).
  void init();
  void onTriggerShopPage(int32_t idx, int32_t _y = 60);
  void onBuyWindow(int32_t buyItemID);
  void onInviteWindow(int32_t itemid);
  void updateGachaBadge();
  void enabledRulletBt(bool val);
  void enabledRulletPlayBt(bool) {}
  void resetRullet() {}
  void button_rulletexitTrigger();
  void onTriggerGachaShop(int32_t idx);
  void destroy();

  // One glide step (the frame handler) and one touch event.
  void onEnterFrame();
  void onTouch(engine::Event& e);

  std::shared_ptr<engine::Sprite> shopItemListLayer;
  std::shared_ptr<ShopItemList> shopItemList;
  int32_t curItemListPage = 0;
  std::shared_ptr<BuyWindow> checkBuyWindow;
  std::shared_ptr<InviteWindow> m_inviteWindow;
  int32_t m_inviteItem = 0;
  // The box-screen entry; made but never placed on the screen.
  std::shared_ptr<gachaBoxItem> bt_gachaItemBox;
  std::shared_ptr<engine::Button> bt_exit;
  std::vector<std::shared_ptr<engine::MovieButton>> vecButton;
  std::shared_ptr<engine::Image> img_saleSticker;
  std::shared_ptr<engine::Sprite> shopLayer;
  std::vector<std::shared_ptr<engine::Button>> vecGachaBt;
  std::shared_ptr<engine::Image> img_topBg;
  std::shared_ptr<engine::Image> img_bottomStrip;
  std::shared_ptr<engine::MovieClip> mv_leonH;
  bool touchState = false;
  double lastMovedY = 0;

 private:
  void onAddedToStage();
  void build();
  bool touchesIgnored() const;
  bool buyWindowShown() const;
  std::weak_ptr<engine::EventDispatcher> touchStage_;
};

}  // namespace fw
