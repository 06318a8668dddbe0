// The title screen: title art and music, the login choices and touch-to-play, and the backdrop of the
// run-start transition. The root controller decides which login buttons show.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

namespace engine {
class SoundChannel;
}

namespace fw {

class MainMenu : public engine::Sprite {
 public:
  // The login row below the play area: game services left, social network in the centre, guest right.
  static constexpr float BUTTON_ROW_Y = 510;
  static constexpr float BUTTON_GAP = 120;

  // Registers the title as Assets.inScreenMainMenu and builds its art from the title pack.
  static std::shared_ptr<MainMenu> create();

  // Creates the art objects without displaying them; rebuilds a destroyed title.
  void loadImage();
  // Builds the controls and displays everything: the ordinary title, or with `logoClear` the
  // run-start transition (a random tip, no logo and no buttons).
  void init(bool logoClear = false);
  // Stops the music and frees every part; loadImage() and init() may rebuild it.
  void destroy();

  std::shared_ptr<engine::Image> _mainImage;
  std::shared_ptr<engine::Image> m_imgTitleNameWhite;
  std::shared_ptr<engine::Image> m_imgTitleName;
  std::shared_ptr<engine::Image> m_imgBankName;
  std::shared_ptr<engine::MovieClip> m_mvTips;
  std::shared_ptr<engine::Button> _startbtn;
  std::shared_ptr<engine::Button> _startGameCenter;
  std::shared_ptr<engine::Button> _startGameCenterGooglePlay;
  std::shared_ptr<engine::Button> _startGuestPlay;
  std::shared_ptr<engine::Image> connectGameCenterText;
  std::shared_ptr<engine::Image> connectGooglePlayText;
  std::shared_ptr<engine::MovieClip> connectGameCenter;
  std::shared_ptr<engine::SoundChannel> m_soundCH;
  int32_t buttonTime = 0;

 private:
  void onGameTick();
  void startMusic();
};

}  // namespace fw
