#include "screens/MainMenu.h"

#include <limits>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "engine/anim/Juggler.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Random.h"

namespace fw {

namespace {

std::shared_ptr<engine::Image> titleImage(const char* name) {
  return std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
}
std::shared_ptr<engine::Image> localeImage(const char* name) {
  return std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture(name));
}
// A button centred on (x, y) of the login row.
std::shared_ptr<engine::Button> rowButton(const std::shared_ptr<engine::Texture>& texture, float x) {
  auto button = std::make_shared<engine::Button>(texture);
  Assets::setCenterBt(button.get());
  button->setX(x);
  button->setY(MainMenu::BUTTON_ROW_Y);
  return button;
}
void centreAt(const std::shared_ptr<engine::DisplayObject>& o, float x, float y) {
  Assets::setCenterImage(o.get());
  o->setX(x);
  o->setY(y);
}

}  // namespace

std::shared_ptr<MainMenu> MainMenu::create() {
  auto title = std::make_shared<MainMenu>();
  Assets::inScreenMainMenu = title;
  title->loadImage();
  return title;
}

void MainMenu::loadImage() {
  const float cx = static_cast<float>(Assets::stageWCenter);
  _mainImage = titleImage("title bank");
  m_imgTitleNameWhite = localeImage("title logo-Fennow wite");
  m_imgTitleName = localeImage("title logo-Fennow");
  m_imgBankName = localeImage("title bank-name");
  centreAt(m_imgTitleNameWhite, cx, 90);
  centreAt(m_imgTitleName, cx, 90);
  centreAt(m_imgBankName, cx, 160);
  m_mvTips = std::make_shared<engine::MovieClip>(Assets::mAssetsGlobal->getTextures("팁 "), 15);
  centreAt(m_mvTips, cx, BUTTON_ROW_Y);
  m_mvTips->stop();
}

void MainMenu::init(bool logoClear) {
  if (!_mainImage) loadImage();
  const float cx = static_cast<float>(Assets::stageWCenter);
  addChild(_mainImage);

  m_imgTitleNameWhite->setVisible(false);
  m_imgTitleName->setVisible(false);
  m_imgBankName->setVisible(true);
  addChild(m_imgTitleNameWhite);
  addChild(m_imgTitleName);
  addChild(m_imgBankName);

  m_mvTips->setVisible(false);
  addChild(m_mvTips);
  const auto& clock = engine::Juggler::defaultJuggler();
  if (logoClear) {
    m_mvTips->setVisible(true);
    // The last frame is never shown.
    const int frames = m_mvTips->numFrames();
    m_mvTips->setCurrentFrame(static_cast<int>(engine::Random::instance().next() * (frames - 1)));
    clock->killTweensOf(m_imgTitleNameWhite);
    clock->killTweensOf(m_imgTitleName);
  } else {
    clock->tween(m_imgTitleNameWhite, 0.3, {.visible = true});
    clock->tween(m_imgTitleName, 1.0, {.visible = true});
  }

  addEventListener(engine::Event::ENTER_FRAME, this, &MainMenu::onGameTick);
  startMusic();

  _startbtn = rowButton(Assets::mAssetsGlobal->getTexture("터치플레이"), cx);
  _startbtn->setName("startbtn");
  connectGameCenter = std::make_shared<engine::MovieClip>(Assets::mAssetTitleMenuMgr->getTextures("접속중"));
  centreAt(connectGameCenter, cx, BUTTON_ROW_Y);
  connectGameCenter->setVisible(false);
  clock->add(connectGameCenter);
  connectGameCenter->play();
  _startGameCenterGooglePlay =
      rowButton(Assets::mAssetTitleMenuMgr->getTexture("google login button"), cx - BUTTON_GAP);
  _startGameCenterGooglePlay->setName("googleLogin");
  _startGameCenter = rowButton(Assets::mAssetTitleMenuMgr->getTexture("facebook login button"), cx);
  _startGameCenter->setName("facebookLogin");
  _startGuestPlay = rowButton(Assets::mAssetTitleMenuMgr->getTexture("guest login button"), cx + BUTTON_GAP);
  _startGuestPlay->setName("guestLogin");
  connectGameCenterText = titleImage("facebookConnecting");
  connectGooglePlayText = titleImage("GooglePlayConnecting");
  for (const auto& text : {connectGameCenterText, connectGooglePlayText}) {
    centreAt(text, cx, BUTTON_ROW_Y);
    text->setVisible(false);
  }
  for (const std::shared_ptr<engine::DisplayObject>& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           _startbtn, connectGameCenter, _startGameCenterGooglePlay, _startGameCenter, _startGuestPlay,
           connectGameCenterText, connectGooglePlayText})
    addChild(o);
  // Which of them shows is decided afterwards, by the title's frame step and the root controller.
  for (const auto& b : {_startbtn, _startGameCenter, _startGameCenterGooglePlay, _startGuestPlay}) b->setVisible(false);
}

void MainMenu::startMusic() {
  Assets::prepareMainMenuSound();
  if (auto music = Assets::getSound("mainstreet")) {
    m_soundCH = music->play(0, std::numeric_limits<int32_t>::max());
    Assets::soundMainStreet = m_soundCH;
  }
}

void MainMenu::onGameTick() {
  if (!_startbtn || !m_imgTitleName) return;
  if (!m_imgTitleName->visible()) {
    _startbtn->setVisible(false);
  } else if (Assets::curScreen == 2) {
    _startbtn->setVisible(false);
  } else if (Assets::QID != "null") {
    _startbtn->setVisible(true);
  }
}

void MainMenu::destroy() {
  if (m_soundCH) m_soundCH->stop();
  m_soundCH = nullptr;
  Assets::releaseMainMenuSound();
  const auto& clock = engine::Juggler::defaultJuggler();
  if (m_imgTitleNameWhite) clock->killTweensOf(m_imgTitleNameWhite);
  if (m_imgTitleName) clock->killTweensOf(m_imgTitleName);
  if (connectGameCenter) clock->remove(connectGameCenter.get());
  removeEventListeners(engine::Event::ENTER_FRAME);
  removeChildren(0, -1, true);
  _mainImage = m_imgTitleNameWhite = m_imgTitleName = m_imgBankName = nullptr;
  connectGameCenterText = connectGooglePlayText = nullptr;
  m_mvTips = connectGameCenter = nullptr;
  _startbtn = _startGameCenter = _startGameCenterGooglePlay = _startGuestPlay = nullptr;
}

}  // namespace fw
