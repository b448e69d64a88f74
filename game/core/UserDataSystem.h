#pragma once
// The player-data service: owns the live save record, loads it (or starts a new player), writes it
// through the save file, and offers the operations over the record that many subsystems share:
// item counts with dice regeneration, shields, purchase, ad and counter records, the store
// purchase dispatch, star-reward queries, game speed and the stored random seeds. One per engine,
// owned by the game's services (GameServices::UDS); the shared code reaches it through Current().
// Main thread only, except the file write of SaveWithFileAsync.
//
// Saving: Save(withFile) writes the record into the save file's cache, and with withFile also
// to the file. At most one save runs per frame: a request in a frame that has already saved (or
// before the game root is initialised) is kept and runs once in the next frame (the first frame
// after the initialisation), with the file if any kept request asked for it. Requests are dropped
// while there is no record and while saving is disabled (AutoSaveEnable(false)). File writes
// never overlap and never go back in time: a write of an older copy that finds a newer one
// written is skipped.
//
// The main thread takes only a copy of the record: with the "cache" location a save with the file
// serialises, encrypts and writes it on a worker (logged when written; a failure is logged and
// leaves the file as it was), and a save without the file keeps the copy for the cache. The pause
// and quit save (SaveNow) and the writes at load (a new player, owed rewards) write at once.
#include "engine/core/Task.h"
#include "engine/reactive/Subject.h"
#include "engine/time/TimeSpan.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_AdType.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/E_ResetType.h"
#include "game/core/LargeNumber.h"
#include "game/core/ReactiveInventory.h"
#include "game/core/UserData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class SaveFile;
struct SaveFileSettings;
}  // namespace eng

class IInappPurchase;

namespace GameData {
struct RewardRow;
struct StoreRow;
}  // namespace GameData

class UserDataSystem {
 public:
  static constexpr int DICE_REGEN_MINUTES = 10;
  static constexpr int RANDOM_SEED_COUNT = 30;
  static constexpr float GAME_SPEED_UP = 1.35f;

  // Shows a rewarded ad for a purpose and reports whether it paid. Connected by GameLinks to the
  // ad service (AdManager::ShowRewardAd); unset, every ad fails.
  std::function<void(E_AdReward, E_ResetType, std::function<void(bool)>)> ShowRewardAd;

  // Its owner (GameServices) registers it as the running engine's player-data service
  // (CoreLinks::userData) while it lives.
  UserDataSystem();
  ~UserDataSystem();
  UserDataSystem(const UserDataSystem&) = delete;
  UserDataSystem& operator=(const UserDataSystem&) = delete;

  // The running engine's player-data service; std::logic_error when there is none.
  static UserDataSystem& Current();
  static UserDataSystem* TryCurrent();

  // The store purchase of real-money products (the shop dispatch); unset, such a purchase fails.
  void ConnectInappPurchase(IInappPurchase* store) { inappPurchase_ = store; }
  IInappPurchase* InappPurchase() const { return inappPurchase_; }

  // The game root has run its start-up (set by GameRoot::Init); saving waits for it.
  bool IsRootReady() const { return rootReady_; }
  void SetRootReady(bool ready);
  // True when the save record was created in this run (Const::IsNewUser).
  bool IsNewUser() const { return isNewUser_; }

  // ---- State
  // The live record; absent until a load succeeds.
  std::unique_ptr<UserData> userData;
  // True from a save until the next frame (one save per frame).
  bool isWaitForSave = false;
  bool saveEnable = true;
  // Observable item counts for the UI; never replaced.
  ReactiveInventory Reactive;
  // The options of the purchase in progress.
  bool showPurchaseRewardPopup = false;
  std::function<void(bool)> purchaseResultCallback;
  std::function<void()> rewardPopupCloseCallback;
  // The roll multiplier the multiplier button shows; taken from the record at every load.
  int SavedDiceResultMultiplier = 1;
  // Raised by Load once the record is in place (repaired, its counts published, the events
  // initialised) with whether it is a new player's. The features keeping rules over the record
  // subscribe where the game is wired (GameLinks), and are told in the order they subscribed:
  // the free-booster system (BoosterHelper), then the legacy onboarding repair. A subscriber's
  // failure ends the load as any other failure of it does.
  eng::Subject<bool> RecordLoaded;
  // Raid outcomes, set by the raid scenes and read once by the stage HUD.
  std::optional<bool> LastAttackSuccess;
  std::optional<int> LastStealSuccessCount;

  // ---- Lifecycle and persistence
  // Reads the save file and takes its record, or starts a new player (dice at the cap, 500 coins,
  // a 720-minute gold rush; the record is written at once). When the file is missing or cannot
  // give a record, its backup ("<name>.bak") is read instead, and the main file is set aside so
  // that the next save writes it anew; when neither gives one, every damaged copy is set aside
  // under a new name before a new player starts. Then the repair of the record, the observable counts,
  // the events, RecordLoaded (the boosters, then the legacy onboarding repair) and any owed
  // stage-clear rewards.
  // Failures are logged; after a failure that leaves no record readable and none created, the
  // service has no record.
  void Load();
  void Save(bool withFile);
  // The pause and quit save: writes the record with the file at once, whatever this frame has
  // saved already (kept requests included). False when there is nothing to save (no record,
  // saving disabled, root not initialised). Waits for a file write in flight.
  bool SaveNow();
  // The autosave: the checks and the copy of the record on the main thread, the file write on a
  // worker thread. Completes with whether it wrote (false when the request was kept for the next
  // frame or dropped). Write failures reach the caller.
  eng::Task<bool> SaveWithFileAsync();
  // One save per frame: isWaitForSave until the next frame, which also runs a kept request.
  void CheckWaitForSave();
  void AutoSaveEnable(bool enable) { saveEnable = enable; }
  // The live record; std::logic_error when none has been loaded yet.
  UserData& GetUD();
  const UserData& GetUD() const;
  // The save file (opened on first use from the settings "save.*" and the data folder), its cache
  // holding the last saved record and the file every write sent so far.
  eng::SaveFile& GetSaveFile();
  // Waits until the file writes sent to the workers are done.
  void WaitForFileWrites();

  // ---- Records and counters
  void AddPurchaseRecord(const std::string& sku);
  void AddPurchaseRecord(int index);
  void ResetPurchaseRecord(int index);
  bool IsPurchasedBefore(int index) const;
  bool IsPurchasedBefore(const std::string& sku) const;
  int GetTotalPurchaseCount() const;
  const AdRewardRecord* GetAdRewardRecord(E_AdReward adType) const;
  int GetAdRewardCount(E_AdReward type, E_ResetType resetType) const;
  void AddAdRewardRecord(E_AdReward type, E_ResetType resetType);
  int GetRecordCount(E_RecordCountKeys key) const;
  void AddRecordCount(E_RecordCountKeys key, int count);
  int GetTodayAdWatchCount(E_AdType type) const;
  void AddAdWatchCount(E_AdType type);

  // ---- Stage and star queries
  int GetChapter() const;
  int GetCurrentStage() const;
  // The stage's look in a cycle of five: 1..5.
  int GetLoopingStageIndex() const;
  // The smallest star-reward star count above the player's; -1 when there is none.
  int GetNextStarRewardCount() const;
  int GetStarsUntilNextReward() const;
  bool IsAllStarRewardsAchieved() const;

  // ---- Store purchase dispatch
  void Purchase(const GameData::StoreRow& data, std::function<void(bool)> purchaseCb, bool showRewardPopup,
                std::function<void()> rewardPopupCloseCb);
  void CheckPurchase(const GameData::StoreRow& data);
  void PurchaseByIAP(const GameData::StoreRow& data);
  void PurchaseByAd(const GameData::StoreRow& data);
  void PurchaseByItem(const GameData::StoreRow& data);
  void PurchaseByFree(const GameData::StoreRow& data);
  void SetPurchaseResult(const GameData::StoreRow& data, bool success);

  // ---- Items (counts are whole numbers; no lower or upper bound)
  LargeNumber GetItemCount(E_ItemType type);
  void AddItem(E_ItemType type, const LargeNumber& count, const std::string& customData = {});
  void AddItem(E_ItemType type, int count);
  void AddItem(E_ItemType type, double count) = delete;  // pass a LargeNumber for fractions
  // AddItem that tells of a refusal: the reason (a Booster without a boost type in customData, an
  // event item that no running event takes), none when granted.
  std::optional<std::string> TryAddItem(E_ItemType type, const LargeNumber& count,
                                        const std::string& customData = {});
  void AddItem(const GameData::RewardRow& data);
  // The reward row must exist (std::out_of_range naming it otherwise).
  void AddItem(int rewardIdx);
  void SubItem(E_ItemType type, const LargeNumber& count);
  void SubItem(E_ItemType type, int count);
  void SubItem(E_ItemType type, double count) = delete;
  void ClearItem(E_ItemType type);
  // Adds shields up to the cap and the rest as dice; returns the dice part.
  int AddShield(int count);
  void SubShield(int count);
  eng::TimeSpan GetTimeUntilNextDiceRegen() const;
  bool IsDiceRegenerating() const;
  double GetDiceRegenProgress() const;
  static bool IsBooster(E_ItemType type) { return type == E_ItemType::Booster; }
  static bool IsEventItem(E_ItemType type);
  // The item's member name without a trailing "_" and digits ("Event_PrestigeClub_Medal" gives
  // "Event_PrestigeClub").
  static std::string GetEventKeyFromItemType(E_ItemType type);

  // ---- Other
  void SetGameSpeedUp(bool speedUp);
  void ToggleGameSpeed();
  float GetGameSpeed() const;
  void CheckRandomSeed();
  int GetRandomSeed();
  bool IsSkipAds() const { return false; }
  bool IsFirstGame() const { return false; }
  bool IsCrystalUser() const { return false; }
  // Publishes the stored counts (items and event items) to Reactive.
  void InitializeReactiveInventory();

 private:
  struct WriteGate;

  bool RootReady() const { return rootReady_; }
  // Settings of the save file, from the settings and the data folder.
  static eng::SaveFileSettings FileSettings();
  void KeepRequest(bool withFile);
  void ScheduleNextFrame();
  void OnNextFrame();
  // Writes the record into the save file and, with withFile, to storage (on a worker).
  void WriteRecord(bool withFile);
  // The same with the file, written before it returns.
  void WriteRecordNow();
  eng::SaveFile& File();
  bool CacheOnly();
  // A copy of the record for the cache and the worker's write of it.
  std::function<void()> CopyForFileWrite();
  void WriteCacheToFile();
  bool ReadStoredRecord(std::unique_ptr<UserData>& stored);
  void CreateNewPlayer();
  void GrantOwedClearRewards();
  void RegenerateDice(LargeNumber& count);
  int StoredDiceCount() const;

  IInappPurchase* inappPurchase_ = nullptr;
  bool rootReady_ = false;
  bool isNewUser_ = false;
  std::unique_ptr<eng::SaveFile> saveFile_;
  // The record of the last save while the save file's cache has not taken it (GetSaveFile does).
  std::shared_ptr<const UserData> cacheRecord_;
  std::shared_ptr<WriteGate> writeGate_;
  std::uint64_t writeSequence_ = 0;
  bool keptSave_ = false;
  bool keptWithFile_ = false;
  bool nextFrameScheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
