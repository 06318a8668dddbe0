// The hooks the managers and screens leave to their owner: after the game's own start-up and the
// play screen's scene, every one of them is filled, so no path of the game falls on an empty hook
// that only a test fixture would have filled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "gachaMgr.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/store/Store.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {
namespace {

using fw::Assets;

struct Hook {
  const char* name;
  bool set;
};

TEST_F(PlayScreenTest, TheStartUpFillsEveryHookOfTheManagersAndScreens) {
  built();
  ASSERT_TRUE(Assets::g_pSocketMgr);
  ASSERT_TRUE(Assets::MonMgr);
  const auto& grants = fw::gachaMgr::screens;
  const auto& garage = fw::Store::windows;
  const auto& shell = Assets::g_pSocketMgr->shell;
  const Hook hooks[] = {
      {"grants: bottom bar refresh", static_cast<bool>(grants.updatePriceText)},
      {"grants: key spent on the bottom bar", static_cast<bool>(grants.useGameTicket)},
      {"grants: reward pop-up", static_cast<bool>(grants.popWindowRewardGacha)},
      {"grants: box badges", static_cast<bool>(grants.updateGachaBadge)},
      {"garage: not enough coins", static_cast<bool>(garage.notEnoughCoins)},
      {"garage: settings", static_cast<bool>(garage.settings)},
      {"garage: mailbox", static_cast<bool>(garage.mailbox)},
      {"garage: promotion", static_cast<bool>(garage.promotion)},
      {"link: exit the run", static_cast<bool>(shell.exitRun)},
      {"link: rebuild the title", static_cast<bool>(shell.rebuildTitle)},
      {"link: connection lost", static_cast<bool>(shell.showConnectionLost)},
      {"link: menus after a booked run", static_cast<bool>(shell.initStore)},
      {"link: map stage page", static_cast<bool>(shell.refreshMapStage)},
      {"link: garage car", static_cast<bool>(shell.showStoreCar)},
      {"link: box badge", static_cast<bool>(shell.setGachaBoxBadge)},
      {"link: purchase window", static_cast<bool>(shell.closeBuyWindow)},
      {"run: remove every enemy car", static_cast<bool>(Assets::delAllMonster)},
      {"run: coin bursts", static_cast<bool>(Assets::MonMgr->createCoinBurst)},
  };
  for (const Hook& h : hooks) EXPECT_TRUE(h.set) << h.name;
}

}  // namespace
}  // namespace fwtest
