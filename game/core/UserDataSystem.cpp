// Sections:
//   Persistence; Records and counters; Stage and star queries; Store purchase dispatch; Items;
//   Other.

#include "game/core/UserDataSystem.h"

#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ThreadPool.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/UnreadableFileError.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/Const.h"
#include "game/core/CoreLinks.h"
#include "game/core/IDataRows.h"
#include "game/core/IEventService.h"
#include "game/core/IInappPurchase.h"
#include "game/core/IPlayerRules.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/PopupHooks.h"
#include "game/core/SaveSettings.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataRanges.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Serialises the file writes of one service and skips a write of an older copy than the one
// already written (a copy that reaches the worker after a later save's). Counts the writes sent
// to the workers, so that the main thread can wait until they are done.
struct UserDataSystem::WriteGate {
  // Held through the whole file write and guards `written`. The in-flight count has its own mutex,
  // so that Sent on the main thread does not wait behind a slow write.
  std::mutex mutex;
  std::uint64_t written = 0;
  std::mutex countMutex;
  std::condition_variable idle;
  int inFlight = 0;

  void Write(const eng::SaveFileSettings& settings, const eng::Bytes& bytes, std::uint64_t sequence) {
    std::lock_guard lock(mutex);
    // Sequences grow in the order the copies were taken. If copy 7 reaches the disk first, copy 6
    // is dropped here instead of putting older data over newer.
    if (sequence <= written) return;
    eng::SaveFile::WriteFile(settings, bytes);
    // Moved on after the write has succeeded: when copy 7 throws, a copy 6 still waiting for the
    // mutex is not taken for outdated and can be written.
    written = sequence;
  }
  void Sent() {
    std::lock_guard lock(countMutex);
    ++inFlight;
  }
  void Done() {
    std::lock_guard lock(countMutex);
    if (--inFlight == 0) idle.notify_all();
  }
  // Blocks the calling thread until each Sent has been matched by a Done. The count is tested
  // under countMutex, so a Done that comes just before the wait is not missed.
  void WaitUntilDone() {
    std::unique_lock lock(countMutex);
    idle.wait(lock, [this] { return inFlight == 0; });
  }
};

namespace {

constexpr const char* kSavedToFile = "[UserDataSystem] 데이터 저장 완료 - 캐시를 파일에 저장함";

// A save's file write sent to a worker: logged when done; a failure leaves the file with its last
// good content and is logged.
eng::Task<void> WriteOnWorker(std::function<void()> write) {
  // The caller drops this task with Forget, so an exception let out of here would reach nobody; it
  // is logged instead.
  try {
    co_await eng::RunOnWorker(std::move(write));
    eng::Log::Info(kSavedToFile);
  } catch (const eng::OperationCanceled&) {
    // The engine stopped first; the write itself still ran to its end on the worker.
  } catch (const std::exception& e) {
    eng::Log::Error("[UserDataSystem] Writing the save file failed; it keeps its last good content: {}", e.what());
  }
}

IEventService* Events() { return IEventService::Current(); }

IPlayerRules* Rules() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->rules.get() : nullptr;
}

// The table rows; null while none are connected (every table reads as empty).
IDataRows* Rows() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->rows.get() : nullptr;
}

// The caps of the balancing (their defaults while no rules are connected).
int MaxDiceCount() {
  IPlayerRules* rules = Rules();
  return rules ? rules->MaxDiceCount() : Const::MAX_DICE_COUNT;
}
int RechargeDiceCount() {
  IPlayerRules* rules = Rules();
  return rules ? rules->RechargeDiceCount() : 1;
}
int MaxShieldCount() {
  IPlayerRules* rules = Rules();
  return rules ? rules->MaxShieldCount() : 3;
}

// Without connected rules the booster is dropped with a warning; it is not kept for a later start.
void ActivateBooster(E_BoostType boostType, int minutes) {
  if (IPlayerRules* rules = Rules()) {
    rules->ActivateBooster(boostType, minutes);
    return;
  }
  eng::Log::Warning("[UserDataSystem] No booster rules are connected: {} for {} minutes is not started",
                    EnumToString(boostType), minutes);
}

// Limits the number to the int range instead of letting the cast wrap: 3000000000 gives
// 2147483647.
int ToInt32(const LargeNumber& value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value.ToInt64(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::shared_ptr<const GameData::StoreRow> FindStoreRow(int index) {
  IDataRows* rows = Rows();
  return rows ? rows->FindStore(index) : nullptr;
}

// Searches the rows in table order; if two rows share a store id, the first one is returned.
std::shared_ptr<const GameData::StoreRow> FindStoreRowBySku(const std::string& sku) {
  IDataRows* rows = Rows();
  if (!rows) return nullptr;
  for (auto& row : rows->StoreRows())
    if (ComponentExtensions::GetSku(row.get()) == sku) return row;
  return nullptr;
}

// A row whose price cannot be found, or a time with no tables connected, counts as not real money.
bool IsRealMoney(const GameData::StoreRow& row) {
  IDataRows* rows = Rows();
  std::shared_ptr<const GameData::PriceRow> price = rows ? rows->FindPrice(row.price_idx) : nullptr;
  return price && price->price_type == E_PriceType::RealMoney;
}

// Folds a fresh random Guid into 32 bits by XOR of its four-byte words. The result may be any int,
// zero and negative values included. memcpy reads each word without asking for alignment of the
// byte array.
int NewRandomSeed() {
  const eng::Guid guid = eng::Crypto::NewGuid();
  std::uint32_t hash = 0;
  for (size_t i = 0; i < guid.bytes.size(); i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, guid.bytes.data() + i, sizeof(word));
    hash ^= word;
  }
  return static_cast<int>(hash);
}

// The states are kept apart because ReadStoredRecord treats them differently: Absent and NoRecord
// may lead straight to a new player, while a Damaged file has to be set aside first, since it may
// still hold a player.
enum class StoredState { Absent, Record, NoRecord, Damaged };

// `record` is set exactly when the state is Record, and `problem` is filled for Damaged.
struct StoredRead {
  StoredState state = StoredState::Absent;
  std::unique_ptr<UserData> record;
  std::string problem;  // why a damaged file gives no record
};

// What one save file holds. A file that does not decrypt or parse, or whose record does not read,
// is damaged; a failure to reach the file at all (an I/O error) passes to the caller.
StoredRead ReadRecordFrom(eng::SaveFile& file) {
  StoredRead read;
  if (!file.FileExists()) return read;
  // Catches just the error for unreadable content. An I/O error goes on through ReadStoredRecord
  // to Load, which logs it and starts no new player, because a file that could not be reached says
  // nothing about whether a player exists.
  try {
    file.CacheFile();
  } catch (const eng::UnreadableFileError& e) {
    read.state = StoredState::Damaged;
    read.problem = e.what();
    return read;
  }
  if (!file.KeyExists(Const::USER_DATA_SAVE_KEY)) {
    read.state = StoredState::NoRecord;
    return read;
  }
  try {
    // The state follows the load, so a record that throws while being read leaves `record` null
    // and ends as Damaged.
    read.record = std::make_unique<UserData>(file.Load<UserData>(Const::USER_DATA_SAVE_KEY));
    read.state = StoredState::Record;
  } catch (const std::exception& e) {
    read.state = StoredState::Damaged;
    read.problem = e.what();
  }
  return read;
}

}  // namespace

// The gate is shared and not owned alone: each write sent to a worker holds its own reference, so
// a write still running when the service is destroyed keeps a valid gate.
UserDataSystem::UserDataSystem() : writeGate_(std::make_shared<WriteGate>()) {}

UserDataSystem::~UserDataSystem() = default;

UserDataSystem& UserDataSystem::Current() {
  UserDataSystem* current = TryCurrent();
  if (!current) throw std::logic_error("[UserDataSystem] No player-data service runs in this engine");
  return *current;
}

UserDataSystem* UserDataSystem::TryCurrent() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->userData : nullptr;
}

// Setting the flag does not itself run a save that was kept while the root was not ready; the
// next-frame callback tries that one again.
void UserDataSystem::SetRootReady(bool ready) { rootReady_ = ready; }

// Throws until Load has read or created a record. Queries that may come earlier, such as
// IsPurchasedBefore, test userData themselves. The reference holds until Load installs another
// record.
UserData& UserDataSystem::GetUD() {
  if (!userData) throw std::logic_error("[UserDataSystem] The save record has not been loaded yet");
  return *userData;
}

const UserData& UserDataSystem::GetUD() const {
  if (!userData) throw std::logic_error("[UserDataSystem] The save record has not been loaded yet");
  return *userData;
}

// ---- Persistence --------------------------------------------------------------------------

eng::SaveFileSettings UserDataSystem::FileSettings() {
  const eng::Environment& environment = eng::Environment::Get();
  return SaveSettings::From(environment.GetSettings(), environment.Folders().PersistentDataPath());
}

// Hands out the save file brought up to date. Saves through a worker leave the newest record in
// cacheRecord_ and do not put it into the file's cache; it is stored there here, after the running
// writes are done. File gives the same object without these steps.
eng::SaveFile& UserDataSystem::GetSaveFile() {
  WaitForFileWrites();
  if (cacheRecord_) {
    File().Save(Const::USER_DATA_SAVE_KEY, *cacheRecord_);
    cacheRecord_.reset();
  }
  return File();
}

void UserDataSystem::WaitForFileWrites() { writeGate_->WaitUntilDone(); }

// Created on first use, so the settings are read once and stay the same for the life of the
// service.
eng::SaveFile& UserDataSystem::File() {
  if (!saveFile_) saveFile_ = std::make_unique<eng::SaveFile>(FileSettings());
  return *saveFile_;
}

// Writes on the calling thread, through the same gate as the workers. Taking a new sequence number
// makes older copies still on their way to the disk drop out when their turn comes.
void UserDataSystem::WriteCacheToFile() {
  eng::SaveFile& file = File();
  writeGate_->Write(file.Settings(), file.SerializeCache(), ++writeSequence_);
}

// True when saving to the file object changes its cache alone and the disk write is a separate
// step. Otherwise File().Save is taken to have written the file, and no worker is used.
bool UserDataSystem::CacheOnly() { return File().Settings().location == eng::SaveFileSettings::Location::Cache; }

// Prepares a file write for a worker; needs a loaded record and belongs on the main thread. The
// caller has to run the returned function once: the count is raised here and lowered when that
// function ends, so one that never ran would leave WaitForFileWrites waiting forever.
std::function<void()> UserDataSystem::CopyForFileWrite() {
  eng::SaveFile& file = File();
  // A full copy, so that play can go on changing userData while the worker turns this one into
  // JSON. cacheRecord_ shares it; being const, it can be read from both threads.
  auto record = std::make_shared<const UserData>(*userData);
  cacheRecord_ = record;
  writeGate_->Sent();
  // Everything the worker needs is captured by value, and nothing refers back to the service. The
  // other keys of the file are copied without the record, whose entry the worker fills in from the
  // copy.
  return [gate = writeGate_, settings = file.Settings(), content = file.ContentWithout(Const::USER_DATA_SAVE_KEY),
          record = std::move(record), sequence = ++writeSequence_]() mutable {
    // Lowers the count on the way out even when serialising or writing throws; otherwise one
    // failed write would block every later wait.
    struct Done {
      WriteGate& gate;
      ~Done() { gate.Done(); }
    } done{*gate};
    content[Const::USER_DATA_SAVE_KEY] = nlohmann::json(*record);
    gate->Write(settings, eng::SaveFile::Serialize(settings, content), sequence);
  };
}

// With a file location the record is saved at once, whatever withFile says. With a cache location
// nothing is serialised on this thread: a cache save just keeps a copy in cacheRecord_ for
// GetSaveFile, and a file save sends such a copy to a worker as well.
void UserDataSystem::WriteRecord(bool withFile) {
  if (!CacheOnly()) {
    File().Save(Const::USER_DATA_SAVE_KEY, *userData);
    cacheRecord_.reset();
  }
  if (!withFile) {
    if (CacheOnly()) cacheRecord_ = std::make_shared<const UserData>(*userData);
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - 캐시에만 저장 (파일 저장 안 함)");
  } else if (CacheOnly()) {
    WriteOnWorker(CopyForFileWrite()).Forget();
  } else {
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - Location: File");
  }
}

// Saves before it returns, on the calling thread, and lets a failure through to the caller. It
// makes none of the checks of Save, so it also works while saving is held back. The file's cache
// then holds the newest record, hence the reset of cacheRecord_.
void UserDataSystem::WriteRecordNow() {
  File().Save(Const::USER_DATA_SAVE_KEY, *userData);
  cacheRecord_.reset();
  if (CacheOnly()) {
    WriteCacheToFile();
    eng::Log::Info(kSavedToFile);
  } else {
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - Location: File");
  }
}

// Writes at most once per frame. The first call of a frame writes at once; further ones, and those
// made before the root is ready, are merged into one request for the next frame. For example
// Save(false), Save(true), Save(false) in one frame give a cache save now and a single file save
// on the next.
void UserDataSystem::Save(bool withFile) {
  if (!saveEnable || !userData) {
    // With saving switched off or no record loaded, requests kept so far are forgotten too, so
    // they do not run later.
    keptSave_ = keptWithFile_ = false;
    return;
  }
  if (isWaitForSave || !RootReady()) {
    KeepRequest(withFile);
    return;
  }
  // A request kept while the root was not ready may have asked for the file; this call takes it
  // over, so that wish is not lost when the flags are cleared.
  withFile = withFile || keptWithFile_;
  keptSave_ = keptWithFile_ = false;
  WriteRecord(withFile);
  CheckWaitForSave();
}

// For callers that need the record written before they go on. It passes over the once-per-frame
// limit, and when it returns false nothing was written and no request is kept.
bool UserDataSystem::SaveNow() {
  if (!saveEnable || !userData || !RootReady()) return false;
  keptSave_ = keptWithFile_ = false;
  WriteRecordNow();
  CheckWaitForSave();
  return true;
}

// Gives true once the file is written. False does not always mean that the save is lost: when it
// came too early in the frame or before the root was ready, it is kept for the next frame. Unlike
// a save through WriteOnWorker, a failed write throws to the one who awaits.
eng::Task<bool> UserDataSystem::SaveWithFileAsync() {
  if (!saveEnable || !userData) co_return false;
  if (isWaitForSave || !RootReady()) {
    KeepRequest(true);
    co_return false;
  }
  keptSave_ = keptWithFile_ = false;
  if (!CacheOnly()) {
    File().Save(Const::USER_DATA_SAVE_KEY, *userData);
    cacheRecord_.reset();
    CheckWaitForSave();
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - Location: File");
    co_return true;
  }
  // The copy is taken here, on the main thread; serialisation and the write run on the worker.
  std::function<void()> write = CopyForFileWrite();
  // The frame limit starts with the copy and not with the end of the write. After the await no
  // member is used, so the service may be gone by the time the worker is done.
  CheckWaitForSave();
  co_await eng::RunOnWorker(std::move(write));
  eng::Log::Info(kSavedToFile);
  co_return true;
}

// Holds back further calls of Save until the next frame and makes sure that a callback comes to
// lift this again.
void UserDataSystem::CheckWaitForSave() {
  isWaitForSave = true;
  ScheduleNextFrame();
}

void UserDataSystem::KeepRequest(bool withFile) {
  keptSave_ = true;
  // Once one request of the frame wants the file, later cache requests do not take that back.
  keptWithFile_ = keptWithFile_ || withFile;
  ScheduleNextFrame();
}

void UserDataSystem::ScheduleNextFrame() {
  // One callback serves both jobs, lifting the frame limit and running a kept save, so a second
  // one is not queued.
  if (nextFrameScheduled_) return;
  nextFrameScheduled_ = true;
  // The weak pointer expires together with the service; the callback tests it before it touches
  // `this`, which may have been destroyed before the next frame.
  std::weak_ptr<bool> alive = alive_;
  eng::Scheduler::Current().AtNextFrame([this, alive] {
    if (!alive.expired()) OnNextFrame();
  });
}

void UserDataSystem::OnNextFrame() {
  // Both flags are cleared before Save runs: isWaitForSave would make it keep the request again,
  // and nextFrameScheduled_ would stop it from queueing a new callback. While the root is not
  // ready, Save keeps the request anew, so it is tried again frame after frame.
  nextFrameScheduled_ = false;
  isWaitForSave = false;
  if (keptSave_) Save(keptWithFile_);
}

// There are three results. True with `stored` set means that a player was found; true with
// `stored` null means that a new player may start; false means that a damaged file could not be
// moved away, and then neither may happen.
bool UserDataSystem::ReadStoredRecord(std::unique_ptr<UserData>& stored) {
  // The file as this service last wrote it: no write left in flight, no copy waiting for the cache.
  WaitForFileWrites();
  cacheRecord_.reset();
  eng::SaveFile& file = File();
  StoredRead main = ReadRecordFrom(file);
  if (main.state == StoredState::Record) {
    stored = std::move(main.record);
    return true;
  }
  // The main file gives no player: its backup, the previous good copy, may still hold one.
  eng::SaveFileSettings backupSettings = file.Settings();
  // The backup is read through a file object of its own with the same settings apart from path and
  // location, so the main file's object is not disturbed.
  backupSettings.path = eng::AtomicFile::BackupPath(backupSettings.path);
  backupSettings.location = eng::SaveFileSettings::Location::Cache;
  eng::SaveFile backup(backupSettings);
  StoredRead copy = ReadRecordFrom(backup);
  const std::string path = file.Settings().path.string();
  const std::string backupPath = backupSettings.path.string();

  if (copy.state == StoredState::Record) {
    // Set the main file aside, so that the next save writes it anew and keeps the backup.
    if (main.state == StoredState::Absent) {
      eng::Log::Warning("[UserDataSystem] The save file {} is missing; the player record was loaded from its backup {}",
                        path, backupPath);
    } else {
      const std::string why = main.state == StoredState::Damaged ? main.problem : "it holds no player record";
      // A failure to set the main file aside is logged and no more, since the player has been
      // found in the backup. Further down, where no player was found, the same failure stops the
      // load.
      try {
        const std::string aside = file.SetAside().string();
        eng::Log::Error(
            "[UserDataSystem] The save file {} cannot be read ({}); it was set aside as {} and the player "
            "record was loaded from its backup {}",
            path, why, aside, backupPath);
      } catch (const std::exception& e) {
        eng::Log::Error(
            "[UserDataSystem] The save file {} cannot be read ({}) and could not be set aside ({}); the "
            "player record was loaded from its backup {}",
            path, why, e.what(), backupPath);
      }
    }
    stored = std::move(copy.record);
    return true;
  }

  // No file gives a player. A damaged one may still hold the old player's data: set it aside
  // before a new player starts, so that nothing of it is ever written over.
  if (main.state != StoredState::Damaged && copy.state != StoredState::Damaged) return true;
  // The messages are collected first, because each one announces a new player; that becomes true
  // once every damaged file has been moved.
  std::vector<std::string> setAside;
  for (auto [read, save] : {std::pair{&main, &file}, std::pair{&copy, &backup}}) {
    if (read->state != StoredState::Damaged) continue;
    const std::string name = save->Settings().path.string();
    try {
      setAside.push_back(fmt::format("{} cannot be read ({}); it was set aside as {}", name, read->problem,
                                     save->SetAside().string()));
    } catch (const std::exception& e) {
      eng::Log::Error(
          "[UserDataSystem] The save file {} cannot be read ({}) and could not be set aside ({}); the player "
          "data is not loaded",
          name, read->problem, e.what());
      // Leaves Load without a record. Save then does nothing and GetUD throws, so the damaged file
      // stays as it is on the disk.
      return false;
    }
  }
  for (const std::string& line : setAside)
    eng::Log::Error("[UserDataSystem] The save file {} and a new player record is started", line);
  return true;
}

void UserDataSystem::CreateNewPlayer() {
  auto record = std::make_unique<UserData>();
  record->CreatedVersion = eng::Device::AppVersion();
  record->CreatedAt = TimeSystem::GetCurTime();
  record->UUID = Const::GetUUID();
  record->userName = Const::GenerateUserTag(true);  // the bots' player tag (BotHelper::GenerateUserTag)
  // Has to come before the items are added, as AddItem works on the record returned by GetUD.
  userData = std::move(record);
  // Reaching the cap sets LastDiceRegenTime to min, so a new player begins with full dice and no
  // regeneration running.
  AddItem(E_ItemType::Dice, MaxDiceCount());
  AddItem(E_ItemType::Coin_A, 500);
  ActivateBooster(E_BoostType::Boost_GoldRush, 720);
  // Written directly, past the checks of Save, so the new player number is on the disk before the
  // install event goes out. If the write throws, Load logs it and no event is sent.
  WriteRecordNow();
  isNewUser_ = true;
  Const::SendLog("install", {}, false);
  Const::SendLog("launch", {OvParameter("stage", 0)}, false);
}

// Loads or creates the player and then starts what depends on the record. The steps build on each
// other: repairs come first, then the values taken from the repaired record, then the events, then
// the subscribers of RecordLoaded, and last the owed rewards. The repairs alone are not written
// here; they reach the file with a later save.
void UserDataSystem::Load() {
  try {
    std::unique_ptr<UserData> stored;
    // False leaves userData unset on purpose; starting a new player here could overwrite data that
    // was not moved away.
    if (!ReadStoredRecord(stored)) return;
    if (stored) {
      userData = std::move(stored);
      isNewUser_ = false;
      Const::SendLog("launch", {}, true);
    } else {
      CreateNewPlayer();
    }
    userData->CheckAddedData();
    UserDataRanges::BringIntoRange(*userData);
    // Read after BringIntoRange, so it takes over the corrected multiplier and not the stored one.
    SavedDiceResultMultiplier = userData->DiceResultMultiplier;
    InitializeReactiveInventory();
    if (IEventService* events = Events()) events->Initialize();
    RecordLoaded.OnNext(isNewUser_);
    GrantOwedClearRewards();
  } catch (...) {
    eng::LogFailure("[UserDataSystem] Loading the player data failed: ");
  }
}

// Pays the rewards of a stage clear that is still marked as owed; 0 means that nothing is owed.
// The stage number is used for the log, while the rewards come from one configured list that is
// the same for all stages.
void UserDataSystem::GrantOwedClearRewards() {
  GameRecord& stage = userData->StageRecord;
  const int owedStage = stage.OwedClearRewardStage;
  if (owedStage == 0) return;
  IDataRows* rows = Rows();
  if (!rows) {
    eng::Log::Error("[UserDataSystem] No table rows are connected; the clear reward of Stage {} stays owed", owedStage);
    // The mark stays in the record, so the next load can try again once tables are connected.
    return;
  }
  for (int index : rows->ConfigIntList(GameData::ConfigKey::Default_Stage_Clear_Rewards)) {
    std::shared_ptr<const GameData::RewardRow> row = rows->FindReward(index);
    if (!row) {
      eng::Log::Error("[UserDataSystem] Clear reward {} of Stage {} has no RewardData row; it is skipped", index,
                      owedStage);
      continue;
    }
    // A copy, because the bonus below must not change the shared table row.
    GameData::RewardRow reward = *row;
    if (reward.type == E_ItemType::Coin_A_Multyply) {
      IPlayerRules* rules = Rules();
      reward.amount += rules ? rules->StageClearRewardBonus() : 0;
    }
    AddItem(reward);
    eng::Log::Info("[UserDataSystem] Granted owed clear reward {} of Stage {}", index, owedStage);
  }
  // Cleared after the loop and written together with the granted items, so the file does not show
  // the debt as paid without them. A reward skipped for lack of a row is not tried again.
  stage.OwedClearRewardStage = 0;
  WriteRecordNow();
}

// Gives the observable inventory its first values from the record. Without this, observers would
// have no counts until TryAddItem or SubItem next changes an item.
void UserDataSystem::InitializeReactiveInventory() {
  const UserData& record = GetUD();
  for (const auto& [type, count] : record.Inventory) Reactive.SetItemValue(type, count);
  for (const auto& [id, event] : record.EventRecordMap)
    for (const auto& [type, count] : event.EventInventory) Reactive.SetEventItemValue(event.EventId, type, count);
  eng::Log::Info("Initialized ReactiveInventorySystem: {} items, {} events", record.Inventory.size(),
                 record.EventRecordMap.size());
}

// ---- Records and counters -----------------------------------------------------------------

void UserDataSystem::AddPurchaseRecord(const std::string& sku) {
  if (const auto row = FindStoreRowBySku(sku)) AddPurchaseRecord(row->index);
}

// Keeps one entry per store index, with a count and the time of the last purchase. An index
// without a store row is ignored.
void UserDataSystem::AddPurchaseRecord(int index) {
  const auto row = FindStoreRow(index);
  if (!row) return;
  const eng::DateTime now = TimeSystem::GetCurTime();
  auto& purchases = GetUD().PurchaseList;
  auto it = std::find_if(purchases.begin(), purchases.end(), [&](const PurchaseRecord& r) { return r.Index == index; });
  if (it == purchases.end()) {
    PurchaseRecord record;
    record.Init(index, 1, now);
    purchases.push_back(record);
    return;
  }
  // A reset period that has rolled over since the last purchase starts the count again.
  const bool periodic = row->reset_type == E_ResetType::Daily || row->reset_type == E_ResetType::Weekly ||
                        row->reset_type == E_ResetType::Monthly;
  const bool samePeriod = !periodic || Const::IsAlreadyDo(row->reset_type, it->PurchaseTime);
  // A daily product bought twice yesterday goes from 2 to 1 with today's purchase, and with one
  // more today to 2. A product without a reset period just counts up.
  it->PurchaseCount = samePeriod ? it->PurchaseCount + 1 : 1;
  it->PurchaseTime = now;
}

// Empties the entry but leaves it in the list, so IsPurchasedBefore still answers true for this
// index.
void UserDataSystem::ResetPurchaseRecord(int index) {
  for (PurchaseRecord& record : GetUD().PurchaseList)
    if (record.Index == index) {
      record.PurchaseCount = 0;
      record.PurchaseTime = eng::DateTime::MinValue;
      return;
    }
}

bool UserDataSystem::IsPurchasedBefore(int index) const {
  if (!userData) return false;
  const auto& purchases = userData->PurchaseList;
  return std::any_of(purchases.begin(), purchases.end(), [&](const PurchaseRecord& r) { return r.Index == index; });
}

bool UserDataSystem::IsPurchasedBefore(const std::string& sku) const {
  const auto row = FindStoreRowBySku(sku);
  return row && IsPurchasedBefore(row->index);
}

// Looks each entry up in the store table, so purchases whose row or price is gone, and those paid
// by ad, item or nothing, are not counted.
int UserDataSystem::GetTotalPurchaseCount() const {
  int total = 0;
  for (const PurchaseRecord& record : GetUD().PurchaseList)
    if (const auto row = FindStoreRow(record.Index))
      if (IsRealMoney(*row)) total += record.PurchaseCount;
  return total;
}

// The pointer leads into the record's map, so it must not be kept across a reload of the record.
const AdRewardRecord* UserDataSystem::GetAdRewardRecord(E_AdReward adType) const {
  const auto& records = GetUD().AdRewardRecordMap;
  auto it = records.find(adType);
  return it == records.end() ? nullptr : &it->second;
}

// A count from an earlier period reads as 0 though it is still stored; with E_ResetType::Never the
// period is not looked at.
int UserDataSystem::GetAdRewardCount(E_AdReward type, E_ResetType resetType) const {
  const AdRewardRecord* record = GetAdRewardRecord(type);
  if (!record) return 0;
  if (resetType != E_ResetType::Never && !Const::IsAlreadyDo(resetType, record->rewardDate)) return 0;
  return record->count;
}

void UserDataSystem::AddAdRewardRecord(E_AdReward type, E_ResetType resetType) {
  // The count is read before the date is renewed, since the old date decides whether it still
  // applies. With a daily reset, 4 rewards from yesterday read as 0 and 1 is stored. The reset
  // type is not stored, so readers have to pass the same one.
  const int count = GetAdRewardCount(type, resetType) + 1;
  AdRewardRecord& record = GetUD().AdRewardRecordMap[type];
  record.type = type;
  record.count = count;
  record.rewardDate = TimeSystem::GetCurTime();
}

int UserDataSystem::GetRecordCount(E_RecordCountKeys key) const {
  const auto& counts = GetUD().CountRecordMap;
  auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// A key not seen before starts at 0, and a negative count lowers the value.
void UserDataSystem::AddRecordCount(E_RecordCountKeys key, int count) { GetUD().CountRecordMap[key] += count; }

int UserDataSystem::GetTodayAdWatchCount(E_AdType type) const {
  const ::AdWatchRecord& record = GetUD().AdWatchRecord;
  if (!Const::IsAlreadyDo(E_ResetType::Daily, record.watchDate)) return 0;
  return type == E_AdType::Reward ? record.rewardAdCount : record.interstitialAdCount;
}

void UserDataSystem::AddAdWatchCount(E_AdType type) {
  const int count = GetTodayAdWatchCount(type) + 1;
  ::AdWatchRecord& record = GetUD().AdWatchRecord;
  (type == E_AdType::Reward ? record.rewardAdCount : record.interstitialAdCount) = count;
  const eng::DateTime now = TimeSystem::GetCurTime();
  record.watchDate = now;
  // Set after either kind of ad, so a rewarded ad also puts off the next interstitial by 4
  // minutes.
  record.nextInterstitalAdTime = now.AddMinutes(4);
}

// ---- Stage and star queries ---------------------------------------------------------------

int UserDataSystem::GetChapter() const { return GetUD().Chapter; }

int UserDataSystem::GetCurrentStage() const { return GetUD().StageRecord.Stage; }

int UserDataSystem::GetLoopingStageIndex() const {
  const int stage = GetCurrentStage() - 1;
  // Maps the stage onto 1 to 5 in a loop: stage 1 gives 1, 5 gives 5 and 6 gives 1 again. Adding 5
  // before the second remainder keeps the result in range for a stage below 1, since % may be
  // negative in C++; stage 0 gives 5.
  return ((stage % 5) + 5) % 5 + 1;
}

// Finds the smallest reward count above the present stars, so the table need not be sorted: counts
// 10, 30, 20 with 15 stars give 20. The result is -1 when no higher one exists or no tables are
// connected.
int UserDataSystem::GetNextStarRewardCount() const {
  const int stars = GetUD().StarCount;
  int next = -1;
  IDataRows* rows = Rows();
  if (!rows) return next;
  for (int count : rows->StarRewardCounts())
    if (count > stars && (next == -1 || count < next)) next = count;
  return next;
}

// Gives 0 when there is no further reward, a value that an open reward cannot produce because its
// count is strictly above the stars.
int UserDataSystem::GetStarsUntilNextReward() const {
  const int next = GetNextStarRewardCount();
  return next == -1 ? 0 : next - GetUD().StarCount;
}

bool UserDataSystem::IsAllStarRewardsAchieved() const { return GetNextStarRewardCount() == -1; }

// ---- Store purchase dispatch --------------------------------------------------------------

void UserDataSystem::Purchase(const GameData::StoreRow& data, std::function<void(bool)> purchaseCb,
                              bool showRewardPopup, std::function<void()> rewardPopupCloseCb) {
  if (ComponentExtensions::IsSoldOut(data)) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Soldout_Product());
    return;
  }
  // Stored before the dispatch, because free and item purchases finish inside CheckPurchase and
  // use the callback there. There is one slot for each value, so they belong to the latest call. A
  // sold-out product returns earlier, without calling purchaseCb.
  purchaseResultCallback = std::move(purchaseCb);
  showPurchaseRewardPopup = showRewardPopup;
  rewardPopupCloseCallback = std::move(rewardPopupCloseCb);
  CheckPurchase(data);
}

// Free and item purchases are settled before this returns; ads and real money report back later
// through their own callbacks. The successful ways all meet in SetPurchaseResult.
void UserDataSystem::CheckPurchase(const GameData::StoreRow& data) {
  switch (ComponentExtensions::GetPriceData(data)->price_type) {
    case E_PriceType::Free:
      SetPurchaseResult(data, true);
      break;
    case E_PriceType::Ad:
      PurchaseByAd(data);
      break;
    case E_PriceType::RealMoney:
      PurchaseByIAP(data);
      break;
    case E_PriceType::Item:
      PurchaseByItem(data);
      break;
    case E_PriceType::None:
      break;
  }
}

void UserDataSystem::PurchaseByIAP(const GameData::StoreRow& data) {
  PopupHooks::ShowLoading();
  // The index is kept and not `data`, since the store may answer long after the caller's row
  // reference has ended; the row is looked up again then.
  const int index = data.index;
  auto finish = [this, index, alive = std::weak_ptr<bool>(alive_)](bool success) {
    // The answer may come after the service has been destroyed, so this test stands before
    // anything that uses `this`.
    if (alive.expired()) return;
    PopupHooks::HideLoading();
    if (const auto row = FindStoreRow(index)) SetPurchaseResult(*row, success);
  };
  if (!inappPurchase_) {
    eng::Log::Warning("[UserDataSystem] No store is connected: the purchase fails");
    // Goes through the same handler as a real answer, so the loading display is closed and the
    // caller learns of the failure.
    finish(false);
    return;
  }
  inappPurchase_->InappPurchase(
      data, [finish] { finish(true); }, [finish] { finish(false); });
}

void UserDataSystem::PurchaseByAd(const GameData::StoreRow& data) {
  const int index = data.index;
  // Works like the handler in PurchaseByIAP: it holds the index and a weak pointer, because the ad
  // ends after this method has returned.
  auto onResult = [this, index, alive = std::weak_ptr<bool>(alive_)](bool paid) {
    if (alive.expired()) return;
    if (const auto row = FindStoreRow(index)) SetPurchaseResult(*row, paid);
  };
  if (!ShowRewardAd) {
    eng::Log::Warning("[UserDataSystem] No ad service is connected: the purchase by ad fails");
    onResult(false);
    return;
  }
  ShowRewardAd(E_AdReward::Purchase_By_Ads, E_ResetType::Daily, std::move(onResult));
}

void UserDataSystem::PurchaseByItem(const GameData::StoreRow& data) {
  try {
    const std::shared_ptr<const GameData::PriceRow> price = ComponentExtensions::GetPriceData(data);
    if (price->item_type != E_ItemType::Crystal) {
      eng::Log::Warning("[UserDataSystem] Store row {} is priced in {}, which the store does not take", data.index,
                        EnumToString(price->item_type));
      return;
    }
    const LargeNumber cost(price->price);
    const LargeNumber owned = GetItemCount(E_ItemType::Crystal);
    // Checked here because SubItem does not test whether enough is owned. With a cost of 100 and
    // 30 crystals the popup gets the missing 70, and nothing is taken.
    if (owned < cost) {
      PopupHooks::ShowLackItem(E_ItemType::Crystal, cost - owned);
      SetPurchaseResult(data, false);
      return;
    }
    // The price is taken before the rewards are added, so the save in SetPurchaseResult holds both
    // changes.
    SubItem(E_ItemType::Crystal, cost);
    SetPurchaseResult(data, true);
  } catch (...) {
    eng::LogFailure("[UserDataSystem] PurchaseByItem failed: ");
  }
}

void UserDataSystem::PurchaseByFree(const GameData::StoreRow& data) { SetPurchaseResult(data, true); }

void UserDataSystem::SetPurchaseResult(const GameData::StoreRow& data, bool success) {
  if (success) {
    // Each reward index needs a RewardData row; AddItem throws for one without, and the steps
    // below are then not reached.
    for (int index : data.reward_list) AddItem(index);
    AddPurchaseRecord(data.index);
    Save(true);
  } else if (IsRealMoney(data)) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Purchase_Try_Again());
  }
  // Called last, so on success the callback already sees the new items and the purchase record. It
  // also runs after a failure, with false.
  if (purchaseResultCallback) purchaseResultCallback(success);
}

// ---- Items ----------------------------------------------------------------------------------

bool UserDataSystem::IsEventItem(E_ItemType type) {
  const int value = static_cast<int>(type);
  // Type numbers from 100001 to 899999 belong to events. Their counts are held by the event
  // service under an event key and not in the Inventory map.
  return value >= 100001 && value <= 899999;
}

std::string UserDataSystem::GetEventKeyFromItemType(E_ItemType type) {
  // This name does not lead to its event key by cutting off a number, so the key is given
  // directly.
  if (type == E_ItemType::Event_PrestigeClub_Medal) return "Event_PrestigeClub";
  static const std::regex trailingNumber("_\\d+$");
  // Removes one closing underscore with digits, so a name such as "Event_Race_12" would give
  // "Event_Race"; a name without such an ending is the key as it stands.
  return std::regex_replace(EnumToString(type), trailingNumber, "");
}

// Reads the count as stored, without adding dice that are due. The const queries about
// regeneration use it because GetItemCount may change the record.
int UserDataSystem::StoredDiceCount() const {
  const auto& inventory = GetUD().Inventory;
  auto it = inventory.find(E_ItemType::Dice);
  return it == inventory.end() ? 0 : ToInt32(it->second);
}

// Adds the dice due since LastDiceRegenTime and updates both `count` and the record. No timer runs
// for this; the dice are worked out whenever the count is read. Nothing is saved here.
void UserDataSystem::RegenerateDice(LargeNumber& count) {
  UserData& record = GetUD();
  const std::int64_t dice = count.ToInt64();
  const int cap = MaxDiceCount();
  if (dice >= cap) {
    if (record.LastDiceRegenTime != eng::DateTime::MinValue) record.LastDiceRegenTime = eng::DateTime::MinValue;
    return;
  }
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Below the cap with no step running, a step starts now, so the first die comes after a full
  // step and not for the time before.
  if (record.LastDiceRegenTime == eng::DateTime::MinValue) record.LastDiceRegenTime = now;
  constexpr std::int64_t kStepTicks = DICE_REGEN_MINUTES * eng::TimeSpan::TicksPerMinute;
  const std::int64_t steps = (now - record.LastDiceRegenTime).Ticks() / kStepTicks;
  // Also covers a clock that was set back, where the difference is negative: no dice are taken
  // away.
  if (steps <= 0) return;
  const std::int64_t regenerated = std::min<std::int64_t>(dice + steps * RechargeDiceCount(), cap);
  // Moves on by whole steps and not to the present, so a begun step is kept: after 2.5 steps two
  // are paid and the half step still counts. If this fills the dice, the next read sets the time
  // to min.
  record.LastDiceRegenTime += eng::TimeSpan::FromTicks(steps * kStepTicks);
  count = LargeNumber(regenerated);
  record.Inventory[E_ItemType::Dice] = count;
}

// For dice this is not a plain read: it first adds what has regenerated, which may change the
// record. Event items are asked from the event service and read as zero while none is connected.
LargeNumber UserDataSystem::GetItemCount(E_ItemType type) {
  type = ItemTypeExtensions::Resolve(type);
  if (IsEventItem(type)) {
    const std::string key = GetEventKeyFromItemType(type);
    if (key.empty()) {
      eng::Log::Warning("[UserDataSystem] Cannot get event key for item type: {}", EnumToString(type));
      return LargeNumber::Zero();
    }
    IEventService* events = Events();
    return events ? events->GetEventItemCount(key, type).Truncate() : LargeNumber::Zero();
  }
  const auto& inventory = GetUD().Inventory;
  auto it = inventory.find(type);
  LargeNumber count = it == inventory.end() ? LargeNumber::Zero() : it->second;
  if (type == E_ItemType::Dice) RegenerateDice(count);
  return count.Truncate();
}

void UserDataSystem::AddItem(E_ItemType type, const LargeNumber& count, const std::string& customData) {
  (void)TryAddItem(type, count, customData);
}

// Gives no value on success, otherwise the reason as text. A booster is started and not stored, an
// event item goes to the event service, and everything else is added to Inventory. Nothing is
// saved here; that is up to the caller.
std::optional<std::string> UserDataSystem::TryAddItem(E_ItemType type, const LargeNumber& count,
                                                      const std::string& customData) {
  type = ItemTypeExtensions::Resolve(type);
  if (type == E_ItemType::Booster) {
    if (customData.empty()) {
      eng::Log::Warning("[UserDataSystem] Booster item requires custom_data to specify boost type");
      return "Booster item requires custom_data to specify boost type";
    }
    // Any letter case, or the number (as BoosterHelper::TryParseBoostType reads it).
    const std::optional<E_BoostType> parsed = EnumTryParse<E_BoostType>(customData, true);
    if (!parsed) {
      eng::Log::Warning("[UserDataSystem] Failed to parse boost type from custom_data: " + customData);
      return "Failed to parse boost type from custom_data: " + customData;
    }
    const E_BoostType boostType = *parsed;
    const int minutes = ToInt32(count);
    ActivateBooster(boostType, minutes);
    eng::Log::Info("[UserDataSystem] Activated booster: {} for {} minutes", EnumToString(boostType), minutes);
    return std::nullopt;
  }
  if (IsEventItem(type)) {
    const std::string key = GetEventKeyFromItemType(type);
    if (key.empty()) {
      eng::Log::Warning("[UserDataSystem] Cannot add event item without event key: {}", EnumToString(type));
      return fmt::format("Cannot add event item without event key: {}", EnumToString(type));
    }
    IEventService* events = Events();
    if (!events) {
      eng::Log::Warning("[UserDataSystem] No event runs: {} {} not granted", count.ToString(), EnumToString(type));
      return fmt::format("No event runs: {} {} not granted", count.ToString(), EnumToString(type));
    }
    if (!events->AddEventItem(key, type, count)) return fmt::format("Event {} is not active", key);
    return std::nullopt;
  }
  // From here on the resolved type and amount count, which need not be those passed in.
  const ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(type, count);
  const E_ItemType target = info.ActualType;
  // Reading through GetItemCount first pays the dice that are due, before the new ones can stop
  // the regeneration. The sum is not limited to a cap, so dice may go above MaxDiceCount.
  const LargeNumber value = (GetItemCount(target) + info.ActualAmount).Truncate();
  UserData& record = GetUD();
  record.Inventory[target] = value;
  if (target == E_ItemType::Dice && value >= LargeNumber(MaxDiceCount()))
    record.LastDiceRegenTime = eng::DateTime::MinValue;
  Reactive.SetItemValue(target, value);
  return std::nullopt;
}

void UserDataSystem::AddItem(E_ItemType type, int count) { AddItem(type, LargeNumber(count)); }

void UserDataSystem::AddItem(const GameData::RewardRow& data) {
  AddItem(data.type, LargeNumber(data.amount), data.custom_data);
}

// Throws for an unknown index instead of skipping it, so a caller that wants to go on has to look
// the row up first, as GrantOwedClearRewards does.
void UserDataSystem::AddItem(int rewardIdx) {
  IDataRows* rows = Rows();
  std::shared_ptr<const GameData::RewardRow> row = rows ? rows->FindReward(rewardIdx) : nullptr;
  if (!row) throw std::out_of_range(fmt::format("RewardData has no row with index {}", rewardIdx));
  AddItem(*row);
}

// Does not test whether enough is owned; that is up to the caller, as in PurchaseByItem. Event
// items are passed on to the event service.
void UserDataSystem::SubItem(E_ItemType type, const LargeNumber& count) {
  type = ItemTypeExtensions::Resolve(type);
  if (IsEventItem(type)) {
    const std::string key = GetEventKeyFromItemType(type);
    if (key.empty()) {
      eng::Log::Warning("[UserDataSystem] Cannot subtract event item without event key: {}", EnumToString(type));
    } else if (IEventService* events = Events()) {
      events->SubEventItem(key, type, count);
    }
    return;
  }
  const ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(type, count);
  const E_ItemType target = info.ActualType;
  const LargeNumber old = GetItemCount(target);
  const LargeNumber value = (old - info.ActualAmount).Truncate();
  UserData& record = GetUD();
  record.Inventory[target] = value;
  if (target == E_ItemType::Dice) {
    const LargeNumber cap(MaxDiceCount());
    // A step starts when the dice drop from full to below the cap. With a cap of 50, going from 50
    // to 49 starts it now, while 49 to 48 leaves the running step alone, so spending does not lose
    // progress.
    if (old >= cap && value < cap) record.LastDiceRegenTime = TimeSystem::GetCurTime();
  }
  Reactive.SetItemValue(target, value);
}

void UserDataSystem::SubItem(E_ItemType type, int count) {
  if (type == E_ItemType::None) return;
  SubItem(type, LargeNumber(count));
}

void UserDataSystem::ClearItem(E_ItemType type) { GetUD().Inventory.erase(type); }

int UserDataSystem::AddShield(int count) {
  if (count <= 0) return 0;
  const int shields = ToInt32(GetItemCount(E_ItemType::Shield));
  // Fills the shields up to their cap and turns the rest into dice. With a cap of 3, 2 shields and
  // 3 more coming in, 1 is added as a shield and 2 become dice, and 2 is returned. The max with 0
  // covers a stored count above the cap.
  const int room = std::max(0, std::min(count, MaxShieldCount() - shields));
  if (room > 0) AddItem(E_ItemType::Shield, room);
  const int overflow = count - room;
  if (overflow > 0) AddItem(E_ItemType::Dice, overflow);
  return overflow;
}

void UserDataSystem::SubShield(int count) {
  if (count > 0) SubItem(E_ItemType::Shield, count);
}

eng::TimeSpan UserDataSystem::GetTimeUntilNextDiceRegen() const {
  const eng::DateTime last = GetUD().LastDiceRegenTime;
  // Zero stands for several cases: the dice are full, no step is running, or, below, a step is
  // over and its dice wait for the next GetItemCount.
  if (StoredDiceCount() >= MaxDiceCount() || last == eng::DateTime::MinValue) return eng::TimeSpan::Zero;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const eng::TimeSpan step = eng::TimeSpan::FromMinutes(DICE_REGEN_MINUTES);
  if (now - last >= step) return eng::TimeSpan::Zero;
  const eng::TimeSpan left = last + step - now;
  return left > eng::TimeSpan::Zero ? left : eng::TimeSpan::Zero;
}

bool UserDataSystem::IsDiceRegenerating() const {
  return StoredDiceCount() < MaxDiceCount() && GetUD().LastDiceRegenTime != eng::DateTime::MinValue;
}

double UserDataSystem::GetDiceRegenProgress() const {
  if (!IsDiceRegenerating()) return 0;
  const double minutes = (TimeSystem::GetCurTime() - GetUD().LastDiceRegenTime).TotalMinutes();
  // Stays at 1 once a step is over but not yet paid, and at 0 if the clock was set back before the
  // start of the step.
  return std::clamp(minutes / DICE_REGEN_MINUTES, 0.0, 1.0);
}

// ---- Other ----------------------------------------------------------------------------------

void UserDataSystem::SetGameSpeedUp(bool speedUp) {
  UserData& record = GetUD();
  // Kept in the record as well as applied at once, so the choice goes along with the next save.
  record.GameSpeed = speedUp ? GAME_SPEED_UP : 1.0f;
  eng::Time::SetTimeScale(record.GameSpeed);
}

void UserDataSystem::ToggleGameSpeed() {
  const float speed = GetGameSpeed();
  // Compares with a small tolerance, since the speed is a float that may have gone through the
  // save file. Normal speed switches to fast and any other back to normal. Outside InGameScene the
  // speed reads as 1, so a toggle there switches to fast.
  SetGameSpeedUp(std::fabs(speed - 1.0f) <= 1e-6f * std::max(1.0f, std::fabs(speed)));
}

float UserDataSystem::GetGameSpeed() const {
  if (eng::Engine::Get().ActiveScene().Name() == "InGameScene") return GetUD().GameSpeed;
  return 1.0f;
}

// Fills the queue at its back up to RANDOM_SEED_COUNT; seeds already waiting keep their place. As
// the queue is part of the record, saved seeds come in the same order after a reload.
void UserDataSystem::CheckRandomSeed() {
  auto& seeds = GetUD().RandomSeeds;
  while (seeds.size() < RANDOM_SEED_COUNT) seeds.push_back(NewRandomSeed());
}

int UserDataSystem::GetRandomSeed() {
  auto& seeds = GetUD().RandomSeeds;
  // An empty queue gives a fresh seed that is not stored. Taking a seed does not refill the queue;
  // that is the work of CheckRandomSeed.
  if (seeds.empty()) return NewRandomSeed();
  const int seed = seeds.front();
  seeds.pop_front();
  return seed;
}
