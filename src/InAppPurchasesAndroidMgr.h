// The store-billing manager: maps item numbers to store products and back, starts purchases, turns
// a successful one into the purchase-completed event on Game.broadcastBuyEvent, consumes what was
// bought so it can be bought again and reports the revenue to the install-attribution service.
// Every grant passes one check of the store's signature, and each order is granted once: one that
// the store still holds at an inventory load (a purchase cut off before its success event) is
// granted then, and an order granted already is only consumed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/native/StoreBilling.h"

namespace fw {

class InAppPurchasesAndroidMgr {
 public:
  static inline const std::string PRODUCT_ID_COIN3000 = "coin1";
  static inline const std::string PRODUCT_ID_COIN7000 = "coin2";
  static inline const std::string PRODUCT_ID_COIN15000 = "coin3";
  static inline const std::string PRODUCT_ID_DIAMOND10 = "fennow.diamond_9";
  static inline const std::string PRODUCT_ID_DIAMOND20 = "fennow.diamond_10";
  static inline const std::string PRODUCT_ID_DIAMOND60 = "fennow.diamond_11";
  static inline const std::string PRODUCT_ID_DIAMOND120 = "fennow.diamond_12";
  static inline const std::string PRODUCT_ID_DIAMOND400 = "fennow.diamond_13";
  static inline const std::string PRODUCT_ID_DIAMOND750 = "fennow.diamond_14";
  static inline const std::string PRODUCT_ID_KEY5 = "key50";
  // The local store that remembers which orders were granted, and keeps the receipts of purchases
  // of products the game does not sell, for support.
  static inline const std::string ordersStoreName = "purchaseOrders";

  // Starts the billing service when the device has one; otherwise only logs and stays inert.
  InAppPurchasesAndroidMgr();
  ~InAppPurchasesAndroidMgr();
  InAppPurchasesAndroidMgr(const InAppPurchasesAndroidMgr&) = delete;
  InAppPurchasesAndroidMgr& operator=(const InAppPurchasesAndroidMgr&) = delete;

  bool started() const { return started_; }
  // The local profile has been loaded: purchases the store still holds can be granted now (a grant
  // before the load would be overwritten by it), so the inventory is loaded again.
  void profileReady();

  // The product of an item number; "purchase fail" for an item the store does not sell.
  static std::string getItemID(int32_t itemNumber);
  // The item number of a product, 0 for any other id.
  static int32_t getItemNumber(const std::string& productId);
  // The revenue in USD reported for an item number.
  static double getRevenue(int32_t itemNumber);

  void purchaseLevelPack(const std::string& productId, const std::string& payload = "null");
  void consumeSpell(const std::string& productId);
  void reloadInventory();
  void updateInventoryMessage();
  void loadItemDetails();
  void testPurchase();
  void testUnavailable();
  void testCancel();
  void purchaseSub();
  void purchaseSpell();

  // The one check before a grant: the store's signature of the receipt, and the receipt naming
  // the product it is granted for.
  bool checkPurchase(const std::string& productId, const std::string& json, const std::string& signature) const;

  std::optional<std::string> m_payload;
  std::optional<std::vector<engine::StorePurchase>> myPurchases;

 private:
  void onServiceReady();
  void onPurchaseSucceeded(const engine::StorePurchaseSuccess& success);
  void onPurchaseFailed(const std::string& productId, const std::string& reason);
  void onInventoryLoaded(const std::vector<engine::StorePurchase>& purchases);
  void onConsumeSucceeded(const std::string& productId);
  void onDetailsLoaded(const std::vector<engine::StoreItemDetails>& details);
  // Grants one order through the purchase-completed event once it has passed the check:
  // granted (or settled: a product the game does not sell), granted before, refused by the grant
  // (no free slot), or rejected by the check.
  enum class Grant { granted, alreadyGranted, refused, rejected };
  Grant completeOrder(const std::string& productId, const std::string& orderKey, const std::string& json,
                      const std::string& signature);
  void reportPurchase(const std::string& productId, const std::string& json, const std::string& signature);
  bool orderGranted(const std::string& orderKey) const;
  void rememberOrder(const std::string& orderKey);
  void keepUnmatchedReceipt(const std::string& json);

  bool started_ = false;
  bool profileReady_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace fw
