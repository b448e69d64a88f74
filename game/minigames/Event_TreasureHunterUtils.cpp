/*
 * Keeps the treasure hunter's progress in one event record: two counts and a text holding the
 * whole round. All three are reached through Record, which gives null unless the mini-game slot's
 * current event is this one; reads then fall back to zero or nothing, and writes are dropped. A
 * write sets the record's value first and saves the user data after it. Edits of the round load
 * the text, change the parsed copy and store all of it again. Paying a round looks up its reward
 * before the count moves.
 */
#include "game/minigames/Event_TreasureHunterUtils.h"

#include "engine/core/Log.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace {

// Logged when the slot does hold this event but no record exists for it, which is a different case
// from the wrong event being current.
constexpr const char* kRecordNotFound = "[Event_TreasureHunterUtils] Event record not found";

// Differs from SaveWithFile only in the flag handed to Save: the counts and the clearing of a
// round go this way, a stored round goes the other. With no current user data system nothing is
// saved and the value stays in the record alone.
void SaveWithoutFile() {
  if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(false);
}
void SaveWithFile() {
  if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(true);
}

// A missing member reads as 0, like the struct's default, but a member of another type throws,
// which makes LoadRoundData give up the whole round. A value written as 2.0 also throws, since
// JSON parsing makes it a floating-point number.
int IntMember(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end()) return 0;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("\"") + name + "\" is not a whole number");
  return it->get<int>();
}

// Checks types only and leaves ranges to FromJson. A missing list reads as empty, while a single
// entry of the wrong type rejects the whole text.
std::vector<int> IntList(const nlohmann::json& j, const char* name) {
  std::vector<int> out;
  auto it = j.find(name);
  if (it == j.end()) return out;
  if (!it->is_array()) throw std::invalid_argument(std::string("\"") + name + "\" is not a list");
  for (const auto& v : *it) {
    if (!v.is_number_integer())
      throw std::invalid_argument(std::string("\"") + name + "\" holds an entry that is not a whole number");
    out.push_back(v.get<int>());
  }
  return out;
}

bool InBoard(int cell) { return cell >= 0 && cell < Event_TreasureHunterUtils::GRID_CELLS; }

}  // namespace

// The slot may be empty or hold another mini-game; both count as false, so the row is tested
// before its key is compared.
bool Event_TreasureHunterUtils::HasCurrentRow() {
  const auto row = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  return row && row->event_key == EVENT_KEY;
}

// The gate for every read and write of the record here. A null wrongEvent keeps a mismatch quiet,
// which suits reads that may run while another event is current; the flag does the same for a
// missing record.
EventRecord* Event_TreasureHunterUtils::Record(const char* wrongEvent, bool logMissingRecord) {
  if (!HasCurrentRow()) {
    if (wrongEvent) eng::Log::Error(wrongEvent);
    return nullptr;
  }
  EventRecord* record = EventHelper::GetEventRecord(EVENT_KEY);
  if (!record && logMissingRecord) eng::Log::Error(kRecordNotFound);
  return record;
}

// ---- Counts

int Event_TreasureHunterUtils::GetCollectedRewardCount() {
  EventRecord* record = Record("[Event_TreasureHunterUtils] Current event is not TreasureHunter", true);
  return record ? record->Get<int>(CollectedRewardCountKey(), 0) : 0;
}

// Stores the count as given, without a range check. The old value is read before Set because the
// log line needs both.
void Event_TreasureHunterUtils::SetCollectedRewardCount(int count) {
  EventRecord* record =
      Record("[Event_TreasureHunterUtils] Cannot set collected reward count: event is not TreasureHunter", true);
  if (!record) return;
  const int old = record->Get<int>(CollectedRewardCountKey(), 0);
  record->Set(CollectedRewardCountKey(), count);
  SaveWithoutFile();
  eng::Log::Info("[{0}] SetCollectedRewardCount executed! {1} -> {2}", DebugPrefix, old, count);
}

// With no record the read gives 0 and the write is then refused, so no stray 1 is stored.
void Event_TreasureHunterUtils::IncrementCollectedRewardCount() {
  SetCollectedRewardCount(GetCollectedRewardCount() + 1);
}

// Resets only the paid rounds; the found count and the saved round are cleared by their own
// methods.
void Event_TreasureHunterUtils::NextCycle() {
  SetCollectedRewardCount(0);
  eng::Log::Info("[Event_TreasureHunterUtils] NextCycle executed! Reward count reset to 0");
}

// Quiet on purpose of its arguments: without the event or its record the answer is simply 0, so
// IsRoundComplete is false then.
int Event_TreasureHunterUtils::GetFoundTreasureCount() {
  EventRecord* record = Record(nullptr, false);
  return record ? record->Get<int>(FoundTreasureCountKey(), 0) : 0;
}

void Event_TreasureHunterUtils::SetFoundTreasureCount(int count) {
  EventRecord* record =
      Record("[Event_TreasureHunterUtils] Cannot set found treasure count: event is not TreasureHunter", true);
  if (!record) return;
  record->Set(FoundTreasureCountKey(), count);
  SaveWithoutFile();
  eng::Log::Info("[{0}] SetFoundTreasureCount executed! {1}", DebugPrefix, count);
}

void Event_TreasureHunterUtils::IncrementFoundTreasureCount() { SetFoundTreasureCount(GetFoundTreasureCount() + 1); }
void Event_TreasureHunterUtils::ResetFoundTreasureCount() { SetFoundTreasureCount(0); }
bool Event_TreasureHunterUtils::IsRoundComplete() { return GetFoundTreasureCount() >= TreasuresPerRound; }
// The bonus is not counted here: with three rounds per cycle this turns true at a count of 3,
// though there are four rewards.
bool Event_TreasureHunterUtils::IsAllRoundsComplete() { return GetCollectedRewardCount() >= RoundsPerCycle; }

bool Event_TreasureHunterUtils::IsTreasureHunterEventActive() {
  return HasCurrentRow() && EventHelper::IsEventActive(EVENT_KEY);
}

// Asks about the event key alone and not about the slot, so the two collecting methods test
// HasCurrentRow first.
bool Event_TreasureHunterUtils::CanCollectRewards() {
  return EventHelper::IsEventActive(EVENT_KEY) || EventHelper::IsEventInGracePeriod(EVENT_KEY);
}

// ---- Rewards

Event_TreasureHunterUtils::RewardPtr Event_TreasureHunterUtils::GetRewardData(int rewardIdx) {
  // Indices 0 to 2 are the rounds and 3 is the bonus. The fixed limit holds even if the configured
  // list is longer.
  if (rewardIdx < 0 || rewardIdx > 3) {
    eng::Log::Error("[Event_TreasureHunterUtils] Invalid reward index: {0}", rewardIdx);
    return nullptr;
  }
  const std::vector<int> list =
      GameData::ConfigHelper::TryGetValueAsListInt(GameData::ConfigKey::Event_TreasureHunter_Rewards);
  if (list.empty()) {
    eng::Log::Error("[Event_TreasureHunterUtils] Reward list is empty");
    return nullptr;
  }
  // A wrong length is only a warning, so the entries that exist still pay. With three ids, indices
  // 0 to 2 work and the bonus at 3 fails the next check.
  if (list.size() != static_cast<size_t>(TotalRewards))
    eng::Log::Warning("[Event_TreasureHunterUtils] Reward list has {0} rewards, expected {1}", list.size(),
                      TotalRewards);
  if (static_cast<size_t>(rewardIdx) >= list.size()) {
    eng::Log::Error("[Event_TreasureHunterUtils] Reward index {0} out of range", rewardIdx);
    return nullptr;
  }
  const int id = list[static_cast<size_t>(rewardIdx)];
  // The table may be absent, the id unknown or its entry null; all three end in the error below,
  // which names the id and not the position.
  if (const auto& map = GameData::RewardData::RewardDataMap.Get()) {
    auto it = map->find(id);
    if (it != map->end() && it->second) return it->second;
  }
  eng::Log::Error("[Event_TreasureHunterUtils] Reward data not found for index: {0}", id);
  return nullptr;
}

// Takes the reward at the current count, then advances it. A count of 2 pays index 2 and becomes
// 3, which makes IsAllRoundsComplete true.
Event_TreasureHunterUtils::RewardPtr Event_TreasureHunterUtils::CollectRoundReward() {
  if (!HasCurrentRow()) {
    eng::Log::Error("[Event_TreasureHunterUtils] Cannot collect reward: event is not TreasureHunter");
    return nullptr;
  }
  if (!CanCollectRewards()) {
    eng::Log::Warning("[Event_TreasureHunterUtils] Event is not active. Cannot collect reward.");
    return nullptr;
  }
  const int idx = GetCollectedRewardCount();
  RewardPtr reward = GetRewardData(idx);
  // Leaving before the increment keeps the count in place when the reward can't be found, so the
  // same round can be collected later.
  if (!reward) {
    eng::Log::Error("[Event_TreasureHunterUtils] Cannot get reward data");
    return nullptr;
  }
  IncrementCollectedRewardCount();
  eng::Log::Info("[{0}] Round reward collected! Reward #{1}: {2} x{3}", DebugPrefix, idx, EnumToString(reward->type),
                 reward->amount);
  return reward;
}

// Leaves the collected count alone, so nothing here prevents a second call from returning the
// bonus again; the cycle moves on only through NextCycle.
Event_TreasureHunterUtils::RewardPtr Event_TreasureHunterUtils::CollectBonusReward() {
  if (!HasCurrentRow()) {
    eng::Log::Error("[Event_TreasureHunterUtils] Cannot collect bonus: event is not TreasureHunter");
    return nullptr;
  }
  if (!CanCollectRewards()) {
    eng::Log::Warning("[Event_TreasureHunterUtils] Event is not active. Cannot collect bonus.");
    return nullptr;
  }
  RewardPtr reward = GetBonusRewardData();
  if (!reward) {
    eng::Log::Error("[Event_TreasureHunterUtils] Cannot get bonus reward data");
    return nullptr;
  }
  eng::Log::Info("[{0}] Bonus reward collected! Reward: {1} x{2}", DebugPrefix, EnumToString(reward->type),
                 reward->amount);
  return reward;
}

// ---- Saved round

std::string Event_TreasureHunterUtils::ToJson(const RoundSaveData& data) {
  // The ordered type keeps members in the order they are added, so equal rounds give equal text.
  nlohmann::ordered_json j;
  j["treasures"] = nlohmann::ordered_json::array();
  for (const TreasureSaveData& t : data.treasures)
    j["treasures"].push_back({{"positionX", t.positionX},
                              {"positionY", t.positionY},
                              {"sizeX", t.sizeX},
                              {"sizeY", t.sizeY},
                              {"originalSizeX", t.originalSizeX},
                              {"originalSizeY", t.originalSizeY},
                              {"spriteIndex", t.spriteIndex},
                              {"occupiedBlockIndices", t.occupiedBlockIndices},
                              {"isFound", t.isFound},
                              {"standIndex", t.standIndex}});
  j["destroyedBlockIndices"] = data.destroyedBlockIndices;
  return j.dump();
}

Event_TreasureHunterUtils::RoundSaveData Event_TreasureHunterUtils::FromJson(const std::string& text) {
  // With exceptions turned off, a syntax error yields a discarded value, which is turned into the
  // same exception type as the other format errors.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) throw std::invalid_argument("the text is not JSON");
  if (!j.is_object()) throw std::invalid_argument("the text is not a JSON object");
  RoundSaveData data;
  // Remembers the cells already kept, so {5, 5, 40} loads as {5}: the repeat and the cell past 35
  // are each skipped with a warning.
  std::set<int> seen;
  for (int cell : IntList(j, "destroyedBlockIndices")) {
    if (!InBoard(cell) || !seen.insert(cell).second) {
      eng::Log::Warning("[Event_TreasureHunterUtils] Skipped broken cell {0} of the saved round", cell);
      continue;
    }
    data.destroyedBlockIndices.push_back(cell);
  }
  auto treasures = j.find("treasures");
  if (treasures != j.end() && !treasures->is_array()) throw std::invalid_argument("\"treasures\" is not a list");
  // Cells of the treasures kept so far. It is shared across the loop so that two treasures can't
  // claim one cell.
  std::set<int> covered;
  if (treasures != j.end())
    for (const auto& t : *treasures) {
      if (!t.is_object()) throw std::invalid_argument("a treasure is not a JSON object");
      TreasureSaveData s;
      // All members are read before any range is tested, so a wrong type throws even in a treasure
      // that would have been skipped.
      s.positionX = IntMember(t, "positionX");
      s.positionY = IntMember(t, "positionY");
      s.sizeX = IntMember(t, "sizeX");
      s.sizeY = IntMember(t, "sizeY");
      s.originalSizeX = IntMember(t, "originalSizeX");
      s.originalSizeY = IntMember(t, "originalSizeY");
      s.spriteIndex = IntMember(t, "spriteIndex");
      s.occupiedBlockIndices = IntList(t, "occupiedBlockIndices");
      s.standIndex = IntMember(t, "standIndex");
      if (auto f = t.find("isFound"); f != t.end()) {
        if (!f->is_boolean()) throw std::invalid_argument("\"isFound\" is not true or false");
        s.isFound = f->get<bool>();
      }
      // Counts from the treasures kept, so a skipped entry does not advance the number in the log.
      const size_t number = data.treasures.size() + 1;
      if (data.treasures.size() >= static_cast<size_t>(TreasuresPerRound)) {
        eng::Log::Warning("[Event_TreasureHunterUtils] Skipped treasure {0} of the saved round: more than {1}", number,
                          TreasuresPerRound);
        continue;
      }
      if (s.standIndex < 0 || s.standIndex >= STAND_COUNT) {
        eng::Log::Warning("[Event_TreasureHunterUtils] Skipped treasure {0} of the saved round: stand {1}", number,
                          s.standIndex);
        continue;
      }
      // The order of the tests matters little, but all must pass: at least one cell, each on the
      // board and unclaimed, none twice. {4, 4} fails because its set has one element against two
      // in the list; {7, 8} fails if {6, 7} was kept before it.
      const bool badCell = s.occupiedBlockIndices.empty() ||
                           std::any_of(s.occupiedBlockIndices.begin(), s.occupiedBlockIndices.end(),
                                       [&](int c) { return !InBoard(c) || covered.count(c) > 0; }) ||
                           std::set<int>(s.occupiedBlockIndices.begin(), s.occupiedBlockIndices.end()).size() !=
                               s.occupiedBlockIndices.size();
      if (badCell) {
        eng::Log::Warning(
            "[Event_TreasureHunterUtils] Skipped treasure {0} of the saved round: a cell outside the board or "
            "repeated",
            number);
        continue;
      }
      // Claimed only once the treasure is accepted, so a skipped one doesn't block its cells for
      // those after it. It must come before the move, which empties the list.
      covered.insert(s.occupiedBlockIndices.begin(), s.occupiedBlockIndices.end());
      data.treasures.push_back(std::move(s));
    }
  return data;
}

// Null stands for no event, no saved round or an unreadable one, so callers need a single test.
// The caller owns the parsed copy, and changing it has no effect until SaveRoundData.
std::unique_ptr<Event_TreasureHunterUtils::RoundSaveData> Event_TreasureHunterUtils::LoadRoundData() {
  EventRecord* record = Record(nullptr, false);
  if (!record) return nullptr;
  const std::string text = record->Get<std::string>(RoundDataKey(), "");
  if (text.empty()) return nullptr;
  try {
    auto data = std::make_unique<RoundSaveData>(FromJson(text));
    eng::Log::Info("[{0}] Round data loaded: {1} treasures, {2} destroyed blocks", DebugPrefix, data->treasures.size(),
                   data->destroyedBlockIndices.size());
    return data;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Event_TreasureHunterUtils] Failed to load round data: ") + e.what());
    return nullptr;
  }
}

// Replaces the whole stored text, so the data passed in must hold the treasures as well as the
// destroyed blocks.
void Event_TreasureHunterUtils::SaveRoundData(const RoundSaveData& data) {
  EventRecord* record = Record("[Event_TreasureHunterUtils] Cannot save round data: event is not TreasureHunter", true);
  if (!record) return;
  record->Set(RoundDataKey(), ToJson(data));
  SaveWithFile();
  eng::Log::Info("[{0}] Round data saved: {1} treasures, {2} destroyed blocks", DebugPrefix, data.treasures.size(),
                 data.destroyedBlockIndices.size());
}

// Stores an empty text, which LoadRoundData takes as no round. The found count is a separate value
// and stays as it is.
void Event_TreasureHunterUtils::ClearRoundData() {
  EventRecord* record = Record(nullptr, false);
  if (!record) return;
  record->Set(RoundDataKey(), std::string());
  SaveWithoutFile();
  eng::Log::Info("[Event_TreasureHunterUtils] Round data cleared");
}

void Event_TreasureHunterUtils::AddDestroyedBlock(int blockIndex) {
  std::unique_ptr<RoundSaveData> data = LoadRoundData();
  // If nothing could be loaded, the block goes into a new round without treasures.
  if (!data) data = std::make_unique<RoundSaveData>();
  auto& list = data->destroyedBlockIndices;
  // A block already listed returns before the save, so repeated calls neither grow the list nor
  // write again.
  if (std::find(list.begin(), list.end(), blockIndex) != list.end()) return;
  list.push_back(blockIndex);
  SaveRoundData(*data);
  eng::Log::Info("[{0}] Block {1} added to destroyed list", DebugPrefix, blockIndex);
}

std::vector<int> Event_TreasureHunterUtils::GetDestroyedBlockIndices() {
  std::unique_ptr<RoundSaveData> data = LoadRoundData();
  return data ? data->destroyedBlockIndices : std::vector<int>{};
}

// Parses the saved round on each call; to test many blocks, take GetDestroyedBlockIndices once and
// search that.
bool Event_TreasureHunterUtils::IsBlockDestroyed(int blockIndex) {
  const std::vector<int> list = GetDestroyedBlockIndices();
  return std::find(list.begin(), list.end(), blockIndex) != list.end();
}

// Keeps the treasures and their found flags. Without a saved round it writes nothing.
void Event_TreasureHunterUtils::ClearDestroyedBlocks() {
  std::unique_ptr<RoundSaveData> data = LoadRoundData();
  if (!data) return;
  data->destroyedBlockIndices.clear();
  SaveRoundData(*data);
  eng::Log::Info("[Event_TreasureHunterUtils] Destroyed blocks cleared");
}
