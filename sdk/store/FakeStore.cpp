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
    product.availableToPurchase = std::find(unavailable.begin(), unavailable.end(), id) == unavailable.end();
    products_[id] = product;
  }
  initialized_ = true;
  Listener()->OnInitialized();
}

const StoreProduct* FakeStore::GetProduct(const std::string& productId) const {
  if (!initialized_) return nullptr;
  const auto it = products_.find(productId);
  return it == products_.end() ? nullptr : &it->second;
}

void FakeStore::InitiatePurchase(const std::string& productId) { purchaseRequests.push_back(productId); }

void FakeStore::ConfirmPendingPurchase(const std::string& transactionId) { confirmed.push_back(transactionId); }

bool FakeStore::VerifyReceipt(const StorePurchase& purchase) const {
  return purchase.receipt == "valid:" + purchase.productId + ":" + purchase.transactionId;
}

ProcessPurchaseResult FakeStore::Deliver(const std::string& productId, const std::string& transactionId,
                                         bool validReceipt) {
  StorePurchase purchase{productId, transactionId, "order-" + transactionId,
                         validReceipt ? "valid:" + productId + ":" + transactionId : "forged"};
  if (const auto it = products_.find(productId); it != products_.end()) {
    it->second.transactionId = transactionId;
    it->second.hasReceipt = true;
  }
  return Listener()->ProcessPurchase(purchase);
}

void FakeStore::Fail(const std::string& productId, const std::string& reason) {
  Listener()->OnPurchaseFailed(productId, reason, "the fake store failed the purchase");
}

std::shared_ptr<IStoreListener> FakeStore::Listener() const {
  auto listener = listener_.lock();
  if (!listener) throw std::logic_error("FakeStore: no listener");
  return listener;
}

}  // namespace sdk
