// A row of a store database file as it lies on the disk (type tag, kind and bytes of its value),
// and the copies the store keeps beside it for values it could not read. Header-only: the test
// programs that use it link SQLite through the store.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct RawRow {
  int type = 0;
  int kind = SQLITE_NULL;
  std::string bytes;
  bool operator==(const RawRow&) const = default;
};

// Every row of the database file at `path`, by store and key, read as it lies (no log or index
// file is made or read beside it).
inline std::map<std::pair<std::string, std::string>, RawRow> rawRows(const std::string& path) {
  std::map<std::pair<std::string, std::string>, RawRow> found;
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT store, key, type, value FROM local_store", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      RawRow r;
      r.type = sqlite3_column_int(s, 2);
      r.kind = sqlite3_column_type(s, 3);
      const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 3));
      r.bytes.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 3)));
      const auto text = [&](int col) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
      };
      std::string store = text(0);
      found.emplace(std::make_pair(std::move(store), text(1)), std::move(r));
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return found;
}

// The row of `store` and `key` in the database file at `path`, read as it lies (no log or index
// file is made or read beside it); nullopt when the file or the row is not there.
inline std::optional<RawRow> rawRow(const std::string& path, const std::string& store, const std::string& key) {
  const auto rows = rawRows(path);
  const auto it = rows.find({store, key});
  if (it == rows.end()) return std::nullopt;
  return it->second;
}

// The copies kept in the data folder `dir` for values that could not be read, in name order.
inline std::vector<std::string> keptCopies(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("stores.db.unreadable-", 0) == 0 && name.find("-journal") == std::string::npos)
      found.push_back(e.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace testsupport
