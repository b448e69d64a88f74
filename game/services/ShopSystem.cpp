/*
 * Wraps one store purchase in its visible and lasting effects. InappPurchase shows the spinner and
 * hands the manager a callback that undoes this, then reports failure or grants, saves and
 * uploads.
 */
#include "game/services/ShopSystem.h"

#include "engine/core/Log.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/PopupHooks.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/services/OvPlatformLoginProp.h"

void ShopSystem::Init() { state = ShopState::None; }

void ShopSystem::InappPurchase(const GameData::StoreRow& storeData, std::function<void()> onSuccess,
                               std::function<void()> onFailed) {
  // Copied, because the answer may come after storeData is gone.
  const int index = storeData.index;
  const std::string sku = ComponentExtensions::GetSku(&storeData);
  PopupHooks::ShowLoading();
  state = ShopState::Purchasing;
  std::weak_ptr<bool> alive = alive_;
  InAppPurchaseManager* manager = InAppPurchaseManager::Instance();
  auto onResult = [this, alive, index, onSuccess = std::move(onSuccess),
                   onFailed = std::move(onFailed)](InAppPurchaseManager::Result result) {
    if (alive.expired()) return;
    PopupHooks::HideLoading();
    state = ShopState::None;
    if (result != InAppPurchaseManager::Result::Success) {
      eng::Log::Info("[ShopSystem] Purchase of row {} failed", index);
      if (onFailed) onFailed();
      return;
    }
    UserDataSystem& uds = GameServices::UDS();
    NoAds = uds.IsPurchasedBefore(std::string(NoAds_productID));
    if (onSuccess) onSuccess();
    // Saved after onSuccess so that what it granted is included, and before the upload.
    uds.Save(true);
    if (OvPlatformLoginProp::fUser && UploadUserData) UploadUserData();
  };
  // Without a manager the same callback answers Failed, so the spinner and state are reset here
  // too.
  if (!manager) {
    onResult(InAppPurchaseManager::Result::Failed);
    return;
  }
  manager->BuyProductID(sku, index, std::move(onResult));
}
