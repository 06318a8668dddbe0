// The store-billing manager. For now it starts the billing service with the store's public key; the
// purchase flow comes with the store purchases.
#pragma once

namespace fw {

class InAppPurchasesAndroidMgr {
 public:
  // Starts the billing service when the device has one; otherwise only logs.
  InAppPurchasesAndroidMgr();
  InAppPurchasesAndroidMgr(const InAppPurchasesAndroidMgr&) = delete;
  InAppPurchasesAndroidMgr& operator=(const InAppPurchasesAndroidMgr&) = delete;

  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace fw
