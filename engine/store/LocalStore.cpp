#include "engine/store/LocalStore.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/store/StoreDatabase.h"
#include "engine/util/AppConfig.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace engine {

// One store's values as the game sees them, and what the disk has not seen yet.
struct LocalStoreState {
  std::string name;
  std::map<std::string, StoreValue, std::less<>> values;
  std::set<std::string, std::less<>> dirty;    // set since the last flush
  std::set<std::string, std::less<>> removed;  // removed since the last flush
  bool clearPending = false;
  // A flush of these changes was refused: they are tried again on their own.
  bool refused = false;

  bool pending() const { return clearPending || !dirty.empty() || !removed.empty(); }
  void markSaved() {
    dirty.clear();
    removed.clear();
    clearPending = false;
    refused = false;
  }
};

namespace {

// Beyond this many pages (4 KB each) in the write-ahead log a worker checkpoints, so a game that
// never goes to the background still keeps the log bounded.
constexpr int kWalPagesLimit = 1000;
// Saves that follow each other without a pause never let that worker catch up (the log restarts
// only once it is copied completely); past this size a flush checkpoints by itself, once.
constexpr int kWalPagesHardLimit = 50000;

// Set once the registry below has been destroyed at exit; plain bool, so it outlives it.
bool registryGone = false;

class Registry {
 public:
  Registry() {
    // Our destructor logs, reads settings and takes its retry off the frame loop: make sure those
    // outlive it.
    Log::removeWatcher(0);
    AppConfig::instance();
    FrameHooks::remove(0);
  }
  ~Registry() {
    closeAll();
    registryGone = true;
  }

  uint64_t generation() const { return generation_; }

  LocalStoreState* state(std::string_view name) {
    ensureOpen();
    auto it = stores_.find(name);
    if (it == stores_.end()) {
      auto s = std::make_unique<LocalStoreState>();
      s->name = std::string(name);
      it = stores_.emplace(s->name, std::move(s)).first;
    }
    return it->second.get();
  }

  bool flush(LocalStoreState& s) {
    if (!s.pending()) return true;
    ensureOpen();
    changes_.clear();
    for (const auto& key : s.removed) changes_.emplace_back(&key, nullptr);
    for (const auto& key : s.dirty) changes_.emplace_back(&key, &s.values.find(key)->second);
    const auto result = db_->write(s.name, s.clearPending, changes_);
    if (result == StoreDatabase::Result::Corrupt) {
      db_->recover("damaged while saving");
      const bool ok = rewriteAll();
      if (!ok) refused();
      return ok;
    }
    if (result != StoreDatabase::Result::Ok) {
      s.refused = true;
      refused();
      return false;
    }
    saved(s);
    db_->checkpointInBackgroundBeyond(kWalPagesLimit);
    if (db_->walPages() > kWalPagesHardLimit) db_->checkpoint();
    return true;
  }

  bool flushAll() {
    bool ok = true;
    for (auto& [name, s] : stores_) ok = flush(*s) && ok;
    return ok;
  }

  void checkpoint() {
    if (db_) db_->checkpoint();
  }

  const std::string& unwritable() {
    ensureOpen();
    return db_->unwritable();
  }

  std::string takeDamagedAside() {
    ensureOpen();
    return std::exchange(damagedAside_, {});
  }

  void onSaveRefused(std::function<void()> listener) { saveRefused_ = std::move(listener); }

  void closeAll() {
    closing_ = true;
    stopRetrying();
    if (db_) {
      for (auto& [name, s] : stores_) {
        if (!flush(*s))
          Log::write("local store: unsaved changes of store \"" + name + "\" are lost: the disk refused them");
      }
      db_->checkpoint();
      db_.reset();
    }
    stores_.clear();
    ++generation_;
    closing_ = false;
  }

 private:
  void ensureOpen() {
    if (db_) return;
    db_ = std::make_unique<StoreDatabase>(LocalStore::databasePath());
    if (!db_->damagedAside().empty()) damagedAside_ = db_->damagedAside();
    for (auto& [name, values] : db_->loadAll()) {
      auto s = std::make_unique<LocalStoreState>();
      s->name = name;
      s->values = std::move(values);
      stores_.emplace(name, std::move(s));
    }
  }

  // After the database was replaced: write everything held in memory into the fresh one.
  bool rewriteAll() {
    bool ok = true;
    for (auto& [name, s] : stores_) {
      changes_.clear();
      for (const auto& [key, value] : s->values) changes_.emplace_back(&key, &value);
      if (db_->write(name, true, changes_) == StoreDatabase::Result::Ok) {
        saved(*s);
      } else {
        ok = false;
        for (const auto& [key, value] : s->values) s->dirty.insert(key);
        s->clearPending = true;
        s->refused = true;
      }
    }
    return ok;
  }

  static void saved(LocalStoreState& s) {
    if (s.refused) Log::write("local store: the refused changes of store \"" + s.name + "\" are saved now");
    s.markSaved();
  }

  // A save the disk refused during play (not the last ones at the close: no one is left to tell).
  void refused() {
    if (closing_) return;
    if (!retryHook_) {
      sinceRetryMs_ = 0;
      retryHook_ = FrameHooks::add([this](double passedMs) { retryTick(passedMs); });
    }
    if (saveRefused_) saveRefused_();
  }

  // Every kRetryMs of the frame loop's time (the game's clock: a headless run retries at the same
  // frames every time) while changes are refused, the refused stores are flushed again, in name order,
  // until one is refused again: the disk that refused one refuses the next, and the frame should
  // not wait for its lock once per store. Done when every one of them is on the disk.
  void retryTick(double passedMs) {
    sinceRetryMs_ += passedMs;
    if (sinceRetryMs_ < LocalStore::kRetryMs) return;
    sinceRetryMs_ = 0;
    if (!db_) return stopRetrying();
    db_->waitForLocks(false);
    bool landed = true;
    for (auto& [name, s] : stores_) {
      if (!s->refused) continue;
      if (!flush(*s)) {
        landed = false;
        break;
      }
    }
    if (db_) db_->waitForLocks(true);
    if (landed) stopRetrying();
  }

  void stopRetrying() {
    if (retryHook_) FrameHooks::remove(retryHook_);
    retryHook_ = 0;
  }

  std::unique_ptr<StoreDatabase> db_;
  std::string damagedAside_;  // kept until asked for, across closes
  std::function<void()> saveRefused_;
  bool closing_ = false;
  int retryHook_ = 0;
  double sinceRetryMs_ = 0;
  std::map<std::string, std::unique_ptr<LocalStoreState>, std::less<>> stores_;
  std::vector<StoreDatabase::Change> changes_;
  uint64_t generation_ = 1;
};

Registry* registry() {
  if (registryGone) return nullptr;
  static Registry r;
  return &r;
}

}  // namespace

LocalStore LocalStore::open(std::string_view name) { return LocalStore(std::string(name)); }

std::string LocalStore::databasePath() { return AppConfig::instance().dataDir() + "/stores.db"; }

LocalStoreState* LocalStore::state() const {
  Registry* r = registry();
  if (!r) return nullptr;
  if (generation_ != r->generation() || !state_) {
    state_ = r->state(name_);
    generation_ = r->generation();
  }
  return state_;
}

const StoreValue* LocalStore::find(std::string_view key) const {
  const LocalStoreState* s = state();
  if (!s) return nullptr;
  const auto it = s->values.find(key);
  return it == s->values.end() ? nullptr : &it->second;
}

template <typename T>
std::optional<T> LocalStore::getAs(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return std::nullopt;
  const T* typed = std::get_if<T>(v);
  if (!typed) return std::nullopt;
  return *typed;
}

bool LocalStore::has(std::string_view key) const { return find(key) != nullptr; }

std::optional<StoreType> LocalStore::typeOf(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return std::nullopt;
  return storeTypeOf(*v);
}

std::optional<StoreValue> LocalStore::get(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return std::nullopt;
  return *v;
}

std::optional<int32_t> LocalStore::getInt(std::string_view key) const { return getAs<int32_t>(key); }
std::optional<bool> LocalStore::getBool(std::string_view key) const { return getAs<bool>(key); }
std::optional<double> LocalStore::getReal(std::string_view key) const { return getAs<double>(key); }
std::optional<std::string> LocalStore::getText(std::string_view key) const { return getAs<std::string>(key); }
std::optional<StoreDate> LocalStore::getDate(std::string_view key) const { return getAs<StoreDate>(key); }
std::optional<IntArray> LocalStore::getIntArray(std::string_view key) const { return getAs<IntArray>(key); }
std::optional<IntArrays> LocalStore::getIntArrays(std::string_view key) const { return getAs<IntArrays>(key); }
std::optional<TextArray> LocalStore::getTextArray(std::string_view key) const { return getAs<TextArray>(key); }

void LocalStore::set(std::string_view key, StoreValue value) {
  LocalStoreState* s = state();
  if (!s) return;
  auto it = s->values.find(key);
  if (it != s->values.end()) {
    // An unchanged value costs no write.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    it = s->values.emplace(std::string(key), std::move(value)).first;
  }
  if (auto r = s->removed.find(key); r != s->removed.end()) s->removed.erase(r);
  if (s->dirty.find(key) == s->dirty.end()) s->dirty.insert(it->first);
}

void LocalStore::remove(std::string_view key) {
  LocalStoreState* s = state();
  if (!s) return;
  const auto it = s->values.find(key);
  if (it == s->values.end()) return;
  if (auto d = s->dirty.find(key); d != s->dirty.end()) s->dirty.erase(d);
  s->removed.insert(it->first);
  s->values.erase(it);
}

size_t LocalStore::size() const {
  const LocalStoreState* s = state();
  return s ? s->values.size() : 0;
}

std::vector<std::string> LocalStore::keys() const {
  std::vector<std::string> out;
  if (const LocalStoreState* s = state()) {
    out.reserve(s->values.size());
    for (const auto& [key, value] : s->values) out.push_back(key);
  }
  return out;
}

bool LocalStore::flush() {
  LocalStoreState* s = state();
  Registry* r = registry();
  return s && r && r->flush(*s);
}

bool LocalStore::clear() {
  LocalStoreState* s = state();
  Registry* r = registry();
  if (!s || !r) return false;
  s->values.clear();
  s->markSaved();
  s->clearPending = true;
  return r->flush(*s);
}

bool LocalStore::flushAll() {
  Registry* r = registry();
  return r && r->flushAll();
}

void LocalStore::checkpoint() {
  if (Registry* r = registry()) r->checkpoint();
}

std::string LocalStore::unwritable() {
  Registry* r = registry();
  return r ? r->unwritable() : std::string("the program is closing");
}

std::string LocalStore::takeDamagedAside() {
  Registry* r = registry();
  return r ? r->takeDamagedAside() : std::string();
}

void LocalStore::onSaveRefused(std::function<void()> listener) {
  if (Registry* r = registry()) r->onSaveRefused(std::move(listener));
}

void LocalStore::closeAll() {
  if (Registry* r = registry()) r->closeAll();
}

}  // namespace engine
