/*
 * Turns embedded JSON text into checked rows and typed values, so that a malformed table costs a
 * log line and some data but does not stop the game. Text passes through rowsOf, which demands an
 * array, then isRow for each element, then the field readers, which put 0 in place of a bad
 * number. The table readers at the end build on these steps and return zero or an empty container
 * when the table cannot be read.
 */
#include "EmbeddedTables.h"

#include "engine/util/Embedded.h"
#include "log.h"

namespace fw {

namespace json = engine::json;

// Tests for the table before asking for its text, so a table that is absent gets its own log line
// instead of a parse error.
std::optional<json::Value> EmbeddedTables::rows(std::string_view table) {
  if (!engine::Embedded::has(table)) {
    log("table " + std::string(table) + ": not embedded; no rows read");
    return std::nullopt;
  }
  return rowsOf(engine::Embedded::text(table), table);
}

// An empty array counts as readable, so callers that need element 0 must test for emptiness
// themselves.
std::optional<json::Value> EmbeddedTables::rowsOf(std::string_view text, std::string_view table) {
  auto parsed = json::parse(text, table);
  if (!parsed) return std::nullopt;  // the reader has logged the table's name
  if (!parsed->is_array()) {
    log("table " + std::string(table) + ": not a JSON array; no rows read");
    return std::nullopt;
  }
  return parsed;
}

void EmbeddedTables::complain(std::string_view table, size_t index, std::string_view what) {
  log("table " + std::string(table) + " row " + std::to_string(index) + ": " + std::string(what));
}

bool EmbeddedTables::isRow(const json::Value& row, std::string_view table, size_t index) {
  if (row.is_object()) return true;
  complain(table, index, "not an object; row skipped");
  return false;
}

namespace {

// Present, and neither a number, decimal text, null nor empty text.
bool malformedNumber(const json::Value& row, std::string_view key) {
  // A row that is not an object has no fields to look up, and isRow is the place that reports it.
  if (!row.is_object()) return false;
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return false;
  if (it->is_string() && it->get_ref<const std::string&>().empty()) return false;
  return !json::numberOf(*it).has_value();
}

}  // namespace

// The check only adds the log line; the value comes from json::intAt either way. Absent, null and
// empty fields pass without a message, so a caller that needs the field calls require first.
int32_t EmbeddedTables::intField(const json::Value& row, std::string_view key, std::string_view table, size_t index) {
  if (malformedNumber(row, key)) complain(table, index, "field `" + std::string(key) + "` is not a number; read as 0");
  return json::intAt(row, key);
}

double EmbeddedTables::realField(const json::Value& row, std::string_view key, std::string_view table, size_t index) {
  if (malformedNumber(row, key)) complain(table, index, "field `" + std::string(key) + "` is not a number; read as 0");
  return json::realAt(row, key);
}

// Only reports; the caller decides what a missing key means. monsterData drops the row, while
// protocolVersion goes on and reads 0.
bool EmbeddedTables::require(const json::Value& row, std::string_view key, std::string_view table, size_t index) {
  if (json::has(row, key)) return true;
  complain(table, index, "lacks `" + std::string(key) + "`");
  return false;
}

int32_t EmbeddedTables::protocolVersion(int32_t platformType) {
  const auto table = rows(json_GameVersion);
  if (!table || table->empty()) {
    // An unreadable table has already been logged by rows, so only the empty array is reported
    // here.
    if (table) log("table " + std::string(json_GameVersion) + ": no element 0; protocol version 0");
    return 0;
  }
  const json::Value& first = (*table)[0];
  if (!isRow(first, json_GameVersion, 0)) return 0;
  const std::string_view key = platformType == 1 ? "ProtocolVersion_IOS" : "ProtocolVersion_ANDROID";
  // The result is ignored on purpose: this line reports a missing key and intField a malformed
  // one, so one fault gives one message.
  require(first, key, json_GameVersion, 0);
  return intField(first, key, json_GameVersion, 0);
}

namespace {
// Declared ahead because both public overloads call it before its definition.
std::vector<EmbeddedTables::CarItemPrice> readCarItemPrices(const std::optional<json::Value>& table);
}

std::vector<EmbeddedTables::CarItemPrice> EmbeddedTables::carItemPrices() { return readCarItemPrices(rows(itemprice)); }

// Passes the embedded table's name along, so log lines about a given text name that table too.
std::vector<EmbeddedTables::CarItemPrice> EmbeddedTables::carItemPrices(std::string_view text) {
  return readCarItemPrices(rowsOf(text, itemprice));
}

namespace {
std::vector<EmbeddedTables::CarItemPrice> readCarItemPrices(const std::optional<json::Value>& table) {
  using T = EmbeddedTables;
  constexpr std::string_view itemprice = T::itemprice;
  std::vector<T::CarItemPrice> out;
  if (!table || table->empty()) return out;
  int32_t loopLength = 0;
  if (T::isRow((*table)[0], itemprice, 0) && T::require((*table)[0], "loopLength", itemprice, 0))
    loopLength = T::intField((*table)[0], "loopLength", itemprice, 0);
  if (loopLength <= 0) {
    // With no block length every price would pile onto kind 0; nothing sensible can be read.
    T::complain(itemprice, 0, "`loopLength` must be above 0; no prices read");
    return out;
  }
  // Counts finished blocks. With loopLength 3, elements 1 to 3 are kind 0 and elements 4 to 6 are
  // kind 1, as the count goes up after element 3 has been read.
  int32_t kind = 0;
  // Starts at 1 because element 0 is the header that carries loopLength.
  for (size_t i = 1; i < table->size(); ++i) {
    const json::Value& element = (*table)[i];
    if (T::isRow(element, itemprice, i)) {
      // The table counts cars from 1 and the roster from 0. A missing or bad carID reads as 0 and
      // becomes -1, which setCarsItemPrice ignores.
      const int32_t carIndex = T::intField(element, "carID", itemprice, i) - 1;
      auto prices = element.find("price");
      if (prices == element.end() || !prices->is_array()) {
        T::complain(itemprice, i, "`price` is not an array; no prices read from it");
      } else {
        for (const json::Value& p : *prices) {
          // A bad price is still listed, as 0, so that the prices after it keep their position in
          // the upgrade's list.
          if (!json::numberOf(p) && !p.is_null()) T::complain(itemprice, i, "a price is not a number; read as 0");
          out.push_back({carIndex, kind, json::toInt(p)});
        }
      }
    }
    // A skipped element still counts toward its kind's block.
    if (static_cast<int64_t>(i) % loopLength == 0) ++kind;
  }
  return out;
}
}  // namespace

// If the table cannot be read, eachRow visits nothing and the map stays empty.
std::map<std::string, STRUCT_MONSTER_DATA_TABLE> EmbeddedTables::monsterData() {
  std::map<std::string, STRUCT_MONSTER_DATA_TABLE> out;
  const std::string_view table = json_MonsterData;
  eachRow(table, [&](const json::Value& row, size_t i) {
    // A row without its key is dropped whole; this check also ensures that the row.at call below
    // finds the key.
    if (!require(row, "monType", table, i)) return;
    STRUCT_MONSTER_DATA_TABLE d;
    d.monType = intField(row, "monType", table, i);
    d.attackPower = intField(row, "attackPower", table, i);
    d.energy = intField(row, "energy", table, i);
    d.granadeShotSpeed = realField(row, "granadeShotSpeed", table, i);
    d.bulletPower = intField(row, "bulletPower", table, i);
    d.moveFrequently = intField(row, "moveFrequently", table, i);
    d.moveSpeed = intField(row, "moveSpeed", table, i);
    d.moveContinueTime = intField(row, "moveContinueTime", table, i);
    // When two rows share a monType, the later one replaces the earlier.
    out[json::toText(row.at("monType"))] = d;
  });
  return out;
}

}  // namespace fw
