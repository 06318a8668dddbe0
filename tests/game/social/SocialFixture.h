// The garage's stage and art, the player-stat pack, and a send stack whose queued messages a test
// can read back.
#pragma once

#include <string>
#include <vector>

#include "AssetResource/AssetPacks.h"
#include "Game.h"
#include "engine/display/EventDispatcher.h"
#include "game/garage/GarageFixture.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

class SocialTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    load(Assets::mAssetPlayerStatMgr, AssetResource::PlayerStat01);
    Assets::mStarling = stage;
    root_ = std::make_shared<engine::EventDispatcher>();
    socket = SocketMgr::create(root_);
    Game::fillSocketShell(socket->shell, {});
  }

  void TearDown() override {
    Assets::g_pSocketMgr.reset();
    socket.reset();
    Assets::mAssetPlayerStatMgr->purge();
    GarageTest::TearDown();
  }

  struct Queued {
    int32_t protocolNum;
    SocketData data;
  };
  // The send stack, oldest first; clears it.
  std::vector<Queued> takeQueued() {
    std::vector<Queued> out;
    for (int32_t i = 0; i < socket->queueIdx; ++i) {
      auto& slot = socket->sendingQueue[static_cast<size_t>(i)];
      out.push_back({slot.protocolNum, slot.data});
      slot.clear();
    }
    socket->queueIdx = 0;
    return out;
  }

  std::shared_ptr<engine::EventDispatcher> root_;
  std::shared_ptr<SocketMgr> socket;
};

}  // namespace fw
