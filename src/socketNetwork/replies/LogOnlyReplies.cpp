// Confirmations that change nothing: used items, profile, bonus wheel and diamond history.
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {

std::vector<std::pair<int32_t, Handler>> logOnly() {
  using P = ProtocolOnResult;
  std::vector<std::pair<int32_t, Handler>> table;
  for (const auto& [number, name] : {std::pair{P::PN_ApplicationObserver_SaveUsedItemData, "save used items"},
                                     std::pair{P::PN_ApplicationObserver_ChangeProfile, "change profile"},
                                     std::pair{P::PN_ApplicationObserver_StageRoulette, "stage roulette"},
                                     std::pair{P::PN_ApplicationObserver_HistoryOfDiamond, "diamond history"}}) {
    table.emplace_back(number, P::fixedSize(P::SERVER_HEADER_SIZE, [name](engine::ByteArray&, int32_t result) {
                         log(std::string(name) + " result", result);
                       }));
  }
  return table;
}

}  // namespace fw::replies
