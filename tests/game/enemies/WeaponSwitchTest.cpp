// The weapon switch: each kind's gun, counts and pick-up icon, the icon's one second, and a kind
// outside the list.
#include "EnemyFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/GunMgr.h"

namespace fw {
namespace {

// Switches the hero's GunMgr from a known state to each weapon kind and checks the gun number, the
// missile and grenade counts and the pick-up icon. Every case begins with the shotgun and then the
// machine gun, so a kind that leaves the gun alone shows as 1. The icon's age comes from the
// engine clock, while the stage's frames give the car the chance to hide it, so both must be
// advanced.
struct WeaponCase {
  const char* name;
  int32_t kind;
  int32_t gun;       // LevelMgr::g_curGunNumber afterwards (the machine gun was picked up last)
  int32_t missiles;  // LevelMgr::g_MissileCnt afterwards (starting from 1)
  int32_t grenades;  // added to the grenade count
  std::shared_ptr<engine::Image> GunMgr::*icon;
};

class WeaponSwitch : public EnemyTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponSwitch, SetsTheGunAndCountsAndShowsItsIconForOneSecond) {
  const WeaponCase& k = GetParam();
  GunMgr& gun = *hero->getGunMgr();
  LevelMgr::setGun(GunMgr::E_GUN_SHOT);
  LevelMgr::g_MissileCnt = 1;
  LevelMgr::setGranadeCnt(1);
  const int32_t grenades = LevelMgr::g_GranadeCnt;
  gun.setWeapon(GunMgr::E_GUN_MACHINE);  // an icon less than a second old
  // The log is emptied after the set-up, so the count below belongs to the switch under test.
  engine::Log::clearRecent();

  gun.setWeapon(k.kind);
  EXPECT_EQ(LevelMgr::g_curGunNumber, k.gun);
  EXPECT_EQ(LevelMgr::g_MissileCnt, k.missiles);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, grenades + k.grenades);
  // A null icon equals none of the four members, so the normal gun's case requires all of them
  // hidden, the machine gun's young icon included.
  for (auto member : {&GunMgr::gun_machine, &GunMgr::gun_shot, &GunMgr::granade_normal, &GunMgr::gun_missile})
    EXPECT_EQ((gun.*member)->visible(), member == k.icon) << "only this pick-up's icon shows";
  EXPECT_EQ(engine::Log::countContaining("null weapon"), 0u);
  if (!k.icon) return;
  // The stage runs before the clock moves, so the sixtieth frame sees the icon 59 frames old,
  // about 983 ms. The two frames that follow bring it to 61, about 1017 ms.
  for (int i = 0; i < 60; ++i) {
    stage->advanceTime(kFrameMs / 1000);
    engine::Clock::instance().advance(kFrameMs);
  }
  EXPECT_TRUE((gun.*k.icon)->visible());
  for (int i = 0; i < 2; ++i) {
    stage->advanceTime(kFrameMs / 1000);
    engine::Clock::instance().advance(kFrameMs);
  }
  EXPECT_FALSE((gun.*k.icon)->visible()) << "hidden once more than 1000 ms have passed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WeaponSwitch,
    ::testing::Values(WeaponCase{"normal_hidesTheYoungIcon", GunMgr::E_GUN_NORMAL, 0, 1, 0, nullptr},
                      WeaponCase{"machine", GunMgr::E_GUN_MACHINE, 1, 1, 0, &GunMgr::gun_machine},
                      WeaponCase{"shotgun", GunMgr::E_GUN_SHOT, 2, 1, 0, &GunMgr::gun_shot},
                      WeaponCase{"grenade_keepsTheGun", GunMgr::E_GRANADE_NORMAL, 1, 1, 1, &GunMgr::granade_normal},
                      WeaponCase{"missile_loadsFour", GunMgr::E_GUN_MISSILE, 4, 4, 0, &GunMgr::gun_missile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AKindOutsideTheListChangesNothingButTheIcons) {
  GunMgr& gun = *hero->getGunMgr();
  LevelMgr::setGun(GunMgr::E_GUN_SHOT);
  gun.setWeapon(GunMgr::E_GUN_MACHINE);
  engine::Log::clearRecent();
  // Kind 7 has no weapon: the machine gun stays selected, yet its icon is hidden and one message
  // is logged.
  gun.setWeapon(7);
  EXPECT_EQ(LevelMgr::g_curGunNumber, GunMgr::E_GUN_MACHINE);
  EXPECT_FALSE(gun.gun_machine->visible());
  EXPECT_EQ(engine::Log::countContaining("null weapon"), 1u);
}

}  // namespace
}  // namespace fw
