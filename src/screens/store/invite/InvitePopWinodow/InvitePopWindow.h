// The compact invitation panel inside the stage-lock and first-login windows: a short clipped
// candidate list between two soft edges, and the count of invitations credited to the player.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "screens/store/invite/STRUCT_INVITE_FRIEND_INFO.h"

namespace fw {

class gachaOpenWindow;

class InvitePopFriendList;

class InvitePopWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_INVITE_LIST = 10;
  static constexpr int32_t STAGE_LOCK = 2;
  static constexpr int32_t FIRST_LOGIN = 1;
  static constexpr int32_t PAGE_DELAY_MS = 1300;
  static constexpr float LOWER_END_GAP = 5;

  static inline int32_t g_curWindowType = 0;
  static inline InviteSelection g_vecInviteFriend;
  static inline int32_t g_InvitedListCnt = 0;
  static inline bool g_InvitedListAllLoad = false;
  static void resetState();

  // Builds the panel at once and registers it as Assets.inInvitePopWindow.
  static std::shared_ptr<InvitePopWindow> create(int32_t popType = 1);
  explicit InvitePopWindow(int32_t popType = 1);
  ~InvitePopWindow() override;

  void destroy();
  void popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt);
  void frameStep();
  void dragBy(float dy);
  float listOffset() const;
  // The first candidate index the last page step asked for, or -1 before any.
  int32_t lastPageRequest() const { return lastPageRequest_; }

  std::shared_ptr<engine::Sprite> tSp;
  std::shared_ptr<InvitePopFriendList> m_layoutSilde;
  std::shared_ptr<engine::Image> img_boardLine1, img_boardLine2;
  std::shared_ptr<engine::TextField> textCheckCnt;
  float lastMovedY = 0;
  bool touchState = false;
  int32_t requestDelayTime = 0;
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;
  int32_t m_popItemID = 0, m_popItemType = 0, m_itemCnt2 = 0;

 private:
  void onTouch(engine::Event& event);
  void pageStep();
  int32_t lastPageRequest_ = -1;
};

}  // namespace fw
