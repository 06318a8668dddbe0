/*
 * Turns the catalogue's cash text into a price in won or dollars, by a fixed rule for the locale.
 */
#include "screens/store/MoneyPrice.h"

#include <charconv>
#include <cstdlib>

#include "Assets.h"
#include "StageMgr.h"

namespace fw {

MoneyPrice MoneyPrice::of(const std::string& cash, const std::string& locale) {
  const double c = std::strtod(cash.c_str(), nullptr);
  const bool won = locale == "ko-KR";
  // A cash of 2000 reads 2200 in won and 2 - 0.01 = 1.99 in dollars.
  const double value = won ? c + c / 10 : c / 1000 - 0.01;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return {std::string(buf, r.ptr), won ? Money::Won : Money::Dollar};
}

std::optional<MoneyPrice> MoneyPrice::ofItem(int32_t itemID) {
  const auto found = StageMgr::dic_itemInfo.find(itemID);
  if (found == StageMgr::dic_itemInfo.end()) return std::nullopt;
  const std::string cash = STRUCT_ITEM_LIST::text(found->second.cash);
  // The text 0 marks an item with no money price.
  if (cash == "0") return std::nullopt;
  return of(cash, Assets::g_strGlobalLocale);
}

}  // namespace fw
