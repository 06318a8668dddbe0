// The persistent local key-value store: named stores of typed values kept in one SQLite database
// in the data folder. Values are read and set in memory; flush() commits a store's changes at once
// and atomically, and whatever was set without a flush is written when the program closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreValue.h"

namespace engine {

struct LocalStoreState;

class LocalStore {
 public:
  // A handle on the store of that name (any text; names are data, never SQL). Handles are cheap
  // and all handles on one name see the same values. A store never written is empty.
  static LocalStore open(std::string_view name);

  const std::string& name() const { return name_; }

  bool has(std::string_view key) const;
  std::optional<StoreType> typeOf(std::string_view key) const;
  // A key never written, removed or cleared reads as absent; so does a value of another type.
  std::optional<StoreValue> get(std::string_view key) const;
  std::optional<int32_t> getInt(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  std::optional<double> getReal(std::string_view key) const;
  std::optional<std::string> getText(std::string_view key) const;
  std::optional<StoreDate> getDate(std::string_view key) const;
  std::optional<IntArray> getIntArray(std::string_view key) const;
  std::optional<IntArrays> getIntArrays(std::string_view key) const;
  std::optional<TextArray> getTextArray(std::string_view key) const;

  // Setting a key replaces its value and type; it reaches the disk with the next flush.
  void set(std::string_view key, StoreValue value);
  void setInt(std::string_view key, int32_t v) { set(key, StoreValue(v)); }
  void setBool(std::string_view key, bool v) { set(key, StoreValue(v)); }
  void setReal(std::string_view key, double v) { set(key, StoreValue(v)); }
  void setText(std::string_view key, std::string v) { set(key, StoreValue(std::move(v))); }
  void setDate(std::string_view key, StoreDate v) { set(key, StoreValue(v)); }
  void setIntArray(std::string_view key, IntArray v) { set(key, StoreValue(std::move(v))); }
  void setIntArrays(std::string_view key, IntArrays v) { set(key, StoreValue(std::move(v))); }
  void setTextArray(std::string_view key, TextArray v) { set(key, StoreValue(std::move(v))); }
  void remove(std::string_view key);
  // The game cannot read this key's value (a type it does not keep there, records it cannot take):
  // before anything is written over the value, the database is kept aside in a copy, as one whose
  // value the store itself cannot read is at the open. A value set during this run is not the
  // disk's, and nothing is kept for it.
  void keepAside(std::string_view key, std::string_view why) const;

  // Number of keys held (0 for a store never written or cleared), unflushed ones included.
  size_t size() const;
  // The keys in name order.
  std::vector<std::string> keys() const;
  // Commits this store's pending changes in one transaction. False when the disk refused them;
  // they stay pending and are tried again at the next flush, and on their own every kRetryMs of
  // the frame loop's time until they are saved.
  bool flush();
  static constexpr double kRetryMs = 2000;
  // Empties the store, on disk too, at once.
  bool clear();

  // Flushes every store with pending changes.
  static bool flushAll();
  // Copies the write-ahead log into the database file. This syncs the disk, so call it outside
  // play: when the app goes to the background and when it closes.
  static void checkpoint();
  // Flushes every store, checkpoints and closes the database. The next open() loads again from
  // the database in AppConfig's data folder at that time. Also runs by itself at program exit.
  static void closeAll();
  // Opens the database if it is not open yet and tells why this run's saves cannot reach the disk
  // (a folder or file the game may not write, a file that cannot be opened, a damaged one that
  // cannot be replaced), or empty when they can. Such a run keeps its stores in memory only.
  static std::string unwritable();
  // Where a damaged database found at the open was moved aside when some of its progress could not
  // be kept, or where a copy was kept for a value that cannot be read, once: later calls return
  // empty until another file is set or kept aside.
  static std::string takeDamagedAside();
  // Called whenever a flush during play, or its retry, leaves changes the disk refused (they stay
  // pending and are tried again); not for the last ones at the close.
  static void onSaveRefused(std::function<void()> listener);
  // Where the database lives (or will live).
  static std::string databasePath();

 private:
  explicit LocalStore(std::string name) : name_(std::move(name)) {}
  LocalStoreState* state() const;
  const StoreValue* find(std::string_view key) const;
  template <typename T>
  std::optional<T> getAs(std::string_view key) const;

  std::string name_;
  mutable LocalStoreState* state_ = nullptr;
  mutable uint64_t generation_ = 0;
};

}  // namespace engine
