// The friend-invitation window: the reward explanation, the count of invitations credited to the
// player and a clipped list of candidates that is dragged up and down. The class also keeps that
// count, which the profile and the server mirror and which opens invitation-locked stages.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "screens/store/invite/STRUCT_INVITE_FRIEND_INFO.h"

namespace fw {

class gachaOpenWindow;

class Car1;
class InviteFriendList;

class InviteWindow : public engine::Sprite {
 public:
  static constexpr int32_t SHOP_PAGE_5 = 1;
  static constexpr int32_t SHOP_PAGE_6 = 2;
  static constexpr float LIST_START = -30;

  // Friend invitations credited so far; start-up sets it to 0 before the profile loads.
  static inline int32_t g_curInviteCheckCnt = 0;
  static inline InviteSelection g_vecInviteFriend;
  static inline std::shared_ptr<InviteWindow> g_InviteWindow;
  static void resetState();

  // Type 1 or 2 for the shop's invitation pages, else the id of the item that asks for invitations;
  // itemType and itemCnt have no effect.
  static std::shared_ptr<InviteWindow> create(int32_t itemID = 0, int32_t itemType = 0, int32_t itemCnt = 1);
  explicit InviteWindow(int32_t itemID = 0);
  ~InviteWindow() override;

  void destroy();
  void popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt);
  // The close step: the selection goes, the window is freed and the shop's list refreshed.
  void bt_closeTrigger();
  // Loads the car of the window's item and shows it over the list.
  void buildPreviewCar();
  float listOffset() const;
  // The frame step and the drag step of the list.
  void frameStep();
  void dragBy(float dy);

  int32_t m_ItemID = 0;
  std::shared_ptr<engine::Image> baseImage, m_inviteRewardInfo;
  std::shared_ptr<engine::Sprite> tSp;
  std::shared_ptr<InviteFriendList> m_layoutSilde;
  std::shared_ptr<engine::TextField> textCheckCnt;
  std::shared_ptr<engine::Button> bt_close;
  float lastMovedY = 0;
  bool touchState = false;
  std::shared_ptr<Car1> m_pBasiCar;
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;
  int32_t m_popItemID = 0, m_popItemType = 0, m_itemCnt2 = 0;

 private:
  void drawGame();
  void onTouch(engine::Event& event);
  void releasePreviewCar();
  bool built_ = false;
};

}  // namespace fw
