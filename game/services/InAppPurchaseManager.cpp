/*
 * Connects the platform store with the player record. Init gives the store a catalogue and a
 * listener that forwards its callbacks here. BuyProductID parks the caller's action in buy_, and
 * whichever comes first of a delivery, a store failure, the timeout or an exception takes it out
 * through Finish. ProcessPurchase checks a delivery, has Grant pay it, saves the record and then
 * confirms it, and that order must be kept. The serial number ties a timer to its own buy, and the
 * record's GrantedTransactionIds tie a transaction to one grant.
 */
#include "game/services/InAppPurchaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Subject.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/Const.h"
#include "game/core/CoreLinks.h"
#include "game/core/IDataRows.h"
#include "game/core/PriceRow.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/ShopSystem.h"
#include "sdk/store/Store.h"

#include <algorithm>
#include <vector>

class InAppPurchaseManager::Listener : public sdk::IStoreListener {
 public:
  explicit Listener(InAppPurchaseManager& owner) : owner_(owner) {}
  void OnInitialized() override { owner_.OnInitialized(); }
  void OnInitializeFailed(const std::string& reason, const std::string& message) override {
    owner_.OnInitializeFailed(reason, message);
  }
  sdk::ProcessPurchaseResult ProcessPurchase(const sdk::StorePurchase& purchase) override {
    return owner_.ProcessPurchase(purchase);
  }
  void OnPurchaseFailed(const std::string& productId, const std::string& reason, const std::string& message) override {
    owner_.OnPurchaseFailed(productId, reason, message);
  }

 private:
  InAppPurchaseManager& owner_;
};

namespace {

// Gives an empty list when there are no links or no row source, so the callers' loops simply find
// nothing.
std::vector<std::shared_ptr<const GameData::StoreRow>> StoreRows() {
  CoreLinks* links = CoreLinks::TryGet();
  return links && links->rows ? links->rows->StoreRows() : std::vector<std::shared_ptr<const GameData::StoreRow>>{};
}

// A row whose price lookup throws std::out_of_range counts as not sold for real money, so one such
// row cannot stop Init from building the catalogue. Other exceptions pass through to the caller.
bool IsRealMoney(const GameData::StoreRow& row) {
  try {
    return ComponentExtensions::GetPriceData(row)->price_type == E_PriceType::RealMoney;
  } catch (const std::out_of_range&) {
    return false;
  }
}

// The real-money row sold under the product id, or null.
std::shared_ptr<const GameData::StoreRow> RowOfProduct(const std::string& productId) {
  // The first match in table order wins. When rows 3 and 8 share a product id, a delivery outside
  // a running buy is granted for row 3; a running buy uses the index it was started with instead.
  for (auto& row : StoreRows())
    if (ComponentExtensions::GetSku(row.get()) == productId && IsRealMoney(*row)) return row;
  return nullptr;
}

std::string LocationName(ShopSystem::InAppPurchaseLocation location) {
  switch (location) {
    case ShopSystem::InAppPurchaseLocation::shop:
      return "shop";
    case ShopSystem::InAppPurchaseLocation::popup:
      return "popup";
    case ShopSystem::InAppPurchaseLocation::hud:
      return "hud";
    case ShopSystem::InAppPurchaseLocation::banner:
      return "banner";
    case ShopSystem::InAppPurchaseLocation::oth_prod:
      return "oth_prod";
    case ShopSystem::InAppPurchaseLocation::none:
      break;
  }
  return "none";
}

}  // namespace

void InAppPurchaseManager::Init() {
  // started_ covers the time between the request and the store's answer, when initialized_ is
  // still false. It is set only after the catalogue is built, so an exception while reading the
  // rows leaves a later Init free to try again.
  if (started_ || initialized_) return;
  try {
    std::vector<std::string> catalogue;
    for (auto& row : StoreRows()) {
      const std::string sku = ComponentExtensions::GetSku(row.get());
      // Rows without a product id are left out, and rows that share one add it once: the ids "a",
      // "", "b", "a" give the catalogue "a", "b".
      if (!sku.empty() && IsRealMoney(*row) && std::find(catalogue.begin(), catalogue.end(), sku) == catalogue.end())
        catalogue.push_back(sku);
    }
    if (!listener_) listener_ = std::make_shared<Listener>(*this);
    started_ = true;
    sdk::Store::Current().Initialize(catalogue, listener_);
  } catch (const std::exception& e) {
    eng::Log::Error("[InAppPurchaseManager] {}", e.what());
  }
}

void InAppPurchaseManager::OnSingletonDestroy() {
  listener_.reset();
  buy_.reset();
}

void InAppPurchaseManager::OnInitialized() {
  eng::Log::Info("OnInitialized : PASS");
  initialized_ = true;
}

void InAppPurchaseManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
  eng::Log::Warning("OnInitializeFailed InitializationFailureReason:{} {}", reason, message);
}

const sdk::StoreProduct* InAppPurchaseManager::GetProduct(const std::string& productID) const {
  if (!initialized_ || productID.empty()) {
    eng::Log::Error("product attempted to get unknown product {}", productID);
    return nullptr;
  }
  return sdk::Store::Current().GetProduct(productID);
}

const sdk::StoreProduct* InAppPurchaseManager::GetProduct(const GameData::StoreRow& data) const {
  return GetProduct(ComponentExtensions::GetSku(&data));
}

bool InAppPurchaseManager::checkItemBought(const std::string& productId) const {
  // Returns quietly before initialisation, where GetProduct would log an error.
  if (!initialized_) return false;
  const sdk::StoreProduct* product = sdk::Store::Current().GetProduct(productId);
  return product && product->hasReceipt;
}

bool InAppPurchaseManager::checkItemBougthAnything() const {
  if (!initialized_) return false;
  for (const sdk::StoreProduct* product : sdk::Store::Current().Products())
    if (product && product->hasReceipt) return true;
  return false;
}

bool InAppPurchaseManager::TryRestoreNonConsumableItem(const std::string&) const { return false; }

void InAppPurchaseManager::CheckGPP() {
  if (!initialized_) return;
  sdk::Store::Current().RestoreTransactions([](bool success, const std::string& message) {
    eng::Log::Info("CheckGPP: {} - {}", success ? "True" : "False", message);
  });
}

eng::Observable<bool> InAppPurchaseManager::FetchProducts() {
  // The one answer, kept for subscribers that come after it.
  struct Answer {
    std::optional<bool> value;
    eng::Subject<bool> subject;
    void Publish(bool v) {
      // Only the first answer counts. If the store calls back and then throws, the false published
      // by the catch block is dropped, so the stream cannot give two values.
      if (value) return;
      value = v;
      subject.OnNext(v);
      subject.OnCompleted();
    }
  };
  // Shared by the store's callback and the returned stream, so it outlives this call whichever of
  // the two lets go last.
  auto answer = std::make_shared<Answer>();
  try {
    sdk::Store::Current().FetchProducts([answer](bool success, const std::string& reason, const std::string& message) {
      if (success) {
        eng::Log::Info("fetchSuccess");
      } else {
        eng::Log::Warning("fetchFailed, {0} / {1}", reason, message);
      }
      answer->Publish(success);
    });
  } catch (const std::exception& e) {
    eng::Log::Warning("fetchFailed, {0} / {1}", "Exception", e.what());
    answer->Publish(false);
  }
  return eng::Observable<bool>([answer](eng::Observer<bool> observer) -> eng::Subscription {
    // The subject has already completed by now, so a late subscriber is served from the stored
    // value instead.
    if (answer->value) {
      observer.OnNext(*answer->value);
      observer.OnCompleted();
      return {};
    }
    return answer->subject.Subscribe(std::move(observer));
  });
}

eng::Task<void> InAppPurchaseManager::WaitTime(float time, std::function<void()> End) {
  eng::Delay wait(time, DestroyToken());
  co_await wait;
  if (End) End();
}

void InAppPurchaseManager::BuyProductID(const std::string& productId, int _tableIdx,
                                        std::function<void(Result)> onCompeleteAction) {
  // Answers through the parameter itself, which works only until the action is moved into buy_;
  // from then on the answer has to go through Finish.
  auto fail = [&onCompeleteAction] {
    if (onCompeleteAction) onCompeleteAction(Result::Failed);
  };
  try {
    if (!initialized_) {
      eng::Log::Info("BuyProductID FAIL. Not initialized.");
      fail();
      return;
    }
    // prevTransactionID, tableIdx and buy_ describe a single purchase, so a second buy is turned
    // away before it can overwrite them.
    if (buy_) {
      eng::Log::Info("BuyProductID FAIL. Another purchase is running.");
      fail();
      return;
    }
    const sdk::StoreProduct* product = GetProduct(productId);
    if (!product || !product->availableToPurchase) {
      eng::Log::Info(
          "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
      fail();
      return;
    }
    eng::Log::Info("Purchasing product asychronously: '{}'", productId);
    processPurchaseType = ProcessPurchaseType::BuyProduct;
    // Taken before the purchase starts so that SendInAppPurchaseEvent can compare it afterwards.
    // If the id was "T1" and is still "T1" at delivery, the purchase is also logged as a restore;
    // with "T2", or with an empty id before, it is not.
    prevTransactionID = product->transactionId;
    eng::Log::Info("prevTransactionID : {}", prevTransactionID);
    tableIdx = _tableIdx;
    // The timer is not cancelled when a buy ends, so it must recognise its own. If buy 1 ends
    // after 5 s and buy 2 starts at 100 s, the timer of buy 1 fires at 120 s, sees serial 2 and
    // leaves that buy running.
    const int serial = ++serial_;
    buy_ = Buy{productId, _tableIdx, std::move(onCompeleteAction), serial};
    eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, kBuyTimeoutSeconds, [this, serial] {
      if (!buy_ || buy_->serial != serial) return;
      eng::Log::Warning("[InAppPurchaseManager] The store did not answer the purchase of {} in time", buy_->productId);
      Finish(Result::Failed);
    });
    // Comes last, after buy_ and the timer are set, so that an answer arriving inside this call
    // already finds the buy it belongs to.
    sdk::Store::Current().InitiatePurchase(productId);
  } catch (const std::exception& e) {
    eng::Log::Error("BuyProductID: FAIL. Exception during purchase. {}", e.what());
    // Once buy_ is set it holds the caller's action and the parameter has been moved from, so
    // Finish must answer. Before that point only fail can. If the buy was already finished inside
    // the call, fail finds the moved-from parameter.
    if (buy_) {
      Finish(Result::Failed);
    } else {
      fail();
    }
  }
}

void InAppPurchaseManager::Finish(Result result) {
  if (!buy_) return;
  // The buy is moved out and buy_ cleared before the action runs. The action can therefore start
  // the next purchase, and a late timer or store failure for this buy finds nothing left to
  // answer.
  Buy buy = std::move(*buy_);
  buy_.reset();
  processPurchaseType = ProcessPurchaseType::Initialzing;
  eng::Log::Info("process purchase ended: {} - {}", result == Result::Success ? "Success" : "Failed", buy.productId);
  if (buy.onComplete) buy.onComplete(result);
}

sdk::ProcessPurchaseResult InAppPurchaseManager::ProcessPurchase(const sdk::StorePurchase& purchase) {
  eng::Log::Info("ProcessPurchase Start");
  try {
    sdk::IStore& store = sdk::Store::Current();
    // Checked before anything is read from or written to the record. Returning here leaves the
    // purchase unconfirmed and does not answer a running buy, which then ends by a later store
    // answer or by its timer.
    if (!store.VerifyReceipt(purchase)) {
      eng::Log::Warning("ProcessPurchase: the receipt of {} does not verify; nothing is granted", purchase.productId);
      return sdk::ProcessPurchaseResult::Pending;
    }
    // The transaction id is kept in the player record, so without a loaded record there is no way
    // to tell whether this purchase was granted, nor a place to note that it was.
    if (!GameServices::IsInitialized()) {
      eng::Log::Warning("ProcessPurchase: no player record is loaded; {} stays open", purchase.productId);
      return sdk::ProcessPurchaseResult::Pending;
    }
    UserDataSystem& uds = GameServices::UDS();
    std::vector<std::string>& granted = uds.GetUD().GrantedTransactionIds;
    // A hit can come from a run that stopped after the save but before the confirmation.
    // Confirming closes the purchase without paying it a second time.
    if (std::find(granted.begin(), granted.end(), purchase.transactionId) != granted.end()) {
      eng::Log::Info("ProcessPurchase: {} was granted before; confirmed only", purchase.productId);
      store.ConfirmPendingPurchase(purchase.transactionId);
      return sdk::ProcessPurchaseResult::Pending;
    }
    Grant(purchase);
    // The save must come before the confirmation. If the game stops between the two, the store
    // delivers again and the saved id prevents a second grant; in the reverse order a stop would
    // lose a paid purchase.
    if (!uds.SaveNow()) {
      eng::Log::Warning("ProcessPurchase: the record could not be saved; {} stays open", purchase.productId);
      return sdk::ProcessPurchaseResult::Pending;
    }
    store.ConfirmPendingPurchase(purchase.transactionId);
  } catch (const std::exception& e) {
    eng::Log::Error("ProcessPurchase exception : {}", e.what());
    // Reached, for example, when Grant throws before it has recorded the id. Only a running buy of
    // this same product is answered; a buy of another product goes on waiting.
    if (buy_ && buy_->productId == purchase.productId) Finish(Result::Failed);
  }
  return sdk::ProcessPurchaseResult::Pending;
}

// Pays one verified delivery. A running buy of the product is paid by its own success action,
// called through Finish, while any other delivery is paid directly from its store row. A missing
// row matters only in the second case, and it throws before the id is recorded, so the purchase
// stays open.
void InAppPurchaseManager::Grant(const sdk::StorePurchase& purchase) {
  UserDataSystem& uds = GameServices::UDS();
  const bool forRunningBuy = buy_ && buy_->productId == purchase.productId;
  std::shared_ptr<const GameData::StoreRow> row = RowOfProduct(purchase.productId);
  if (!forRunningBuy && !row)
    throw std::runtime_error("no store row sells the delivered product " + purchase.productId);
  const int rowIndex = forRunningBuy ? buy_->tableIdx : row->index;
  // Must run before Finish, which clears buy_, and before the grant, because the event adds this
  // purchase to the stored total itself.
  SendInAppPurchaseEvent(purchase, rowIndex);
  // The id goes into the record with the grant, so that one save holds both. Once the grant has
  // begun the id stays, even when the grant fails midway: part of it may already be in the record
  // (or saved), and granting the purchase again at the next start would pay that part twice.
  uds.GetUD().GrantedTransactionIds.push_back(purchase.transactionId);
  try {
    if (forRunningBuy) {
      Finish(Result::Success);
    } else {
      eng::Log::Info("ProcessPurchase: granting {} delivered while no buy of it runs", purchase.productId);
      uds.SetPurchaseResult(*row, true);
    }
  } catch (...) {
    // The exception stops here so that ProcessPurchase still goes on to save the recorded id and
    // confirm the purchase.
    eng::LogFailure("ProcessPurchase: the grant of " + purchase.productId +
                    " failed after it began; it is kept as granted and not granted again: ");
  }
}

void InAppPurchaseManager::SendInAppPurchaseEvent(const sdk::StorePurchase& purchase, int rowIndex) {
  const sdk::StoreProduct* product = sdk::Store::Current().GetProduct(purchase.productId);
  const std::string transactionId = product ? product->transactionId : purchase.transactionId;
  std::string price = product ? product->localizedPrice : "";
  // Turns a decimal comma into a point, so "1,99" is sent as "1.99". A currency sign in the
  // localized text stays in place.
  std::replace(price.begin(), price.end(), ',', '.');
  if (GameServices::IsInitialized()) {
    // The total does not yet include this purchase. A total of 0 sends count 1 and also
    // m_purchase_first; a total of 4 sends count 5 and no first-purchase event.
    const int count = GameServices::UDS().GetTotalPurchaseCount();
    const std::string place = LocationName(GameServices::SHS().curLocation);
    Const::SendLog("m_purchase_inapp",
                   {OvParameter("idx", rowIndex), OvParameter("count", count + 1), OvParameter("place", place)});
    if (count == 0) Const::SendLog("m_purchase_first", {OvParameter("idx", rowIndex), OvParameter("place", place)});
    const bool restored = !prevTransactionID.empty() && prevTransactionID == transactionId;
    eng::Log::Info("Pending Product : {}", restored ? "True" : "False");
    if (restored)
      Const::SendLog("m_purchase_restore",
                     {OvParameter("idx", rowIndex), OvParameter("place", place), OvParameter("count", count),
                      OvParameter("user_id", std::string()), OvParameter("order_id", purchase.orderId)});
    // The backends read these texts by position, so the order must stay currency code, product id,
    // price, order id.
    GameServices::TAP().InAppPurchaseEvent(
        {std::string(product ? product->isoCurrencyCode : ""), purchase.productId, price, purchase.orderId});
  }
}

void InAppPurchaseManager::OnPurchaseFailed(const std::string& productId, const std::string& reason,
                                            const std::string& message) {
  eng::Log::Info("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}, PurchaseFailureDescription: {2}",
                 productId, reason, message);
  // A failure reported for another product, or after the buy has ended, is only logged.
  if (buy_ && buy_->productId == productId) Finish(Result::Failed);
}

void InAppPurchaseManager::RestorePurchase(std::function<void(Result)> onCompeleteAction) {
  if (!initialized_) {
    eng::Log::Info("RestorePurchases FAIL. Not initialized.");
  } else {
    eng::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer");
  }
  if (onCompeleteAction) onCompeleteAction(Result::Failed);
}
