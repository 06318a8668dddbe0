// Player missiles: the 70-step path, its blast strictly within 110 px, the damage by launcher, the
// tunnel that ends a flight without a blast, and a launch onto a missile still in flight.
#include "EnemyFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/HeroMissile.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {
namespace {

// Flies one HeroMissile on the fixture's stage and checks where it goes, what it damages and which
// sprites it leaves showing. A test launches it with create() and then steps update() by hand,
// directly or through fly(), so the manager's frame() plays no part. Steering and the tunnel reach
// the missile through globals, which a test sets just before an update and puts back after it. The
// tests that measure damage build the pool first, because their targets are taken from it.
class Missiles : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Assets::stageHCenter = 240;
    missile = std::make_shared<HeroMissile>();
    stage->addChild(missile);
    missile->init();
  }
  // Returns the number of updates until getCreateState() drops. The limit of 200 keeps an endless
  // flight from hanging the test; the count then differs from the expected 70.
  int fly() {
    int n = 0;
    while (missile->getCreateState() && n < 200) {
      missile->update();
      ++n;
    }
    return n;
  }
  std::shared_ptr<HeroMissile> missile;
};

TEST_F(Missiles, ThePathClimbsOutOfThePlayAreaAndEndsBelowItsStart) {
  // The table holds offsets per step and y grows downwards, so the smallest running sum is the
  // peak.
  int sum = 0, top = 0;
  for (int32_t v : HeroMissile::_arrHelicopterMissilePosY) {
    sum += v;
    top = std::min(top, sum);
  }
  EXPECT_EQ(top, -572);
  EXPECT_EQ(sum, 39);
  EXPECT_EQ(HeroMissile::_arrHelicopterMissilePosY[10], -24);
}

TEST_F(Missiles, TheBlastHitsEveryCarStrictlyWithin110PxAfterSeventyFrames) {
  buildPool({102});
  CarMgr::curSelectCar = CarMgr::vecCars.empty() ? nullptr : CarMgr::vecCars[0];
  ASSERT_TRUE(CarMgr::curSelectCar);
  CarMgr::curSelectCar->curCarLevel = 5;
  struct At {
    double dx;
    bool hit;
  };
  std::vector<std::pair<std::shared_ptr<Monster>, bool>> cars;
  for (const At k : {At{0, true}, At{109, true}, At{-109.5, true}, At{110, false}, At{-110, false}}) {
    const auto mon = spawnInAim(102);
    ASSERT_TRUE(mon);
    place(mon, 160 + k.dx);
    cars.emplace_back(mon, k.hit);
  }
  const int32_t hp = cars[0].first->getHP();
  missile->create(160, 200);
  EXPECT_EQ(fly(), 70);
  EXPECT_FALSE(missile->missile->visible());
  EXPECT_TRUE(missile->mvMissileBombBack->visible());
  EXPECT_FLOAT_EQ(missile->mvMissileBombBack->y(), 240 - 105);
  // At car level 5 the blast takes 20 + 3 * 5 = 35 HP.
  for (const auto& [mon, hit] : cars) EXPECT_EQ(mon->getHP(), hit ? hp - (20 + 3 * 5) : hp) << mon->x();
}

TEST_F(Missiles, ASubWeaponsMissileDealsItsPowerAndSteeringShiftsTheFlight) {
  buildPool({102});
  addItem(5005).subgunPower = 9;
  const int32_t power = SubWeaponMgr::getPower(5005);
  const auto mon = spawnInAim(102);
  place(mon, 210);
  const int32_t hp = mon->getHP();
  missile->create(210, 200, 5005);
  missile->update();
  // Steering shifts the missile against the car's move: 210 - 4 = 206. The distance is zeroed
  // after one update, or each later step of fly() would shift it again, away from the target
  // placed at 206.
  Assets::touchMoveDistGlobal = 4;  // the car moved 4 px right this frame
  missile->update();
  Assets::touchMoveDistGlobal = 0;
  EXPECT_FLOAT_EQ(missile->missile->x(), 206);
  place(mon, 206);
  fly();
  EXPECT_EQ(mon->getHP(), hp - power);
}

TEST_F(Missiles, TheTunnelEndsAFlightWithoutABlastAndABusyMissileRefusesALaunch) {
  missile->create(100, 200);
  missile->update();
  missile->create(300, 100);  // still in flight: the launch is lost
  EXPECT_FLOAT_EQ(missile->missile->x(), 100);
  LevelMgr::m_turnelIn = true;
  missile->update();
  LevelMgr::m_turnelIn = false;
  EXPECT_FALSE(missile->getCreateState());
  EXPECT_FALSE(missile->missile->visible());
  EXPECT_FALSE(missile->mvMissileBombBack->visible());
  EXPECT_TRUE(missile->MissileSmoke1[1]->visible()) << "one last climbing puff is left";
}

}  // namespace
}  // namespace fw
