#pragma once
// The platform store's in-app purchase service: started once with the game's consumable product
// ids and a listener; a purchase is paid in the store's own screens and then delivered to the
// listener (also again after a restart, until the game confirms it); a delivery carries a signed
// receipt that the store can verify. All callbacks run on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct StoreProduct {
  std::string id;
  bool availableToPurchase = true;
  // Localized price as decimal text, and its ISO currency code.
  std::string localizedPrice;
  std::string isoCurrencyCode;
  // The last transaction of the product this run (empty when none).
  std::string transactionId;
  bool hasReceipt = false;
};

// A paid purchase as delivered to the listener.
struct StorePurchase {
  std::string productId;
  std::string transactionId;
  std::string orderId;
  std::string receipt;
};

enum class ProcessPurchaseResult { Complete = 0, Pending = 1 };

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
  // Pending keeps the purchase open until ConfirmPendingPurchase; Complete finishes it.
  virtual ProcessPurchaseResult ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason,
                                const std::string& message) = 0;
};

class IStore {
 public:
  virtual ~IStore() = default;
  // Starts the service; the listener is held weakly and answered from a later frame.
  virtual void Initialize(const std::vector<std::string>& productIds, std::weak_ptr<IStoreListener> listener) = 0;
  // The product, or null before initialisation or for an id the catalogue does not hold.
  virtual const StoreProduct* GetProduct(const std::string& productId) const = 0;
  // Opens the purchase of one product; the outcome reaches the listener.
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // Finishes a delivered purchase: it is not delivered again.
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Whether the purchase's receipt was signed by this store for exactly this product and transaction.
  virtual bool VerifyReceipt(const StorePurchase& purchase) const = 0;
  // Every product of the catalogue, in catalogue order (empty before initialisation).
  virtual std::vector<const StoreProduct*> Products() const = 0;

  // A refresh of the products answers once, from a later frame: true, or false with the failure's
  // reason and message.
  using FetchAnswer = std::function<void(bool success, const std::string& reason, const std::string& message)>;
  virtual void FetchProducts(FetchAnswer answer) = 0;
  // The platform's restore of earlier transactions (what it restores is delivered to the
  // listener); answers once, from a later frame, with its success and a message.
  using RestoreAnswer = std::function<void(bool success, const std::string& message)>;
  virtual void RestoreTransactions(RestoreAnswer answer) = 0;
};

}  // namespace sdk
