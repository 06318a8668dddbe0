// The one-time offer to a new Korean player in the garage: the invitation panel in a frame and a
// give-up button that asks the player to confirm.
#pragma once

#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class InvitePopWindow;

class FirstLoginInviteChanceWindow : public engine::Sprite {
 public:
  static inline std::shared_ptr<FirstLoginInviteChanceWindow> g_firstinviteWin;

  static std::shared_ptr<FirstLoginInviteChanceWindow> create();
  FirstLoginInviteChanceWindow();
  ~FirstLoginInviteChanceWindow() override;

  void destroy();
  // The confirm step: the shop's invitation page in place of the garage and the map.
  void bt_okTrigger();
  void bt_cancelTrigger();

  std::shared_ptr<engine::Image> baseWindow;
  std::shared_ptr<InvitePopWindow> m_invitePopAttachWindow;
  std::shared_ptr<engine::Button> bt_cancel;

 private:
  void drawGame();
};

}  // namespace fw
