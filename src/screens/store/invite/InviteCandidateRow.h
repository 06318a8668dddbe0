// A row of an invitation candidate list: the picture holder, the slot background, the promotion
// line, the name and the invite / invited buttons. The window's and the panel's rows differ only in
// their look and in the selection their invite press appends to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "screens/store/invite/STRUCT_INVITE_FRIEND_INFO.h"

namespace fw {

class InviteCandidateRow : public engine::Sprite {
 public:
  struct Look {
    const char* background;
    float backgroundX;
    float nameSize;
    float nameY;
    const char* invited;
    const char* invite;
    float buttonY;
  };

  void destroy();
  void button_inviteTrigger();

  int32_t m_idx = 0;
  std::string m_textName, m_phoneNum, m_promotion, m_recommendPoint;
  std::string m_imageStr, m_thImageStr, m_targetQID, m_contryCode;
  std::string m_myQID;  // nothing fills it
  std::shared_ptr<engine::Sprite> iconChar;
  std::shared_ptr<engine::Image> baseImage;
  std::shared_ptr<engine::TextField> m_promotionPoint, m_name;
  std::shared_ptr<engine::Button> bt_BoxCheck, bt_BoxUnCheck;

 protected:
  InviteCandidateRow(const Look& look, InviteSelection& selection, int32_t idx, const std::string& name,
                     const std::string& phoneNumber, int32_t promotion, double recommendPoint,
                     const std::string& ImageStr, const std::string& thImageStr, const std::string& targetQID,
                     const std::string& contryCode);

 private:
  InviteSelection& selection_;
};

}  // namespace fw
