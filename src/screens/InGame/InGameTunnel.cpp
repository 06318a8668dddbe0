// The play screen's tunnel between waves, its four white fades, the road and scenery of a wave, the
// stage-clear summary with its stars and lap records, and the HP, coin and level-up pop-ups.
#include <string>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/Hero.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/buildingExtra.h"
#include "screens/UIScreen.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
// Play time in milliseconds, read from a clock that onTurnelIn pauses and
// frameTurnelOutDecreaseWhite starts again. Without that clock it is 0.
int32_t lapTimer() {
  return Assets::LapTimeJuggler ? engine::num::toInt(Assets::LapTimeJuggler->elapsedTime() * 1000) : 0;
}

void show(const std::shared_ptr<engine::DisplayObject>& o, bool visible) {
  if (o) o->setVisible(visible);
}

void stopChannel(const std::shared_ptr<engine::SoundChannel>& channel) {
  if (channel) channel->stop();
}

// Fades never leave 0..1.
void addAlpha(engine::DisplayObject& o, double d) {
  const double a = o.alpha() + d;
  o.setAlpha(static_cast<float>(a < 0 ? 0 : a > 1 ? 1 : a));
}

constexpr int32_t kTurnelLoops = 9999999;

}  // namespace

// ------------------------------------------------------------------------------------- numbers

int32_t InGame::starsFor(int32_t lostCoins) { return lostCoins == 0 ? 3 : lostCoins <= 3 ? 2 : 1; }

// A tenth of both coin sums, paid only when no coin was lost. The sum is made in double so it
// cannot overflow, and the fraction is dropped: 125 and 30 give 15.
int32_t InGame::perfectBonus(int32_t lostCoins, int32_t runCoins, int32_t haul) {
  if (lostCoins != 0) return 0;
  return static_cast<int32_t>((static_cast<double>(runCoins) + haul) * 0.1);
}

// Splits milliseconds into minutes, seconds and hundredths, rounding down: 83456 gives 1, 23 and
// 45. Minutes have no upper limit here.
InGame::LapParts InGame::lapParts(int32_t totalMs) {
  return {totalMs / 1000 / 60, (totalMs / 1000) % 60, (totalMs / 10) % 100};
}

// The caller draws r below 1000, so 0 to 8 is Gold (0.9%), 9 to 139 is Silver (13.1%) and the
// other 860 values are Bronze (86%).
int32_t InGame::rewardBoxFor(int32_t r) {
  if (r >= 140) return gachaMgr::Bronze;
  if (r >= 9) return gachaMgr::Silver;
  return gachaMgr::Gold;
}

// The first number goes to buildingScreen->create with true, the second with false. The bounds are
// exclusive: 2 still gives {0, 0} and 3 gives {1, 0}. From 50 on both are -1.
std::array<int32_t, 2> InGame::sceneryFor(int32_t L) {
  if (L < 3) return {0, 0};
  if (L < 7) return {1, 0};
  if (L < 15) return {0, 1};
  if (L < 25) return {2, 0};
  if (L < 35) return {0, 2};
  if (L < 45) return {3, 0};
  if (L < 50) return {0, 3};
  return {-1, -1};
}

// ------------------------------------------------------------------------------------- tunnel in

void InGame::onTurnelIn() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  // No coin train runs in the clear's tunnel, so it has no budget to count down in the lap box.
  LevelMgr::_nKillComboCoinTurnel = LevelMgr::g_isStageClear ? 0 : tunnelBudget(LevelMgr::g_stageLapTime);
  LevelMgr::_nKillComboCoinTurnelMax = LevelMgr::_nKillComboCoinTurnel;
  // The clock is paused before onTurnelStageLapTime(true) reads it to record the lap, and it stays
  // paused until the road is back in view.
  if (Assets::LapTimeJuggler) Assets::LapTimeJuggler->pause();
  onTurnelStageLapTime(true);
  StageMgr::g_StageTimeTurnelItem = now();
  StageMgr::isBossStage = false;
  stopChannel(Assets::soundCH2);
  stopChannel(Assets::soundCH3);
  if (auto sound = Assets::getSound("turnelengine")) Assets::sound_turnelEngine = sound->play(300, kTurnelLoops);
  if (turnel_in1) {
    turnel_in1->setVisible(true);
    turnel_in1->stop();
    turnel_in1->play();
  }
  if (_monMgr) _monMgr->setExplosionComboDamage(0);
  if (!turnel_in1) return;
  // The entry has two moments: frameDarkCarCheck acts shortly before the clip ends, and
  // endTurnelFrame when it has ended.
  turnel_in1->addEventListener(engine::Event::COMPLETE, this, &InGame::endTurnelFrame);
  turnel_in1->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameDarkCarCheck);
}

void InGame::frameDarkCarCheck() {
  // A handler left over from an ended run detaches itself and changes nothing else; the other
  // tunnel handlers follow the same rule.
  if (!runLive()) {
    turnel_in1->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameDarkCarCheck);
    return;
  }
  // Waits for the last 13 frames: a clip of 60 frames passes from frame 47 on. The handler then
  // detaches, so the switch to the dark figures happens once.
  if (turnel_in1->currentFrame() < turnel_in1->numFrames() - 13) return;
  turnel_in1->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameDarkCarCheck);
  show(m_CharAsistDark, true);
  show(m_CharDark, true);
  if (hero) hero->onTurnelIn(true);
  if (buildingScreen) buildingScreen->setVisible(false);
  // The tunnel takes over at most 10 of the combo: 14 becomes 10, while 7 stays 7.
  LevelMgr::_nKillComboTurnel = std::min(LevelMgr::_nKillCombo, 10);
  LevelMgr::_nKillComboTurnelTime = now();
  LevelMgr::_nKillComboTurnelTime2 = LevelMgr::_nKillComboTurnelTime;
  if (Assets::inScreenUI) Assets::inScreenUI->setVisible(false);
  if (Assets::myGame) Assets::myGame->setVisiblePauseBT(false);
}

void InGame::endTurnelFrame() {
  // Detached before the run test, so the listener is gone whichever way the method ends.
  turnel_in1->removeEventListener(engine::Event::COMPLETE, this, &InGame::endTurnelFrame);
  if (!runLive()) return;
  changeBackImage(-1);
  // The helicopter and the three ground lines are not in the list that onTurnelOut shows again:
  // tickSpawning decides on the first, checkBgChangeFromStage picks one of the lines.
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           helicopter, ground_wall_left, ground_wall_right, ground_wallspeedeffect_left, ground_wallspeedeffect_right,
           bg_white, ground_line, ground_line_stone, ground_line_ice, ground_midroad, ground_speedeffect})
    show(o, false);
  show(buildingScreen, false);
  show(turnel_inBlack, true);
  // frameTurnelOutWhite waits for this flag before it shows the smiling figure, so the smile does
  // not appear while the road is still in view.
  LevelMgr::m_turnelInAllBlack = true;
  if (Assets::inScreenUI) Assets::inScreenUI->visibleLapTime(false);
  turnel_in1->stop();
  turnel_in1->setVisible(false);
  for (const auto& light : {turnel_lightL, turnel_lightR}) {
    light->setVisible(true);
    light->stop();
    light->play();
  }
  if (_monMgr) _monMgr->delAllMonster();
}

// ------------------------------------------------------------------------------------- boss warning

void InGame::onTurnelBossWarning() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  // The warning runs as a chain of frame handlers: 1.5 seconds of waiting, then the sound and the
  // clip, then 1.2 seconds more before endBossWarning starts the white fade.
  _bossWarningStartTime = now();
  addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelBossWarning);
}

void InGame::frameTurnelBossWarning() {
  if (!runLive()) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelBossWarning);
    return;
  }
  if (now() - _bossWarningStartTime <= 1500) return;
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelBossWarning);
  Assets::playSound("bosswarning");
  turnel_bosswarning->setVisible(true);
  turnel_bosswarning->stop();
  turnel_bosswarning->play();
  _bossWarningTime = now();
  addEventListener(engine::Event::ENTER_FRAME, this, &InGame::endBossWarning);
}

void InGame::endBossWarning() {
  if (!runLive()) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::endBossWarning);
    return;
  }
  if (now() - _bossWarningTime <= 1200) return;
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::endBossWarning);
  // The flag lets only one white fade start for a tunnel: if it is already set, this path ends
  // here. frameTurnelOutDecreaseWhite clears it when the tunnel is over.
  if (LevelMgr::m_turnelWhiteOverlap) return;
  LevelMgr::m_turnelWhiteOverlap = true;
  onTurnelStartWhiteOverlap();
}

void InGame::offTurnelBossWarning() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  turnel_bosswarning->stop();
  turnel_bosswarning->setVisible(false);
}

// ------------------------------------------------------------------------------------- white fades

void InGame::onTurnelStartWhiteOverlap() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  if (!hero || !hero->getCharDark()) return;
  hero->getCharDark()->setVisible(false);
  if (Assets::curScreen != 2) return;
  turnel_out_Time = now();
  // The sheet starts almost clear; the handler makes it visible only after its wait, which is
  // counted from turnel_out_Time.
  turnel_outWhite->setAlpha(0.01F);
  turnel_outWhite->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite);
}

void InGame::frameTurnelOutWhite() {
  auto& white = *turnel_outWhite;
  // Back at the title, or the run left from its pause menu: the fade ends without its step.
  if (Assets::curScreen == 1 || !runLive()) {
    turnel_out_Time = now();
    white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite);
    white.setAlpha(0);
    white.setVisible(false);
    return;
  }
  const bool clear = LevelMgr::g_isStageClear;
  if (clear && LevelMgr::m_turnelInAllBlack) onDarkCharSmile();
  // A clear waits 6 seconds and an ordinary tunnel 2. After that the sheet gains 0.08 a frame, so
  // from 0.01 it needs 13 frames to be full.
  if (now() - turnel_out_Time > (clear ? 6000 : 2000)) {
    if (clear) {
      // This branch is entered on each frame after the wait, so the flag keeps it from queuing the
      // call again. The sheet does not rise until m_rewardBoxNextState is set.
      if (!m_rewardBoxRequested) {
        m_rewardBoxRequested = true;
        engine::Juggler::defaultJuggler()->delayedCall(1, std::static_pointer_cast<InGame>(shared_from_this()),
                                                       StageMgr::withinRun([this] { onRewardBoxNextState(); }));
      }
      if (m_rewardBoxNextState) {
        white.setVisible(true);
        addAlpha(white, 0.08);
      }
    } else {
      white.setVisible(true);
      addAlpha(white, 0.08);
    }
  }
  if (clear) {
    // The flag stops this handler from starting the sound on each frame. The draw picks
    // stageClear1 about once in twenty times.
    if (!Assets::g_stageClearSoundState) {
      Assets::g_stageClearSoundState = true;
      Assets::playSound(engine::Random::instance().next() > 0.95 ? "stageClear1" : "stageClear2");
    }
    auto& boxes = gachaMgr::g_rewardBox;
    if (boxes.size() < 3) boxes.resize(3, 0);
    // A 0 in the first box means that nothing has been drawn yet. One box is filled for each star,
    // so the number of boxes matches the stars of the summary, which come from the same lost
    // coins.
    if (boxes[0] == 0) {
      const int32_t stars = starsFor(LevelMgr::g_lostinGameCoin);
      for (int32_t i = 0; i < stars; ++i)
        boxes[static_cast<size_t>(i)] = rewardBoxFor(engine::Random::instance().below(1000));
      // While saveGachaTutorialState is 0, the first box becomes Gold whatever was drawn, and the
      // new state is saved at once so that the gift is not given twice.
      if (LevelMgr::saveGachaTutorialState == 0) {
        boxes[0] = gachaMgr::Gold;
        LevelMgr::saveGachaTutorialState = 1;
        LevelMgr::saveLocalData();
      }
    }
  }
  // Nothing below runs until the sheet covers the screen, so the change to the menus or the next
  // wave happens behind the white.
  if (white.alpha() < 0.99) return;
  turnel_out_Time = now();
  white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite);
  if (LevelMgr::g_isDie || clear) {
    // The falling fade is attached before the hand-over and does not depend on it, so the sheet
    // also clears when handOverRun ignores a second call.
    white.addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameCntEndWhiteOverlap);
    // Death is tested first.
    if (LevelMgr::g_isDie)
      handOverRun(false, "car destroyed");
    else
      handOverRun(true, "stage clear");
    return;
  }
  onTurnelOut();
  offTurnelBossWarning();
}

void InGame::handOverRun(bool cleared, const char* how) {
  // A run is booked once: a second run-end fade (the death sequence once more while the next
  // screen loads) or a fade still rising when the run is left finds it handed over already.
  if (m_runHandedOver) {
    log("run already handed over; the second hand-over is ignored");
    return;
  }
  // Set before SendGameOver, so a further hand-over that arises during the booking is already
  // turned away.
  m_runHandedOver = true;
  log("run handed over:", how);
  // The booking books the run and brings the menus back (Game::initStore).
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->SendGameOver(cleared ? 1 : 0);
}

// Lowers the sheet by 0.03 a frame, about 33 frames from full white. Unlike the other fades it
// does not test runLive, because it has to finish after its run is over.
void InGame::frameCntEndWhiteOverlap() {
  auto& white = *turnel_outWhite;
  addAlpha(white, -0.03);
  if (white.alpha() > 0.01) return;
  white.setAlpha(0);
  white.setVisible(false);
  white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameCntEndWhiteOverlap);
}

// Opens on full white, holds it for half a second and then clears it by 0.07 a frame, which takes
// 15 frames.
void InGame::onTurnelStartWhiteOverlap3() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  turnel_outWhite->setVisible(true);
  turnel_outWhite->setAlpha(1);
  turnel_out_Time = now();
  turnel_outWhite->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite3);
}

void InGame::frameTurnelOutWhite3() {
  if (!runLive()) {
    turnel_outWhite->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite3);
    turnel_outWhite->setAlpha(0);
    turnel_outWhite->setVisible(false);
    return;
  }
  if (Assets::curScreen == 1) return;
  if (now() - turnel_out_Time <= 500) return;
  addAlpha(*turnel_outWhite, -0.07);
  if (turnel_outWhite->alpha() >= 0.001) return;
  turnel_out_Time = now();
  turnel_outWhite->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite3);
}

// The opposite of the fade above: it starts almost clear, waits half a second, rises by 0.08 a
// frame and, once white, calls initStore itself without going through handOverRun.
void InGame::onTurnelStartWhiteOverlap4() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  turnel_outWhite->setVisible(true);
  turnel_outWhite->setAlpha(0.01F);
  turnel_out_Time = now();
  turnel_outWhite->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite4);
}

void InGame::frameTurnelOutWhite4() {
  auto& white = *turnel_outWhite;
  // Back at the title, or the run already left (and booked) from its pause menu.
  if (Assets::curScreen == 1 || !runLive()) {
    turnel_out_Time = now();
    white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite4);
    white.setAlpha(0);
    white.setVisible(false);
    return;
  }
  if (now() - turnel_out_Time > 500) addAlpha(white, 0.08);
  if (white.alpha() <= 0.99) return;
  // The falling fade takes over the sheet before initStore is called, so the white lifts again
  // over the screen that follows.
  white.addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameCntEndWhiteOverlap);
  turnel_out_Time = now();
  white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite4);
  LevelMgr::m_tutoNoSpawnMonState = false;
  if (Assets::myGame) Assets::myGame->initStore(!LevelMgr::g_isGuestPlay);
}

// Handlers ask this first, since frame events can still reach them after StageMgr has stopped
// counting m_run as live.
bool InGame::runLive() const { return StageMgr::isRunLive(m_run); }

// A new frame handler for the tunnel, the fades or the summary must be detached here too, or it
// could carry on into the next run.
void InGame::endRunWork() {
  // Frame handlers of the tunnel, the fades and the clear summary that an earlier run left running.
  if (turnel_in1) {
    turnel_in1->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameDarkCarCheck);
    turnel_in1->removeEventListener(engine::Event::COMPLETE, this, &InGame::endTurnelFrame);
    turnel_in1->stop();
  }
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelBossWarning);
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::endBossWarning);
  // The clear summary's flicker hides what it shows when it lets go, so a new run opens without it.
  if (hasEventListener(engine::Event::ENTER_FRAME, engine::ListenerKey::method(this, &InGame::frameTurnelLapTime))) {
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelLapTime);
    onTurnelStageLapTime(false);
  }
  if (turnel_bosswarning) {
    turnel_bosswarning->stop();
    turnel_bosswarning->setVisible(false);
  }
  // The sheet is shared by these five handlers. One left attached would go on changing its alpha
  // against the fades of the next run.
  if (turnel_outWhite)
    for (void (InGame::*fade)() :
         {&InGame::frameTurnelOutWhite, &InGame::frameTurnelOutWhite3, &InGame::frameTurnelOutWhite4,
          &InGame::frameCntEndWhiteOverlap, &InGame::frameTurnelOutDecreaseWhite})
      turnel_outWhite->removeEventListener(engine::Event::ENTER_FRAME, this, fade);
}

// ------------------------------------------------------------------------------------- tunnel out

void InGame::onTurnelOut() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  // frameTurnelOutWhite has already detached itself when it calls this. The line covers a call
  // from elsewhere, where a rising and a falling fade would otherwise pull at the same alpha.
  turnel_outWhite->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutWhite);
  stopChannel(Assets::soundCH3);
  stopChannel(Assets::soundCH2);
  stopChannel(Assets::sound_turnelEngine);
  startEngine(2);
  _pause = false;
  if (hero) hero->onTurnelIn(false);
  for (const auto& o : {m_CharDark, m_CharDarkSmile, m_CharAsistDark}) show(o, false);
  if (hero) hero->setCharEmotion(1);
  if (Assets::inScreenUI) Assets::inScreenUI->setVisible(true);
  if (Assets::myGame) Assets::myGame->setVisiblePauseBT(true);
  show(turnel_inBlack, false);
  // The road and scenery are rebuilt while the sheet is still white, so the change is not seen.
  // The falling fade is attached only at the end.
  checkBgChangeFromStage(true);
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           ground_wall_left, ground_wall_right, ground_wallspeedeffect_left, ground_wallspeedeffect_right, bg_white,
           ground_midroad, ground_speedeffect})
    show(o, true);
  show(buildingScreen, true);
  if (Assets::inScreenUI) Assets::inScreenUI->visibleLapTime(!StageMgr::isNextStageBoss);
  show(turnel_lightL, false);
  show(turnel_lightR, false);
  turnel_out_Time = now();
  turnel_outWhite->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutDecreaseWhite);
}

void InGame::frameTurnelOutDecreaseWhite() {
  auto& white = *turnel_outWhite;
  if (!runLive()) {
    white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutDecreaseWhite);
    white.setAlpha(0);
    white.setVisible(false);
    return;
  }
  // Ten frames take the sheet from white to clear. The state below is reset only then, so the run
  // counts as inside the tunnel until the road is in full view.
  addAlpha(white, -0.1);
  if (white.alpha() > 0.01) return;
  if (Assets::LapTimeJuggler) Assets::LapTimeJuggler->start();
  onTurnelStageLapTime(false);
  LevelMgr::g_PlayerGoalDistance = 0;
  StageMgr::g_stage1createEnd = false;
  StageMgr::isBossStage = false;
  LevelMgr::m_turnelWhiteOverlap = false;
  // Other code watches this flag: tickSpawning handles the helicopter again and frameTurnelLapTime
  // stops its flicker once it is false.
  LevelMgr::m_turnelIn = false;
  LevelMgr::m_turnelInAllBlack = false;
  // The next lap is measured from here, as the clock is not set back to 0: a start of 90000 and a
  // tunnel entry at 132500 record 42500 ms.
  LevelMgr::g_stageStartLapTime = lapTimer();
  // The same counter plus one as in checkBgChangeFromStage, so the lap time and the road belong to
  // the same wave.
  LevelMgr::g_stageCurLapTime = StageMgr::waveRoad(StageMgr::g_CurMonCreateLevel + 1).lapTime;
  white.removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelOutDecreaseWhite);
  white.setVisible(false);
}

void InGame::checkBgChangeFromStage(bool /*turnelOut*/) {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  const int32_t L = StageMgr::g_CurMonCreateLevel;
  const auto kinds = sceneryFor(L);
  const StageMgr::WaveRoad road = StageMgr::waveRoad(L + 1);
  LevelMgr::g_stageGroundType = road.groundType;
  LevelMgr::g_stageGroundSize = road.groundSize;
  // The limits lie evenly around 0: a ground size of 80 allows -80 to 80.
  Assets::stageRightMax = road.groundSize;
  Assets::stageLeftMax = -road.groundSize;
  const std::array<std::shared_ptr<engine::MovieClip>, 3> lines = {ground_line, ground_line_stone, ground_line_ice};
  // For types 0 to 2 exactly one line is shown and the other two are hidden; any other type leaves
  // all three as they are.
  if (road.groundType >= 0 && road.groundType <= 2)
    for (size_t i = 0; i < lines.size(); ++i) show(lines[i], static_cast<int32_t>(i) == road.groundType);
  // The height rises by 10 for each ten waves and starts over after fifty: counter 34 gives -40,
  // 49 gives -30 and 50 gives -70 again.
  changeBackImage(0, -70 + 10 * ((L % 50) / 10));
  if (buildingScreen) {
    buildingScreen->create(kinds[0], true);
    buildingScreen->create(kinds[1], false);
  }
}

// An idx of -1 hides the layer and ignores the height; any other value shows it at that height.
void InGame::changeBackImage(int32_t idx, double height) {
  if (!ground_backgroundLayer) return;
  if (idx == -1) {
    ground_backgroundLayer->setVisible(false);
    return;
  }
  ground_backgroundLayer->setVisible(true);
  ground_backgroundLayer->setY(static_cast<float>(height));
}

void InGame::visibleInGame(bool val) {
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           effect_damage_screen, effect_Booster1, effect_Booster2, effect_Booster3, bt_autoMode, bt_GranadeFire,
           img_autoModeRing})
    show(o, val);
  setVisible(val);
}

// ------------------------------------------------------------------------------------- clear summary

void InGame::showClearSummary(bool v) {
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           m_turnelStageClearLapTimeMin, m_turnelStageClearLapTimeComma, m_turnelStageClearLapTime,
           m_turnelStageClearLapTimeCommaMill, m_turnelStageClearLapTimeMill})
    show(o, v);
}

// With true it records the lap even when there is no clear and nothing is shown. With false it
// only hides the summary and leaves the records alone.
void InGame::onTurnelStageLapTime(bool _visible) {
  auto hideRest = [this] {
    for (const auto& star : vec_achiveStar) show(star, false);
    show(img_missCoin, false);
    show(text_missCoin, false);
    for (size_t i = 0; i < 4; ++i) {
      show(vec_imgClearInfo[i], false);
      show(vec_textClearInfo[i], false);
    }
  };
  if (!_visible) {
    hideRest();
    showClearSummary(false);
    return;
  }
  if (LevelMgr::g_isStageClear) {
    showClearSummary(true);
    const int32_t lost = LevelMgr::g_lostinGameCoin;
    const int32_t stars = starsFor(lost);
    for (size_t i = 0; i < vec_achiveStar.size(); ++i) show(vec_achiveStar[i], static_cast<int32_t>(i) < stars);
    LevelMgr::g_rewardGachaDiamondCnt = stars;
    show(img_missCoin, true);
    text_missCoin->setText(std::to_string(lost));
    show(text_missCoin, true);
    auto self = std::static_pointer_cast<InGame>(shared_from_this());
    auto& clock = *engine::Juggler::defaultJuggler();
    clock.delayedCall(0.4, self, StageMgr::withinRun([this] { onClearinfo(0); }));
    clock.delayedCall(0.8, self, StageMgr::withinRun([this] { onClearinfo(1); }));
    clock.delayedCall(1.5, self, StageMgr::withinRun([this] { onClearinfo(3); }));
    AchievementMgr::checkCoinAchieve();
    m_clearBonus = perfectBonus(lost, LevelMgr::g_inGameCoin, StageMgr::g_coinLoadage);
    // The bonus is credited now, not when its line appears, so the payment does not depend on the
    // delayed call.
    LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, m_clearBonus);
    vec_textClearInfo[2]->setText(std::to_string(m_clearBonus));
    clock.delayedCall(1.2, self, StageMgr::withinRun([this] { onClearinfo(2); }));
    // The total is the bonus plus both coin sums: 100 and 50 with a bonus of 15 show 165.
    vec_textClearInfo[3]->setText(std::to_string(
        engine::num::add32(m_clearBonus, engine::num::add32(LevelMgr::g_inGameCoin, StageMgr::g_coinLoadage))));
    addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelLapTime);
  } else {
    hideRest();
    showClearSummary(false);
  }

  // The finished wave's place in its stage; a wave counter of 0 records nothing.
  const int32_t idx = (StageMgr::g_CurMonCreateLevel - 1) % 10;
  auto& laps = LevelMgr::g_vecStageClearLapTime;
  int32_t total = 0;
  if (idx >= 0 && idx < static_cast<int32_t>(laps.size())) {
    laps[static_cast<size_t>(idx)] = lapTimer() - LevelMgr::g_stageStartLapTime;
    // Only places up to this wave are added, so entries further on in the list do not count in the
    // time shown.
    for (int32_t i = 0; i <= idx; ++i) total = engine::num::add32(total, laps[static_cast<size_t>(i)]);
  }
  const LapParts parts = lapParts(total);
  m_turnelStageClearLapTimeMill->setText(std::to_string(parts.hundredths));
  m_turnelStageClearLapTime->setText(std::to_string(parts.seconds));
  m_turnelStageClearLapTimeMin->setText(std::to_string(parts.minutes));
  // The flag is used up here, so the sum is stored once for each time it is set. Unlike the total
  // above, this sum takes in the whole list.
  if (LevelMgr::g_isSaveRecord) {
    LevelMgr::g_isSaveRecord = false;
    int32_t sum = 0;
    for (int32_t v : laps) sum = engine::num::add32(sum, v);
    LevelMgr::g_curStageSumClearLapTime = sum;
  }
}

void InGame::onClearinfo(size_t line) {
  if (line == 0) vec_textClearInfo[0]->setText(std::to_string(StageMgr::g_coinLoadage));
  if (line == 1) vec_textClearInfo[1]->setText(std::to_string(LevelMgr::g_inGameCoin));
  show(vec_imgClearInfo[line], true);
  show(vec_textClearInfo[line], true);
  Assets::playSound("clearInfo");
}

void InGame::frameTurnelLapTime() {
  m_turnelStageLapFrameFlick += 1;
  // A cycle of ten frames: hidden while the remainder is 0 to 4, shown from 5 to 9.
  showClearSummary(m_turnelStageLapFrameFlick % 10 >= 5);
  if (LevelMgr::m_turnelIn) return;
  removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameTurnelLapTime);
  onTurnelStageLapTime(false);
}

// ------------------------------------------------------------------------------------- effects

void InGame::onHpUp(int32_t upVal, bool _bTurnel) {
  // The healing counts even before the scene is drawn; only the pop-up is left out.
  if (!_loadingComplate) {
    if (hero) hero->setHP(std::min(hero->getHP() + upVal, hero->getMaxHP()));
    return;
  }
  if (!hero) return;
  hero->setHP(std::min(hero->getHP() + upVal, hero->getMaxHP()));
  const double x = hero->x(), y = hero->y();
  if (_bTurnel) {
    m_ImgHpUpMarkTurnel->setX(static_cast<float>(x - 50));
    m_ImgHpUpMarkTurnel->setY(static_cast<float>(y - 70));
    m_ImgHpUpMarkTurnel->setVisible(true);
    m_ImgHpUpTurnel->setText(std::to_string(upVal));
    m_ImgHpUpTurnel->setX(static_cast<float>(x + 50));
    m_ImgHpUpTurnel->setY(static_cast<float>(y - 70));
    m_ImgHpUpTurnel->setVisible(true);
    m_frameHpUpTime = now();
    m_idxHpUpMove = 0;
    m_ImgHpUpTurnel->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameHpUpTurnel);
    return;
  }
  m_ImgHpUpMarkNormal->setX(static_cast<float>(x - 50));
  m_ImgHpUpMarkNormal->setY(static_cast<float>(y - 70));
  m_ImgHpUpMarkNormal->setVisible(true);
  // Heals that arrive while the pop-up is up are added together: 10 and then 15 show 25. The label
  // shows the amounts given, even where the maximum cut the HP gained.
  m_hpSave += upVal;
  m_ImgHpUpNormal->setText(std::to_string(m_hpSave));
  m_ImgHpUpNormal->setX(static_cast<float>(x + 50));
  m_ImgHpUpNormal->setY(static_cast<float>(y - 70));
  m_ImgHpUpNormal->setVisible(true);
  m_frameHpUpTime = now();
  m_idxHpUpMove = 0;
  m_ImgHpUpNormal->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameHpUpNormal);
}

void InGame::onCoinUp(int32_t upVal, bool _bTurnel) {
  // The coins are booked before any test, so they count even when no pop-up can be shown.
  LevelMgr::addInGameCoin(upVal);
  if (!_loadingComplate) return;  // the scene is not drawn yet
  if (!_bTurnel || !hero) return;
  const double x = hero->x(), y = hero->y();
  // The coin pop-up uses the same mark and text as the HP pop-up in the tunnel, so whichever comes
  // later replaces the other and restarts its time.
  m_ImgHpUpMarkTurnel->setX(static_cast<float>(x + 100));
  m_ImgHpUpMarkTurnel->setY(static_cast<float>(y - 70));
  m_ImgHpUpMarkTurnel->setVisible(true);
  m_ImgHpUpTurnel->setText(std::to_string(upVal));
  m_ImgHpUpTurnel->setX(static_cast<float>(x - 100));
  m_ImgHpUpTurnel->setY(static_cast<float>(y - 70));
  m_ImgHpUpTurnel->setVisible(true);
  m_frameHpUpTime = now();
  m_idxHpUpMove = 0;
  m_ImgHpUpTurnel->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameHpUpTurnel);
}

void InGame::frameHpUpNormal() {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->car_bonnet_bright || !hero) return;
  // The table is walked one entry a frame up to index 6 and then stays there, so the label stops
  // bouncing but still follows the hero.
  if (m_idxHpUpMove > 6) m_idxHpUpMove = 6;
  const double r = m_arrHpUp[static_cast<size_t>(m_idxHpUpMove)];
  const double base = hero->y() + car->car_bonnet_bright->y() + r;
  m_ImgHpUpMarkNormal->setX(static_cast<float>(hero->x() - 20));
  m_ImgHpUpMarkNormal->setY(static_cast<float>(base - 60));
  m_ImgHpUpNormal->setX(static_cast<float>(hero->x() + 20));
  m_ImgHpUpNormal->setY(static_cast<float>(base - 70));
  m_idxHpUpMove += 1;
  // The pop-up ends after 2 seconds or on entering the tunnel. Clearing m_hpSave makes the next
  // heal start a new sum.
  if (now() - m_frameHpUpTime > 2000 || LevelMgr::m_turnelIn) {
    m_ImgHpUpNormal->removeEventListeners(engine::Event::ENTER_FRAME);
    m_ImgHpUpMarkNormal->setVisible(false);
    m_ImgHpUpNormal->setVisible(false);
    m_hpSave = 0;
  }
}

void InGame::frameHpUpTurnel() {
  const auto& car = CarMgr::curSelectCar;
  // Without a car or a hero the pop-up is taken down at once, whereas frameHpUpNormal skips the
  // frame and tries again on the next.
  if (!car || !car->car_bonnet_bright || !hero) {
    m_ImgHpUpTurnel->removeEventListeners(engine::Event::ENTER_FRAME);
    m_ImgHpUpMarkTurnel->setVisible(false);
    m_ImgHpUpTurnel->setVisible(false);
    return;
  }
  if (m_idxHpUpMove > 6) m_idxHpUpMove = 6;
  const double r = m_arrHpUp[static_cast<size_t>(m_idxHpUpMove)];
  const double base = hero->y() + car->car_bonnet_bright->y() + r;
  m_ImgHpUpMarkTurnel->setX(static_cast<float>(hero->x() + 40));
  m_ImgHpUpMarkTurnel->setY(static_cast<float>(base - 60));
  m_ImgHpUpTurnel->setX(static_cast<float>(hero->x() - 30));
  m_ImgHpUpTurnel->setY(static_cast<float>(base - 70));
  m_idxHpUpMove += 1;
  if (now() - m_frameHpUpTime > 1500) {
    m_ImgHpUpTurnel->removeEventListeners(engine::Event::ENTER_FRAME);
    m_ImgHpUpMarkTurnel->setVisible(false);
    m_ImgHpUpTurnel->setVisible(false);
  }
}

void InGame::onDarkCharSmile() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  show(m_CharDark, false);
  show(m_CharDarkSmile, true);
}

void InGame::onLevelUp() {
  if (!_loadingComplate) return;  // the scene is not drawn yet
  m_mvLevelUp->setVisible(true);
  m_mvLevelUp->stop();
  m_mvLevelUp->play();
  m_mvLevelUp->addEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameLevelUp);
  // frameLevelUp counts 4 seconds from this stamp, so another level-up in that time keeps the clip
  // and the info up for longer.
  m_levelUpVisibleTime = now();
  show(m_imgLevelUpInfo, true);
  if (hero) hero->onJump();
  if (hero) hero->onEffectExplosion();
}

void InGame::frameLevelUp() {
  if (now() - m_levelUpVisibleTime <= 4000) return;
  m_mvLevelUp->removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::frameLevelUp);
  m_mvLevelUp->stop();
  m_mvLevelUp->setVisible(false);
  show(m_imgLevelUpInfo, false);
}

}  // namespace fw
