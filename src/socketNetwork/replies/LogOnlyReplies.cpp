// Confirmations that change nothing: used items, profile, bonus wheel and diamond history.
#include <string>

#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {

// Each handler is registered with the bare header size and ignores its packet, so these replies
// have no effect beyond a log line, whatever the result code.
std::vector<std::pair<int32_t, Handler>> logOnly() {
  using P = ProtocolOnResult;
  struct Entry {
    int32_t number;
    const char* name;
  };
  static constexpr Entry kEntries[] = {
      {P::PN_ApplicationObserver_SaveUsedItemData, "save used items"},
      {P::PN_ApplicationObserver_ChangeProfile, "change profile"},
      {P::PN_ApplicationObserver_StageRoulette, "stage roulette"},
      {P::PN_ApplicationObserver_HistoryOfDiamond, "diamond history"},
  };
  std::vector<std::pair<int32_t, Handler>> table;
  for (const Entry& e : kEntries) {
    const std::string line = std::string(e.name) + " result";
    // The text is captured by value because the handler runs after this function has returned,
    // when the loop's local string is gone.
    table.emplace_back(e.number, P::fixedSize(P::SERVER_HEADER_SIZE,
                                              [line](engine::ByteArray&, int32_t result) { log(line, result); }));
  }
  return table;
}

}  // namespace fw::replies
