// The garage's settings window: sound and push-notice switches (saved), the member number copied to
// the clipboard, the community page, a support mail, the game-services views, and the account's
// withdrawal after a confirmation. Its coupon entry is built hidden and nothing opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/Sprite.h"
#include "engine/platform/TextInput.h"

namespace fw {

class SettingWindow : public engine::Sprite {
 public:
  // The open window, or nothing; set when it draws itself, cleared first thing in destroy().
  static inline std::shared_ptr<SettingWindow> g_SettingWindow;
  static constexpr double NOTICE_SECONDS = 1.7;
  static constexpr double COUPON_RETRY_SECONDS = 2.0;

  // The garage's opening once the settings pack has loaded: one window in the bottom bar, centred,
  // 70 px below the play area's centre; nothing while one is open.
  static void open();
  SettingWindow();
  ~SettingWindow() override;

  void drawGame();
  // Hides the window and destroys it (close button, confirmation X, back key, coupon cancel).
  void bt_closeTrigger();
  // Shows the coupon-error notice for 1.7 s.
  void onVisibleCouponError();
  void destroy();

  void bt_soundSettingTrigger();
  void bt_NoticeSetTrigger();
  void bt_showAchieveTrigger();
  void bt_showRankTrigger();
  void bt_centerTrigger();
  void bt_QALinkTrigger();
  void onTriggerGetMyQID();
  void bt_logoutTrigger();
  void bt_okTrigger();
  // Shows the coupon entry; no control of the game calls it.
  void bt_couponTrigger();
  void bt_couponYesTrigger();
  void bt_couponNoTrigger() { bt_closeTrigger(); }

  std::string str_coupon;
  std::shared_ptr<engine::Image> img_back;
  std::shared_ptr<engine::MovieButton> bt_sound;
  std::shared_ptr<engine::MovieButton> bt_notice;
  std::shared_ptr<engine::Button> bt_achieve;
  std::shared_ptr<engine::Button> bt_rank;
  std::shared_ptr<engine::Button> bt_center;
  std::shared_ptr<engine::Button> bt_QALink;
  std::shared_ptr<engine::Button> bt_myQID;
  std::shared_ptr<engine::Button> bt_logout;
  std::shared_ptr<engine::Button> bt_close;
  std::shared_ptr<engine::Image> img_deleteWarning;
  std::shared_ptr<engine::Image> img_confirmBack;
  std::shared_ptr<engine::Image> img_confirmNotice;
  std::shared_ptr<engine::Button> bt_ok;
  std::shared_ptr<engine::Button> bt_confirmX;
  std::shared_ptr<engine::Image> img_couponBack;
  std::shared_ptr<engine::Image> img_couponField;
  std::shared_ptr<engine::Button> bt_couponYes;
  std::shared_ptr<engine::Button> bt_couponNo;
  std::shared_ptr<engine::Image> img_copyNotice;
  std::shared_ptr<engine::Image> img_couponError;
  std::unique_ptr<engine::TextInput> couponInput;

 private:
  void showConfirmation(bool on);
  void showCoupon(bool on);
  void onCouponBtUpdate();
  // Shows `notice` and hides it again 1.7 s later; the call goes with the notice.
  static void flashNotice(const std::shared_ptr<engine::Image>& notice);
  bool drawn_ = false;
  bool destroyed_ = false;
};

}  // namespace fw
