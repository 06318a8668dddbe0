// Store billing on the desktop: by default a purchase fails as on a device without billing, and
// nothing is granted; with the build setting billingDesktopResult "success" (or setPurchasesSucceed)
// it completes with a receipt and a signature made here; bought products stay owned until consumed,
// as in a store.
#pragma once

#include <vector>

#include "engine/platform/native/DeferredCalls.h"
#include "engine/platform/native/StoreBilling.h"

namespace engine {

class DesktopStoreBilling : public StoreBilling {
 public:
  DesktopStoreBilling();
  bool isSupported() override { return true; }
  void start(const std::string& publicKey) override;
  void purchase(const std::string& productId, const std::string& developerPayload) override;
  void consume(const std::string& productId) override;
  void loadInventory() override;
  void loadItemDetails(const std::vector<std::string>& productIds) override;
  // No store key signs here: a receipt is genuine when its signature is this stand-in's digest.
  bool verifyPurchase(const std::string& publicKey, const std::string& json, const std::string& signature) override;
  void testPurchase() override { purchase("android.test.purchased", ""); }
  void testUnavailable() override;
  void testCancel() override;

  // Whether purchases complete (by default only when the build setting says "success").
  void setPurchasesSucceed(bool succeed) { succeed_ = succeed; }
  const std::vector<StorePurchase>& owned() const { return owned_; }
  // The signature this stand-in gives a receipt: base64 of its SHA-256 (no store key signs here).
  static std::string signatureOf(const std::string& json);

 private:
  void fail(std::string productId, std::string reason);
  bool succeed_;
  int nextOrder_ = 1;
  std::vector<StorePurchase> owned_;
  DeferredCalls later_;
};

}  // namespace engine
