// The key gift: up to three friends the game server nominated, each with a tick box that starts
// ticked; Send queues one key present per ticked friend, Cancel sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "struct/STRUCT_NOMINATION_FRIEND.h"

namespace fw {

class Invite3PersonWindow : public engine::Sprite {
 public:
  static constexpr int32_t MAX_PERSON_CNT = 3;
  static constexpr float ROW_DIST = 30;

  using Nominee = STRUCT_NOMINATION_FRIEND;
  // The NominationFriend answer's opener: a Korean player gets a window at the stage centre plus
  // (135, 140) on the root, one row per entry in order (at most three), an empty id hiding its row.
  static std::shared_ptr<Invite3PersonWindow> openForNominees(const std::vector<Nominee>& nominees);

  // Builds every part at once, so the opener can measure it and fill its rows.
  Invite3PersonWindow();

  // The name "null" hides row idx; any other name shows it with quid as the row's id. Rows outside
  // 0 to 2 are ignored.
  void setName(int32_t idx, const std::string& quid = "null", const std::string& name = "null");
  void setCheck(int32_t idx, bool checkState);
  void onCheckTrigger(int32_t idx);
  void onSend();
  void onCancel();
  void destroy();
  bool holdsFriend(int32_t idx) const;

  std::shared_ptr<engine::Image> m_baseImg;
  std::shared_ptr<engine::Button> m_sendBt, m_cancelBt;
  std::array<std::shared_ptr<engine::TextField>, MAX_PERSON_CNT> m_vecName{};
  std::array<std::shared_ptr<engine::MovieButton>, MAX_PERSON_CNT> m_vecCheckBt{};
  std::array<std::string, MAX_PERSON_CNT> m_vecQuid{};
  std::array<std::string, MAX_PERSON_CNT> m_vecthImage{};

 private:
  std::array<bool, MAX_PERSON_CNT> hasFriend_{};
};

}  // namespace fw
