// One enemy vehicle of a run: an ordinary car, the two-wheeler, a middle boss, a boss, the endless
// car, the lucky coin car or the arrest car. Built once per run into a slot of the enemy manager's
// pool with one fixed type, and reused for every life of that slot: spawning only shows it, removal
// only hides it. It keeps its HP, wanders, leans and bounces, and shows its hits and its death.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "struct/STRUCT_MONSTER_DATA_TABLE.h"

namespace engine {
class Image;
class MovieClip;
class TextField;
class DisplayObject;
}  // namespace engine

namespace fw {

class EnemyGranade;
class EnemyC4Bomb;
class bossAI;

class Monster : public engine::Sprite {
 public:
  // Monster type numbers; each family's maximum is one past its last member.
  static constexpr int32_t _ENUM_MON_TYPE = 1;
  static constexpr int32_t _MONTYPE_NORMAL1 = 1, _MONTYPE_NORMAL2 = 2, _MONTYPE_NORMAL3_BYCLE = 3, _MONTYPE_NORMAL4 = 4,
                           _MONTYPE_NORMAL5 = 5, _MONTYPE_NORMAL6 = 6, _MONTYPE_NORMAL7 = 7, _MONTYPE_NORMAL8 = 8,
                           _MONTYPE_NORMAL9 = 9, _MONTYPE_NORMAL10 = 10;
  static constexpr int32_t _MONTYPE_NORMAL_MAX = 11;
  static constexpr int32_t _ENUM_MON_BOSS_TYPE_100 = 101;
  static constexpr int32_t _MONTYPE_BOSS1 = 101, _MONTYPE_BOSS20 = 120;
  static constexpr int32_t _MONTYPE_NORMAL_BOSS_MAX = 121;
  static constexpr int32_t _ENUM_MON_BOSS_TYPE_1000 = 1001;
  static constexpr int32_t _MONTYPE_COLOR_BOSS1 = 1001, _MONTYPE_COLOR_BOSS20 = 1020;
  static constexpr int32_t _MONTYPE_COLOR_BOSS_MAX = 1021;
  static constexpr int32_t _MONTYPE_BOSS_MAX = 1021;
  static constexpr int32_t _MONTYPE_INFINITE_CAR = 9998;
  static constexpr int32_t _MONTYPE_LUCKY_CAR = 9999;
  static constexpr int32_t _MONTYPE_GAMEOVER_JAILCAR = 10000;
  static constexpr int32_t _ENUM_MON_LOCATION_TYPE = 0;
  static constexpr int32_t _MONTYPE_LOCATION_BACK = 0;
  static constexpr int32_t _MONTYPE_LOCATION_FRONT = 1;

  static constexpr int32_t MAX_TEMP_BULLET_CNT = 50;
  static constexpr int32_t MAX_TEMP_BULLET_EXPLOSION_CNT = 5;
  static constexpr float ShakePower1 = 1;
  static constexpr float ShakePower2 = 2;
  static constexpr std::array<int32_t, 30> _arrCollShake = {-5, -10, -3, 3,  10, 5,  -3, -10, -3, 3, 10, 3, -5, -6, -2,
                                                            2,  6,   5,  -4, -5, -3, 3,  5,   4,  1, 2,  1, -1, -2, -1};

  static bool isBossType(int32_t t) { return t >= _MONTYPE_BOSS1 && t <= _MONTYPE_BOSS_MAX; }

  Monster();

  // ---- pool
  int32_t poolIndex = 0;
  bool poolEmpty = false;  // true while taken

  // ---- life cycle
  void init(int32_t mon_type, int32_t idx);
  void setData(const STRUCT_MONSTER_DATA_TABLE& st);
  void reset();
  // A car waiting in the pool holds its running art (tyres, siren, aim point, debris, blast) still,
  // so the clock passes over it; on the road the art runs again from where it stood.
  void holdArt(bool hold);
  void respawnMon();
  // The throw interval T in seconds: the table's shot speed, 3 s more per earlier car of its row,
  // 0.3 s less per stage level.
  void setGranadeShotSpeed(int32_t sameMonCnt);
  double getGranadeShotSpeedSum() const { return _AI_GRANADE_SHOT_SPEED_SUM; }
  // Boss bullets: add (capped at 50) and start an announced burst.
  void addBullet(int32_t val);
  void onBulletFire();
  void update(double _x);
  void setHP(int32_t val);
  int32_t getHP() const { return _nHP; }
  void setInstanceGranade(const std::shared_ptr<EnemyGranade>& granade, const std::shared_ptr<EnemyC4Bomb>& C4Bomb);
  void dellInstanceGranade();
  void destroy();
  void setFps(double fps);

  // ---- hit feedback
  void onDamageNumber(int32_t damage, bool bullet, bool critical);
  void onDamageSubNumber(int32_t damage);
  void onDamageSubNumber2(int32_t damage);
  void onEffectCarShake(int32_t _dir = 0, bool isExplosion = false);
  void onAttackedDamageEffect();
  void onAimPointVisible(bool val);
  void onExplosion();
  void setCharEmotion(int32_t val);
  void onEffectSpark(bool LeftOrRight);

  // ---- accessors
  int32_t getMonType() const { return _nMonType; }
  int32_t getMonIndex() const { return _nMonIndex; }
  int32_t getMonLocationType() const { return _nMonLocationType; }
  bool getAlive() const { return _Alive; }
  void setAlive(bool v) { _Alive = v; }
  bool getCreateState() const { return _bCreateState; }
  void setCreateState(bool v) { _bCreateState = v; }
  bool getSpwaningState() const { return _bSpwaningState; }
  bool getKillProcessState() const { return _killProcessState; }
  void setKillProcessState(bool v) { _killProcessState = v; }
  bool getDie() const { return false; }
  double getMoveDir() const { return _moveDir; }
  void setMoveDir(double d) { _moveDir = d; }
  bool getFireState() const { return _fireState; }
  void setFireState(bool v) { _fireState = v; }
  double getWidth() const { return _carWidth; }
  double getCarWidthSize() const { return _carWidth; }
  double getCarHeightSize() const { return _carHeight; }
  double getCurBonnetX() const;
  int32_t getDestroyLevel() const { return _destroy_level; }
  int32_t getEmotion() const { return _emotion; }
  bool getAimPointState() const { return _aimTarget; }
  double getMovingX() const { return _nMovingX; }
  int32_t getCollMoveVal() const { return _CollMoveVal; }
  double getKickAngle() const { return m_EffectCarGetCoinValue; }

  // ---- type flags (set by the art)
  bool _isBoss = false;
  bool _isMiddleBoss = false;
  bool _isTireVaild = false;
  bool _isBackBoxVaild = false;

  // ---- data and life
  int32_t _MAX_HP = 0;
  double _AI_MOVE_SPEED_MIN = 1, _AI_MOVE_SPEED_MAX = 7;
  int32_t _AI_MOVE_FREQUENTLY = 0;
  int32_t _AI_MOVE_CONTINUETIME = 0;
  double _AI_GRANADE_SHOT_SPEED = 0;
  int32_t _AI_GRANADE_POWER = 0;
  int32_t m_BulletPower = 0;
  int32_t _MAX_SUM_HP = 0;
  int32_t m_EffectCarShakeTime = 0;  // stamp of the last bullet hit, ms
  int32_t garanadeShootTime = 0;
  int32_t m_BulletCnt = 0;
  double _AI_GRANADE_SHOT_SPEED_SUM = 0;
  int32_t c4ShootCnt = 0;
  int32_t c4ShootDelayTime = 0;
  int32_t monsterSpawnTime = 0;
  bool m_BulletFireState = false;
  int32_t m_BulletWarningTime = 0;
  int32_t m_BulletWarningBling = 0;
  int32_t m_BulletContinueFireTime = 0;
  std::shared_ptr<bossAI> _BossAI;

  // ---- entry and wander
  int32_t _respawnLR = 0;
  double _respawnSpeed = 10;
  double _nMoveStartingX = 0;
  double _nMoveStartingY = 0;
  double _nMovingX = 0;
  double _moveDir = 1;
  int32_t aiState = 0;
  bool aiStartState = false;
  int32_t aiStateKeepTime = 0;
  bool moveMode = false;
  bool moveStop = false;
  int32_t moveKeeptime = 0;
  int32_t moveContinueTime = 0;
  int32_t _CollMoveDest = 0;
  int32_t _CollMoveVal = 0;
  bool m_CollisionMoveState = false;
  int32_t m_CollisionMoveDir = 0;
  int32_t m_CollisionMoveTime = 0;
  int32_t m_CollisionMoveFrame = 0;
  bool m_EffectCarShakeState = false;
  int32_t m_EffectCarShakeFrame = 0;
  int32_t m_EffectCarShakeValue = 0;
  bool m_EffectCarGetCoinState = false;
  bool m_EffectCarGetCoinLRTire = false;
  double m_EffectCarGetCoinValue = 1;
  int32_t ShakeTime = 6;
  bool shakeSlow = false;
  int32_t shakeStopTime = 0;

  // ---- layers (null where the type has none)
  std::shared_ptr<engine::Image> m_Bonnet_normal, m_Bonnet_broken1, m_light_normal, m_light_broken1;
  std::shared_ptr<engine::Image> m_in_normal, m_in_broken1, m_backBox, m_backBox_broken;
  std::shared_ptr<engine::Image> m_imgCharNormal, m_jailcarEndScript;
  std::shared_ptr<engine::MovieClip> m_mvCharGunFire, m_mvCharGranadeFire, m_tireFront, m_tireBack, m_siren;
  std::shared_ptr<engine::MovieClip> effect_brokenSmoke;
  std::shared_ptr<engine::MovieClip> damageEffect, effect_gunAttackedSpring, effect_gunAttackedVolt,
      effect_gunAttackedPart, effect_gunAttackedExplosion, effect_gunFire, m_die_Explosion;
  std::shared_ptr<engine::MovieClip> m_mvAimPoint, m_mvAimPointReady;
  std::shared_ptr<engine::Image> m_damagePlusMark, m_imgEnemyHpGauge, m_imgEnemyHpGaugeEnd;
  std::shared_ptr<engine::TextField> m_alphaDamageText, m_fontEnemyHpGaugeText, m_subHpDamageText, m_subHpDamageText2,
      m_hpText, m_hpRedText;
  std::shared_ptr<engine::Image> img_BulletWarning;
  std::array<std::shared_ptr<engine::MovieClip>, MAX_TEMP_BULLET_EXPLOSION_CNT> m_BulletExplosion{};

  std::shared_ptr<EnemyGranade> m_enemyGranade;
  std::shared_ptr<EnemyC4Bomb> m_enemyC4Bomb;

 private:
  // The art that was running when the car went to the pool.
  std::vector<engine::MovieClip*> heldArt_;
  void createMonsterArt(int32_t mon_type);
  void createCommonLayers();
  void entryStep(double s);
  void aiStep();
  void leanStep();
  void bounceStep();
  void numberStep();
  // The arrest car's caption, over the car and inside the stage.
  void captionOnStage();
  void straightenKick();
  void checkLook();
  void updateHpGauge();
  void setNormalLook(bool v);
  void setBrokenLook(bool v);
  void setDriverVisible(bool v);
  void onDie();
  // Attacks: the throw timing of the wander step, the projectile a completed throw pose releases,
  // the boss bullets' warning and burst steps and the ground flames' hit test.
  void attackStep(int32_t t);
  void releaseThrow();
  void frameBulletWarning();
  void frameBulletBurst();
  void flameHitTest();
  bool isArrestArt() const { return _nMonType == _MONTYPE_GAMEOVER_JAILCAR || _nMonType == _MONTYPE_INFINITE_CAR; }
  bool isBike() const { return _nMonType == _MONTYPE_NORMAL3_BYCLE; }

  int32_t _nMonType = 0;
  int32_t _nMonIndex = 0;
  int32_t _nMonLocationType = 0;
  int32_t _nHP = 0;
  bool _Alive = false;
  bool _bCreateState = false;
  bool _bSpwaningState = false;
  bool _killProcessState = false;
  bool _fireState = false;
  bool _bDie = false;
  int32_t _destroy_level = 0;
  int32_t _emotion = 0;
  bool _aimTarget = false;
  double _carWidth = 0, _carHeight = 0;
  double _nTempPos = 0;
  int32_t _hpLastDrawn = -1;
  int32_t _normalNumberTime = -100000, _criticalNumberTime = -100000;
  int32_t _popCnt = 0;
  bool _popNormal = false, _popCritical = false;
};

}  // namespace fw
