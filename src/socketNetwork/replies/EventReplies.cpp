// EventInfo (1025): the server's event flags; EventResult (1026): the reward of a reported event.
#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

// The partner event's prize on the bonus wheel.
constexpr int32_t kWheelEventPrize = 90;

// Stores each flag the reply carries. A type missing from the rows keeps its earlier value, and if
// a type comes twice the later row wins. On failure no flag changes.
void eventInfo(engine::ByteArray& packet, int32_t result) {
  log("event info result", result);
  if (result != P::Success) {
    SocketShell::call(shell().hideMapEvents, "hideMapEvents");
    return;
  }
  // Both shorts are read before the type is looked at, so an unknown type still moves the packet
  // on to the next row. The link after the loop depends on that.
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
        // The flag keeps the raw state, but the badge is on only for exactly 1: a state of 0 or 2
        // turns it off.
        SocketShell::call(shell().setDiscountEventIcon, "setDiscountEventIcon", state == 1);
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

// Also runs on a failed result of any event, because the type has not been read by then.
void closeTutorialRewardWindow() { SocketShell::call(shell().closeTutorialRewardWindow, "closeTutorialRewardWindow"); }

void eventResult(engine::ByteArray& packet, int32_t result) {
  log("event result", result);
  if (result != P::Success) {
    closeTutorialRewardWindow();
    return;
  }
  const int32_t type = packet.readShort();
  (void)packet.readShort();  // state
  const std::string link = P::readUtf16Text(packet, P::MAX_LINKADDRESS);
  // Kept for every type, even one the switch does not know; a failed result leaves the previous
  // link.
  Assets::g_appDownAddr = link;
  switch (type) {
    case P::EVENT_QobeloEvent:
      SocketShell::call(shell().showWheelPrize, "showWheelPrize", kWheelEventPrize,
                        gachaMgr::getItemType(kWheelEventPrize), 1);
      break;
    case P::EVENT_TutorialReward:
      LevelMgr::g_tutoRewardGetState = true;
      // The reward is fixed here, not read from the packet: item id 1, quantity 10. The price text
      // is refreshed after it, to show the new amount.
      gachaMgr::itemGet(gachaMgr::diamond, 1, 10);
      Assets::playSound("buyOk");
      SocketShell::call(shell().updatePriceText, "updatePriceText");
      closeTutorialRewardWindow();
      break;
    // Nothing is granted here for these three; the hook gets the type to tell them apart.
    case P::EVENT_TutorialEvent:
    case P::EVENT_FaceBookLikeEvent:
    case P::EVENT_StoreReviewEvent:
      // The review page is the reply's link; the browser opens only plain web addresses.
      SocketShell::call(shell().rewardEvent, "rewardEvent", type, link);
      break;
    default:
      break;  // the link alone
  }
}

}  // namespace

Handler eventInfoReply() { return P::bySuccess(304, eventInfo); }
Handler eventResultReply() { return P::bySuccess(524, eventResult); }

}  // namespace fw::replies
