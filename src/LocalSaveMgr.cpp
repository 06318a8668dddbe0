/*
 * Moves the game's live state to and from named local stores. Tables of SavedKey entries tie a key
 * to the code that saves it, loads it and, for some, runs a step afterwards; a table is walked in
 * order, so its order is also the load order. The profile table calls into the car key store
 * partway through its load, while smaller stores go through saveStore and loadStore. Bounded
 * numbers and item ids pass through RestoredValues, which one profile load shares through
 * g_loadChecks. Offline key credit, the login streak and the wipe are coded separately on the same
 * stores.
 */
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

// Limits both the basic key count and the keys credited for one absence. At this count a further
// key goes to g_extraKeyCnt instead of a slot.
constexpr int32_t kMaxSlotKeys = 5;
// The save writes banks 0 to 19 by position, whatever the table holds; the load goes by the length
// of the saved array.
constexpr int32_t kSavedBanks = 20;
// g_arrStageLevel must hold at least this many values, because stageLevels() copies them without
// looking at its size.
constexpr int32_t kSavedStageLevels = 20;
// The streak stays at 3 from the third day on, until a missed day puts it back to 1.
constexpr int32_t kMaxStreakDay = 3;

// ---- Typed reads that say so when a stored value has the wrong type ----

// A store never written, or wiped, leaves its fields at their defaults.
bool written(const LocalStore& s) {
  if (s.size() != 0) return true;
  log("store \"" + s.name() + "\" is empty: its fields keep their defaults");
  return false;
}

template <class T>
std::optional<T> read(const LocalStore& s, std::string_view key) {
  // An absent key and a value of the wrong type both give nullopt, but only the wrong type is
  // logged: an older save may simply lack a key. Callers that need a default add it with value_or.
  const auto v = s.get(key);
  if (!v) return std::nullopt;
  if (std::holds_alternative<T>(*v)) return std::get<T>(*v);
  log("store \"" + s.name() + "\": " + std::string(key) + " holds " + engine::storeTypeName(engine::storeTypeOf(*v)) +
      " instead of " + engine::storeTypeName(engine::storeTypeOf(engine::StoreValue(T{}))) + "; it is not loaded");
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
  // The integer form is tried first because take() with a double would log a stored integer as the
  // wrong type and leave the field alone.
  if (v && std::holds_alternative<int32_t>(*v)) {
    field = std::get<int32_t>(*v);
    return true;
  }
  return take(s, key, field);
}

// The checks of the profile load under way (null outside it).
RestoredValues* g_loadChecks = nullptr;

// Runs `check` with the profile load's checks, or with checks of its own, reported at once, when
// a key is loaded alone.
template <class F>
void withChecks(F&& check) {
  // Inside a profile load the results gather in the shared object, and loadAllData reports them
  // once at the end. Returning here keeps each key from making a report of its own.
  if (g_loadChecks) {
    check(*g_loadChecks);
    return;
  }
  RestoredValues own("store \"" + LocalSaveMgr::saveName + "\"");
  check(own);
  own.report();
}

// A whole number of any size: an integer, or a real number that the store may hold for one too
// large for an integer (cut to its whole part). Anything else is logged by read() and not loaded.
std::optional<int64_t> readWhole(const LocalStore& s, std::string_view key) {
  const auto v = s.get(key);
  // The clamp comes before the cast because converting a double outside the int64 range is
  // undefined. A stored 3000000000.7 comes back as 3000000000, still too large for an int32 field,
  // so the callers pass the result on to a check with bounds. NaN falls through to read(), which
  // logs a type mismatch and returns nothing.
  if (v && std::holds_alternative<double>(*v)) {
    const double d = std::get<double>(*v);
    if (!std::isnan(d)) return static_cast<int64_t>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
  }
  return read<int32_t>(s, key);
}

// Element j of a saved record array when it exists and holds at least `width` values. A shorter
// element counts as missing (with a log line), like one beyond the array's end.
const IntArray* element(const LocalStore& s, std::string_view key, const IntArrays& saved, size_t j, size_t width) {
  // The pointer refers into `saved` and is good only as long as that array lives. An entry longer
  // than `width` is accepted, and the callers use just its first `width` values.
  if (j >= saved.size()) return nullptr;
  if (saved[j].size() < width) {
    log("store \"" + s.name() + "\": " + std::string(key) + " entry " + std::to_string(j) + " holds " +
        std::to_string(saved[j].size()) + " values instead of " + std::to_string(width) + "; it is not loaded");
    return nullptr;
  }
  return &saved[j];
}

// time_t counts seconds here and the store counts milliseconds; the widening to 64 bits comes
// before the multiplication so that it cannot overflow a 32-bit time_t.
StoreDate dateOf(std::time_t t) { return StoreDate(std::chrono::milliseconds(static_cast<int64_t>(t) * 1000)); }

// The cast to seconds drops the milliseconds, so a stored 1999 ms comes back as 1 s.
std::time_t timeOf(StoreDate d) {
  return static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(d.time_since_epoch()).count());
}

// Days since the epoch of the local calendar date of `d`.
int64_t localDayNumber(StoreDate d) {
  // Working from the calendar date, not from elapsed hours, makes 23:50 and 00:10 the next morning
  // one day apart, and a 23 or 25 hour day at a clock change still counts as one. tm_year counts
  // from 1900 and tm_mon from 0, hence the two offsets.
  const std::tm t = engine::localTimeOf(d);
  const std::chrono::year_month_day ymd{std::chrono::year(t.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(t.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(t.tm_mday))};
  return std::chrono::sys_days(ymd).time_since_epoch().count();
}

template <class Slot>
const Slot& slotOr(const std::vector<Slot>& v, size_t i) {
  // One default slot per type stands in for positions the live list does not have. The returned
  // reference may point into `v`, so it must not be kept across a change of that vector.
  static const Slot empty{};
  return i < v.size() ? v[i] : empty;
}

// ---- Profile parts ----

IntArrays subWeaponRecords() {
  // The array has MAX_SUB_WEAPON entries even if fewer slots are live. The value order is enchant,
  // idx, id, which differs from drivers and from pets; loadSubWeapons reads by position, so the
  // two must change together.
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON); ++i) {
    const auto& s = slotOr(SubWeaponMgr::g_haveSubWeapon, i);
    out.push_back({s.enchant, s.idx, s.id});
  }
  return out;
}

IntArrays carRecords() {
  IntArrays out;
  // Stands in for a car slot that is out of range or null, so that later cars keep their positions
  // in the saved array.
  const Car1 none;
  for (size_t i = 0; i < static_cast<size_t>(CarMgr::MAX_CAR_CNT); ++i) {
    const Car1& c = i < CarMgr::vecCars.size() && CarMgr::vecCars[i] ? *CarMgr::vecCars[i] : none;
    // Positions 0 to 5 are carIdx, carID, experience, level, experience needed and enchant.
    // loadCars picks them by number, so a new value may only go at the end, and raising the width
    // there would reject existing six-value entries.
    out.push_back({c.carIdx, c.carID, c.inLevelUpEXP, c.curCarLevel, c.nextCarLevelExp, c.enchant});
  }
  return out;
}

IntArrays driverRecords(const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t count) {
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    const auto& s = slotOr(slots, i);
    // Drivers and assistants share the order id, enchant, idx, which loadCrew expects.
    out.push_back({s.id, s.enchant, s.idx});
  }
  return out;
}

IntArrays petRecords() {
  IntArrays out;
  for (size_t i = 0; i < static_cast<size_t>(PatStatMgr::MAX_PET_POOL); ++i) {
    const auto& s = slotOr(PatStatMgr::g_vecPetInvenID, i);
    // Pets put idx before enchant, the reverse of the driver records.
    out.push_back({s.id, s.idx, s.enchant});
  }
  return out;
}

IntArrays lockRecords() {
  IntArrays out;
  // Follows the order and length of the live lock list without padding. The pointers are used
  // without a test, so the list must hold no null lock.
  for (const auto& l : StageMgr::vec_stageLock)
    out.push_back({l->coin, l->diamond, l->inviteCnt, l->isClear, l->stage});
  return out;
}

IntArrays bankRecords() {
  IntArrays out;
  for (int32_t j = 0; j < kSavedBanks; ++j) {
    // Found by bank number and not by walking the map, so that bank j lands at position j, which
    // is how loadBanks finds it again.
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
  // Plain iterator arithmetic: a shorter g_arrStageLevel would be read past its end.
  return IntArray(StageMgr::g_arrStageLevel.begin(), StageMgr::g_arrStageLevel.begin() + kSavedStageLevels);
}

const CommonChar& commonForSave() {
  // A default record for a roster without a shared car record, so that the gun levels can still be
  // saved.
  static const CommonChar none;
  return CarMgr::curCommonCarData ? *CarMgr::curCommonCarData : none;
}

void loadSubWeapons(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON) && i < SubWeaponMgr::g_haveSubWeapon.size();
       ++i) {
    const IntArray* e = element(s, key, *saved, i, 3);
    // Stops at the first missing or short entry and leaves this slot and the later ones as they
    // are. loadCrew and loadPets skip such an entry and go on.
    if (!e) break;
    auto& slot = SubWeaponMgr::g_haveSubWeapon[i];
    slot.enchant = (*e)[0];
    slot.idx = (*e)[1];
    slot.id = (*e)[2];
  }
}

void loadCars(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  // Bounded by the live list as well as the limit: loading fills existing slots and never adds
  // cars.
  for (size_t i = 0; i < static_cast<size_t>(CarMgr::MAX_CAR_CNT) && i < CarMgr::vecCars.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, 6);
    if (!e) break;
    // A null slot is passed over, but its saved entry still uses up position i, so later cars stay
    // aligned.
    if (!CarMgr::vecCars[i]) continue;
    Car1& car = *CarMgr::vecCars[i];
    withChecks([&](RestoredValues& check) {
      // The saved order is not the argument order: id is position 1, level 3, experience 2 and
      // experience needed 4. They are checked as one group, together with the id the slot holds
      // now, and the fields below take the checked values instead of the saved ones.
      const auto kept = check.car("car slot " + std::to_string(i), {(*e)[1], (*e)[3], (*e)[2], (*e)[4]}, car.carID);
      car.carIdx = (*e)[0];
      car.carID = kept.id;
      car.inLevelUpEXP = kept.exp;
      car.curCarLevel = kept.level;
      car.nextCarLevelExp = kept.expNeeded;
      // An empty slot keeps the enchant it holds.
      car.enchant = kept.id == 0 ? (*e)[5] : check("car enchant", (*e)[5], 0, CarMgr::MAX_ITEM_ENCHANT_LV);
    });
  }
}

// Drivers and assistants: each saved slot is copied; the slot holding the current id becomes
// the current slot (the last such slot wins).
void loadCrew(const LocalStore& s, std::string_view key, std::vector<STRUCT_DRIVER_STAT>& slots, int32_t count,
              int32_t currentId, int32_t& currentIdx) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  // Needs the current id to be loaded already, which is why the id keys stand before arrDriver and
  // arrAssist in the profile table. A match below replaces the index loaded from its own key;
  // without a match that index stays.
  for (size_t i = 0; i < static_cast<size_t>(count) && i < slots.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, 3);
    if (!e) continue;
    slots[i].id = (*e)[0];
    slots[i].enchant = (*e)[1];
    slots[i].idx = (*e)[2];
    // An empty slot, with id 0, keeps the raw enchant copied above; a filled slot has it replaced
    // by the value checked against 0 to MAX_ITEM_ENCHANT_LV.
    if (slots[i].id != 0) {
      withChecks([&](RestoredValues& check) {
        slots[i].enchant = check(std::string(key) + " enchant", (*e)[1], 0, CarMgr::MAX_ITEM_ENCHANT_LV);
      });
    }
    // With the current id in slots 0 and 3 the index ends at 3, because the loop does not stop at
    // a match.
    if (slots[i].id == currentId) currentIdx = static_cast<int32_t>(i);
  }
}

// Pets: one pet id fills at most two slots of the live inventory.
void loadPets(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = 0; i < static_cast<size_t>(PatStatMgr::MAX_PET_POOL) && i < slots.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, 3);
    // A saved id of 0 leaves the live slot alone instead of emptying it, so the pets the game
    // starts with survive.
    if (!e || (*e)[0] == 0) continue;
    const int32_t id = (*e)[0];
    // Counts across the whole live inventory, including slots filled earlier in this loop. Three
    // saved entries with the same id, loaded into slots that hold none of it, fill two slots; the
    // third finds two held and is skipped.
    const auto held = std::count_if(slots.begin(), slots.end(), [id](const STRUCT_PAT_STAT& p) { return p.id == id; });
    if (held >= 2) continue;
    slots[i].id = id;
    slots[i].idx = (*e)[1];
    slots[i].enchant = (*e)[2];
    // 400 is the empty pet of the first slot, which holds no level.
    if (id != 400) {
      withChecks([&](RestoredValues& check) {
        slots[i].enchant = check("pet enchant", (*e)[2], 0, PatStatMgr::MAX_PET_LEVEL);
      });
    }
  }
}

// A per-stage list: entries beyond the saved array's length load as 0.
void loadStageList(const LocalStore& s, std::string_view key, std::vector<int32_t>& live) {
  const auto saved = read<IntArray>(s, key);
  if (!saved) return;
  // The live list sets the length: four live stages and a saved {1, 2} give {1, 2, 0, 0}, and
  // surplus saved values are dropped. If the key is absent, the return above leaves the list
  // untouched instead of zeroing it.
  for (size_t i = 0; i < live.size(); ++i) live[i] = i < saved->size() ? (*saved)[i] : 0;
}

void loadStageLocks(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t j = 0; j < StageMgr::vec_stageLock.size(); ++j) {
    const IntArray* e = element(s, key, *saved, j, 5);
    if (!e) continue;
    const auto& lock = StageMgr::vec_stageLock[j];
    // Kept before the fields are overwritten, since it is the key under which dic_stageLock still
    // files this lock.
    const int32_t tableStage = lock->stage;
    lock->coin = (*e)[0];
    lock->diamond = (*e)[1];
    lock->inviteCnt = (*e)[2];
    lock->isClear = (*e)[3];
    lock->stage = (*e)[4];
    // The old key is erased only if it still leads to this lock. Say lock A moves from stage 5 to
    // 7 and then lock B from 7 to 9: A has already taken key 7, so B must not erase it and just
    // adds key 9. The map and the list share the lock objects, so the copied fields show in both.
    if (lock->stage != tableStage) {
      // A save from another table: the record now answers for its saved stage.
      if (auto it = StageMgr::dic_stageLock.find(tableStage); it != StageMgr::dic_stageLock.end() && it->second == lock)
        StageMgr::dic_stageLock.erase(it);
      StageMgr::dic_stageLock[lock->stage] = lock;
    }
  }
}

void loadBanks(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  // Runs over the saved array, not the table, so banks beyond its end keep their table values.
  for (size_t j = 0; j < saved->size(); ++j) {
    const IntArray* e = element(s, key, *saved, j, 4);
    if (!e) continue;
    // The position in the array selects the bank; the saved bankNumber is copied into it but plays
    // no part in the search.
    const auto it = StageMgr::dic_bankData.find(static_cast<int32_t>(j));
    if (it == StageMgr::dic_bankData.end()) {
      log("store \"" + s.name() + "\": " + std::string(key) + " entry " + std::to_string(j) +
          " has no bank in the table; skipped");
      continue;
    }
    it->second.bankNumber = (*e)[0];
    it->second.coinLoadage = (*e)[1];
    it->second.level = (*e)[2];
    it->second.maxlevel = (*e)[3];
  }
}

void loadStageLevels(const LocalStore& s, std::string_view key) {
  const auto saved = read<IntArray>(s, key);
  if (!saved) return;
  // The event stage gets its fixed level whatever the save says. Stages beyond the shorter of the
  // two lists keep the level they have.
  for (size_t j = 0; j < saved->size() && j < StageMgr::g_arrStageLevel.size(); ++j)
    StageMgr::g_arrStageLevel[j] =
        static_cast<int32_t>(j) == StageMgr::EVENT_STAGE_NUM ? StageMgr::EVENT_STAGE_NUM_LEVEL : (*saved)[j];
}

// ---- Keys and fields ----

using SavedKey = LocalSaveMgr::SavedKey;
using engine::StoreValue;

// A key that holds one field as it is.
template <class T>
SavedKey plain(std::string_view key, T& field) {
  // Both lambdas hold a reference to the field, and the tables are static, so the field must live
  // as long as the program. The value is read when the save runs, not when the table is built.
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field](const LocalStore& s, std::string_view k) { take(s, k, field); }, nullptr};
}

// A key written and never read back.
SavedKey writeOnly(std::string_view key, std::function<std::optional<StoreValue>()> save) {
  // The null load makes readKeys() pass over the value, while writeKeys() treats the key like the
  // others.
  return {key, std::move(save), nullptr, nullptr};
}

// A key whose value is built from and put back into several fields.
SavedKey records(std::string_view key, std::function<StoreValue()> build,
                 std::function<void(const LocalStore&, std::string_view)> load) {
  return {key, [build = std::move(build)] { return std::optional<StoreValue>(build()); }, std::move(load), nullptr};
}

SavedKey then(SavedKey k, std::function<void()> step) {
  // readKeys() runs this step after the key's load even if the key is absent or was rejected, so a
  // step must not assume that its key was loaded.
  k.thenLoad = std::move(step);
  return k;
}

// A number held in [lo, hi], as the server's player record holds it.
SavedKey ranged(std::string_view key, int32_t& field, int32_t lo, int32_t hi) {
  // Reads through readWhole() so that a total stored as a real number reaches the check instead of
  // failing as a wrong type. The bounds are captured by value when the table is built.
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field, lo, hi](const LocalStore& s, std::string_view k) {
            if (const auto v = readWhole(s, k))
              withChecks([&](RestoredValues& check) { field = check(k, *v, lo, hi); });
          },
          nullptr};
}

// An id of a catalogue item of `kind`: one that names none keeps the field's value.
void takeId(std::string_view key, int32_t id, int32_t kind, int32_t& field) {
  // The current value of the field goes in as the fallback, so it must hold a usable id before the
  // load.
  withChecks([&](RestoredValues& check) { field = check.id(key, id, kind, field); });
}

// The crew id of load step 5: a stored id of at most 0, or none, gives the starter.
SavedKey crewId(std::string_view key, int32_t& field, int32_t starter, int32_t kind) {
  return {key, [&field] { return std::optional<StoreValue>(field); },
          [&field, starter, kind](const LocalStore& s, std::string_view k) {
            const auto v = read<int32_t>(s, k);
            // Three outcomes: for the main driver a stored 0, a stored -1 or no value gives 200, a
            // positive id of the right kind is taken, and a positive id that names no such item
            // leaves the field as it was.
            if (v && *v > 0) {
              takeId(k, *v, kind, field);
            } else {
              field = starter;
            }
          },
          nullptr};
}

// A gun level of the shared car record (a roster without one saves the record's start values).
SavedKey gunLevel(std::string_view key, int32_t CommonChar::*level) {
  // The member pointer is applied to the current record at each call, so the entry stays right if
  // curCommonCarData is replaced after the table was built.
  return {key, [level] { return std::optional<StoreValue>(commonForSave().*level); },
          [level](const LocalStore& s, std::string_view k) {
            const auto v = readWhole(s, k);
            // Without a shared car record there is nowhere to put the level, so the stored value
            // is ignored.
            if (!v || !CarMgr::curCommonCarData) return;
            withChecks([&](RestoredValues& check) {
              (*CarMgr::curCommonCarData).*level = check(k, *v, 0, CommonChar::MAX_GUN_STAT);
            });
          },
          nullptr};
}

SavedKey stageList(std::string_view key, std::vector<int32_t>& live) {
  return records(
      key, [&live] { return StoreValue(live); },
      [&live](const LocalStore& s, std::string_view k) { loadStageList(s, k, live); });
}

SavedKey date(std::string_view key, std::time_t& field) {
  return {key, [&field] { return std::optional<StoreValue>(dateOf(field)); },
          [&field](const LocalStore& s, std::string_view k) {
            if (const auto d = read<StoreDate>(s, k)) field = timeOf(*d);
          },
          nullptr};
}

// The moment of saving, kept in LocalSaveMgr::saveDateTime too.
std::optional<StoreValue> stampSaveTime() {
  // Calling this has a side effect: saveDateTime moves to the present. The profile save and the
  // key clock save both do so, and the field holds the later of them.
  LocalSaveMgr::saveDateTime = LocalSaveMgr::now();
  return StoreValue(LocalSaveMgr::saveDateTime);
}

// The text of these constants is the key in existing saves, spelling included; changing one would
// leave the values saved under the old text unread.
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
  // Built once, at the first call, so the bounds taken from StageMgr::g_LastStage are fixed at
  // that moment. Several entries rely on earlier ones: the crew lists on the current crew ids, the
  // key clock step on the profile's countdown as a fallback, and the draw of the diamond bank
  // stage on g_LastMonCreateLevel.
  static const std::vector<SavedKey> keys = {
      plain("g_curInviteCheckCnt", InviteWindow::g_curInviteCheckCnt),
      plain("g_haveAutoDrive", DriverStatMgr::g_haveAutoDrive),
      plain("g_isAutoPlay", LevelMgr::g_isAutoPlay),
      plain(kKeyRemainKey, LevelMgr::g_KeyRemainTimeSec),
      {"g_curCarID", [] { return std::optional<StoreValue>(CarMgr::g_curCarID); },
       [](const LocalStore& s, std::string_view k) {
         // A missing value leaves g_curCarID alone; curCarItemID further down has the last word.
         if (const auto car = read<int32_t>(s, k)) takeId(k, *car, gachaMgr::car, CarMgr::g_curCarID);
       },
       nullptr},
      plain("g_curMainDriverIdx", LevelMgr::g_curMainDriverIdx),
      crewId("g_curMainDriverID", LevelMgr::g_curMainDriverID, 200, gachaMgr::driver),
      plain("g_curAsistCharIdx", LevelMgr::g_curAsistCharIdx),
      crewId("g_curAsistCharID", LevelMgr::g_curAsistCharID, 300, gachaMgr::assist),
      {"g_curPatID", [] { return std::optional<StoreValue>(PatStatMgr::g_curPatID); },
       [](const LocalStore& s, std::string_view k) {
         // A missing or mistyped id gives 400, the empty pet, while a stored id that names no pet
         // keeps the one already set.
         if (const auto pet = read<int32_t>(s, k)) {
           takeId(k, *pet, gachaMgr::pet, PatStatMgr::g_curPatID);
         } else {
           PatStatMgr::g_curPatID = 400;
         }
       },
       nullptr},
      plain("g_savePatID", PatStatMgr::g_savePatID),
      then(plain(kFirstLoginKey, LevelMgr::m_FristLoginState), [] { LocalSaveMgr::loadKeyData(); }),
      records("arrSubWeapon", subWeaponRecords, loadSubWeapons),
      plain("g_curSubLeftID", SubWeaponMgr::g_curSubLeftID),
      plain("g_curSubRightID", SubWeaponMgr::g_curSubRightID),
      records("arrCar", carRecords, loadCars),
      records(
          "arrDriver",
          [] {
            return StoreValue(driverRecords(DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL));
          },
          [](const LocalStore& s, std::string_view k) {
            loadCrew(s, k, DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL,
                     LevelMgr::g_curMainDriverID, LevelMgr::g_curMainDriverIdx);
          }),
      records(
          "arrAssist",
          [] {
            return StoreValue(
                driverRecords(DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL));
          },
          [](const LocalStore& s, std::string_view k) {
            loadCrew(s, k, DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL,
                     LevelMgr::g_curAsistCharID, LevelMgr::g_curAsistCharIdx);
          }),
      records("arrPet", petRecords, loadPets),
      gunLevel("pistolLv", &CommonChar::price_CurLevel_PistolGun),
      gunLevel("GranadeLv", &CommonChar::price_CurLevel_Granade),
      gunLevel("ShotgunLv", &CommonChar::price_CurLevel_ShotGun),
      gunLevel("MachinegunLv", &CommonChar::price_CurLevel_MachineGun),
      plain("g_CurMonCreateLevel", StageMgr::g_CurMonCreateLevel),
      // The current stage may be the endless one; the frontier stops one past the last bank stage.
      ranged("g_LastMonCreateLevel", StageMgr::g_LastMonCreateLevel, 0, StageMgr::g_LastStage + 1),
      ranged("g_CurStageIdx", StageMgr::g_CurStageIdx, 0, std::max(StageMgr::g_LastStage, StageMgr::EVENT_STAGE_NUM)),
      ranged("g_CashMoney", LevelMgr::g_CashMoney, 0, INT32_MAX),
      ranged("g_Diamond", LevelMgr::g_Diamond, 0, INT32_MAX),
      // The current car again; a stored 0 gives the starter car, an absent key leaves g_curCarID.
      {"curCarItemID", [] { return std::optional<StoreValue>(CarMgr::g_curCarID); },
       [](const LocalStore& s, std::string_view k) {
         // Read after g_curCarID, so it decides when both are present: a valid id under the first
         // key followed by a 0 here still ends at car 100.
         const auto car = read<int32_t>(s, k);
         if (car && *car == 0) {
           CarMgr::g_curCarID = 100;
         } else if (car) {
           takeId(k, *car, gachaMgr::car, CarMgr::g_curCarID);
         }
       },
       nullptr},
      plain("curCarIndex", CarMgr::curCarIndex),
      plain("m_tutorialBuyOneChance", LevelMgr::m_tutorialBuyOneChance),
      stageList("g_stageAchievement", StageMgr::g_stageAchievement),
      stageList("g_stageGetDiamond", StageMgr::g_stageGetDiamond),
      stageList("arrGacha", gachaMgr::g_vecHaveGachaBox),
      // The key store's copies of these two are the ones read back.
      writeOnly(kSaveDateTimeKey, stampSaveTime),
      writeOnly(kLastKeyUseNumKey, [] { return std::optional<StoreValue>(LevelMgr::g_lastKeyUseNum); }),
      then(records("arrStageLock", lockRecords, loadStageLocks), [] { LocalSaveMgr::loadKeyTime(); }),
      records(
          "g_vecInvitedListIdx", [] { return StoreValue(FriendListMgr::g_vecInvitedListIdx); },
          [](const LocalStore& s, std::string_view k) {
            // Appends to the live list without clearing it, so ids already there stay in front of
            // the stored ones.
            if (const auto ids = read<engine::TextArray>(s, k))
              FriendListMgr::g_vecInvitedListIdx.insert(FriendListMgr::g_vecInvitedListIdx.end(), ids->begin(),
                                                        ids->end());
          }),
      records("arrBankData", bankRecords, loadBanks),
      then(records("arrStageLevel", stageLevels, loadStageLevels),
           [] {
             // A random number times the frontier stage picks the stage, so g_LastMonCreateLevel
             // must be loaded by now. The step also runs for a save without stage levels, but not
             // for an empty profile store, where the table is not read at all.
             StageMgr::g_curDiamondBankStage =
                 engine::num::toInt(engine::Random::instance().next() * StageMgr::g_LastMonCreateLevel);
           }),
      // Nothing is stored for a date never set.
      {"g_lastDiamondBankGetDate",
       []() -> std::optional<StoreValue> {
         // Returning nullopt makes writeKey() remove the key, so a date from an earlier save does
         // not survive once the field is unset.
         if (!StageMgr::g_lastDiamondBankGetDate) return std::nullopt;
         return StoreValue(dateOf(*StageMgr::g_lastDiamondBankGetDate));
       },
       [](const LocalStore& s, std::string_view k) {
         if (const auto won = read<StoreDate>(s, k)) {
           StageMgr::g_lastDiamondBankGetDate = timeOf(*won);
           // Both days are in local time. A date on the 5th gives false when loaded later that day
           // and true on the 6th. Without a stored date neither field is touched.
           StageMgr::g_isDiamondBankStage =
               engine::Clock::instance().localTime().tm_mday != engine::localTimeOf(*won).tm_mday;
         }
       },
       nullptr},
  };
  return keys;
}

// The bank charge time shares the profile store; only its own save writes it.
const std::vector<SavedKey>& bankChargeKeys() {
  // A table apart from profileKeys(), so saveAllData() does not write this time; loadAllData()
  // reads both tables.
  static const std::vector<SavedKey> keys = {date("g_lastChargeBankLoadage", StageMgr::g_lastChargeBankLoadage)};
  return keys;
}

// "localsaveKey": the slots and counts (saveKeyData) ...
const std::vector<SavedKey>& keySlotKeys() {
  static const std::vector<SavedKey> keys = {
      records(
          "g_vecCarKey", [] { return StoreValue(LevelMgr::g_vecCarKey); },
          [](const LocalStore& s, std::string_view k) {
            // Copies up to the shorter of the two lengths. Live slots beyond the saved ones keep
            // their value, and the slot count itself never changes.
            if (const auto slots = read<IntArray>(s, k)) {
              for (size_t i = 0; i < slots->size() && i < LevelMgr::g_vecCarKey.size(); ++i)
                LevelMgr::g_vecCarKey[i] = (*slots)[i];
            }
          }),
      plain("g_extraKeyCnt", LevelMgr::g_extraKeyCnt),
      plain("g_basicKeyPlayCnt", LevelMgr::g_basicKeyPlayCnt),
      plain(kLastKeyUseNumKey, LevelMgr::g_lastKeyUseNum),
  };
  return keys;
}

// ... and its clock (saveKeyTime), which the offline credit measures from: the countdown is read
// back from here, beside the moment it was saved at, so a restart goes on where it stood.
const std::vector<SavedKey>& keyTimeKeys() {
  // Nothing here loads by itself: loadKeyTime() reads both keys by hand because the credit needs
  // the stored moment next to the present one. The two must be written together, or the countdown
  // would be measured from the wrong moment.
  static const std::vector<SavedKey> keys = {
      writeOnly(kSaveDateTimeKey, stampSaveTime),
      writeOnly(kKeyRemainKey, [] { return std::optional<StoreValue>(LevelMgr::g_KeyRemainTimeSec); }),
  };
  return keys;
}

const std::vector<SavedKey>& qidKeys() {
  static const std::vector<SavedKey> keys = {
      {"QID", [] { return std::optional<StoreValue>(Assets::QID); },
       [](const LocalStore& s, std::string_view k) {
         // g_UDID follows only when an id was really loaded; otherwise both keep what they hold.
         if (take(s, k, Assets::QID)) LevelMgr::g_UDID = Assets::QID;
       },
       nullptr},
      plain("g_isSaveGuestPlay", LevelMgr::g_isSaveGuestPlay),
      plain("g_MyProfilename", FriendListMgr::g_MyProfile.name),
      plain("g_guestUDID", LevelMgr::g_guestUDID),
      plain("g_loginPlatform", Assets::g_loginPlatform),
  };
  return keys;
}

// "curDate" as saveCurDate writes it; the date itself is written by the streak rule alone.
const std::vector<SavedKey>& streakKeys() {
  // loadCurDate() reads both entries before it applies the streak rule, but writes back only
  // g_noticeKind2.
  static const std::vector<SavedKey> keys = {
      plain("g_noticeKind2", Assets::g_noticeKind2),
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
       [](const LocalStore& s, std::string_view k) { takeNumber(s, k, Assets::pushDate); }, nullptr},
  };
  return keys;
}

const std::vector<SavedKey>& localeKeys() {
  static const std::vector<SavedKey> keys = {plain(kLocaleKey, Assets::g_strGlobalLocale)};
  return keys;
}

const std::vector<SavedKey>& infiniteRankKeys() {
  static const std::vector<SavedKey> keys = {plain("g_infiniteFinalRank", StageMgr::g_infiniteFinalRank)};
  return keys;
}

const std::vector<SavedKey>& wantedKeys() {
  static const std::vector<SavedKey> keys = {
      plain("g_allSumStageClearMoneyLocal", LevelMgr::g_allSumStageClearMoneyLocal)};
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
  static const std::vector<SavedKey> keys = {plain("provisionState", LocalSaveMgr::provisionState)};
  return keys;
}

// An absent state reads as a new install.
const std::vector<SavedKey>& appTrackKeys() {
  static const std::vector<SavedKey> keys = {
      {kExistKey, [] { return std::optional<StoreValue>(LocalSaveMgr::g_exist); },
       [](const LocalStore& s, std::string_view k) { LocalSaveMgr::g_exist = read<int32_t>(s, k).value_or(0); },
       nullptr}};
  return keys;
}

// The save marks this installation as wiped once, whatever the field holds.
const std::vector<SavedKey>& dataInitKeys() {
  // The constant 1 is what gets written, so saving does not need the field to be set first; the
  // field changes only when the value is loaded.
  static const std::vector<SavedKey> keys = {
      {"dataInitVersion", [] { return std::optional<StoreValue>(1); },
       [](const LocalStore& s, std::string_view k) { take(s, k, LocalSaveMgr::dataInitVersion); }, nullptr}};
  return keys;
}

const std::vector<SavedKey>& changeGuestKeys() {
  static const std::vector<SavedKey> keys = {
      plain("g_saveCarState", LocalSaveMgr::g_saveCarState),
      plain("g_savePatState", LocalSaveMgr::g_savePatState),
      plain("g_saveDriverState", LocalSaveMgr::g_saveDriverState),
      plain("g_saveAssistState", LocalSaveMgr::g_saveAssistState),
      plain("g_savePlayDataState", LocalSaveMgr::g_savePlayDataState),
      plain("g_saveItemState", LocalSaveMgr::g_saveItemState),
  };
  return keys;
}

void writeKey(LocalStore& s, const SavedKey& k) {
  // An entry without a value removes its key instead of leaving the old one, so the store matches
  // the live state after each save.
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
    // The two tests are independent: a write-only key can still carry a step, and a step runs
    // whether or not its key was found. Steps run at once, before the next key is read.
    if (k.load) k.load(s, k.key);
    if (k.thenLoad) k.thenLoad();
  }
}

const SavedKey& keyOf(const std::vector<SavedKey>& keys, std::string_view key) {
  // The key must be in the table, because the search result is dereferenced without a test for the
  // end.
  return *std::find_if(keys.begin(), keys.end(), [key](const SavedKey& k) { return k.key == key; });
}

// A small store's save: its keys, then flush.
void saveStore(const std::string& name, const std::vector<SavedKey>& keys) {
  auto s = LocalStore::open(name);
  // Writes only the keys of the given table, which is how two tables can share one store, as the
  // slots and the clock of the car keys do. saveAllData() does these steps itself because it
  // returns the result of flush().
  writeKeys(s, keys);
  s.flush();
}

// A small store's load: nothing when it was never written.
void loadStore(const std::string& name, const std::vector<SavedKey>& keys) {
  const auto s = LocalStore::open(name);
  // For an empty store the steps of the table do not run either, so the fields keep whatever they
  // held before.
  if (written(s)) readKeys(s, keys);
}

}  // namespace

void LocalSaveMgr::resetState() {
  // Resets only the fields of this class; the stores and the fields of other managers stay. With
  // profileRead false, saveKeyTimeAtExit() writes nothing until the next loadAllData().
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
  // Two stores appear twice because two save methods each own part of their keys. The table
  // pointers lead to function-local statics, which last until the program ends. The streak date is
  // not listed, since loadCurDate() writes it outside its table.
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

// ---------------------------------------------------------------- profile

bool LocalSaveMgr::saveAllData() {
  // A guest's progress is not written to the profile, and true is returned because no write was
  // refused.
  if (LevelMgr::g_isGuestPlay) return true;
  auto s = LocalStore::open(saveName);
  writeKeys(s, profileKeys());
  if (s.flush()) return true;
  log("profile save: the store refused the write; it is kept and tried again within seconds");
  return false;
}

void LocalSaveMgr::loadAllData() {
  // Before the guest test, so the popup states are loaded for guests too.
  loadPopup();
  if (LevelMgr::g_isGuestPlay) return;
  // Set even when the store turns out to be empty: from here on the live countdown belongs to a
  // player profile and saveKeyTimeAtExit() may write it.
  profileRead = true;
  LevelMgr::loadLocalData();
  loadWantedInfo();

  const auto s = LocalStore::open(saveName);
  // The early return also skips the table's steps, so an empty profile does not load the key store
  // or credit time away. The ids match the starters the table falls back on.
  if (s.size() == 0) {
    log("profile store \"" + saveName + "\" is empty: starting profile");
    CarMgr::g_curCarID = 100;
    LevelMgr::g_curMainDriverID = 200;
    LevelMgr::g_curAsistCharID = 300;
    PatStatMgr::g_curPatID = 400;
    return;
  }
  RestoredValues checks("profile store \"" + saveName + "\"");
  // Points at a local object, so it must be null again before this method returns; a key loaded
  // alone later would otherwise use checks that no longer exist.
  g_loadChecks = &checks;
  readKeys(s, profileKeys());
  readKeys(s, bankChargeKeys());
  g_loadChecks = nullptr;
  checks.report();
}

void LocalSaveMgr::saveFirstLogin() {
  auto s = LocalStore::open(saveName);
  // Writes this one key and leaves the rest of the profile as stored. The store then no longer
  // counts as empty, so loadAllData() reads the table, where absent crew and pet ids still give
  // their starters.
  writeKey(s, keyOf(profileKeys(), kFirstLoginKey));
  s.flush();
}

void LocalSaveMgr::loadFirstLogin() {
  const auto s = LocalStore::open(saveName);
  // Unlike the table entry, which keeps the field when the key is missing, this sets it to 0.
  LevelMgr::m_FristLoginState = read<int32_t>(s, kFirstLoginKey).value_or(0);
}

// Gives 0 for a store that was never written or has been wiped.
int32_t LocalSaveMgr::getDataSize() { return static_cast<int32_t>(LocalStore::open(saveName).size()); }

void LocalSaveMgr::saveChargeBankLoadage() { saveStore(saveName, bankChargeKeys()); }

void LocalSaveMgr::loadChargeBankLoadage() { loadStore(saveName, bankChargeKeys()); }

// ---------------------------------------------------------------- car keys

void LocalSaveMgr::saveKeyData() { saveStore(saveKeyDataName, keySlotKeys()); }

void LocalSaveMgr::saveKeyTime() { saveStore(saveKeyDataName, keyTimeKeys()); }

void LocalSaveMgr::saveKeyTimeAtExit() {
  // Before a profile is read the live countdown is not the player's, and saving it would replace
  // the stored one and its moment. Guests are left out for the same reason.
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
  // Taken only once a stored moment exists, and used below as the present, so the whole credit is
  // measured against a single reading of the clock.
  startDateTime = now();
  take(s, kLastKeyUseNumKey, LevelMgr::g_lastKeyUseNum);
  // The profile's copy is older than this moment's; a key store without one keeps the profile's.
  take(s, kKeyRemainKey, LevelMgr::g_KeyRemainTimeSec);
  // The difference is in milliseconds. A clock set back makes it negative, which the next test
  // treats like an absence under a minute: nothing is credited.
  const double minutes = static_cast<double>((startDateTime - *saved).count()) / (1000.0 * 60.0);
  if (minutes < 1) return;
  // Time away is added in seconds: a countdown of 100 and an absence of 10 minutes give 700.
  LevelMgr::g_KeyRemainTimeSec = engine::num::toInt(LevelMgr::g_KeyRemainTimeSec + minutes * 60);
  // If KeyChargeDelay were 10, an absence of 20 minutes would give 2 keys, and one of 100 minutes
  // 10, cut to 5.
  const int32_t keys = std::min(engine::num::toInt(minutes / Assets::KeyChargeDelay), kMaxSlotKeys);
  // Also stops as soon as the basic count reaches 5, so time away fills slots but never adds to
  // g_extraKeyCnt. If no slot is empty the count does not rise, and `keys` ends the loop.
  for (int32_t i = 0; i < keys && LevelMgr::g_basicKeyPlayCnt < kMaxSlotKeys; ++i) chargeGameTicket();
}

void LocalSaveMgr::chargeGameTicket() {
  auto& slots = LevelMgr::g_vecCarKey;
  // Only a full count is verified against the slots; below it the count is trusted as it stands.
  if (LevelMgr::g_basicKeyPlayCnt >= kMaxSlotKeys) {
    // Repair slot values that are no key at all, then count again.
    int32_t held = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      const int32_t v = slots[i];
      // A bad value becomes ten times its index. {10, 0, 30, 7, 50} turns into {10, 10, 30, 30,
      // 50} with 5 held. Index 0 becomes 0, which is an empty slot, so {0, 20, 30, 40, 50} counts
      // 4.
      if (v != 10 && v != 20 && v != 30 && v != 40 && v != 50) slots[i] = static_cast<int32_t>(i) * 10;
      if (slots[i] != 0) ++held;
    }
    LevelMgr::g_basicKeyPlayCnt = held;
  }
  // Tested again because the repair may have lowered the count; with 4 held the new key goes into
  // the empty slot instead of the extra keys.
  if (LevelMgr::g_basicKeyPlayCnt >= kMaxSlotKeys) {
    LevelMgr::g_extraKeyCnt = engine::num::add32(LevelMgr::g_extraKeyCnt, 1);
  } else {
    // No empty slot (restored data): nothing is added.
    const auto empty = std::find(slots.begin(), slots.end(), 0);
    // The new key's value comes from a running counter, not from the slot's position, so equal
    // values may sit in several slots.
    if (empty != slots.end()) {
      *empty = LevelMgr::g_goldKeyIdxCnt * 10;
      // Runs from 1 to 5 and then starts again at 1, which gives the values 10 to 50 that the
      // repair above accepts.
      LevelMgr::g_goldKeyIdxCnt = LevelMgr::g_goldKeyIdxCnt >= kMaxSlotKeys ? 1 : LevelMgr::g_goldKeyIdxCnt + 1;
      ++LevelMgr::g_basicKeyPlayCnt;
    }
  }
  // Both parts are saved together. The second stamps the present as the new starting moment;
  // without it the next loadKeyTime() would credit the same absence again.
  saveKeyData();
  saveKeyTime();
}

// ---------------------------------------------------------------- account identity

void LocalSaveMgr::saveQID() {
  // Keeps a guest session from replacing the stored account identity.
  if (LevelMgr::g_isGuestPlay) return;
  saveStore(saveQIDName, qidKeys());
}

void LocalSaveMgr::loadQID() {
  if (LevelMgr::g_isGuestPlay) return;
  const auto s = LocalStore::open(saveQIDName);
  if (!written(s)) {
    // The four-letter text, not an empty string, marks that no identity is stored; g_UDID is left
    // as it is.
    Assets::QID = "null";
    return;
  }
  readKeys(s, qidKeys());
}

// ---------------------------------------------------------------- login streak

void LocalSaveMgr::loadCurDate() {
  auto s = LocalStore::open(curDateSaveName);
  const StoreDate today = now();
  // A first start counts as day one: the date is today and the streak is 1.
  if (s.size() == 0) {
    Assets::g_curDate = today;
    s.setDate(kCurDateKey, today);
    Assets::g_noticeKind2 = 1;
  } else {
    // A store without a usable date is treated as last seen today, which gives 0 days and leaves
    // the streak alone.
    const StoreDate stored = read<StoreDate>(s, kCurDateKey).value_or(today);
    Assets::g_curDate = stored;
    // Must come before the day count is applied, or the stored streak would overwrite the new one.
    readKeys(s, streakKeys());
    const int64_t days = localDayNumber(today) - localDayNumber(stored);
    // The streak moves only on the very next calendar day: 2 becomes 3, and 3 stays 3. After a gap
    // of two days or more it starts at 1 again, and on the same day nothing changes.
    if (days == 1) {
      Assets::g_checkTodayReward = false;
      Assets::g_noticeKind2 = std::min(Assets::g_noticeKind2 + 1, kMaxStreakDay);
    } else if (days >= 2) {
      Assets::g_checkTodayReward = false;
      Assets::g_noticeKind2 = 1;
    }
    // A date in the future (a clock set back) stays as it is.
    if (stored <= today) {
      // The stored date moves up only when it is not ahead of the clock. While it is ahead, the
      // day difference is zero or negative, so the streak stands still until the clock passes that
      // date.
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
  // A stored locale wins over the device's. An empty store or a value of the wrong type falls
  // through to the runtime's locale, which is saved at once so that later starts read it back.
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

// Reads the table without the test for an empty store that loadStore() makes, because the entry
// itself must run to set g_exist to 0 when nothing is stored.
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
  // The sound settings, the app-track state, the data-init mark and the change-guest states are
  // not in this list, so they survive a wipe. A new store that belongs to the player has to be
  // added here.
  return stores;
}

void LocalSaveMgr::allClear() {
  // Cleared first, so that saveKeyTimeAtExit() cannot write the old countdown into the emptied key
  // store. The live fields elsewhere keep their values; only the stores are emptied.
  profileRead = false;
  for (const std::string& name : clearedStores()) {
    auto s = LocalStore::open(name);
    // A store that fails is logged and the loop goes on, so one failure does not keep the others
    // from being emptied.
    if (!s.clear()) log("allClear: store \"" + name + "\" could not be emptied");
  }
}

}  // namespace fw
