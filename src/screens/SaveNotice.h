// A plate of words telling the player what became of their saves: the saved progress that could
// not be read (over the title, while it shows) or progress that cannot be saved (once, for a few
// seconds over whatever screen is up). It takes no touch, so the screen under it plays on.
#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace fw {

class SaveNotice : public engine::Sprite {
 public:
  enum class Kind { ProgressUnreadable, CannotSave };
  // How long the cannot-save notice stays, in seconds of the game clock.
  static constexpr double kCannotSaveSeconds = 6;

  // The notice's words in the player's language (Korean for ko-KR, else English).
  static std::string words(Kind kind, const std::string& locale);
  // The plate with the words of `kind` for `locale`, its top left at (x, y) in stage points.
  static std::shared_ptr<SaveNotice> create(Kind kind, const std::string& locale, float x, float y);

  static constexpr float kWidth = 280;
  static constexpr float kHeight = 84;
};

}  // namespace fw
