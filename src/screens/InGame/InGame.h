// The single play screen of every run: the road scene, the player's car with the enemy and item
// managers, the projectile rings and grenade clips, the run's overlays, the two in-run buttons, touch
// steering and the run's per-frame tick. Built once when it first joins the stage, reused by each run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "LevelMgr.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace engine {
class Event;
class Sound;
class SoundChannel;
}  // namespace engine

namespace fw {

class Hero;
class MonsterMgr;
class ItemMgr;
class EnemyCoin;
class Missile;
class HeroMissile;
class buildingExtra;

class InGame : public engine::Sprite {
 public:
  static constexpr int32_t MAX_MISSILE_CNT = 4;
  static constexpr int32_t MAX_HERO_MISSILE_CNT = 5;
  // A grenade throw waits this long after the previous one.
  static constexpr int32_t GRANADE_THROW_GAP_MS = 400;

  // Registers the screen as Assets.inGame and creates the background, pause-proof and lap-time clocks.
  static std::shared_ptr<InGame> create();
  InGame();
  // The run teardown's grip on the far-background fields goes with the screen.
  ~InGame() override;

  // ---- run start and the entry points other parts of the run call
  void init();
  void initDataReset();
  bool getPause() const { return _pause; }
  // True also silences the effect channel and the two engine channels 2 and 3.
  void setPause(bool b);
  // Animation rate of the road, the tyres, the enemy cars and the scenery; refused until the car's art
  // exists. At 1 or less the road clips stop; a higher rate later does not restart them.
  void setRoadFPS(int32_t fps);
  const std::shared_ptr<Hero>& getHero() const { return hero; }
  const std::shared_ptr<EnemyCoin>& getTurnelCoin() const { return m_TurnelCoin; }
  void onBulletFire();
  void onMissileFire();
  // Launches the next missile of the ring beside the car (left or right, 50 px), with the launching
  // sub-weapon's item id or 0 for the car's missile special; a missile still in flight drops it.
  void createHeroMissile(bool left = true, int32_t itemid = 0);
  void onGranadeFire();
  // Launches the next helicopter missile of the ring from under the helicopter.
  void createMissile();
  void onEffectExplosion();
  // Opens the wanted poster over the clear summary, or shows the open one again and counts the haul
  // and the run's coins onto its bounty. Nothing in the game calls it.
  void onWantedInfo();
  void removeBulletListener();
  void button_triggeredHandler(engine::Event&) {}
  void testbutton_triggeredHandler(engine::Event&) {}

  // ---- tunnel, white fades and the road of a wave
  void onTurnelIn();
  void onTurnelBossWarning();
  void offTurnelBossWarning();
  // The white fade that ends a wave (next wave) or a run (booked once at full white).
  void onTurnelStartWhiteOverlap();
  void onTurnelStartWhiteOverlap3();
  void onTurnelStartWhiteOverlap4();
  void onTurnelOut();
  void checkBgChangeFromStage(bool turnelOut = false);
  void changeBackImage(int32_t idx, double height = 0);
  void visibleInGame(bool val);
  // Roadside kinds (right, left) for a wave counter; -1 none.
  static std::array<int32_t, 2> sceneryFor(int32_t wave);
  // Whether this run has been handed over to its booking (at most once a run).
  bool runHandedOver() const { return m_runHandedOver; }
  // Books the run, cleared or not, and brings the menus back; a second call books nothing. `how`
  // names the end in the log.
  void handOverRun(bool cleared, const char* how);

  // ---- the clear summary
  // Stars of a clear by the coins missed, and the perfect bonus (none once a coin was missed).
  static int32_t starsFor(int32_t lostCoins);
  static int32_t perfectBonus(int32_t lostCoins, int32_t runCoins, int32_t haul);
  struct LapParts {
    int32_t minutes, seconds, hundredths;
  };
  static LapParts lapParts(int32_t totalMs);
  // Reward box of a uniform draw r in [0, 1000): 3 bronze, 2 silver, 1 gold.
  static int32_t rewardBoxFor(int32_t r);

  // ---- effects over the car
  void onHpUp(int32_t upVal, bool _bTurnel = false);
  void onCoinUp(int32_t upVal, bool _bTurnel = true);
  void onDarkCharSmile();
  void onLevelUp();
  void onEffectDamageScreen(bool val = true);
  void onShakeScreen();

  // ---- boosters
  void getGunItemBooster(bool isGranade = false);
  void getItemEffectBooster3();
  void onEffectBooster1(bool isCombo = false);
  void getFlyJumpBooster();
  void onEffectBooster0Infinite();
  void onEffectBooster1Infinite();
  void showRewardBox() {}
  // Booster 2 (machine gun, shotgun) and booster 3 (missile gun) in ms, for booster-time level U.
  static int32_t booster2Duration(int32_t U);
  static int32_t booster3Duration(int32_t U);

  // ---- the tick's numbers
  // Lap time left of a wave: its table time plus 3000 ms a level of stage gap, less the lap clock
  // run since its start, never below 0, 99 minutes at most; the endless stage always shows 10 s.
  static int32_t lapTimeLeft(int32_t curLapTime, int32_t levelGap, int32_t elapsed, bool infinite);
  // Whole seconds of lap time that become the tunnel coin budget.
  static int32_t tunnelBudget(int32_t lapTime) { return lapTime / 1000; }
  // The helicopter's launch gap at a stage level; 0 where it does not launch (level 8 or less).
  static int32_t helicopterGap(int32_t stageLevel);

  // ---- test handlers that no button is attached to
  void button_testbtnTrigger(engine::Event&);
  void button_test2btnTrigger(engine::Event&);
  void button_test3btnTrigger(engine::Event&);

  // What a car movement of d pixels (positive to the right) shows: skid power 1 to 4 on a side with
  // the skid sound's volume and whether the body leans; power 0 for no skid. A car that stood still
  // (|d| at most 1) halves the music instead.
  struct CurveStep {
    int32_t power = 0;
    bool side = false;  // true right
    double volume = 0;
    bool lean = false;
    bool still = false;
  };
  static CurveStep curveStepFor(double d);
  // Skid marks, lean and skid sound for a car movement of d pixels.
  void updateCurveEff(double d);

  // ---- run control
  bool _pause = true;
  bool _loadingComplate = false;
  bool _MonsterLoading = false;
  int32_t _MonsterLoadingTime = 0;
  int32_t frameCnt = 0;
  bool _ItemSpwaning = false;

  // ---- touch state
  double touchX_began = 0, touchY_began = 0;
  double touchX_move = 0, touchY_move = 0;
  double touchX_end = 0, touchY_end = 0;
  double touchX_moveDistance = 0;
  bool touchState = false;  // a finger is moving: the car's auto-drive holds off
  int32_t touchID = 0;
  bool touchUp = false, touchDown = false;
  bool touchUpEnd = false, touchDownEnd = false;
  double _oldHeroPosX = 0;

  // ---- sounds
  std::shared_ptr<engine::Sound> m_curveSound;
  std::shared_ptr<engine::SoundChannel> soundCurve;
  double soundDownDelay = 0;
  std::shared_ptr<engine::Sound> m_bgmSound2, m_bgmSound3, m_bgmSound4;

  // ---- timers of the tick (never reset by a run)
  int32_t buildingTimer = 0;
  int32_t bulletSpeedSkillTime = 0;
  int32_t bulletSpeedSkillContinueTime = 0;
  bool bulletSpeedSkillState = false;
  bool bulletSpeedSkillState2 = true;
  int32_t helicopterUpdateTime = 0;
  int32_t helicopterMissileUpdateTime1 = 0;

  // ---- road and background
  std::shared_ptr<engine::MovieClip> ground_line, ground_line_stone, ground_line_ice;
  std::shared_ptr<engine::MovieClip> ground_midroad, ground_speedeffect;
  std::shared_ptr<engine::MovieClip> ground_wall_left, ground_wall_right;
  std::shared_ptr<engine::MovieClip> ground_wallspeedeffect_left, ground_wallspeedeffect_right;
  double wallLeftStartX = 0, wallRightStartX = 0;
  std::shared_ptr<engine::Image> bg_white;
  std::shared_ptr<engine::Sprite> ground_backgroundLayer;
  int32_t gournd_startPosx = 0;
  std::shared_ptr<engine::Image> ground_CurBackGroundImage, ground_CurBackGroundImage2, ground_CurBackGroundImage3,
      ground_CurBackGroundImage4;
  std::shared_ptr<buildingExtra> buildingScreen;
  std::shared_ptr<engine::MovieClip> helicopter;
  const double helicopterX1;
  const double helicopterY1;
  const double helicopterY2;

  // ---- game objects
  std::shared_ptr<Hero> hero;
  std::shared_ptr<MonsterMgr> _monMgr;
  std::shared_ptr<ItemMgr> _itemMgr;
  std::shared_ptr<EnemyCoin> m_TurnelCoin;
  std::array<std::shared_ptr<Missile>, MAX_MISSILE_CNT> helicopterMissile{};
  int32_t testMissileNum = 0;
  std::array<std::shared_ptr<HeroMissile>, MAX_HERO_MISSILE_CNT> heroMissile{};
  int32_t testheroMissileNum = 0;
  std::array<std::shared_ptr<engine::MovieClip>, LevelMgr::g_GranadeMaxCnt> granade{}, granadeBomb{};
  std::array<double, LevelMgr::g_GranadeMaxCnt> grandePosX{}, grandeMoveX{};
  std::shared_ptr<engine::Sprite> layerFrontGround, layerBackGround, layerGranade;

  // ---- effects and overlays
  std::shared_ptr<engine::MovieClip> effect_spark;
  std::shared_ptr<engine::Image> effect_damage_screen;
  int32_t effect_damage_screen_time = 0;
  std::shared_ptr<engine::MovieClip> effect_Booster1, effect_Booster2, effect_Booster3;
  int32_t effect_Booster1_keepTime = 0, effect_Booster2_keepTime = 0, effect_Booster3_keepTime = 0;
  std::shared_ptr<engine::Image> m_CharDark, m_CharDarkSmile, m_CharAsistDark;
  std::shared_ptr<engine::Image> m_ImgHpUpMarkNormal, m_ImgHpUpMarkTurnel;
  std::shared_ptr<engine::TextField> m_ImgHpUpNormal, m_ImgHpUpTurnel;
  int32_t m_hpSave = 0, m_frameHpUpTime = 0, m_idxHpUpMove = 0;
  const std::array<int32_t, 7> m_arrHpUp = {12, 8, 5, 3, 2, 1, 0};
  std::shared_ptr<engine::MovieClip> m_mvLevelUp;
  std::shared_ptr<engine::Image> m_imgLevelUpInfo;
  int32_t m_levelUpVisibleTime = 0;
  std::shared_ptr<engine::TextField> m_turnelStageLapTime;
  std::shared_ptr<engine::TextField> m_turnelStageClearLapTimeMin, m_turnelStageClearLapTime,
      m_turnelStageClearLapTimeMill;
  std::shared_ptr<engine::Image> m_turnelStageClearLapTimeComma, m_turnelStageClearLapTimeCommaMill;
  int32_t m_turnelStageLapFrameFlick = 0;
  std::array<std::shared_ptr<engine::Image>, 3> vec_achiveStar{};
  std::shared_ptr<engine::Image> img_missCoin;
  std::shared_ptr<engine::TextField> text_missCoin;
  std::array<std::shared_ptr<engine::Image>, 4> vec_imgClearInfo{};
  std::array<std::shared_ptr<engine::TextField>, 4> vec_textClearInfo{};
  std::shared_ptr<engine::Sprite> clearSprite;
  bool m_rewardBoxNextState = false;
  bool m_rewardBoxRequested = false;
  bool m_runHandedOver = false;
  // The run (StageMgr::g_runGeneration) that init last set up; the tunnel and its fades belong to it.
  uint32_t m_run = 0;
  int32_t m_clearBonus = 0;
  std::shared_ptr<engine::Image> m_autoPlayHelpInfo;
  int32_t m_autoHelpInfoCnt = 0;
  const std::array<int32_t, 15> _arrShakeScreen = {15, 0, -15, 10, -10, 0, 8, 0, -8, 3, 0, -3, 1, 0, -1};
  int32_t _ShakeScreenFrame = 0;
  bool _ShakeScreenState = false;

  // ---- tunnel parts
  std::shared_ptr<engine::MovieClip> turnel_in1, turnel_lightL, turnel_lightR, turnel_bosswarning;
  std::shared_ptr<engine::Image> turnel_inBlack;
  // The full-screen white of every white fade; the root controller lays it over everything.
  std::shared_ptr<engine::Image> turnel_outWhite;
  int32_t turnel_out_Time = 0, _bossWarningStartTime = 0, _bossWarningTime = 0;

  // ---- buttons
  std::shared_ptr<engine::Button> bt_autoMode;
  std::shared_ptr<engine::Image> img_autoModeGuide, img_autoModeRing;
  std::shared_ptr<engine::MovieButton> bt_GranadeFire;
  std::shared_ptr<engine::TextField> text_GranadeCnt;

 private:
  friend struct InGameProbe;  // tests drive the private handlers

  void onAddedToStage();
  void drawGame();
  // Tunnel and fades.
  void frameDarkCarCheck();
  void endTurnelFrame();
  void frameTurnelBossWarning();
  void endBossWarning();
  void frameTurnelOutWhite();
  void frameTurnelOutWhite3();
  void frameTurnelOutWhite4();
  void frameCntEndWhiteOverlap();
  void frameTurnelOutDecreaseWhite();
  void onRewardBoxNextState() { m_rewardBoxNextState = true; }
  // The run this screen was last set up for is still being played (StageMgr::isRunLive).
  bool runLive() const;
  // Detaches the tunnel, fade and clear-summary handlers an earlier run left attached.
  void endRunWork();
  void onTurnelStageLapTime(bool _visible);
  void showClearSummary(bool v);
  void onClearinfo(size_t line);
  void frameTurnelLapTime();
  // Effects.
  void frameHpUpNormal();
  void frameHpUpTurnel();
  void frameLevelUp();
  // Boosters.
  void onEffectBooster2();
  void onEffectBooster3();
  void KeepBoosterAnim();
  void KeepBooster2Anim();
  void KeepBooster3Anim();
  void keepBooster(bool super);
  void endBooster(bool super);
  void startEngine(int32_t channel);
  // Tick steps.
  void tickSounds();
  void tickSpawning(double c, double s);
  void tickGranades(double c);
  void endGranadeFire(size_t i);
  void updateTutorialCreateItem(double c);
  void updateHelicopter();
  void placeSceneChildren();
  void initMissile();
  void initHeroMissile();
  void playGround();
  void onGameTick(engine::Event& event);
  void onTouch(engine::Event& event);
  void frameShootMissile();
  void frameShootGranade();
  void stopMissileSpecial();
  void ExplosionComplete();
  void onCompleteAutoInfo();
  void autoButtonTrigger();
  void granadeFireTrigger();
  void delayAutoGuide();
  // The nine clips of the road surface, centre marking and walls.
  std::array<engine::MovieClip*, 9> roadClips() const;
};

}  // namespace fw
