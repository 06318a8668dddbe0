/*
 * Joining the stage builds the poster's picture, two rows of ten hidden stars and a number, then
 * starts a first count. A count runs on the frame event: start() notes the amount to add and the
 * starting number, and frameCountUp() raises the number, lights stars and, once past the goal,
 * stores and saves the new total. g_pClearWantedWin names the poster built last, so that the play
 * screen can reuse it.
 */
#include "screens/InGame/ClearWantedWindow.h"

#include <algorithm>
#include <string>

#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Num.h"

namespace fw {

ClearWantedWindow::ClearWantedWindow() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &ClearWantedWindow::onAddedToStage);
}

ClearWantedWindow::~ClearWantedWindow() {
  if (g_pClearWantedWin == this) g_pClearWantedWin = nullptr;
}

void ClearWantedWindow::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &ClearWantedWindow::onAddedToStage);
  img_poster = std::make_shared<engine::Image>(Assets::mAssetsGlobal->getTexture("현상글 포스터"));
  addChild(img_poster);
  const auto star = Assets::mAssetsGlobal->getTexture("현상금 스타");
  for (size_t i = 0; i < img_stars.size(); ++i) {
    auto img = std::make_shared<engine::Image>(star);
    const float w = img->width();
    // Ten stars to a row, centred on the poster: star 0 starts five widths left of the middle,
    // star 9 ends five widths right of it, and star 10 opens the second row.
    img->setX(img_poster->width() / 2 - 5 * w + static_cast<float>(i % 10) * w);
    img->setY(img_poster->height() * 0.62f + static_cast<float>(i / 10) * img->height());
    img->setVisible(false);
    addChild(img);
    img_stars[i] = img;
  }
  const auto font = Assets::getDigitNumFont();
  text_money = std::make_shared<engine::TextField>(img_poster->width(), 40.f, "0",
                                                   font ? font->name() : std::string("Verdana"), 28.f);
  text_money->setHAlign(engine::HAlign::Center);
  text_money->setY(img_poster->height() * 0.45f);
  addChild(text_money);
  g_pClearWantedWin = this;
  start();
}

void ClearWantedWindow::start(int32_t addMoney) {
  m_addMoney = addMoney;
  m_counter = LevelMgr::g_allSumStageClearMoneyLocal;
  addEventListener(engine::Event::ENTER_FRAME, this, &ClearWantedWindow::frameCountUp);
}

int32_t ClearWantedWindow::shownStars() const {
  return static_cast<int32_t>(
      std::count_if(img_stars.begin(), img_stars.end(), [](const auto& s) { return s && s->visible(); }));
}

void ClearWantedWindow::frameCountUp() {
  const int32_t target = engine::num::add32(LevelMgr::g_allSumStageClearMoneyLocal, m_addMoney);
  if (!Assets::g_tempSoundCH)
    if (const auto loop = Assets::getSound("bankCoinloadage1")) Assets::g_tempSoundCH = loop->play(0, 99);
  // A step is 100 plus a hundredth of the goal, so large totals do not take long: from 40000 to
  // 50000 each step is 600, and the 17th, at 50200, passes the goal.
  m_counter = engine::num::toInt(m_counter + 100 + target * 0.01);
  if (text_money) text_money->setText(std::to_string(m_counter));
  const int32_t stars = m_counter / 10000;
  if (stars != m_lastStarCnt) Assets::playSound("clearInfo");
  m_lastStarCnt = stars;
  for (int32_t i = 0; i < MAX_STAR_CNT; ++i)
    if (img_stars[static_cast<size_t>(i)]) img_stars[static_cast<size_t>(i)]->setVisible(i < stars);
  if (m_counter <= target) return;
  if (Assets::g_tempSoundCH) {
    Assets::g_tempSoundCH->stop();
    Assets::g_tempSoundCH.reset();
  }
  Assets::playSound("clearInfo");
  if (text_money) text_money->setText(std::to_string(target));
  m_counter = 0;
  // The goal is worked out anew each frame from the stored total, so the listener has to go when
  // that total is raised; one more step would add m_addMoney a second time.
  removeEventListener(engine::Event::ENTER_FRAME, this, &ClearWantedWindow::frameCountUp);
  LevelMgr::g_allSumStageClearMoneyLocal = target;
  LocalSaveMgr::saveWantedInfo();
}

void ClearWantedWindow::destroy() {
  removeEventListeners();
  removeChildren(0, -1, true);
  img_poster.reset();
  img_stars.fill(nullptr);
  text_money.reset();
  if (g_pClearWantedWin == this) g_pClearWantedWin = nullptr;
  removeFromParent();
}

}  // namespace fw
