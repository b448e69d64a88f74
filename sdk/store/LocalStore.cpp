/*
 * Plays an in-app store against a local SQLite ledger. Initialize schedules the work that opens
 * the ledger, fills the catalogue and redelivers paid transactions; a successful InitiatePurchase
 * writes a paid row first and hands it to Deliver a frame later. Deliver signs a receipt and
 * passes it to the listener, and ConfirmPendingPurchase then marks the row confirmed. Deferred
 * callbacks hold a weak reference to alive_, so they do nothing once the store is destroyed.
 */
#include "sdk/store/LocalStore.h"

#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/Crypto.h"
#include "sdk/sqlite/SqliteDatabase.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace sdk {

namespace {

// Writes two lowercase digits per byte, high half first, so the byte 0xA7 becomes "a7" and the
// result is twice as long as the input.
std::string Hex(const unsigned char* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0xF]);
  }
  return out;
}

}  // namespace

LocalStore::LocalStore(Outcome outcome, Interrupt interrupt, std::filesystem::path ledger)
    : outcome_(outcome), interrupt_(interrupt), ledgerPath_(std::move(ledger)) {}

LocalStore::~LocalStore() {
  db_.reset();
  // Wipes the signing key before its memory is released; OPENSSL_cleanse is used because a plain
  // memset on a dying buffer may be optimised away.
  OPENSSL_cleanse(key_.data(), key_.size());
}

// The match is exact and case-sensitive: "Success" throws.
LocalStore::Outcome LocalStore::ParseOutcome(std::string_view text) {
  if (text == "success") return Outcome::Success;
  if (text == "cancelled") return Outcome::Cancelled;
  if (text == "failed") return Outcome::Failed;
  throw std::invalid_argument("store.purchase_result must be \"success\", \"cancelled\" or \"failed\", not \"" +
                              eng::MessageValue(text) + "\"");
}

LocalStore::Interrupt LocalStore::ParseInterrupt(std::string_view text) {
  if (text == "none") return Interrupt::None;
  if (text == "before_delivery") return Interrupt::BeforeDelivery;
  if (text == "before_confirm") return Interrupt::BeforeConfirm;
  throw std::invalid_argument("store.interrupt must be \"none\", \"before_delivery\" or \"before_confirm\", not \"" +
                              eng::MessageValue(text) + "\"");
}

// Runs both parsers only for their exceptions and drops the values. The rethrown text gains a
// prefix, as in "setting store.interrupt must be ...".
void LocalStore::CheckSettings(const eng::Settings& settings) {
  try {
    ParseOutcome(settings.GetString("store.purchase_result"));
    ParseInterrupt(settings.GetString("store.interrupt"));
  } catch (const std::invalid_argument& e) {
    throw eng::SettingsError(std::string("setting ") + e.what());
  }
}

void LocalStore::OpenLedger() {
  db_ = std::make_unique<SqliteDatabase>(ledgerPath_, "store ledger");
  db_->Exec(
      "CREATE TABLE IF NOT EXISTS transactions (id TEXT PRIMARY KEY, product TEXT NOT NULL, state TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  // The key has to outlive the run: with a new one, receipts signed earlier would no longer
  // verify.
  SqliteStatement select(*db_, "SELECT value FROM meta WHERE key = 'receipt_key'");
  if (select.Step()) {
    key_ = select.Text(0);
  } else {
    const eng::Bytes random = eng::Crypto::RandomBytes(32);
    key_ = Hex(random.data(), random.size());
    SqliteStatement(*db_, "INSERT INTO meta (key, value) VALUES ('receipt_key', ?1)").Bind(1, key_).Step();
  }
  // 32 random bytes give 64 hex digits, so a stored key of another length is rejected here and
  // initialisation fails.
  if (key_.size() != 64) throw std::runtime_error("store ledger: the receipt key is damaged");
}

void LocalStore::Initialize(const std::vector<std::string>& productIds, std::weak_ptr<IStoreListener> listener) {
  listener_ = std::move(listener);
  // A repeated call only swaps the listener. The scheduled callback reads listener_ when it runs,
  // so it reports to the newest one.
  if (started_) return;
  started_ = true;
  std::vector<std::string> ids = productIds;
  eng::Scheduler::Current().AtNextFrame([this, ids, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // The owed rows are copied out so that the select is finished before Deliver runs, which may
    // update the same table.
    std::vector<std::pair<std::string, std::string>> owed;
    try {
      OpenLedger();
      SqliteStatement select(*db_, "SELECT product, id FROM transactions WHERE state = 'paid' ORDER BY rowid");
      while (select.Step()) owed.emplace_back(select.Text(0), select.Text(1));
    } catch (const std::exception& e) {
      eng::Log::Error("[Store] {}", e.what());
      if (const auto l = listener_.lock()) l->OnInitializeFailed("PurchasingUnavailable", e.what());
      return;
    }
    for (const std::string& id : ids) {
      // catalogue_ keeps the caller's order and drops duplicates, while the map sorts by id: "b",
      // "a", "b" is listed as "b", "a".
      if (products_.count(id) == 0) catalogue_.push_back(id);
      StoreProduct product;
      product.id = id;
      product.localizedPrice = "0.99";
      product.isoCurrencyCode = "USD";
      products_[id] = product;
    }
    // Set before OnInitialized, so the listener can already look up products and start purchases
    // from inside that call.
    initialized_ = true;
    if (const auto l = listener_.lock()) l->OnInitialized();
    for (const auto& [product, transaction] : owed) {
      eng::Log::Info("[Store] Delivering the unconfirmed purchase of {} again", product);
      Deliver(product, transaction);
    }
  });
}

// Null until initialisation has succeeded, and for unknown ids. The pointer stays valid for the
// store's lifetime, because map entries do not move and are not erased here.
const StoreProduct* LocalStore::GetProduct(const std::string& productId) const {
  if (!initialized_) return nullptr;
  const auto it = products_.find(productId);
  return it == products_.end() ? nullptr : &it->second;
}

std::vector<const StoreProduct*> LocalStore::Products() const {
  std::vector<const StoreProduct*> products;
  if (!initialized_) return products;
  // at() finds every id, since Initialize fills catalogue_ and products_ in the same loop.
  for (const std::string& id : catalogue_) products.push_back(&products_.at(id));
  return products;
}

void LocalStore::FetchProducts(FetchAnswer answer) {
  eng::Scheduler::Current().AtNextFrame([this, answer = std::move(answer), alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || !answer) return;
    // Tested when the callback runs, not when the fetch was requested, so an initialisation that
    // finishes in between counts.
    if (initialized_)
      answer(true, "", "");
    else
      answer(false, "PurchasingUnavailable", "the store is not initialised");
  });
}

void LocalStore::RestoreTransactions(RestoreAnswer answer) {
  eng::Scheduler::Current().AtNextFrame([answer = std::move(answer), alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired() && answer) answer(false, "this store has no restore");
  });
}

std::string LocalStore::Sign(const std::string& productId, const std::string& transactionId) const {
  // The newline keeps the two ids apart; without it "ab" with "c" and "a" with "bc" would sign the
  // same text.
  const std::string message = productId + "\n" + transactionId;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The HMAC key is the 64 hex characters as they stand, not the 32 bytes they encode.
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size))
    throw std::runtime_error("store: the receipt could not be signed");
  return Hex(digest, size);
}

// Signs the purchase's ids again and compares the result with its receipt. Before the ledger has
// supplied a key, every receipt is refused.
bool LocalStore::VerifyReceipt(const StorePurchase& purchase) const {
  if (key_.empty()) return false;
  const std::string expected = Sign(purchase.productId, purchase.transactionId);
  // The lengths must match first, because CRYPTO_memcmp reads expected.size() bytes from both
  // sides. Its running time does not depend on where the bytes differ.
  return purchase.receipt.size() == expected.size() &&
         CRYPTO_memcmp(purchase.receipt.data(), expected.data(), expected.size()) == 0;
}

// Reports on the next frame, so the listener is not called from inside InitiatePurchase; the
// strings are captured by value to last until then.
void LocalStore::Fail(const std::string& productId, const std::string& reason, const std::string& message) {
  eng::Scheduler::Current().AtNextFrame([this, productId, reason, message, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    if (const auto l = listener_.lock()) l->OnPurchaseFailed(productId, reason, message);
  });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  // Checked before the configured outcome, so an unknown product fails as unavailable even when
  // purchases are set to be cancelled. A product found here also means the ledger is open, which
  // the insert below relies on.
  if (!GetProduct(productId)) {
    Fail(productId, "ProductUnavailable", "the product is not in the catalogue");
    return;
  }
  if (outcome_ == Outcome::Cancelled) {
    Fail(productId, "UserCancelled", "the player cancelled the purchase");
    return;
  }
  if (outcome_ == Outcome::Failed) {
    Fail(productId, "PurchasingUnavailable", "purchasing is unavailable");
    return;
  }
  const eng::Bytes random = eng::Crypto::IdentifierBytes(12);
  // 12 bytes become 24 hex digits, giving an id of 30 characters with the prefix.
  const std::string transactionId = "local-" + Hex(random.data(), random.size());
  try {
    // The row is stored before anything is delivered. If the run ends after this point, the next
    // Initialize finds it still 'paid' and delivers it.
    SqliteStatement(*db_, "INSERT INTO transactions (id, product, state) VALUES (?1, ?2, 'paid')")
        .Bind(1, transactionId)
        .Bind(2, productId)
        .Step();
  } catch (const std::exception& e) {
    eng::Log::Error("[Store] {}", e.what());
    Fail(productId, "PurchasingUnavailable", e.what());
    return;
  }
  products_[productId].transactionId = transactionId;
  products_[productId].hasReceipt = true;
  if (interrupt_ == Interrupt::BeforeDelivery) {
    eng::Log::Info("[Store] Purchase of {} paid; delivery interrupted", productId);
    return;
  }
  eng::Log::Info("[Store] Purchase of {} paid", productId);
  eng::Scheduler::Current().AtNextFrame([this, productId, transactionId, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) Deliver(productId, transactionId);
  });
}

// Without a live listener nothing is delivered and the row stays 'paid' for a later
// initialisation.
void LocalStore::Deliver(const std::string& productId, const std::string& transactionId) {
  const auto listener = listener_.lock();
  if (!listener) return;
  const StorePurchase purchase{productId, transactionId, "order-" + transactionId, Sign(productId, transactionId)};
  // An owed purchase may name a product that has left the catalogue; it is still delivered, and
  // find avoids adding an entry for it.
  if (const auto it = products_.find(productId); it != products_.end()) {
    it->second.transactionId = transactionId;
    it->second.hasReceipt = true;
  }
  // With another result the row stays 'paid' until the game calls ConfirmPendingPurchase itself.
  if (listener->ProcessPurchase(purchase) == ProcessPurchaseResult::Complete) ConfirmPendingPurchase(transactionId);
}

// Repeating a confirmation changes nothing further, and an unknown id matches no row. If the
// update is dropped or fails, the row stays 'paid', so a listener can receive the same transaction
// id again in a later run.
void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
  if (interrupt_ == Interrupt::BeforeConfirm) {
    eng::Log::Info("[Store] Confirmation interrupted");
    return;
  }
  if (!db_) return;
  try {
    SqliteStatement(*db_, "UPDATE transactions SET state = 'confirmed' WHERE id = ?1").Bind(1, transactionId).Step();
  } catch (const std::exception& e) {
    eng::Log::Error("[Store] {}", e.what());
  }
}

}  // namespace sdk
