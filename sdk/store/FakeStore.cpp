/*
 * Plays the store under a test's control. Initialize only records the catalogue and the listener;
 * FinishInitialize then builds the products and tells the listener. Purchase requests,
 * confirmations, refreshes and restores are put in public lists, and Deliver, Fail and AnswerFetch
 * send the outcomes the test chooses. A request is not tied to a delivery, so a test can deliver a
 * purchase that was not asked for.
 */
#include "sdk/store/FakeStore.h"

#include <algorithm>
#include <stdexcept>

namespace sdk {

void FakeStore::Initialize(const std::vector<std::string>& productIds, std::weak_ptr<IStoreListener> listener) {
  ++initializeCalls;
  catalogue = productIds;
  listener_ = std::move(listener);
}

void FakeStore::FinishInitialize() {
  if (initializeCalls == 0) throw std::logic_error("FakeStore: FinishInitialize before Initialize");
  for (const std::string& id : catalogue) {
    StoreProduct product;
    product.id = id;
    product.localizedPrice = "1,99";
    product.isoCurrencyCode = "EUR";
    // An id listed in unavailable still becomes a product, only marked as not for sale, so the
    // test must fill that list before this call.
    product.availableToPurchase = std::find(unavailable.begin(), unavailable.end(), id) == unavailable.end();
    products_[id] = product;
  }
  // Set before the listener is told, so that GetProduct and Products already answer inside
  // OnInitialized.
  initialized_ = true;
  Listener()->OnInitialized();
}

const StoreProduct* FakeStore::GetProduct(const std::string& productId) const {
  if (!initialized_) return nullptr;
  const auto it = products_.find(productId);
  // The pointer leads into the map, whose entries stay in place when others are added, and it
  // shows later changes made by Deliver.
  return it == products_.end() ? nullptr : &it->second;
}

void FakeStore::InitiatePurchase(const std::string& productId) { purchaseRequests.push_back(productId); }

void FakeStore::ConfirmPendingPurchase(const std::string& transactionId) { confirmed.push_back(transactionId); }

bool FakeStore::VerifyReceipt(const StorePurchase& purchase) const {
  // For product "coins" and transaction "7" only "valid:coins:7" passes, so a receipt moved to
  // another product or transaction is refused.
  return purchase.receipt == "valid:" + purchase.productId + ":" + purchase.transactionId;
}

std::vector<const StoreProduct*> FakeStore::Products() const {
  std::vector<const StoreProduct*> products;
  if (!initialized_) return products;
  // Goes through the catalogue because the map is sorted by id and would lose the registered
  // order.
  for (const std::string& id : catalogue)
    if (const auto it = products_.find(id); it != products_.end()) products.push_back(&it->second);
  return products;
}

void FakeStore::FetchProducts(FetchAnswer answer) { fetches.push_back(std::move(answer)); }

void FakeStore::RestoreTransactions(RestoreAnswer answer) { restores.push_back(std::move(answer)); }

void FakeStore::AnswerFetch(bool success, const std::string& reason, const std::string& message) {
  if (fetches.empty()) throw std::logic_error("FakeStore: no refresh of the products is open");
  // Taken out of the list before it is called, so an answer that starts another refresh can add to
  // the list safely.
  FetchAnswer answer = std::move(fetches.front());
  fetches.erase(fetches.begin());
  if (answer) answer(success, reason, message);
}

ProcessPurchaseResult FakeStore::Deliver(const std::string& productId, const std::string& transactionId,
                                         bool validReceipt) {
  StorePurchase purchase{productId, transactionId, "order-" + transactionId,
                         validReceipt ? "valid:" + productId + ":" + transactionId : "forged"};
  // The product is updated before the listener hears of the purchase, so it sees the new
  // transaction there. An id without a product is still delivered.
  if (const auto it = products_.find(productId); it != products_.end()) {
    it->second.transactionId = transactionId;
    it->second.hasReceipt = true;
  }
  return Listener()->ProcessPurchase(purchase);
}

void FakeStore::Fail(const std::string& productId, const std::string& reason) {
  Listener()->OnPurchaseFailed(productId, reason, "the fake store failed the purchase");
}

// Returns a shared pointer so that the listener stays alive for the whole call made on it. Throws
// when no listener was given or it is already destroyed.
std::shared_ptr<IStoreListener> FakeStore::Listener() const {
  auto listener = listener_.lock();
  if (!listener) throw std::logic_error("FakeStore: no listener");
  return listener;
}

}  // namespace sdk
