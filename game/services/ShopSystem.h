#pragma once
// The purchase dispatch of store rows priced with real money: the loading spinner, the purchasing
// state, the save and the cloud copy of the save around one store purchase. One per engine,
// owned by the game's services (GameServices::SHS). Main thread only.
#include "engine/reactive/ReactiveProperty.h"
#include "game/core/IInappPurchase.h"
#include "game/core/StoreRow.h"

#include <functional>
#include <map>
#include <memory>

class ShopSystem : public IInappPurchase {
 public:
  enum class InAppPurchaseLocation { none = -1, shop = 0, popup = 1, hud = 2, banner = 3, oth_prod = 4 };
  enum class ShopState { None = 0, Purchasing = 1 };

  // The product that switches the ads off.
  static constexpr const char* NoAds_productID = "quillfen_s_no_ads";

  // Uploads the save to the cloud. Connected by the cloud backend (FirebaseManager::UploadUserData);
  // called after a successful purchase while a cloud user is signed in.
  std::function<void()> UploadUserData;

  ShopSystem() = default;
  ~ShopSystem() override = default;
  ShopSystem(const ShopSystem&) = delete;
  ShopSystem& operator=(const ShopSystem&) = delete;

  // Whether the no-ads product had been bought when the last successful purchase ended (read
  // before the caller records the new purchase).
  bool NoAds = false;
  // Where the running purchase was started (reported by the purchase analytics).
  InAppPurchaseLocation curLocation = InAppPurchaseLocation::none;
  // Store row index -> an observable count; made empty, nothing fills or reads it.
  std::map<int, eng::ReactiveProperty<int>> FreeItemTimes;
  ShopState state = ShopState::None;

  // The purchase state back to none.
  void Init();
  // Buys the row's platform product: spinner and Purchasing until the store answers; on success
  // the no-ads state, onSuccess, a save with the file and, when signed in, the cloud upload; on
  // failure onFailed.
  void InappPurchase(const GameData::StoreRow& storeData, std::function<void()> onSuccess,
                     std::function<void()> onFailed) override;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
