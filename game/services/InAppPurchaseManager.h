#pragma once
// The store service's manager (persistent). Here: the restore of earlier purchases. This
// platform's store has no restore (all products are consumables), so a restore fails at once.
#include "game/core/Singleton.h"

#include <functional>

class InAppPurchaseManager : public Singleton<InAppPurchaseManager> {
 public:
  enum class Result { Failed = 0, Success = 1 };

  // Calls back exactly once, here at once with Failed.
  void RestorePurchase(std::function<void(Result)> onCompeleteAction);
};
