// Event_RankUtils: the rank rewards, the VIP grades with the room's grade-up, the claim of the
// ended cycle and the reward track of the cycle item.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "game/events/Event_RankUtils.h"
#include "game/events/UI_PrestigeRoom.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

std::string K(E_RankDataKey key) { return Event_RankUtils::Key(key); }

constexpr double kPopupPollSeconds = 0.1;

// Waits until no popup is open, then opens the room. The animation starts from the scene's
// callback, because the room object has to be there first.
eng::Task<void> PresentGradeUp(int oldGrade) {
  // The manager is fetched again on each pass, since it may go away during the delay; the wait
  // then ends as if no popup were open.
  while (PopupManager* popups = PopupManager::Instance()) {
    if (popups->IsEmpty()) break;
    // Unscaled time keeps the polling going while the game's time scale is 0.
    co_await eng::Delay(kPopupPollSeconds, eng::TimeKind::Unscaled);
  }
  SceneStackManager* stack = SceneStackManager::Instance();
  // Ends up in the log through the handler in WaitForAllPopupsClosed.
  if (!stack) throw std::runtime_error("no scene stack");
  stack->PushScene(UI_PrestigeRoom::SCENE_NAME, true, {}, [oldGrade] {
    UI_PrestigeRoom* room = eng::GameObject::FindObjectOfType<UI_PrestigeRoom>();
    if (!room) {
      eng::Log::Warning("[Event_RankUtils] UI_PrestigeRoom not found after scene load");
      return;
    }
    room->PlayGradeUpAnimation(oldGrade);
  });
}

// The current key, or empty with the error logged.
std::string TrackKey(const char* error) {
  IEventService* events = IEventService::Current();
  std::string key = events ? events->GetCurrentEventKey(E_EventType::Event_Rank, true) : std::string();
  if (key.empty()) eng::Log::Error(std::string("[") + Event_RankUtils::DebugPrefix + "] " + error);
  return key;
}

}  // namespace

// Ranks 1 to 15 have a row each, then five ranks share one: 18 gives 16, 23 gives 17, 30 gives 18.
// Whatever is left, from 31 on but also 0 or -1, gives 19.
int Event_RankUtils::GetRankRewardOffset(int rank) {
  if (rank >= 1 && rank <= 15) return rank;
  if (rank >= 16 && rank <= 20) return 16;
  if (rank >= 21 && rank <= 25) return 17;
  if (rank >= 26 && rank <= 30) return 18;
  return 19;
}

// Takes one row from each of the four reward groups. A group's config value is its base index, so
// a base of 100 and rank 23 lead to row 117. addedVipGrade lets a caller ask for the rewards at a
// higher grade than the present one.
std::vector<GameData::RewardData> Event_RankUtils::GetRankRewards(int rank, int addedVipGrade) {
  using GameData::ConfigKey;
  const ConfigKey bases[] = {ConfigKey::Event_PrestigeClub_RankRewards_1, ConfigKey::Event_PrestigeClub_RankRewards_2,
                             ConfigKey::Event_PrestigeClub_RankRewards_3, ConfigKey::Event_PrestigeClub_RankRewards_4};
  const int offset = GetRankRewardOffset(rank);
  // Each grade adds a tenth: grade 2 with 1 added gives 1.3, and a row amount of 55 then pays 71,
  // as the fraction is cut off.
  const float factor = 1.0f + 0.1f * static_cast<float>(GetMyVipGrade() + addedVipGrade);
  const auto& rows = GameData::RewardData::RewardDataMap;
  std::vector<GameData::RewardData> rewards;
  for (ConfigKey base : bases) {
    const int id = GameData::ConfigHelper::GetValueAsInt(base) + offset;
    // One missing row fails the whole call, so a caller never gets a partial list.
    if (!rows || !rows->Contains(id)) throw std::out_of_range(fmt::format("RewardData has no row with index {}", id));
    const GameData::RewardData& row = *rows->at(id);
    // A row without a type or amount means that the group pays nothing at this rank, so the result
    // may hold fewer than four rewards.
    if (row.type == E_ItemType::None || row.amount <= 0) continue;
    GameData::RewardData reward;
    reward.index = row.index;
    reward.type = row.type;
    // Medals decide the VIP grade, and they are paid at the row's amount without the grade's
    // bonus.
    reward.amount = row.type == E_ItemType::Event_PrestigeClub_Medal
                        ? row.amount
                        : static_cast<int>(factor * static_cast<float>(row.amount));
    rewards.push_back(std::move(reward));
  }
  return rewards;
}

// Entry i is the number of medals between grade i and grade i + 1.
std::vector<int> Event_RankUtils::GetTierCosts() {
  return GameData::ConfigHelper::TryGetValueAsListInt(GameData::ConfigKey::Event_PrestigeClub_Enter_Tier_Cost);
}

// There is one grade per cost entry, on top of grade 0. With an empty list the top grade is 0, and
// SetMyVipGrade then holds each value to 0.
int Event_RankUtils::GetMaxVipGrade() { return static_cast<int>(GetTierCosts().size()); }

void Event_RankUtils::SetMyVipGrade(int vipGrade) {
  EventRecord* record = GetCurrentRecord();
  if (!record) return;
  record->Set(K(E_RankDataKey::MyVipGrade), std::clamp(vipGrade, 0, GetMaxVipGrade()));
}

// Reads the medals from the event record's own inventory; no record or no entry counts as 0.
std::int64_t Event_RankUtils::GetMedalCount() {
  const EventRecord* record = GetCurrentRecord();
  if (!record) return 0;
  auto it = record->EventInventory.find(E_ItemType::Event_PrestigeClub_Medal);
  return it == record->EventInventory.end() ? 0 : it->second.ToInt64();
}

// The total of medals needed to reach a grade from 0. With costs 10, 20 and 30, grade 2 needs 30;
// a target above the last grade gives the full 60, and 0 or less gives 0.
int Event_RankUtils::GetAccumulatedTierCost(int targetGrade) {
  const std::vector<int> costs = GetTierCosts();
  const int n = std::min(targetGrade, static_cast<int>(costs.size()));
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += costs[static_cast<std::size_t>(i)];
  return sum;
}

// The cost of the next step alone, not the running total; 0 when there is no further grade.
int Event_RankUtils::GetNextTierCost() {
  const std::vector<int> costs = GetTierCosts();
  const int grade = GetMyVipGrade();
  return grade >= 0 && grade < static_cast<int>(costs.size()) ? costs[static_cast<std::size_t>(grade)] : 0;
}

// The share of the present tier that is filled. With costs 10, 20 and 30, grade 1 and 25 medals it
// is (25 - 10) / (30 - 10) = 0.75. The top grade shows as full.
float Event_RankUtils::GetCurrentTierProgress() {
  const int grade = GetMyVipGrade();
  if (grade >= GetMaxVipGrade()) return 1.f;
  const int a = GetAccumulatedTierCost(grade);
  const int b = GetAccumulatedTierCost(grade + 1);
  // A tier that costs nothing counts as full, which also avoids a division by zero.
  if (b - a <= 0) return 1.f;
  const float p = static_cast<float>(GetMedalCount() - a) / static_cast<float>(b - a);
  return std::clamp(p, 0.f, 1.f);
}

std::int64_t Event_RankUtils::GetCurrentTierProgressCount() {
  const int grade = GetMyVipGrade();
  if (grade >= GetMaxVipGrade()) return 0;
  // The same tier in medals: 15 in the example of 25 medals at grade 1. The floor of 0 covers a
  // grade set higher than the medals would pay for.
  return std::max<std::int64_t>(0, GetMedalCount() - GetAccumulatedTierCost(grade));
}

// Raises the grade as far as the medals reach and returns whether it changed. Medals are compared
// with the running totals and not spent, and the grade is never lowered here.
bool Event_RankUtils::CheckAndUpgradeVipGrade() {
  if (!GetCurrentRecord()) return false;
  const int old = GetMyVipGrade();
  const int top = GetMaxVipGrade();
  const std::int64_t medals = GetMedalCount();
  if (old >= top) return false;
  int g = old;
  while (g < top && medals >= GetAccumulatedTierCost(g + 1)) ++g;
  if (g == old) return false;
  SetMyVipGrade(g);
  try {
    UserDataSystem::Current().Save(false);
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Event_RankUtils] Save failed after VipGrade upgrade (non-critical): ") + e.what());
  }
  eng::Log::Info("[Event_RankUtils] VipGrade upgraded: {0} -> {1} (Medals: {2})", old, g, medals);
  // Starts the presentation and returns without waiting for it, so the new grade is already in
  // effect while popups are still open.
  WaitForAllPopupsClosed(old, g);
  return true;
}

void Event_RankUtils::WaitForAllPopupsClosed(int oldGrade, int) {
  // The grade is passed as a parameter and not captured: the coroutine keeps its own copy of a
  // parameter, while captures belong to the lambda object, which is gone before the coroutine
  // resumes.
  [](int grade) -> eng::Task<void> {
    try {
      co_await PresentGradeUp(grade);
    } catch (const eng::OperationCanceled&) {
      throw;
    } catch (...) {
      // Nobody awaits this task, so a failure is logged here. Cancellation is passed on without a
      // log entry.
      eng::LogFailure("[Event_RankUtils] Grade-up presentation failed: ");
    }
  }(oldGrade)
                       .Forget();
}

// Pays out the ended cycle once: the flag is lowered before the grants, so a second call finds
// nothing to claim and returns an empty list.
std::vector<GameData::RewardData> Event_RankUtils::ClaimPreviousCycleReward() {
  EventRecord* record = GetCurrentRecord();
  if (!record || !CanClaimPreviousCycleReward()) {
    eng::Log::Warning("[Event_RankUtils] No previous cycle reward to claim");
    return {};
  }
  // The rewards first (a missing row fails before anything changes), then the result is cleared
  // and the grants follow, saved together with the file.
  const std::vector<GameData::RewardData> rewards = GetRankRewards(GetPreviousCycleData().rank, 0);
  record->Set(K(E_RankDataKey::PreviousCycleRewardAvailable), false);
  record->Set(K(E_RankDataKey::PreviousCycleRank), 0);
  record->Set(K(E_RankDataKey::PreviousCycleScore), 0);
  record->Set(K(E_RankDataKey::PreviousCycleEndDate), std::string());
  record->Set(K(E_RankDataKey::PreviousCycleRankList), std::string());
  UserDataSystem& uds = UserDataSystem::Current();
  for (const GameData::RewardData& reward : rewards) uds.AddItem(reward);
  try {
    uds.Save(true);
  } catch (const std::exception& e) {
    // After a failed save the grants and the cleared result stay in memory, and the caller still
    // gets the rewards to show.
    eng::Log::Error(std::string("[Event_RankUtils] Failed to save after claiming previous cycle reward: ") + e.what());
  }
  eng::Log::Info("[Event_RankUtils] Previous cycle reward claimed and data cleared");
  return rewards;
}

// ---- The reward track

const Event_RankUtils::Track::RowList& Event_RankUtils::Rows() {
  // Stands in for a table that is not loaded, so a reference can be returned in either case; it is
  // static because it has to outlive the call.
  static const Track::RowList empty;
  const auto& rows = GameData::RankEventData::RankEventDataList;
  return rows ? *rows : empty;
}

float Event_RankUtils::GrowthFactor() {
  // A missing config value gives a growth rate of 0.
  return GameData::ConfigHelper::TryGetValueAsFloat(GameData::ConfigKey::Event_Rank_Reward_Growth_Rate, 0.f);
}

std::string Event_RankUtils::RewardIdxKey() { return K(E_RankDataKey::RewardIdx); }

// Returns 0 when no event is active, with the error logged, so 0 alone does not prove that a track
// is running.
int Event_RankUtils::GetRewardIndex() {
  const std::string key = TrackKey("Cannot get reward index: no active event");
  if (key.empty()) return 0;
  return Track::GetRewardIndex(EventHelper::GetEventRecord(key), RewardIdxKey(), DebugPrefix);
}

void Event_RankUtils::SetRewardIndex(int newRewardIdx) {
  const std::string key = TrackKey("Cannot set reward index: no active event");
  if (key.empty()) return;
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) {
    eng::Log::Error(std::string("[") + DebugPrefix + "] Event record not found");
    return;
  }
  Track::SetRewardIndex(record, RewardIdxKey(), newRewardIdx, DebugPrefix);
}

std::shared_ptr<GameData::RewardData> Event_RankUtils::GetRewardData() {
  return GetRewardDataAtIndex(GetRewardIndex());
}

// This and the track methods below supply the current table, event key and growth rate, and Track
// does the calculation. The forms without an index use the stored reward index. With no active
// event there is no row, so the result is null.
std::shared_ptr<GameData::RewardData> Event_RankUtils::GetRewardDataAtIndex(int targetRewardIdx) {
  const std::string key = TrackKey("Cannot get reward data: no active event");
  if (key.empty()) return nullptr;
  return Track::GetRewardDataAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

int Event_RankUtils::GetNeedCount() { return GetNeedCountAtIndex(GetRewardIndex()); }

int Event_RankUtils::GetNeedCountAtIndex(int targetRewardIdx) {
  const std::string key = TrackKey("Cannot get need count: no active event");
  if (key.empty()) return 0;
  // The key is tested first so that Track is never asked about an empty event.
  return Track::GetNeedCountAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

LargeNumber Event_RankUtils::GetAccumulatedNeedCount() { return GetAccumulatedNeedCountAtIndex(GetRewardIndex()); }

LargeNumber Event_RankUtils::GetAccumulatedNeedCountAtIndex(int targetRewardIdx) {
  const std::string key = TrackKey("Cannot get accumulated need count: no active event");
  if (key.empty()) return LargeNumber::Zero();
  return Track::GetAccumulatedNeedCountAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

LargeNumber Event_RankUtils::GetCurrentProgress(const LargeNumber& totalItemCount) {
  return GetCurrentProgressAtIndex(totalItemCount, GetRewardIndex());
}

LargeNumber Event_RankUtils::GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int targetRewardIdx) {
  const std::string key = TrackKey("Cannot get progress: no active event");
  // No active event reads as no progress, in the same way as the need counts above fall back to 0.
  if (key.empty()) return LargeNumber::Zero();
  return Track::GetCurrentProgressAtIndex(Rows(), key, totalItemCount, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

namespace {

// The current key and cycle item when the check may pay; empty otherwise (logged as the rules say).
std::string PayableKey(E_ItemType& item) {
  const std::string key = TrackKey("Cannot check reward: no active event");
  if (key.empty() || !EventHelper::IsEventActive(key)) return {};
  item = Event_RankUtils::GetCurrentItemType();
  if (item == E_ItemType::None) {
    eng::Log::Error(std::string("[") + Event_RankUtils::DebugPrefix + "] Cannot get item type for event: " + key);
    return {};
  }
  return key;
}

}  // namespace

// A look at what the present item count has earned: Track gets the reward index as a plain number
// and no record, unlike in CheckAndCollectRewards.
std::vector<Event_RankUtils::RewardStageData> Event_RankUtils::CheckRewardsWithoutSave() {
  E_ItemType item = E_ItemType::None;
  const std::string key = PayableKey(item);
  if (key.empty()) return {};
  const LargeNumber total = UserDataSystem::Current().GetItemCount(item);
  return Track::CheckRewardsWithoutSave(Rows(), key, total, GetRewardIndex(), GrowthFactor(), DebugPrefix);
}

std::vector<Event_RankUtils::RewardStageData> Event_RankUtils::CheckAndCollectRewards() {
  E_ItemType item = E_ItemType::None;
  const std::string key = PayableKey(item);
  if (key.empty()) return {};
  const LargeNumber total = UserDataSystem::Current().GetItemCount(item);
  // Here Track also gets the record and the key of the reward index, so it can store the new
  // position along with the collected stages.
  return Track::CheckAndCollectRewards(Rows(), key, total, EventHelper::GetEventRecord(key), RewardIdxKey(),
                                       GetRewardIndex(), GrowthFactor(), DebugPrefix);
}
