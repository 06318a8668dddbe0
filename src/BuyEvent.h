// The purchase-completed event: what a successful store purchase carries from the billing manager
// to the root controller, which grants the item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Event.h"

namespace fw {

struct BuyData {
  std::string receipt;    // the store's JSON text of the purchase
  double price = 0.99;    // the same whatever the product
  int32_t plaform = 0;    // Assets.g_PlatformType
  std::string itemid;     // the store's product id
  std::string signature;  // the store's signature of the receipt
  int32_t itemidNum = 0;  // the game's item number, 0 for a product the game does not sell
  std::string payload;    // the developer payload of the last purchase started
};

class BuyEvent : public engine::Event {
 public:
  static inline const std::string BUY_COMPLETE = "buy_complete";

  BuyEvent(std::string type, std::shared_ptr<const BuyData> data, bool bubbles = false, bool cancelable = false)
      : engine::Event(std::move(type), bubbles), data_(std::move(data)), cancelable_(cancelable) {}

  const BuyData& data() const { return *data_; }
  bool cancelable() const { return cancelable_; }
  std::unique_ptr<BuyEvent> clone() const { return std::make_unique<BuyEvent>(type(), data_, bubbles(), cancelable_); }

  // Set by the handler: whether the bought item was granted (a car or pet without a free slot is
  // not), so that the billing manager consumes only what the player received.
  mutable bool granted = false;

 private:
  std::shared_ptr<const BuyData> data_;
  bool cancelable_;
};

}  // namespace fw
