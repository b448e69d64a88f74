#pragma once
// The store purchase of a real-money product, implemented by the shop dispatch (ShopSystem) and
// connected to the player-data service by the game's services.
#include <functional>

namespace GameData {
struct StoreRow;
}

class IInappPurchase {
 public:
  virtual ~IInappPurchase() = default;
  // Exactly one of the two callbacks runs once the store answers.
  virtual void InappPurchase(const GameData::StoreRow& storeData, std::function<void()> onSuccess,
                             std::function<void()> onFailed) = 0;
};
