// What an item sold for money costs, as the player reads it before paying: the catalogue's price
// in the player's locale and its money. The shop's rows and the in-run diamond pop-up both read it,
// so one pack has one price wherever it is offered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

struct MoneyPrice {
  enum class Money { Won, Dollar };

  // The amount as it is written ("1100", "0.99"): the shortest text that reads back as the same
  // double, whole numbers without a point.
  std::string amount;
  Money money = Money::Dollar;

  // The price of the catalogue's `cash` text in `locale`: the won price with its tax (cash + cash /
  // 10) in "ko-KR", else dollars (cash / 1000 - 0.01).
  static MoneyPrice of(const std::string& cash, const std::string& locale);
  // The price of a catalogue item in the player's locale; none for an item without a money price
  // or without a record.
  static std::optional<MoneyPrice> ofItem(int32_t itemID);
};

}  // namespace fw
