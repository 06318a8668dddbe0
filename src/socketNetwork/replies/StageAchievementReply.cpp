// StageAchievement (1004): one page of the server's stage progress merged into the local one.
// Levels only rise (by row position), stars follow the server (by the stage the row names), and a
// diamond once taken stays taken.
#include <string>

#include "Assets.h"
#include "RestoredValues.h"
#include "StageMgr.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

struct Row {
  int32_t stage = 0;
  int32_t level = 0;
  int32_t stars = 0;
  int32_t diamond = 0;
};

void merge(size_t position, const Row& row, RestoredValues& range) {
  const auto stageCount =
      static_cast<int32_t>(std::min(StageMgr::g_stageAchievement.size(), StageMgr::g_stageGetDiamond.size()));
  if (row.stage < 0 || row.stage >= stageCount) {
    // Nothing is known of a stage outside the tables; the whole row is left out.
    log("stage progress row " + std::to_string(position) + " names stage " + std::to_string(row.stage) +
        ", outside the " + std::to_string(stageCount) + " stages; row ignored");
    return;
  }
  // A level beyond its bank's cap is one no play reaches, as on the profile load.
  const auto bank = StageMgr::dic_bankData.find(static_cast<int32_t>(position));
  const int32_t cap = bank == StageMgr::dic_bankData.end() ? 0 : bank->second.maxlevel;
  const std::string what = "stage progress row " + std::to_string(position);
  int32_t& level = StageMgr::g_arrStageLevel[position];
  if (level <= row.level) {
    level = static_cast<int32_t>(position) == StageMgr::EVENT_STAGE_NUM ? StageMgr::EVENT_STAGE_NUM_LEVEL
                                                                        : range(what + " level", row.level, 0, cap);
  }
  const auto s = static_cast<size_t>(row.stage);
  StageMgr::g_stageAchievement[s] = range(what + " stars", row.stars, 0, 3);
  if (StageMgr::g_stageGetDiamond[s] == 0 && row.diamond == 1) StageMgr::g_stageGetDiamond[s] = 1;
}

void run(engine::ByteArray& packet, int32_t result) {
  log("stage achievement result", result);
  const int32_t page = packet.readShort();  // every page speaks for stages 0-19 by position
  log("stage achievement page", page);
  Row rows[P::STAGEINPAGE];
  for (Row& row : rows) {
    row.stage = packet.readShort();
    row.level = packet.readShort();
    (void)packet.readInt();  // reserved
    row.stars = packet.readShort();
    row.diamond = packet.readShort();
  }
  if (result == P::Success) {
    RestoredValues range("stage progress page");
    for (size_t i = 0; i < std::size(rows); ++i) merge(i, rows[i], range);
    range.report();
    const auto& mgr = Assets::g_pSocketMgr;
    if (mgr && mgr->shell.refreshMapStage) mgr->shell.refreshMapStage();
  } else {
    log("stage achievement not merged", result);
  }
  if (!Assets::oneSendrequestRank) Assets::oneSendrequestRank = true;
}

}  // namespace

Handler stageAchievement() { return P::fixedSize(250, run); }

}  // namespace fw::replies
