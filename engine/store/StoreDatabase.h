// The one SQLite database behind every local store: opens the file (setting a broken one aside,
// keeping what can still be read of it), loads its rows, writes a store's changes in one
// transaction and checkpoints the write-ahead log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/StoreCheckpointer.h"
#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreDatabase {
 public:
  using Rows = std::map<std::string, std::map<std::string, StoreValue, std::less<>>, std::less<>>;
  // A key to write (value set) or delete (value null).
  using Change = std::pair<const std::string*, const StoreValue*>;
  enum class Result { Ok, Failed, Corrupt };

  // Opens or creates the database at `path`. A file that is damaged (SQLite finds it corrupt or not
  // a database, or its check fails) or foreign (its schema is anything but our one table) is
  // renamed to `<path>.broken-YYYYMMDD-HHMMSS`, with its log, and kept there, never deleted; every
  // row of it that still reads and fits our layout is copied into the fresh database, and one log
  // line tells how many were kept and what was lost. A file that cannot be opened now (too few file
  // handles, no permission, a folder in the way) is left as it is: the stores live in memory for
  // this run, as when nothing can be opened there at all. So is a file or folder this process may
  // not write, found before SQLite opens anything there; unwritable() tells why.
  explicit StoreDatabase(std::string path);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // A stored row whose value cannot be read: its store, its key and why.
  struct Unreadable {
    std::string store, key, why;
  };
  // Every stored row by store and key. Rows that cannot be read are left out, with one log line
  // each, and named in `unreadable`.
  Rows loadAll(std::vector<Unreadable>* unreadable = nullptr);
  // Copies the whole database as it stands into a new file beside it (`<path>.unreadable-
  // YYYYMMDD-HHMMSS`), so that a value the game cannot read is kept before a save writes over it.
  // Returns the copy's path, or empty with `error` telling why none could be made.
  std::string keepCopy(std::string& error);
  // Deletes these rows in one transaction (once a kept copy holds them).
  bool removeRows(const std::vector<Unreadable>& rows);
  // One transaction: empty the store first when `clearFirst`, then apply `changes`. A failure is
  // logged when it starts and when its cause changes, not again at each try that fails alike.
  Result write(std::string_view store, bool clearFirst, const std::vector<Change>& changes);
  // Sets the broken file aside and continues on a fresh one holding what could still be read of
  // it (after write() said Corrupt).
  void recover(std::string_view why);
  // Copies the write-ahead log into the database and empties it. Costs a disk sync: call it
  // outside play (the app going to the background or closing).
  void checkpoint();
  // Pages in the write-ahead log since the last checkpoint.
  int walPages() const { return walPages_; }
  // Has the worker checkpoint in the background when the log has grown past `pages`.
  void checkpointInBackgroundBeyond(int pages);
  bool inMemory() const { return inMemory_; }
  // Whether a write waits a moment for another connection's lock (the default) or is refused at
  // once, as a retry in the middle of a frame should be.
  void waitForLocks(bool wait);
  // Why the saves of this run cannot reach the disk (the folder or file may not be written, the
  // file cannot be opened or a damaged one cannot be replaced), or empty when they can.
  const std::string& unwritable() const { return unwritable_; }
  // Where a damaged file found at the open was moved, when some of what it held could not be
  // kept; else empty.
  const std::string& damagedAside() const { return damagedAside_; }
  const std::string& path() const { return path_; }
  // A store or key name fit for a log line: quoted, control bytes shown as '?', long names cut.
  static std::string shown(std::string_view name);

 private:
  struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

  // Opens `path_` (or memory); on failure returns a reason and leaves nothing open.
  std::string tryOpen(bool memory);
  bool exec(const char* sql);
  Stmt prepare(const char* sql);
  void close();
  // A free name for a file beside the database: `<path>.<kind>-YYYYMMDD-HHMMSS`.
  std::string besideName(std::string_view kind) const;
  // Returns where the file went when rows of it were lost, else empty.
  std::string setAside(std::string_view why);
  void openOrFallBack();
  bool bindValue(sqlite3_stmt* s, int index, const StoreValue& v);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool inMemory_ = false;
  std::string unwritable_;
  std::string damagedAside_;
  int walPages_ = 0;
  // Why each store's last write failed, for the stores whose last write did.
  std::map<std::string, std::string, std::less<>> failing_;
  Stmt begin_, commit_, rollback_, upsert_, deleteKey_, deleteStore_;
  std::unique_ptr<StoreCheckpointer> checkpointer_;
  bool requested_ = false;
  int requestedAtCount_ = 0;
};

}  // namespace engine
