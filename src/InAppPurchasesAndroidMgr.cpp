/*
 * Takes store purchases from the billing service to the player and makes sure one order is not
 * granted twice. Both a fresh purchase and an inventory load go through completeOrder, which
 * checks the local list of granted orders, verifies the signature, broadcasts a BuyEvent and
 * records the order. Only then is the product consumed in the store; a refused order stays there
 * and is tried again at the next inventory load. Inventory grants wait until profileReady has been
 * called. The billing events call back into this object, so the destructor removes each
 * subscription.
 */
#include "InAppPurchasesAndroidMgr.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "Assets.h"
#include "BuildSettings.h"
#include "BuyEvent.h"
#include "Game.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "log.h"

namespace fw {
namespace {

struct Product {
  // A reference and not a copy, so it must be bound to a string that lives as long as the table.
  const std::string& id;
  int32_t itemNumber;
  double revenue;
};

const std::vector<Product>& products() {
  using M = InAppPurchasesAndroidMgr;
  // Built on the first call and then kept. Item number 0 must stay unused here, because
  // getItemNumber returns it for an unknown product.
  static const std::vector<Product> table = {
      {M::PRODUCT_ID_COIN3000, 1, 0},     {M::PRODUCT_ID_COIN7000, 2, 0},     {M::PRODUCT_ID_COIN15000, 3, 0},
      {M::PRODUCT_ID_DIAMOND10, 24, 1},   {M::PRODUCT_ID_DIAMOND20, 20, 1},   {M::PRODUCT_ID_DIAMOND60, 21, 5},
      {M::PRODUCT_ID_DIAMOND120, 22, 10}, {M::PRODUCT_ID_DIAMOND400, 25, 30}, {M::PRODUCT_ID_DIAMOND750, 26, 50},
      {M::PRODUCT_ID_KEY5, 50, 0},
  };
  return table;
}

// Both keys live in the same local store: one lists the order keys already granted, the other the
// receipts that matched no item.
constexpr const char* kGrantedKey = "granted";
constexpr const char* kUnmatchedKey = "unmatchedReceipts";

// A member of the receipt's JSON text, or empty.
std::string receiptField(const std::string& json, const char* name) {
  // Parsing with exceptions turned off yields a discarded value for broken text. That is no
  // object, so bad JSON, a missing member and a member that is not a string all give an empty
  // result.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || !parsed.contains(name) || !parsed[name].is_string()) return {};
  return parsed[name].get<std::string>();
}

// What names one order: the store's order id, else its purchase token, else the receipt itself.
std::string orderKeyOf(const std::string& orderId, const std::string& token, const std::string& json) {
  // The first name found wins, from the most to the least specific. A fresh purchase and a later
  // inventory load must arrive at the same key for one order, or it would be granted twice. With
  // no order id passed in but "orderId":"A1" in the receipt, the key is A1 even when a token was
  // given.
  if (!orderId.empty()) return orderId;
  if (const std::string id = receiptField(json, "orderId"); !id.empty()) return id;
  if (!token.empty()) return token;
  if (const std::string t = receiptField(json, "purchaseToken"); !t.empty()) return t;
  return json;
}

template <class... A, class F>
std::function<void()> subscribe(engine::NativeEvent<A...>& event, F&& handler) {
  // The returned function removes exactly this handler. It holds the event by reference, so the
  // event must outlive it.
  const int id = event.add(std::forward<F>(handler));
  return [&event, id] { event.remove(id); };
}

}  // namespace

InAppPurchasesAndroidMgr::InAppPurchasesAndroidMgr() {
  auto& billing = engine::NativeServices::billing();
  // Without billing support the object stays unstarted, and the store calls below turn into no-ops
  // through started_.
  if (!billing.isSupported()) {
    log("Android Billing is not supported on this platform.");
    return;
  }
  // The handlers are attached before the service starts, so that no event it raises is missed.
  unsubscribe_ = {
      subscribe(billing.serviceReady, [this] { onServiceReady(); }),
      subscribe(billing.serviceNotSupported, [] { log("billing service not supported."); }),
      subscribe(billing.purchaseSucceeded, [this](const engine::StorePurchaseSuccess& s) { onPurchaseSucceeded(s); }),
      subscribe(billing.purchaseFailed,
                [this](const std::string& id, const std::string& reason) { onPurchaseFailed(id, reason); }),
      subscribe(billing.inventoryLoaded, [this](const std::vector<engine::StorePurchase>& p) { onInventoryLoaded(p); }),
      subscribe(billing.inventoryFailed,
                [](const engine::StoreError& e) { log("Failed loading inventory:\n " + e.id + "/" + e.message); }),
      subscribe(billing.consumeSucceeded, [this](const std::string& id) { onConsumeSucceeded(id); }),
      subscribe(billing.consumeFailed,
                [](const engine::StoreError& e) { log("Consume spell failed:\n" + e.id + "/" + e.message); }),
      subscribe(billing.detailsLoaded, [this](const std::vector<engine::StoreItemDetails>& d) { onDetailsLoaded(d); }),
      subscribe(billing.detailsFailed,
                [](const engine::StoreError& e) { log("Error loading details: " + e.id + "/" + e.message); }),
  };
  billing.start(buildSettings::storePublicKey);
  started_ = true;
}

InAppPurchasesAndroidMgr::~InAppPurchasesAndroidMgr() {
  // The handlers captured this object's address, and an event arriving after its destruction would
  // reach freed memory.
  for (const auto& off : unsubscribe_) off();
}

// The reverse of getItemNumber: 24 gives the ten-diamond product. An unknown number gives the text
// "purchase fail" and not an empty string.
std::string InAppPurchasesAndroidMgr::getItemID(int32_t itemNumber) {
  for (const auto& p : products())
    if (p.itemNumber == itemNumber) return p.id;
  return "purchase fail";
}

// Returns 0 for an id that is not in the table; completeOrder and onInventoryLoaded rely on that
// value.
int32_t InAppPurchasesAndroidMgr::getItemNumber(const std::string& productId) {
  for (const auto& p : products())
    if (p.id == productId) return p.itemNumber;
  return 0;
}

double InAppPurchasesAndroidMgr::getRevenue(int32_t itemNumber) {
  // Looked up by item number: 21 gives 5, while coins and keys give 0, the same as an unknown
  // number.
  for (const auto& p : products())
    if (p.itemNumber == itemNumber) return p.revenue;
  return 0;
}

void InAppPurchasesAndroidMgr::profileReady() {
  // An inventory that loaded earlier was only stored and logged. The flag is set before the
  // reload, so the purchases in it can now be granted.
  profileReady_ = true;
  reloadInventory();
}

void InAppPurchasesAndroidMgr::purchaseLevelPack(const std::string& productId, const std::string& payload) {
  if (!started_) return;
  engine::NativeServices::billing().purchase(productId, payload);
  // Kept for completeOrder, which copies it into the event data. It is one value for the whole
  // object, so it belongs to the latest call and not to a particular order.
  m_payload = payload;
}

void InAppPurchasesAndroidMgr::consumeSpell(const std::string& productId) {
  if (started_) engine::NativeServices::billing().consume(productId);
}

void InAppPurchasesAndroidMgr::reloadInventory() {
  if (started_) engine::NativeServices::billing().loadInventory();
}

void InAppPurchasesAndroidMgr::updateInventoryMessage() {
  // Empty until the first load arrives, which is a different state from a loaded inventory with no
  // items.
  if (!myPurchases) {
    log("Inventory: (not loaded)");
    return;
  }
  for (const auto& p : *myPurchases) log("You own the item:" + p.productId);
  log("owned items: " + std::to_string(myPurchases->size()));
}

void InAppPurchasesAndroidMgr::loadItemDetails() {
  if (started_) engine::NativeServices::billing().loadItemDetails({"my_spell", "my_subscription", "gameticket"});
}

void InAppPurchasesAndroidMgr::testPurchase() {
  if (started_) engine::NativeServices::billing().testPurchase();
}
void InAppPurchasesAndroidMgr::testUnavailable() {
  if (started_) engine::NativeServices::billing().testUnavailable();
}
void InAppPurchasesAndroidMgr::testCancel() {
  if (started_) engine::NativeServices::billing().testCancel();
}
void InAppPurchasesAndroidMgr::purchaseSub() { purchaseLevelPack("my_subscription"); }
// Calls the billing service directly, so unlike purchaseSub it leaves the remembered payload
// untouched.
void InAppPurchasesAndroidMgr::purchaseSpell() {
  if (started_) engine::NativeServices::billing().purchase("my_spell", "");
}

bool InAppPurchasesAndroidMgr::checkPurchase(const std::string& productId, const std::string& json,
                                             const std::string& signature) const {
  // The signature covers the receipt text, not the product id passed in. That is why the id named
  // inside the receipt is compared as well; a receipt that names no product passes on its
  // signature alone.
  if (!engine::NativeServices::billing().verifyPurchase(buildSettings::storePublicKey, json, signature)) return false;
  const std::string named = receiptField(json, "productId");
  return named.empty() || named == productId;
}

// ---- Orders ----

bool InAppPurchasesAndroidMgr::orderGranted(const std::string& orderKey) const {
  // Read from the store at each call, so orders granted in earlier sessions count too. A missing
  // list is treated as empty.
  const auto granted =
      engine::LocalStore::open(ordersStoreName).getTextArray(kGrantedKey).value_or(engine::TextArray{});
  return std::find(granted.begin(), granted.end(), orderKey) != granted.end();
}

void InAppPurchasesAndroidMgr::rememberOrder(const std::string& orderKey) {
  auto store = engine::LocalStore::open(ordersStoreName);
  auto granted = store.getTextArray(kGrantedKey).value_or(engine::TextArray{});
  // Appends without looking for duplicates; completeOrder has already checked the key with
  // orderGranted.
  granted.push_back(orderKey);
  store.setTextArray(kGrantedKey, std::move(granted));
  // Flushed at once, so the order is still known as granted if the app closes right afterwards.
  store.flush();
}

void InAppPurchasesAndroidMgr::keepUnmatchedReceipt(const std::string& json) {
  auto store = engine::LocalStore::open(ordersStoreName);
  auto kept = store.getTextArray(kUnmatchedKey).value_or(engine::TextArray{});
  kept.push_back(json);
  store.setTextArray(kUnmatchedKey, std::move(kept));
  store.flush();
}

// Decides what happens to one order. Granted and alreadyGranted let the caller consume the
// product; rejected and refused leave it in the store.
InAppPurchasesAndroidMgr::Grant InAppPurchasesAndroidMgr::completeOrder(const std::string& productId,
                                                                        const std::string& orderKey,
                                                                        const std::string& json,
                                                                        const std::string& signature) {
  // Tested before the signature, so an order that was granted but never consumed can still be
  // cleared from the store without a second grant.
  if (orderGranted(orderKey)) {
    log("purchase of " + productId + ": this order was granted before; nothing granted again");
    return Grant::alreadyGranted;
  }
  if (!checkPurchase(productId, json, signature)) {
    log("purchase of " + productId + ": the store's signature does not check; nothing granted");
    return Grant::rejected;
  }
  auto data = std::make_shared<BuyData>();
  data->receipt = json;
  data->price = 0.99;
  data->plaform = Assets::g_PlatformType;
  data->itemid = productId;
  data->signature = signature;
  data->itemidNum = getItemNumber(productId);
  // Without a remembered payload, the listeners receive the text "null" and not an empty string.
  data->payload = m_payload.value_or("null");
  if (data->itemidNum == 0) {
    log("and buyCOmplete:0");
    // Paid for in the store, but the game sells nothing under this id: the receipt is kept.
    log("purchase of " + productId + " matches no item; nothing granted, the receipt is kept for support");
    // Processing goes on after this: the event is still sent with item number 0, and the order is
    // then recorded, so the same receipt is not stored a second time.
    keepUnmatchedReceipt(json);
  }
  log("signature length:" + std::to_string(signature.size()));
  BuyEvent event(BuyEvent::BUY_COMPLETE, data);
  // The result is read from the event right after this call, so a listener has to set granted
  // before it returns.
  if (Assets::myGame) Assets::myGame->broadcastBuyEvent->dispatchEvent(event);
  if (data->itemidNum == 0) {
    // Returning granted here lets onPurchaseSucceeded consume the product, although no item
    // matched it.
    rememberOrder(orderKey);
    return Grant::granted;
  }
  if (!event.granted) {
    log("purchase of " + productId + " was not granted; the store keeps it for the next inventory load");
    return Grant::refused;
  }
  // Recorded only once the grant is confirmed. Recording it earlier would make a refused order
  // look finished, and later inventory loads would skip it.
  rememberOrder(orderKey);
  return Grant::granted;
}

void InAppPurchasesAndroidMgr::reportPurchase(const std::string& productId, const std::string& json,
                                              const std::string& signature) {
  engine::AttributionAction action;
  action.name = "purchase";
  // The amount comes from the product table and not from the receipt; a product the table does not
  // know is reported with 0.
  action.revenue = getRevenue(getItemNumber(productId));
  action.currency = "USD";
  action.referenceId = productId;
  action.transactionState = -1;
  action.receipt = json;
  action.signature = signature;
  engine::NativeServices::attribution().measureActionWith(action);
}

// ---- Store events ----

void InAppPurchasesAndroidMgr::onServiceReady() {
  log("Service ready. Loading inventory...");
  reloadInventory();
}

void InAppPurchasesAndroidMgr::onPurchaseSucceeded(const engine::StorePurchaseSuccess& success) {
  // The receipt and its signature carry the purchase token: they never go to the log.
  log("Successful purchase of " + success.productId);
  Assets::paymentRecipt = success.json;
  // The purchase list may be empty. The key is then taken from the receipt text alone.
  const engine::StorePurchase* first = success.purchases.empty() ? nullptr : &success.purchases.front();
  const std::string key = orderKeyOf(first ? first->orderId : "", first ? first->purchaseToken : "", success.json);
  const Grant grant = completeOrder(success.productId, key, success.json, success.signature);
  // An order that was not granted must not be consumed, since consuming it would remove the only
  // copy the next inventory load could retry.
  if (grant == Grant::refused || grant == Grant::rejected) return;
  consumeSpell(success.productId);
  reloadInventory();
  // An order granted earlier is consumed again but not reported again, so its revenue is counted
  // once.
  if (grant == Grant::granted) reportPurchase(success.productId, success.json, success.signature);
}

void InAppPurchasesAndroidMgr::onPurchaseFailed(const std::string& productId, const std::string& reason) {
  log("Failure purchasing " + productId);
  log("reason:\n" + reason);
  // An order of this product that the store holds and the player has not received yet is
  // granted by the inventory load, never consumed here.
  if (myPurchases) {
    for (const auto& p : *myPurchases) {
      // Skips other products and orders already granted. The first open order of this product
      // starts a reload and ends the handler before the consume below.
      if (p.productId != productId || orderGranted(orderKeyOf(p.orderId, p.purchaseToken, p.json))) continue;
      reloadInventory();
      return;
    }
  }
  // No open order was found, so what the store may still hold was granted before. Consuming it
  // frees the product, as the store does not sell an owned item again.
  consumeSpell(productId);
  reloadInventory();
}

void InAppPurchasesAndroidMgr::onInventoryLoaded(const std::vector<engine::StorePurchase>& purchases) {
  log("Inventory updated.");
  // Stored even before the profile is ready, so that onPurchaseFailed can look through it.
  myPurchases = purchases;
  updateInventoryMessage();
  if (!profileReady_) return;
  // Purchases the store still holds: granted now if their success never arrived, then consumed.
  for (const auto& p : purchases) {
    // Products outside the table are neither granted nor consumed here and simply stay in the
    // store.
    if (getItemNumber(p.productId) == 0) continue;
    const Grant grant = completeOrder(p.productId, orderKeyOf(p.orderId, p.purchaseToken, p.json), p.json, p.signature);
    // One failed order does not hold up the rest; it is met again at the next load.
    if (grant == Grant::refused || grant == Grant::rejected) continue;
    consumeSpell(p.productId);
    if (grant == Grant::granted) reportPurchase(p.productId, p.json, p.signature);
  }
}

void InAppPurchasesAndroidMgr::onConsumeSucceeded(const std::string& productId) {
  log("Did consume item:" + productId);
  // Brings myPurchases up to date after the consume. The chain of loads and consumes ends once the
  // store lists nothing more to consume.
  reloadInventory();
}

void InAppPurchasesAndroidMgr::onDetailsLoaded(const std::vector<engine::StoreItemDetails>& details) {
  std::string joined;
  // The comma is added only when there is text before it, so ids a and b are logged as "details:
  // [2]=a,b".
  for (const auto& d : details) joined += (joined.empty() ? "" : ",") + d.itemId;
  log("details: [" + std::to_string(details.size()) + "]=" + joined);
  for (const auto& d : details) {
    log("item id:" + d.itemId);
    log("title:" + d.title);
    log("description:" + d.description);
    log("price:" + d.price);
  }
}

}  // namespace fw
