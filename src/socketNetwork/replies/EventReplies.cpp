// EventInfo (1025): the server's event flags; EventResult (1026): the reward of a reported event.
#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/Store.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void eventInfo(engine::ByteArray& packet, int32_t result) {
  log("event info result", result);
  if (result != P::Success) {
    const auto& map = Assets::inMap;
    if (map && map->m_mapScreenStage) {
      for (const auto& box : map->m_mapScreenStage->img_stageBox)
        if (box) box->setEventOn(false);
      if (map->bt_eventBt) map->bt_eventBt->setVisible(false);
    }
    return;
  }
  for (int32_t row = 0; row < P::MAX_EVENT; ++row) {
    const int32_t type = packet.readShort();
    const int32_t state = packet.readShort();
    switch (type) {
      case P::EVENT_TutorialEvent:
        Assets::g_tutorialEvent = state;
        break;
      case P::EVENT_QobeloEvent:
        if (state == 1) StageMgr::isEventMode = true;  // never turned off here
        break;
      case P::EVENT_TutorialReward:
        Assets::g_tutorialReward = state;
        break;
      case P::EVENT_discountEvent1:
        Assets::g_discountEvent1 = state;
        if (Assets::inStore) Assets::inStore->setEventOnIcon(state == 1);
        break;
      case P::EVENT_StoreReviewEvent:
        Assets::g_noticeKind4 = state;
        break;
      case P::EVENT_FaceBookLikeEvent:
        Assets::g_facebookPopup = state;
        break;
      default:
        break;
    }
  }
  Assets::g_eventLinkAddr = P::readUtf8Text(packet, P::MAX_LINKADDRESS);
}

void closeTutorialRewardWindow() {
  const auto window = ExitWindow::g_TutorialRewardWindow;
  if (!window) return;
  window->setVisible(false);
  window->removeFromParent();
  window->destroy();
}

void eventResult(engine::ByteArray& packet, int32_t result) {
  log("event result", result);
  if (result != P::Success) {
    closeTutorialRewardWindow();
    return;
  }
  const int32_t type = packet.readShort();
  (void)packet.readShort();  // state
  const std::string link = P::readUtf16Text(packet, P::MAX_LINKADDRESS);
  Assets::g_appDownAddr = link;
  switch (type) {
    case P::EVENT_QobeloEvent:
      if (auto wheel = shopCircle::g_shopCircle) wheel->popUpResultWindow(90, gachaMgr::getItemType(90), 1);
      break;
    case P::EVENT_TutorialReward:
      LevelMgr::g_tutoRewardGetState = true;
      gachaMgr::itemGet(gachaMgr::diamond, 1, 10);
      Assets::playSound("buyOk");
      if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
      closeTutorialRewardWindow();
      break;
    case P::EVENT_TutorialEvent:
    case P::EVENT_FaceBookLikeEvent:
    case P::EVENT_StoreReviewEvent:
      // The review page is the reply's link; the browser opens only plain web addresses.
      EventPopUpWindow::rewardEvent(type, link);
      break;
    default:
      break;  // the link alone
  }
}

}  // namespace

Handler eventInfoReply() { return P::bySuccess(304, eventInfo); }
Handler eventResultReply() { return P::bySuccess(524, eventResult); }

}  // namespace fw::replies
