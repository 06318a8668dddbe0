/*
 * Builds the driving overlay once, when the screen joins the stage, and then refreshes it every
 * frame from the static state of LevelMgr, StageMgr and CarMgr. onAddedToStage creates the
 * pictures and number fields and hooks up onTickFrame last, so update finds them built. update
 * compares most values with the m_drawn copies and rewrites a text only when its value has
 * changed; the lap time is rewritten on every frame that gets that far. The visible methods switch
 * groups of parts from outside and may be called before anything is built.
 */
#include "screens/UIScreen.h"

#include <string>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/util/Num.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

namespace {

using Objects = std::initializer_list<std::shared_ptr<engine::DisplayObject>>;
// The gauge's left end; both the build and update place the white end piece relative to it.
constexpr float kGaugeX = 45;
constexpr float kGaugeY = 541;

std::shared_ptr<engine::Image> centredImage(std::shared_ptr<engine::Texture> texture, float x, float y) {
  auto image = std::make_shared<engine::Image>(std::move(texture));
  Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  return image;
}

std::shared_ptr<engine::Image> inGameImage(const char* name, float x, float y) {
  return centredImage(Assets::mAssetMgr->getTexture(name), x, y);
}

std::shared_ptr<engine::Image> hudImage(const char* name, float x, float y) {
  return centredImage(Assets::getAtlasGameCoinUI()->getTexture(name), x, y);
}

// The pivot is the middle of the box, so x and y name its centre whatever the alignment. A
// right-aligned box 300 wide at x 20 therefore ends its digits at 170, and a left-aligned one 200
// wide at x 260 starts them at 160.
std::shared_ptr<engine::TextField> number(const std::shared_ptr<engine::BitmapFont>& font, float size, float w, float h,
                                          engine::HAlign align, float x, float y) {
  auto text = std::make_shared<engine::TextField>(w, h, "0", font ? font->name() : std::string(), size);
  text->setHAlign(align);
  text->setPivotX(w / 2);
  text->setPivotY(h / 2);
  text->setX(x);
  text->setY(y);
  return text;
}

// Skips null parts, which lets the visibility methods run before the screen has joined a stage.
void setShown(const std::shared_ptr<engine::DisplayObject>& o, bool v) {
  if (o) o->setVisible(v);
}

// Left-pivoted on its vertical centre, so the gauge grows to the right from its place.
void pivotLeftMiddle(engine::Image& image) {
  image.setPivotX(0);
  image.setPivotY(image.height() / 2);
}

}  // namespace

UIScreen::UIScreen() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &UIScreen::onAddedToStage); }

void UIScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &UIScreen::onAddedToStage);
  Assets::inScreenUI = std::static_pointer_cast<UIScreen>(shared_from_this());
  const auto coinFont = Assets::getCoinNumberFont();
  const auto comboFont = Assets::getComboNumberFont();
  using engine::HAlign;

  m_waveInfo = hudImage("wave", 40, 20);
  m_waveText = number(coinFont, 24, 120, 30, HAlign::Center, 65, 20);
  m_stageLevelInfo = centredImage(Assets::mAssetsGlobal->getTexture("난이도(플레이씬 wave 아래표시)"), 35, 40);
  m_stageLvText = number(coinFont, 24, 120, 30, HAlign::Center, 67, 40);
  m_stageLapTimeText = number(comboFont, 15, 300, 50, HAlign::Right, 20, 40);
  m_stageLapTimeText->setName("lap seconds");
  m_stageLapTimeText->setVisible(false);
  m_stageLapTimeTextMill = number(comboFont, 11, 300, 50, HAlign::Right, 55, 50);
  m_stageLapTimeTextMill->setVisible(false);
  m_stageLapTimeCommaMill = centredImage(Assets::getAtlasEffectSpark()->getTexture("랩타임 한점-검정"), 178, 42);
  m_stageLapTimeCommaMill->setVisible(false);
  m_imgLvExp = inGameImage("레벨가이드", 60, 540);
  m_curLv = number(coinFont, 24, 120, 30, HAlign::Center, 15, 535);
  m_imgExpGauge = inGameImage("레벨게이지(color)", kGaugeX, kGaugeY);
  // Replaces the centre pivot that inGameImage gave the picture, with which scaling would shrink
  // it from both ends.
  pivotLeftMiddle(*m_imgExpGauge);
  // Starts empty; update gives it a width once a car is selected.
  m_imgExpGauge->setScaleX(0);
  m_imgExpGaugeEnd = inGameImage("레벨게이지 끝 하얀색", 0, kGaugeY);
  pivotLeftMiddle(*m_imgExpGaugeEnd);
  m_imgExpGaugeEnd->setX(kGaugeX + m_imgExpGauge->width() - 4);
  m_nextNeedLvExp = number(coinFont, 18, 120, 30, HAlign::Center, 100, 530);
  m_infiniteModeInfo = inGameImage("무한모드보상", 130, 48);
  m_infiniteModeInfo->setVisible(false);
  m_inGameCoin = number(comboFont, 8, 200, 50, HAlign::Left, 260, 28);
  m_inGameExp = number(comboFont, 8, 200, 50, HAlign::Left, 260, 58);
  m_inGameCoin->setVisible(false);
  m_inGameExp->setVisible(false);
  // The three weapon icons share one spot, so they all start hidden.
  gun_machine = hudImage("머신건", 40, 50);
  gun_shot = hudImage("샷건", 40, 50);
  m_imgGranadeUI = hudImage("수류탄UI아이콘", 40, 50);
  for (const auto& icon : {gun_machine, gun_shot, m_imgGranadeUI}) icon->setVisible(false);
  m_coinIcon = inGameImage("상점 결재 코인 아이콘", 210, 540);
  m_coinText = number(coinFont, 24, 120, 30, HAlign::Left, 290, 540);

  // The order is the drawing order: the white end piece comes after the gauge and so lies over it.
  for (const auto& o :
       Objects{m_waveInfo, m_waveText, m_stageLevelInfo, m_stageLvText, m_stageLapTimeText, m_stageLapTimeTextMill,
               m_stageLapTimeCommaMill, m_imgLvExp, m_curLv, m_imgExpGauge, m_imgExpGaugeEnd, m_nextNeedLvExp,
               m_infiniteModeInfo, m_inGameCoin, m_inGameExp, gun_machine, gun_shot, m_imgGranadeUI})
    addChild(o);
  addEventListener(engine::Event::ENTER_FRAME, this, &UIScreen::onTickFrame);
}

void UIScreen::onTickFrame() { update(LevelMgr::getBoosterItemCnt(), LevelMgr::getMoney(), LevelMgr::getCurSpeed()); }

void UIScreen::update(uint32_t /*boosterItemCnt*/, int32_t /*money*/, int32_t /*speed*/) {
  // A hidden screen does no work. The m_drawn copies stay as they were, so the first update after
  // it is shown again catches up on what changed.
  if (!visible() || !m_waveText) return;

  if (LevelMgr::g_CashMoney != m_drawnMoney) {
    m_drawnMoney = LevelMgr::g_CashMoney;
    m_coinText->setText(std::to_string(m_drawnMoney));
  }

  // Without a selected car the level, the needed experience and the gauge keep what they last
  // showed.
  if (const auto& car = CarMgr::curSelectCar) {
    if (car->curCarLevel != m_drawnCarLevel) {
      m_drawnCarLevel = car->curCarLevel;
      m_curLv->setText(std::to_string(m_drawnCarLevel));
    }
    // The gauge is redrawn together with this number, so it moves only when nextCarLevelExp
    // changes.
    if (car->nextCarLevelExp != m_drawnNeedExp) {
      m_drawnNeedExp = car->nextCarLevelExp;
      m_nextNeedLvExp->setText(std::to_string(m_drawnNeedExp));
      const int32_t need = LevelMgr::levelUpExp(car->curCarLevel);
      // The cast keeps the division from being cut to whole numbers: 50 of 200 gives 0.25. A need
      // of 0 or less gives an empty gauge instead of a division by zero, and the next line holds
      // the result between 0 and 1.
      double ratio = need > 0 ? static_cast<double>(car->inLevelUpEXP) / need : 0;
      ratio = ratio < 0 ? 0 : ratio > 1 ? 1 : ratio;
      // Cut, not squeezed: the right corners take the same share of the picture as of the width.
      m_imgExpGauge->setScaleX(static_cast<float>(ratio));
      m_imgExpGauge->setTexCoords(1, static_cast<float>(ratio), m_imgExpGauge->texCoords(1).y);
      m_imgExpGauge->setTexCoords(3, static_cast<float>(ratio), m_imgExpGauge->texCoords(3).y);
      // Placed after the scale is set, so it follows the new right edge, overlapping it by 4 px.
      m_imgExpGaugeEnd->setX(kGaugeX + m_imgExpGauge->width() - 4);
    }
  }

  const int32_t wave = StageMgr::g_CurMonCreateLevel;
  if (wave != m_drawnWave) {
    m_drawnWave = wave;
    const int32_t endlessBase = StageMgr::EVENT_STAGE_NUM * 10;
    // Waves are stored from 0 and shown from 1. In a normal stage wave 27 shows as 8; in the
    // endless mode 12 past the base shows as 13, and 100 past it starts again at 1.
    const int32_t shown =
        StageMgr::isInfiniteMode ? engine::num::mod(wave - endlessBase, 100) + 1 : engine::num::mod(wave, 10) + 1;
    m_waveText->setText(std::to_string(shown));
    const int32_t idx = StageMgr::g_CurStageIdx;
    // The index is checked before the array is read; a stage outside it shows level 1. The level
    // is refreshed only when the wave changes.
    const bool known = idx >= 0 && idx < static_cast<int32_t>(StageMgr::g_arrStageLevel.size());
    m_stageLvText->setText(std::to_string((known ? StageMgr::g_arrStageLevel[static_cast<size_t>(idx)] : 0) + 1));
  }

  // In either state the lap texts stay as they are, both their digits and their visibility.
  if (LevelMgr::m_turnelInAllBlack || LevelMgr::m_tutorialClearState == 0) return;
  if (StageMgr::isInfiniteMode) {
    // Repeated every frame, so in the endless mode a visibleLapTime(true) lasts only until the
    // next update that gets here.
    for (const auto& o : Objects{m_stageLapTimeText, m_stageLapTimeTextMill, m_stageLapTimeCommaMill})
      o->setVisible(false);
    return;
  }
  const int32_t lap = LevelMgr::g_stageLapTime;
  // The lap counts in thousandths: 83456 shows 83 in the large field and 45, the hundredths, in
  // the small one.
  m_stageLapTimeText->setText(std::to_string(lap / 1000));
  m_stageLapTimeTextMill->setText(std::to_string(engine::num::mod(lap / 10, 100)));
}

void UIScreen::visibleLapTime(bool val) {
  setShown(m_stageLapTimeText, val);
  setShown(m_stageLapTimeTextMill, val);
  setShown(m_stageLapTimeCommaMill, val);
  // The endless mode's reward picture and the two counters are hidden whatever val is, so turning
  // the lap time off does not bring them up.
  setShown(m_infiniteModeInfo, false);
  setShown(m_inGameCoin, false);
  setShown(m_inGameExp, false);
}

void UIScreen::initUpdate() {
  // The text is null until the screen has joined a stage, so an early call must not touch it.
  if (m_coinText) m_coinText->setText(std::to_string(LevelMgr::g_CashMoney));
  m_drawnMoney = LevelMgr::g_inGameCoin;
}

void UIScreen::visibleGun(bool val) {
  // The third icon it would touch is never built.
  setShown(gun_machine, val);
  setShown(gun_shot, val);
}

// The combo number this would pop is never built.
void UIScreen::onAnimComboNumber() {}

}  // namespace fw
