// Cost of LocalSaveMgr::saveAllData with a full profile: every car, crew, pet and sub-weapon slot
// owned, 24 stages with their banks, locks and friend ids. Reports the median, the 99th percentile
// and the largest single save over 10,000 saves, after a single change of coins (the usual case)
// and after a change of every slot (a profile load or a server reply rewriting the lot).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Log.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

#include "ScratchDataDir.h"

namespace {

using namespace fw;

// Timed saves per benchmark iteration. With one iteration, the 99th percentile is element 9900 of
// the sorted times, leaving 99 slower samples above it.
constexpr int kSaves = 10000;
constexpr int kStages = 24;

// The managers of a long-played profile; `round` varies every slot value.
void fillProfile(int round) {
  // The slot loops write over entries that already exist, up to each container's size, and add
  // none, so the managers must have their slots before this runs.
  for (size_t i = 0; i < CarMgr::vecCars.size(); ++i) {
    Car1& car = *CarMgr::vecCars[i];
    car.carID = 100 + static_cast<int32_t>(i);
    car.carIdx = static_cast<int32_t>(i);
    // Wraps within 1 to 80, so neighbouring rounds always differ: for car 1, round 78 gives 80 and
    // round 79 gives 1.
    car.curCarLevel = 1 + (round + static_cast<int32_t>(i)) % 80;
    car.inLevelUpEXP = round * 3 + static_cast<int32_t>(i);
    car.nextCarLevelExp = 40 + round;
    car.enchant = (round + static_cast<int32_t>(i)) % 10;
  }
  for (size_t i = 0; i < DriverStatMgr::g_arrMainDriverCharID.size(); ++i)
    DriverStatMgr::g_arrMainDriverCharID[i] = {(round + static_cast<int32_t>(i)) % 10, static_cast<int32_t>(i),
                                               200 + static_cast<int32_t>(i), 0};
  for (size_t i = 0; i < DriverStatMgr::g_arrAssistDriverCharID.size(); ++i)
    DriverStatMgr::g_arrAssistDriverCharID[i] = {(round + static_cast<int32_t>(i)) % 10, static_cast<int32_t>(i),
                                                 300 + static_cast<int32_t>(i), 0};
  // Only the first value follows the round. The ids repeat every eleven slots, so slots 0 and 11
  // both hold 400.
  for (size_t i = 0; i < PatStatMgr::g_vecPetInvenID.size(); ++i)
    PatStatMgr::g_vecPetInvenID[i] = {(round + static_cast<int32_t>(i)) % 10, static_cast<int32_t>(i % 11),
                                      400 + static_cast<int32_t>(i % 11)};
  for (size_t i = 0; i < SubWeaponMgr::g_haveSubWeapon.size(); ++i)
    SubWeaponMgr::g_haveSubWeapon[i] = {(round + static_cast<int32_t>(i)) % 11, static_cast<int32_t>(i),
                                        5004 + static_cast<int32_t>(i % 7)};
  // Writes by plain index, so the three stage arrays need at least kStages entries by now;
  // setUpManagers sizes two of them, and g_arrStageLevel must already be that long.
  for (int s = 0; s < kStages; ++s) {
    StageMgr::g_stageAchievement[static_cast<size_t>(s)] = (round + s) % 4;
    StageMgr::g_stageGetDiamond[static_cast<size_t>(s)] = (round + s) % 2;
    StageMgr::g_arrStageLevel[static_cast<size_t>(s)] = 1 + (round + s) % 20;
    STRUCT_BANK_DATA& bank = StageMgr::dic_bankData[s];
    bank = {s, 100000 - round, 1 + s % 5, 10 + s % 5, 1};
  }
  for (const auto& lock : StageMgr::vec_stageLock) lock->isClear = round % 2;
  // Twenty equal ids, new each round. From round 5000 the number has five digits (10000 after
  // 9999), so each id grows by one character.
  FriendListMgr::g_vecInvitedListIdx.assign(20, "0101234" + std::to_string(5000 + round));
  gachaMgr::g_vecHaveGachaBox = {round % 7, round % 5, round % 3};
  CarMgr::curCommonCarData->price_CurLevel_PistolGun = round % 11;
  StageMgr::g_lastDiamondBankGetDate = 1718000000 + round;
}

// Puts the static managers into a known state. The order matters: fillProfile comes last because
// it indexes the stage arrays and walks the locks prepared here.
void setUpManagers() {
  engine::Log::setQuiet(true);
  LevelMgr::init();
  DriverStatMgr::init();
  SubWeaponMgr::init();
  CarMgr::init();
  gachaMgr::init();
  StageMgr::g_stageAchievement.assign(kStages, 0);
  StageMgr::g_stageGetDiamond.assign(kStages, 0);
  // Both lock containers are static and outlive a benchmark, so without clearing, the second one
  // would append 15 more locks to the vector.
  StageMgr::vec_stageLock.clear();
  StageMgr::dic_stageLock.clear();
  for (int s = 1; s <= 15; ++s) {
    auto lock = std::make_shared<STRUCT_STAGE_LOCK_TABLE>(STRUCT_STAGE_LOCK_TABLE{s, 10, 5000 * s, s % 3, 0});
    // The map and the vector share one lock object, so the isClear that fillProfile sets through
    // the vector shows in the map too.
    StageMgr::dic_stageLock[s] = lock;
    StageMgr::vec_stageLock.push_back(lock);
  }
  fillProfile(0);
}

// Sorts the caller's samples in place, then reads the percentiles by index, so it needs at least
// one sample. For 10,000 samples the median is element 5000, the upper of the two middle ones.
void report(benchmark::State& state, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000.0; }));
  state.counters["profile_keys"] = static_cast<double>(LocalSaveMgr::getDataSize());
}

void saves(benchmark::State& state, bool everySlot) {
  ScratchDataDir scratch("save");
  setUpManagers();
  // An untimed first save, so that the timed ones start from a profile already saved once.
  LocalSaveMgr::saveAllData();
  std::vector<double> us;
  us.reserve(kSaves);
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) {
      // Raised before use, so the first timed save has round 1 and differs from the round 0
      // profile saved above.
      ++round;
      if (everySlot) fillProfile(round);
      LevelMgr::g_CashMoney = round;
      // The clock starts after the profile is changed, so the samples hold the save alone. The
      // library's own time for the iteration also includes the refilling.
      const auto t0 = std::chrono::steady_clock::now();
      LocalSaveMgr::saveAllData();
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  report(state, us);
}

void BM_SaveAllDataAfterCoins(benchmark::State& state) { saves(state, false); }
void BM_SaveAllDataEverySlotChanged(benchmark::State& state) { saves(state, true); }

}  // namespace

// One iteration already makes kSaves saves; the time shown is for the whole loop, and the cost of
// a single save is in the counters.
BENCHMARK(BM_SaveAllDataAfterCoins)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAllDataEverySlotChanged)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
