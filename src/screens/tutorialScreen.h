// The first-run tutorial overlay: the lesson's labels and speech bubbles over the road, and the
// step machine that drives the lesson (steer, dodge two grenades, shoot, take a weapon box, take
// fuel, a closing grenade throw). It exists only while the tutorial is not cleared; the play
// screen calls its update once a tick, and the car, enemies and pickups read its step and flags.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class Monster;

class tutorialScreen : public engine::Sprite {
 public:
  // A wait lasts this long, or WAIT_TO_FIRE_MS before the sub-step where the gun fires.
  static constexpr int32_t WAIT_MS = 3000;
  static constexpr int32_t WAIT_TO_FIRE_MS = 2000;
  static constexpr int32_t FINISH_DELAY_MS = 1000;
  // The car's x that marks the left and the right during the steering lesson.
  static constexpr double LEFT_MARK = 100;
  static constexpr double RIGHT_MARK = 200;
  // The police car's HP below which the gun stops again.
  static constexpr int32_t POLICE_HP_TO_STOP = 80;

  // Builds the pictures when the overlay joins the stage; the play screen's enemy manager must exist.
  tutorialScreen();

  int32_t getTutorialLevel() const { return m_TutorialLevel; }
  int32_t getTutorialLvByLv() const { return m_TutorialLevelbyLevel; }
  // One tick of the lesson; the swipe distance is not used.
  void update(double touchX);
  // Hides every picture, zeroes the lesson's counters and starts the lesson over.
  void init();

  bool GranadeStopState = false;
  bool GetEnergyStopState = false;
  bool visibleItemBoxTag = false;
  std::shared_ptr<engine::Image> m_tagItemBox;
  std::shared_ptr<engine::Image> m_getEnergy;

 private:
  friend struct tutorialProbe;  // tests set the lesson's step
  void onAddedToStage();
  void followCar();
  void bob();
  // Starts a timed wait that ends in sub-step `target`; the sub-step reads `marker` meanwhile.
  void waitFor(int32_t target, int32_t marker = -1);
  void onWaitFrame();
  void finish();
  static void pop();

  std::shared_ptr<engine::Image> m_tagPlayer, m_tagPolice, m_tagHP, m_tagEnergy, m_imgMoveGuide, m_driveMoveChat,
      m_driveAvoidChat, m_attackNormal, m_getItemBox, m_tutoEnd, m_isOk;

  int32_t m_TutorialLevel = -1;
  int32_t m_TutorialLevelbyLevel = 0;
  int32_t m_TutorialDelayTime = 0;
  int32_t m_waitTarget = 0;
  // The sub-step whose entry has run, so that entry work runs on the first update that sees it.
  int32_t m_enteredLevel = -100;
  bool m_level1LeftClear = false;
  bool m_level1RightClear = false;
  bool m_levelAllClear = false;
  int32_t m_clearTime = 0;
  std::shared_ptr<Monster> curSpawnMon;
  int32_t ShakeIdx = 0;
  static constexpr std::array<int32_t, 6> ShakePower = {0, -1, -2, 2, 1, 0};
};

}  // namespace fw
