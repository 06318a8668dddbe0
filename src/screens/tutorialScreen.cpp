/*
 * Runs the lesson as a state machine driven by update. Each tick moves the labels with the car,
 * then acts on the sub-step in m_TutorialLevelbyLevel, which either checks a condition or calls
 * waitFor, whose frame handler enters the next sub-step when the time is up. The sub-steps run 1,
 * 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, while 7, -1 and -2 only mark waits. After 14, update waits a
 * moment and calls finish, which saves the result and starts the ending.
 */
#include "screens/tutorialScreen.h"

#include "Assets.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/OnStage.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

int32_t nowMs() { return engine::Clock::instance().nowMsInt(); }

// The pictures are null until the overlay joins the stage, so the helpers accept null and init can
// run before that.
void show(const std::shared_ptr<engine::Image>& o, bool visible) {
  if (o) o->setVisible(visible);
}

void placeX(const std::shared_ptr<engine::Image>& o, double x) {
  if (o) o->setX(static_cast<float>(x));
}

// The police car's label over the car, held inside the stage: the car wanders past the stage's
// edges while the player steers away from it.
void overPolice(const std::shared_ptr<engine::Image>& label, const Monster& police) {
  placeX(label, police.x());
  if (label) keepOnStage(*label);
}

}  // namespace

tutorialScreen::tutorialScreen() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &tutorialScreen::onAddedToStage);
}

void tutorialScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &tutorialScreen::onAddedToStage);
  const float cx = static_cast<float>(Assets::stageWCenter);
  const float cy = static_cast<float>(Assets::stageHCenter);
  const auto& locale = Assets::mAssetsGlobal;
  // Without a play screen or an enemy manager the layer is null, and the two bubbles meant for it
  // are created but attached to nothing.
  const auto& carLayer = Assets::inGame && Assets::inGame->_monMgr ? Assets::inGame->_monMgr->m_MonLayerCar : nullptr;
  auto picture = [&](const std::shared_ptr<engine::Texture>& texture, float x, float y, engine::Sprite* parent) {
    auto image = std::make_shared<engine::Image>(texture);
    Assets::setCenterImage(image.get());
    image->setX(x);
    image->setY(y);
    image->setVisible(false);
    if (parent) parent->addChild(image);
    return image;
  };
  const auto& atlas = Assets::getAtlasTutorial();
  // The heights given here are lasting: followCar changes only x, and bob moves y around its
  // starting value.
  m_tagPlayer = picture(locale->getTexture("돼지꼬리 나은행강도"), cx, cy - 90, this);
  m_tagPolice = picture(locale->getTexture("돼지꼬리 경찰"), cx, cy - 85, this);
  m_tagItemBox = picture(locale->getTexture("돼지꼬리 무기아이템"), cx + 80, cy, this);
  m_tagHP = picture(locale->getTexture("튜토리얼-연료"), cx, cy + 100, this);
  // Made with the others but never placed or shown.
  m_tagEnergy = picture(locale->getTexture("튜토리얼-연료"), 0, 0, nullptr);
  m_imgMoveGuide = picture(atlas->getTexture("튜토리얼-운전가이드"), cx, cy + 150, this);
  m_driveMoveChat = picture(locale->getTexture("1 운전해"), cx, cy - 115, this);
  m_driveAvoidChat = picture(locale->getTexture("2 피해"), cx, cy - 100, this);
  m_attackNormal = picture(locale->getTexture("3 공격해"), cx, cy - 115, this);
  // The two bubbles among the enemy cars.
  m_getItemBox = picture(locale->getTexture("4 무기먹어"), cx, cy - 100, carLayer.get());
  m_getEnergy = picture(locale->getTexture("5 연료먹어"), cx, cy - 120, carLayer.get());
  m_tutoEnd = picture(locale->getTexture("6 수고했어"), cx, cy - 120, this);
  m_isOk = picture(atlas->getTexture("ok"), cx, cy - 80, this);
}

void tutorialScreen::init() {
  for (const auto& o : {m_tagPlayer, m_tagPolice, m_tagItemBox, m_tagHP, m_tagEnergy, m_imgMoveGuide, m_driveMoveChat,
                        m_driveAvoidChat, m_attackNormal, m_getItemBox, m_getEnergy, m_tutoEnd, m_isOk})
    show(o, false);
  LevelMgr::g_avoidGranadeCnt = 0;
  LevelMgr::g_avoidC4Cnt = 0;
  LevelMgr::g_tutoEneryItemCnt = 0;
  LevelMgr::g_tutoItemBoxCnt = 0;
  // With both values at -1 the next update takes the opening branch, which shows the player's
  // label and waits for sub-step 1.
  m_TutorialLevel = -1;
  m_TutorialLevelbyLevel = -1;
  LevelMgr::m_tutoNoSpawnMonState = false;
}

void tutorialScreen::pop() { Assets::playSound("tutorialPop"); }

void tutorialScreen::followCar() {
  const double x = Assets::HeroX;
  placeX(m_tagPlayer, x + 35);
  placeX(m_driveMoveChat, x - 7);
  // The marker -2 is set only by the wait after the shooting lesson; it puts the "ok" picture
  // right of the car instead of left.
  placeX(m_isOk, m_TutorialLevelbyLevel == -2 ? x + 16 : x - 16);
  placeX(m_getEnergy, x + 16);
  placeX(m_tutoEnd, x - 16);
  placeX(m_tagHP, x - 45);
}

void tutorialScreen::bob() {
  // The six steps add up to zero, with running offsets 0, -1, -3, -1, 0, 0, so the pictures return
  // to their height after each cycle. A table with another sum would make them drift.
  const auto step = static_cast<float>(ShakePower[static_cast<size_t>(ShakeIdx)]);
  for (const auto& o : {m_tagPlayer, m_tagPolice, m_driveAvoidChat, m_driveMoveChat, m_attackNormal, m_isOk,
                        m_getItemBox, m_getEnergy, m_tagHP})
    if (o) o->setY(o->y() + step);
  ShakeIdx = (ShakeIdx + 1) % static_cast<int32_t>(ShakePower.size());
}

void tutorialScreen::waitFor(int32_t target, int32_t marker) {
  // The marker replaces the sub-step at once, so the case that started the wait does not run again
  // on the next tick and restart the clock.
  m_TutorialLevelbyLevel = marker;
  m_TutorialDelayTime = nowMs();
  m_waitTarget = target;
  addEventListener(engine::Event::ENTER_FRAME, this, &tutorialScreen::onWaitFrame);
}

void tutorialScreen::onWaitFrame() {
  // Sub-step 8 is the one that hands out bullets, hence the shorter wait before it.
  const int32_t wait = m_waitTarget == 8 ? WAIT_TO_FIRE_MS : WAIT_MS;
  if (nowMs() - m_TutorialDelayTime <= wait) return;
  // This drops every listener of the overlay, the frame handler included, so the wait ends exactly
  // once.
  removeEventListeners();
  m_TutorialLevelbyLevel = m_waitTarget;
  m_TutorialLevel = 0;
}

void tutorialScreen::update(double) {
  followCar();
  bob();
  if (m_levelAllClear) {
    // finish hides the overlay first, so the visibility test keeps it from running a second time.
    if (visible() && nowMs() - m_clearTime > FINISH_DELAY_MS) finish();
    return;
  }
  if (m_TutorialLevel == -1) {
    // Leaving -1 here keeps the opening from repeating while the wait holds the sub-step at -1.
    m_TutorialLevel = 0;
    show(m_tagPlayer, true);
    waitFor(1);
    return;
  }
  const int32_t level = m_TutorialLevelbyLevel;
  const bool entry = level != m_enteredLevel;
  m_enteredLevel = level;
  const double carX = Assets::HeroX;
  switch (level) {
    case 1:
      show(m_tagPlayer, false);
      pop();
      show(m_imgMoveGuide, true);
      show(m_driveMoveChat, true);
      waitFor(2);
      break;
    case 2:
      // Both flags latch, so the player may reach the two marks in either order and at different
      // times.
      if (carX <= LEFT_MARK) m_level1LeftClear = true;
      if (carX >= RIGHT_MARK) m_level1RightClear = true;
      if (m_level1LeftClear && m_level1RightClear) {
        show(m_driveMoveChat, false);
        show(m_imgMoveGuide, false);
        show(m_isOk, true);
        pop();
        waitFor(4);
      }
      break;
    case 4: {
      show(m_isOk, false);
      const auto& enemies = StageMgr::_monMgr;
      // A failed spawn leaves the pointer null, so each later use of the car tests it first.
      curSpawnMon = enemies ? enemies->createMonster(6) : nullptr;
      if (enemies) enemies->setMonsterLayer();
      if (!curSpawnMon) log("tutorial: the police car could not be spawned");
      if (curSpawnMon) overPolice(m_tagPolice, *curSpawnMon);
      show(m_tagPolice, true);
      LevelMgr::g_BulletCnt = 0;
      // The sub-step advances without a wait, so the car is spawned on one tick only.
      m_TutorialLevelbyLevel = 5;
      break;
    }
    case 5: {
      if (curSpawnMon) overPolice(m_tagPolice, *curSpawnMon);
      const bool frozen = GranadeStopState;
      // The sound plays only on the tick when the hidden bubble is about to appear; without the
      // visibility test it would repeat on every tick of the stop.
      if (frozen && m_driveAvoidChat && !m_driveAvoidChat->visible()) pop();
      show(m_driveAvoidChat, frozen);
      if (LevelMgr::g_avoidGranadeCnt >= 2) {
        show(m_tagPolice, false);
        show(m_driveAvoidChat, false);
        show(m_isOk, true);
        pop();
        waitFor(6);
      }
      break;
    }
    case 6:
      show(m_isOk, false);
      show(m_attackNormal, true);
      pop();
      // Marker 7 selects the case that keeps the bubble beside the car during the wait.
      waitFor(8, 7);
      break;
    case 7:
      placeX(m_attackNormal, carX + 16);
      break;
    case 8:
      placeX(m_attackNormal, carX + 16);
      // The bullets are refilled on every tick, so they last until the car is weak enough. The
      // reset to 0 below must come after this line to take effect.
      LevelMgr::g_BulletCnt = 10;
      // The comparison is strict: 80 HP keeps the lesson going, 79 ends it.
      if (curSpawnMon && curSpawnMon->getHP() < POLICE_HP_TO_STOP) {
        show(m_attackNormal, false);
        LevelMgr::g_BulletCnt = 0;
        show(m_isOk, true);
        pop();
        waitFor(9, -2);
      }
      break;
    case 9: {
      // The wait's marker came between, so the first tick of sub-step 9 counts as an entry and
      // hides the "ok" picture once.
      if (entry) show(m_isOk, false);
      placeX(m_getItemBox, carX - 16);
      const bool wanted = LevelMgr::g_tutoItemBoxCnt == 0;
      if (wanted && m_getItemBox && !m_getItemBox->visible()) pop();
      show(m_getItemBox, wanted);
      const auto& enemies = StageMgr::_monMgr;
      // The bubble goes away with the first box taken, but the sub-step ends only when no enemy is
      // left; a missing manager counts as none.
      if (!enemies || enemies->getMonsterVecLen() == 0) {
        show(m_getItemBox, false);
        show(m_isOk, false);
        pop();
        show(m_getEnergy, true);
        show(m_tagHP, true);
        waitFor(10);
      }
      break;
    }
    case 10:
      if (LevelMgr::g_tutoEneryItemCnt >= 1) {
        show(m_getEnergy, false);
        show(m_isOk, true);
        pop();
        waitFor(11);
      }
      break;
    case 11:
      show(m_tagHP, false);
      show(m_isOk, false);
      show(m_tutoEnd, true);
      pop();
      waitFor(13);
      break;
    case 13:
      show(m_tutoEnd, false);
      // The count is raised by one before the closing throw is triggered, and the sub-step moves
      // on at once so that this happens a single time.
      LevelMgr::setGranadeCnt(LevelMgr::g_GranadeCnt + 1);
      if (Assets::inGame) Assets::inGame->onGranadeFire();
      m_TutorialLevelbyLevel = 14;
      break;
    case 14:
      show(m_isOk, false);
      m_TutorialLevelbyLevel = -1;
      m_levelAllClear = true;
      // FINISH_DELAY_MS is counted from here.
      m_clearTime = nowMs();
      break;
    default:
      break;
  }
}

// Guests and signed-up players both get the saved state and the closing fade; the reward window,
// the queued save and the tutorial_complete event are for non-guests only.
void tutorialScreen::finish() {
  setVisible(false);
  const bool guest = LevelMgr::g_isGuestPlay;
  if (!guest) {
    LevelMgr::m_tutorialClearState = 1;
    LevelMgr::g_isAutoPlay = true;
  }
  const int32_t state = LevelMgr::m_tutorialClearState;
  // The save must see 1 for a guest too. The guest's earlier value is put back afterwards, so only
  // the stored state changes, not the one in memory.
  LevelMgr::m_tutorialClearState = 1;
  LevelMgr::saveTutorialState();
  if (guest) LevelMgr::m_tutorialClearState = state;
  if (!guest) {
    LevelMgr::m_tutoNoSpawnMonState = true;
    removeEventListeners();
  }
  if (Assets::myGame) Assets::myGame->tutorialEndFade();
  if (guest) return;
  LevelMgr::m_tutorialBuyOneChance = 1;
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
  if (Assets::myGame) Assets::myGame->button_TutorialRewardWindowTrigger();
  engine::NativeServices::attribution().measureAction("tutorial_complete");
}

}  // namespace fw
