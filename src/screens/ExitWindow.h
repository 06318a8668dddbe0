// The game's one message window: a frame, a text picture and none, one or two buttons. Its type,
// 0 to 11, decides what it says and what its buttons do: the exit confirmation, the newer-version
// prompt, the tutorial reward, the stage unlock, the shortage notices that lead to the shop, the
// maintenance notice and the notice that the game ends after a withdrawal. The root controller's
// openers load the setting pack and put the window above every screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class InvitePopWindow;

class ExitWindow : public engine::Sprite {
 public:
  // The types, named by what the window tells the player.
  static constexpr int32_t EXIT_GAME = 0;
  static constexpr int32_t NEED_UPDATE = 1;
  static constexpr int32_t TUTORIAL_REWARD = 2;
  static constexpr int32_t STAGE_LOCK = 3;
  static constexpr int32_t FIRST_LOGIN_INVITE = 4;
  static constexpr int32_t APP_EXIT = 5;
  static constexpr int32_t NO_KEY = 6;
  static constexpr int32_t NO_COIN = 7;
  static constexpr int32_t REVIEW_REQUEST = 8;
  static constexpr int32_t INVITE_RESULT = 9;
  static constexpr int32_t NO_DIAMOND = 10;
  static constexpr int32_t SERVER_DOWN = 11;
  // Links shorter than this are no address and are not opened.
  static constexpr size_t MIN_LINK_LENGTH = 4;
  // The frame's size; the opener centres the window on it.
  static constexpr float WIDTH = 280;
  static constexpr float HEIGHT = 200;

  // Records the type. Built when it joins the display.
  explicit ExitWindow(int32_t windowNum = 0);
  // A new window that becomes the most recent message window (and the tutorial-reward window for
  // type 2).
  static std::shared_ptr<ExitWindow> create(int32_t windowNum = 0);
  ~ExitWindow() override;

  // Closes the window: the class-wide pointers let go of it, its parts go, it leaves the display.
  void destroy();
  // Whether the Korean stage-unlock layout (the invitation panel in place of the text) applies.
  static bool koreanStageLockLayout();
  // Every class-wide pointer back to its start value.
  static void resetState();

  int32_t m_windowMessageNum = 0;
  std::shared_ptr<engine::Image> popWindow;
  std::shared_ptr<engine::Image> img_logoutinfo;
  std::shared_ptr<engine::Button> bt_ok;
  std::shared_ptr<engine::Button> bt_cancel;
  std::shared_ptr<engine::TextField> m_tutorialDiaReward;
  std::shared_ptr<InvitePopWindow> m_invitePopWindow;

  // The most recently built window and its type (-1 once any message window closes), and the open
  // tutorial-reward window.
  static inline std::shared_ptr<ExitWindow> g_ExitWindow;
  static inline int32_t g_curWindowMessageNum = -1;
  static inline std::shared_ptr<ExitWindow> g_TutorialRewardWindow;

 private:
  void drawGame();
  void bt_okTrigger();
  void bt_closeTrigger();
  // Hide, then destroy: what "close" means for the buttons.
  void close();
  // The shop's page 4 in front, from the map or the garage.
  void openShopPage(int32_t offset, bool withOffset);
  bool destroyed_ = false;
};

}  // namespace fw
