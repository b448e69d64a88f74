#pragma once
// The platform store's in-app purchases: one consumable product bought at a time by its product id.
#include <functional>
#include <string>

namespace sdk {

// How a purchase ended. A failed purchase names why ("UserCancelled", "ProductUnavailable", ...).
struct StorePurchaseResult {
  bool success = false;
  std::string productId;
  std::string transactionId;
  std::string failureReason;
};

class IStore {
 public:
  using ResultHandler = std::function<void(const StorePurchaseResult&)>;

  virtual ~IStore() = default;
  // Starts the purchase of one product; onResult is called exactly once, on the main thread.
  virtual void Purchase(const std::string& productId, ResultHandler onResult) = 0;
};

}  // namespace sdk
