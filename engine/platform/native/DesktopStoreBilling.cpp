/*
 * Simulates a store in memory: a purchase adds an item to owned_, consuming removes it, and
 * results come back as deferred events. A build setting decides whether purchases succeed at all.
 * Each successful purchase carries a JSON receipt and a signature over that exact text, which
 * verifyPurchase later recomputes.
 */
#include "engine/platform/native/DesktopStoreBilling.h"

#include <BuildSettings.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/platform/native/Digest.h"
#include "engine/util/Clock.h"

namespace engine {

// Any value other than exactly "success" makes every purchase fail.
DesktopStoreBilling::DesktopStoreBilling()
    : succeed_(std::string_view(buildSettings::billingDesktopResult) == "success") {}

// The signature is the base64 SHA-256 of the text with no key involved, so it can be recomputed
// from the JSON alone.
std::string DesktopStoreBilling::signatureOf(const std::string& json) {
  const auto d = digest::sha256(json);
  return digest::base64(d);
}

bool DesktopStoreBilling::verifyPurchase(const std::string&, const std::string& json, const std::string& signature) {
  // Compares against the exact bytes: parsing and dumping the JSON again may change spacing or
  // order and break the match.
  return !signature.empty() && signature == signatureOf(json);
}

void DesktopStoreBilling::start(const std::string&) {
  later_.post([this] { serviceReady.emit(); });
}

void DesktopStoreBilling::fail(std::string productId, std::string reason) {
  later_.post(
      [this, productId = std::move(productId), reason = std::move(reason)] { purchaseFailed.emit(productId, reason); });
}

void DesktopStoreBilling::purchase(const std::string& productId, const std::string& developerPayload) {
  if (!succeed_) return fail(productId, "billing is not available on this device");
  // An owned item cannot be bought again until consume() removes it.
  for (const auto& p : owned_)
    if (p.productId == productId) return fail(productId, "item already owned");
  StorePurchase p;
  p.productId = productId;
  p.orderId = "DESKTOP." + std::to_string(nextOrder_++);
  p.developerPayload = developerPayload;
  p.purchaseTime = Clock::instance().wallTimeMs();
  // The order number is part of the hash, so buying the same product again gives a different
  // token.
  p.purchaseToken = digest::hex(digest::sha256(p.orderId + "|" + productId + "|" + std::to_string(p.purchaseTime)));
  p.json = nlohmann::json{{"orderId", p.orderId},
                          {"packageName", "fennowhirl.desktop"},
                          {"productId", productId},
                          {"purchaseTime", static_cast<int64_t>(p.purchaseTime)},
                          {"purchaseState", 0},
                          {"developerPayload", developerPayload},
                          {"purchaseToken", p.purchaseToken}}
               .dump();
  // Signing comes after dump(), once every field of the receipt is final.
  p.signature = signatureOf(p.json);
  owned_.push_back(p);
  // The event carries a copy, so it still delivers the purchase if the item is consumed before
  // then.
  later_.post([this, p] { purchaseSucceeded.emit({p.productId, {p}, p.json, p.signature}); });
}

void DesktopStoreBilling::consume(const std::string& productId) {
  // The erased count tells the two outcomes apart; ownership ends now, though the event comes
  // later.
  const auto n = std::erase_if(owned_, [&](const StorePurchase& p) { return p.productId == productId; });
  if (n > 0)
    later_.post([this, productId] { consumeSucceeded.emit(productId); });
  else
    later_.post([this] { consumeFailed.emit({"8", "item not owned"}); });
}

void DesktopStoreBilling::loadInventory() {
  // owned_ is read at delivery, so a purchase or consume made after this request still shows in
  // the answer.
  later_.post([this] { inventoryLoaded.emit(owned_); });
}

void DesktopStoreBilling::loadItemDetails(const std::vector<std::string>& productIds) {
  std::vector<StoreItemDetails> details;
  // Every requested id gets an entry, known or not, with the id doubling as its title.
  for (const auto& id : productIds) details.push_back({id, id, "", "$0.99"});
  later_.post([this, details] { detailsLoaded.emit(details); });
}

void DesktopStoreBilling::testUnavailable() { fail("android.test.item_unavailable", "item unavailable"); }

void DesktopStoreBilling::testCancel() { fail("android.test.canceled", "purchase cancelled"); }

}  // namespace engine
