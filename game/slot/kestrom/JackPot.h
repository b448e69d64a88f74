#pragma once
// A progressive jackpot of the machine, collected by the controls by its name. Only what the
// controls and the spin routine reach is declared here: its name, its amount, the reset and the
// cancel of its win show; growth, storage and the win search belong to the jackpot itself.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace Kestrom {

class JackPot : public eng::Component {
 public:
  ENG_CLONEABLE(JackPot)
  JackPot() = default;
  JackPot(const JackPot&) = default;

  std::string jpName;
  int64_t startAmount = 0;

  int64_t Amount() const { return amount_; }
  // Back to the start amount.
  void ResetAmount() { amount_ = startAmount; }
  // Ends a running win show of this jackpot (none runs yet).
  void WinCancel() {}

 private:
  int64_t amount_ = 0;
};

}  // namespace Kestrom
