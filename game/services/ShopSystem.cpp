#include "game/services/ShopSystem.h"

#include "engine/core/Log.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/PopupHooks.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/OvPlatformLoginProp.h"
#include "sdk/store/Store.h"

void ShopSystem::Init() { state = ShopState::None; }

void ShopSystem::InappPurchase(const GameData::StoreRow& storeData, std::function<void()> onSuccess,
                               std::function<void()> onFailed) {
  const int index = storeData.index;
  const std::string sku = ComponentExtensions::GetSku(&storeData);
  PopupHooks::ShowLoading();
  state = ShopState::Purchasing;
  std::weak_ptr<bool> alive = alive_;
  sdk::Store::Current().Purchase(sku, [this, alive, index, onSuccess = std::move(onSuccess),
                                       onFailed = std::move(onFailed)](const sdk::StorePurchaseResult& result) {
    if (alive.expired()) return;
    PopupHooks::HideLoading();
    state = ShopState::None;
    if (!result.success) {
      eng::Log::Info("[ShopSystem] Purchase of row {} failed: {}", index, result.failureReason);
      if (onFailed) onFailed();
      return;
    }
    UserDataSystem& uds = GameServices::UDS();
    NoAds = uds.IsPurchasedBefore(std::string(NoAds_productID));
    if (onSuccess) onSuccess();
    uds.Save(true);
    if (OvPlatformLoginProp::fUser && UploadUserData) UploadUserData();
  });
}
