/*
 * Runs the enemy cars of a run: builds them into a pool, puts them on the road, moves them, lets
 * the hero's shots hit them and pays out coins and blasts for kills. createTextureMonster has to
 * build the pool before createMonster can hand out a car; setMonsterLayer then places the live
 * cars in their layers and gives them grenades and bombs. Each frame MonsterUpdate moves
 * everything, asks for fire and offers cars in aim to hitTest. A kill there or in setAllDamage
 * schedules a blast that returns through setAllDamage and may kill more cars. Shot flags, coin
 * factors and combo counts are shared through LevelMgr's static fields.
 */
#include "objects/Monster/MonsterMgr.h"

#include <cmath>
#include <cstdlib>

#include "Assets.h"
#include "CarMgr.h"
#include "EmbeddedTables.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/EnemyC4Bomb.h"
#include "objects/EnemyGranade.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/EnemyRepairItem.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/bossAI.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }
double rnd() { return engine::Random::instance().next(); }

// The coin pool holds 100 coins; a larger drop goes out in bursts of at most that many.
constexpr int32_t kCoinBurstMax = 100;

// The modulo keeps the lookup inside the array when the stage index runs past its end: with 20
// entries, index 23 reads entry 3.
int32_t stageLevel() {
  return StageMgr::g_arrStageLevel[static_cast<size_t>(StageMgr::g_CurStageIdx) % StageMgr::g_arrStageLevel.size()];
}

bool subFiring(const std::shared_ptr<SubWeapon>& w, int32_t equippedId) {
  // A side with no sub-weapon equipped (id 0) never fires, whatever object it still holds.
  return w && equippedId != 0 && w->m_fireState;
}

}  // namespace

// Maps a pool slot to an entry of the run's type list, so early entries get more cars than late
// ones. Slot 33 gives 2 + 13 / 5 = 4 and slot 47 gives 6 + 7 / 2 = 9, both by integer division.
// Slots outside the ranges give -1, and createTextureMonster chooses their type itself.
int32_t MonsterMgr::slotEntry(int32_t s) {
  if (s >= 1 && s <= 9) return 0;
  if (s >= 10 && s <= 19) return 1;
  if (s >= 20 && s <= 39) return 2 + (s - 20) / 5;
  if (s >= 40 && s <= 49) return 6 + (s - 40) / 2;
  if (s >= 50 && s <= 53) return 11;
  if (s >= 54 && s <= 55) return 12;
  return -1;
}

// Builds the manager under a shared_ptr, which scheduleExplosion relies on when it calls
// sharedFromThis. The global delete callback holds a weak pointer, so it does not keep the manager
// alive and does nothing once the manager is gone.
std::shared_ptr<MonsterMgr> MonsterMgr::create(std::shared_ptr<Hero> hero, std::shared_ptr<ItemMgr> itemMgr) {
  auto mgr = std::make_shared<MonsterMgr>(std::move(hero), std::move(itemMgr));
  Assets::MonMgr = mgr;
  Assets::delAllMonster = [weak = std::weak_ptr<MonsterMgr>(mgr)](bool poolDel) {
    if (const auto m = weak.lock()) m->delAllMonster(poolDel);
  };
  return mgr;
}

// Layers, grenades and coins wait for ADDED_TO_STAGE. The grenade juggler is global and is made
// here only if none exists yet, so a second manager shares the first one's.
MonsterMgr::MonsterMgr(std::shared_ptr<Hero> hero, std::shared_ptr<ItemMgr> itemMgr)
    : _hero(std::move(hero)), _itemMgr(std::move(itemMgr)) {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &MonsterMgr::onAddedToStage);
  if (!Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler = std::make_shared<engine::Juggler>();
  m_dicMonsterData = EmbeddedTables::monsterData();
}

void MonsterMgr::onAddedToStage() {
  // The event can arrive again if the manager is taken off the stage and put back; the flag stops
  // a second set of layers and projectiles.
  if (_layersBuilt) return;
  _layersBuilt = true;
  m_MonLayerBackCar = std::make_shared<engine::Sprite>();
  m_MonLayerCar = std::make_shared<engine::Sprite>();
  m_MonLayer = std::make_shared<engine::Sprite>();
  addChild(m_MonLayerBackCar);
  addChild(m_MonLayerCar);
  addChild(m_MonLayer);
  init();
}

// Fills the layers made by onAddedToStage, so m_MonLayer must exist before this runs. The
// projectiles are created once here and lent to cars later by setMonsterLayer.
void MonsterMgr::init() {
  vecMonsters.clear();
  vecMonsters.reserve(MAX_SCREEN_MON_CNT);
  for (size_t i = 0; i < MAX_GRANADE_SET_CNT; ++i) {
    m_vecGranade[i] = std::make_shared<EnemyGranade>();
    m_MonLayer->addChild(m_vecGranade[i]);
  }
  for (size_t i = 0; i < MAX_GRANADE_SET_CNT; ++i) {
    m_vecC4Bomb[i] = std::make_shared<EnemyC4Bomb>();
    m_MonLayer->addChild(m_vecC4Bomb[i]);
  }
  m_coinMv = std::make_shared<EnemyCoin>(_hero);
  m_coinMv->setTouchable(false);
  m_MonLayer->addChild(m_coinMv);
  m_repairMv = std::make_shared<EnemyRepairItem>(_hero, 10);
  m_repairMv->setTouchable(false);
  m_MonLayer->addChild(m_repairMv);
  // A coin handler installed before this point is kept; otherwise bursts go to the manager's own
  // coin object.
  if (!createCoinBurst)
    createCoinBurst = [this](int32_t amount, double x, double y, int32_t dir, bool pattern, bool big) {
      m_coinMv->createCoin(amount, x, y, dir, pattern, big);
    };
  monsterCnt = 0;
}

// ---------------------------------------------------------------- pool

void MonsterMgr::createTextureMonster(int32_t /*monType*/) {
  // Rebuilds the whole pool for a run, one car per slot, with the type fixed by slot number.
  // Raising the generation first cancels the effect of blasts still pending from the old pool. The
  // argument is ignored; types come from Assets::vecCreateMonType.
  _poolGeneration += 1;
  if (_pool) {
    _pool->allDestroy();
    _pool.reset();
  }
  vecMonsters.clear();
  monsterCnt = 0;
  _pool = std::make_unique<SpritePool<Monster>>(MAX_MON_CNT);
  const bool tutorial = LevelMgr::m_tutorialClearState == 0;
  const auto& types = Assets::vecCreateMonType;
  for (int32_t s = 0; s < MAX_MON_CNT; ++s) {
    const auto mon = _pool->getSprite(1, -1);
    int32_t type = 1;
    if (s == 0) {
      type = Monster::_MONTYPE_LUCKY_CAR;
    } else if (s == MAX_MON_CNT - 1) {
      type = Monster::_MONTYPE_GAMEOVER_JAILCAR;
      // The arrest car is drawn in the background layer instead of among the other cars;
      // setMonsterLayer makes the same choice when it is live.
      if (Assets::layerBackGround) Assets::layerBackGround->addChild(mon);
    } else if (const int32_t e = slotEntry(s); e >= 0) {
      // A type list shorter than the slot table is allowed: slots whose entry is missing become
      // type 1.
      type = static_cast<size_t>(e) < types.size() ? types[static_cast<size_t>(e)] : 1;
    } else if (tutorial && s == 57) {
      type = 6;
    } else if (tutorial && s == 58) {
      type = 7;
    }
    // The type must be set before the data, since the table row is looked up by that same type.
    // Without a row the car keeps its default values and only a log line tells of it.
    mon->init(type, s);
    if (const auto it = m_dicMonsterData.find(std::to_string(type)); it != m_dicMonsterData.end()) {
      mon->setData(it->second);
    } else {
      log("monster data set error!!");
    }
    mon->setTouchable(false);
    mon->setVisible(false);
    mon->reset();
    mon->holdArt(true);
  }
  // The loop above took every slot out of the pool to build it, so all are given back here;
  // otherwise createMonster would find no free car.
  for (int32_t s = MAX_MON_CNT - 1; s >= 0; --s) _pool->returnSprite(_pool->at(s), 1, s);
  setExplosionComboDamage(0);
}

// Takes a waiting car of the given type and puts it on the road. Returns null when a count limit
// is reached, the type is -1, no pool is built, no car of that type is free, or the car is already
// live, so callers must check the result.
std::shared_ptr<Monster> MonsterMgr::createMonster(int32_t monType, int32_t sameMonCnt) {
  if (monsterCnt >= MAX_MON_CNT || monsterCnt >= MAX_SCREEN_MON_CNT || monType == -1 || !_pool) return nullptr;
  const auto mon = _pool->getSprite(1, monType);
  if (!mon) return nullptr;
  if (mon->getCreateState()) return nullptr;
  mon->setVisible(true);
  mon->holdArt(false);
  mon->respawnMon();
  mon->reset();
  mon->setCreateState(true);
  mon->setAlive(true);
  mon->setGranadeShotSpeed(sameMonCnt);
  monsterCnt += 1;
  vecMonsters.push_back(mon);
  return mon;
}

// Places the live cars and pairs each with the grenade and bomb at its own index in vecMonsters.
// Grenade power is the car's table value plus a stage bonus: stage index 12 at level 3 adds 12 / 5
// + 3 = 5. The loop runs backwards, so among the cars added to one layer the first in the list is
// added last.
void MonsterMgr::setMonsterLayer() {
  const int32_t power = StageMgr::g_CurStageIdx / 5 + stageLevel();
  for (auto j = static_cast<int32_t>(vecMonsters.size()) - 1; j >= 0; --j) {
    const auto& mon = vecMonsters[static_cast<size_t>(j)];
    if (mon->getMonType() == Monster::_MONTYPE_GAMEOVER_JAILCAR && Assets::layerBackGround) {
      Assets::layerBackGround->addChild(mon);
    } else if (m_MonLayerCar) {
      m_MonLayerCar->addChild(mon);
    }
    const auto i = static_cast<size_t>(j);
    mon->setInstanceGranade(m_vecGranade[i], m_vecC4Bomb[i]);
    m_vecGranade[i]->setGranadePower(mon->_AI_GRANADE_POWER + power);
  }
  if (m_MonLayer)
    for (const auto& set : m_vecGranade)
      if (set) m_MonLayer->addChild(set);
  // The coins and the repair pickups go above the grenades.
  if (m_coinMv) addChild(m_coinMv);
  // Both pickups move from m_MonLayer to the manager itself, which puts them above all three
  // layers.
  if (m_repairMv) addChild(m_repairMv);
  StageMgr::g_addLayerState = true;
}

// Takes one car off the road and back to its slot; an index out of range is ignored. Later cars
// move down one index, so a loop that deletes must either stay at the same index or run backwards.
void MonsterMgr::delMonster(int32_t idx) {
  if (idx < 0 || idx >= getMonsterVecLen()) return;
  // This is a copy of the shared pointer, not a reference: the erase below would leave a reference
  // pointing at the next car or past the end.
  const auto mon = vecMonsters[static_cast<size_t>(idx)];
  mon->onAimPointVisible(false);
  if (mon->img_BulletWarning) mon->img_BulletWarning->setVisible(false);
  mon->setInstanceGranade(nullptr, nullptr);
  if (mon->_BossAI) mon->_BossAI->destroy();
  mon->setVisible(false);
  mon->holdArt(true);
  mon->setCreateState(false);
  mon->setAlive(false);
  vecMonsters.erase(vecMonsters.begin() + idx);
  // The count drops only when the pool accepts the car, so it stays in step with the slots really
  // taken.
  if (_pool && _pool->returnSprite(mon, 1, mon->poolIndex)) monsterCnt -= 1;
}

// Runs from the end so that each removal leaves the remaining indexes valid. With poolDel the pool
// goes too, and createMonster returns null until createTextureMonster builds a new one.
void MonsterMgr::delAllMonster(bool poolDel) {
  for (auto i = getMonsterVecLen() - 1; i >= 0; --i) delMonster(i);
  if (poolDel && _pool) {
    _poolGeneration += 1;
    _pool->allDestroy();
    _pool.reset();
  }
}

// ---------------------------------------------------------------- frame

void MonsterMgr::juggerUpdate(double passedTime) {
  // Grenade time runs on its own juggler, apart from the default one that carries the delayed
  // blasts.
  if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->advanceTime(passedTime);
}

void MonsterMgr::setFps(double fps) {
  for (const auto& mon : vecMonsters) mon->setFps(fps);
}

// One frame of the enemy side: projectiles, then cars, then aim and hits, so aiming uses this
// frame's positions. While the tunnel has the screen black nothing here advances.
void MonsterMgr::MonsterUpdate(double scroll) {
  if (LevelMgr::m_turnelInAllBlack) return;
  for (size_t i = 0; i < MAX_SCREEN_MON_CNT; ++i) {
    if (m_vecGranade[i]) m_vecGranade[i]->updateFlight(scroll);
    if (m_vecC4Bomb[i]) m_vecC4Bomb[i]->updateFlight(scroll);
  }
  _bAimPointState = false;
  for (size_t i = 0; i < vecMonsters.size(); ++i)
    if (vecMonsters[i]->getCreateState()) vecMonsters[i]->update(scroll);

  // The aim and hit pass. A car whose play has ended is returned at its turn; the next car then
  // takes its index, so the pass looks at the same index again (no car is skipped).
  for (int32_t i = 0; i < getMonsterVecLen();) {
    const auto mon = vecMonsters[static_cast<size_t>(i)];
    if (!mon->getCreateState()) {
      delMonster(i);
      continue;
    }
    if (mon->getMonLocationType() == Monster::_MONTYPE_LOCATION_BACK && !mon->getKillProcessState()) {
      const double dx = (mon->x() + mon->getCurBonnetX()) - (_hero->x() + _hero->getAimPoint());
      const double dy = mon->y() - _hero->y();
      // The car's aim circle is a quarter of its width, widened by the hero's aim area: a width of
      // 120 and an area of 20 give a reach of 50.
      const bool inAim = std::hypot(dx, dy) < mon->getWidth() / 4 + _hero->getAimArea();
      if (!inAim) {
        mon->onAimPointVisible(false);
      } else {
        if (!_bAimPointState) {
          // The first car in reach gets the aim mark and every other car loses it. Fire is
          // requested once per frame, however many cars are in reach.
          for (const auto& other : vecMonsters) other->onAimPointVisible(other->getMonIndex() == mon->getMonIndex());
          requestFire();
          _bAimPointState = true;
        }
        // One car at most takes a shot per frame. If hitTest refuses, the pass goes on, so a
        // second car in reach may take the same shot.
        if (hitTest(i)) break;
      }
    }
    ++i;
  }
  if (!_bAimPointState) _hero->onStopCharAtFireBullet();
  // A shot that found no car is dropped here, so it cannot strike one that comes into aim on a
  // later frame.
  if (LevelMgr::g_BulletFireState) LevelMgr::g_BulletFireState = false;
}

void MonsterMgr::requestFire() {
  if (!Assets::inGame) return;
  if (LevelMgr::g_MissileCnt > 0) {
    Assets::inGame->onMissileFire();
  } else {
    Assets::inGame->onBulletFire();
  }
}

// Returns the signed distance from the nearest car to x, positive when the car lies to the left.
// For x = 300 with cars at 250 and 420 the distances are 50 and -120, so the result is 50. With no
// car within 2000 it returns 0, the same value as a car exactly at x; on a tie the later car wins.
int32_t MonsterMgr::getNearEnemy(int32_t x) const {
  int32_t best = 2000;
  for (const auto& mon : vecMonsters) {
    const auto d = static_cast<int32_t>(x - mon->x());
    if (std::abs(d) <= std::abs(best)) best = d;
  }
  return best == 2000 ? 0 : best;
}

// ---------------------------------------------------------------- damage

bool MonsterMgr::hitTest(int32_t idx) {
  const auto mon = vecMonsters[static_cast<size_t>(idx)];
  const auto& left = SubWeapon::g_pCurLeftWeapon;
  const auto& right = SubWeapon::g_pCurRightWeapon;
  // Both flags are read before they are cleared further down, because the rest of the method still
  // needs to know which side fired.
  const bool leftFire = subFiring(left, SubWeaponMgr::g_curSubLeftID);
  const bool rightFire = subFiring(right, SubWeaponMgr::g_curSubRightID);
  if (!(LevelMgr::g_BulletFireState || leftFire || rightFire)) return false;
  const int32_t t = now();
  // A car takes at most one hit per 30 ms or so; a gap of exactly 30 is still refused. Leaving
  // before the shot flag is cleared keeps the shot available for another car this frame.
  if (!(t - mon->m_EffectCarShakeTime > 30)) return false;

  LevelMgr::g_BulletFireState = false;
  mon->m_EffectCarShakeTime = t;
  mon->onEffectCarShake();
  mon->onAttackedDamageEffect();
  if (!_hero->getBoosterState()) {
    if (LevelMgr::g_BulletFireOneTickState) {
      LevelMgr::g_BulletFireOneTickState = false;
    } else if (LevelMgr::g_BulletCntIsZero) {
      LevelMgr::g_BulletCntIsZero = false;
    }
  }
  const int32_t G = LevelMgr::g_curGunDamage;
  const int32_t F = LevelMgr::g_startItemDoubleCoin;
  const bool shotgun = LevelMgr::g_curGunNumber == GunMgr::E_GUN_SHOT;

  if (LevelMgr::g_makeCoinAttack != 0) {
    const auto r = static_cast<int32_t>(rnd() * 100);
    // The chance is in percent: 15 passes on rolls 0 to 14.
    if (CarMgr::getCurMakeCoinAttack() > r) {
      const double cx = mon->_isBoss ? mon->x() - 40 + 80 * rnd() : mon->x() - 30 + 60 * rnd();
      dropCoins(shotgun ? static_cast<int32_t>(G / 10.0 * F) : F, cx, mon->y(), true);
    }
  }
  if (mon->getMonType() == Monster::_MONTYPE_LUCKY_CAR) {
    const double cx = mon->x() - 26 + 60 * rnd();
    const int32_t X = LevelMgr::getAddCoinWhenGoldKey();
    // The factor is applied before the fraction is cut off. With G = 25, X = 1 and F = 2 a shotgun
    // hit drops (2.5 + 1) * 2 = 7 coins, any other gun (1 + 1) * 2 = 4.
    dropCoins(shotgun ? static_cast<int32_t>((G / 10.0 + X) * F) : (1 + X) * F, cx, mon->y(), true);
  }

  const auto& car = CarMgr::curSelectCar;
  // With no car selected, -1 makes the enchant term of C1 zero.
  const double enchant = car ? car->enchant : -1;
  const double C1 = LevelMgr::g_criticalPer / 100.0 + LevelMgr::g_criticalPer * (enchant + 1) * 0.004;
  double C2 = 0;
  if (LevelMgr::g_curGunNumber == GunMgr::E_GUN_NORMAL && LevelMgr::g_pistolCritical != 0) {
    C2 = CarMgr::getCurPistolCritical();
  } else if (LevelMgr::g_curGunNumber == GunMgr::E_GUN_MACHINE && LevelMgr::g_machineCritical != 0) {
    C2 = CarMgr::getCurMachineCritical();
  } else if (shotgun && LevelMgr::g_shotgunCritical != 0) {
    C2 = CarMgr::getCurShotgunCritical();
  }
  const double critLevel = CarMgr::curCommonCarData ? CarMgr::curCommonCarData->critical_Level : 0;
  // Base chance is about 1 percent, plus 5 points per critical level, C1 as a fraction and C2 in
  // percent. A g_criticalPer of 5 with enchant 4 gives C1 = 0.05 + 0.1 = 0.15; with level 1 and C2
  // = 4 the roll must beat 0.75, so about one hit in four is critical.
  const bool critical = rnd() > 0.99 - 0.05 * critLevel - C1 - C2 / 100;
  int32_t D = LevelMgr::allSumGunDamage();
  if (critical) D *= 4;
  _hero->setBulletPower(D);

  int32_t leftDamage = 0, rightDamage = 0;
  if (leftFire) {
    left->m_fireState = false;
    leftDamage = SubWeaponMgr::getPower(SubWeaponMgr::g_curSubLeftID);
  }
  if (rightFire) {
    right->m_fireState = false;
    rightDamage = SubWeaponMgr::getPower(SubWeaponMgr::g_curSubRightID);
  }

  // The shotgun hurts every car within 80 of the target, using its own area damage instead of D.
  // setAllDamage also handles the kills, so the single-car path below must not run as well.
  if (shotgun) {
    const int32_t area = G + LevelMgr::g_BulletMinPower;
    setAllDamage(mon->x(), critical ? area * 4 : area, 80, true);
    return true;
  }
  mon->setHP(mon->getHP() - D);
  mon->onDamageNumber(D, true, critical);
  if (leftFire) {
    mon->setHP(mon->getHP() - leftDamage);
    mon->onDamageSubNumber(leftDamage);
  }
  if (rightFire) {
    mon->setHP(mon->getHP() - rightDamage);
    mon->onDamageSubNumber2(rightDamage);
  }
  const std::string sound = critical ? "damage5" : "damage" + std::to_string(1 + engine::Random::instance().below(4));
  if (const auto s = Assets::getSound(sound)) s->play();
  mon->setCharEmotion(0);
  if (mon->getHP() <= 0 && !mon->getAlive()) {
    const double x = mon->x();
    const int32_t maxHP = mon->_MAX_SUM_HP;
    // Position and maximum HP are copied now, since the car may be back in the pool or in a new
    // life when the blast falls due.
    scheduleExplosion(0.4, x, maxHP);
    onKill(mon, false);
  }
  return true;
}

// Damages each live car strictly within AreaX of bombX: a centre of 200 and a range of 80 reach
// cars between 120 and 280, edges excluded. Shotgun hits push cars away from the hero, other hits
// away from the centre.
void MonsterMgr::setAllDamage(double bombX, int32_t dam, int32_t AreaX, bool isGun, bool isExplosionDamage,
                              int32_t /*isSubWeapon*/) {
  // Cars whose play has ended are returned as the pass meets them; the next car then takes the
  // same index, so no car is skipped.
  for (int32_t i = 0; i < getMonsterVecLen();) {
    const auto mon = vecMonsters[static_cast<size_t>(i)];
    if (!mon->getCreateState()) {
      delMonster(i);
      continue;
    }
    ++i;
    // A car already playing its death is passed over, so it cannot be killed and paid for twice.
    if (mon->getKillProcessState()) continue;
    if (!(bombX - AreaX < mon->x() && mon->x() < bombX + AreaX)) continue;
    if (isGun) {
      mon->onEffectCarShake(mon->x() > _hero->x() ? 1 : -1, isExplosionDamage);
      mon->onAttackedDamageEffect();
      mon->onDamageNumber(dam, true, false);
    } else {
      mon->onEffectCarShake(mon->x() > bombX ? 1 : -1, isExplosionDamage);
      mon->onDamageNumber(dam, false, isExplosionDamage);
    }
    mon->setHP(mon->getHP() - dam);
    if (mon->getHP() <= 0 && !mon->getAlive()) {
      const double x = mon->x();
      const int32_t maxHP = mon->_MAX_SUM_HP;
      scheduleExplosion(0.3, x, maxHP);
      // A kill by a blast raises the combo, which strengthens the blasts still to come, including
      // the one just scheduled, as the damage is worked out when it falls due.
      if (isExplosionDamage) setExplosionComboDamage(m_ExplosionComboCnt + 1);
      LevelMgr::_nKillCombo += 1;
      onKill(mon, true);
    }
  }
}

// Counts the kill and drops its reward. For area kills setAllDamage has already raised the kill
// combo, so only direct kills raise it here, and only while the combo state is on.
void MonsterMgr::onKill(const std::shared_ptr<Monster>& mon, bool area) {
  if (!area) {
    _hero->onMiniJump();
    mon->onAimPointVisible(false);
    LevelMgr::_nKillCnt += 1;
    if (LevelMgr::_bKillComboState) LevelMgr::_nKillCombo += 1;
  } else {
    LevelMgr::_nKillCnt += 1;
    _hero->onMiniJump();
    mon->onAimPointVisible(false);
  }
  const int32_t F = LevelMgr::g_startItemDoubleCoin;
  const int32_t t = mon->getMonType();
  const double x = mon->x(), y = mon->y();
  // Order matters: the boss flag is tested before the lucky car and the middle boss. Bosses
  // numbered 1000 or more pay 35 coins, other bosses 20, before the factor F.
  if (mon->_isBoss) {
    dropCoins((t >= 1000 ? 35 : 20) * F, x, y, false);
  } else if (t == Monster::_MONTYPE_LUCKY_CAR) {
    dropCoins(60 * F, x, y, false);
  } else if (mon->_isMiddleBoss) {
    if (rnd() < BIGCOIN_CREATE_PER * LevelMgr::g_eventDoubleCoin) {
      dropCoins(F, x, y, false, true);
    } else {
      dropCoins(5 * F, x, y, false);
    }
  } else {
    const int32_t X = LevelMgr::getAddCoinWhenGoldKey();
    // An area kill with the double coin bonus pays one more coin before the factor: with X = 1 and
    // F = 2 that is 6 instead of 4.
    dropCoins(((area && LevelMgr::g_isGetDoubleCoin) ? 2 + X : 1 + X) * F, x, y, false);
  }
}

void MonsterMgr::dropCoins(int32_t amount, double x, double y, bool pattern, bool big) {
  if (!createCoinBurst) return;
  // The coin pool ignores a burst larger than itself, so a big reward (the lucky car's doubled 120)
  // goes out in several bursts instead of vanishing.
  while (amount > 0) {
    // A reward of 120 goes out as 100 and then 20; zero or a negative amount drops nothing.
    const int32_t burst = std::min(amount, kCoinBurstMax);
    createCoinBurst(burst, x, y, 1, pattern, big);
    amount -= burst;
  }
}

// Keeps the manager's count and the LevelMgr copy equal; the blast damage reads the copy, so
// change both through here.
void MonsterMgr::setExplosionComboDamage(int32_t val) {
  m_ExplosionComboCnt = val;
  LevelMgr::g_BulletComboAddDamage = val;
}

// Queues the blast of a killed car. The generation changes when the pool is rebuilt or deleted,
// not when a single car is removed, so a blast still goes off after its own car has left the road.
void MonsterMgr::scheduleExplosion(double delay, double x, int32_t maxHP) {
  // A run that ends (or a pool rebuilt for the next run) before the call falls due must not see a
  // splash of a car it never had.
  const uint32_t generation = _poolGeneration;
  engine::Juggler::defaultJuggler()->delayedCall(delay, std::static_pointer_cast<MonsterMgr>(sharedFromThis()),
                                                 [this, generation, x, maxHP] {
                                                   if (generation == _poolGeneration && _pool)
                                                     onExplosionMonDamage(x, maxHP);
                                                 });
}

// Restarts grenade time and, in the tutorial only, picks the grenade sound up where it stopped. A
// NaN position means starting from the beginning. Sets that already held a channel all get the new
// one, so later control of the sound reaches what is really playing.
void MonsterMgr::onContinueTutorialGranade() {
  if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->start();
  if (LevelMgr::m_tutorialClearState != 0) return;
  if (const auto sound = Assets::getSound("enemyGranade")) {
    const double from = Assets::enenmyGranadeSoundStopPos;
    auto channel = sound->play(std::isnan(from) ? 0 : from);
    for (const auto& set : m_vecGranade)
      if (set && set->soundCh) set->soundCh = channel;
  }
}

// A blast deals 20 percent of the dead car's maximum HP plus 20 points per combo step, to cars
// within 100. With 500 HP and a combo of 2 that is 500 * 0.6 = 300, so a long chain can exceed the
// car's full HP.
void MonsterMgr::onExplosionMonDamage(double x, int32_t maxHP) {
  const auto dam = static_cast<int32_t>(maxHP * (0.2 + 0.2 * LevelMgr::g_BulletComboAddDamage));
  setAllDamage(x, dam, 100, false, true);
}

}  // namespace fw
