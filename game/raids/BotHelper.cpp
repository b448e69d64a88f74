#include "game/raids/BotHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Const.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

std::map<std::string, BotUserData>& Database() { return UserDataSystem::Current().GetUD().BotDatabase; }

}  // namespace

std::string BotHelper::GenerateUserTag(bool randomLocale) { return Const::GenerateUserTag(randomLocale); }

BotHelper::State& BotHelper::GetState() { return eng::Engine::Get().Service<State>(); }

bool BotHelper::IsInitialized() { return GetState().isInitialized; }

std::string& BotHelper::currentAttackBotId() { return GetState().currentAttackBotId; }
std::string& BotHelper::currentStealBotId() { return GetState().currentStealBotId; }

eng::Task<void> BotHelper::Initialize() {
  State& state = GetState();
  if (state.isInitialized) co_return;
  auto& database = Database();
  state.botIdCache.clear();
  if (!database.empty()) {
    for (const auto& [id, bot] : database) state.botIdCache.push_back(id);
    state.isInitialized = true;
    EnsureArchenemiesExist();
    eng::Log::Info("[BotHelper] Loaded {0} bots from database", database.size());
    co_return;
  }
  eng::Log::Info("[BotHelper] Initializing bot database with {0} bots...", INITIAL_BOT_COUNT);
  for (int i = 0; i < INITIAL_BOT_COUNT; ++i) {
    std::string nickname = GenerateUserTag(true);
    std::string id = "bot_" + nickname.substr(1);
    const int avatar = eng::Random::Range(1, 21);
    database[id] = BotUserData(id, std::move(nickname), avatar, false);
  }
  for (const auto& [id, bot] : database) state.botIdCache.push_back(id);
  state.isInitialized = true;
  AssignArchenemies(ARCHENEMY_COUNT);
  SaveDatabase();
  eng::Log::Info("[BotHelper] Bot database initialized with {0} bots ({1} archenemies)", database.size(),
                 ARCHENEMY_COUNT);
}

void BotHelper::EnsureArchenemiesExist() {
  const auto& database = Database();
  const int count = static_cast<int>(
      std::count_if(database.begin(), database.end(), [](const auto& entry) { return entry.second.IsArchenemy; }));
  if (count >= ARCHENEMY_COUNT) return;
  eng::Log::Info("[BotHelper] Assigning {0} new archenemies (current: {1})", ARCHENEMY_COUNT - count, count);
  AssignArchenemies(ARCHENEMY_COUNT - count);
}

void BotHelper::AssignArchenemies(int count) {
  std::vector<BotUserData*> candidates;
  for (auto& [id, bot] : Database())
    if (!bot.IsArchenemy) candidates.push_back(&bot);
  if (candidates.empty()) {
    eng::Log::Warning("[BotHelper] No non-archenemy bots available to assign");
    return;
  }
  for (size_t i = candidates.size(); i-- > 1;) {
    const int j = eng::Random::Range(0, static_cast<int>(i) + 1);
    std::swap(candidates[i], candidates[static_cast<size_t>(j)]);
  }
  const size_t n = std::min(candidates.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i) {
    candidates[i]->IsArchenemy = true;
    eng::Log::Info("[BotHelper] Assigned archenemy: " + candidates[i]->Nickname);
  }
  SaveDatabase();
}

void BotHelper::SaveDatabase() {
  try {
    UserDataSystem::Current().Save(false);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[BotHelper] Failed to save bot database: ") + e.what());
  }
}

eng::Task<std::optional<BotUserData>> BotHelper::GetRandomBot() {
  if (!IsInitialized()) co_await Initialize();
  const State& state = GetState();
  if (state.botIdCache.empty()) {
    eng::Log::Error("[BotHelper] Bot database is empty!");
    co_return std::nullopt;
  }
  const std::string& id =
      state.botIdCache[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(state.botIdCache.size())))];
  auto& database = Database();
  auto it = database.find(id);
  if (it == database.end()) {
    eng::Log::Warning("[BotHelper] Bot not found: " + id);
    co_return std::nullopt;
  }
  it->second.LastUsedAt = eng::DateTime::UtcNowFromSystem();
  co_return it->second;
}

eng::Task<std::optional<BotUserData>> BotHelper::GetArchenemyBot() {
  if (!IsInitialized()) co_await Initialize();
  std::vector<BotUserData*> archenemies;
  for (auto& [id, bot] : Database())
    if (bot.IsArchenemy) archenemies.push_back(&bot);
  if (archenemies.empty()) {
    eng::Log::Warning("[BotHelper] No archenemies found, returning random bot");
    co_return co_await GetRandomBot();
  }
  if (eng::Random::Value() <= ARCHENEMY_SHARE) {
    BotUserData* bot = archenemies[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(archenemies.size())))];
    bot->LastUsedAt = eng::DateTime::UtcNowFromSystem();
    SaveDatabase();
    co_return *bot;
  }
  co_return co_await GetRandomBot();
}
