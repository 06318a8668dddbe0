#include "screens/Map/mapStageBoxStarScore.h"

#include <algorithm>
#include <limits>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Event.h"
#include "engine/platform/native/GameServices.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "screens/Map/MapBankKeys.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/store/CashWindowScreen.h"

namespace fw {

namespace {

// The diamond glows turn this much each time the glow step runs (twice a frame).
constexpr float DIAMOND_TURN = 0.1f;
constexpr float EVENT_GLOW_TURN = 0.02f;
constexpr float EVENT_GLOW2_TURN = -0.013f;
// Half the building art's height: the foot of the building lies this far below its centre.
constexpr float HALF_ART_H = 60;

void stopCountSound() {
  if (Assets::g_tempSoundCH) Assets::g_tempSoundCH->stop();
  Assets::g_tempSoundCH = nullptr;
}

std::shared_ptr<engine::Image> centredImage(const std::shared_ptr<engine::Texture>& t, float x, float y) {
  auto image = std::make_shared<engine::Image>(t);
  image->setPivotX(image->width() / 2);
  image->setPivotY(image->height() / 2);
  image->setX(x);
  image->setY(y);
  image->setTouchable(false);
  return image;
}

std::shared_ptr<engine::TextField> digitText(float w, float h, const std::string& text, float size) {
  auto font = Assets::getDigitNumFont();
  auto field = std::make_shared<engine::TextField>(w, h, text, font ? font->name() : std::string("Verdana"), size);
  field->setHAlign(engine::HAlign::Center);
  field->setTouchable(false);
  return field;
}

// The coin bubble's numbers (its picture leaves them these places) and the name plate over its corner.
constexpr float LEVEL_X = 36, LEVEL_W = 40, COUNT_X = 110, COUNT_W = 86, NUMBER_Y = 24, NUMBER_H = 36, NAME_X = 6;
// The endless board: its foot this far above the bar's prev button; the record below its words.
constexpr float BOARD_GAP = 2, RECORD_Y = 26, RECORD_H = 38;
// The lock's centre, as a share of the art's height: on the roof, above the sign across the top of
// the front.
constexpr float LOCK_Y = 0.15f;
// The diamond's centre, this far in from the art's top right corner: its glow keeps above the sign.
constexpr float DIAMOND_IN = 14, DIAMOND_Y = 12;
// Bubbles keep this far from the screen's edges.
constexpr float SCREEN_MARGIN = 2;

}  // namespace

mapStageBoxStarScore::mapStageBoxStarScore(int32_t stageNum, MapScreenStage* page)
    : m_stageNum(stageNum), m_MapIdx(page ? page->m_MapIdx : 0), m_pMapStage(page) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &mapStageBoxStarScore::onAddedToStage);
}

mapStageBoxStarScore::~mapStageBoxStarScore() = default;

int32_t mapStageBoxStarScore::countUpStep(int32_t total) {
  return 100 + static_cast<int32_t>(static_cast<double>(total) * 0.005);
}

const char* mapStageBoxStarScore::eventMarkerName(int32_t stage) {
  switch (stage) {
    case StageMgr::EVENT_STAGE_QOBELO:
      return "맵차1(파랑)";
    case StageMgr::EVENT_ENTER_1:
      return "맵차2(뚱뚱)";
    case StageMgr::EVENT_ENTER_2:
      return "맵차3(보라)";
    case StageMgr::EVENT_ENTER_3:
      return "맵차4(찦차)";
    case StageMgr::EVENT_ENTER_4:
      return "맵차5(빨강)";
    case StageMgr::EVENT_ENTER_5:
      return "맵차6(황금)";
    default:
      return "코벨로 이벤트판";
  }
}

bool mapStageBoxStarScore::isEndless() const { return m_stageNum == StageMgr::EVENT_STAGE_NUM; }

int32_t mapStageBoxStarScore::selectionStage() const {
  return m_stageNum + MapScreen::MAX_MAP_PAGE_STAGE_CNT * m_MapIdx;
}

void mapStageBoxStarScore::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &mapStageBoxStarScore::onAddedToStage);
  if (built_) return;
  built_ = true;
  build();
}

void mapStageBoxStarScore::build() {
  const auto& title = Assets::mAssetTitleMenuMgr;
  const auto& global = Assets::mAssetsGlobal;
  const bool endless = isEndless();
  const MapScreenStage::Position pos = MapScreenStage::positionOf(m_MapIdx, endless ? -1 : m_stageNum);
  centreX_ = pos.x;
  engine::Sprite* back = m_pMapStage ? m_pMapStage->backLayer.get() : this;
  engine::Sprite* front = m_pMapStage ? m_pMapStage->frontLayer.get() : this;

  // The art: intact and robbed, centred on the building's position.
  std::vector<std::shared_ptr<engine::Texture>> intact, broken;
  if (endless) {
    intact = title->getTextures("엔드리스 건물");
    broken = intact;
    img_bankName = std::make_shared<engine::Image>(title->getTexture("엔드리스 건물"));
  } else {
    const std::string key(mapBankKey(m_stageNum));
    intact = Assets::mAssetStageMap->getTextures(key + "-건물");
    broken = Assets::mAssetStageMap->getTextures(key + "-파손");
    img_bankName = std::make_shared<engine::Image>(global->getTexture(key));
  }
  auto art = [this](std::vector<std::shared_ptr<engine::Texture>> frames) {
    auto b = std::make_shared<engine::MovieButton>(std::move(frames));
    b->setPivotX(b->width() / 2);
    b->setPivotY(b->height() / 2);
    b->addEventListener(engine::Event::TRIGGERED, this, &mapStageBoxStarScore::onArtTriggered);
    b->stopAnim();  // the page plays the current building's frames
    addChild(b);
    return b;
  };
  bt_stageBox = art(intact);
  bt_stageBox->setScaleWhenDown(1);
  bt_stageBoxBroken = art(broken);
  bt_stageBoxBroken->setVisible(false);
  const float artW = bt_stageBox->width(), artH = bt_stageBox->height();

  // The lock sits on the intact art's roof, above its sign and clear of the prize car at its foot; the
  // two diamond sets on their arts' top right corners, above the sign too.
  img_stageLock = centredImage(title->getTexture("스테이지 잠김"), artW / 2, artH * LOCK_Y);
  img_stageLock->setVisible(false);
  bt_stageBox->addChild(img_stageLock);
  auto diamondSet = [&](engine::MovieButton& onArt, std::shared_ptr<engine::Image>& glow,
                        std::shared_ptr<engine::Image>& glow2, std::shared_ptr<engine::Image>& gem) {
    const float dx = onArt.width() - DIAMOND_IN, dy = DIAMOND_Y;
    glow = centredImage(title->getTexture("맵 보석 빛"), dx, dy);
    glow2 = centredImage(title->getTexture("맵 보석 빛"), dx, dy);
    gem = centredImage(title->getTexture("맵 보석"), dx, dy);
    for (const auto& im : {glow, glow2, gem}) {
      im->setVisible(false);
      onArt.addChild(im);
    }
  };
  diamondSet(*bt_stageBox, imgBaseDiamond, imgBaseDiamond2, imgDiamond);
  diamondSet(*bt_stageBoxBroken, imgBrokenBaseDiamond, imgBrokenBaseDiamond2, imgBrokenDiamond);

  // The unlock bubble above the building (below it where the page's top leaves no room): the same
  // for every stage not reached yet. Its x and that of the coin bubble follow the screen
  // (followScreen).
  img_baseLockInfo = std::make_shared<engine::Image>(global->getTexture("스테이지 언락말풍선"));
  {
    float y = pos.y - artH / 2 - img_baseLockInfo->height();
    if (y < 0) y = pos.y + artH / 2;
    img_baseLockInfo->setY(y);
  }
  img_baseLockInfo->setTouchable(false);
  img_baseLockInfo->setVisible(false);
  front->addChild(img_baseLockInfo);

  if (endless) {
    // The board stands on the endless art's top, above the bar's prev button, whatever the page's
    // scroll: the art itself sits low, mostly under the bar. A touch on it also selects the endless
    // stage.
    auto board = std::make_shared<engine::Button>(global->getTexture("엔드리스 판2"));
    board->setName("endlessBoard");
    board->setY(CashWindowScreen::PREV_Y - BOARD_GAP - board->height() - pos.y);
    board->setVisible(false);
    board->addEventListener(engine::Event::TRIGGERED, this, &mapStageBoxStarScore::onBoardTriggered);
    addChild(board);
    img_baseCoinLoadage = board;
    text_coinLoadage = digitText(board->width(), RECORD_H, "0", 26);
    text_coinLoadage->setY(pos.y + board->y() + RECORD_Y);
    text_stageLevel = digitText(60, 40, "1", 24);
    text_stageLevel->setY(pos.y - 40);
    img_bankName->setX(pos.x - img_bankName->width() / 2);
    img_bankName->setY(pos.y - artH / 2);
  } else {
    // The level after the bubble's "Lv", the coins after its coin, in its lower band; the name plate
    // over its top left corner.
    auto bubble = std::make_shared<engine::Image>(global->getTexture("스테이지 상세말풍선"));
    const float h = bubble->height();
    float by = pos.y - artH / 2 - h;
    if (by < img_bankName->height() / 2) by = pos.y + artH / 2;
    bubble->setY(by);
    bubble->setTouchable(false);
    img_baseCoinLoadage = bubble;
    text_stageLevel = digitText(LEVEL_W, NUMBER_H, "1", 24);
    text_stageLevel->setY(by + NUMBER_Y);
    text_coinLoadage = digitText(COUNT_W, NUMBER_H, "0", 24);
    text_coinLoadage->setY(by + NUMBER_Y);
    img_bankName->setY(by - img_bankName->height() / 2);
  }
  img_baseCoinLoadage->setVisible(false);
  if (!endless) front->addChild(img_baseCoinLoadage);
  img_bankName->setTouchable(false);
  for (const auto& o :
       std::initializer_list<std::shared_ptr<engine::DisplayObject>>{text_coinLoadage, text_stageLevel, img_bankName}) {
    o->setVisible(false);
    front->addChild(o);
  }

  // The event glows: at the bank's foot, hidden; on the endless building's centre, always shown.
  const auto glowFrames = endless ? title->getTextures("엔드리스 스테이지 이펙트") : title->getTextures("맵 차 빛");
  const float gy = endless ? pos.y : pos.y + HALF_ART_H;
  mv_baseEventInfo = std::make_shared<engine::MovieClip>(glowFrames, 7);
  mv_baseEventInfo->setPivotX(mv_baseEventInfo->width() / 2);
  mv_baseEventInfo->setPivotY(mv_baseEventInfo->height() / 2);
  mv_baseEventInfo->setX(pos.x);
  mv_baseEventInfo->setY(gy);
  mv_baseEventInfo->setTouchable(false);
  mv_baseEventInfo2 = centredImage(glowFrames.front(), pos.x, gy);
  mv_baseEventInfo->setVisible(endless);
  mv_baseEventInfo2->setVisible(endless);
  back->addChild(mv_baseEventInfo);
  back->addChild(mv_baseEventInfo2);

  // The prize-car marker at the foot, the completed mark just below it.
  img_baseEventInfo = std::make_shared<engine::Image>(title->getTexture(eventMarkerName(m_stageNum)));
  img_baseEventInfo->setPivotX(img_baseEventInfo->width() / 2);
  img_baseEventInfo->setPivotY(img_baseEventInfo->height());
  img_baseEventInfo->setX(pos.x);
  img_baseEventInfo->setY(pos.y + HALF_ART_H);
  img_baseEventInfo->setTouchable(false);
  img_baseEventInfo->setVisible(false);
  back->addChild(img_baseEventInfo);
  img_baseEventComplete = std::make_shared<engine::Image>(title->getTexture("응모-완료"));
  img_baseEventComplete->setPivotX(img_baseEventComplete->width() / 2);
  img_baseEventComplete->setX(pos.x);
  img_baseEventComplete->setY(pos.y + HALF_ART_H);
  img_baseEventComplete->setTouchable(false);
  img_baseEventComplete->setVisible(false);
  back->addChild(img_baseEventComplete);

  imgBaseDiamond->addEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::glowFrame);
  imgBrokenBaseDiamond->addEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::glowFrame);
}

float mapStageBoxStarScore::bubbleLeft(float width, float screenLeft, float screenWidth) const {
  float left = centreX_ - width / 2;
  // On the screen...
  left = std::clamp(left, screenLeft + SCREEN_MARGIN,
                    std::max(screenLeft + SCREEN_MARGIN, screenLeft + screenWidth - SCREEN_MARGIN - width));
  // ...but never beside its building: it goes off the screen with it...
  left = std::clamp(left, centreX_ - width, centreX_);
  // ...and never off the town.
  const float town = m_pMapStage ? m_pMapStage->backgroundWidth() : 0;
  return std::clamp(left, 0.f, std::max(0.f, town - width));
}

void mapStageBoxStarScore::followScreen(float pageOnScreen, float screenWidth) {
  if (!img_baseLockInfo || !img_baseCoinLoadage) return;
  const float screenLeft = -pageOnScreen;
  img_baseLockInfo->setX(bubbleLeft(img_baseLockInfo->width(), screenLeft, screenWidth));
  const float left = bubbleLeft(img_baseCoinLoadage->width(), screenLeft, screenWidth);
  if (isEndless()) {
    img_baseCoinLoadage->setX(left - centreX_);  // the board is the building's own
    text_coinLoadage->setX(left);
    text_stageLevel->setX(left);
    return;
  }
  img_baseCoinLoadage->setX(left);
  text_stageLevel->setX(left + LEVEL_X);
  text_coinLoadage->setX(left + COUNT_X);
  img_bankName->setX(left + NAME_X);
}

// ---------------------------------------------------------------------------------------------------
// State

void mapStageBoxStarScore::setStageLock(bool val) {
  if (img_stageLock) img_stageLock->setVisible(val);
}

void mapStageBoxStarScore::setDiamondCnt(int32_t cnt) {
  if (!imgDiamond) return;
  const bool brokenShows = bt_stageBoxBroken && bt_stageBoxBroken->visible();
  const bool onIntact = cnt > 0 && !brokenShows;
  const bool onBroken = cnt > 0 && brokenShows;
  for (const auto& im : {imgBaseDiamond, imgBaseDiamond2, imgDiamond}) im->setVisible(onIntact);
  for (const auto& im : {imgBrokenBaseDiamond, imgBrokenBaseDiamond2, imgBrokenDiamond}) im->setVisible(onBroken);
}

void mapStageBoxStarScore::setCoinLoadage(int32_t val) {
  if (text_coinLoadage) text_coinLoadage->setText(std::to_string(std::max(val, 0)));
}

void mapStageBoxStarScore::setStageLevel(int32_t val) {
  if (text_stageLevel) text_stageLevel->setText(std::to_string(static_cast<int64_t>(val) + 1));
}

void mapStageBoxStarScore::setVisibleCoinLoadage(bool val) {
  if (!text_coinLoadage) return;
  img_baseCoinLoadage->setVisible(val);
  text_coinLoadage->setVisible(val);
  img_bankName->setVisible(val);
  text_stageLevel->setVisible(val);
  if (!val) return;
  // A restart keeps the count reached so far.
  countTarget_ = StageMgr::getCoinLoadage(StageMgr::g_CurStageIdx);
  text_coinLoadage->removeEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::countUpFrame);
  text_coinLoadage->addEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::countUpFrame);
}

void mapStageBoxStarScore::countUpFrame() {
  if (!Assets::g_tempSoundCH) {
    if (auto sound = Assets::getSound("bankCoinloadage1")) Assets::g_tempSoundCH = sound->play(0.4, 99);
  }
  const int64_t next = static_cast<int64_t>(startAnimNum) + countUpStep(countTarget_);
  startAnimNum = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
  text_coinLoadage->setText(std::to_string(startAnimNum));
  const int32_t bank = StageMgr::getCoinLoadage(StageMgr::g_CurStageIdx);
  if (bank <= 0) {
    stopCountSound();
    text_coinLoadage->removeEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::countUpFrame);
    text_coinLoadage->setText("0");
  }
  if (startAnimNum > countTarget_) {
    stopCountSound();
    Assets::playSound("bankCoinloadage2");
    setCoinLoadage(bank);
    startAnimNum = 0;
    text_coinLoadage->removeEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::countUpFrame);
  }
}

void mapStageBoxStarScore::setVisibleStageLockInfo(bool val) {
  if (img_baseLockInfo) img_baseLockInfo->setVisible(val);
}

void mapStageBoxStarScore::setVisibleBaseInfo(bool val) {
  if (!text_coinLoadage) return;
  img_baseCoinLoadage->setVisible(val);
  text_coinLoadage->setVisible(val);
  text_coinLoadage->setText(std::to_string(StageMgr::g_infiniteFinalRank));
  Assets::playSound("bankCoinloadage2");
}

void mapStageBoxStarScore::setEventOn(bool BaseInfoVisible, bool effvisible, bool completeMission) {
  if (!img_baseEventInfo) return;
  if (BaseInfoVisible)
    for (const auto& im : {imgBaseDiamond, imgBaseDiamond2, imgDiamond}) im->setVisible(false);
  img_baseEventInfo->setVisible(BaseInfoVisible);
  const bool glows = effvisible || isEndless();
  mv_baseEventInfo->setVisible(glows);
  mv_baseEventInfo2->setVisible(glows);
  img_baseEventComplete->setVisible(completeMission);
}

void mapStageBoxStarScore::showBroken(bool broken) {
  if (!bt_stageBox) return;
  bt_stageBox->setVisible(!broken);
  bt_stageBoxBroken->setVisible(broken);
}

void mapStageBoxStarScore::playArt(bool play) {
  if (!bt_stageBox) return;
  if (play) {
    const auto& shown = bt_stageBoxBroken->visible() ? bt_stageBoxBroken : bt_stageBox;
    shown->playAnim();
  } else {
    bt_stageBox->stopAnim();
    bt_stageBoxBroken->stopAnim();
  }
}

void mapStageBoxStarScore::glowFrame() {
  for (const auto& im : {imgBaseDiamond, imgBrokenBaseDiamond}) im->setRotation(im->rotation() + DIAMOND_TURN);
  for (const auto& im : {imgBaseDiamond2, imgBrokenBaseDiamond2}) im->setRotation(im->rotation() - DIAMOND_TURN);
  if (mv_baseEventInfo->visible()) mv_baseEventInfo->setRotation(mv_baseEventInfo->rotation() + EVENT_GLOW_TURN);
  if (mv_baseEventInfo2->visible()) mv_baseEventInfo2->setRotation(mv_baseEventInfo2->rotation() + EVENT_GLOW2_TURN);
}

// ---------------------------------------------------------------------------------------------------
// Touch

void mapStageBoxStarScore::onArtTriggered() { button_stageSelectTrigger(selectionStage()); }

void mapStageBoxStarScore::onBoardTriggered() {
  onShowRank();
  onArtTriggered();
}

void mapStageBoxStarScore::button_stageSelectTrigger(int32_t stage) {
  if (LevelMgr::g_usingGameTicket || Assets::curScreen == 2) return;
  StageMgr::g_CurStageIdx = stage;
  StageMgr::g_CurMonCreateLevel = stage * 10;
  if (Assets::inMap && Assets::inMap->m_mapScreenStage) Assets::inMap->m_mapScreenStage->updateCurStageBox();
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
}

void mapStageBoxStarScore::onShowRank() {
  auto& games = engine::NativeServices::gameServices();
  if (games.isSignedIn())
    games.showLeaderboard();
  else
    games.signIn();
}

void mapStageBoxStarScore::destroy() {
  m_pMapStage = nullptr;
  auto drop = [](auto& o) {
    if (!o) return;
    o->removeFromParent(true);
    o = nullptr;
  };
  if (text_coinLoadage)
    text_coinLoadage->removeEventListener(engine::Event::ENTER_FRAME, this, &mapStageBoxStarScore::countUpFrame);
  drop(bt_stageBox);
  drop(bt_stageBoxBroken);
  drop(img_baseLockInfo);
  imgBaseDiamond = imgBaseDiamond2 = imgDiamond = nullptr;
  imgBrokenBaseDiamond = imgBrokenBaseDiamond2 = imgBrokenDiamond = nullptr;
  img_stageLock = nullptr;
  drop(img_baseCoinLoadage);
  drop(text_coinLoadage);
  drop(text_stageLevel);
  drop(img_bankName);
  drop(mv_baseEventInfo);
  drop(mv_baseEventInfo2);
}

}  // namespace fw
