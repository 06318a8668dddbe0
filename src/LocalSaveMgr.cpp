#include "LocalSaveMgr.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <variant>

#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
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

// ---- Typed reads that say so when a stored value has the wrong type ----

// A store never written, or wiped, leaves its fields at their defaults.
bool written(const LocalStore& s) {
  if (s.size() != 0) return true;
  log("store \"" + s.name() + "\" is empty: its fields keep their defaults");
  return false;
}

template <class T>
std::optional<T> read(const LocalStore& s, std::string_view key) {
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
  if (v && std::holds_alternative<int32_t>(*v)) {
    field = std::get<int32_t>(*v);
    return true;
  }
  return take(s, key, field);
}

// Element j of a saved record array when it exists and holds at least `width` values. A shorter
// element counts as missing (with a log line), like one beyond the array's end.
const IntArray* element(const LocalStore& s, std::string_view key, const IntArrays& saved, size_t j, size_t width) {
  if (j >= saved.size()) return nullptr;
  if (saved[j].size() < width) {
    log("store \"" + s.name() + "\": " + std::string(key) + " entry " + std::to_string(j) + " holds " +
        std::to_string(saved[j].size()) + " values instead of " + std::to_string(width) + "; it is not loaded");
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
  for (const auto& l : StageMgr::vec_stageLock) out.push_back({l->coin, l->diamond, l->inviteCnt, l->isClear, l->stage});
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

void loadSubWeapons(const LocalStore& s) {
  const auto saved = read<IntArrays>(s, "arrSubWeapon");
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(SubWeaponMgr::MAX_SUB_WEAPON) && i < SubWeaponMgr::g_haveSubWeapon.size();
       ++i) {
    const IntArray* e = element(s, "arrSubWeapon", *saved, i, 3);
    if (!e) break;
    auto& slot = SubWeaponMgr::g_haveSubWeapon[i];
    slot.enchant = (*e)[0];
    slot.idx = (*e)[1];
    slot.id = (*e)[2];
  }
}

void loadCars(const LocalStore& s) {
  const auto saved = read<IntArrays>(s, "arrCar");
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(CarMgr::MAX_CAR_CNT) && i < CarMgr::vecCars.size(); ++i) {
    const IntArray* e = element(s, "arrCar", *saved, i, 6);
    if (!e) break;
    if (!CarMgr::vecCars[i]) continue;
    Car1& car = *CarMgr::vecCars[i];
    car.carIdx = (*e)[0];
    car.carID = (*e)[1];
    car.inLevelUpEXP = (*e)[2];
    car.curCarLevel = (*e)[3];
    car.nextCarLevelExp = (*e)[4];
    car.enchant = (*e)[5];
  }
}

// Drivers and assistants: each saved slot is copied; the slot holding the current id becomes
// the current slot (the last such slot wins).
void loadCrew(const LocalStore& s, std::string_view key, std::vector<STRUCT_DRIVER_STAT>& slots, int32_t count,
              int32_t currentId, int32_t& currentIdx) {
  const auto saved = read<IntArrays>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < static_cast<size_t>(count) && i < slots.size(); ++i) {
    const IntArray* e = element(s, key, *saved, i, 3);
    if (!e) continue;
    slots[i].id = (*e)[0];
    slots[i].enchant = (*e)[1];
    slots[i].idx = (*e)[2];
    if (slots[i].id == currentId) currentIdx = static_cast<int32_t>(i);
  }
}

// Pets: one pet id fills at most two slots of the live inventory.
void loadPets(const LocalStore& s) {
  const auto saved = read<IntArrays>(s, "arrPet");
  if (!saved) return;
  auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = 0; i < static_cast<size_t>(PatStatMgr::MAX_PET_POOL) && i < slots.size(); ++i) {
    const IntArray* e = element(s, "arrPet", *saved, i, 3);
    if (!e || (*e)[0] == 0) continue;
    const int32_t id = (*e)[0];
    const auto held = std::count_if(slots.begin(), slots.end(), [id](const STRUCT_PAT_STAT& p) { return p.id == id; });
    if (held >= 2) continue;
    slots[i].id = id;
    slots[i].idx = (*e)[1];
    slots[i].enchant = (*e)[2];
  }
}

// A per-stage list: entries beyond the saved array's length load as 0.
void loadStageList(const LocalStore& s, std::string_view key, std::vector<int32_t>& live) {
  const auto saved = read<IntArray>(s, key);
  if (!saved) return;
  for (size_t i = 0; i < live.size(); ++i) live[i] = i < saved->size() ? (*saved)[i] : 0;
}

void loadStageLocks(const LocalStore& s) {
  const auto saved = read<IntArrays>(s, "arrStageLock");
  if (!saved) return;
  for (size_t j = 0; j < StageMgr::vec_stageLock.size(); ++j) {
    const IntArray* e = element(s, "arrStageLock", *saved, j, 5);
    if (!e) continue;
    const auto& lock = StageMgr::vec_stageLock[j];
    const int32_t tableStage = lock->stage;
    lock->coin = (*e)[0];
    lock->diamond = (*e)[1];
    lock->inviteCnt = (*e)[2];
    lock->isClear = (*e)[3];
    lock->stage = (*e)[4];
    if (lock->stage != tableStage) {
      // A save from another table: the record now answers for its saved stage.
      if (auto it = StageMgr::dic_stageLock.find(tableStage); it != StageMgr::dic_stageLock.end() && it->second == lock)
        StageMgr::dic_stageLock.erase(it);
      StageMgr::dic_stageLock[lock->stage] = lock;
    }
  }
}

void loadBanks(const LocalStore& s) {
  const auto saved = read<IntArrays>(s, "arrBankData");
  if (!saved) return;
  for (size_t j = 0; j < saved->size(); ++j) {
    const IntArray* e = element(s, "arrBankData", *saved, j, 4);
    if (!e) continue;
    const auto it = StageMgr::dic_bankData.find(static_cast<int32_t>(j));
    if (it == StageMgr::dic_bankData.end()) {
      log("store \"" + s.name() + "\": arrBankData entry " + std::to_string(j) + " has no bank in the table; skipped");
      continue;
    }
    it->second.bankNumber = (*e)[0];
    it->second.coinLoadage = (*e)[1];
    it->second.level = (*e)[2];
    it->second.maxlevel = (*e)[3];
  }
}

void loadStageLevels(const LocalStore& s) {
  const auto saved = read<IntArray>(s, "arrStageLevel");
  if (!saved) return;
  for (size_t j = 0; j < saved->size() && j < StageMgr::g_arrStageLevel.size(); ++j)
    StageMgr::g_arrStageLevel[j] =
        static_cast<int32_t>(j) == StageMgr::EVENT_STAGE_NUM ? StageMgr::EVENT_STAGE_NUM_LEVEL : (*saved)[j];
}

// The crew id of step 5: a stored id of at most 0, or none, gives the starter.
int32_t crewIdOr(const LocalStore& s, std::string_view key, int32_t starter) {
  const auto v = read<int32_t>(s, key);
  return v && *v > 0 ? *v : starter;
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
}

StoreDate LocalSaveMgr::now() {
  return StoreDate(std::chrono::milliseconds(static_cast<int64_t>(engine::Clock::instance().wallTimeMs())));
}

// ---------------------------------------------------------------- profile

void LocalSaveMgr::saveAllData() {
  if (LevelMgr::g_isGuestPlay) return;
  auto s = LocalStore::open(saveName);
  const CommonChar& common = commonForSave();
  s.setInt("g_curInviteCheckCnt", InviteWindow::g_curInviteCheckCnt);
  s.setInt("g_haveAutoDrive", DriverStatMgr::g_haveAutoDrive);
  s.setBool("g_isAutoPlay", LevelMgr::g_isAutoPlay);
  s.setInt("g_KeyRemainTimeSec", LevelMgr::g_KeyRemainTimeSec);
  s.setInt("g_curCarID", CarMgr::g_curCarID);
  s.setInt("g_curMainDriverIdx", LevelMgr::g_curMainDriverIdx);
  s.setInt("g_curMainDriverID", LevelMgr::g_curMainDriverID);
  s.setInt("g_curAsistCharIdx", LevelMgr::g_curAsistCharIdx);
  s.setInt("g_curAsistCharID", LevelMgr::g_curAsistCharID);
  s.setInt("g_curPatID", PatStatMgr::g_curPatID);
  s.setInt("g_savePatID", PatStatMgr::g_savePatID);
  s.setInt("m_FristLoginState", LevelMgr::m_FristLoginState);
  s.setIntArrays("arrSubWeapon", subWeaponRecords());
  s.setInt("g_curSubLeftID", SubWeaponMgr::g_curSubLeftID);
  s.setInt("g_curSubRightID", SubWeaponMgr::g_curSubRightID);
  s.setIntArrays("arrCar", carRecords());
  s.setIntArrays("arrDriver", driverRecords(DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL));
  s.setIntArrays("arrAssist",
                 driverRecords(DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL));
  s.setIntArrays("arrPet", petRecords());
  s.setInt("pistolLv", common.price_CurLevel_PistolGun);
  s.setInt("GranadeLv", common.price_CurLevel_Granade);
  s.setInt("ShotgunLv", common.price_CurLevel_ShotGun);
  s.setInt("MachinegunLv", common.price_CurLevel_MachineGun);
  s.setInt("g_CurMonCreateLevel", StageMgr::g_CurMonCreateLevel);
  s.setInt("g_LastMonCreateLevel", StageMgr::g_LastMonCreateLevel);
  s.setInt("g_CurStageIdx", StageMgr::g_CurStageIdx);
  s.setInt("g_CashMoney", LevelMgr::g_CashMoney);
  s.setInt("g_Diamond", LevelMgr::g_Diamond);
  s.setInt("curCarItemID", CarMgr::g_curCarID);
  s.setInt("curCarIndex", CarMgr::curCarIndex);
  s.setInt("m_tutorialBuyOneChance", LevelMgr::m_tutorialBuyOneChance);
  s.setIntArray("g_stageAchievement", StageMgr::g_stageAchievement);
  s.setIntArray("g_stageGetDiamond", StageMgr::g_stageGetDiamond);
  s.setIntArray("arrGacha", gachaMgr::g_vecHaveGachaBox);
  saveDateTime = now();
  s.setDate("saveDateTime", saveDateTime);
  s.setInt("g_lastKeyUseNum", LevelMgr::g_lastKeyUseNum);
  s.setIntArrays("arrStageLock", lockRecords());
  s.setTextArray("g_vecInvitedListIdx", FriendListMgr::g_vecInvitedListIdx);
  s.setIntArrays("arrBankData", bankRecords());
  s.setIntArray("arrStageLevel", stageLevels());
  if (StageMgr::g_lastDiamondBankGetDate)
    s.setDate("g_lastDiamondBankGetDate", dateOf(*StageMgr::g_lastDiamondBankGetDate));
  else
    s.remove("g_lastDiamondBankGetDate");
  if (!s.flush()) log("profile save: the store refused the write; it is tried again at the next save");
}

void LocalSaveMgr::loadAllData() {
  loadPopup();
  if (LevelMgr::g_isGuestPlay) return;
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

  take(s, "g_curInviteCheckCnt", InviteWindow::g_curInviteCheckCnt);
  take(s, "g_haveAutoDrive", DriverStatMgr::g_haveAutoDrive);
  take(s, "g_isAutoPlay", LevelMgr::g_isAutoPlay);
  take(s, "g_KeyRemainTimeSec", LevelMgr::g_KeyRemainTimeSec);
  take(s, "g_curCarID", CarMgr::g_curCarID);
  take(s, "g_curMainDriverIdx", LevelMgr::g_curMainDriverIdx);
  LevelMgr::g_curMainDriverID = crewIdOr(s, "g_curMainDriverID", 200);
  take(s, "g_curAsistCharIdx", LevelMgr::g_curAsistCharIdx);
  LevelMgr::g_curAsistCharID = crewIdOr(s, "g_curAsistCharID", 300);
  if (!take(s, "g_curPatID", PatStatMgr::g_curPatID)) PatStatMgr::g_curPatID = 400;
  take(s, "m_FristLoginState", LevelMgr::m_FristLoginState);
  take(s, "g_savePatID", PatStatMgr::g_savePatID);

  loadKeyData();
  loadSubWeapons(s);
  take(s, "g_curSubLeftID", SubWeaponMgr::g_curSubLeftID);
  take(s, "g_curSubRightID", SubWeaponMgr::g_curSubRightID);
  loadCars(s);
  loadCrew(s, "arrDriver", DriverStatMgr::g_arrMainDriverCharID, DriverStatMgr::MAX_MAIN_DRIVER_POOL,
           LevelMgr::g_curMainDriverID, LevelMgr::g_curMainDriverIdx);
  loadCrew(s, "arrAssist", DriverStatMgr::g_arrAssistDriverCharID, DriverStatMgr::MAX_ASSIST_DRIVER_POOL,
           LevelMgr::g_curAsistCharID, LevelMgr::g_curAsistCharIdx);
  loadPets(s);

  if (CarMgr::curCommonCarData) {
    CommonChar& common = *CarMgr::curCommonCarData;
    take(s, "pistolLv", common.price_CurLevel_PistolGun);
    take(s, "GranadeLv", common.price_CurLevel_Granade);
    take(s, "ShotgunLv", common.price_CurLevel_ShotGun);
    take(s, "MachinegunLv", common.price_CurLevel_MachineGun);
  }
  take(s, "g_CurMonCreateLevel", StageMgr::g_CurMonCreateLevel);
  take(s, "g_LastMonCreateLevel", StageMgr::g_LastMonCreateLevel);
  take(s, "g_CurStageIdx", StageMgr::g_CurStageIdx);
  take(s, "g_CashMoney", LevelMgr::g_CashMoney);
  take(s, "g_Diamond", LevelMgr::g_Diamond);

  if (const auto car = read<int32_t>(s, "curCarItemID")) CarMgr::g_curCarID = *car == 0 ? 100 : *car;
  take(s, "curCarIndex", CarMgr::curCarIndex);
  take(s, "m_tutorialBuyOneChance", LevelMgr::m_tutorialBuyOneChance);

  loadStageList(s, "g_stageAchievement", StageMgr::g_stageAchievement);
  loadStageList(s, "g_stageGetDiamond", StageMgr::g_stageGetDiamond);
  loadStageList(s, "arrGacha", gachaMgr::g_vecHaveGachaBox);
  loadStageLocks(s);
  loadKeyTime();
  if (const auto ids = read<engine::TextArray>(s, "g_vecInvitedListIdx"))
    FriendListMgr::g_vecInvitedListIdx.insert(FriendListMgr::g_vecInvitedListIdx.end(), ids->begin(), ids->end());
  loadBanks(s);
  loadStageLevels(s);

  StageMgr::g_curDiamondBankStage =
      engine::num::toInt(engine::Random::instance().next() * StageMgr::g_LastMonCreateLevel);
  if (const auto won = read<StoreDate>(s, "g_lastDiamondBankGetDate")) {
    StageMgr::g_lastDiamondBankGetDate = timeOf(*won);
    StageMgr::g_isDiamondBankStage = engine::Clock::instance().localTime().tm_mday != engine::localTimeOf(*won).tm_mday;
  }
  if (const auto charged = read<StoreDate>(s, "g_lastChargeBankLoadage"))
    StageMgr::g_lastChargeBankLoadage = timeOf(*charged);
}

void LocalSaveMgr::saveFirstLogin() {
  auto s = LocalStore::open(saveName);
  s.setInt("m_FristLoginState", LevelMgr::m_FristLoginState);
  s.flush();
}

void LocalSaveMgr::loadFirstLogin() {
  const auto s = LocalStore::open(saveName);
  LevelMgr::m_FristLoginState = read<int32_t>(s, "m_FristLoginState").value_or(0);
}

int32_t LocalSaveMgr::getDataSize() { return static_cast<int32_t>(LocalStore::open(saveName).size()); }

void LocalSaveMgr::saveChargeBankLoadage() {
  auto s = LocalStore::open(saveName);
  s.setDate("g_lastChargeBankLoadage", dateOf(StageMgr::g_lastChargeBankLoadage));
  s.flush();
}

void LocalSaveMgr::loadChargeBankLoadage() {
  const auto s = LocalStore::open(saveName);
  if (!written(s)) return;
  if (const auto d = read<StoreDate>(s, "g_lastChargeBankLoadage")) StageMgr::g_lastChargeBankLoadage = timeOf(*d);
}

// ---------------------------------------------------------------- car keys

void LocalSaveMgr::saveKeyData() {
  auto s = LocalStore::open(saveKeyDataName);
  s.setIntArray("g_vecCarKey", LevelMgr::g_vecCarKey);
  s.setInt("g_extraKeyCnt", LevelMgr::g_extraKeyCnt);
  s.setInt("g_basicKeyPlayCnt", LevelMgr::g_basicKeyPlayCnt);
  s.setInt("g_lastKeyUseNum", LevelMgr::g_lastKeyUseNum);
  s.flush();
}

void LocalSaveMgr::saveKeyTime() {
  auto s = LocalStore::open(saveKeyDataName);
  saveDateTime = now();
  s.setDate("saveDateTime", saveDateTime);
  s.setInt("g_KeyRemainTimeSec", LevelMgr::g_KeyRemainTimeSec);
  s.flush();
}

void LocalSaveMgr::loadKeyData() {
  const auto s = LocalStore::open(saveKeyDataName);
  if (!written(s)) return;
  if (const auto keys = read<IntArray>(s, "g_vecCarKey")) {
    for (size_t i = 0; i < keys->size() && i < LevelMgr::g_vecCarKey.size(); ++i) LevelMgr::g_vecCarKey[i] = (*keys)[i];
  }
  take(s, "g_extraKeyCnt", LevelMgr::g_extraKeyCnt);
  take(s, "g_basicKeyPlayCnt", LevelMgr::g_basicKeyPlayCnt);
  take(s, "g_lastKeyUseNum", LevelMgr::g_lastKeyUseNum);
}

void LocalSaveMgr::loadKeyTime() {
  const auto s = LocalStore::open(saveKeyDataName);
  if (s.size() == 0) return;
  const auto saved = read<StoreDate>(s, "saveDateTime");
  if (!saved) return;
  startDateTime = now();
  take(s, "g_lastKeyUseNum", LevelMgr::g_lastKeyUseNum);
  const double minutes = static_cast<double>((startDateTime - *saved).count()) / (1000.0 * 60.0);
  if (minutes < 1) return;
  LevelMgr::g_KeyRemainTimeSec = engine::num::toInt(LevelMgr::g_KeyRemainTimeSec + minutes * 60);
  const int32_t keys = std::min(engine::num::toInt(minutes / Assets::KeyChargeDelay), kMaxSlotKeys);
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
    const auto empty = std::find(slots.begin(), slots.end(), 0);
    if (empty != slots.end()) *empty = LevelMgr::g_goldKeyIdxCnt * 10;
    LevelMgr::g_goldKeyIdxCnt = LevelMgr::g_goldKeyIdxCnt >= kMaxSlotKeys ? 1 : LevelMgr::g_goldKeyIdxCnt + 1;
    ++LevelMgr::g_basicKeyPlayCnt;
  }
  saveKeyData();
  saveKeyTime();
}

// ---------------------------------------------------------------- account identity

void LocalSaveMgr::saveQID() {
  if (LevelMgr::g_isGuestPlay) return;
  auto s = LocalStore::open(saveQIDName);
  s.setText("QID", Assets::QID);
  s.setBool("g_isSaveGuestPlay", LevelMgr::g_isSaveGuestPlay);
  s.setText("g_MyProfilename", FriendListMgr::g_MyProfile.name);
  s.setText("g_guestUDID", LevelMgr::g_guestUDID);
  s.setInt("g_loginPlatform", Assets::g_loginPlatform);
  s.flush();
}

void LocalSaveMgr::loadQID() {
  if (LevelMgr::g_isGuestPlay) return;
  const auto s = LocalStore::open(saveQIDName);
  if (!written(s)) {
    Assets::QID = "null";
    return;
  }
  if (take(s, "QID", Assets::QID)) LevelMgr::g_UDID = Assets::QID;
  take(s, "g_isSaveGuestPlay", LevelMgr::g_isSaveGuestPlay);
  take(s, "g_MyProfilename", FriendListMgr::g_MyProfile.name);
  take(s, "g_guestUDID", LevelMgr::g_guestUDID);
  take(s, "g_loginPlatform", Assets::g_loginPlatform);
}

// ---------------------------------------------------------------- login streak

void LocalSaveMgr::loadCurDate() {
  auto s = LocalStore::open(curDateSaveName);
  const StoreDate today = now();
  if (s.size() == 0) {
    Assets::g_curDate = today;
    s.setDate("g_curDate", today);
    Assets::g_noticeKind2 = 1;
  } else {
    const StoreDate stored = read<StoreDate>(s, "g_curDate").value_or(today);
    Assets::g_curDate = stored;
    take(s, "g_noticeKind2", Assets::g_noticeKind2);
    take(s, "g_checkTodayReward", Assets::g_checkTodayReward);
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
      s.setDate("g_curDate", today);
    }
  }
  s.setInt("g_noticeKind2", Assets::g_noticeKind2);
  s.flush();
}

void LocalSaveMgr::saveCurDate() {
  auto s = LocalStore::open(curDateSaveName);
  s.setInt("g_noticeKind2", Assets::g_noticeKind2);
  s.setBool("g_checkTodayReward", Assets::g_checkTodayReward);
  s.flush();
}

// ---------------------------------------------------------------- settings and one-time flags

void LocalSaveMgr::saveSoundMute() {
  auto s = LocalStore::open(soundSaveName);
  s.setBool("mute", Assets::mute);
  s.setBool("pushNotice", Assets::pushNotice);
  s.setReal("pushDate", Assets::pushDate);
  s.flush();
}

void LocalSaveMgr::loadSoundMute() {
  const auto s = LocalStore::open(soundSaveName);
  if (!written(s)) return;
  take(s, "mute", Assets::mute);
  take(s, "pushNotice", Assets::pushNotice);
  takeNumber(s, "pushDate", Assets::pushDate);
}

void LocalSaveMgr::loadLocale() {
  auto s = LocalStore::open(localeName);
  if (s.size() != 0 && take(s, "g_strGlobalLocale", Assets::g_strGlobalLocale)) return;
  Assets::g_strGlobalLocale = engine::Runtime::instance().locale();
  s.setText("g_strGlobalLocale", Assets::g_strGlobalLocale);
  s.flush();
}

void LocalSaveMgr::saveLocale() {
  auto s = LocalStore::open(localeName);
  s.setText("g_strGlobalLocale", Assets::g_strGlobalLocale);
  s.flush();
}

void LocalSaveMgr::saveInfiniteMyRank() {
  auto s = LocalStore::open(infiniteMyRank);
  s.setInt("g_infiniteFinalRank", StageMgr::g_infiniteFinalRank);
  s.flush();
}

void LocalSaveMgr::loadInfiniteMyRank() {
  const auto s = LocalStore::open(infiniteMyRank);
  if (written(s)) take(s, "g_infiniteFinalRank", StageMgr::g_infiniteFinalRank);
}

void LocalSaveMgr::saveWantedInfo() {
  auto s = LocalStore::open(wantedInfoName);
  s.setInt("g_allSumStageClearMoneyLocal", LevelMgr::g_allSumStageClearMoneyLocal);
  s.flush();
}

void LocalSaveMgr::loadWantedInfo() {
  const auto s = LocalStore::open(wantedInfoName);
  if (written(s)) take(s, "g_allSumStageClearMoneyLocal", LevelMgr::g_allSumStageClearMoneyLocal);
}

void LocalSaveMgr::savePopup() {
  auto s = LocalStore::open(eventPopupName);
  s.setBool("g_EventPopupState1", EventPopUpWindow::g_EventPopupState1);
  s.setBool("g_EventPopupState2", EventPopUpWindow::g_EventPopupState2);
  s.setBool("g_EventPopupState3", EventPopUpWindow::g_EventPopupState3);
  s.flush();
}

void LocalSaveMgr::loadPopup() {
  const auto s = LocalStore::open(eventPopupName);
  if (!written(s)) return;
  take(s, "g_EventPopupState1", EventPopUpWindow::g_EventPopupState1);
  take(s, "g_EventPopupState2", EventPopUpWindow::g_EventPopupState2);
  take(s, "g_EventPopupState3", EventPopUpWindow::g_EventPopupState3);
}

void LocalSaveMgr::saveProvision() {
  auto s = LocalStore::open(provisionSave);
  s.setInt("provisionState", provisionState);
  s.flush();
}

void LocalSaveMgr::loadProvision() {
  const auto s = LocalStore::open(provisionSave);
  if (written(s)) take(s, "provisionState", provisionState);
}

void LocalSaveMgr::saveAppTrack() {
  auto s = LocalStore::open(appTrack);
  s.setInt("exist", g_exist);
  s.flush();
}

void LocalSaveMgr::loadAppTrack() {
  const auto s = LocalStore::open(appTrack);
  g_exist = read<int32_t>(s, "exist").value_or(0);
}

void LocalSaveMgr::saveDataInitVersion() {
  auto s = LocalStore::open(dataInitName);
  s.setInt("dataInitVersion", 1);
  s.flush();
}

void LocalSaveMgr::loadDataInitVersion() {
  const auto s = LocalStore::open(dataInitName);
  if (written(s)) take(s, "dataInitVersion", dataInitVersion);
}

void LocalSaveMgr::saveChangeGuest() {
  auto s = LocalStore::open(g_saveChangeGuestName);
  s.setInt("g_saveCarState", g_saveCarState);
  s.setInt("g_savePatState", g_savePatState);
  s.setInt("g_saveDriverState", g_saveDriverState);
  s.setInt("g_saveAssistState", g_saveAssistState);
  s.setInt("g_savePlayDataState", g_savePlayDataState);
  s.setInt("g_saveItemState", g_saveItemState);
  s.flush();
}

void LocalSaveMgr::loadChangeGuest() {
  const auto s = LocalStore::open(g_saveChangeGuestName);
  if (!written(s)) return;
  take(s, "g_saveCarState", g_saveCarState);
  take(s, "g_savePatState", g_savePatState);
  take(s, "g_saveDriverState", g_saveDriverState);
  take(s, "g_saveAssistState", g_saveAssistState);
  take(s, "g_savePlayDataState", g_savePlayDataState);
  take(s, "g_saveItemState", g_saveItemState);
}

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
  for (const std::string& name : clearedStores()) {
    auto s = LocalStore::open(name);
    if (!s.clear()) log("allClear: store \"" + name + "\" could not be emptied");
  }
}

}  // namespace fw
