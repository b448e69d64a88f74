#pragma once
// The store service's manager (persistent, the store's listener): starts the store once with the
// catalogue (every store row priced with real money that has a platform product id, all
// consumables), buys one product at a time and sends the purchase analytics.
//
// A paid purchase is granted exactly once, for its own product: a delivery whose receipt verifies
// and whose transaction id is not yet in the record's GrantedTransactionIds is granted for its
// product's row (a running buy of that product through its success action, any other through
// UserDataSystem::SetPurchaseResult), the id recorded, the record saved at once, and only then
// confirmed with the store; an id already granted is only confirmed. A grant that fails after it
// began (the buyer's success action throws) is logged and still counts as granted: its id is
// saved with whatever was granted, and the purchase is never granted again. Deliveries are
// answered Pending, so the store keeps every purchase the game has not confirmed and delivers it again at
// the next start. One buy at a time: a second buy fails at once; a buy answers exactly once,
// Failed after 120 s of real time (a later delivery is still granted once). Main thread only.
#include "engine/core/Task.h"
#include "engine/reactive/Observable.h"
#include "game/core/Singleton.h"
#include "sdk/store/IStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace GameData {
struct StoreRow;
}

class InAppPurchaseManager : public Singleton<InAppPurchaseManager> {
 public:
  enum class Result { Failed = 0, Success = 1 };
  enum class ProcessPurchaseType { Initialzing = 0, BuyProduct = 1, RestorePurchase = 2 };

  static constexpr const char* NoAds_productID = "quillfen_s_no_ads";
  // Seconds of real time a buy waits for the store.
  static constexpr double kBuyTimeoutSeconds = 120.0;

  // Starts the store service once (the answer comes in a later frame).
  void Init();
  bool IsInitialized() const { return initialized_; }
  // Buys one product; onCompeleteAction gets exactly one Result.
  void BuyProductID(const std::string& productId, int _tableIdx, std::function<void(Result)> onCompeleteAction);
  // This platform's store has no restore (all products are consumables): fails at once.
  void RestorePurchase(std::function<void(Result)> onCompeleteAction);
  // The store's product, or null (logged as an error before initialisation or for an empty id).
  const sdk::StoreProduct* GetProduct(const std::string& productID) const;
  // The product of the row's platform product id, as above.
  const sdk::StoreProduct* GetProduct(const GameData::StoreRow& data) const;
  // The store knows the product and holds a receipt for it.
  bool checkItemBought(const std::string& productId) const;
  // Any product of the store holds a receipt (false before initialisation).
  bool checkItemBougthAnything() const;
  // Every product is a consumable: nothing is ever restored (always false).
  bool TryRestoreNonConsumableItem(const std::string& productID) const;
  // Once initialised, asks the store's platform restore for earlier transactions; its answer is
  // only logged.
  void CheckGPP();
  // Asks the store to refresh its products: the stream gives one value, true ("fetchSuccess") or
  // false ("fetchFailed, <reason> / <message>"), and completes; a later subscriber gets it too.
  eng::Observable<bool> FetchProducts();
  // Waits `time` seconds of game time, then calls End; cancelled when this manager is destroyed.
  eng::Task<void> WaitTime(float time, std::function<void()> End);

  ProcessPurchaseType processPurchaseType = ProcessPurchaseType::Initialzing;
  std::string prevTransactionID;
  int tableIdx = 0;

 protected:
  void OnSingletonDestroy() override;

 private:
  class Listener;
  friend class Listener;
  struct Buy {
    std::string productId;
    int tableIdx = 0;
    std::function<void(Result)> onComplete;
    int serial = 0;
  };

  void OnInitialized();
  void OnInitializeFailed(const std::string& reason, const std::string& message);
  sdk::ProcessPurchaseResult ProcessPurchase(const sdk::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& productId, const std::string& reason, const std::string& message);
  void Grant(const sdk::StorePurchase& purchase);
  void SendInAppPurchaseEvent(const sdk::StorePurchase& purchase, int rowIndex);
  void Finish(Result result);

  std::shared_ptr<Listener> listener_;
  bool started_ = false;
  bool initialized_ = false;
  std::optional<Buy> buy_;
  int serial_ = 0;
};
