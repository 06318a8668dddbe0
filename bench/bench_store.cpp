// Cost of a full profile save in the local store: every key of a 20 KB store set, then a flush,
// as the game does after each change of goods. Reports the median, the 99th percentile and the
// largest single save over 10,000 saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"

#include "ScratchDataDir.h"

namespace {

constexpr int kSaves = 10000;
constexpr size_t kStoreBytes = 20 * 1024;

// A profile shaped like the game's: scalars, record arrays, per-stage arrays, dates and friend
// ids, padded with record arrays until the encoded values reach 20 KB. `round` varies every value.
struct Profile {
  std::vector<std::string> keys;
  std::vector<int> shape;  // element count of each key's records (0: scalar)
  size_t bytes = 0;

  Profile() {
    const std::pair<const char*, int> base[] = {
        {"g_curInviteCheckCnt", 0},
        {"g_haveAutoDrive", 0},
        {"g_KeyRemainTimeSec", 0},
        {"g_curCarID", 0},
        {"g_curMainDriverIdx", 0},
        {"g_curMainDriverID", 0},
        {"g_curAsistCharIdx", 0},
        {"g_curAsistCharID", 0},
        {"g_curPatID", 0},
        {"g_savePatID", 0},
        {"m_FristLoginState", 0},
        {"arrSubWeapon", 10},
        {"g_curSubLeftID", 0},
        {"g_curSubRightID", 0},
        {"arrCar", 15},
        {"arrDriver", 6},
        {"arrAssist", 7},
        {"arrPet", 30},
        {"pistolLv", 0},
        {"GranadeLv", 0},
        {"ShotgunLv", 0},
        {"MachinegunLv", 0},
        {"g_CurMonCreateLevel", 0},
        {"g_LastMonCreateLevel", 0},
        {"g_CurStageIdx", 0},
        {"g_CashMoney", 0},
        {"g_Diamond", 0},
        {"curCarItemID", 0},
        {"curCarIndex", 0},
        {"m_tutorialBuyOneChance", 0},
        {"g_lastKeyUseNum", 0},
        {"arrStageLock", 20},
        {"arrBankData", 20},
        {"arrGacha", 3},
    };
    for (const auto& [key, records] : base) {
      keys.push_back(key);
      shape.push_back(records);
    }
    for (int i = 0; bytes < kStoreBytes; ++i) {
      if (i == 0) measure(0);
      keys.push_back("extra" + std::to_string(i));
      shape.push_back(40);
      measure(1000000);
    }
  }

  void measure(int round) {
    auto store = engine::LocalStore::open("measure");
    write(store, round);
    bytes = 0;
    for (const auto& k : store.keys()) {
      bytes += k.size();
      const auto v = store.get(k);
      bytes += std::holds_alternative<int32_t>(*v) ? 4 : engine::encodeArray(*v).size();
    }
    store.clear();
  }

  void write(engine::LocalStore& store, int round) const {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (shape[i] == 0) {
        store.setInt(keys[i], round * 7 + static_cast<int>(i));
        continue;
      }
      engine::IntArrays records(static_cast<size_t>(shape[i]));
      for (size_t r = 0; r < records.size(); ++r)
        records[r] = {round + static_cast<int>(r), 100 + static_cast<int>(i), 12000 + round, round % 9, 3};
      store.setIntArrays(keys[i], std::move(records));
    }
    store.setDate("saveDateTime", engine::StoreDate(std::chrono::milliseconds(1718000000000LL + round)));
    store.setTextArray("g_vecInvitedListIdx", {"friend-" + std::to_string(round), "friend-b", "friend-c"});
  }
};

void report(benchmark::State& state, std::vector<double>& us) {
  // The log stays bounded by the background checkpoints.
  std::error_code ec;
  const auto wal = std::filesystem::file_size(engine::LocalStore::databasePath() + "-wal", ec);
  state.counters["wal_kb_at_end"] = ec ? 0.0 : static_cast<double>(wal) / 1024;
  for (const double limit : {1000.0, 2000.0, 4000.0})
    state.counters["over_" + std::to_string(static_cast<int>(limit / 1000)) + "ms"] =
        static_cast<double>(std::count_if(us.begin(), us.end(), [&](double v) { return v > limit; }));
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
}

// Every value changes on every save, so each row is rewritten. `perFrame` saves run back to back
// in each 60 Hz frame and the rest of the frame is idle, as in the game; 0 runs all of them back
// to back, which gives the background checkpoints no idle time to catch up in.
void fullSaves(benchmark::State& state, int perFrame) {
  ScratchDataDir scratch("store");
  const Profile profile;
  state.counters["store_bytes"] = static_cast<double>(profile.bytes);
  auto store = engine::LocalStore::open("localsavefennow");
  std::vector<double> us;
  us.reserve(kSaves);
  std::vector<double> flushUs;
  flushUs.reserve(kSaves);
  int round = 0;
  auto frameStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      profile.write(store, ++round);
      const auto t1 = std::chrono::steady_clock::now();
      store.flush();
      const auto t2 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
      flushUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      if (perFrame > 0 && round % perFrame == 0) {
        frameStart += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(frameStart);
      }
    }
  }
  std::sort(flushUs.begin(), flushUs.end());
  state.counters["flush_median_us"] = flushUs[flushUs.size() / 2];
  state.counters["flush_p99_us"] = flushUs[flushUs.size() * 99 / 100];
  report(state, us);
}

void BM_FullSave10PerFrame(benchmark::State& state) { fullSaves(state, 10); }
void BM_FullSaveBackToBack(benchmark::State& state) { fullSaves(state, 0); }

// The usual case: the whole profile is set again but only the coins and the saving time changed.
void BM_SaveAfterOneChange(benchmark::State& state) {
  ScratchDataDir scratch("store");
  const Profile profile;
  auto store = engine::LocalStore::open("localsavefennow");
  profile.write(store, 1);
  store.flush();
  std::vector<double> us;
  us.reserve(kSaves);
  int coins = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      profile.write(store, 1);
      store.setInt("g_CashMoney", ++coins);
      store.setDate("saveDateTime", engine::StoreDate(std::chrono::milliseconds(1718000000000LL + coins)));
      store.flush();
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  report(state, us);
}

// What the game pays when it goes to the background after a burst of saves.
void BM_CheckpointAfter100Saves(benchmark::State& state) {
  ScratchDataDir scratch("store");
  const Profile profile;
  auto store = engine::LocalStore::open("localsavefennow");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 100; ++i) {
      profile.write(store, ++round);
      store.flush();
    }
    state.ResumeTiming();
    engine::LocalStore::checkpoint();
  }
}

}  // namespace

BENCHMARK(BM_FullSave10PerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSaveBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneChange)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckpointAfter100Saves)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
