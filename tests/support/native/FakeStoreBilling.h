// Recording fake of store billing for tests; tests emit ready, purchase, inventory and consume
// events themselves.
#pragma once

#include "engine/platform/native/StoreBilling.h"
#include "support/native/CallRecorder.h"

namespace engine {

// Requests are only recorded and trigger no event. The two answers, for support and for receipts,
// come from the public fields.
class FakeStoreBilling : public StoreBilling, public CallRecorder {
 public:
  bool supported = true;
  // What verifyPurchase answers.
  bool receiptsGenuine = true;

  bool isSupported() override { return supported; }
  void start(const std::string& publicKey) override { record("start", publicKey); }
  void purchase(const std::string& productId, const std::string& developerPayload) override {
    record("purchase", productId, developerPayload);
  }
  void consume(const std::string& productId) override { record("consume", productId); }
  void loadInventory() override { record("loadInventory"); }
  // The whole list becomes a single argument joined by commas: the ids "a" and "b" are recorded as
  // "a,b".
  void loadItemDetails(const std::vector<std::string>& productIds) override { record("loadItemDetails", productIds); }
  // The first parameter is left out of the record, so the json is argument 0 and the signature
  // argument 1. The answer depends on receiptsGenuine alone, whatever the receipt holds.
  bool verifyPurchase(const std::string&, const std::string& json, const std::string& signature) override {
    record("verifyPurchase", json, signature);
    return receiptsGenuine;
  }
  void testPurchase() override { record("testPurchase"); }
  void testUnavailable() override { record("testUnavailable"); }
  void testCancel() override { record("testCancel"); }
};

}  // namespace engine
