#include "game/services/InAppPurchaseManager.h"

#include "engine/core/Log.h"

void InAppPurchaseManager::RestorePurchase(std::function<void(Result)> onCompeleteAction) {
  eng::Log::Info("[InAppPurchaseManager] This platform's store cannot restore purchases");
  if (onCompeleteAction) onCompeleteAction(Result::Failed);
}
