/*
 * Counts eggs per colour in the event record and turns full counts into rewards. AddEgg adds to a
 * colour's count; once the need is reached it pays what NextReward finds, moves the reward index
 * on by one and keeps the surplus eggs. The getters look the record up again on each call instead
 * of holding it, so they follow a record that was replaced in between. The tapped chickens live in
 * the same record as one joined text, which is split on each read and joined again on each write.
 */
#include "game/minigames/Event_EggDropUtils.h"

#include "engine/core/Log.h"
#include "game/core/ConfigKey.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/events/EventHelper.h"
#include "game/ui/PopupManager.h"

#include <algorithm>

namespace {

// The order must follow E_EggDropDataKey, and the four index names must stand exactly four places
// after the count names: IndexKey adds 4 to the colour, so Blue (1) reads its count at 1 and its
// index at 5.
constexpr const char* kKeyNames[] = {"EggCountRed",     "EggCountBlue",     "EggCountPurple",
                                     "EggCountRainbow", "RewardIdxRed",     "RewardIdxBlue",
                                     "RewardIdxPurple", "RewardIdxRainbow", "ClickedChickens"};

std::string CountKey(E_EggType t) { return kKeyNames[static_cast<int>(t)]; }
std::string IndexKey(E_EggType t) { return kKeyNames[static_cast<int>(t) + 4]; }
const std::string kClickedKey = kKeyNames[8];

// Guards the array access in CountKey and IndexKey: an enum value cast from a number outside 0 to
// 3 would read past the intended names. The getters answer 0 for such a value.
bool IsColour(E_EggType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 3; }

GameData::RewardData ZeroCoins() {
  GameData::RewardData reward;
  reward.index = 0;
  reward.type = E_ItemType::Coin_A;
  reward.amount = 0;
  return reward;
}

}  // namespace

const char* Event_EggDropUtils::KeyName(E_EggDropDataKey key) { return kKeyNames[static_cast<int>(key)]; }

const char* Event_EggDropUtils::ColourName(E_EggType eggType) {
  switch (eggType) {
    case E_EggType::Red:
      return "Red";
    case E_EggType::Blue:
      return "Blue";
    case E_EggType::Purple:
      return "Purple";
    case E_EggType::Rainbow:
      return "Rainbow";
  }
  return "Red";
}

EventRecord* Event_EggDropUtils::Record() { return EventHelper::GetEventRecord(GameData::ConfigKey::Event_EggDrop); }

// Maps an out-of-range colour to Red before AddEgg writes, so the egg goes to the red counters,
// whereas the public getters read an unknown colour as 0.
E_EggType Event_EggDropUtils::KeyColour(E_EggType eggType) {
  const int v = static_cast<int>(eggType);
  return v >= 1 && v <= 3 ? eggType : E_EggType::Red;
}

int Event_EggDropUtils::GetEggCount(E_EggType eggType) {
  EventRecord* record = Record();
  return record && IsColour(eggType) ? record->Get<int>(CountKey(eggType), 0) : 0;
}

int Event_EggDropUtils::GetRewardIndex(E_EggType eggType) {
  EventRecord* record = Record();
  return record && IsColour(eggType) ? record->Get<int>(IndexKey(eggType), 0) : 0;
}

// Rainbow has its own need and the other colours share one. The floor of 1 matters to the callers:
// with a need of 0, WillGetReward would be true for zero eggs and AddEgg would pay on a count of
// 0.
int Event_EggDropUtils::GetNeedCount(E_EggType eggType) {
  const GameData::ConfigKey key = eggType == E_EggType::Rainbow
                                      ? GameData::ConfigKey::Event_EggDrop_Need_Rainbow_Egg_Count
                                      : GameData::ConfigKey::Event_EggDrop_Need_Egg_Count;
  const int need = GameData::ConfigHelper::TryGetValueAsInt(key, 0);
  if (need < 1) {
    eng::Log::Error("[Event_EggDrop] {0} is {1}: a reward needs at least one egg, 1 is used",
                    GameData::ConfigHelper::ConvertEnumToConfigKey(key), need);
    return 1;
  }
  return need;
}

// Tests the stored count plus eggs not yet added: with 2 stored and a need of 3, a `count` of 1
// gives true. It changes nothing; AddEgg does the counting.
bool Event_EggDropUtils::WillGetReward(E_EggType eggType, int count) {
  return GetEggCount(eggType) + count >= GetNeedCount(eggType);
}

// The config key is built from ColourName, so those names must match the config's spelling. An
// unknown colour or key gives an empty list, which NextReward handles.
std::vector<int> Event_EggDropUtils::GetRewardList(E_EggType eggType) {
  GameData::ConfigKey key{};
  if (!IsColour(eggType) || !GameData::ConfigHelper::TryConvertStringToConfigKey(
                                std::string("Event_EggDrop_Rewards_") + ColourName(eggType), key))
    return {};
  return GameData::ConfigHelper::TryGetValueAsListInt(key);
}

GameData::RewardData Event_EggDropUtils::GetRewardData(E_EggType eggType) {
  bool named = true;
  return NextReward(eggType, named);
}

// The index only grows; its remainder picks the entry and its quotient the number of completed
// passes. With 3 entries and index 7, entry 1 is used after 2 passes; a growth of 0.5 gives the
// factor 0.5 * 2 + 1 = 2, so an amount of 100 becomes 200.
GameData::RewardData Event_EggDropUtils::NextReward(E_EggType eggType, bool& named) {
  named = true;
  const float growth =
      GameData::ConfigHelper::TryGetValueAsFloat(GameData::ConfigKey::Event_MiniGame_Reward_Growth_Rate, 0.f);
  const int idx = GetRewardIndex(eggType);
  const std::vector<int> list = GetRewardList(eggType);
  const int n = static_cast<int>(list.size());
  if (n == 0) {
    eng::Log::Error("[Event_EggDrop] Reward list is empty for {0}! Check Config.", ColourName(eggType));
    return ZeroCoins();
  }
  const int id = list[static_cast<size_t>(idx % n)];
  const auto& map = GameData::RewardData::RewardDataMap.Get();
  // A null map gives a default iterator, which is why `!map` is tested first below: that iterator
  // must not be compared.
  auto it = map ? map->find(id) : decltype(map->end()){};
  if (!map || it == map->end() || !it->second) {
    eng::Log::Error("[Event_EggDrop] Reward {0} of the {1} list names no RewardData row", id, ColourName(eggType));
    named = false;
    return ZeroCoins();
  }
  // Works on a copy, so the growth below doesn't change the shared row and doesn't pile up from
  // call to call.
  GameData::RewardData reward = *it->second;
  const int cycles = idx / n;
  if (cycles >= 1) {
    const float factor = growth * static_cast<float>(cycles) + 1.f;
    // The cast drops the fraction: 10 grown by 1.25 pays 12.
    reward.amount = static_cast<int>(factor * static_cast<float>(reward.amount));
  }
  return reward;
}

// Pays at most one reward per call and carries the rest: with a need of 3, a stored count of 2 and
// 2 new eggs, one reward is paid and 1 egg stays counted.
void Event_EggDropUtils::AddEgg(E_EggType eggType, int count) {
  EventRecord* record = Record();
  if (!record) {
    eng::Log::Error("[Event_EggDrop] No egg drop record: the egg is not counted");
    return;
  }
  const E_EggType keys = KeyColour(eggType);
  const int total = GetEggCount(keys) + count;
  const int need = GetNeedCount(keys);
  eng::Log::Info("[Event_EggDrop] {0} egg counted: {1}/{2}", ColourName(keys), total, need);
  if (total < need) {
    record->Set(CountKey(keys), total);
    return;
  }
  bool named = true;
  const GameData::RewardData reward = NextReward(keys, named);
  // An entry without a row pays nothing, but the index and count below still move on, so one bad
  // entry doesn't hold up the rewards after it.
  if (named) {
    eng::Log::Info("[Event_EggDrop] {0} reward paid: {1} x{2}", ColourName(keys), EnumToString(reward.type),
                   reward.amount);
    if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->AddItem(reward);
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowRewardPoup(reward);
  }
  record = Record();  // the grant may have touched the records
  if (!record) return;
  record->Set(IndexKey(keys), GetRewardIndex(keys) + 1);
  record->Set(CountKey(keys), total - need);
}

std::vector<std::string> Event_EggDropUtils::GetClickedChickens() {
  std::vector<std::string> names;
  EventRecord* record = Record();
  const std::string text = record ? record->Get<std::string>(kClickedKey, "") : std::string();
  // Without this return, an empty text would be split into one empty name and the clicked count
  // would read 1.
  if (text.empty()) return names;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

bool Event_EggDropUtils::IsChickenClicked(const std::string& chickenName) {
  const auto names = GetClickedChickens();
  return std::find(names.begin(), names.end(), chickenName) != names.end();
}

// Adding a name twice leaves the list as it was. A name must not contain a comma, since
// GetClickedChickens would read it back as two names.
void Event_EggDropUtils::AddClickedChicken(const std::string& chickenName) {
  EventRecord* record = Record();
  if (!record) return;
  std::vector<std::string> names = GetClickedChickens();
  if (std::find(names.begin(), names.end(), chickenName) != names.end()) return;
  names.push_back(chickenName);
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += ',';
    joined += names[i];
  }
  record->Set(kClickedKey, joined);
}

void Event_EggDropUtils::ResetClickedChickens() {
  if (EventRecord* record = Record()) record->Set(kClickedKey, std::string());
}

int Event_EggDropUtils::GetClickedChickenCount() { return static_cast<int>(GetClickedChickens().size()); }
