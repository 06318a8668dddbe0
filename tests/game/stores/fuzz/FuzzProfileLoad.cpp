// libFuzzer entry: the fuzzer's bytes as the rows of a store database that a damaged disk or a
// tampering hand left, for every key the game reads (random types, values, lengths and damaged
// JSON, written straight into the file), then the game's real start-up loads and profile load,
// then every save. After the load every restored field lies in its range and every id names a
// catalogue item of its kind; after the save every row the game could not read is still held,
// byte for byte, by the live file or a copy the store kept beside it. A broken rule aborts with
// its name.
//
// The bytes are read from the front, one key after another in the order of the key table below
// (running out reads zeros: the remaining keys are absent). Per key, a mode byte:
//   0 absent; 1-3 and 7 a value of the key's own type; 4 a value of another type; 5 the JSON of
//   an array of the key's type with one byte changed, added or cut; 6 a raw row: any type tag,
//   any kind of SQLite value.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/store/LocalStore.h"
#include "engine/store/StoreValue.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/store/invite/InviteWindow.h"
#include "support/GameStateReset.h"
#include "support/StoreRows.h"

namespace {

namespace fs = std::filesystem;
using namespace fw;
using engine::StoreType;

// Turns one input into a store database, lets the game load and save it, and aborts at the first
// broken rule. keys() lists what the game reads, plantedRow draws a row for each key from Bytes,
// and writeRows puts the rows into a file. Before the game opens that file, unreadable picks the
// rows it cannot read. resetGame then brings the managers' static fields to their start state,
// checkFields judges them after the loads, and after the saves the picked rows are looked up in
// the live file and its copies.
[[noreturn]] void broken(const std::string& rule) {
  std::fprintf(stderr, "profile-load fuzzer: broken: %s\n", rule.c_str());
  std::fflush(stderr);
  // Abort raises a signal that libFuzzer reports as a crash, keeping the input that led here.
  std::abort();
}

// Unlike assert, this check stays in builds with NDEBUG. The caller builds the rule's text even
// when the rule holds.
void require(bool ok, const std::string& rule) {
  if (!ok) broken(rule);
}

// ---- The keys the game reads, with the type each keeps and how its records are read ----

struct Key {
  // Together the primary key of a row in the database.
  std::string store, key;
  StoreType type;
  size_t width = 0;    // values each record of the array holds (0: not an array of records)
  size_t entries = 0;  // records the load reads (all of them: SIZE_MAX)
};

// The start-up state for every input. The stage manager's tables are parsed once (the parse is
// most of an input's time) and put back from a copy; everything else is reset and set up anew.
// The copy holds exactly what the stage manager's table reading fills, and is checked against a
// fresh reading at the start.
struct StageTables {
  decltype(StageMgr::dic_itemInfo) itemInfo;
  decltype(StageMgr::vec_itemID) itemIds;
  decltype(StageMgr::dic_driverItemIdx) driverIdx;
  decltype(StageMgr::vec_DriverItemID) driverIds;
  decltype(StageMgr::dic_asistItemIdx) assistIdx;
  decltype(StageMgr::vec_AssistItemID) assistIds;
  decltype(StageMgr::dic_patItemIdx) petIdx;
  decltype(StageMgr::vec_PetItemID) petIds;
  // Held by value, while the live list holds shared pointers. A copy of the pointers would share
  // its records with the game, and the next profile load would change the copy too.
  std::vector<STRUCT_STAGE_LOCK_TABLE> locks;
  decltype(StageMgr::g_vecStage1MonsterCreateType) waves;
  decltype(StageMgr::g_vecStageLapTime) lapTimes;
  decltype(StageMgr::g_vecStageGroundType) groundTypes;
  decltype(StageMgr::g_vecStageGroundSize) groundSizes;
  int32_t maxStageLevel = 0, maxStage = 0;
  decltype(StageMgr::dic_bankData) banks;
  decltype(StageMgr::dic_tableBankMaxLevel) bankCaps;
  decltype(StageMgr::g_rankInfoGainCoin) ranks;
  decltype(StageMgr::g_stageAchievement) stars;
  decltype(StageMgr::g_stageGetDiamond) diamonds;
  decltype(StageMgr::g_arrStageLevel) levels;

  static StageTables take() {
    // The values are matched to the members by position, so a new member has to go into both lists
    // at the same place. Neighbours of one type, such as the two stage maximums, would swap
    // without an error from the compiler.
    StageTables t{StageMgr::dic_itemInfo,
                  StageMgr::vec_itemID,
                  StageMgr::dic_driverItemIdx,
                  StageMgr::vec_DriverItemID,
                  StageMgr::dic_asistItemIdx,
                  StageMgr::vec_AssistItemID,
                  StageMgr::dic_patItemIdx,
                  StageMgr::vec_PetItemID,
                  {},
                  StageMgr::g_vecStage1MonsterCreateType,
                  StageMgr::g_vecStageLapTime,
                  StageMgr::g_vecStageGroundType,
                  StageMgr::g_vecStageGroundSize,
                  StageMgr::g_MaxStageLevel,
                  StageMgr::g_MaxStage,
                  StageMgr::dic_bankData,
                  StageMgr::dic_tableBankMaxLevel,
                  StageMgr::g_rankInfoGainCoin,
                  StageMgr::g_stageAchievement,
                  StageMgr::g_stageGetDiamond,
                  StageMgr::g_arrStageLevel};
    // Fills the member left empty in the list above, copying each record out of its pointer.
    for (const auto& lock : StageMgr::vec_stageLock) t.locks.push_back(*lock);
    return t;
  }
  void put() const {
    StageMgr::dic_itemInfo = itemInfo;
    StageMgr::vec_itemID = itemIds;
    StageMgr::dic_driverItemIdx = driverIdx;
    StageMgr::vec_DriverItemID = driverIds;
    StageMgr::dic_asistItemIdx = assistIdx;
    StageMgr::vec_AssistItemID = assistIds;
    StageMgr::dic_patItemIdx = petIdx;
    StageMgr::vec_PetItemID = petIds;
    // Both containers are emptied together because they hold the same records, one by position and
    // one by stage.
    StageMgr::vec_stageLock.clear();
    StageMgr::dic_stageLock.clear();
    for (const auto& lock : locks) {
      // A new record for each input keeps what the load writes into a lock out of the saved copy.
      // List and map get the same pointer, so a change made through one is seen through the other.
      auto record = std::make_shared<STRUCT_STAGE_LOCK_TABLE>(lock);
      StageMgr::vec_stageLock.push_back(record);
      StageMgr::dic_stageLock[record->stage] = record;
    }
    StageMgr::g_vecStage1MonsterCreateType = waves;
    StageMgr::g_vecStageLapTime = lapTimes;
    StageMgr::g_vecStageGroundType = groundTypes;
    StageMgr::g_vecStageGroundSize = groundSizes;
    StageMgr::g_MaxStageLevel = maxStageLevel;
    StageMgr::g_MaxStage = maxStage;
    StageMgr::dic_bankData = banks;
    StageMgr::dic_tableBankMaxLevel = bankCaps;
    StageMgr::g_rankInfoGainCoin = ranks;
    StageMgr::g_stageAchievement = stars;
    StageMgr::g_stageGetDiamond = diamonds;
    StageMgr::g_arrStageLevel = levels;
  }
  // What the profile load reads of the tables, to hold a fresh reading against.
  bool sameAsLive() const {
    const StageTables live = take();
    const auto lockOf = [](const STRUCT_STAGE_LOCK_TABLE& l) {
      return std::vector<int32_t>{l.stage, l.coin, l.diamond, l.inviteCnt, l.isClear};
    };
    // Sizes come first, and the loop below runs only while `same` holds, so the index stays inside
    // both lists.
    bool same = live.locks.size() == locks.size() && StageMgr::dic_stageLock.size() == locks.size();
    for (size_t i = 0; same && i < locks.size(); ++i) same = lockOf(live.locks[i]) == lockOf(locks[i]);
    const auto bankOf = [](const STRUCT_BANK_DATA& b) {
      return std::vector<int32_t>{b.bankNumber, b.coinLoadage, b.level, b.maxlevel, b.minlevel};
    };
    same = same && live.banks.size() == banks.size();
    // Walks both maps side by side. Equal sizes keep the second iterator from running past its
    // end, and the pairing relies on both maps giving their entries in the same order.
    for (auto a = live.banks.begin(), b = banks.begin(); same && a != live.banks.end(); ++a, ++b)
      same = a->first == b->first && bankOf(a->second) == bankOf(b->second);
    return same && live.itemIds == itemIds && live.itemInfo.size() == itemInfo.size() && live.driverIdx == driverIdx &&
           live.assistIdx == assistIdx && live.petIdx == petIdx && live.waves.size() == waves.size() &&
           live.maxStage == maxStage && live.bankCaps == bankCaps && live.stars == stars && live.diamonds == diamonds &&
           live.levels == levels && live.ranks.size() == ranks.size();
  }
};

void resetGame() {
  // Built in the first call only, from a complete reading of the tables. The calls after it skip
  // that reading.
  static const StageTables tables = [] {
    test::resetGameState();
    return StageTables::take();
  }();
  // A fixed seed makes an input that broke a rule behave the same when it is run again.
  engine::Random::instance().seed(1);
  test::resetAllGameState();
  LevelMgr::init();
  DriverStatMgr::init();
  SubWeaponMgr::init();
  // Stands where the tables would otherwise be read: the car, achievement and box managers are set
  // up after it, with the tables in place.
  tables.put();
  CarMgr::init();
  AchievementMgr::init();
  gachaMgr::init();
  // Runs once, in the call that keys() makes during setUp, so a copy that lacks something aborts
  // before the first input is judged.
  static const bool checked = [] {
    // The same start as the game's own tables give, once.
    const StageTables restored = StageTables::take();
    // Replaces the state just restored with a complete fresh one. What the first call leaves
    // behind is therefore that fresh reading, not the copy.
    test::resetGameState();
    require(restored.sameAsLive(), "the copied stage tables are the ones a fresh reading gives");
    return true;
  }();
  (void)checked;
}

// Every key of every store the game reads (written only: left out), the type taken from what
// the key's save writes on a fresh profile; the keys other managers read by themselves besides.
const std::vector<Key>& keys() {
  // The order of this list decides which input bytes belong to which key. A key added in the
  // middle shifts the meaning of the bytes after it in inputs already collected. The list is built
  // once and not changed again, so pointers to its entries stay valid.
  static const std::vector<Key> all = [] {
    // The saves called below read live fields, so the managers need a start state before a type
    // can be taken from them.
    resetGame();
    std::vector<Key> out;
    for (const auto& store : LocalSaveMgr::savedKeys()) {
      for (const auto& k : *store.keys) {
        const std::string name(k.key);
        // The key credit reads the moment and the countdown on its own, so these two belong in the
        // list even when the table gives them no load.
        const bool readByKeyCredit =
            store.store == LocalSaveMgr::saveKeyDataName && (name == "saveDateTime" || name == "g_KeyRemainTimeSec");
        if (!k.load && !readByKeyCredit) continue;
        const auto v = k.save();
        // A save that has no value on a fresh profile tells no type; such a key is taken for a
        // date.
        Key key{store.store, name, v ? engine::storeTypeOf(*v) : StoreType::Date};
        // Values per record and records read for the keys that hold lists of records. For arrCar
        // that is six values in each of the first fifteen records.
        const struct {
          const char* name;
          size_t width, entries;
        } records[] = {{"arrSubWeapon", 3, 10}, {"arrCar", 6, 15}, {"arrDriver", 3, 6},
                       {"arrAssist", 3, 7},     {"arrPet", 3, 30}, {"arrBankData", 4, SIZE_MAX},
                       {"arrStageLock", 5, 0}};
        for (const auto& r : records) {
          if (name == r.name) {
            key.width = r.width;
            // The number of locks comes from the stage tables, so it is filled in here in place of
            // the 0 above.
            key.entries = name == "arrStageLock" ? StageMgr::vec_stageLock.size() : r.entries;
          }
        }
        out.push_back(key);
      }
    }
    // These keys are read outside the table of saved keys, so store, name and type are written out
    // by hand.
    for (const char* hint : {"saveC4BombTutorialCnt", "saveTurnelTutorialState", "angryPower", "saveDieTutorialState",
                             "saveGachaTutorialState"})
      out.push_back({LevelMgr::saveTutorial, hint, StoreType::Int});
    out.push_back({LevelMgr::saveSharedData, "tutorialState", StoreType::Int});
    out.push_back({"saveToken", "token", StoreType::Text});
    out.push_back({LevelMgr::saveID, "saveid", StoreType::Text});
    out.push_back({LocalSaveMgr::curDateSaveName, "g_curDate", StoreType::Date});
    return out;
  }();
  return all;
}

// ---- Reading the fuzzer's bytes ----

class Bytes {
 public:
  // Keeps pointers into the fuzzer's buffer and copies nothing, so it may not outlive the input.
  Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  // A zero after the end is what makes a short input valid: as a mode byte it means that the key
  // is absent.
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  // Lowest byte first, whatever the machine: the bytes 2c 01 00 00 give 300. `n` may be 8 at most,
  // the width of the result.
  uint64_t wide(size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
  }
  // The first byte gives the length, wrapped to the limit: with a limit of 64, the byte 70 gives 5
  // characters. They may be zero bytes or broken UTF-8, and past the end of the input they are
  // zeros.
  std::string text(size_t most) {
    const size_t n = byte() % (most + 1);
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(byte()));
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Numbers with a meaning somewhere in the profile, and their neighbours.
constexpr int64_t kInteresting[] = {0,
                                    1,
                                    -1,
                                    2,
                                    3,
                                    4,
                                    5,
                                    6,
                                    9,
                                    10,
                                    11,
                                    14,
                                    15,
                                    16,
                                    20,
                                    30,
                                    31,
                                    40,
                                    50,
                                    51,
                                    80,
                                    81,
                                    82,
                                    99,
                                    100,
                                    101,
                                    103,
                                    114,
                                    115,
                                    199,
                                    200,
                                    205,
                                    206,
                                    300,
                                    306,
                                    307,
                                    400,
                                    410,
                                    411,
                                    499,
                                    1000,
                                    1007,
                                    5000,
                                    5003,
                                    5004,
                                    5010,
                                    5011,
                                    159,
                                    160,
                                    239,
                                    240,
                                    -300,
                                    -301,
                                    32767,
                                    -32768,
                                    65535,
                                    1000000,
                                    -1000000,
                                    2139062143,
                                    INT32_MAX,
                                    INT32_MIN,
                                    3000000000LL,
                                    -3000000000LL,
                                    INT64_MAX};

// Three quarters of the byte values pick from the table of 64 numbers, three for each entry,
// because random bits would rarely hit a limit. The others take four raw bytes, or eight from 0xf0
// on when `wide` is set.
int64_t number(Bytes& in, bool wide) {
  const uint8_t b = in.byte();
  if (b < 0xc0) {
    const int64_t v = kInteresting[b % std::size(kInteresting)];
    // A caller that wants 32 bits still gets a number from the big entries, cut to the low half:
    // 3000000000 becomes -1294967296.
    return wide || (v >= INT32_MIN && v <= INT32_MAX) ? v : static_cast<int32_t>(v);
  }
  if (b < 0xf0 || !wide) return static_cast<int32_t>(in.wide(4));
  return static_cast<int64_t>(in.wide(8));
}

// The cast loses nothing, since a narrow number is already within 32 bits.
int32_t int32(Bytes& in) { return static_cast<int32_t>(number(in, false)); }

// The length byte may give zero numbers, so the empty array "[]" is among the results.
std::string intsJson(Bytes& in, size_t most) {
  const size_t n = in.byte() % (most + 1);
  std::string s = "[";
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ',';
    s += std::to_string(int32(in));
  }
  return s + "]";
}

// A row as it goes into the file: a type tag and a value of one of SQLite's kinds.
struct Planted {
  std::string store, key;
  int64_t tag = 0;
  // Picks which of the three members below counts: `whole` for integers, `real` for floats,
  // `bytes` for text and blobs, none for NULL.
  int kind = SQLITE_NULL;
  int64_t whole = 0;
  double real = 0;
  std::string bytes;
};

// The JSON text of an array of `type`.
std::string arrayText(Bytes& in, StoreType type, size_t width) {
  switch (type) {
    case StoreType::IntArray:
      return intsJson(in, 40);
    case StoreType::IntArrays: {
      // Up to 40 records, more than the 30 that the longest list with a fixed length reads, so
      // surplus records occur too.
      const size_t n = in.byte() % 41;
      std::string s = "[";
      for (size_t i = 0; i < n; ++i) {
        // Mostly records of the layout's width, now and then shorter or longer ones.
        const uint8_t w = in.byte();
        // Seven of eight byte values give the proper width. The rest, and lists without a width,
        // take 0 to 8 values, which covers both short and long records.
        const size_t len = width && w < 0xe0 ? width : w % 9;
        if (i) s += ',';
        s += '[';
        for (size_t j = 0; j < len; ++j) {
          if (j) s += ',';
          s += std::to_string(int32(in));
        }
        s += ']';
      }
      return s + "]";
    }
    case StoreType::TextArray: {
      const size_t n = in.byte() % 9;
      nlohmann::json j = nlohmann::json::array();
      for (size_t i = 0; i < n; ++i) j.push_back(in.text(40));
      // The texts may be broken UTF-8, on which dump throws by default. The replace handler puts a
      // substitute character there, so the result is valid JSON.
      return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    default:
      return "[]";
  }
}

// A well-formed value of `type`.
void value(Bytes& in, StoreType type, size_t width, Planted& row) {
  // The enum's number is what goes into the type column and what decoded() switches on.
  row.tag = static_cast<int64_t>(type);
  switch (type) {
    case StoreType::Int:
      row.kind = SQLITE_INTEGER;
      row.whole = number(in, true);  // beyond 32 bits too, which reads back as a real number
      return;
    case StoreType::Bool:
      row.kind = SQLITE_INTEGER;
      // Besides 0 and 1 this gives 2, an integer that is neither of the usual two truth values.
      row.whole = in.byte() % 3;
      return;
    case StoreType::Real: {
      const uint8_t b = in.byte();
      // Every seventh byte value turns into NULL whatever number is chosen below, so a missing
      // real number turns up often and not only through random bits.
      row.kind = b % 7 == 0 ? SQLITE_NULL : SQLITE_FLOAT;  // SQLite keeps NaN as NULL
      const double special[] = {0.0, 1.5, -1.0, 31.0, 32.0, 1e300, -1e300, 4e9};
      if (b < 0x80) {
        row.real = special[b % std::size(special)];
      } else {
        const uint64_t bits = in.wide(8);
        // Takes the eight bytes as the bits of a double, which also reaches infinities and tiny
        // numbers that no table lists.
        std::memcpy(&row.real, &bits, sizeof bits);
        if (std::isnan(row.real)) row.kind = SQLITE_NULL;
      }
      return;
    }
    case StoreType::Text:
      row.kind = SQLITE_TEXT;
      row.bytes = in.text(64);
      return;
    case StoreType::Date: {
      row.kind = SQLITE_INTEGER;
      const uint8_t b = in.byte();
      // In milliseconds, and the same moment that setUp gives the clock in seconds. If one
      // changes, the other has to follow, or the entries below are no longer today, yesterday, an
      // hour ago and tomorrow.
      const int64_t now = 1710500400000;  // the fuzzer's clock, 2024-03-15 12:00 local
      // The outermost values are there for the arithmetic on dates: the distance from now to
      // INT64_MIN does not fit into 64 bits.
      const int64_t special[] = {now, now - 86400000, now - 3600000, now + 86400000, 0, -1, INT64_MIN, INT64_MAX};
      row.whole = b < 0x80 ? special[b % std::size(special)] : static_cast<int64_t>(in.wide(8));
      return;
    }
    case StoreType::IntArray:
    case StoreType::IntArrays:
    case StoreType::TextArray:
      row.kind = SQLITE_TEXT;
      row.bytes = arrayText(in, type, width);
      return;
  }
}

std::optional<Planted> plantedRow(Bytes& in, const Key& k) {
  Planted row;
  row.store = k.store;
  row.key = k.key;
  // Four of the eight modes end in the default branch, so about half of the keys get a well-formed
  // value. With fewer of them, loads would seldom get far into a plausible profile.
  const uint8_t mode = in.byte() % 8;
  switch (mode) {
    case 0:
      return std::nullopt;
    case 4: {
      // Draws from all eight types, so the key's own type can come up as well.
      const auto other = static_cast<StoreType>(in.byte() % 8 + 1);
      value(in, other, k.width, row);
      return row;
    }
    case 5: {
      // A key that holds no array gets one of the three array types, numbered 6 to 8, because the
      // damage below needs JSON text to work on.
      const StoreType type =
          k.type == StoreType::IntArray || k.type == StoreType::IntArrays || k.type == StoreType::TextArray
              ? k.type
              : static_cast<StoreType>(in.byte() % 3 + 6);
      value(in, type, k.width, row);
      // One byte chooses the place, so damage in a long array falls within its first 256 bytes.
      const size_t at = row.bytes.empty() ? 0 : in.byte() % row.bytes.size();
      const uint8_t how = in.byte();
      // Read even when it is not inserted, so each kind of damage uses the same number of input
      // bytes and the next key starts at the same place.
      const auto with = static_cast<char>(in.byte());
      if (how % 3 == 0 && !row.bytes.empty()) {
        // Flips a single bit: `how` 9 is divisible by 3 and flips bit 1, which turns '[' into 'Y'.
        row.bytes[at] = static_cast<char>(row.bytes[at] ^ (1 << (how % 8)));
      } else if (how % 3 == 1) {
        row.bytes.insert(row.bytes.begin() + static_cast<std::ptrdiff_t>(at), with);
      } else if (!row.bytes.empty()) {
        row.bytes.erase(at, 1);
      }
      return row;
    }
    case 6: {
      // Tags from -128 to 127, mostly ones that belong to no type.
      row.tag = static_cast<int8_t>(in.byte());
      const uint8_t kind = in.byte() % 5;
      if (kind == 0) {
        row.kind = SQLITE_INTEGER;
        row.whole = number(in, true);
      } else if (kind == 1) {
        row.kind = SQLITE_FLOAT;
        // The division by 3 gives many numbers with a fraction, such as 33.33 from 100.
        row.real = static_cast<double>(number(in, true)) / 3;
      } else if (kind == 2) {
        row.kind = SQLITE_TEXT;
        row.bytes = in.text(64);
      } else if (kind == 3) {
        row.kind = SQLITE_BLOB;
        row.bytes = in.text(64);
      } else {
        row.kind = SQLITE_NULL;
      }
      return row;
    }
    default:
      value(in, k.type, k.width, row);
      return row;
  }
}

// ---- The database file ----

void writeRows(const std::string& path, const std::vector<Planted>& rows) {
  sqlite3* db = nullptr;
  require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the fuzzer's database opens");
  // The value column has no declared type, so SQLite keeps each value in the kind it was bound
  // with and a number stored as text stays text. The results are not looked at here: without the
  // table the insert cannot be prepared, and the checked step or commit fails.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE local_store (store TEXT NOT NULL, key TEXT NOT NULL, type "
               "INTEGER NOT NULL, value, PRIMARY KEY (store, key)) WITHOUT ROWID; BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  // REPLACE lets the later of two rows with the same store and key win, where a plain insert would
  // stop the run.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO local_store VALUES (?1, ?2, ?3, ?4)", -1, &s, nullptr);
  for (const Planted& r : rows) {
    sqlite3_bind_text(s, 1, r.store.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, r.key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, r.tag);
    switch (r.kind) {
      case SQLITE_INTEGER:
        sqlite3_bind_int64(s, 4, r.whole);
        break;
      case SQLITE_FLOAT:
        sqlite3_bind_double(s, 4, r.real);
        break;
      case SQLITE_TEXT:
        // The length is passed along because the text may contain zero bytes, at which a length of
        // -1 would end it.
        sqlite3_bind_text(s, 4, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(s, 4, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_null(s, 4);
    }
    require(sqlite3_step(s) == SQLITE_DONE, "the fuzzer's rows go in");
    // A statement has to be reset before new values can be bound for the next row.
    sqlite3_reset(s);
  }
  // Finalized before the close, which SQLite refuses while a statement is still open.
  sqlite3_finalize(s);
  // The checkpoint moves the rows from the write-ahead log into the main file and empties the log,
  // so the game finds them all in one file.
  require(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK,
          "the fuzzer's rows are committed");
  sqlite3_close(db);
}

// ---- Which rows the game cannot read ----

// The value as the store reads it, or nullopt when it does not read as its type tag says.
std::optional<engine::StoreValue> decoded(const testsupport::RawRow& r) {
  using engine::StoreValue;
  switch (r.type) {
    // Only the type matters here, and whether a real number is one at all.
    case 1:
      if (r.kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(int32_t{0});
    case 2:
    case 5:
      if (r.kind != SQLITE_INTEGER) return std::nullopt;
      return r.type == 2 ? StoreValue(true) : StoreValue(engine::StoreDate{});
    case 3:
      // SQLite keeps NaN as NULL.
      if (r.kind == SQLITE_NULL) return StoreValue(std::numeric_limits<double>::quiet_NaN());
      // Whole numbers pass as real ones, but a real number under the integer tag does not.
      if (r.kind != SQLITE_FLOAT && r.kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(0.0);
    case 4:
      if (r.kind != SQLITE_TEXT) return std::nullopt;
      return StoreValue(r.bytes);
    case 6:
    case 7:
    case 8: {
      if (r.kind != SQLITE_TEXT) return std::nullopt;
      // With exceptions turned off, broken text comes back as a discarded value, so damaged JSON
      // is an ordinary result here.
      const auto j = nlohmann::json::parse(r.bytes, nullptr, false);
      if (j.is_discarded() || !j.is_array()) return std::nullopt;
      const auto ints = [](const nlohmann::json& a) -> std::optional<engine::IntArray> {
        if (!a.is_array()) return std::nullopt;
        engine::IntArray out;
        for (const auto& e : a) {
          // A number written as 1.0 is a float to the parser and fails, although its value is
          // whole.
          if (!e.is_number_integer()) return std::nullopt;
          const auto v = e.get<int64_t>();
          // The unsigned test catches numbers beyond 64 bits with a sign: 18446744073709551615
          // turns into -1 in the line above and would pass the range check.
          if (v < INT32_MIN || v > INT32_MAX || (e.is_number_unsigned() && e.get<uint64_t>() > INT32_MAX))
            return std::nullopt;
          out.push_back(static_cast<int32_t>(v));
        }
        return out;
      };
      if (r.type == 6) {
        if (auto a = ints(j)) return StoreValue(*a);
        return std::nullopt;
      }
      if (r.type == 7) {
        engine::IntArrays out;
        // One bad record makes the whole value unreadable, not just that record.
        for (const auto& e : j) {
          auto a = ints(e);
          if (!a) return std::nullopt;
          out.push_back(*a);
        }
        return StoreValue(out);
      }
      engine::TextArray out;
      for (const auto& e : j) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
      }
      return StoreValue(out);
    }
    default:
      return std::nullopt;
  }
}

// Why the game cannot read this row of key `k`, or empty when it can.
std::string unreadable(const Key& k, const testsupport::RawRow& r) {
  const auto v = decoded(r);
  if (!v) return "the store cannot read it";
  const StoreType stored = engine::storeTypeOf(*v);
  // The two number types stand in for each other: a whole number too big for 32 bits is read back
  // as a real one. Only NaN has no whole number to offer.
  const bool number = stored == StoreType::Int || stored == StoreType::Real;
  if (k.type == StoreType::Int && stored == StoreType::Real && std::isnan(std::get<double>(*v)))
    return "no whole number";
  if (stored != k.type && !((k.type == StoreType::Int || k.type == StoreType::Real) && number)) return "another type";
  if (k.width && k.entries) {
    // The type test above guarantees a list of records here, since a width is given only to keys
    // of that type.
    const auto& records = std::get<engine::IntArrays>(*v);
    // Records beyond those the load reads do not count. For arrCar a record of five values is too
    // short at position 14 but ignored at position 15.
    for (size_t j = 0; j < records.size() && j < k.entries; ++j) {
      if (records[j].size() < k.width) return "a record too short";
      // A bank record belongs to the bank whose number is its position, so position and table have
      // to agree.
      if (k.key == "arrBankData" && !StageMgr::dic_bankData.count(static_cast<int32_t>(j))) return "a bank not there";
    }
  }
  return {};
}

// ---- What a load may leave in the game ----

void inRange(int64_t v, int64_t lo, int64_t hi, const std::string& what) {
  require(v >= lo && v <= hi,
          what + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

// The id has to be in the catalogue and of the wanted kind; a car's id in the driver field fails
// just as an unknown one does.
void names(int32_t id, int32_t kind, const std::string& what) {
  require(StageMgr::getItemInfo(id) && gachaMgr::getItemType(id) == kind,
          what + " " + std::to_string(id) + " names no item of its kind");
}

void idxOfItem(int32_t idx, int32_t id, const std::string& what) {
  const auto* item = StageMgr::getItemInfo(id);
  require(item && item->idx == idx, what + " " + std::to_string(idx) + " is not item " + std::to_string(id) + "'s");
}

// Reads the live fields after the loads and changes nothing. Where INT32_MAX is the upper end, a
// 32-bit field can only fail by being negative.
void checkFields() {
  inRange(LevelMgr::g_CashMoney, 0, INT32_MAX, "coins");
  inRange(LevelMgr::g_Diamond, 0, INT32_MAX, "diamonds");
  inRange(StageMgr::g_CurStageIdx, 0, StageMgr::EVENT_STAGE_NUM, "current stage");
  // One past the last stage is allowed here, the position of a player who has cleared them all.
  inRange(StageMgr::g_LastMonCreateLevel, 0, StageMgr::g_LastStage + 1, "frontier");
  inRange(StageMgr::g_CurMonCreateLevel, 0, StageMgr::EVENT_STAGE_NUM_LOAD - 1, "wave counter");
  inRange(StageMgr::g_curDiamondBankStage, 0, StageMgr::g_LastStage + 1, "diamond bank stage");
  names(CarMgr::g_curCarID, gachaMgr::car, "current car");
  names(LevelMgr::g_curMainDriverID, gachaMgr::driver, "current driver");
  names(LevelMgr::g_curAsistCharID, gachaMgr::assist, "current assistant");
  names(PatStatMgr::g_curPatID, gachaMgr::pet, "current pet");
  // Saved pet and sub-weapons may be 0 for none, while car, driver, assistant and current pet must
  // each name an item.
  if (PatStatMgr::g_savePatID != 0) names(PatStatMgr::g_savePatID, gachaMgr::pet, "saved pet");
  if (SubWeaponMgr::g_curSubLeftID != 0) names(SubWeaponMgr::g_curSubLeftID, gachaMgr::subWeapon, "left sub-weapon");
  if (SubWeaponMgr::g_curSubRightID != 0) names(SubWeaponMgr::g_curSubRightID, gachaMgr::subWeapon, "right sub-weapon");
  inRange(LevelMgr::g_curMainDriverIdx, 0, DriverStatMgr::MAX_MAIN_DRIVER_POOL - 1, "driver slot");
  inRange(LevelMgr::g_curAsistCharIdx, 0, DriverStatMgr::MAX_ASSIST_DRIVER_POOL - 1, "assistant slot");
  inRange(CarMgr::curCarIndex, 0, CarMgr::MAX_CAR_CNT - 1, "current car slot");
  inRange(DriverStatMgr::g_haveAutoDrive, 0, 1, "auto drive");
  inRange(LevelMgr::m_FristLoginState, 0, 1, "first login");
  inRange(LevelMgr::m_tutorialClearState, 0, 1, "tutorial state");
  inRange(LevelMgr::m_tutorialBuyOneChance, 0, 2, "tutorial offer");
  inRange(InviteWindow::g_curInviteCheckCnt, 0, INT32_MAX, "invitations");

  // Keys.
  require(LevelMgr::g_vecCarKey.size() == 5, "five key slots");
  const std::set<int32_t> key = {0, 10, 20, 30, 40, 50};
  // A slot is empty or holds one of the five keys. Stray numbers such as 7 may stand in the file
  // but not in the slots after a load.
  for (int32_t v : LevelMgr::g_vecCarKey) require(key.count(v) == 1, "key slot " + std::to_string(v));
  require(key.count(LevelMgr::g_lastKeyUseNum) == 1, "last key spent " + std::to_string(LevelMgr::g_lastKeyUseNum));
  inRange(LevelMgr::g_basicKeyPlayCnt, 0, 5, "free keys");
  inRange(LevelMgr::g_extraKeyCnt, 0, INT32_MAX, "extra keys");
  // At most one full charge can be left to wait. The upper end is open because time away is added
  // on top: three hours turn -300 into 10500.
  inRange(LevelMgr::g_KeyRemainTimeSec, -LevelMgr::KEY_CHARGE_TIME_MS, INT32_MAX, "key countdown");

  // Cars.
  for (size_t i = 0; i < CarMgr::vecCars.size(); ++i) {
    const Car1& c = *CarMgr::vecCars[i];
    const std::string slot = "car slot " + std::to_string(i);
    // An id of 0 marks an empty slot. It may keep level 0, and nothing else in it has to make
    // sense.
    if (c.carID == 0) {
      inRange(c.curCarLevel, 0, LevelMgr::MAX_CAR_LEVEL, slot + " level");
      continue;
    }
    names(c.carID, gachaMgr::car, slot);
    idxOfItem(c.carIdx, c.carID, slot + " model");
    inRange(c.curCarLevel, 1, LevelMgr::MAX_CAR_LEVEL, slot + " level");
    inRange(c.enchant, 0, CarMgr::MAX_ITEM_ENCHANT_LV, slot + " enchant");
    // The limit depends on the level checked just before: below the top it is the experience that
    // level needs, at the top there is no next level to measure against.
    const int64_t most = c.curCarLevel >= LevelMgr::MAX_CAR_LEVEL ? INT32_MAX : LevelMgr::levelUpExp(c.curCarLevel);
    inRange(c.inLevelUpEXP, 0, most, slot + " experience");
    inRange(c.nextCarLevelExp, 0, most, slot + " experience needed");
  }
  // Crew, pets, sub-weapons.
  const auto crew = [](const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t kind, const char* what) {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].id == 0) continue;
      const std::string slot = std::string(what) + " slot " + std::to_string(i);
      names(slots[i].id, kind, slot);
      inRange(slots[i].enchant, 0, CarMgr::MAX_ITEM_ENCHANT_LV, slot + " enchant");
      // Lower and upper end are the same, so the index stored in a slot must be the slot's own
      // position.
      inRange(slots[i].idx, static_cast<int64_t>(i), static_cast<int64_t>(i), slot + " index");
    }
  };
  crew(DriverStatMgr::g_arrMainDriverCharID, gachaMgr::driver, "driver");
  crew(DriverStatMgr::g_arrAssistDriverCharID, gachaMgr::assist, "assistant");
  const auto& pets = PatStatMgr::g_vecPetInvenID;
  for (size_t i = 0; i < pets.size(); ++i) {
    if (pets[i].id == 0) continue;
    const std::string slot = "pet slot " + std::to_string(i);
    names(pets[i].id, gachaMgr::pet, slot);
    // Unlike the crew, a pet carries its catalogue number here and not its slot.
    idxOfItem(pets[i].idx, pets[i].id, slot + " number");
    // The pet with id 400 is left out of the enchant limit.
    if (pets[i].id != 400) inRange(pets[i].enchant, 0, PatStatMgr::MAX_PET_LEVEL, slot + " enchant");
    size_t same = 0;
    // Counts the slot itself too, so a pet may appear once more besides this slot.
    for (const auto& p : pets) same += p.id == pets[i].id;
    require(same <= 2, slot + ": one pet in more than two slots");
  }
  for (size_t i = 0; i < SubWeaponMgr::g_haveSubWeapon.size(); ++i) {
    const auto& w = SubWeaponMgr::g_haveSubWeapon[i];
    if (w.id == 0) continue;
    const std::string slot = "sub-weapon slot " + std::to_string(i);
    names(w.id, gachaMgr::subWeapon, slot);
    inRange(w.enchant, 0, SubWeaponMgr::MAX_ENCHANT, slot + " enchant");
  }
  const CommonChar& guns = *CarMgr::curCommonCarData;
  for (int32_t level : {guns.price_CurLevel_PistolGun, guns.price_CurLevel_Granade, guns.price_CurLevel_ShotGun,
                        guns.price_CurLevel_MachineGun})
    inRange(level, 0, CommonChar::MAX_GUN_STAT, "gun level");

  // Stages, locks and banks.
  for (int32_t stars : StageMgr::g_stageAchievement) inRange(stars, 0, 3, "stars");
  for (int32_t taken : StageMgr::g_stageGetDiamond) inRange(taken, 0, 1, "stage diamond");
  // The size is checked before the values, since a list of another length would pass the loop
  // below.
  require(gachaMgr::g_vecHaveGachaBox.size() == 3, "three box counts");
  for (int32_t boxes : gachaMgr::g_vecHaveGachaBox) inRange(boxes, 0, INT32_MAX, "boxes");
  for (const auto& lock : StageMgr::vec_stageLock) {
    inRange(lock->coin, 0, INT32_MAX, "lock coins");
    inRange(lock->diamond, 0, INT32_MAX, "lock diamonds");
    inRange(lock->inviteCnt, 0, INT32_MAX, "lock invitations");
    inRange(lock->isClear, 0, 1, "lock open");
    inRange(lock->stage, 0, StageMgr::g_LastStage, "lock stage");
  }
  for (const auto& [n, bank] : StageMgr::dic_bankData) {
    const std::string what = "bank " + std::to_string(n);
    inRange(bank.bankNumber, n, n, what + " number");
    inRange(bank.coinLoadage, 0, INT32_MAX, what + " coins");
    // The cap is held against the table first, because the line after it uses the cap as the limit
    // for the start level.
    inRange(bank.maxlevel, 0, StageMgr::tableMaxLevel(n), what + " cap");
    inRange(bank.level, 0, bank.maxlevel, what + " start level");
  }
  for (size_t j = 0; j < 20; ++j) {
    const auto bank = StageMgr::dic_bankData.find(static_cast<int32_t>(j));
    // The event stage and stages without a bank have a cap of 0, so their level must be exactly 0.
    // For the others the limit is the bank's cap checked above.
    const int32_t cap = static_cast<int32_t>(j) == StageMgr::EVENT_STAGE_NUM || bank == StageMgr::dic_bankData.end()
                            ? 0
                            : bank->second.maxlevel;
    inRange(StageMgr::g_arrStageLevel[j], 0, cap, "stage " + std::to_string(j) + " level");
  }

  // Hints and the small stores.
  inRange(LevelMgr::saveC4BombTutorialCnt, 0, INT32_MAX, "sticky-bomb hints");
  inRange(LevelMgr::saveTurnelTutorialState, 0, 1, "tunnel hint");
  inRange(LevelMgr::g_angryPower, 0, INT32_MAX, "rage");
  inRange(LevelMgr::saveDieTutorialState, 0, 1, "death hint");
  inRange(LevelMgr::saveGachaTutorialState, 0, 2, "box tutorial");
  inRange(Assets::g_loginPlatform, 0, 2, "login platform");
  inRange(Assets::g_noticeKind2, 0, 3, "streak day");
  // The day is a real number, so it is not passed to inRange: cut to a whole number, 31.5 would
  // pass as 31.
  require(std::isfinite(Assets::pushDate) && Assets::pushDate >= 0 && Assets::pushDate <= 31, "notice day");
  inRange(StageMgr::g_infiniteFinalRank, 0, INT32_MAX, "endless rank");
  inRange(LevelMgr::g_allSumStageClearMoneyLocal, 0, INT32_MAX, "wanted total");
  inRange(LocalSaveMgr::provisionState, 0, 1, "terms accepted");
  inRange(LocalSaveMgr::g_exist, 0, 2, "install state");
  inRange(LocalSaveMgr::dataInitVersion, 0, 1, "data init");
  for (int32_t flag :
       {LocalSaveMgr::g_saveCarState, LocalSaveMgr::g_savePatState, LocalSaveMgr::g_saveDriverState,
        LocalSaveMgr::g_saveAssistState, LocalSaveMgr::g_savePlayDataState, LocalSaveMgr::g_saveItemState})
    inRange(flag, 0, 1, "upload flag");
}

// ---- One input ----

std::string dataDir() {
  static const std::string dir = [] {
    const std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    // The process id gives each fuzzer running at the same time a directory of its own. /dev/shm
    // lies in memory, which spares the disk a new database for each input.
    return base + "/fw-fuzz-profile-" + std::to_string(::getpid());
  }();
  return dir;
}

void setUp() {
  engine::Log::setQuiet(true);
  engine::Clock::instance().setVirtual(true);
  // Set before the key table is built, because the saves called there may ask for the time. The
  // dates planted by value() are laid around this moment.
  engine::Clock::instance().setWallClock(1710500400);  // 2024-03-15 12:00
  (void)keys();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  const std::string dir = dataDir();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  // A store still open from an earlier run would go on with the file just removed, so all are
  // closed before the directory is set.
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(dir);
  engine::Log::clearRecent();

  // The rows, into the file as a damaged disk would leave them.
  Bytes in(data, size);
  std::vector<Planted> planted;
  // The keys draw from one shared reader, so each row starts where the one before it stopped.
  for (const Key& k : keys())
    if (auto row = plantedRow(in, k)) planted.push_back(std::move(*row));
  writeRows(engine::LocalStore::databasePath(), planted);
  struct Watched {
    // Points into the list from keys(), which lives as long as the process.
    const Key* key;
    testsupport::RawRow row;
    std::string why;
  };
  std::vector<Watched> watched;
  {
    // Read back from the file and not taken from `planted`, because SQLite may keep a value
    // differently from how it was bound. The comparison at the end uses the same reader, so like
    // is held against like.
    const auto rows = testsupport::rawRows(engine::LocalStore::databasePath());
    for (const Key& k : keys()) {
      if (const auto r = rows.find({k.store, k.key}); r != rows.end()) {
        std::string why = unreadable(k, r->second);
        // Picked before the loads, since these may already write to the file. Readable rows are
        // not watched; the saves may replace them.
        if (!why.empty()) watched.push_back({&k, r->second, std::move(why)});
      }
    }
  }

  // The start-up's loads in their order, then the title's profile load.
  resetGame();
  LocalSaveMgr::loadCurDate();
  LocalSaveMgr::loadLocale();
  LocalSaveMgr::loadInfiniteMyRank();
  LocalSaveMgr::loadSoundMute();
  LocalSaveMgr::loadChangeGuest();
  LocalSaveMgr::loadQID();
  LevelMgr::tutorialInit();
  LocalSaveMgr::loadFirstLogin();
  // Comes before the profile load and the saves, while the planted rows that cannot be read are
  // still there to be kept.
  LocalSaveMgr::keepUnreadableAside();
  (void)engine::LocalStore::takeDamagedAside();
  LocalSaveMgr::loadAppTrack();
  LevelMgr::loadToken();
  // Loaded on old Android installs only, or by nothing: their loads stand all the same.
  LocalSaveMgr::loadDataInitVersion();
  LocalSaveMgr::loadProvision();
  LocalSaveMgr::loadAllData();
  // Checked before the first of the saves below, so a bad field is reported as the load left it.
  checkFields();

  // Every save, then the close.
  LocalSaveMgr::saveAllData();
  LocalSaveMgr::saveKeyData();
  LocalSaveMgr::saveKeyTime();
  LocalSaveMgr::saveChargeBankLoadage();
  LocalSaveMgr::saveQID();
  LocalSaveMgr::saveCurDate();
  LocalSaveMgr::saveSoundMute();
  LocalSaveMgr::saveLocale();
  LocalSaveMgr::saveInfiniteMyRank();
  LocalSaveMgr::saveWantedInfo();
  LocalSaveMgr::savePopup();
  LocalSaveMgr::saveProvision();
  LocalSaveMgr::saveAppTrack();
  LocalSaveMgr::saveDataInitVersion();
  LocalSaveMgr::saveChangeGuest();
  LevelMgr::saveLocalData();
  LevelMgr::saveTutorialState();
  LevelMgr::saveToken();
  // Closes the stores so that their pending writes are in the file before it is read from outside.
  engine::LocalStore::closeAll();

  // Nothing the game could not read was written over without a copy keeping it.
  if (watched.empty()) return 0;
  // One map for each file: the live database first, then the copies found in the same directory.
  std::vector<std::map<std::pair<std::string, std::string>, testsupport::RawRow>> files;
  files.push_back(testsupport::rawRows(engine::LocalStore::databasePath()));
  for (const auto& copy : testsupport::keptCopies(dir)) files.push_back(testsupport::rawRows(copy));
  for (const Watched& w : watched) {
    bool kept = false;
    for (const auto& rows : files) {
      const auto r = rows.find({w.key->store, w.key->key});
      // A single file with an equal row is enough. Finding the key is not, because the live file
      // usually holds it with the newly saved value.
      kept = kept || (r != rows.end() && r->second == w.row);
    }
    require(kept, "the value of " + w.key->store + "/" + w.key->key + " (" + w.why + ") was written over");
  }
  // libFuzzer expects 0 from a completed run; broken rules leave through abort and never get here.
  return 0;
}
