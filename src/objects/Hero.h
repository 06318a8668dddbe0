// The player's car in a run. The play screen makes one Hero when it draws its scene, adds it once
// (the art is built then) and keeps it for the process. What the play screen calls:
//   run start:       initCharInfo(); the car is ready when _textloadComplete turns true (its pack loads
//                    over the next frames; until then every frame of the run waits on that flag);
//   every tick:      move(swipe), after its own gates (screen shown, run not paused);
//   each touch-move: updateMoveArea(dx) on normal and stone roads, onCurveEffect(power, side) and
//                    onMoveCurve(side) for the skid marks and the lean;
//   boosters, kills: onJump(sound), onMiniJump(), onBooster(on), initCarShake() at a super booster's end;
//   tunnel:          onTurnelIn(true) on the way in, onTurnelIn(false) on the way out.
// Everyone else reads the car through the accessors and Assets::HeroX / HeroY.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace fw {

class Car1;
class GunMgr;

class Hero : public engine::Sprite {
 public:
  static constexpr int32_t MAX_MV_BULLET_CNT = 10;
  static constexpr int32_t TIME_MISSILE_DELAY = 4000;
  static constexpr int32_t m_constSuperEffectTimeOfGranade = 2000;
  static constexpr double _DELAY_DAMAGE = 10;
  static constexpr int32_t GUAGE_START_POSY = 270;
  static constexpr int32_t AngryPosStartY = -8;
  static constexpr float ShakePower1 = 1;
  static constexpr float ShakePower2 = 2;
  static constexpr float ShakePower3 = 3;
  static constexpr int32_t MAX_HP = 50;
  static constexpr int32_t C4_SLOTS = 4;
  static constexpr int32_t CURVE_EFF_CNT = 5;
  static constexpr int32_t JUMP_FRAMES = 30;
  static constexpr int32_t MINI_JUMP_FRAMES = 24;

  // Collision shake and stone-road shake, degrees, one entry a frame.
  static constexpr std::array<int32_t, 30> _arrCollShake = {-5, -10, -3, 3,  10, 5,  -3, -10, -3, 3, 10, 3, -5, -6, -2,
                                                            2,  6,   5,  -4, -5, -3, 3,  5,   4,  1, 2,  1, -1, -2, -1};
  static constexpr std::array<int32_t, 6> _arrCollShake2 = {-3, 1, -2, 3, -1, 2};
  static constexpr std::array<int32_t, 6> C4ShakePower = {0, -1, -2, 2, 1, 0};

  // Per-layer jump offsets (pixels, one a frame): the same hop, each layer a few frames behind the
  // headlight; and the mini jump, which runs from the back tyre to the headlight.
  using JumpTable = std::array<int32_t, JUMP_FRAMES>;
  using MiniJumpTable = std::array<int32_t, MINI_JUMP_FRAMES>;
  static const JumpTable _arrJumpLight, _arrJumpFrontTire, _arrJumpBonnet, _arrJumpChar, _arrJumpBackTire,
      _arrJumpMoneyBag, _arrJumpInCar, _arrJumpTaxiMark;
  static const MiniJumpTable _arrMiniJumpBackTire_MoneyBag, _arrMiniJumpTaxiMark, _arrMiniJumpInCar, _arrMiniJumpChar,
      _arrMiniJumpFrontTire_Bonnet, _arrMiniJumpLight;

  Hero();

  // ---- set-up
  void initCharInfo();
  // Mounts the car of garage slot caridx (0..14) and starts loading its pack; other slots are refused.
  void changeCar(int32_t caridx);
  void changeMainChar(int32_t val);
  void changeAsistChar(int32_t val);
  void dellLayer();
  void addLayer();

  // ---- the frame and steering
  void move(double curve);
  void updateMoveArea(double _x);
  void onEffectCarShake();
  void onEffectCarShake2();
  void onEffectSpark(bool LeftOrRight, bool NumberVisible = true, bool effectVisible = true);
  void onMoveCurve(bool LeftOrRight);
  void initCarShake();
  void carShake(int32_t power) { m_EffectCarShakeValue = power; }
  void carGetCoinShake(double power) { m_EffectCarGetCoinValue = power; }

  // ---- jumps and booster
  void onJump(bool jumpSound = true);
  void onMiniJump(int32_t soundVal = 0);
  void onBooster(bool _bState);

  // ---- skid marks and looks
  bool onCurveEffect(int32_t curvePw, bool LeftOrRight);
  void onTurnelIn(bool val);
  void setCarBroken();
  void setCarNormal();

  // The weapon switch, the controller's first child.
  const std::shared_ptr<GunMgr>& getGunMgr() const { return _gunMgr; }

  // ---- the main gun's fire loop
  // The play screen accepted a fire request: the gun is raised, and once the ready clip has played
  // the per-frame loop fires the current gun at its interval.
  void onAnimateCharAtFireBullet();
  // Asks the loop to stop; the request stays raised until a loop stop clears it.
  void onStopCharAtFireBullet() { m_BulletFireStop = true; }
  bool m_BulletFireStop = false;
  int32_t m_BulletFireKeepTime = 0;

  // ---- driver faces
  // The one switch of the crew's faces and the assistant's gun clips (0 normal, 1 smile, 2 frown,
  // 3 gun raised, 4 firing, 5 gun lowered, 6 throw, 7 tunnel, 8 costumes, 11 wink, 12/13 soot, 14
  // special). A dead car refuses 2 to 6; in the dark tunnel every value becomes 7; while the gun
  // loop, a throw or the special runs 0, 1 and 2 are refused. A refusal keeps value and stamp.
  void setCharEmotion(int32_t emotion);
  int32_t getCharEmotion() const { return _charEmotionValue; }
  int32_t getCharEmotionKeepTime() const { return _charEmotionKeepTime; }
  void onCharWink();
  void onCharNormal();
  void updateAngryPowerEmotion() {}

  // ---- grenade throws and the missile special
  void onAnimateCharAtGranadeFire();
  void onGranadeFireSuperEffect();
  void onAnimateCharAtMissileFire();
  // One bob step of the tunnel coin hint; the sticky-bomb hints share the step index.
  void updateTurnelTutorialYPos();
  bool m_MissileFireState = false;
  int32_t m_MissileDelayTime = 0;
  int32_t m_GranadeDelayTime = 0;
  int32_t m_SuperEffectTimeOfGranade = 0;
  int32_t m_missileTimer = 0;
  int32_t m_missileFireTime = 0;

  // ---- auto-drive: steers away from landing shots, over landing coins, else toward an enemy car
  void updateAutoMode(double _x);
  // A pull toward a point with a divisor, and the point a dodge pulls to: the side of the threat
  // nearer the road's centre, by the margin.
  static double autoPull(double x, double target, double divisor) { return x - (x - target) / divisor; }
  static double autoDodgePoint(double threatX, double margin) {
    return threatX > 160 ? threatX - margin : threatX + margin;
  }

  // ---- hits, HP and death
  int32_t getHP() const { return _nHP; }
  void setHP(int32_t val);
  // Damage through the car's own rules: refused while destroyed, in the tunnel or under the golden
  // aura; one damaging hit per 11 frames; HP falls only once the tutorial is cleared.
  void setDamage(int32_t dam = 0, bool NotDelay = false);
  bool isDamagedNow() const { return _bDamagedNow; }
  // A helicopter missile's blast within reach: bumper, golden aura, shields, then setDamage(dam).
  void onMissileBlastHit(int32_t dam);
  void onAttackedDamageEffect(bool allshow = false);
  void onGranadeAttackedDamageEff();
  void onEffectExplosion();
  void onGetCarSkillEff(int32_t val);
  int32_t onGetCarSkillEffLength() const { return static_cast<int32_t>(vecGetSkillImg.size()); }
  int32_t m_DieSceneStartTime = 0;
  // The run (StageMgr::g_runGeneration) whose death the die scene plays.
  uint32_t m_dieSceneRun = 0;

  // ---- sticky bombs on the car
  static constexpr int32_t C4_BLOW_MS = 4000;
  static constexpr int32_t C4_NO_STAMP = 9999999;
  // Kind 0 red, 1 slow, 2 gold-still; a bomb that finds no free slot of its kind is lost.
  void collC4Bomb(int32_t C4Type = 0);
  void updateC4BombTimeCnt();
  int32_t C4BombShakeDir = 0;
  int32_t C4BombTutorialTime = 0;
  int32_t C4ShakeIdx = 0;
  int32_t C4BombCurIdx = -1;
  int32_t getMaxHP() {
    _nMAXHP = MAX_HP;
    return _nMAXHP;
  }

  // ---- accessors
  double getAimPoint() const;
  double getAimArea() const;
  double getCollisionBoxTire() const;
  double getMoveDistance() const { return _hereMoveDistance; }
  int32_t getDestroyLevel() const { return m_destroy_level; }
  std::shared_ptr<engine::Image> getCharBright() const;
  std::shared_ptr<engine::Image> getCharDark() const;
  int32_t getBulletPower() const { return _bulletPower; }
  void setBulletPower(int32_t v) { _bulletPower = v; }
  bool getBulletFireState() const { return _bulletFireState; }
  void setBulletFireState(bool v) { _bulletFireState = v; }
  bool getGranadeFireState() const { return _granadeFireState; }
  void setGranadeFireState(bool v) { _granadeFireState = v; }
  bool getBoosterState() const { return _bBoosterState; }
  bool getJumpState() const { return _bJumpState; }
  bool getMiniJumpState() const { return _bMiniJumpState; }
  bool getLoadingComplete() const { return _loadingComplate; }
  bool getStartCurveState() const { return _startCurveState; }
  int32_t getCurveFrame() const { return _curveFrame; }
  bool getCurveSide() const { return _LeftOrRihgtCurve; }
  double getMoveDir() const { return _moveDir; }

  // The car whose layers are mounted; null until the first load.
  std::shared_ptr<Car1> m_pBasicCar;
  bool _textloadComplete = false;
  bool _bSpecialJumpStateEnble = false;
  bool _bSpecialJumpDownState = false;

  // ---- art built once (see createHeroArt)
  std::shared_ptr<engine::MovieClip> mvGoldSuperEffect;
  std::shared_ptr<engine::MovieClip> car_char_gunFireReady;
  std::shared_ptr<engine::MovieClip> car_char_gunMissileLeftFire;
  std::shared_ptr<engine::MovieClip> car_char_gunFireLeft;
  std::shared_ptr<engine::MovieClip> car_char_gunFireAfterReady;
  std::shared_ptr<engine::MovieClip> car_char_granadeFire;
  std::shared_ptr<engine::MovieClip> mvAngryPowerEmotion;
  std::shared_ptr<engine::MovieClip> effect_granadeFire;
  std::shared_ptr<engine::MovieClip> m_mvEffectCoinSpark;
  std::shared_ptr<engine::MovieClip> effect_gunFire;
  std::shared_ptr<engine::Image> car_AimPoint;
  std::shared_ptr<engine::MovieClip> effect_gunAttackedSpring;
  std::shared_ptr<engine::MovieClip> effect_gunAttackedVolt;
  std::shared_ptr<engine::MovieClip> effect_gunAttackedPart;
  std::shared_ptr<engine::MovieClip> effect_gunAttackedExplosion;
  std::shared_ptr<engine::MovieClip> granadeDamageEff;
  std::shared_ptr<engine::MovieClip> m_mvBoosterFireEffect;
  std::shared_ptr<engine::MovieClip> effect_spark2;
  std::shared_ptr<engine::MovieClip> m_BulletExplosion;
  std::shared_ptr<engine::MovieClip> effect_brokenSmoke;
  std::shared_ptr<engine::MovieClip> effect_explosion;
  std::array<std::shared_ptr<engine::Image>, CURVE_EFF_CNT> vec_Curve_Effect{};
  std::array<std::shared_ptr<engine::MovieClip>, MAX_MV_BULLET_CNT> m_mvBullet{};
  std::array<std::shared_ptr<engine::Image>, 4> hpGuage{};  // green, red, green end, red end
  std::shared_ptr<engine::TextField> textC4BombExplosionTime;
  std::array<std::shared_ptr<engine::Image>, 4> vecGetSkillImg{};
  std::shared_ptr<engine::Image> C4BombTutorialImage;
  std::shared_ptr<engine::Image> C4GreenBombImage;
  std::shared_ptr<engine::Image> C4GoldBombImage;
  std::shared_ptr<engine::Image> TurnelTutorialImage;
  int32_t TurnelTutorialTime = 0;  // when the first tunnel's hint came up
  std::shared_ptr<engine::Image> dieTutorialImage;

  // ---- sticky-bomb slots, four of each kind
  std::array<int32_t, C4_SLOTS> arrC4BombTime{};
  std::array<int32_t, C4_SLOTS> C4BombShake{}, C4BombState{};
  std::array<int32_t, C4_SLOTS> C4BombSlowShake{}, C4BombSlowState{};
  std::array<int32_t, C4_SLOTS> C4BombGoldStillShake{}, C4BombGoldStillState{};

 private:
  void onAddedToStage();
  void createHeroArt();
  void loadCarTexComplete(double ratio);
  void setUpLoadedCar();
  void initChangeCar();
  void checkCarSkinFromHP();
  void completeFireAfterReady();
  void frameAnimCharGranadeFire();
  void endGranadeEffect();
  void frameSuperEffOnGranade();
  void endAnimCharMissileFire();
  void updateHpGuage();
  void frameHpBlingRed();
  void frameHpBling();
  void updateHpGuagePosX();
  // Hit intake of move(): bullets and grenades at most once per 1000 ms, missile reactions per 100 ms.
  void stepHitIntake();
  enum class HitSource { Bullet, Grenade, RedBomb };
  void absorbHit(HitSource source);
  void damageFlash(bool show = true);
  void requestWhiteFade();
  void freezeRun(bool frozen);
  void delayLiveChanceWin();
  void popUpLiveChanceWin();
  void dieNow();
  void onCarExplosion();
  void frameDieScene();
  void onEnergyZero();
  void onCarC4Bomb();
  void playVoice();
  // Sticky-bomb steps of move(): bubbles, shake-off counting, fly-offs.
  void stepC4Bombs();
  void frameCheckC4BombTime(size_t idx);
  void frameRemoveC4Bomb(int32_t kind, size_t idx);
  void onCompleteC4Tutorial();
  void updateC4YPos();

  // Steps of move().
  void stepRoad(double& curve);
  void stepShakes();
  void stepKickAndLean();
  void stepTilt(const Car1& c);
  void stepParallax(const Car1& c, double curve);
  void stepCurveEffect(const Car1& c);
  void stepBounce(const Car1& c);
  void stepHandleSound();
  void stepJumps(const Car1& c);
  void updateCarSkinPos();
  void placeCoinLabel(const Car1& c);
  void updateHpGuagePosY(float dy);
  void bombsFollowInterior(const Car1& c);
  void visibleOnOff_CurveEff(bool b);
  void setTireCarVisible(bool val);
  void setNormalCarVisible(bool val);
  void setBrokenCarVisible(bool val);
  void setDarkCarVisible(bool val);
  void endAnimCharFireBullet();
  void startBulletFire();
  void stopBulletFire();
  void onEffEmptyBullet();
  void replayFiringClip();

  std::shared_ptr<GunMgr> _gunMgr;
  bool _loadingComplate = false;
  int32_t m_destroy_level = 0;
  bool m_turnel_dark = false;
  int32_t _nHP = 0;
  int32_t _nMAXHP = 0;
  bool _bDamagedNow = false;
  double _nDelayDamage = std::numeric_limits<double>::quiet_NaN();
  double _moveDir = 1;
  double _oldPosX = 0;
  double _hereMoveDistance = 0;
  int32_t ShakeTime = 0;
  bool shakeSlow = false;
  int32_t _sumMoveDistancePlus = 0;
  int32_t _sumMoveDistanceMinus = 0;
  int32_t stoneRoadShakeTime = 0;
  int32_t stoneRoadShakeTime2 = 0;

  bool m_EffectCarShakeState = false;
  int32_t m_EffectCarShakeFrame = 0;
  int32_t m_EffectCarShakeValue = 0;
  int32_t m_EffectCarShakeTime = 0;
  bool m_EffectCarShakeState2 = false;
  int32_t m_EffectCarShakeFrame2 = 0;
  int32_t m_EffectCarShakeValue2 = 0;
  int32_t m_EffectCarShakeTime2 = 0;
  bool m_EffectCarGetCoinState = false;
  bool m_EffectCarGetCoinLRTire = false;
  double m_EffectCarGetCoinValue = 1;
  bool m_MoveCurveState = false;
  double m_MoveCurveValue = 0;

  bool _bJumpState = false;
  int32_t _iJumpFrame = 0;
  bool _bMiniJumpState = false;
  int32_t _iMiniJumpFrame = 0;
  int32_t _iMiniJumpSoundFrame = 0;
  bool _bBoosterState = false;

  bool _startCurveState = false;
  int32_t _curveFrame = 0;
  int32_t _curveTempFrame = 0;
  bool _LeftOrRihgtCurve = false;
  int32_t _curveTimer = 0;

  int32_t _charEmotionValue = 0;
  int32_t _charEmotionKeepTime = 0;

  // HP gauge: HP / 400 as the bars' width, the last HP seen and the two blinks.
  double m_PlayerHpRatio = 1;
  int32_t m_oldHp = 0;
  bool m_RedHpBlingState = false;
  bool m_GreenHpBlingState = false;
  int32_t m_HpGaugeBlingTime = 0;

  int32_t _bulletPower = 2;
  bool _bulletFireState = false;
  bool _granadeFireState = false;

  // Written at run start; nothing reads them.
  bool _isAttackedDead = false;
  bool _bIsAlive = true;
  int32_t _nMP = 100;
  int32_t _nSpeed = 5;
  int32_t _nWeaponType = 0;
  int32_t _nArmorType = 0;
  int32_t _nGold = 0;
  int32_t _nTempPos = 0;

  // Each car load gets a number; only the latest load's completion sets the car up, and only once.
  uint32_t _loadGeneration = 0;
  bool _loadSetUpDone = true;
};

}  // namespace fw
