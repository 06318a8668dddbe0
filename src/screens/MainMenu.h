// The title screen: title art and music, the login choices and touch-to-play, and the backdrop of the
// run-start transition. The root controller decides which login buttons show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

namespace engine {
class SoundChannel;
}

namespace fw {
class ProvisionWindow;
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
  // The run-start scene: the cat, a siren, two seconds, the bomb and a shake; its end starts the run.
  void playTitleCat();
  // The guest button: touch-to-play shows, and a first guest gets its id.
  void button_GuestPlayTrigger();
  void button_GameCenterTrigger();
  void button_GameCenterGooglePlayTrigger();

  // A guest id: "t", the time in ms times 1000 cut to a signed 32-bit integer, then a random
  // number below ten million.
  static std::string makeGuestId(double nowMs, double random);

  // Taps on the title count only this long after the last accepted one: with touch-to-play alone,
  // and with touch-to-play under the social-network button.
  static constexpr int32_t TAP_GUARD_START_MS = 2700;
  static constexpr int32_t TAP_GUARD_SOCIAL_MS = 2500;
  // The sign-in buttons come back when no account id has arrived this long after a press.
  static constexpr double SIGN_IN_RETRY_S = 3;
  // The run-start scene waits this long between the cat and the bomb.
  static constexpr int32_t CAT_TO_BOMB_MS = 2000;

  std::shared_ptr<engine::Image> _mainImage;
  std::shared_ptr<engine::Image> m_imgCompanyName;
  std::shared_ptr<engine::MovieClip> m_mvCar;
  std::shared_ptr<engine::MovieClip> m_mvTitleCat;
  std::shared_ptr<engine::MovieClip> m_mvTitleCarbomb1;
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
  int32_t m_TitleCatFrameTime = 0;
  // The terms window while one is shown; taps on the title wait for it.
  std::shared_ptr<ProvisionWindow> m_provisionWindow;
  // The web-page button: built with the title, never shown.
  std::shared_ptr<engine::Button> bt_webload;

 private:
  void onGameTick();
  void startMusic();
  void mvCarComplete();
  void onTouchMainMenu(engine::Event& e);
  void delayGameCenterBtVisible();
  // After a sign-in press: its connecting text shows, the login buttons hide until the retry check.
  void waitForSignIn(const std::shared_ptr<engine::Image>& connecting);
  void loginButtons(bool visible);
  // Hands the player over to the root controller, then queues the login.
  void handOverAndLogin(bool login);
  void mvComplete();
  void endCatFrame();
  void bombComplete1();
};

}  // namespace fw
