#include "LocalSaveMgr.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "RestoredValues.h"
#include "StageMgr.h"
#include "engine/platform/Runtime.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw {

using engine::IntArray;
using engine::IntArrays;
using engine::LocalStore;
using engine::StoreDate;

namespace {

constexpr int32_t kMaxSlotKeys = 5;
constexpr int32_t kSavedBanks = 20;
constexpr int32_t kSavedStageLevels = 20;
constexpr int32_t kMaxStreakDay = 3;

// The values each saved record holds: [enchant, idx, id] a sub-weapon, [carIdx, carID,
// inLevelUpEXP, curCarLevel, nextCarLevelExp, enchant] a car, [id, enchant, idx] a driver or
// assistant, [id, idx, enchant] a pet, [coin, diamond, inviteCnt, isClear, stage] a stage lock,
// [bankNumber, coinLoadage, level, maxlevel] a bank.
constexpr size_t kSubWeaponWidth = 3;
constexpr size_t kCarWidth = 6;
constexpr size_t kCrewWidth = 3;
constexpr size_t kPetWidth = 3;
constexpr size_t kLockWidth = 5;
constexpr size_t kBankWidth = 4;

// ---- Typed reads that say so when a stored value has the wrong type ----

// A store never written, or wiped, leaves its fields at their defaults.
bool written(const LocalStore& s) {
  if (s.size() != 0) return true;
  log("store \"" + s.name() + "\" is empty: its fields keep their defaults");
  return false;
}

// A stored value the load cannot take is kept aside with the whole store before a save writes
// over it.
void notLoaded(const LocalStore& s, std::string_view key, const std::string& why) {
  log("store \"" + s.name() + "\": " + std::string(key) + " " + why + "; it is not loaded");
  s.keepAside(key, why);
}

template <class T>
std::optional<T> read(const LocalStore& s, std::string_view key) {
  const auto v = s.get(key);
  if (!v) return std::nullopt;
  if (std::holds_alternative<T>(*v)) return std::get<T>(*v);
  notLoaded(s, key,
            std::string("holds ") + engine::storeTypeName(engine::storeTypeOf(*v)) + " instead of " +
                engine::storeTypeName(engine::storeTypeOf(engine::StoreValue(T{}))));
  return std::nullopt;
}

// Copies a present value of the right type into `field`; anything else leaves the field as it is.
template <class T>
bool take(const LocalStore& s, std::string_view key, T& field) {
  if (auto v = read<T>(s, key)) {
    field = std::move(*v);
    return true;
  }
  return false;
}

// A real field that older saves may hold as a whole number.
bool takeNumber(const LocalStore& s, std::string_view key, double& field) {
  const auto v = s.get(key);
  if (v && std::holds_alternative<int32_t>(*v)) {
    field = std::get<int32_t>(*v);
    return true;
  }
  return take(s, key, field);
}

// The checks of the profile load under way (null outside it).
RestoredValues* g_loadChecks = nullptr;

// Runs `check` with the profile load's checks, or with checks of its own, reported at once, when
// a key of store `s` is loaded alone.
template <class F>
void withChecks(const LocalStore& s, F&& check) {
  if (g_loadChecks) {
    check(*g_loadChecks);
    return;
  }
  RestoredValues own("store \"" + s.name() + "\"");
  check(own);
  own.report();
}

// A whole number of any size: an integer, or a real number that the store may hold for one too
// large for an integer (cut to its whole part). Anything else is logged by read() and not loaded.
std::optional<int64_t> readWhole(const LocalStore& s, std::string_view key) {
  const auto v = s.get(key);
  if (v && std::holds_alternative<double>(*v)) {
    const double d = std::get<double>(*v);
    if (!std::isnan(d)) return static_cast<int64_t>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
  }
  return read<int32_t>(s, key);
}

// Element j of a saved record array when it exists and holds at least `width` values. A shorter
// element counts as missing (with a log line), like one beyond the array's end.
const IntArray* element(const LocalStore& s, std::string_view key, const IntArrays& saved, size_t j, size_t width) {
  if (j >= saved.size()) return nullptr;
  if (saved[j].size() < width) {
    notLoaded(s, key,
              "entry " + std::to_string(j) + " holds " + std::to_string(saved[j].size()) + " values instead of " +
                  std::to_string(width));
    return nullptr;
  }
  return &saved[j];
}

StoreDate dateOf(std::time_t t) { return StoreDate(std::chrono::milliseconds(static_cast<int64_t>(t) * 1000)); }

std::time_t timeOf(StoreDate d) {
  return static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(d.time_since_epoch()).count());
}

// Days since the epoch of the local calendar date of `d`.
int64_t localDayNumber(StoreDate d) {
  const std::tm t = engine::localTimeOf(d);
  const std::chrono::year_month_day ymd{std::chrono::year(t.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(t.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(t.tm_mday))};
  return std::chrono::sys_days(ymd).time_since_epoch().count();
}

template <class Slot>
const Slot& slotOr(const std::vector<Slot>& v, size_t i) {
  static const Slot empty{};
  return i < v.size() ? v[i] : empty;
}

// ---- Profile parts ----

IntArrays subWeaponRecords() {
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON); ++i) {
    const auto& s = slotOr(SubWeaponMgr::g_haveSubWeapon, i);
    out.push_back({s.enchant, s.idx, s.id});
  }
  return out;
}

IntArrays carRecords() {
  IntArrays out;
  const Car1 none;
  for (size_t i = 0; i < static_cast<size_t>(CarMgr::MAX_CAR_CNT); ++i) {
    const Car1& c = i < CarMgr::vecCars.size() && CarMgr::vecCars[i] ? *CarMgr::vecCars[i] : none;
    out.push_back({c.carIdx, c.carID, c.inLevelUpEXP, c.curCarLevel, c.nextCarLevelExp, c.enchant});
  }
  return out;
}

IntArrays driverRecords(const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t count) {
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const auto& s = slotOr(slots, i);
    out.push_back({s.id, s.enchant, s.idx});
  }
  return out;
}

IntArrays petRecords() {
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(PatStatMgr::MAX_PET_POOL); ++i) {
    const auto& s = slotOr(PatStatMgr::g_vecPetInvenID, i);
    out.push_back({s.id, s.idx, s.enchant});
  }
  return out;
}

IntArrays lockRecords() {
  IntArrays out;
  for (const auto& l : StageMgr::vec_stageLock)
    out.push_back({l->coin, l->diamond, l->inviteCnt, l->isClear, l->stage});
  return out;
}

IntArrays bankRecords() {
  IntArrays out;
  for (int32_t j = 0; j < kSavedBanks; ++j) {
    const auto it = StageMgr::dic_bankData.find(j);
    if (it == StageMgr::dic_bankData.end()) {
      // A table without this bank still keeps the array's positions.
      out.push_back({j, 0, 0, 0});
    } else {
      const STRUCT_BANK_DATA& b = it->second;
      out.push_back({b.bankNumber, b.coinLoadage, b.level, b.maxlevel});
    }
  }
  return out;
}

IntArray stageLevels() {
  return IntArray(StageMgr::g_arrStageLevel.begin(), StageMgr::g_arrStageLevel.begin() + kSavedStageLevels);
}

const CommonChar& commonForSave() {
  static const CommonChar none;
  return CarMgr::curCommonCarData ? *CarMgr::curCommonCarData : none;
}

std::string slotName(std::string_view key, size_t i) { return std::string(key) + " slot " + std::to_string(i); }

// Sub-weapons: a held slot must name a sub-weapon of the catalogue (else it stays as it was) and
// its enchant is one an upgrade can reach. An empty slot keeps what it holds.
void loadSubWeapons(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON) && i < SubWeaponMgr::g_haveSubWeapon.size();
       ++i) {
    const IntArray* e = element(s, key, *saved, i, kSubWeaponWidth);
    if (!e) break;
    auto& slot = SubWeaponMgr::g_haveSubWeapon[i];
    const int32_t id = (*e)[2];
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = slotName(key, i);
      if (id != 0 && check.id(what + " id", id, gachaMgr::subWeapon, slot.id) != id) return;
      slot.id = id;
      slot.enchant = id == 0 ? (*e)[0] : check(what + " enchant", (*e)[0], 0, SubWeaponMgr::MAX_ENCHANT);
      slot.idx = (*e)[1];  // read by nothing
    });
  }
}

void loadCars(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(CarMgr::MAX_CAR_CNT) && i < CarMgr::vecCars.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, kCarWidth);
    if (!e) break;
    if (!CarMgr::vecCars[i]) continue;
    Car1& car = *CarMgr::vecCars[i];
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = "car slot " + std::to_string(i);
      const auto kept = check.car(what, {(*e)[1], (*e)[3], (*e)[2], (*e)[4]}, car.carID);
      // A held car's model is its catalogue record's; an empty slot keeps what it holds.
      car.carIdx = kept.id == 0 ? (*e)[0] : check.catalogueIdx(what + " model", (*e)[0], kept.id);
      car.carID = kept.id;
      car.inLevelUpEXP = kept.exp;
      car.curCarLevel = kept.level;
      car.nextCarLevelExp = kept.expNeeded;
      car.enchant = kept.id == 0 ? (*e)[5] : check("car enchant", (*e)[5], 0, CarMgr::MAX_ITEM_ENCHANT_LV);
    });
  }
}

// Drivers and assistants: each saved slot is copied; the slot holding the current id becomes
// the current slot (the last such slot wins). A held slot must name a crew member of the
// inventory's kind (else it stays as it was); its index is its slot's number.
void loadCrew(const LocalStore& s, std::string_view key, std::vector<STRUCT_DRIVER_STAT>& slots, int32_t count,
              int32_t kind, int32_t currentId, int32_t& currentIdx) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(count) && i < slots.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, kCrewWidth);
    if (!e) continue;
    const int32_t id = (*e)[0];
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = slotName(key, i);
      if (id != 0 && check.id(what + " id", id, kind, slots[i].id) != id) return;
      slots[i].id = id;
      slots[i].enchant =
          id == 0 ? (*e)[1] : check(std::string(key) + " enchant", (*e)[1], 0, CarMgr::MAX_ITEM_ENCHANT_LV);
      slots[i].idx =
          id == 0 ? (*e)[2] : check(what + " idx", (*e)[2], static_cast<int32_t>(i), static_cast<int32_t>(i));
    });
    if (slots[i].id == currentId) currentIdx = static_cast<int32_t>(i);
  }
}

// Pets: one pet id fills at most two slots of the live inventory; a pet the catalogue does not
// know leaves its slot as it was, and a held pet's index is its pet number.
void loadPets(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = 0; i < static_cast<size_t>(PatStatMgr::MAX_PET_POOL) && i < slots.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, kPetWidth);
    if (!e || (*e)[0] == 0) continue;
    const int32_t id = (*e)[0];
    const auto held = std::count_if(slots.begin(), slots.end(), [id](const STRUCT_PAT_STAT& p) { return p.id == id; });
    if (held >= 2) continue;
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = slotName(key, i);
      if (check.id(what + " id", id, gachaMgr::pet, slots[i].id) != id) return;
      slots[i].id = id;
      slots[i].idx = check.catalogueIdx(what + " idx", (*e)[1], id);
      // 400 is the empty pet of the first slot, which holds no level.
      slots[i].enchant = id == 400 ? (*e)[2] : check("pet enchant", (*e)[2], 0, PatStatMgr::MAX_PET_LEVEL);
    });
  }
}

// A per-stage list of values within [lo, hi]: entries beyond the saved array's length load as 0.
void loadStageList(const LocalStore& s, std::string_view key, std::vector<int32_t>& live, int32_t lo, int32_t hi) {
  const auto saved = read<IntArray>(s, key);
  if (!saved) return;
  withChecks(s, [&](RestoredValues& check) {
    for (size_t i = 0; i < live.size(); ++i)
      live[i] = i < saved->size() ? check(std::string(key) + " " + std::to_string(i), (*saved)[i], lo, hi) : 0;
  });
}

void loadStageLocks(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t j = 0; j < StageMgr::vec_stageLock.size(); ++j) {
    const IntArray* e = element(s, key, *saved, j, kLockWidth);
    if (!e) continue;
    const auto& lock = StageMgr::vec_stageLock[j];
    const int32_t tableStage = lock->stage;
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = "stage lock " + std::to_string(j);
      lock->coin = check(what + " coin", (*e)[0], 0, INT32_MAX);
      lock->diamond = check(what + " diamond", (*e)[1], 0, INT32_MAX);
      lock->inviteCnt = check(what + " invitations", (*e)[2], 0, INT32_MAX);
      lock->isClear = check(what + " open", (*e)[3], 0, 1);
      // A stage the map does not have leaves the lock on its own stage.
      const int32_t stage = (*e)[4];
      if (stage >= 0 && stage <= StageMgr::g_LastStage) {
        lock->stage = stage;
      } else {
        lock->stage = check.among(what + " stage", stage, {}, tableStage);
      }
    });
    if (lock->stage != tableStage) {
      // A save from another table: the record now answers for its saved stage.
      if (auto it = StageMgr::dic_stageLock.find(tableStage); it != StageMgr::dic_stageLock.end() && it->second == lock)
        StageMgr::dic_stageLock.erase(it);
      StageMgr::dic_stageLock[lock->stage] = lock;
    }
  }
}

// Banks: the coins left, like the wallet, at least 0; the cap at most the bank table's (a stage
// level beyond it is none the game can reach) and the start level within the cap.
void loadBanks(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t j = 0; j < saved->size(); ++j) {
    const IntArray* e = element(s, key, *saved, j, kBankWidth);
    if (!e) continue;
    const auto it = StageMgr::dic_bankData.find(static_cast<int32_t>(j));
    if (it == StageMgr::dic_bankData.end()) {
      notLoaded(s, key, "entry " + std::to_string(j) + " has no bank in the table");
      continue;
    }
    STRUCT_BANK_DATA& bank = it->second;
    withChecks(s, [&](RestoredValues& check) {
      const std::string what = "bank " + std::to_string(j);
      bank.bankNumber = check(what + " number", (*e)[0], static_cast<int32_t>(j), static_cast<int32_t>(j));
      bank.coinLoadage = check(what + " coins", (*e)[1], 0, INT32_MAX);
      bank.maxlevel = check(what + " level cap", (*e)[3], 0, StageMgr::tableMaxLevel(static_cast<int32_t>(j)));
      bank.level = check(what + " start level", (*e)[2], 0, bank.maxlevel);
      // The stage's level stays within the cap, whether its own key is stored or not.
      if (j < StageMgr::g_arrStageLevel.size() && static_cast<int32_t>(j) != StageMgr::EVENT_STAGE_NUM)
        StageMgr::g_arrStageLevel[j] =
            check("stage " + std::to_string(j) + " level", StageMgr::g_arrStageLevel[j], 0, bank.maxlevel);
    });
  }
}

// Stage levels within their bank's cap (after the banks are loaded); the endless stage's is 0.
void loadStageLevels(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArray>(s, key);
  if (!saved) return;
  withChecks(s, [&](RestoredValues& check) {
    for (size_t j = 0; j < saved->size() && j < StageMgr::g_arrStageLevel.size(); ++j) {
      if (static_cast<int32_t>(j) == StageMgr::EVENT_STAGE_NUM) {
        StageMgr::g_arrStageLevel[j] = StageMgr::EVENT_STAGE_NUM_LEVEL;
        continue;
      }
      const auto bank = StageMgr::dic_bankData.find(static_cast<int32_t>(j));
      const int32_t cap = bank == StageMgr::dic_bankData.end() ? 0 : bank->second.maxlevel;
      StageMgr::g_arrStageLevel[j] = check("stage " + std::to_string(j) + " level", (*saved)[j], 0, cap);
    }
  });
}

// ---- Keys and fields ----

using SavedKey = LocalSaveMgr::SavedKey;
using engine::StoreValue;

// A key that holds one field as it is.
template <class T>
SavedKey plain(std::string_view key, T& field) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field](const LocalStore& s, std::string_view k) { take(s, k, field); }, nullptr,
          engine::storeTypeOf(StoreValue(T{}))};
}

// A key written and never read back.
SavedKey writeOnly(std::string_view key, engine::StoreType type, std::function<std::optional<StoreValue>()> save) {
  return {key, std::move(save), nullptr, nullptr, type};
}

// A key whose value is built from and put back into several fields.
SavedKey records(std::string_view key, engine::StoreType type, std::function<StoreValue()> build,
                 std::function<void(const LocalStore&, std::string_view)> load) {
  return {key, [build = std::move(build)] { return std::optional<StoreValue>(build()); }, std::move(load), nullptr,
          type};
}

SavedKey then(SavedKey k, std::function<void()> step) {
  k.thenLoad = std::move(step);
  return k;
}

// A number held in [lo, hi], as the server's player record holds it.
SavedKey ranged(std::string_view key, int32_t& field, int32_t lo, int32_t hi) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field, lo, hi](const LocalStore& s, std::string_view k) {
            if (const auto v = readWhole(s, k))
              withChecks(s, [&](RestoredValues& check) { field = check(k, *v, lo, hi); });
          },
          nullptr};
}

// An id of a catalogue item of `kind`: one that names none keeps the field's value.
void takeId(const LocalStore& s, std::string_view key, int64_t id, int32_t kind, int32_t& field) {
  withChecks(s, [&](RestoredValues& check) { field = check.id(key, id, kind, field); });
}

// An id of a catalogue item of `kind`, or 0 for none.
SavedKey idOrNone(std::string_view key, int32_t& field, int32_t kind) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field, kind](const LocalStore& s, std::string_view k) {
            if (const auto v = readWhole(s, k))
              withChecks(s, [&](RestoredValues& check) { field = check.idOrNone(k, *v, kind, field); });
          },
          nullptr};
}

// A car key's value: anything but a key keeps the field.
SavedKey keyValue(std::string_view key, int32_t& field) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field](const LocalStore& s, std::string_view k) {
            if (const auto v = readWhole(s, k))
              withChecks(s, [&](RestoredValues& check) { field = check.keySlot(k, *v, field); });
          },
          nullptr};
}

// The crew id of load step 5: a stored id of at most 0, or none, gives the starter; so does one
// that names nothing when the field holds no crew member yet (a fresh start holds 0).
SavedKey crewId(std::string_view key, int32_t& field, int32_t starter, int32_t kind) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field, starter, kind](const LocalStore& s, std::string_view k) {
            const auto v = readWhole(s, k);
            if (v && *v > 0) {
              if (!StageMgr::getItemInfo(field) || gachaMgr::getItemType(field) != kind) field = starter;
              takeId(s, k, *v, kind, field);
            } else {
              field = starter;
            }
          },
          nullptr};
}

// A gun level of the shared car record (a roster without one saves the record's start values).
SavedKey gunLevel(std::string_view key, int32_t CommonChar::*level) {
  return {key, [level] { return std::optional<StoreValue>(commonForSave().*level); },
          [level](const LocalStore& s, std::string_view k) {
            const auto v = readWhole(s, k);
            if (!v || !CarMgr::curCommonCarData) return;
            withChecks(s, [&](RestoredValues& check) {
              (*CarMgr::curCommonCarData).*level = check(k, *v, 0, CommonChar::MAX_GUN_STAT);
            });
          },
          nullptr};
}

// A per-stage list of values within [lo, hi].
SavedKey stageList(std::string_view key, std::vector<int32_t>& live, int32_t lo, int32_t hi) {
  return records(
      key, engine::StoreType::IntArray, [&live] { return StoreValue(live); },
      [&live, lo, hi](const LocalStore& s, std::string_view k) { loadStageList(s, k, live, lo, hi); });
}

SavedKey date(std::string_view key, std::time_t& field) {
  return {key, [&field] { return std::optional<StoreValue>(dateOf(field)); },
          [&field](const LocalStore& s, std::string_view k) {
            if (const auto d = read<StoreDate>(s, k)) field = timeOf(*d);
          },
          nullptr, engine::StoreType::Date};
}

// The moment of saving, kept in LocalSaveMgr::saveDateTime too.
std::optional<StoreValue> stampSaveTime() {
  LocalSaveMgr::saveDateTime = LocalSaveMgr::now();
  return StoreValue(LocalSaveMgr::saveDateTime);
}

constexpr std::string_view kFirstLoginKey = "m_FristLoginState";
constexpr std::string_view kSaveDateTimeKey = "saveDateTime";
constexpr std::string_view kLastKeyUseNumKey = "g_lastKeyUseNum";
constexpr std::string_view kKeyRemainKey = "g_KeyRemainTimeSec";
constexpr std::string_view kCurDateKey = "g_curDate";
constexpr std::string_view kLocaleKey = "g_strGlobalLocale";
constexpr std::string_view kExistKey = "exist";

// "localsavefennow", as saveAllData writes it. The load reads it in this order, with the key
// store's slots after the first-login state and its offline credit after the stage locks.
const std::vector<SavedKey>& profileKeys() {
  static const std::vector<SavedKey> keys = {
      ranged("g_curInviteCheckCnt", InviteWindow::g_curInviteCheckCnt, 0, INT32_MAX),
      ranged("g_haveAutoDrive", DriverStatMgr::g_haveAutoDrive, 0, 1),
      plain("g_isAutoPlay", LevelMgr::g_isAutoPlay),
      // A charged key sets the countdown to -300; it climbs from there.
      ranged(kKeyRemainKey, LevelMgr::g_KeyRemainTimeSec, -LevelMgr::KEY_CHARGE_TIME_MS, INT32_MAX),
      {"g_curCarID", [] { return std::optional<StoreValue>(CarMgr::g_curCarID); },
       [](const LocalStore& s, std::string_view k) {
         if (const auto car = readWhole(s, k)) takeId(s, k, *car, gachaMgr::car, CarMgr::g_curCarID);
       },
       nullptr},
      ranged("g_curMainDriverIdx", LevelMgr::g_curMainDriverIdx, 0, DriverStatMgr::MAX_MAIN_DRIVER_POOL - 1),
      crewId("g_curMainDriverID", LevelMgr::g_curMainDriverID, 200, gachaMgr::driver),
      ranged("g_curAsistCharIdx", LevelMgr::g_curAsistCharIdx, 0, DriverStatMgr::MAX_ASSIST_DRIVER_POOL - 1),
      crewId("g_curAsistCharID", LevelMgr::g_curAsistCharID, 300, gachaMgr::assist),
      {"g_curPatID", [] { return std::optional<StoreValue>(PatStatMgr::g_curPatID); },
       [](const LocalStore& s, std::string_view k) {
         if (const auto pet = readWhole(s, k)) {
           takeId(s, k, *pet, gachaMgr::pet, PatStatMgr::g_curPatID);
         } else {
           PatStatMgr::g_curPatID = 400;
         }
       },
       nullptr},
      idOrNone("g_savePatID", PatStatMgr::g_savePatID, gachaMgr::pet),
      then(ranged(kFirstLoginKey, LevelMgr::m_FristLoginState, 0, 1), [] { LocalSaveMgr::loadKeyData(); }),
      records("arrSubWeapon", engine::StoreType::IntArrays, subWeaponRecords, loadSubWeapons),
      idOrNone("g_curSubLeftID", SubWeaponMgr::g_curSubLeftID, gachaMgr::subWeapon),
      idOrNone("g_curSubRightID", SubWeaponMgr::g_curSubRightID, gachaMgr::subWeapon),
      records("arrCar", engine::StoreType::IntArrays, carRecords, loadCars),
      records(
          "arrDriver", engine::StoreType::IntArrays,
          [] {
            return StoreValue(driverRecords(DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL));
          },
          [](const LocalStore& s, std::string_view k) {
            loadCrew(s, k, DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL, gachaMgr::driver,
                     LevelMgr::g_curMainDriverID, LevelMgr::g_curMainDriverIdx);
          }),
      records(
          "arrAssist", engine::StoreType::IntArrays,
          [] {
            return StoreValue(
                driverRecords(DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL));
          },
          [](const LocalStore& s, std::string_view k) {
            loadCrew(s, k, DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL,
                     gachaMgr::assist, LevelMgr::g_curAsistCharID, LevelMgr::g_curAsistCharIdx);
          }),
      records("arrPet", engine::StoreType::IntArrays, petRecords, loadPets),
      gunLevel("pistolLv", &CommonChar::price_CurLevel_PistolGun),
      gunLevel("GranadeLv", &CommonChar::price_CurLevel_Granade),
      gunLevel("ShotgunLv", &CommonChar::price_CurLevel_ShotGun),
      gunLevel("MachinegunLv", &CommonChar::price_CurLevel_MachineGun),
      // The wave counter: stage s runs s*10 to s*10+9, the endless stage 160 to 239.
      ranged("g_CurMonCreateLevel", StageMgr::g_CurMonCreateLevel, 0, StageMgr::EVENT_STAGE_NUM_LOAD - 1),
      // The current stage may be the endless one; the frontier stops one past the last bank stage.
      ranged("g_LastMonCreateLevel", StageMgr::g_LastMonCreateLevel, 0, StageMgr::g_LastStage + 1),
      ranged("g_CurStageIdx", StageMgr::g_CurStageIdx, 0, std::max(StageMgr::g_LastStage, StageMgr::EVENT_STAGE_NUM)),
      ranged("g_CashMoney", LevelMgr::g_CashMoney, 0, INT32_MAX),
      ranged("g_Diamond", LevelMgr::g_Diamond, 0, INT32_MAX),
      // The current car again; a stored 0 gives the starter car, an absent key leaves g_curCarID.
      {"curCarItemID", [] { return std::optional<StoreValue>(CarMgr::g_curCarID); },
       [](const LocalStore& s, std::string_view k) {
         const auto car = readWhole(s, k);
         if (car && *car == 0) {
           CarMgr::g_curCarID = 100;
         } else if (car) {
           takeId(s, k, *car, gachaMgr::car, CarMgr::g_curCarID);
         }
       },
       nullptr},
      ranged("curCarIndex", CarMgr::curCarIndex, 0, CarMgr::MAX_CAR_CNT - 1),
      ranged("m_tutorialBuyOneChance", LevelMgr::m_tutorialBuyOneChance, 0, 2),
      stageList("g_stageAchievement", StageMgr::g_stageAchievement, 0, 3),
      stageList("g_stageGetDiamond", StageMgr::g_stageGetDiamond, 0, 1),
      stageList("arrGacha", gachaMgr::g_vecHaveGachaBox, 0, INT32_MAX),
      // The key store's copies of these two are the ones read back.
      writeOnly(kSaveDateTimeKey, engine::StoreType::Date, stampSaveTime),
      writeOnly(kLastKeyUseNumKey, engine::StoreType::Int,
                [] { return std::optional<StoreValue>(LevelMgr::g_lastKeyUseNum); }),
      then(records("arrStageLock", engine::StoreType::IntArrays, lockRecords, loadStageLocks),
           [] { LocalSaveMgr::loadKeyTime(); }),
      records(
          "g_vecInvitedListIdx", engine::StoreType::TextArray,
          [] { return StoreValue(FriendListMgr::g_vecInvitedListIdx); },
          [](const LocalStore& s, std::string_view k) {
            if (const auto ids = read<engine::TextArray>(s, k))
              FriendListMgr::g_vecInvitedListIdx.insert(FriendListMgr::g_vecInvitedListIdx.end(), ids->begin(),
                                                        ids->end());
          }),
      records("arrBankData", engine::StoreType::IntArrays, bankRecords, loadBanks),
      then(records("arrStageLevel", engine::StoreType::IntArray, stageLevels, loadStageLevels),
           [] {
             StageMgr::g_curDiamondBankStage =
                 engine::num::toInt(engine::Random::instance().next() * StageMgr::g_LastMonCreateLevel);
           }),
      // Nothing is stored for a date never set.
      {"g_lastDiamondBankGetDate",
       []() -> std::optional<StoreValue> {
         if (!StageMgr::g_lastDiamondBankGetDate) return std::nullopt;
         return StoreValue(dateOf(*StageMgr::g_lastDiamondBankGetDate));
       },
       [](const LocalStore& s, std::string_view k) {
         if (const auto won = read<StoreDate>(s, k)) {
           StageMgr::g_lastDiamondBankGetDate = timeOf(*won);
           StageMgr::g_isDiamondBankStage =
               engine::Clock::instance().localTime().tm_mday != engine::localTimeOf(*won).tm_mday;
         }
       },
       nullptr, engine::StoreType::Date},
  };
  return keys;
}

// The bank charge time shares the profile store; only its own save writes it.
const std::vector<SavedKey>& bankChargeKeys() {
  static const std::vector<SavedKey> keys = {date("g_lastChargeBankLoadage", StageMgr::g_lastChargeBankLoadage)};
  return keys;
}

// "localsaveKey": the slots and counts (saveKeyData) ...
const std::vector<SavedKey>& keySlotKeys() {
  static const std::vector<SavedKey> keys = {
      records(
          "g_vecCarKey", engine::StoreType::IntArray, [] { return StoreValue(LevelMgr::g_vecCarKey); },
          [](const LocalStore& s, std::string_view k) {
            const auto slots = read<IntArray>(s, k);
            if (!slots) return;
            withChecks(s, [&](RestoredValues& check) {
              for (size_t i = 0; i < slots->size() && i < LevelMgr::g_vecCarKey.size(); ++i)
                LevelMgr::g_vecCarKey[i] = check.keySlot(slotName(k, i), (*slots)[i], LevelMgr::g_vecCarKey[i]);
            });
          }),
      ranged("g_extraKeyCnt", LevelMgr::g_extraKeyCnt, 0, INT32_MAX),
      ranged("g_basicKeyPlayCnt", LevelMgr::g_basicKeyPlayCnt, 0, LevelMgr::MAX_TIME_GAME_TICKET_CNT),
      keyValue(kLastKeyUseNumKey, LevelMgr::g_lastKeyUseNum),
  };
  return keys;
}

// ... and its clock (saveKeyTime), which the offline credit measures from: the countdown is read
// back from here, beside the moment it was saved at, so a restart goes on where it stood.
const std::vector<SavedKey>& keyTimeKeys() {
  static const std::vector<SavedKey> keys = {
      writeOnly(kSaveDateTimeKey, engine::StoreType::Date, stampSaveTime),
      writeOnly(kKeyRemainKey, engine::StoreType::Int,
                [] { return std::optional<StoreValue>(LevelMgr::g_KeyRemainTimeSec); }),
  };
  return keys;
}

const std::vector<SavedKey>& qidKeys() {
  static const std::vector<SavedKey> keys = {
      {"QID", [] { return std::optional<StoreValue>(Assets::QID); },
       [](const LocalStore& s, std::string_view k) {
         if (take(s, k, Assets::QID)) LevelMgr::g_UDID = Assets::QID;
       },
       nullptr, engine::StoreType::Text},
      plain("g_isSaveGuestPlay", LevelMgr::g_isSaveGuestPlay),
      plain("g_MyProfilename", FriendListMgr::g_MyProfile.name),
      plain("g_guestUDID", LevelMgr::g_guestUDID),
      ranged("g_loginPlatform", Assets::g_loginPlatform, 0, 2),
  };
  return keys;
}

// "curDate" as saveCurDate writes it; the date itself is written by the streak rule alone.
const std::vector<SavedKey>& streakKeys() {
  static const std::vector<SavedKey> keys = {
      ranged("g_noticeKind2", Assets::g_noticeKind2, 0, kMaxStreakDay),
      plain("g_checkTodayReward", Assets::g_checkTodayReward),
  };
  return keys;
}

const std::vector<SavedKey>& soundKeys() {
  static const std::vector<SavedKey> keys = {
      plain("mute", Assets::mute),
      plain("pushNotice", Assets::pushNotice),
      // Older saves may hold the day as a whole number.
      {"pushDate", [] { return std::optional<StoreValue>(Assets::pushDate); },
       [](const LocalStore& s, std::string_view k) {
         // A day of the month.
         if (takeNumber(s, k, Assets::pushDate))
           withChecks(s, [&](RestoredValues& check) { Assets::pushDate = check.real(k, Assets::pushDate, 0, 31); });
       },
       nullptr, engine::StoreType::Real},
  };
  return keys;
}

const std::vector<SavedKey>& localeKeys() {
  static const std::vector<SavedKey> keys = {plain(kLocaleKey, Assets::g_strGlobalLocale)};
  return keys;
}

const std::vector<SavedKey>& infiniteRankKeys() {
  static const std::vector<SavedKey> keys = {
      ranged("g_infiniteFinalRank", StageMgr::g_infiniteFinalRank, 0, INT32_MAX)};
  return keys;
}

const std::vector<SavedKey>& wantedKeys() {
  static const std::vector<SavedKey> keys = {
      ranged("g_allSumStageClearMoneyLocal", LevelMgr::g_allSumStageClearMoneyLocal, 0, INT32_MAX)};
  return keys;
}

const std::vector<SavedKey>& popupKeys() {
  static const std::vector<SavedKey> keys = {
      plain("g_EventPopupState1", EventPopUpWindow::g_EventPopupState1),
      plain("g_EventPopupState2", EventPopUpWindow::g_EventPopupState2),
      plain("g_EventPopupState3", EventPopUpWindow::g_EventPopupState3),
  };
  return keys;
}

const std::vector<SavedKey>& provisionKeys() {
  static const std::vector<SavedKey> keys = {ranged("provisionState", LocalSaveMgr::provisionState, 0, 1)};
  return keys;
}

// An absent state reads as a new install.
const std::vector<SavedKey>& appTrackKeys() {
  static const std::vector<SavedKey> keys = {
      {kExistKey, [] { return std::optional<StoreValue>(LocalSaveMgr::g_exist); },
       [](const LocalStore& s, std::string_view k) {
         LocalSaveMgr::g_exist = 0;
         if (const auto v = readWhole(s, k))
           withChecks(s, [&](RestoredValues& check) { LocalSaveMgr::g_exist = check(k, *v, 0, 2); });
       },
       nullptr}};
  return keys;
}

// The save marks this installation as wiped once, whatever the field holds.
const std::vector<SavedKey>& dataInitKeys() {
  static const std::vector<SavedKey> keys = {
      {"dataInitVersion", [] { return std::optional<StoreValue>(1); },
       [](const LocalStore& s, std::string_view k) {
         if (const auto v = readWhole(s, k))
           withChecks(s, [&](RestoredValues& check) { LocalSaveMgr::dataInitVersion = check(k, *v, 0, 1); });
       },
       nullptr}};
  return keys;
}

const std::vector<SavedKey>& changeGuestKeys() {
  static const std::vector<SavedKey> keys = {
      ranged("g_saveCarState", LocalSaveMgr::g_saveCarState, 0, 1),
      ranged("g_savePatState", LocalSaveMgr::g_savePatState, 0, 1),
      ranged("g_saveDriverState", LocalSaveMgr::g_saveDriverState, 0, 1),
      ranged("g_saveAssistState", LocalSaveMgr::g_saveAssistState, 0, 1),
      ranged("g_savePlayDataState", LocalSaveMgr::g_savePlayDataState, 0, 1),
      ranged("g_saveItemState", LocalSaveMgr::g_saveItemState, 0, 1),
  };
  return keys;
}

void writeKey(LocalStore& s, const SavedKey& k) {
  if (auto v = k.save())
    s.set(k.key, std::move(*v));
  else
    s.remove(k.key);
}

void writeKeys(LocalStore& s, const std::vector<SavedKey>& keys) {
  for (const SavedKey& k : keys) writeKey(s, k);
}

void readKeys(const LocalStore& s, const std::vector<SavedKey>& keys) {
  for (const SavedKey& k : keys) {
    if (k.load) k.load(s, k.key);
    if (k.thenLoad) k.thenLoad();
  }
}

const SavedKey& keyOf(const std::vector<SavedKey>& keys, std::string_view key) {
  return *std::find_if(keys.begin(), keys.end(), [key](const SavedKey& k) { return k.key == key; });
}

// A small store's save: its keys, then flush.
void saveStore(const std::string& name, const std::vector<SavedKey>& keys) {
  auto s = LocalStore::open(name);
  writeKeys(s, keys);
  s.flush();
}

// A small store's load: nothing when it was never written.
void loadStore(const std::string& name, const std::vector<SavedKey>& keys) {
  const auto s = LocalStore::open(name);
  if (written(s)) readKeys(s, keys);
}

}  // namespace

void LocalSaveMgr::resetState() {
  provisionState = 0;
  dataInitVersion = 0;
  g_exist = 0;
  g_saveCarState = 0;
  g_savePatState = 0;
  g_saveDriverState = 0;
  g_saveAssistState = 0;
  g_savePlayDataState = 0;
  g_saveItemState = 0;
  saveDateTime = {};
  startDateTime = {};
  profileRead = false;
}

StoreDate LocalSaveMgr::now() {
  return StoreDate(std::chrono::milliseconds(static_cast<int64_t>(engine::Clock::instance().wallTimeMs())));
}

const std::vector<LocalSaveMgr::StoreKeys>& LocalSaveMgr::savedKeys() {
  static const std::vector<StoreKeys> stores = {
      {saveName, "saveAllData", &profileKeys()},
      {saveName, "saveChargeBankLoadage", &bankChargeKeys()},
      {saveKeyDataName, "saveKeyData", &keySlotKeys()},
      {saveKeyDataName, "saveKeyTime", &keyTimeKeys()},
      {saveQIDName, "saveQID", &qidKeys()},
      {curDateSaveName, "saveCurDate", &streakKeys()},
      {soundSaveName, "saveSoundMute", &soundKeys()},
      {localeName, "saveLocale", &localeKeys()},
      {infiniteMyRank, "saveInfiniteMyRank", &infiniteRankKeys()},
      {wantedInfoName, "saveWantedInfo", &wantedKeys()},
      {eventPopupName, "savePopup", &popupKeys()},
      {provisionSave, "saveProvision", &provisionKeys()},
      {appTrack, "saveAppTrack", &appTrackKeys()},
      {dataInitName, "saveDataInitVersion", &dataInitKeys()},
      {g_saveChangeGuestName, "saveChangeGuest", &changeGuestKeys()},
  };
  return stores;
}

std::optional<int32_t> LocalSaveMgr::readRanged(const LocalStore& s, std::string_view key, int32_t lo, int32_t hi) {
  const auto v = readWhole(s, key);
  if (!v) return std::nullopt;
  int32_t out = 0;
  withChecks(s, [&](RestoredValues& check) { out = check(key, *v, lo, hi); });
  return out;
}

std::optional<std::string> LocalSaveMgr::readText(const LocalStore& s, std::string_view key) {
  return read<std::string>(s, key);
}

const std::vector<LocalSaveMgr::StoredKey>& LocalSaveMgr::storedKeys() {
  static const std::vector<StoredKey> keys = [] {
    std::vector<StoredKey> out;
    for (const StoreKeys& store : savedKeys())
      for (const SavedKey& k : *store.keys) out.push_back({store.store, k.key, k.type});
    using engine::StoreType;
    for (std::string_view key : {"saveC4BombTutorialCnt", "saveTurnelTutorialState", "angryPower",
                                 "saveDieTutorialState", "saveGachaTutorialState"})
      out.push_back({LevelMgr::saveTutorial, key, StoreType::Int});
    out.push_back({LevelMgr::saveSharedData, "tutorialState", StoreType::Int});
    out.push_back({"saveToken", "token", StoreType::Text});
    out.push_back({LevelMgr::saveID, "saveid", StoreType::Text});
    out.push_back({curDateSaveName, kCurDateKey, StoreType::Date});
    return out;
  }();
  return keys;
}

bool LocalSaveMgr::takes(engine::StoreType kept, engine::StoreType stored) {
  using engine::StoreType;
  const bool number = stored == StoreType::Int || stored == StoreType::Real;
  return stored == kept || ((kept == StoreType::Int || kept == StoreType::Real) && number);
}

void LocalSaveMgr::keepUnreadableAside() {
  for (const StoredKey& k : storedKeys()) {
    const LocalStore s = LocalStore::open(k.store);
    const auto stored = s.typeOf(k.key);
    if (stored && !takes(k.type, *stored))
      s.keepAside(k.key, std::string("holds ") + engine::storeTypeName(*stored) + " instead of " +
                             engine::storeTypeName(k.type));
  }
  // The profile's records the load reads: one too short to read, or a bank the table lacks, is
  // not loaded.
  const struct {
    std::string_view key;
    size_t width, entries;
  } records[] = {
      {"arrSubWeapon", kSubWeaponWidth, static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON)},
      {"arrCar", kCarWidth, static_cast<size_t>(CarMgr::MAX_CAR_CNT)},
      {"arrDriver", kCrewWidth, static_cast<size_t>(DriverStatMgr::MAX_MAIN_DRIVER_POOL)},
      {"arrAssist", kCrewWidth, static_cast<size_t>(DriverStatMgr::MAX_ASSIST_DRIVER_POOL)},
      {"arrPet", kPetWidth, static_cast<size_t>(PatStatMgr::MAX_PET_POOL)},
      {"arrStageLock", kLockWidth, StageMgr::vec_stageLock.size()},
      {"arrBankData", kBankWidth, SIZE_MAX},
  };
  const LocalStore profile = LocalStore::open(saveName);
  for (const auto& r : records) {
    const auto saved = profile.getIntArrays(r.key);
    for (size_t j = 0; saved && j < saved->size() && j < r.entries; ++j) {
      std::string why;
      if ((*saved)[j].size() < r.width)
        why = "entry " + std::to_string(j) + " holds " + std::to_string((*saved)[j].size()) + " values instead of " +
              std::to_string(r.width);
      else if (r.key == "arrBankData" && !StageMgr::dic_bankData.count(static_cast<int32_t>(j)))
        why = "entry " + std::to_string(j) + " has no bank in the table";
      if (why.empty()) continue;
      profile.keepAside(r.key, why);
      break;
    }
  }
}

// ---------------------------------------------------------------- profile

bool LocalSaveMgr::saveAllData() {
  if (LevelMgr::g_isGuestPlay) return true;
  auto s = LocalStore::open(saveName);
  writeKeys(s, profileKeys());
  if (s.flush()) return true;
  log("profile save: the store refused the write; it is kept and tried again within seconds");
  return false;
}

void LocalSaveMgr::loadAllData() {
  loadPopup();
  if (LevelMgr::g_isGuestPlay) return;
  profileRead = true;
  LevelMgr::loadLocalData();
  loadWantedInfo();

  const auto s = LocalStore::open(saveName);
  if (s.size() == 0) {
    log("profile store \"" + saveName + "\" is empty: starting profile");
    CarMgr::g_curCarID = 100;
    LevelMgr::g_curMainDriverID = 200;
    LevelMgr::g_curAsistCharID = 300;
    PatStatMgr::g_curPatID = 400;
    return;
  }
  RestoredValues checks("profile store \"" + saveName + "\"");
  g_loadChecks = &checks;
  readKeys(s, profileKeys());
  readKeys(s, bankChargeKeys());
  g_loadChecks = nullptr;
  checks.report();
}

void LocalSaveMgr::saveFirstLogin() {
  auto s = LocalStore::open(saveName);
  writeKey(s, keyOf(profileKeys(), kFirstLoginKey));
  s.flush();
}

void LocalSaveMgr::loadFirstLogin() {
  const auto s = LocalStore::open(saveName);
  LevelMgr::m_FristLoginState = readRanged(s, kFirstLoginKey, 0, 1).value_or(0);
}

int32_t LocalSaveMgr::getDataSize() { return static_cast<int32_t>(LocalStore::open(saveName).size()); }

void LocalSaveMgr::saveChargeBankLoadage() { saveStore(saveName, bankChargeKeys()); }

void LocalSaveMgr::loadChargeBankLoadage() { loadStore(saveName, bankChargeKeys()); }

// ---------------------------------------------------------------- car keys

void LocalSaveMgr::saveKeyData() { saveStore(saveKeyDataName, keySlotKeys()); }

void LocalSaveMgr::saveKeyTime() { saveStore(saveKeyDataName, keyTimeKeys()); }

void LocalSaveMgr::saveKeyTimeAtExit() {
  if (!profileRead || LevelMgr::g_isGuestPlay) return;
  saveKeyTime();
  log("key countdown saved at the end of the game:", LevelMgr::g_KeyRemainTimeSec);
}

void LocalSaveMgr::loadKeyData() { loadStore(saveKeyDataName, keySlotKeys()); }

void LocalSaveMgr::loadKeyTime() {
  const auto s = LocalStore::open(saveKeyDataName);
  if (s.size() == 0) return;
  const auto saved = read<StoreDate>(s, kSaveDateTimeKey);
  if (!saved) return;
  startDateTime = now();
  keyOf(keySlotKeys(), kLastKeyUseNumKey).load(s, kLastKeyUseNumKey);
  // The profile's copy is older than this moment's; a key store without one keeps the profile's.
  keyOf(profileKeys(), kKeyRemainKey).load(s, kKeyRemainKey);
  // In real numbers: a stored moment anywhere in the clock's range gives no overflow.
  const double minutes = (static_cast<double>(startDateTime.time_since_epoch().count()) -
                          static_cast<double>(saved->time_since_epoch().count())) /
                         (1000.0 * 60.0);
  if (minutes < 1) return;
  // Years away do not wrap round: the countdown stops at the largest whole number.
  LevelMgr::g_KeyRemainTimeSec =
      engine::num::toInt(std::min(LevelMgr::g_KeyRemainTimeSec + minutes * 60, 2147483647.0));
  const int32_t keys =
      engine::num::toInt(std::min(minutes / Assets::KeyChargeDelay, static_cast<double>(kMaxSlotKeys)));
  for (int32_t i = 0; i < keys && LevelMgr::g_basicKeyPlayCnt < kMaxSlotKeys; ++i) chargeGameTicket();
}

void LocalSaveMgr::chargeGameTicket() {
  auto& slots = LevelMgr::g_vecCarKey;
  if (LevelMgr::g_basicKeyPlayCnt >= kMaxSlotKeys) {
    // Repair slot values that are no key at all, then count again.
    int32_t held = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      const int32_t v = slots[i];
      if (v != 10 && v != 20 && v != 30 && v != 40 && v != 50) slots[i] = static_cast<int32_t>(i) * 10;
      if (slots[i] != 0) ++held;
    }
    LevelMgr::g_basicKeyPlayCnt = held;
  }
  if (LevelMgr::g_basicKeyPlayCnt >= kMaxSlotKeys) {
    LevelMgr::g_extraKeyCnt = engine::num::add32(LevelMgr::g_extraKeyCnt, 1);
  } else {
    // No empty slot (restored data): nothing is added.
    const auto empty = std::find(slots.begin(), slots.end(), 0);
    if (empty != slots.end()) {
      *empty = LevelMgr::g_goldKeyIdxCnt * 10;
      LevelMgr::g_goldKeyIdxCnt = LevelMgr::g_goldKeyIdxCnt >= kMaxSlotKeys ? 1 : LevelMgr::g_goldKeyIdxCnt + 1;
      ++LevelMgr::g_basicKeyPlayCnt;
    }
  }
  saveKeyData();
  saveKeyTime();
}

// ---------------------------------------------------------------- account identity

void LocalSaveMgr::saveQID() {
  if (LevelMgr::g_isGuestPlay) return;
  saveStore(saveQIDName, qidKeys());
}

void LocalSaveMgr::loadQID() {
  if (LevelMgr::g_isGuestPlay) return;
  const auto s = LocalStore::open(saveQIDName);
  if (!written(s)) {
    Assets::QID = "null";
    return;
  }
  readKeys(s, qidKeys());
}

// ---------------------------------------------------------------- login streak

void LocalSaveMgr::loadCurDate() {
  auto s = LocalStore::open(curDateSaveName);
  const StoreDate today = now();
  if (s.size() == 0) {
    Assets::g_curDate = today;
    s.setDate(kCurDateKey, today);
    Assets::g_noticeKind2 = 1;
  } else {
    const StoreDate stored = read<StoreDate>(s, kCurDateKey).value_or(today);
    Assets::g_curDate = stored;
    readKeys(s, streakKeys());
    const int64_t days = localDayNumber(today) - localDayNumber(stored);
    if (days == 1) {
      Assets::g_checkTodayReward = false;
      Assets::g_noticeKind2 = std::min(Assets::g_noticeKind2 + 1, kMaxStreakDay);
    } else if (days >= 2) {
      Assets::g_checkTodayReward = false;
      Assets::g_noticeKind2 = 1;
    }
    // A date in the future (a clock set back) stays as it is.
    if (stored <= today) {
      Assets::g_curDate = today;
      s.setDate(kCurDateKey, today);
    }
  }
  // The taken flag is written by saveCurDate alone.
  writeKey(s, keyOf(streakKeys(), "g_noticeKind2"));
  s.flush();
}

void LocalSaveMgr::saveCurDate() { saveStore(curDateSaveName, streakKeys()); }

// ---------------------------------------------------------------- settings and one-time flags

void LocalSaveMgr::saveSoundMute() { saveStore(soundSaveName, soundKeys()); }

void LocalSaveMgr::loadSoundMute() { loadStore(soundSaveName, soundKeys()); }

void LocalSaveMgr::loadLocale() {
  auto s = LocalStore::open(localeName);
  if (s.size() != 0 && take(s, kLocaleKey, Assets::g_strGlobalLocale)) return;
  Assets::g_strGlobalLocale = engine::Runtime::instance().locale();
  writeKeys(s, localeKeys());
  s.flush();
}

void LocalSaveMgr::saveLocale() { saveStore(localeName, localeKeys()); }

void LocalSaveMgr::saveInfiniteMyRank() { saveStore(infiniteMyRank, infiniteRankKeys()); }

void LocalSaveMgr::loadInfiniteMyRank() { loadStore(infiniteMyRank, infiniteRankKeys()); }

void LocalSaveMgr::saveWantedInfo() { saveStore(wantedInfoName, wantedKeys()); }

void LocalSaveMgr::loadWantedInfo() { loadStore(wantedInfoName, wantedKeys()); }

void LocalSaveMgr::savePopup() { saveStore(eventPopupName, popupKeys()); }

void LocalSaveMgr::loadPopup() { loadStore(eventPopupName, popupKeys()); }

void LocalSaveMgr::saveProvision() { saveStore(provisionSave, provisionKeys()); }

void LocalSaveMgr::loadProvision() { loadStore(provisionSave, provisionKeys()); }

void LocalSaveMgr::saveAppTrack() { saveStore(appTrack, appTrackKeys()); }

void LocalSaveMgr::loadAppTrack() { readKeys(LocalStore::open(appTrack), appTrackKeys()); }

void LocalSaveMgr::saveDataInitVersion() { saveStore(dataInitName, dataInitKeys()); }

void LocalSaveMgr::loadDataInitVersion() { loadStore(dataInitName, dataInitKeys()); }

void LocalSaveMgr::saveChangeGuest() { saveStore(g_saveChangeGuestName, changeGuestKeys()); }

void LocalSaveMgr::loadChangeGuest() { loadStore(g_saveChangeGuestName, changeGuestKeys()); }

// ---------------------------------------------------------------- wipe

const std::vector<std::string>& LocalSaveMgr::clearedStores() {
  // The login token goes with the account it belongs to.
  static const std::vector<std::string> stores = {LevelMgr::saveSharedData,
                                                  LevelMgr::saveID,
                                                  LevelMgr::saveTutorial,
                                                  saveQIDName,
                                                  saveName,
                                                  saveKeyDataName,
                                                  provisionSave,
                                                  eventPopupName,
                                                  localeName,
                                                  infiniteMyRank,
                                                  wantedInfoName,
                                                  curDateSaveName,
                                                  "saveToken"};
  return stores;
}

void LocalSaveMgr::allClear() {
  profileRead = false;
  for (const std::string& name : clearedStores()) {
    auto s = LocalStore::open(name);
    if (!s.clear()) log("allClear: store \"" + name + "\" could not be emptied");
  }
}

}  // namespace fw
