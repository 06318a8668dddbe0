/*
 * Runs the settings window in the bottom bar: sound, push notices, ranking and achievements,
 * community page, support mail, member number, coupon entry and account withdrawal. drawGame
 * builds everything once, on reaching the stage, with the withdrawal and coupon panels hidden
 * above the main controls; the handlers then switch visibility, flip flags in Assets and save
 * them, or queue server requests. g_SettingWindow marks the open window from drawGame to destroy.
 * Closing is final: destroy releases the parts and the settings pack, and the next opening makes a
 * new window.
 */
#include "screens/store/SettingWindow.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "BuildSettings.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/native/NativeServices.h"
#include "log.h"
#include "screens/store/CashWindowScreen.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

using P = ProtocolOnResult;

bool korean() { return Assets::g_strGlobalLocale == "ko-KR"; }

std::shared_ptr<engine::Texture> settingArt(const char* name) { return Assets::mAssetSettingWinMgr->getTexture(name); }
std::shared_ptr<engine::Texture> globalArt(const char* name) { return Assets::mAssetsGlobal->getTexture(name); }
std::shared_ptr<engine::Texture> menuArt(const char* name) { return Assets::mAssetTitleMenuMgr->getTexture(name); }

// Centres the part on x, y, names it and sets its first visibility; the type is kept, so an image
// or a movie button comes back as what it went in as.
template <class T>
std::shared_ptr<T> placed(std::shared_ptr<T> o, float x, float y, const char* name, bool visible = true) {
  Assets::setCenterBt(o.get());
  o->setX(x);
  o->setY(y);
  o->setName(name);
  o->setVisible(visible);
  return o;
}

}  // namespace

void SettingWindow::open() {
  // One window at a time. g_SettingWindow is set in drawGame and not here, so a window that finds
  // no bottom bar is released when this method returns.
  if (g_SettingWindow) return;
  auto window = std::make_shared<SettingWindow>();
  window->setX(static_cast<float>(Assets::stageWCenter));
  window->setY(static_cast<float>(Assets::stageHCenter + 70));
  if (Assets::inCashWindow)
    Assets::inCashWindow->addChild(window);
  else
    log("settings: no bottom bar to open in");
}

SettingWindow::SettingWindow() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &SettingWindow::drawGame); }

SettingWindow::~SettingWindow() = default;

void SettingWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &SettingWindow::drawGame);
  if (drawn_ || destroyed_) return;
  drawn_ = true;
  g_SettingWindow = std::static_pointer_cast<SettingWindow>(shared_from_this());

  img_back = placed(std::make_shared<engine::Image>(settingArt("상태 상세 창")), 0, 0, "settingBack");
  addChild(img_back);
  const float w = img_back->width();
  const float h = img_back->height();
  const float top = -h / 2;

  // Children are drawn in the order they are added, so the order of the bind and addChild calls
  // below is also the stacking order: a panel meant to cover the controls must come after them.
  auto bind = [this](const std::shared_ptr<engine::Button>& b, void (SettingWindow::*handler)()) {
    b->addEventListener(engine::Event::TRIGGERED, this, handler);
    addChild(b);
  };

  // The top row: support mail, push notices, close.
  // The two buttons of the top row stand side by side left of the close button.
  bt_QALink = placed(std::make_shared<engine::Button>(menuArt(korean() ? "문의하기" : "문의하기E")), -w / 2 + 62,
                     top + 30, "settingQA");
  bind(bt_QALink, &SettingWindow::bt_QALinkTrigger);
  bt_notice = placed(std::make_shared<engine::MovieButton>(Assets::mAssetsGlobal->getTextures("노티")), 20, top + 30,
                     "settingNotice");
  // Used as a two-state picture: the movie is halted, and frame 0 stands for notices on, frame 1
  // for off.
  bt_notice->stopAnim();
  bt_notice->setFrame(Assets::pushNotice ? 0 : 1);
  bind(bt_notice, &SettingWindow::bt_NoticeSetTrigger);
  bt_close =
      placed(std::make_shared<engine::Button>(menuArt("상점 코인열쇠루비 x")), w / 2 - 24, top + 30, "settingClose");
  // The close mark is the shop's small multiplication mark: drawn larger here, so a finger finds it.
  bt_close->setScale(2.0f);
  bind(bt_close, &SettingWindow::bt_closeTrigger);

  // The main column: one row a button's height and a gap apart.
  const float step = 46;
  // Five buttons stand from top + 86 to top + 270 in steps of 46. The plate then comes 56 further
  // down, at top + 326, and y ends at top + 384 for the deletion warning below.
  float y = top + 86;
  bt_rank = placed(std::make_shared<engine::Button>(globalArt("1랭킹버튼")), 0, y, "settingRank");
  bind(bt_rank, &SettingWindow::bt_showRankTrigger);
  y += step;
  bt_achieve = placed(std::make_shared<engine::Button>(globalArt("2업적버튼")), 0, y, "settingAchieve");
  bind(bt_achieve, &SettingWindow::bt_showAchieveTrigger);
  y += step;
  bt_sound = placed(std::make_shared<engine::MovieButton>(Assets::mAssetsGlobal->getTextures("3소리버튼")), 0, y,
                    "settingSound");
  bt_sound->stopAnim();
  bt_sound->setFrame(Assets::mute ? 1 : 0);
  bind(bt_sound, &SettingWindow::bt_soundSettingTrigger);
  y += step;
  bt_center = placed(std::make_shared<engine::Button>(korean() ? globalArt("5공식카페버튼") : menuArt("5공식페북버튼")),
                     0, y, "settingCommunity");
  bind(bt_center, &SettingWindow::bt_centerTrigger);
  y += step;
  bt_logout = placed(std::make_shared<engine::Button>(globalArt("4계정삭제버튼-on")), 0, y, "settingWithdraw");
  bind(bt_logout, &SettingWindow::bt_logoutTrigger);
  // The member number as the account id stands now ("null" without one), centred on its plate; the
  // plate, taller than the buttons above, keeps its own words to its top band.
  y += step + 10;
  bt_myQID = placed(std::make_shared<engine::Button>(menuArt("회원번호"), Assets::QID), 0, y, "settingMemberNumber");
  bt_myQID->setFontSize(16);
  bind(bt_myQID, &SettingWindow::onTriggerGetMyQID);
  y += step + 12;

  // The withdrawal confirmation and the coupon entry, hidden, above the main controls.
  img_confirmBack = placed(std::make_shared<engine::Image>(settingArt("종료탈퇴확인창")), 0, 0, "confirmBack", false);
  addChild(img_confirmBack);
  img_confirmNotice =
      placed(std::make_shared<engine::Image>(globalArt("종료탈퇴확인창-탈퇴")), 0, -30, "confirmNotice", false);
  addChild(img_confirmNotice);
  bt_ok = placed(std::make_shared<engine::Button>(globalArt("종료탈퇴 O")), -50, 50, "confirmO", false);
  bind(bt_ok, &SettingWindow::bt_okTrigger);
  bt_confirmX = placed(std::make_shared<engine::Button>(globalArt("종료탈퇴 X")), 50, 50, "confirmX", false);
  // The X of the confirmation is bound to the close handler, so declining closes the whole
  // settings window.
  bind(bt_confirmX, &SettingWindow::bt_closeTrigger);

  img_couponBack = placed(std::make_shared<engine::Image>(settingArt("종료탈퇴확인창")), 0, 0, "couponBack", false);
  addChild(img_couponBack);
  img_couponField = placed(std::make_shared<engine::Image>(menuArt("쿠폰 입력란")), 0, -20, "couponField", false);
  addChild(img_couponField);
  bt_couponYes = placed(std::make_shared<engine::Button>(menuArt("쿠폰입력버튼")), -50, 50, "couponOk", false);
  bind(bt_couponYes, &SettingWindow::bt_couponYesTrigger);
  bt_couponNo = placed(std::make_shared<engine::Button>(menuArt("쿠폰취소버튼")), 50, 50, "couponCancel", false);
  bind(bt_couponNo, &SettingWindow::bt_couponNoTrigger);
  // The text input is not added as a child of the window, so it isn't switched or removed with the
  // other parts; showCoupon and destroy handle it themselves.
  couponInput = std::make_unique<engine::TextInput>();
  couponInput->setFont("Arial", 19, 0x000000);
  couponInput->setMaxChars(P::MAX_COUPON);
  couponInput->setViewport({static_cast<int>(x() - 90), static_cast<int>(y - 15), 180, 30});
  couponInput->setVisible(false);

  // The notices and the deletion warning lie above everything else in the window.
  const char* warning = korean()                               ? "삭제경고-한글"
                        : Assets::g_strGlobalLocale == "ja-JP" ? "삭제경고-일어"
                                                               : "삭제경고-영어";
  img_deleteWarning = placed(std::make_shared<engine::Image>(menuArt(warning)), 0, y - 6, "deleteWarning");
  addChild(img_deleteWarning);
  img_copyNotice =
      placed(std::make_shared<engine::Image>(menuArt("설정창 복사 팝업")), 0, bt_myQID->y() - 30, "copyNotice", false);
  addChild(img_copyNotice);
  img_couponError = placed(std::make_shared<engine::Image>(menuArt("설정창 쿠폰 팝업")), 0, 0, "couponError", false);
  addChild(img_couponError);
}

void SettingWindow::bt_closeTrigger() {
  setVisible(false);
  destroy();
}

// Shows the notice and schedules its hiding after NOTICE_SECONDS. The callback holds the image
// weakly, so it finds nothing to hide once the image is gone and doesn't itself keep it alive.
void SettingWindow::flashNotice(const std::shared_ptr<engine::Image>& notice) {
  if (!notice) return;
  notice->setVisible(true);
  const std::weak_ptr<engine::Image> weak = notice;
  engine::Juggler::defaultJuggler()->delayedCall(NOTICE_SECONDS, notice, [weak] {
    if (auto n = weak.lock()) n->setVisible(false);
  });
}

void SettingWindow::onVisibleCouponError() {
  // A late call can reach a closed window, whose images are gone.
  if (destroyed_) return;
  flashNotice(img_couponError);
}

void SettingWindow::bt_soundSettingTrigger() {
  if (!Assets::mute) {
    Assets::mute = true;
    Assets::SoundOff();
    if (bt_sound) bt_sound->setFrame(1);
  } else {
    // Cleared before the music starts: the sound registry yields nothing while muted.
    Assets::mute = false;
    if (Assets::myGame) Assets::myGame->randomStoreMusicPlay();
    Assets::SoundOn();
    if (bt_sound) bt_sound->setFrame(0);
  }
  // Both branches pass through here, so the new state is stored whichever way the switch went.
  LocalSaveMgr::saveSoundMute();
}

void SettingWindow::bt_NoticeSetTrigger() {
  // Read only when the next daily notice is scheduled; a pending one stays.
  Assets::pushNotice = !Assets::pushNotice;
  if (bt_notice) bt_notice->setFrame(Assets::pushNotice ? 0 : 1);
  LocalSaveMgr::saveSoundMute();
}

void SettingWindow::bt_showAchieveTrigger() {
  auto& games = engine::NativeServices::gameServices();
  // Without a sign-in the press starts one and ends there; the achievements open on a later press.
  if (games.isSignedIn())
    games.showAchievements();
  else
    games.signIn();
}

// Same two cases as for the achievements, with the leaderboard.
void SettingWindow::bt_showRankTrigger() {
  auto& games = engine::NativeServices::gameServices();
  if (games.isSignedIn())
    games.showLeaderboard();
  else
    games.signIn();
}

void SettingWindow::bt_centerTrigger() {
  engine::UrlOpener::instance().openInBrowser(korean() ? buildSettings::communityPageUrlKo
                                                       : buildSettings::communityPageUrl);
}

void SettingWindow::bt_QALinkTrigger() {
  std::string subject;
  std::string body;
  // The prepared subject and text are Korean; other locales open a mail with both empty. A failed
  // compose is just logged and the window stays as it is.
  if (korean()) {
    subject = "[퐁다루네] 문의합니다.";
    body =
        "문의 내용을 작성해주세요.\n(버그신고 및 결제 오류 관련해서는 최대한 자세한 내용을 입력해 주시면 빠른 처리에 "
        "도움이 됩니다.)\n ";
  }
  const auto status = engine::NativeServices::mail().compose(subject, body, buildSettings::supportMail);
  if (!status.ok) log("support mail:", status.message);
}

void SettingWindow::onTriggerGetMyQID() {
  flashNotice(img_copyNotice);
  auto& clipboard = engine::Clipboard::instance();
  clipboard.clear();
  // Copies what the plate shows, which is the id at the time of drawing; Assets::QID steps in if
  // the button is gone.
  clipboard.setText(bt_myQID ? bt_myQID->text() : Assets::QID);
}

void SettingWindow::showConfirmation(bool on) {
  // The casts bring images and buttons to one base type so that a single loop can switch them;
  // parts already released are skipped.
  for (const auto& o : {std::static_pointer_cast<engine::DisplayObject>(img_confirmBack),
                        std::static_pointer_cast<engine::DisplayObject>(img_confirmNotice),
                        std::static_pointer_cast<engine::DisplayObject>(bt_ok),
                        std::static_pointer_cast<engine::DisplayObject>(bt_confirmX)})
    if (o) o->setVisible(on);
}

void SettingWindow::bt_logoutTrigger() { showConfirmation(true); }

// Withdrawal takes one of two ways once the request is queued. An account waits for the server's
// answer, with the window still open. A guest is finished here: local save and token cleared, exit
// requested, the window closed and the id reset to "null".
void SettingWindow::bt_okTrigger() {
  // The request names the account being withdrawn, bound now: a guest's id is reset below
  // before the request is built.
  const auto& mgr = Assets::g_pSocketMgr;
  if (mgr) mgr->InputQueue(P::PN_ApplicationBroker_Unsubscribe, SocketData{{"QID", Assets::QID}});
  if (!LevelMgr::g_isSaveGuestPlay) return;  // the Unsubscribe reply finishes an account's withdrawal
  // bt_closeTrigger below destroys this window and may drop its last owner; the copy lets the
  // remaining steps run on a live object.
  const auto keepAlive = std::static_pointer_cast<SettingWindow>(shared_from_this());
  (void)keepAlive;
  LocalSaveMgr::allClear();
  // The withdrawn guest's token must not go out with the next player's requests.
  LevelMgr::g_tokenString = "null";
  LevelMgr::g_token.clear();
  // Takes effect once this handler has finished: the steps below still run.
  engine::Runtime::instance().exit();
  bt_closeTrigger();
  if (Assets::myGame) Assets::myGame->button_appExitWindowTrigger();
  Assets::g_unregistAccount = true;
  Assets::QID = "null";
  // Comes last, when g_unregistAccount and the reset id are already in place.
  if (mgr) mgr->checkRestartGame();
}

void SettingWindow::showCoupon(bool on) {
  for (const auto& o : {std::static_pointer_cast<engine::DisplayObject>(img_couponBack),
                        std::static_pointer_cast<engine::DisplayObject>(img_couponField),
                        std::static_pointer_cast<engine::DisplayObject>(bt_couponYes),
                        std::static_pointer_cast<engine::DisplayObject>(bt_couponNo)})
    if (o) o->setVisible(on);
  if (couponInput) couponInput->setVisible(on);
}

void SettingWindow::bt_couponTrigger() { showCoupon(true); }

void SettingWindow::bt_couponYesTrigger() {
  if (!bt_couponYes) return;
  // The button is off for COUPON_RETRY_SECONDS, so repeated taps in that time send one request.
  // The delayed call then turns it on again and hides the coupon panel, whatever the server has
  // answered by then.
  bt_couponYes->setEnabled(false);
  const std::weak_ptr<SettingWindow> weak = std::static_pointer_cast<SettingWindow>(shared_from_this());
  engine::Juggler::defaultJuggler()->delayedCall(COUPON_RETRY_SECONDS, bt_couponYes, [weak] {
    if (auto self = weak.lock()) self->onCouponBtUpdate();
  });
  str_coupon = couponInput ? couponInput->text() : std::string();
  if (Assets::g_pSocketMgr)
    Assets::g_pSocketMgr->InputQueue(P::PN_ApplicationBroker_RegisterCoupon, SocketData{{"couponStr", str_coupon}});
}

void SettingWindow::onCouponBtUpdate() {
  // Closing the window may come before the delay runs out; the parts are null then.
  if (destroyed_ || !bt_couponYes) return;
  bt_couponYes->setEnabled(true);
  showCoupon(false);
}

void SettingWindow::destroy() {
  if (destroyed_) return;
  // Set before anything is released, so a nested or second call returns at once.
  destroyed_ = true;
  const auto keepAlive = std::static_pointer_cast<SettingWindow>(shared_from_this());
  (void)keepAlive;
  if (g_SettingWindow.get() == this) g_SettingWindow = nullptr;
  // The notices' pending hides and the coupon button's re-enabling go with their objects.
  removeChildren(0, -1, true);
  // The members are cleared as well, since removal from the display leaves these references
  // holding the objects; the null tests in the handlers rely on it.
  img_back = img_deleteWarning = img_confirmBack = img_confirmNotice = nullptr;
  img_couponBack = img_couponField = img_copyNotice = img_couponError = nullptr;
  bt_sound = bt_notice = nullptr;
  bt_achieve = bt_rank = bt_center = bt_QALink = bt_myQID = bt_logout = bt_close = nullptr;
  bt_ok = bt_confirmX = bt_couponYes = bt_couponNo = nullptr;
  if (couponInput) couponInput->setVisible(false);
  couponInput.reset();
  removeFromParent(true);
  // The settings pack is held only while the window is open.
  Assets::mAssetSettingWinMgr->purge();
  Assets::mAssetSettingWinMgr->dispose();
}

}  // namespace fw
