#pragma once
// The store for play. Every purchase ends with the outcome of the setting "store.purchase_result"
// ("success", "cancelled" or "failed"). Paid transactions are kept in a ledger (SQLite, bound
// parameters only) until the game confirms them, and every initialisation delivers the paid,
// unconfirmed ones again. Receipts are HMAC-SHA256 signatures of product and transaction id
// under a random key that the ledger keeps. The setting "store.interrupt" plays a killed app:
// "before_delivery" (purchases are paid but not delivered this run), "before_confirm"
// (confirmations are dropped this run) or "none".
#include "sdk/store/IStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Settings;
}

namespace sdk {

class SqliteDatabase;

class LocalStore : public IStore {
 public:
  enum class Outcome { Success, Cancelled, Failed };
  enum class Interrupt { None, BeforeDelivery, BeforeConfirm };

  static constexpr const char* kLedgerFileName = "store.sqlite";

  LocalStore(Outcome outcome, Interrupt interrupt, std::filesystem::path ledger);
  ~LocalStore() override;
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  // std::invalid_argument naming the setting and the text when it is none of the values.
  static Outcome ParseOutcome(std::string_view text);
  static Interrupt ParseInterrupt(std::string_view text);
  // eng::SettingsError naming the bad setting.
  static void CheckSettings(const eng::Settings& settings);

  void Initialize(const std::vector<std::string>& productIds, std::weak_ptr<IStoreListener> listener) override;
  const StoreProduct* GetProduct(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  bool VerifyReceipt(const StorePurchase& purchase) const override;
  std::vector<const StoreProduct*> Products() const override;
  void FetchProducts(FetchAnswer answer) override;
  void RestoreTransactions(RestoreAnswer answer) override;

 private:
  void OpenLedger();
  std::string Sign(const std::string& productId, const std::string& transactionId) const;
  void Deliver(const std::string& productId, const std::string& transactionId);
  void Fail(const std::string& productId, const std::string& reason, const std::string& message);

  Outcome outcome_;
  Interrupt interrupt_;
  std::filesystem::path ledgerPath_;
  std::unique_ptr<SqliteDatabase> db_;
  std::string key_;
  std::weak_ptr<IStoreListener> listener_;
  std::map<std::string, StoreProduct> products_;
  std::vector<std::string> catalogue_;
  bool started_ = false;
  bool initialized_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
