/*
 * Picks the wording for a notice and assembles its plate from two rectangles and a text, all sized
 * from kWidth and kHeight.
 */
#include "screens/SaveNotice.h"

#include "engine/display/Quad.h"
#include "engine/display/TextField.h"

namespace fw {

std::string SaveNotice::words(Kind kind, const std::string& locale) {
  // Only the exact string "ko-KR" selects Korean; a plain "ko" gets English.
  const bool korean = locale == "ko-KR";
  switch (kind) {
    case Kind::ProgressUnreadable:
      return korean ? "저장된 진행 상황을 읽을 수 없습니다. 손상된 파일은 게임의 데이터 폴더에 그대로 보관됩니다."
                    : "Your saved progress could not be read. The damaged file is kept in the game's data folder.";
    case Kind::CannotSave:
      return korean ? "지금은 진행 상황을 저장할 수 없습니다. 저장될 때까지 계속 다시 시도합니다."
                    : "Your progress cannot be saved right now. The game keeps trying.";
  }
  // Reached only by a value outside the enum, as both kinds return above.
  return {};
}

std::shared_ptr<SaveNotice> SaveNotice::create(Kind kind, const std::string& locale, float x, float y) {
  auto notice = std::make_shared<SaveNotice>();
  notice->setName(kind == Kind::ProgressUnreadable ? "progressUnreadableNotice" : "cannotSaveNotice");
  notice->setX(x);
  notice->setY(y);
  notice->setTouchable(false);
  // A light rim round a dark plate reads over the title's bank as over the road.
  auto rim = std::make_shared<engine::Quad>(kWidth, kHeight, 0xFFD75A);
  // The plate is 276 by 80 at (2, 2), which leaves 2 px of the rim showing on every side.
  auto plate = std::make_shared<engine::Quad>(kWidth - 4, kHeight - 4, 0x2A1E1A);
  plate->setX(2);
  plate->setY(2);
  plate->setAlpha(0.92f);
  auto text = std::make_shared<engine::TextField>(kWidth - 24, kHeight - 12, words(kind, locale), "Verdana", 14,
                                                  0xFFFFFF, true);
  text->setName("words");
  text->setX(12);
  text->setY(6);
  // Shrinks the words to fit the 256 by 72 box, whichever language is longer.
  text->setAutoScale(true);
  // Added from back to front: rim, plate, words.
  notice->addChild(rim);
  notice->addChild(plate);
  notice->addChild(text);
  return notice;
}

}  // namespace fw
