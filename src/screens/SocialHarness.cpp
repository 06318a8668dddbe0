#include "screens/SocialHarness.h"

#include <cstdlib>
#include <sstream>

#include "Assets.h"
#include "PHPMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Rank/RankWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Store.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

void fillRankTable(int count, bool world) {
  auto& table = StageMgr::g_rankInfoGainCoin;
  table.assign(100, {});
  for (int i = 0; i < count && i < 100; ++i) {
    STRUCT_RANK_USER& e = table[static_cast<size_t>(i)];
    e.rank = i + 1;
    e.gainCoin = 90000 - 1500 * i;
    e.wave = 40 - i / 2;
    if (world) {
      e.id = "udid" + std::to_string(i);
      e.name = "racer" + std::to_string(i + 1);
    } else {
      e.name = "pal" + std::to_string(i + 1);
      // No picture server listens in a scripted run: the rows show without a picture.
      e.thImage = "http://127.0.0.1:9/face" + std::to_string(i) + ".png";
    }
  }
}

}  // namespace

bool SocialHarness::command(const std::string& words) {
  std::istringstream in(words);
  std::string verb;
  in >> verb;
  if (verb == "friendrank") {
    std::string what;
    in >> what;
    auto map = Assets::inMap;
    if (!map) {
      log("harness: no map for the friend ranking");
      return true;
    }
    const bool ask = what == "ask";
    const int count = ask ? 0 : std::atoi(what.c_str());
    fillRankTable(count, false);
    if (!map->m_rankWindow) {
      auto panel = std::make_shared<RankWindow>();
      panel->setX(240);
      panel->setY(60);
      map->m_rankWindow = panel;
      map->addChild(panel);
    }
    if (!ask) {
      RankWindow::onStageRankReply(0, count);
    } else if (auto socket = Assets::g_pSocketMgr) {
      // The panel's next page, asked of the game server as the panel's drag to its end asks.
      socket->InputQueue(ProtocolOnResult::PN_ApplicationBroker_StageRank,
                         SocketData{{"requestPage", RankWindow::g_curRankIdx}});
    }
    return true;
  }
  if (verb == "worldrank") {
    std::string what;
    in >> what;
    if (what == "ask") {
      // The rank server's rows; the map opens the window once both replies have come.
      PHPMgr::requestWorldRank();
      return true;
    }
    fillRankTable(std::atoi(what.c_str()), true);
    MapScreenStage::showWorldRankWindow();
    return true;
  }
  if (verb == "boxes") {
    gachaMgr::g_vecHaveGachaBox.assign(3, 0);
    for (auto& n : gachaMgr::g_vecHaveGachaBox) in >> n;
    // The entry stands on the shop, which the garage's shop button shows in its place.
    if (Assets::inStore) Assets::inStore->setVisible(false);
    gachaBoxItem entry(gachaBoxItem::ENTRY);
    entry.button_goGachaTrigger();
    return true;
  }
  if (verb == "invite") {
    int item = 0;
    in >> item;
    if (Assets::inStore) Assets::inStore->onInviteWindow(item);
    return true;
  }
  return false;
}

}  // namespace fw
