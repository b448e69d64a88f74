#pragma once
// The store for play: every purchase ends in the next frame with the outcome of the setting
// "store.purchase_result" ("success", "cancelled" or "failed"); a successful one gets a new
// transaction id.
#include "sdk/store/IStore.h"

#include <string_view>

namespace sdk {

class LocalStore : public IStore {
 public:
  enum class Outcome { Success, Cancelled, Failed };

  explicit LocalStore(Outcome outcome) : outcome_(outcome) {}

  // std::invalid_argument naming the text when it is none of the three outcomes.
  static Outcome ParseOutcome(std::string_view text);

  void Purchase(const std::string& productId, ResultHandler onResult) override;

 private:
  Outcome outcome_;
  int purchases_ = 0;
};

}  // namespace sdk
