/*
 * Builds a ranking row, writes its texts and adds the friend's picture once it has loaded.
 * drawGame runs when the row joins the stage, or from setRecord if that comes first. setRecord
 * then starts a load whose callback hands the texture to showPicture, and destroy cancels the load
 * remembered in loadId_.
 */
#include "screens/store/timerecord/timeRecord.h"

#include "Assets.h"
#include "screens/WindowParts.h"

namespace fw {

timeRecord::timeRecord() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &timeRecord::drawGame); }

engine::PictureLoader& timeRecord::pictureLoader() {
  static engine::PictureLoader loader;
  return loader;
}

void timeRecord::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &timeRecord::drawGame);
  if (img_base) return;
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  img_base = std::make_shared<engine::Image>(title.getTexture("랭킹프로필배경"));
  img_base->setX(22);
  // The height is read before the scale is set, so the factor is applied by hand: a height of 50
  // gives y = -30, which centres the 60 px result on zero.
  img_base->setY(-img_base->height() * 1.2f / 2);
  img_base->setScaleY(1.2f);
  addChild(img_base);
  // This empty holder goes in between background and frame, so a picture added to it later still
  // lies under the frame.
  img_profile = std::make_shared<engine::Sprite>();
  img_profile->setX(1);
  img_profile->setY(1);
  addChild(img_profile);
  img_profileBox = parts::image(title, "랭킹 프로필이미지 테두리", 0, 0);
  addChild(img_profileBox);
  m_textName = parts::text({50, 50, "Ubuntu", 12, 0x666666, true}, "", 40, -10);
  addChild(m_textName);
  m_TimeSec = parts::text(
      {300, 50, Assets::getStatFont()->name(), 20, 0xFFFFFF, false, engine::HAlign::Right, engine::VAlign::Top}, "0",
      -97, 20);
  addChild(m_TimeSec);
}

void timeRecord::setRecord(int32_t, int32_t, int32_t time, int32_t, int32_t, const std::string& name,
                           const std::string& thImage) {
  if (!m_textName) drawGame();
  m_textName->setText(name);
  m_TimeSec->setText(std::to_string(time));
  if (thImage.empty()) return;
  // The callback holds only a weak pointer, so a pending load does not keep the row alive.
  // sharedFromThis needs the row to be owned by a shared_ptr.
  const std::weak_ptr<timeRecord> weak = std::static_pointer_cast<timeRecord>(sharedFromThis());
  engine::HttpClient::Options options;
  if (auto self = weak.lock()) options.ownedBy(self);
  // A failed or unreadable picture leaves the row as it was.
  loadId_ = pictureLoader().load(
      thImage,
      [weak](std::shared_ptr<engine::Texture> texture) {
        if (auto self = weak.lock()) self->showPicture(texture);
      },
      {}, options);
}

void timeRecord::showPicture(const std::shared_ptr<engine::Texture>& texture) {
  if (!img_profile || !texture) return;
  // A newer picture replaces the one before.
  parts::drop(m_picture);
  m_picture = std::make_shared<engine::Image>(texture);
  const float w = m_picture->width(), h = m_picture->height();
  // An empty texture would mean a division by zero in the scales below.
  if (w <= 0 || h <= 0) return;
  m_picture->setPivotX(w / 2);
  m_picture->setPivotY(h / 2);
  // Each axis is scaled on its own, so a 60 by 120 picture gets 0.5 and 0.25 and fills the square
  // without keeping its proportions.
  m_picture->setScaleX(PICTURE_SIZE / w);
  m_picture->setScaleY(PICTURE_SIZE / h);
  img_profile->addChild(m_picture);
}

void timeRecord::destroy() {
  if (loadId_) pictureLoader().cancel(loadId_);
  loadId_ = 0;
  parts::drop(m_picture);
  parts::drop(img_base);
  parts::drop(img_profile);
  parts::drop(img_profileBox);
  parts::drop(m_textName);
  parts::drop(m_TimeSec);
}

}  // namespace fw
