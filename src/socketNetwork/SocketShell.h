// What the game-server client needs of the screens. The link knows no screen: every effect of a
// reply on a screen, and the little screen-held state the requests carry, goes through one of these
// hooks, which Game fills at start-up. A hook that is not set only logs that its effect was skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "struct/STRUCT_MAIL_BOX_ITEM_LIST.h"
#include "struct/STRUCT_NOMINATION_FRIEND.h"

namespace fw {

// Every hook: its name and what it is called with.
#define FW_SOCKET_SHELL_HOOKS(X)                                                                                \
  /* During a run: leave it as the pause menu's exit does (Game.exitButtonTrigger). */                          \
  X(exitRun, void())                                                                                            \
  /* On any other screen, once the music and engine channels are stopped: hide the menu screens, destroy the */ \
  /* title group, purge the title-menu pack, hang Game.onTickFrame2 on the root's frame event and reload the */ \
  /* title-menu pack with Game.onTitlemenuLoadProcess as its progress callback. */                              \
  X(rebuildTitle, void())                                                                                       \
  /* The status overlay's connection-lost notice (LoadingInfo.onVisible(CONNECT_CLOSE)). */                     \
  X(showConnectionLost, void())                                                                                 \
  /* After a run is booked: the run's teardown and the menus back (Game.initStore(gotoShop)). */                \
  X(initStore, void(bool gotoShop))                                                                             \
  /* Message window type 1, a newer version is needed (Game.button_NeedtoUpdateVersionWindowTrigger). */        \
  X(openNeedUpdateWindow, void())                                                                               \
  /* Message window type 11, the server is under maintenance (Game.button_ServerisDownWindowTrigger). */        \
  X(openServerDownWindow, void())                                                                               \
  /* Message window type 5, the application ends after a withdrawal (Game.button_appExitWindowTrigger). */      \
  X(openAppExitWindow, void())                                                                                  \
  /* The title's start action (Game.button_mapbtnTrigger): acts only while the title is in front. */            \
  X(enterPlayFromTitle, void())                                                                                 \
  /* The stage map's page, when it exists: its buildings and the current-stage mark. */                         \
  X(refreshMapStage, void())                                                                                    \
  /* A stage's ranking arrived for the map's page (MapScreenStage.updateRankDetailInfo). */                     \
  X(showRankDetail, void(int32_t page))                                                                         \
  /* An event-info failure: the map's event marks and event button go. */                                       \
  X(hideMapEvents, void())                                                                                      \
  /* A page of the friend ranking arrived (or failed): the ranking window shows it. */                          \
  X(showFriendRankPage, void(int32_t result, int32_t lastRank))                                                 \
  /* A friend-ranking request went without an answer: the ranking may ask again. */                             \
  X(friendRankRequestLost, void())                                                                              \
  /* The garage's new-mail mark on the mailbox button (Store.addNewIconMailBoxHandler). */                      \
  X(addNewMailMark, void())                                                                                     \
  /* The garage's daily-reward check (Store.checkTodayReward). */                                               \
  X(checkTodayReward, void())                                                                                   \
  /* The garage's shop badge for the discount event (Store.setEventOnIcon). */                                  \
  X(setDiscountEventIcon, void(bool on))                                                                        \
  /* After a purchase the server made: the garage shows its current car again (Store.checkStoreCar). */         \
  X(showStoreCar, void())                                                                                       \
  /* The mails of a mailbox page become the mailbox's rows; the mailbox opens unless it shows already. */       \
  X(showMailbox, void(const std::vector<STRUCT_MAIL_BOX_ITEM_LIST>& mails))                                     \
  /* A mail's gift was granted: its row leaves the mailbox. */                                                  \
  X(removeMailRow, void(int32_t msgNumber))                                                                     \
  /* The bottom bar's common refresh (CashWindowScreen.updatePriceText). */                                     \
  X(updatePriceText, void())                                                                                    \
  /* The bottom bar's key row drawn again (CashWindowScreen.updateGameTicket). */                               \
  X(updateGameTicket, void())                                                                                   \
  /* The shop's gacha-box button badge (gachaBoxItem.setBadge through Shop.bt_gachaItemBox). */                 \
  X(setGachaBoxBadge, void(int32_t count))                                                                      \
  /* After a purchase the game granted: the shop's box badges, and a bought auto-drive's row disabled. */       \
  X(refreshShopAfterPurchase, void(int32_t itemID))                                                             \
  /* Closes the shop's purchase window if one is open (Shop.checkBuyWindow, BuyWindow.destroyWindow). */        \
  X(closeBuyWindow, void())                                                                                     \
  /* The bonus wheel shows a prize the server granted (shopCircle.popUpResultWindow). */                        \
  X(showWheelPrize, void(int32_t itemId, int32_t itemType, int32_t count))                                      \
  /* The tutorial reward window goes (hidden, removed, destroyed). */                                           \
  X(closeTutorialRewardWindow, void())                                                                          \
  /* A promotion's reward arrived: its pop-up grants it (EventPopUpWindow.rewardEvent). */                      \
  X(rewardEvent, void(int32_t type, const std::string& link))                                                   \
  /* The settings window shows that the coupon was refused. */                                                  \
  X(couponRefused, void())                                                                                      \
  /* The settings window goes. */                                                                               \
  X(closeSettingsWindow, void())                                                                                \
  /* A coupon's item was granted: the garage shows the reward, its inventory again, and a car it gave. */       \
  X(showCouponGrant, void(int32_t itemId, int32_t quantity, bool known))                                        \
  /* The key-gift window for the friends the server nominated (Invite3PersonWindow.openForNominees). */         \
  X(openNominationWindow, void(const std::vector<STRUCT_NOMINATION_FRIEND>& nominees))                          \
  /* The invitations credited to the player (InviteWindow.g_curInviteCheckCnt), read and written. */            \
  X(creditedInvitations, int32_t())                                                                             \
  X(setCreditedInvitations, void(int32_t count))

struct SocketShell {
#define FW_SOCKET_SHELL_MEMBER(name, signature) std::function<signature> name;
  FW_SOCKET_SHELL_HOOKS(FW_SOCKET_SHELL_MEMBER)
#undef FW_SOCKET_SHELL_MEMBER

  // The names of the hooks that are not set, in their order above.
  std::vector<std::string_view> unsetHooks() const {
    std::vector<std::string_view> names;
#define FW_SOCKET_SHELL_UNSET(name, signature) \
  if (!name) names.emplace_back(#name);
    FW_SOCKET_SHELL_HOOKS(FW_SOCKET_SHELL_UNSET)
#undef FW_SOCKET_SHELL_UNSET
    return names;
  }

  // Runs `hook` with `args`; one that is not set logs that `name`'s effect was skipped and gives a
  // default value.
  template <class R, class... P, class... A>
  static R call(const std::function<R(P...)>& hook, std::string_view name, A&&... args) {
    if (hook) return hook(std::forward<A>(args)...);
    logUnset(name);
    if constexpr (!std::is_void_v<R>) return R{};
  }

  static void logUnset(std::string_view name);
};

}  // namespace fw
