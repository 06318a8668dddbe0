// One row of the friend ranking: the friend's picture in a frame, the nickname and the coins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/net/PictureLoader.h"

namespace fw {

class timeRecord : public engine::Sprite {
 public:
  static constexpr float PICTURE_SIZE = 30;

  timeRecord();
  // Shows the name and `time` as the value and starts loading the picture at thImage when it is not
  // empty; x, y, clearLevel and rankIdx have no effect.
  void setRecord(int32_t x, int32_t y, int32_t time, int32_t clearLevel, int32_t rankIdx, const std::string& name,
                 const std::string& thImage);
  void destroy();
  // The rows share one loader; a load whose row is gone delivers nothing.
  static engine::PictureLoader& pictureLoader();

  std::shared_ptr<engine::Image> img_base;
  std::shared_ptr<engine::Sprite> img_profile;
  std::shared_ptr<engine::Image> img_profileBox;
  std::shared_ptr<engine::TextField> m_textName;
  std::shared_ptr<engine::TextField> m_TimeSec;
  std::shared_ptr<engine::Image> m_picture;  // the last picture loaded

 private:
  void drawGame();
  void showPicture(const std::shared_ptr<engine::Texture>& texture);
  int loadId_ = 0;
};

}  // namespace fw
