// StageRank (1003): a page of the friend ranking into the rank table; StageRankDetail (1017): a
// stage's ranking, read and dropped.
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "StageMgr.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

// A ranking row: rank (int16), stage, name, picture address, coins.
constexpr size_t kRankRowBytes = 2 + 4 + 2 * P::MAX_NICK + 2 * P::MAX_THIMAGE + 2;
constexpr size_t kRankDetailRowBytes = 4 + 2 * P::MAX_NICK + 2 * P::MAX_THIMAGE + 2;

void stageRank(engine::ByteArray& packet, int32_t result) {
  log("stage rank result", result);
  (void)packet.readShort();  // total pages
  const int32_t page = packet.readShort();
  int32_t lastRank = 0;
  if (result == P::Success) {
    FriendListMgr::g_curStageRankRequest = page;
    auto& table = StageMgr::g_rankInfoGainCoin;
    for (int32_t row = 0; row < P::MAX_RANKUSER; ++row) {
      const int32_t rank = packet.readShort();
      if (rank == 0) {
        packet.skip(kRankRowBytes - 2);
        continue;
      }
      const int32_t stage = packet.readInt();
      std::string name = P::readUtf16Text(packet, P::MAX_NICK);
      std::string picture = P::readHalfText(packet, P::MAX_THIMAGE);
      const int32_t coins = packet.readShort();
      if (rank < 1 || rank > static_cast<int32_t>(table.size())) {
        // The table holds ranks 1 to its size; a row outside it is left out.
        log("stage rank row " + std::to_string(row) + " has rank " + std::to_string(rank) +
            ", outside the rank table; row ignored");
        continue;
      }
      STRUCT_RANK_USER& user = table[static_cast<size_t>(rank - 1)];
      user.stage = stage;
      user.rank = rank;
      user.name = std::move(name);
      user.gainCoin = coins;
      user.thImage = std::move(picture);
      lastRank = rank;
    }
  }
  // The friend ranking may ask for its next page again, and shows what came.
  SocketShell::call(shell().showFriendRankPage, "showFriendRankPage", result, lastRank);
}

void rankDetail(engine::ByteArray& packet, int32_t result) {
  log("stage rank detail result", result);
  const int32_t page = packet.readShort();
  if (result != P::Success) return;
  packet.skip(kRankDetailRowBytes * P::MAX_RANKUSER);
  SocketShell::call(shell().showRankDetail, "showRankDetail", page);
}

}  // namespace

Handler stageRankReply() { return P::bySuccess(1404, stageRank, 12); }
Handler stageRankDetail() { return P::bySuccess(1394, rankDetail, 10); }

}  // namespace fw::replies
