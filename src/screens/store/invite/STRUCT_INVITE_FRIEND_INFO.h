// One selected invitation candidate, as an invite press records it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct STRUCT_INVITE_FRIEND_INFO {
  int32_t idx = 0;
  std::string m_textName;
  std::string m_phoneNum;
  std::string m_promotion;
  std::string m_recommendPoint;
  std::string m_imageStr;
  std::string m_thImageStr;
  std::string m_contryCode;
  std::string m_qid;
};

// A window's selection: none until a window opens, then the records in press order.
using InviteSelection = std::optional<std::vector<std::shared_ptr<STRUCT_INVITE_FRIEND_INFO>>>;

// Every record let go, then a new empty list (a new window) or none (a closed one).
inline void resetSelection(InviteSelection& selection, bool keepList) {
  if (selection)
    for (auto& record : *selection) record = nullptr;
  if (keepList)
    selection.emplace();
  else
    selection.reset();
}

}  // namespace fw
