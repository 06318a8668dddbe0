// Reading of the game's embedded JSON tables: one log line naming the table and row for anything
// malformed, and a safe value in its place. Also the small tables that start-up reads directly.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"
#include "struct/STRUCT_MONSTER_DATA_TABLE.h"

namespace fw {

class EmbeddedTables {
 public:
  EmbeddedTables() = delete;

  static constexpr std::string_view json_GameVersion = "data/gameVersion.json";
  static constexpr std::string_view itemprice = "data/carItemPrice.json";
  static constexpr std::string_view json_MonsterData = "data/monsterData.json";

  // The rows of a table that must be a JSON array; logs and gives nullopt when the table is not
  // embedded, is not JSON or is not an array.
  static std::optional<engine::json::Value> rows(std::string_view table);
  // The rows of a table given as text; `name` names it in log lines.
  static std::optional<engine::json::Value> rowsOf(std::string_view text, std::string_view name);
  // Calls `visit(row, index)` for every row that is an object, in table order; logs and skips the
  // others. Returns false when the table itself cannot be read.
  template <class Visit>
  static bool eachRow(std::string_view table, Visit&& visit) {
    const auto all = rows(table);
    if (!all) return false;
    for (size_t i = 0; i < all->size(); ++i)
      if (isRow((*all)[i], table, i)) visit((*all)[i], i);
    return true;
  }
  // True when the row is an object; otherwise logs that the row is skipped.
  static bool isRow(const engine::json::Value& row, std::string_view table, size_t index);
  // Integer and real fields by the tables' number rules. A value that is present but neither a
  // number nor decimal text (nor null, nor empty text) logs one line and reads 0.
  static int32_t intField(const engine::json::Value& row, std::string_view key, std::string_view table, size_t index);
  static double realField(const engine::json::Value& row, std::string_view key, std::string_view table, size_t index);
  // True when the key is present and not null; otherwise logs that the row lacks it.
  static bool require(const engine::json::Value& row, std::string_view key, std::string_view table, size_t index);
  // One log line about a row.
  static void complain(std::string_view table, size_t index, std::string_view what);

  // Protocol version announced to the game server: element 0's `ProtocolVersion_IOS` for
  // platform type 1 (iOS), `ProtocolVersion_ANDROID` for every other platform; 0 on a bad table.
  static int32_t protocolVersion(int32_t platformType);

  // One call of the car roster's price setter, in table order: car index (car id - 1), upgrade
  // kind, price in coins.
  struct CarItemPrice {
    int32_t carIndex = 0;
    int32_t kind = 0;
    int32_t price = 0;
    bool operator==(const CarItemPrice&) const = default;
  };
  // The car upgrade-price table: element 0 gives `loopLength`, each later block of `loopLength`
  // elements is one upgrade kind. Every price of every element is listed, whatever its car; the
  // roster keeps only those of car index 0.
  static std::vector<CarItemPrice> carItemPrices();
  // The same rules over a table given as text (a downloaded copy of it).
  static std::vector<CarItemPrice> carItemPrices(std::string_view text);

  // The monster data table, keyed by each row's `monType` exactly as written.
  static std::map<std::string, STRUCT_MONSTER_DATA_TABLE> monsterData();
};

}  // namespace fw
