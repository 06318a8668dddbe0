#include "engine/store/StoreCheckpointer.h"

#include <sqlite3.h>

namespace engine {

StoreCheckpointer::StoreCheckpointer(std::string path) : path_(std::move(path)), worker_([this] { run(); }) {}

StoreCheckpointer::~StoreCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void StoreCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int StoreCheckpointer::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void StoreCheckpointer::run() {
  sqlite3* db = nullptr;
  bool warm = false;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stop_; });
      if (stop_) break;
      requested_ = false;
    }
    // Opened on first need: most sessions never get here.
    if (!db && sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
      continue;
    }
    // A connection reads the file, and learns that it is in WAL mode, only on its first query.
    if (!warm) warm = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Passive: copies what it can without ever blocking the saves of the frame loop.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    std::lock_guard lock(mutex_);
    ++completed_;
  }
  sqlite3_close(db);
}

}  // namespace engine
