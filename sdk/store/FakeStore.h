#pragma once
// A scriptable store for tests: records every purchase request; the test ends each one with
// Succeed or Fail (in any order). With failAtOnce set, a purchase fails inside the call.
#include "sdk/store/IStore.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class FakeStore : public IStore {
 public:
  struct Request {
    std::string productId;
    ResultHandler onResult;
    bool answered = false;
  };

  void Purchase(const std::string& productId, ResultHandler onResult) override;

  // Ends request i (std::out_of_range without it, std::logic_error when it was answered).
  void Succeed(size_t i, const std::string& transactionId = "fake-transaction");
  void Fail(size_t i, const std::string& reason = "UserCancelled");

  std::vector<Request> requests;
  // When set, every purchase fails at once with this reason.
  std::optional<std::string> failAtOnce;

 private:
  void Answer(size_t i, StorePurchaseResult result);
};

}  // namespace sdk
