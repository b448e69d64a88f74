#include "sdk/store/FakeStore.h"

#include <stdexcept>
#include <utility>

namespace sdk {

void FakeStore::Purchase(const std::string& productId, ResultHandler onResult) {
  requests.push_back(Request{productId, std::move(onResult), false});
  if (failAtOnce) Fail(requests.size() - 1, *failAtOnce);
}

void FakeStore::Succeed(size_t i, const std::string& transactionId) {
  StorePurchaseResult result;
  result.success = true;
  result.productId = requests.at(i).productId;
  result.transactionId = transactionId;
  Answer(i, std::move(result));
}

void FakeStore::Fail(size_t i, const std::string& reason) {
  StorePurchaseResult result;
  result.productId = requests.at(i).productId;
  result.failureReason = reason;
  Answer(i, std::move(result));
}

void FakeStore::Answer(size_t i, StorePurchaseResult result) {
  Request& request = requests.at(i);
  if (request.answered) throw std::logic_error("the purchase of " + request.productId + " was already answered");
  request.answered = true;
  ResultHandler handler = request.onResult;
  if (handler) handler(result);
}

}  // namespace sdk
