/*
 * Shows one promotion offer as a modal pop-up and pays its diamonds when the player follows the
 * link. A pop-up is registered in Assets when created and draws itself once it reaches the stage,
 * from the offer table entry of its type. The link button leads through rewardEvent, which closes
 * the pop-up, starts the share, dialog or web page and then grants, saves and refreshes; the
 * decline button only closes. After destroy a pop-up neither draws nor pays.
 */
#include "screens/EventPopUpWindow.h"

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "engine/display/Stage.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/native/NativeServices.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/PromotionOffers.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Store.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

using P = ProtocolOnResult;

constexpr int32_t kDiamondItem = 20;

std::shared_ptr<engine::Texture> art(const PromotionOffer& o, std::string_view name) {
  // The offer says which of the two atlases holds its pictures, so window and buttons of one offer
  // come from the same one.
  return (o.fromGlobal ? Assets::mAssetsGlobal : Assets::mAssetTitleMenuMgr)->getTexture(std::string(name));
}

}  // namespace

const std::string EventPopUpWindow::PROMOTION_TEXT =
    "★★★★★ 출퇴근길에 딱 좋은 게임이에요 - 김*수\n"
    " ★★★★★ 차 바꾸는 재미가 쏠쏠해요 - 이*진\n"
    " ★★★★★ 보스전이 정말 짜릿합니다 - 박*현\n"
    " ★★★★★ 코인 모으는 맛에 계속 하게 되네요 - 최*아\n"
    " ★★★★★ 그래픽이 귀엽고 조작이 쉬워요 - 정*우\n"
    " ★★★★★ 친구랑 같이 하니 더 재밌어요 - 한*별\n"
    " 위 내용은 구글 플레이 스토어의 리뷰에서 옮겼습니다.";

std::shared_ptr<EventPopUpWindow> EventPopUpWindow::create(int32_t type) {
  auto popup = std::make_shared<EventPopUpWindow>(type);
  Assets::inEventPopUpWindow = popup;
  return popup;
}

void EventPopUpWindow::open(int32_t type) {
  auto popup = create(type);
  // The origin lies at the stage's centre, so the children are placed relative to that point.
  popup->setX(static_cast<float>(Assets::stageWCenter));
  popup->setY(static_cast<float>(Assets::stageHCenter));
  // The garage's own stage is preferred; the root display is the fallback when the garage is
  // missing or not on a stage.
  engine::Stage* stage = Assets::inStore ? Assets::inStore->stage() : nullptr;
  if (stage)
    stage->addChild(popup);
  else if (Assets::mStarling)
    Assets::mStarling->addChild(popup);
  else
    log("promotion: no display to open on");
}

EventPopUpWindow::EventPopUpWindow(int32_t type) : m_windowType(type) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &EventPopUpWindow::drawGame);
}

void EventPopUpWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &EventPopUpWindow::drawGame);
  // A pop-up that is added again keeps its first drawing, and one destroyed before it was added
  // stays empty.
  if (drawn_ || destroyed_) return;
  // This check also protects the table index here and in onLink, whose button exists only after it
  // has passed.
  if (m_windowType < 0 || m_windowType > 2) {
    log("promotion: no offer of type", m_windowType);
    return;
  }
  drawn_ = true;
  const PromotionOffer& offer = kPromotionOffers[static_cast<size_t>(m_windowType)];
  // The offer waits for an answer: a veil over the whole stage takes every other touch, so no
  // screen behind it (the bar's Next and Start among them) moves on with the offer still open.
  auto veil = std::make_shared<engine::Quad>(engine::Stage::kWidth, engine::Stage::kHeight, 0x000000);
  veil->setAlpha(0.45f);
  // Moves the veil's corner from the pop-up's origin back to the stage's top left. It is added
  // first so that the window and buttons lie above it and stay touchable.
  veil->setX(-static_cast<float>(Assets::stageWCenter));
  veil->setY(-static_cast<float>(Assets::stageHCenter));
  veil->setName("promotionVeil");
  addChild(veil);
  img_window = std::make_shared<engine::Image>(art(offer, offer.window));
  Assets::setCenterImage(img_window.get());
  addChild(img_window);
  bt_link = std::make_shared<engine::Button>(art(offer, offer.link));
  bt_exit = std::make_shared<engine::Button>(art(offer, offer.decline));
  for (const auto& b : {bt_link, bt_exit}) Assets::setCenterBt(b.get());
  // Halfway between the window's centre and its lower edge: 100 for a window 400 high. Stacked, a
  // link 60 high goes to 66 and a decline button 40 high to 124, which leaves 8 px between them;
  // side by side the gap is 16 px.
  const float below = img_window->height() / 4;
  if (offer.linkAboveExit) {
    bt_link->setY(below - bt_link->height() / 2 - 4);
    bt_exit->setY(below + bt_exit->height() / 2 + 4);
  } else {
    bt_link->setX(-bt_link->width() / 2 - 8);
    bt_exit->setX(bt_exit->width() / 2 + 8);
    bt_link->setY(below);
    bt_exit->setY(below);
  }
  bt_link->setName("promotionLink");
  bt_exit->setName("promotionDecline");
  bt_link->addEventListener(engine::Event::TRIGGERED, this, &EventPopUpWindow::onLink);
  bt_exit->addEventListener(engine::Event::TRIGGERED, this, &EventPopUpWindow::onExit);
  addChild(bt_link);
  addChild(bt_exit);
}

void EventPopUpWindow::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // A newer pop-up's registration is left alone. Clearing the field may drop a reference to this
  // object, so callers hold their own while this runs.
  if (Assets::inEventPopUpWindow.get() == this) Assets::inEventPopUpWindow = nullptr;
  removeChildren(0, -1, true);
  img_window = nullptr;
  bt_link = bt_exit = nullptr;
}

void EventPopUpWindow::closeOpen() {
  // A copy, not a reference: destroy clears the Assets field while the pop-up is still in use.
  const auto popup = Assets::inEventPopUpWindow;
  if (!popup) return;
  popup->setVisible(false);
  popup->removeFromParent();
  popup->destroy();
}

void EventPopUpWindow::grantDiamonds(int32_t count) {
  gachaMgr::itemGet(gachaMgr::getItemType(kDiamondItem), kDiamondItem, count);
  if (Assets::inStore) Assets::inStore->popWindowRewardGacha(gachaMgr::getItemType(kDiamondItem), kDiamondItem, count);
}

void EventPopUpWindow::rewardEvent(int32_t event, const std::string& reviewLink) {
  const PromotionOffer* offer = promotionOfEvent(event);
  if (!offer) return;
  // Closed before any outside call, so the offer cannot be tapped again while a dialog or browser
  // is in front.
  closeOpen();
  if (event == P::EVENT_TutorialEvent) {
    auto& messenger = engine::NativeServices::messenger();
    messenger.init();
    messenger.addText(PROMOTION_TEXT);
    messenger.addAppButton(APP_BUTTON_LABEL);
    const auto status = messenger.send();
    if (!status.ok) log("messenger link:", status.message);
  } else if (event == P::EVENT_FaceBookLikeEvent) {
    auto& social = engine::NativeServices::socialNetwork();
    // A player who is not logged in gets the login first; otherwise the request dialog opens
    // directly.
    if (!social.isLoggedIn()) {
      // The login that follows only opens the friend request dialog; the account stays.
      Assets::g_noneFacebookIdChange = true;
      social.login();
    } else {
      social.friendRequestDialog("Play Fennowhirl", "Won't you play with me?");
    }
  } else {
    engine::UrlOpener::instance().openInBrowser(reviewLink);
  }
  // The reward waits for nothing: the message, the dialog or the review may fail or never happen.
  grantDiamonds(offer->diamonds);
  // Queued after the grant, so that the new diamonds are already counted when the save is
  // requested.
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void EventPopUpWindow::onLink() {
  if (destroyed_) return;
  const int32_t event = kPromotionOffers[static_cast<size_t>(m_windowType)].event;
  Assets::g_appDownAddr = Store::storePageUrl;
  // Closing drops the registration, the display's reference and the button that is calling; this
  // keeps the object alive until the handler returns.
  const auto keep = std::static_pointer_cast<EventPopUpWindow>(shared_from_this());
  rewardEvent(event, Store::storePageUrl);
}

void EventPopUpWindow::onExit() {
  // Both calls below may release the pop-up, and the second still needs it.
  const auto keep = std::static_pointer_cast<EventPopUpWindow>(shared_from_this());
  destroy();
  removeFromParent();
}

}  // namespace fw
