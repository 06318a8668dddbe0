/*
 * Builds one candidate's row and turns its invite press into a record. The constructor keeps the
 * candidate's data, lays out the parts by the given Look and picks which of two overlaid buttons
 * shows. The press copies the kept data into a new record and appends it to the selection, which
 * the row holds by reference and which must therefore outlive it.
 */
#include "screens/store/invite/InviteCandidateRow.h"

#include <cmath>

#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "screens/WindowParts.h"

namespace fw {

namespace {
std::string decimal(double v) {
  // Whole values lose their point, so 1500.0 reads "1500"; the finite and size tests come before
  // the cast, which is undefined for a double outside the int64_t range.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
  // to_string writes six decimals, so 2.5 comes as "2.500000" and is cut back to "2.5".
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}
}  // namespace

InviteCandidateRow::InviteCandidateRow(const Look& look, InviteSelection& selection, int32_t idx,
                                       const std::string& name, const std::string& phoneNumber, int32_t promotion,
                                       double recommendPoint, const std::string& ImageStr,
                                       const std::string& thImageStr, const std::string& targetQID,
                                       const std::string& contryCode)
    : m_idx(idx),
      m_textName(name),
      m_phoneNum(phoneNumber),
      m_promotion(std::to_string(promotion)),
      m_recommendPoint(decimal(recommendPoint)),
      m_imageStr(ImageStr),
      m_thImageStr(thImageStr),
      m_targetQID(targetQID),
      m_contryCode(contryCode),
      selection_(selection) {
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  iconChar = std::make_shared<engine::Sprite>();
  iconChar->setX(-75);
  addChild(iconChar);
  baseImage = parts::image(title, look.background, look.backgroundX, 0);
  addChild(baseImage);
  const parts::TextLook left{240, 50, "Verdana", 10, 0x666666, false, engine::HAlign::Left};
  // Zero builds no line and leaves m_promotionPoint null.
  if (promotion != 0) {
    m_promotionPoint = parts::text(left, "초대하면 포인트 " + m_promotion + "원 적립", 70, 10);
    addChild(m_promotionPoint);
  }
  parts::TextLook nameLook = left;
  nameLook.width = 170;
  nameLook.size = look.nameSize;
  m_name = parts::text(nameLook, name, 40, look.nameY);
  addChild(m_name);
  bt_BoxCheck = parts::button(title, look.invited, 120, look.buttonY);
  bt_BoxCheck->setVisible(false);
  addChild(bt_BoxCheck);
  bt_BoxUnCheck = parts::button(title, look.invite, 120, look.buttonY);
  bt_BoxUnCheck->addEventListener(engine::Event::TRIGGERED, this, &InviteCandidateRow::button_inviteTrigger);
  addChild(bt_BoxUnCheck);
  // Looked up by phone number, not by m_idx, and only here, at the build.
  if (FriendListMgr::getInvitedStateByIdx(phoneNumber)) {
    bt_BoxUnCheck->setVisible(false);
    bt_BoxCheck->setVisible(true);
  }
}

void InviteCandidateRow::button_inviteTrigger() {
  Assets::playSound("buySelect");
  auto record = std::make_shared<STRUCT_INVITE_FRIEND_INFO>();
  record->idx = m_idx;
  record->m_textName = m_textName;
  record->m_phoneNum = m_phoneNum;
  record->m_promotion = m_promotion;
  record->m_recommendPoint = m_recommendPoint;
  record->m_imageStr = m_imageStr;
  record->m_thImageStr = m_thImageStr;
  record->m_contryCode = m_contryCode;
  // The candidate's own portal id; the row's second id field is never filled.
  record->m_qid = m_targetQID;
  // An unset selection gets its list at the first press.
  if (!selection_) selection_.emplace();
  selection_->push_back(std::move(record));
}

// Drops the display parts only; the kept texts stay, and the list that holds the row takes it off
// its parent afterwards.
void InviteCandidateRow::destroy() {
  parts::drop(iconChar);
  parts::drop(baseImage);
  parts::drop(m_promotionPoint);
  parts::drop(m_name);
  parts::drop(bt_BoxCheck);
  parts::drop(bt_BoxUnCheck);
}

}  // namespace fw
