#pragma once
// A scriptable store for tests: records purchase requests and confirmations; the test finishes
// the initialisation and delivers or fails purchases itself. Receipts verify when they read
// "valid:" + product id + ":" + transaction id.
#include "sdk/store/IStore.h"

#include <map>
#include <string>
#include <vector>

namespace sdk {

class FakeStore : public IStore {
 public:
  void Initialize(const std::vector<std::string>& productIds, std::weak_ptr<IStoreListener> listener) override;
  const StoreProduct* GetProduct(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  bool VerifyReceipt(const StorePurchase& purchase) const override;
  std::vector<const StoreProduct*> Products() const override;
  // Both are kept for the test to answer.
  void FetchProducts(FetchAnswer answer) override;
  void RestoreTransactions(RestoreAnswer answer) override;

  // Answers the oldest open refresh (std::logic_error when none is open).
  void AnswerFetch(bool success, const std::string& reason = "", const std::string& message = "");

  // Answers the initialisation (std::logic_error before Initialize).
  void FinishInitialize();
  // Delivers a paid purchase with a valid receipt (unless validReceipt is false); the listener's answer.
  ProcessPurchaseResult Deliver(const std::string& productId, const std::string& transactionId,
                                bool validReceipt = true);
  void Fail(const std::string& productId, const std::string& reason = "UserCancelled");

  int initializeCalls = 0;
  std::vector<std::string> catalogue;
  std::vector<std::string> purchaseRequests;
  std::vector<std::string> confirmed;
  // Products the store does not sell although registered.
  std::vector<std::string> unavailable;
  std::vector<FetchAnswer> fetches;
  std::vector<RestoreAnswer> restores;

 private:
  std::shared_ptr<IStoreListener> Listener() const;
  std::weak_ptr<IStoreListener> listener_;
  std::map<std::string, StoreProduct> products_;
  bool initialized_ = false;
};

}  // namespace sdk
