#include "game/core/UserDataSystem.h"

#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ThreadPool.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/UnreadableFileError.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/Const.h"
#include "game/core/GameRoot.h"
#include "game/core/IEventService.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/PopupHooks.h"
#include "game/core/RewardDataExtensions.h"
#include "game/core/TimeSystem.h"
#include "game/data/Balancing.h"
#include "game/data/ConfigHelper.h"
#include "game/data/PriceData.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"
#include "game/data/StoreData.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/StarBonusHelper.h"
#include "game/raids/BotHelper.h"
#include "game/services/ShopSystem.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/ui/ScriptLocalization.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <regex>
#include <stdexcept>

// Serialises the file writes of one service and skips a write of an older copy than the one
// already written (an autosave's copy that reaches the worker after a later synchronous save).
struct UserDataSystem::WriteGate {
  std::mutex mutex;
  std::uint64_t written = 0;

  void Write(const eng::SaveFileSettings& settings, const eng::Bytes& bytes, std::uint64_t sequence) {
    std::lock_guard lock(mutex);
    if (sequence <= written) return;
    eng::SaveFile::WriteFile(settings, bytes);
    written = sequence;
  }
};

namespace {

constexpr const char* kSavedToFile = "[UserDataSystem] 데이터 저장 완료 - 캐시를 파일에 저장함";

IEventService* Events() { return IEventService::Current(); }

int ToInt32(const LargeNumber& value) {
  return static_cast<int>(std::clamp<std::int64_t>(value.ToInt64(), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

const GameData::StoreData* FindStoreRow(int index) {
  const auto& rows = *GameData::StoreData::StoreDataMap;
  auto it = rows.find(index);
  return it == rows.end() ? nullptr : it->second.get();
}

const GameData::StoreData* FindStoreRowBySku(const std::string& sku) {
  for (const auto& row : *GameData::StoreData::StoreDataList)
    if (ComponentExtensions::GetSku(row.get()) == sku) return row.get();
  return nullptr;
}

bool IsRealMoney(const GameData::StoreData& row) {
  const auto& prices = *GameData::PriceData::PriceDataMap;
  auto it = prices.find(row.price_idx);
  return it != prices.end() && it->second->price_type == E_PriceType::RealMoney;
}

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

}  // namespace

UserDataSystem::UserDataSystem() : writeGate_(std::make_shared<WriteGate>()) {}

UserDataSystem::~UserDataSystem() = default;

UserData& UserDataSystem::GetUD() {
  if (!userData) throw std::logic_error("[UserDataSystem] The save record has not been loaded yet");
  return *userData;
}

const UserData& UserDataSystem::GetUD() const {
  if (!userData) throw std::logic_error("[UserDataSystem] The save record has not been loaded yet");
  return *userData;
}

// ---- Persistence --------------------------------------------------------------------------

bool UserDataSystem::RootReady() const {
  GameRoot* root = GameRoot::GetInstance();
  return root && root->IsInit();
}

eng::SaveFileSettings UserDataSystem::FileSettings() {
  const eng::Environment& environment = eng::Environment::Get();
  const eng::Settings& settings = environment.GetSettings();
  eng::SaveFileSettings file;
  file.path = environment.Folders().PersistentDataPath() / settings.GetString("save.file_name");
  const std::string location = settings.GetString("save.location");
  if (location == "cache")
    file.location = eng::SaveFileSettings::Location::Cache;
  else if (location == "file")
    file.location = eng::SaveFileSettings::Location::File;
  else
    throw eng::SettingsError("the setting 'save.location' must be \"cache\" or \"file\", not \"" + location + "\"");
  file.encrypt = settings.GetBool("save.encrypt");
  file.password = settings.GetString("save.password");
  return file;
}

eng::SaveFile& UserDataSystem::GetSaveFile() {
  if (!saveFile_) saveFile_ = std::make_unique<eng::SaveFile>(FileSettings());
  return *saveFile_;
}

void UserDataSystem::WriteCacheToFile() {
  eng::SaveFile& file = GetSaveFile();
  writeGate_->Write(file.Settings(), file.SerializeCache(), ++writeSequence_);
}

void UserDataSystem::WriteRecord(bool withFile) {
  eng::SaveFile& file = GetSaveFile();
  file.Save(Const::USER_DATA_SAVE_KEY, *userData);
  if (!withFile) {
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - 캐시에만 저장 (파일 저장 안 함)");
  } else if (file.Settings().location == eng::SaveFileSettings::Location::Cache) {
    WriteCacheToFile();
    eng::Log::Info(kSavedToFile);
  } else {
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - Location: File");
  }
}

void UserDataSystem::Save(bool withFile) {
  if (!saveEnable || !userData) {
    keptSave_ = keptWithFile_ = false;
    return;
  }
  if (isWaitForSave || !RootReady()) {
    KeepRequest(withFile);
    return;
  }
  withFile = withFile || keptWithFile_;
  keptSave_ = keptWithFile_ = false;
  WriteRecord(withFile);
  CheckWaitForSave();
}

bool UserDataSystem::SaveNow() {
  if (!saveEnable || !userData || !RootReady()) return false;
  keptSave_ = keptWithFile_ = false;
  WriteRecord(true);
  CheckWaitForSave();
  return true;
}

eng::Task<bool> UserDataSystem::SaveWithFileAsync() {
  if (!saveEnable || !userData) co_return false;
  if (isWaitForSave || !RootReady()) {
    KeepRequest(true);
    co_return false;
  }
  keptSave_ = keptWithFile_ = false;
  eng::SaveFile& file = GetSaveFile();
  file.Save(Const::USER_DATA_SAVE_KEY, *userData);
  CheckWaitForSave();
  if (file.Settings().location != eng::SaveFileSettings::Location::Cache) {
    eng::Log::Info("[UserDataSystem] 데이터 저장 완료 - Location: File");
    co_return true;
  }
  // The copy is taken here, on the main thread; only the write runs on the worker.
  auto write = [gate = writeGate_, settings = file.Settings(), bytes = file.SerializeCache(),
                sequence = ++writeSequence_] { gate->Write(settings, bytes, sequence); };
  co_await eng::RunOnWorker(std::move(write));
  eng::Log::Info(kSavedToFile);
  co_return true;
}

void UserDataSystem::CheckWaitForSave() {
  isWaitForSave = true;
  ScheduleNextFrame();
}

void UserDataSystem::KeepRequest(bool withFile) {
  keptSave_ = true;
  keptWithFile_ = keptWithFile_ || withFile;
  ScheduleNextFrame();
}

void UserDataSystem::ScheduleNextFrame() {
  if (nextFrameScheduled_) return;
  nextFrameScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  eng::Scheduler::Current().AtNextFrame([this, alive] {
    if (!alive.expired()) OnNextFrame();
  });
}

void UserDataSystem::OnNextFrame() {
  nextFrameScheduled_ = false;
  isWaitForSave = false;
  if (keptSave_) Save(keptWithFile_);
}

bool UserDataSystem::ReadStoredRecord(std::unique_ptr<UserData>& stored) {
  eng::SaveFile& file = GetSaveFile();
  std::string problem;
  try {
    file.CacheFile();
    if (!file.KeyExists(Const::USER_DATA_SAVE_KEY)) return true;
    try {
      stored = std::make_unique<UserData>(file.Load<UserData>(Const::USER_DATA_SAVE_KEY));
      return true;
    } catch (const std::exception& e) {
      problem = e.what();
    }
  } catch (const eng::UnreadableFileError& e) {
    problem = e.what();
  }
  // The file cannot give a record: keep it under another name and start afresh.
  const std::string path = file.Settings().path.string();
  std::string aside;
  try {
    aside = file.SetAside().string();
  } catch (const std::exception& e) {
    eng::Log::Error("[UserDataSystem] The save file {} cannot be read ({}) and could not be set aside ({}); the player "
                    "data is not loaded",
                    path, problem, e.what());
    return false;
  }
  eng::Log::Error("[UserDataSystem] The save file {} cannot be read ({}); it was set aside as {} and a new player "
                  "record is started",
                  path, problem, aside);
  return true;
}

void UserDataSystem::CreateNewPlayer() {
  auto record = std::make_unique<UserData>();
  record->CreatedVersion = eng::Device::AppVersion();
  record->CreatedAt = TimeSystem::GetCurTime();
  record->UUID = Const::GetUUID();
  record->userName = BotHelper::GenerateUserTag(true);
  userData = std::move(record);
  AddItem(E_ItemType::Dice, Balancing::GetMaxDiceCount());
  AddItem(E_ItemType::Coin_A, 500);
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 720);
  WriteRecord(true);
  Const::IsNewUser = true;
  Const::SendLog("install", {}, false);
  Const::SendLog("launch", {OvParameter("stage", 0)}, false);
}

void UserDataSystem::Load() {
  try {
    std::unique_ptr<UserData> stored;
    if (!ReadStoredRecord(stored)) return;
    if (stored) {
      userData = std::move(stored);
      Const::IsNewUser = false;
      Const::SendLog("launch", {}, true);
    } else {
      CreateNewPlayer();
    }
    userData->CheckAddedData();
    SavedDiceResultMultiplier = userData->DiceResultMultiplier;
    InitializeReactiveInventory();
    if (IEventService* events = Events()) events->Initialize();
    BoosterHelper::InitializeFreeBoosterSystem(Const::IsNewUser);
    if (!Const::IsNewUser) BoosterHelper::CheckAndClaimFreeBooster();
    CheckAndCompleteIncompleteOnboarding();
    GrantOwedClearRewards();
  } catch (const std::exception& e) {
    eng::Log::Error("[UserDataSystem] Loading the player data failed: {}", e.what());
  }
}

void UserDataSystem::GrantOwedClearRewards() {
  GameRecord& stage = userData->StageRecord;
  const int owedStage = stage.OwedClearRewardStage;
  if (owedStage == 0) return;
  const auto& rewards = *GameData::RewardData::RewardDataMap;
  for (int index : GameData::ConfigHelper::GetValueAsListInt(GameData::ConfigKey::Default_Stage_Clear_Rewards)) {
    auto it = rewards.find(index);
    if (it == rewards.end()) {
      eng::Log::Error("[UserDataSystem] Clear reward {} of Stage {} has no RewardData row; it is skipped", index,
                      owedStage);
      continue;
    }
    std::shared_ptr<GameData::RewardData> reward = it->second;
    if (reward->type == E_ItemType::Coin_A_Multyply) {
      reward = RewardDataExtensions::Clone(*reward);
      reward->amount += StarBonusHelper::GetBonusValue(E_AccountBonusType::Inc_StageClearReward);
    }
    AddItem(*reward);
    eng::Log::Info("[UserDataSystem] Granted owed clear reward {} of Stage {}", index, owedStage);
  }
  stage.OwedClearRewardStage = 0;
  WriteRecord(true);
}

void UserDataSystem::InitializeReactiveInventory() {
  const UserData& record = GetUD();
  for (const auto& [type, count] : record.Inventory) Reactive.SetItemValue(type, count);
  for (const auto& [id, event] : record.EventRecordMap)
    for (const auto& [type, count] : event.EventInventory) Reactive.SetEventItemValue(event.EventId, type, count);
  eng::Log::Info("Initialized ReactiveInventorySystem: {} items, {} events", record.Inventory.size(),
                 record.EventRecordMap.size());
}

void UserDataSystem::CheckAndCompleteIncompleteOnboarding() {
  try {
    if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) return;
    const TutorialProgress& progress = GetUD().TutorialProgress;
    if (progress.CompletedSteps.empty()) return;
    if (progress.OnboardingStepIndex >= 0) {
      eng::Log::Info("[UserDataSystem] 온보딩 진행 중 (단계 {}). 자동 완료하지 않습니다.", progress.OnboardingStepIndex);
      return;
    }
    eng::Log::Info("[UserDataSystem] 레거시 온보딩 데이터 감지: {}개의 튜토리얼이 완료되어 있습니다.",
                   progress.CompletedSteps.size());
    eng::Log::Info("[UserDataSystem] 이전 버전에서 중단된 온보딩을 자동 완료 처리합니다.");
    std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
    for (const OnboardingAction& action : TutorialDataLoader::ConvertToOnboardingActions(data.get())) {
      const bool marksStep = action.actionType == E_OnboardingActionType::SetFlag ||
                             action.actionType == E_OnboardingActionType::EndTutorial;
      if (!marksStep || action.tutorialStep == E_TutorialStep::None || Tutorial::IsCompleted(action.tutorialStep))
        continue;
      Tutorial::Complete(action.tutorialStep);
      eng::Log::Info("[UserDataSystem] Auto-completed tutorial step: {}", EnumToString(action.tutorialStep));
    }
    Tutorial::Complete(E_TutorialStep::Onboarding_Complete);
    eng::Log::Info("[UserDataSystem] 레거시 온보딩 자동 완료 처리 완료.");
  } catch (const std::exception& e) {
    eng::Log::Error("[UserDataSystem] CheckAndCompleteIncompleteOnboarding error: {}", e.what());
  }
}

// ---- Records and counters -----------------------------------------------------------------

void UserDataSystem::AddPurchaseRecord(const std::string& sku) {
  if (const GameData::StoreData* row = FindStoreRowBySku(sku)) AddPurchaseRecord(row->index);
}

void UserDataSystem::AddPurchaseRecord(int index) {
  const GameData::StoreData* row = FindStoreRow(index);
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
  it->PurchaseCount = samePeriod ? it->PurchaseCount + 1 : 1;
  it->PurchaseTime = now;
}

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
  const GameData::StoreData* row = FindStoreRowBySku(sku);
  return row && IsPurchasedBefore(row->index);
}

int UserDataSystem::GetTotalPurchaseCount() const {
  int total = 0;
  for (const PurchaseRecord& record : GetUD().PurchaseList)
    if (const GameData::StoreData* row = FindStoreRow(record.Index))
      if (IsRealMoney(*row)) total += record.PurchaseCount;
  return total;
}

const AdRewardRecord* UserDataSystem::GetAdRewardRecord(E_AdReward adType) const {
  const auto& records = GetUD().AdRewardRecordMap;
  auto it = records.find(adType);
  return it == records.end() ? nullptr : &it->second;
}

int UserDataSystem::GetAdRewardCount(E_AdReward type, E_ResetType resetType) const {
  const AdRewardRecord* record = GetAdRewardRecord(type);
  if (!record) return 0;
  if (resetType != E_ResetType::Never && !Const::IsAlreadyDo(resetType, record->rewardDate)) return 0;
  return record->count;
}

void UserDataSystem::AddAdRewardRecord(E_AdReward type, E_ResetType resetType) {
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
  record.nextInterstitalAdTime = now.AddMinutes(4);
}

// ---- Stage and star queries ---------------------------------------------------------------

int UserDataSystem::GetChapter() const { return GetUD().Chapter; }

int UserDataSystem::GetCurrentStage() const { return GetUD().StageRecord.Stage; }

int UserDataSystem::GetLoopingStageIndex() const {
  const int stage = GetCurrentStage() - 1;
  return ((stage % 5) + 5) % 5 + 1;
}

int UserDataSystem::GetNextStarRewardCount() const {
  const int stars = GetUD().StarCount;
  int next = -1;
  for (const auto& row : *GameData::StarRewardData::StarRewardDataList)
    if (row->star_count > stars && (next == -1 || row->star_count < next)) next = row->star_count;
  return next;
}

int UserDataSystem::GetStarsUntilNextReward() const {
  const int next = GetNextStarRewardCount();
  return next == -1 ? 0 : next - GetUD().StarCount;
}

bool UserDataSystem::IsAllStarRewardsAchieved() const { return GetNextStarRewardCount() == -1; }

// ---- Store purchase dispatch --------------------------------------------------------------

void UserDataSystem::Purchase(const GameData::StoreData& data, std::function<void(bool)> purchaseCb,
                              bool showRewardPopup, std::function<void()> rewardPopupCloseCb) {
  if (ComponentExtensions::IsSoldOut(data)) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Soldout_Product());
    return;
  }
  purchaseResultCallback = std::move(purchaseCb);
  showPurchaseRewardPopup = showRewardPopup;
  rewardPopupCloseCallback = std::move(rewardPopupCloseCb);
  CheckPurchase(data);
}

void UserDataSystem::CheckPurchase(const GameData::StoreData& data) {
  switch (ComponentExtensions::GetPriceData(data)->price_type) {
    case E_PriceType::Free: SetPurchaseResult(data, true); break;
    case E_PriceType::Ad: PurchaseByAd(data); break;
    case E_PriceType::RealMoney: PurchaseByIAP(data); break;
    case E_PriceType::Item: PurchaseByItem(data); break;
    case E_PriceType::None: break;
  }
}

void UserDataSystem::PurchaseByIAP(const GameData::StoreData& data) {
  PopupHooks::ShowLoading();
  const int index = data.index;
  auto finish = [this, index, alive = std::weak_ptr<bool>(alive_)](bool success) {
    if (alive.expired()) return;
    PopupHooks::HideLoading();
    if (const GameData::StoreData* row = FindStoreRow(index)) SetPurchaseResult(*row, success);
  };
  GameRoot::SHS().InappPurchase(
      data, [finish] { finish(true); }, [finish] { finish(false); });
}

void UserDataSystem::PurchaseByAd(const GameData::StoreData& data) {
  const int index = data.index;
  auto onResult = [this, index, alive = std::weak_ptr<bool>(alive_)](bool paid) {
    if (alive.expired()) return;
    if (const GameData::StoreData* row = FindStoreRow(index)) SetPurchaseResult(*row, paid);
  };
  if (!ShowRewardAd) {
    eng::Log::Warning("[UserDataSystem] No ad service is connected: the purchase by ad fails");
    onResult(false);
    return;
  }
  ShowRewardAd(E_AdReward::Purchase_By_Ads, E_ResetType::Daily, std::move(onResult));
}

void UserDataSystem::PurchaseByItem(const GameData::StoreData& data) {
  try {
    const std::shared_ptr<GameData::PriceData> price = ComponentExtensions::GetPriceData(data);
    if (price->item_type != E_ItemType::Crystal) {
      eng::Log::Warning("[UserDataSystem] Store row {} is priced in {}, which the store does not take", data.index,
                        EnumToString(price->item_type));
      return;
    }
    const LargeNumber cost(price->price);
    const LargeNumber owned = GetItemCount(E_ItemType::Crystal);
    if (owned < cost) {
      PopupHooks::ShowLackItem(E_ItemType::Crystal, cost - owned);
      SetPurchaseResult(data, false);
      return;
    }
    SubItem(E_ItemType::Crystal, cost);
    SetPurchaseResult(data, true);
  } catch (const std::exception& e) {
    eng::Log::Error("[UserDataSystem] PurchaseByItem failed: {}", e.what());
  }
}

void UserDataSystem::PurchaseByFree(const GameData::StoreData& data) { SetPurchaseResult(data, true); }

void UserDataSystem::SetPurchaseResult(const GameData::StoreData& data, bool success) {
  if (success) {
    for (int index : data.reward_list) AddItem(index);
    AddPurchaseRecord(data.index);
    Save(true);
  } else if (IsRealMoney(data)) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Purchase_Try_Again());
  }
  if (purchaseResultCallback) purchaseResultCallback(success);
}

// ---- Items ----------------------------------------------------------------------------------

bool UserDataSystem::IsEventItem(E_ItemType type) {
  const int value = static_cast<int>(type);
  return value >= 100001 && value <= 899999;
}

std::string UserDataSystem::GetEventKeyFromItemType(E_ItemType type) {
  if (type == E_ItemType::Event_PrestigeClub_Medal) return "Event_PrestigeClub";
  static const std::regex trailingNumber("_\\d+$");
  return std::regex_replace(EnumToString(type), trailingNumber, "");
}

int UserDataSystem::StoredDiceCount() const {
  const auto& inventory = GetUD().Inventory;
  auto it = inventory.find(E_ItemType::Dice);
  return it == inventory.end() ? 0 : ToInt32(it->second);
}

void UserDataSystem::RegenerateDice(LargeNumber& count) {
  UserData& record = GetUD();
  const std::int64_t dice = count.ToInt64();
  const int cap = Balancing::GetMaxDiceCount();
  if (dice >= cap) {
    if (record.LastDiceRegenTime != eng::DateTime::MinValue) record.LastDiceRegenTime = eng::DateTime::MinValue;
    return;
  }
  const eng::DateTime now = TimeSystem::GetCurTime();
  if (record.LastDiceRegenTime == eng::DateTime::MinValue) record.LastDiceRegenTime = now;
  constexpr std::int64_t kStepTicks = DICE_REGEN_MINUTES * eng::TimeSpan::TicksPerMinute;
  const std::int64_t steps = (now - record.LastDiceRegenTime).Ticks() / kStepTicks;
  if (steps <= 0) return;
  const std::int64_t regenerated = std::min<std::int64_t>(dice + steps * Balancing::GetRechargeDiceCount(), cap);
  record.LastDiceRegenTime += eng::TimeSpan::FromTicks(steps * kStepTicks);
  count = LargeNumber(regenerated);
  record.Inventory[E_ItemType::Dice] = count;
}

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
  type = ItemTypeExtensions::Resolve(type);
  if (type == E_ItemType::Booster) {
    if (customData.empty()) {
      eng::Log::Warning("[UserDataSystem] Booster item requires custom_data to specify boost type");
      return;
    }
    E_BoostType boostType{};
    if (!BoosterHelper::TryParseBoostType(customData, boostType)) {
      eng::Log::Warning("[UserDataSystem] Failed to parse boost type from custom_data: " + customData);
      return;
    }
    const int minutes = ToInt32(count);
    BoosterHelper::ActivateBooster(boostType, minutes);
    eng::Log::Info("[UserDataSystem] Activated booster: {} for {} minutes", EnumToString(boostType), minutes);
    return;
  }
  if (IsEventItem(type)) {
    const std::string key = GetEventKeyFromItemType(type);
    if (key.empty()) {
      eng::Log::Warning("[UserDataSystem] Cannot add event item without event key: {}", EnumToString(type));
    } else if (IEventService* events = Events()) {
      events->AddEventItem(key, type, count);
    } else {
      eng::Log::Warning("[UserDataSystem] No event runs: {} {} not granted", count.ToString(), EnumToString(type));
    }
    return;
  }
  const ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(type, count);
  const E_ItemType target = info.ActualType;
  const LargeNumber value = (GetItemCount(target) + info.ActualAmount).Truncate();
  UserData& record = GetUD();
  record.Inventory[target] = value;
  if (target == E_ItemType::Dice && value >= LargeNumber(Balancing::GetMaxDiceCount()))
    record.LastDiceRegenTime = eng::DateTime::MinValue;
  Reactive.SetItemValue(target, value);
}

void UserDataSystem::AddItem(E_ItemType type, int count) { AddItem(type, LargeNumber(count)); }

void UserDataSystem::AddItem(const GameData::RewardData& data) {
  AddItem(data.type, LargeNumber(data.amount), data.custom_data);
}

void UserDataSystem::AddItem(int rewardIdx) { AddItem(*GameData::RewardData::RewardDataMap->at(rewardIdx)); }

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
    const LargeNumber cap(Balancing::GetMaxDiceCount());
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
  const int room = std::max(0, std::min(count, Balancing::GetMaxShieldCount() - shields));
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
  if (StoredDiceCount() >= Balancing::GetMaxDiceCount() || last == eng::DateTime::MinValue) return eng::TimeSpan::Zero;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const eng::TimeSpan step = eng::TimeSpan::FromMinutes(DICE_REGEN_MINUTES);
  if (now - last >= step) return eng::TimeSpan::Zero;
  const eng::TimeSpan left = last + step - now;
  return left > eng::TimeSpan::Zero ? left : eng::TimeSpan::Zero;
}

bool UserDataSystem::IsDiceRegenerating() const {
  return StoredDiceCount() < Balancing::GetMaxDiceCount() && GetUD().LastDiceRegenTime != eng::DateTime::MinValue;
}

double UserDataSystem::GetDiceRegenProgress() const {
  if (!IsDiceRegenerating()) return 0;
  const double minutes = (TimeSystem::GetCurTime() - GetUD().LastDiceRegenTime).TotalMinutes();
  return std::clamp(minutes / DICE_REGEN_MINUTES, 0.0, 1.0);
}

// ---- Other ----------------------------------------------------------------------------------

void UserDataSystem::SetGameSpeedUp(bool speedUp) {
  UserData& record = GetUD();
  record.GameSpeed = speedUp ? GAME_SPEED_UP : 1.0f;
  eng::Time::SetTimeScale(record.GameSpeed);
}

void UserDataSystem::ToggleGameSpeed() {
  const float speed = GetGameSpeed();
  SetGameSpeedUp(std::fabs(speed - 1.0f) <= 1e-6f * std::max(1.0f, std::fabs(speed)));
}

float UserDataSystem::GetGameSpeed() const {
  if (eng::Engine::Get().ActiveScene().Name() == "InGameScene") return GetUD().GameSpeed;
  return 1.0f;
}

void UserDataSystem::CheckRandomSeed() {
  auto& seeds = GetUD().RandomSeeds;
  while (seeds.size() < RANDOM_SEED_COUNT) seeds.push_back(NewRandomSeed());
}

int UserDataSystem::GetRandomSeed() {
  auto& seeds = GetUD().RandomSeeds;
  if (seeds.empty()) return NewRandomSeed();
  const int seed = seeds.front();
  seeds.pop_front();
  return seed;
}
