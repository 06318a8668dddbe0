// The enemy side of a run: the monster data table, the 60-car pool rebuilt for each run from the
// stage's monster types, spawning on request (at most 12 cars on the road), the per-frame enemy
// step with the aim test that fires the player's guns, and every damage dealt to enemy cars.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "objects/SpritePool.h"
#include "struct/STRUCT_MONSTER_DATA_TABLE.h"

namespace fw {

class Hero;
class ItemMgr;
class Monster;
class EnemyGranade;
class EnemyC4Bomb;
class EnemyCoin;
class EnemyRepairItem;

class MonsterMgr : public engine::Sprite {
 public:
  static constexpr int32_t MAX_MON_CNT = 60;
  static constexpr int32_t MAX_SCREEN_MON_CNT = 12;
  static constexpr double BIGCOIN_CREATE_PER = 0.04;
  // Grenade and sticky-bomb sets: one per live car and a spare that is never bound or flown.
  static constexpr int32_t MAX_GRANADE_SET_CNT = MAX_SCREEN_MON_CNT + 1;
  // The 0-based stage-list entry that fills each pool slot; -1 marks the fixed slots.
  static int32_t slotEntry(int32_t slot);

  // Builds the manager, registers it as Assets::MonMgr and hands the run teardown its delete-all.
  static std::shared_ptr<MonsterMgr> create(std::shared_ptr<Hero> hero, std::shared_ptr<ItemMgr> itemMgr);
  MonsterMgr(std::shared_ptr<Hero> hero, std::shared_ptr<ItemMgr> itemMgr);

  // ---- the pool and spawning
  void createTextureMonster(int32_t monType = 0);
  std::shared_ptr<Monster> createMonster(int32_t monType, int32_t sameMonCnt = 0);
  void setMonsterLayer();
  int32_t getMonsterVecLen() const { return static_cast<int32_t>(vecMonsters.size()); }
  int32_t MonsterCnt() const { return monsterCnt; }
  const std::shared_ptr<Monster>& getMonster(int32_t idx) const { return vecMonsters[static_cast<size_t>(idx)]; }
  void delMonster(int32_t idx);
  void delAllMonster(bool poolDel = false);
  const SpritePool<Monster>* pool() const { return _pool.get(); }
  const std::map<std::string, STRUCT_MONSTER_DATA_TABLE>& monsterData() const { return m_dicMonsterData; }

  // ---- the frame
  void MonsterUpdate(double scroll);
  void juggerUpdate(double passedTime);
  int32_t getNearEnemy(int32_t x) const;
  void setFps(double fps);
  // The enemy projectile sets, built once with the manager.
  const std::shared_ptr<EnemyGranade>& getGranadeBombMv(int32_t i) const {
    return m_vecGranade[static_cast<size_t>(i) % MAX_GRANADE_SET_CNT];
  }
  const std::shared_ptr<EnemyC4Bomb>& getC4BombMv(int32_t i) const {
    return m_vecC4Bomb[static_cast<size_t>(i) % MAX_GRANADE_SET_CNT];
  }
  // The tutorial's grenade freeze ends: the clock runs again and the grenade's sound goes on.
  void onContinueTutorialGranade();
  // Changes whenever the car pool is rebuilt or dropped: late work of an older pool checks it.
  uint32_t poolGeneration() const { return _poolGeneration; }

  // ---- damage to enemies
  void setAllDamage(double bombX, int32_t dam, int32_t AreaX = 110, bool isGun = false, bool isExplosionDamage = false,
                    int32_t isSubWeapon = 0);
  void setExplosionComboDamage(int32_t val);
  void onExplosionMonDamage(double x, int32_t maxHP);
  // The chain explosion of a kill, scheduled `delay` s later for the pool of now only.
  void scheduleExplosion(double delay, double x, int32_t maxHP);
  int32_t getExplosionComboCnt() const { return m_ExplosionComboCnt; }
  bool getAimPointState() const { return _bAimPointState; }

  // Every coin drop of a hit or a kill goes out through this one hook, in bursts the coin pool can
  // hold; it feeds the enemy coin pool (tests put a recorder in its place).
  std::function<void(int32_t amount, double x, double y, int32_t dir, bool pattern, bool big)> createCoinBurst;
  const std::shared_ptr<EnemyCoin>& getCoinMv() const { return m_coinMv; }
  const std::shared_ptr<EnemyRepairItem>& getRepairMv() const { return m_repairMv; }

  std::shared_ptr<engine::Sprite> m_MonLayerBackCar, m_MonLayerCar, m_MonLayer;
  std::vector<std::shared_ptr<Monster>> vecMonsters;

 private:
  void onAddedToStage();
  void init();
  bool hitTest(int32_t idx);
  void onKill(const std::shared_ptr<Monster>& mon, bool area);
  void dropCoins(int32_t amount, double x, double y, bool pattern, bool big = false);
  void requestFire();

  std::shared_ptr<Hero> _hero;
  std::shared_ptr<ItemMgr> _itemMgr;
  std::unique_ptr<SpritePool<Monster>> _pool;
  std::shared_ptr<EnemyCoin> m_coinMv;
  std::shared_ptr<EnemyRepairItem> m_repairMv;
  std::map<std::string, STRUCT_MONSTER_DATA_TABLE> m_dicMonsterData;
  int32_t monsterCnt = 0;
  bool _bAimPointState = false;
  int32_t m_ExplosionComboCnt = 0;
  bool _layersBuilt = false;
  std::array<std::shared_ptr<EnemyGranade>, MAX_GRANADE_SET_CNT> m_vecGranade{};
  std::array<std::shared_ptr<EnemyC4Bomb>, MAX_GRANADE_SET_CNT> m_vecC4Bomb{};
  uint32_t _poolGeneration = 0;
};

}  // namespace fw
