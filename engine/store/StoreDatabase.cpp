#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 100;

// Our one table, as we create it. A file whose schema holds anything but a table of this layout
// (however its statement is spelt) is not a store database of ours.
constexpr std::string_view kTable =
    "local_store (store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value, "
    "PRIMARY KEY (store, key)) WITHOUT ROWID";

struct OpenFailure {
  std::string reason;
  bool broken = false;  // the file itself is unusable (set it aside); else a passing or outside cause
};

bool isCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int walHook(void* self, sqlite3*, const char*, int pages) {
  *static_cast<int*>(self) = pages;
  return SQLITE_OK;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
  return buf;
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  const int n = sqlite3_column_bytes(s, col);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// The value of one row, or nullopt when the row does not hold a value of its declared type.
std::optional<StoreValue> readValue(sqlite3_stmt* s, int typeCol, int valueCol) {
  const int tag = sqlite3_column_int(s, typeCol);
  const int kind = sqlite3_column_type(s, valueCol);
  switch (static_cast<StoreType>(tag)) {
    case StoreType::Int: {
      if (kind != SQLITE_INTEGER) return std::nullopt;
      const int64_t v = sqlite3_column_int64(s, valueCol);
      // A number too large for the game's integers is handed on as a real number, so that its
      // reader can bring it into range instead of losing the key.
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return StoreValue(static_cast<double>(v));
      return StoreValue(static_cast<int32_t>(v));
    }
    case StoreType::Bool:
      if (kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(sqlite3_column_int64(s, valueCol) != 0);
    case StoreType::Real:
      // SQLite keeps NaN as NULL.
      if (kind == SQLITE_NULL) return StoreValue(std::numeric_limits<double>::quiet_NaN());
      if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(sqlite3_column_double(s, valueCol));
    case StoreType::Text:
      if (kind != SQLITE_TEXT) return std::nullopt;
      return StoreValue(columnText(s, valueCol));
    case StoreType::Date:
      if (kind != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(StoreDate(std::chrono::milliseconds(sqlite3_column_int64(s, valueCol))));
    case StoreType::IntArray:
    case StoreType::IntArrays:
    case StoreType::TextArray:
      if (kind != SQLITE_TEXT) return std::nullopt;
      return decodeArray(static_cast<StoreType>(tag), columnText(s, valueCol));
  }
  return std::nullopt;
}

// Why a row that readValue() refuses cannot be read, for the log.
std::string whyUnreadable(sqlite3_stmt* s, int typeCol) {
  const int tag = sqlite3_column_int(s, typeCol);
  if (tag < static_cast<int>(StoreType::Int) || tag > static_cast<int>(StoreType::TextArray))
    return "its type tag " + columnText(s, typeCol) + " names no type";
  return std::string("its value does not read as ") + storeTypeName(static_cast<StoreType>(tag));
}

// A name read from a file that may be anyone's, fit for one log line: control bytes shown as '?'
// and long names cut.
std::string shownName(std::string_view name) {
  constexpr size_t kMax = 60;
  std::string out(name.substr(0, kMax));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (name.size() > kMax) out += "...";
  return "\"" + out + "\"";
}

// What could still be read out of a file about to be set aside.
struct Salvage {
  StoreDatabase::Rows rows;
  // Why nothing was kept, when nothing was.
  enum class Found { Rows, Unreadable, NoTable, OtherColumns } found = Found::Unreadable;
  size_t unfit = 0;       // rows read whose names or value do not fit the store's layout
  std::string unreached;  // where rows sit that no scan could reach, if anywhere
};

struct ValueFree {
  void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using ValueCopy = std::unique_ptr<sqlite3_value, ValueFree>;

// Reads every row of `path` that still can be read, through a read-only connection of its own.
// Only SELECTs run there and the schema is not trusted, so nothing planted in a foreign file
// (a trigger above all) ever runs, and the file stays as it was. A scan in table order stops at
// a damaged page; a second scan from the far end then reads back to that page, so one bad page
// loses only the rows it held. Where the file holds a key twice, the row written last wins.
Salvage salvageRows(const std::string& path) {
  Salvage out;
  sqlite3* db = nullptr;
  const auto prepare = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    return std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>(s, &sqlite3_finalize);
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // Only a real table is read: a view of that name would run a query of the file's choosing.
  // SQLite names tables case-insensitively: LOCAL_STORE is the same table.
  auto isTable = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'local_store' COLLATE NOCASE");
  // Our table is ordered by its key; a foreign table of that name may have row ids instead.
  struct Order {
    int columns;  // leading columns of the position
    const char* forward;
    const char* backward;  // from the end down to a position
    const char* backwardAll;
  };
  static constexpr Order byRowid{1, "SELECT rowid, store, key, type, value FROM local_store ORDER BY rowid",
                                 "SELECT rowid, store, key, type, value FROM local_store WHERE rowid > ?1 "
                                 "ORDER BY rowid DESC",
                                 "SELECT rowid, store, key, type, value FROM local_store ORDER BY rowid DESC"};
  static constexpr Order byKey{0, "SELECT store, key, type, value FROM local_store ORDER BY store, key",
                               "SELECT store, key, type, value FROM local_store WHERE (store, key) > (?1, ?2) "
                               "ORDER BY store DESC, key DESC",
                               "SELECT store, key, type, value FROM local_store ORDER BY store DESC, key DESC"};
  const int schema = isTable ? sqlite3_step(isTable.get()) : SQLITE_ERROR;
  if (schema == SQLITE_DONE) out.found = Salvage::Found::NoTable;
  if (schema == SQLITE_ROW) {
    out.found = Salvage::Found::OtherColumns;
    const Order& order = prepare("SELECT rowid FROM local_store LIMIT 0") ? byRowid : byKey;
    const int base = order.columns;  // where store, key, type and value start
    const int positionColumns = base ? base : 2;
    struct Row {
      std::string store, key;
      StoreValue value;
    };
    // Reads rows until the scan ends or fails; keeps the position and names of the last one.
    std::vector<ValueCopy> position;
    std::string lastNames;
    const auto scan = [&](sqlite3_stmt* s, std::vector<Row>& into) {
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        position.clear();
        for (int i = 0; i < positionColumns; ++i) position.emplace_back(sqlite3_value_dup(sqlite3_column_value(s, i)));
        std::string store = columnText(s, base);
        std::string key = columnText(s, base + 1);
        lastNames = "store " + shownName(store) + " key " + shownName(key);
        auto value = readValue(s, base + 2, base + 3);
        if (sqlite3_column_type(s, base) != SQLITE_TEXT || sqlite3_column_type(s, base + 1) != SQLITE_TEXT || !value) {
          ++out.unfit;
          continue;
        }
        into.push_back({std::move(store), std::move(key), std::move(*value)});
      }
      return rc == SQLITE_DONE;
    };
    std::vector<Row> ahead, behind;
    if (auto forward = prepare(order.forward)) {
      out.found = Salvage::Found::Rows;
      if (!scan(forward.get(), ahead)) {
        forward.reset();
        const bool from = !position.empty() &&
                          std::all_of(position.begin(), position.end(), [](const auto& v) { return v != nullptr; });
        const std::string after = lastNames;
        auto backward = prepare(from ? order.backward : order.backwardAll);
        for (int i = 0; backward && from && i < positionColumns; ++i)
          sqlite3_bind_value(backward.get(), i + 1, position[static_cast<size_t>(i)].get());
        lastNames.clear();
        if (!backward || !scan(backward.get(), behind)) {
          if (from && !lastNames.empty())
            out.unreached = "between " + after + " and " + lastNames;
          else if (from)
            out.unreached = "after " + after;
          else if (!lastNames.empty())
            out.unreached = "before " + lastNames;
          else
            out.found = Salvage::Found::Unreadable;
        }
      }
    }
    // The backward scan read the newest rows first.
    for (auto* part : {&ahead, &behind}) {
      if (part == &behind) std::reverse(part->begin(), part->end());
      for (auto& r : *part) out.rows[std::move(r.store)].insert_or_assign(std::move(r.key), std::move(r.value));
    }
  }
  isTable.reset();
  sqlite3_close(db);
  return out;
}

}  // namespace

void StoreDatabase::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

std::string StoreDatabase::shown(std::string_view name) { return shownName(name); }

StoreDatabase::StoreDatabase(std::string path) : path_(std::move(path)) { openOrFallBack(); }

StoreDatabase::~StoreDatabase() { close(); }

void StoreDatabase::close() {
  checkpointer_.reset();
  requested_ = false;
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  deleteKey_.reset();
  deleteStore_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  failing_.clear();
}

bool StoreDatabase::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

StoreDatabase::Stmt StoreDatabase::prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

std::string StoreDatabase::tryOpen(bool memory) {
  close();
  inMemory_ = memory;
  walPages_ = 0;
  OpenFailure fail;
  const auto failWith = [&](std::string reason, bool broken) {
    fail.reason = std::move(reason);
    fail.broken = broken;
  };
  // Only SQLite's verdict that the file itself is damaged makes it broken. Failing to open it
  // (too few file handles, a folder where its log goes, no permission) says nothing about its
  // rows: such a file is left as it is.
  const auto sqlError = [&](int code) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    if (const int error = db_ ? sqlite3_system_errno(db_) : 0) reason += std::string(": ") + std::strerror(error);
    failWith(std::move(reason), isCorruption(code));
  };
  // Runs a query row by row; false (with the failure noted) when it stops on an error.
  const auto eachRow = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    const Stmt s(raw);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
    if (rc == SQLITE_DONE) return true;
    sqlError(rc);
    return false;
  };  // Our table's columns (name, declared type, NOT NULL, place in the primary key) and no row ids.
  const auto hasOurLayout = [&] {
    struct Column {
      const char* name;
      const char* type;
      int notNull;
      int key;
    };
    static constexpr Column kColumns[] = {
        {"store", "TEXT", 1, 1}, {"key", "TEXT", 1, 2}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    const auto same = [](const std::string& a, std::string_view b) {
      return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
             });
    };
    size_t seen = 0;
    bool match = true;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            db_, "SELECT name, type, \"notnull\", pk, dflt_value IS NULL FROM pragma_table_info('local_store')", -1,
            &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return false;
    }
    const Stmt columns(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
      if (seen >= std::size(kColumns)) {
        match = false;
        break;
      }
      const Column& c = kColumns[seen++];
      match = match && same(columnText(raw, 0), c.name) && same(columnText(raw, 1), c.type) &&
              sqlite3_column_int(raw, 2) == c.notNull && sqlite3_column_int(raw, 3) == c.key &&
              sqlite3_column_int(raw, 4) == 1;
    }
    if (!match || seen != std::size(kColumns)) return false;
    raw = nullptr;
    if (sqlite3_prepare_v2(
            db_, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = 'local_store' COLLATE NOCASE", -1,
            &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return false;
    }
    const Stmt list(raw);
    return sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == 1;
  };

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(memory ? ":memory:" : path_.c_str(), &db_, flags, nullptr);
  bool ours = false;
  if (rc != SQLITE_OK) {
    sqlError(rc);
  } else {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The WAL with synchronous=NORMAL makes a commit an append without a disk sync: a crash of
    // the program keeps every commit, a power cut may lose the last ones but never corrupts.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      // SQLite opens a file it may not write for reading only: every save would fail.
      failWith("the file cannot be written", false);
    } else if (!memory && sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlError(sqlite3_errcode(db_));
    } else if (!exec("PRAGMA synchronous=NORMAL")) {
      sqlError(sqlite3_errcode(db_));
    } else {
      std::string verdict;
      std::string foreign;
      const auto firstRow = [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = columnText(s, 0);
      };
      const auto kindOf = [](sqlite3_stmt* s) {
        const std::string kind = columnText(s, 0);
        return kind == "table" || kind == "index" || kind == "view" || kind == "trigger" ? kind : std::string("object");
      };
      // Exactly our table and nothing beside it: an index, trigger or view on it, or a table of
      // that name laid out otherwise, would change what our saves do. The layout is judged by
      // what SQLite made of the statement, not by its spelling: an older build or the sqlite3
      // shell may have written the same table in lower case or with other spacing.
      // SQLite matches table names without regard to case, and so do we: a file whose table is
      // LOCAL_STORE holds the same table.
      const auto isOurName = [](const std::string& name) { return sqlite3_stricmp(name.c_str(), "local_store") == 0; };
      const auto schemaRow = [&](sqlite3_stmt* s) {
        if (columnText(s, 0) == "table" && isOurName(columnText(s, 1)) && isOurName(columnText(s, 2)) && hasOurLayout())
          ours = true;
        else if (foreign.empty())
          foreign = isOurName(columnText(s, 1)) ? "its " + kindOf(s) + " \"local_store\" is not the store's"
                                                : "it also holds the " + kindOf(s) + " " + shownName(columnText(s, 1));
      };
      if (eachRow("PRAGMA quick_check", firstRow)) {
        if (verdict != "ok")
          failWith("integrity check: " + verdict, true);
        else if (eachRow("SELECT type, name, tbl_name, sql FROM sqlite_master", schemaRow) && !foreign.empty())
          failWith("not laid out as a store database: " + foreign, true);
      }
    }
  }
  if (fail.reason.empty()) {
    if (!ours && !exec(("CREATE TABLE IF NOT EXISTS " + std::string(kTable)).c_str())) {
      sqlError(sqlite3_errcode(db_));
    } else {
      begin_ = prepare("BEGIN IMMEDIATE");
      commit_ = prepare("COMMIT");
      rollback_ = prepare("ROLLBACK");
      upsert_ = prepare("INSERT OR REPLACE INTO local_store (store, key, type, value) VALUES (?1, ?2, ?3, ?4)");
      deleteKey_ = prepare("DELETE FROM local_store WHERE store = ?1 AND key = ?2");
      deleteStore_ = prepare("DELETE FROM local_store WHERE store = ?1");
      if (!begin_ || !commit_ || !rollback_ || !upsert_ || !deleteKey_ || !deleteStore_) sqlError(sqlite3_errcode(db_));
    }
  }
  if (!fail.reason.empty()) {
    close();
    return (fail.broken ? "!" : "") + fail.reason;
  }
  // Our own hook replaces SQLite's automatic checkpoints, which would sync inside a save.
  sqlite3_wal_hook(db_, &walHook, &walPages_);
  return {};
}

void StoreDatabase::openOrFallBack() {
  std::error_code ec;
  const fs::path file(path_);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (file.has_parent_path()) fs::create_directories(folder, ec);
  if (ec) {
    unwritable_ = "cannot create the folder " + folder.string() + " (" + ec.message() + ")";
    Log::write("local store: " + unwritable_ + "; saves last only until the program closes");
    tryOpen(true);
    return;
  }
  // A folder or file the game may not write is found before SQLite opens anything there: opened
  // for reading, it would still leave its log and index files beside the database.
  const auto refused = [](const fs::path& p) { return ::access(p.c_str(), W_OK) != 0 ? std::strerror(errno) : ""; };
  // Beside the database SQLite writes its log, the log's index and, for an older file, a rollback
  // journal: one of them left by a crash of another user's copy, or a folder of that name, lets
  // the open pass and refuses every save after it.
  const auto refusedFile = [&](const fs::path& p) -> const char* {
    const fs::file_status status = fs::status(p, ec);
    if (!fs::exists(status)) return "";
    if (fs::is_directory(status)) return std::strerror(EISDIR);
    if (!fs::is_regular_file(status)) return "not a regular file";
    return refused(p);
  };
  if (const char* why = refused(folder); *why) {
    unwritable_ = "cannot write in the folder " + folder.string() + " (" + why + ")";
  } else {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      const std::string written = path_ + suffix;
      if (*(why = refusedFile(written))) {
        unwritable_ = "cannot write " + written + " (" + why + ")";
        break;
      }
    }
  }
  if (!unwritable_.empty()) {
    Log::write("local store: " + unwritable_ + "; saves last only until the program closes");
    tryOpen(true);
    return;
  }
  std::string failure = tryOpen(false);
  if (failure.empty()) return;
  if (failure[0] == '!') {
    damagedAside_ = setAside(failure.substr(1));
    if (!inMemory_) return;
  } else {
    unwritable_ = "cannot open " + path_ + " (" + failure + ")";
    Log::write("local store: " + unwritable_ + "; saves last only until the program closes");
  }
  if (!db_) tryOpen(true);
}

std::string StoreDatabase::setAside(std::string_view why) {
  close();
  // Read first: the rows still readable go into whatever database this run ends up on.
  const Salvage salvage = salvageRows(path_);
  const bool lost = salvage.found != Salvage::Found::Rows || salvage.unfit > 0 || !salvage.unreached.empty();
  bool restoredAll = true;  // every row read went into the fresh database
  const auto restore = [&] {
    size_t kept = 0;
    size_t read = 0;
    std::vector<Change> changes;
    for (const auto& [store, values] : salvage.rows) {
      changes.clear();
      for (const auto& [key, value] : values) changes.emplace_back(&key, &value);
      read += changes.size();
      if (write(store, false, changes) == Result::Ok) kept += changes.size();
    }
    switch (salvage.found) {
      case Salvage::Found::Rows:
        break;
      case Salvage::Found::Unreadable:
        return std::string("; none of its rows could be read");
      case Salvage::Found::NoTable:
        return std::string("; it held no stores");
      case Salvage::Found::OtherColumns:
        return std::string("; its rows do not fit the store");
    }
    if (kept != read) restoredAll = false;
    std::string told = "; kept " + std::to_string(kept) + " of its rows";
    const size_t lost = salvage.unfit + read - kept;
    if (lost) told += ", lost " + std::to_string(lost) + (lost == 1 ? " unreadable row" : " unreadable rows");
    if (!salvage.unreached.empty())
      told += std::string(lost ? " and" : ", lost") + " the rows on damaged pages " + salvage.unreached;
    return told;
  };
  std::error_code ec;
  const std::string aside = besideName("broken");
  fs::rename(path_, aside, ec);
  if (ec && fs::exists(path_)) {
    tryOpen(true);
    unwritable_ = path_ + " is unusable (" + std::string(why) + ") and cannot be moved aside (" + ec.message() + ")";
    Log::write("local store: " + unwritable_ + "; saves last only until the program closes" + restore());
    return {};
  }
  // The log and index of the broken file belong with it, not with the fresh one.
  std::error_code ignored;
  if (fs::exists(path_ + "-wal", ignored)) fs::rename(path_ + "-wal", aside + "-wal", ignored);
  fs::remove(path_ + "-shm", ignored);
  std::string failure = tryOpen(false);
  if (failure.empty()) {
    Log::write("local store: " + path_ + " was unusable (" + std::string(why) + "); moved it to " + aside +
               " and started a fresh one" + restore());
    return lost || !restoredAll ? aside : std::string();
  }
  tryOpen(true);
  unwritable_ = path_ + " was unusable (" + std::string(why) + "); moved it to " + aside +
                ", but a fresh one cannot be opened either (" + failure + ")";
  Log::write("local store: " + unwritable_ + "; saves last only until the program closes" + restore());
  return aside;
}

std::string StoreDatabase::besideName(std::string_view kind) const {
  std::error_code ec;
  const std::string base = path_ + "." + std::string(kind) + "-" + timestamp();
  std::string name = base;
  for (int n = 2; fs::exists(name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::string StoreDatabase::keepCopy(std::string& error) {
  if (!db_ || inMemory_) {
    error = "the store is not on disk";
    return {};
  }
  const std::string copy = besideName("unreadable");
  sqlite3* dest = nullptr;
  int rc =
      sqlite3_open_v2(copy.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    // Page for page, so the kept rows hold the very bytes the store held.
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
    if (backup) {
      const int step = sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
      if (rc == SQLITE_OK && step != SQLITE_DONE) rc = step;
    } else {
      rc = sqlite3_errcode(dest);
    }
  }
  // One file that reads alone, without a log beside it.
  if (rc == SQLITE_OK) rc = sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc);
    if (const int e = dest ? sqlite3_system_errno(dest) : 0) error += std::string(": ") + std::strerror(e);
  }
  sqlite3_close(dest);
  if (rc == SQLITE_OK) return copy;
  std::error_code ignored;
  fs::remove(copy, ignored);
  fs::remove(copy + "-journal", ignored);
  return {};
}

bool StoreDatabase::removeRows(const std::vector<Unreadable>& rows) {
  std::map<std::string_view, std::vector<Change>> byStore;
  for (const Unreadable& r : rows) byStore[r.store].emplace_back(&r.key, nullptr);
  bool ok = true;
  for (const auto& [store, changes] : byStore) ok = write(store, false, changes) == Result::Ok && ok;
  return ok;
}

void StoreDatabase::recover(std::string_view why) {
  if (inMemory_) {
    tryOpen(true);
    return;
  }
  setAside(why);
}

StoreDatabase::Rows StoreDatabase::loadAll(std::vector<Unreadable>* unreadable) {
  Rows rows;
  if (!db_) return rows;
  Stmt select = prepare("SELECT store, key, type, value FROM local_store");
  if (!select) return rows;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string store = columnText(select.get(), 0);
    std::string key = columnText(select.get(), 1);
    auto value = readValue(select.get(), 2, 3);
    if (!value) {
      std::string why = whyUnreadable(select.get(), 2);
      Log::write("local store: skipped unreadable value of key " + shownName(key) + " in store " + shownName(store) +
                 " (" + why + ")");
      if (unreadable) unreadable->push_back({std::move(store), std::move(key), std::move(why)});
      continue;
    }
    rows[std::move(store)].insert_or_assign(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) Log::write(std::string("local store: reading stopped early: ") + sqlite3_errmsg(db_));
  return rows;
}

bool StoreDatabase::bindValue(sqlite3_stmt* s, int index, const StoreValue& v) {
  switch (storeTypeOf(v)) {
    case StoreType::Int:
      return sqlite3_bind_int(s, index, std::get<int32_t>(v)) == SQLITE_OK;
    case StoreType::Bool:
      return sqlite3_bind_int(s, index, std::get<bool>(v) ? 1 : 0) == SQLITE_OK;
    case StoreType::Real: {
      const double d = std::get<double>(v);
      return (std::isnan(d) ? sqlite3_bind_null(s, index) : sqlite3_bind_double(s, index, d)) == SQLITE_OK;
    }
    case StoreType::Text: {
      const auto& t = std::get<std::string>(v);
      return sqlite3_bind_text64(s, index, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }
    case StoreType::Date:
      return sqlite3_bind_int64(s, index, std::get<StoreDate>(v).time_since_epoch().count()) == SQLITE_OK;
    case StoreType::IntArray:
    case StoreType::IntArrays:
    case StoreType::TextArray: {
      const std::string text = encodeArray(v);
      return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
  }
  return false;
}

StoreDatabase::Result StoreDatabase::write(std::string_view store, bool clearFirst,
                                           const std::vector<Change>& changes) {
  if (!db_) return Result::Failed;
  const auto run = [&](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  };
  const auto bindName = [](sqlite3_stmt* s, int index, std::string_view name) {
    return sqlite3_bind_text64(s, index, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  };
  int rc = run(begin_.get());
  if (rc == SQLITE_DONE && clearFirst) {
    rc = bindName(deleteStore_.get(), 1, store) ? run(deleteStore_.get()) : SQLITE_MISUSE;
  }
  for (size_t i = 0; rc == SQLITE_DONE && i < changes.size(); ++i) {
    const auto& [key, value] = changes[i];
    sqlite3_stmt* s = value ? upsert_.get() : deleteKey_.get();
    bool bound = bindName(s, 1, store) && bindName(s, 2, *key);
    if (value)
      bound = bound && sqlite3_bind_int(s, 3, static_cast<int>(storeTypeOf(*value))) == SQLITE_OK &&
              bindValue(s, 4, *value);
    rc = bound ? run(s) : SQLITE_MISUSE;
    if (!bound) sqlite3_clear_bindings(s);
  }
  if (rc == SQLITE_DONE) rc = run(commit_.get());
  const auto failed = failing_.find(store);
  if (rc == SQLITE_DONE) {
    if (failed != failing_.end()) failing_.erase(failed);
    return Result::Ok;
  }
  std::string message = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) run(rollback_.get());
  if (failed == failing_.end() || failed->second != message)
    Log::write("local store: saving store \"" + std::string(store) + "\" failed: " + message);
  failing_.insert_or_assign(std::string(store), std::move(message));
  return isCorruption(rc) ? Result::Corrupt : Result::Failed;
}

void StoreDatabase::waitForLocks(bool wait) {
  if (db_) sqlite3_busy_timeout(db_, wait ? kBusyTimeoutMs : 0);
}

void StoreDatabase::checkpointInBackgroundBeyond(int pages) {
  if (!db_ || inMemory_ || walPages_ <= pages) return;
  if (!checkpointer_) checkpointer_ = std::make_unique<StoreCheckpointer>(path_);
  // One request at a time: ask again once the last one was served and the log is still long.
  const int done = checkpointer_->completed();
  if (requested_ && done == requestedAtCount_) return;
  checkpointer_->request();
  requested_ = true;
  requestedAtCount_ = done;
}

void StoreDatabase::checkpoint() {
  if (!db_ || inMemory_) return;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    walPages_ = 0;
  } else if ((rc & 0xff) != SQLITE_BUSY) {
    Log::write(std::string("local store: checkpoint failed: ") + sqlite3_errmsg(db_));
  }
}

}  // namespace engine
