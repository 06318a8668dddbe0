// Store billing: start with the store's public key, purchase with a developer payload, consume,
// inventory and item details, each answered by an event.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/native/NativeEvent.h"
#include "engine/platform/native/NativeService.h"

namespace engine {

struct StorePurchase {
  std::string productId;
  std::string orderId;
  std::string developerPayload;
  std::string purchaseToken;
  double purchaseTime = 0;  // ms since the epoch
  std::string json;         // the store's receipt
  std::string signature;    // the store's signature of json
};

struct StorePurchaseSuccess {
  std::string productId;
  std::vector<StorePurchase> purchases;
  std::string json;
  std::string signature;
};

struct StoreItemDetails {
  std::string itemId;
  std::string title;
  std::string description;
  std::string price;
};

struct StoreError {
  std::string id;
  std::string message;
};

class StoreBilling : public NativeService {
 public:
  using ServiceType = StoreBilling;
  StoreBilling() : NativeService("store billing") {}
  virtual bool isSupported() { return false; }
  virtual void start(const std::string& /*publicKey*/) { missing("start"); }
  virtual void purchase(const std::string& /*productId*/, const std::string& /*developerPayload*/) {
    missing("purchase");
  }
  virtual void consume(const std::string& /*productId*/) { missing("consume"); }
  virtual void loadInventory() { missing("loadInventory"); }
  virtual void loadItemDetails(const std::vector<std::string>& /*productIds*/) { missing("loadItemDetails"); }
  // Whether `signature` is the store's signature of the receipt `json` under the application's
  // public key: the one check a purchase passes before the game grants it.
  virtual bool verifyPurchase(const std::string& /*publicKey*/, const std::string& /*json*/,
                              const std::string& /*signature*/) {
    missing("verifyPurchase");
    return false;
  }
  // The store's simulated purchases.
  virtual void testPurchase() { missing("testPurchase"); }
  virtual void testUnavailable() { missing("testUnavailable"); }
  virtual void testCancel() { missing("testCancel"); }

  NativeEvent<> serviceReady;
  NativeEvent<> serviceNotSupported;
  NativeEvent<StorePurchaseSuccess> purchaseSucceeded;
  NativeEvent<std::string, std::string> purchaseFailed;  // product id, reason
  NativeEvent<std::vector<StorePurchase>> inventoryLoaded;
  NativeEvent<StoreError> inventoryFailed;
  NativeEvent<std::string> consumeSucceeded;  // product id
  NativeEvent<StoreError> consumeFailed;
  NativeEvent<std::vector<StoreItemDetails>> detailsLoaded;
  NativeEvent<StoreError> detailsFailed;
};

}  // namespace engine
