#include "sdk/store/LocalStore.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>
#include <string>

namespace sdk {

LocalStore::Outcome LocalStore::ParseOutcome(std::string_view text) {
  if (text == "success") return Outcome::Success;
  if (text == "cancelled") return Outcome::Cancelled;
  if (text == "failed") return Outcome::Failed;
  throw std::invalid_argument("store.purchase_result must be \"success\", \"cancelled\" or \"failed\", not \"" +
                              std::string(text) + "\"");
}

void LocalStore::Purchase(const std::string& productId, ResultHandler onResult) {
  StorePurchaseResult result;
  result.productId = productId;
  switch (outcome_) {
    case Outcome::Success:
      result.success = true;
      result.transactionId = "local-" + std::to_string(++purchases_);
      break;
    case Outcome::Cancelled:
      result.failureReason = "UserCancelled";
      break;
    case Outcome::Failed:
      result.failureReason = "PurchasingUnavailable";
      break;
  }
  eng::Log::Info("[Store] Purchase of {} ends with {}", productId, result.success ? "success" : result.failureReason);
  eng::Scheduler::Current().AtNextFrame([onResult = std::move(onResult), result] {
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
