/*
 * Keeps the roster of bots in the player's save record and hands copies of them to callers. Two
 * structures describe it: the map in the save record, which holds the bots, and an id cache in the
 * engine's state, which gives random draws and the round-robin walk an index. Code that adds or
 * removes bots must change both, and the coroutines that draw or add bots await initialisation
 * before they touch either. Lookups by id change the stored bot in memory, and those changes reach
 * storage with a later save.
 */
#include "game/raids/BotHelper.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/storage/Crypto.h"
#include "game/core/Const.h"
#include "game/core/NamesList.h"
#include "game/core/StableStringHash.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// Stamps, ids and the cleanup cutoff use the device clock; the avatar rotation uses TimeSystem's
// clock instead.
eng::DateTime DeviceUtcNow() { return eng::DateTime::UtcNowFromSystem(); }

// The upper bound is exclusive, so the result is a valid index. The size must be above zero, which
// callers ensure by testing for an empty container first.
int RandomIndex(std::size_t size) { return eng::Random::Range(0, static_cast<int>(size)); }

}  // namespace

// ---- State ------------------------------------------------------------------------------------

eng::DateTime BotHelper::BaseDate() { return eng::DateTime(2025, 1, 1, 0, 0, 0); }

// The state is a service of the running engine, so a new engine starts with an empty cache and no
// targets.
BotHelper::State& BotHelper::GetState() { return eng::Engine::Get().Service<State>(); }

// Returns the live map inside the save record, so edits made through the reference are stored by
// the next save.
std::map<std::string, BotUserData>& BotHelper::GetBotDatabase() {
  return UserDataSystem::Current().GetUD().BotDatabase;
}

bool BotHelper::IsInitialized() { return GetState().isInitialized; }

void BotHelper::SaveDatabase() {
  try {
    // A failed save is logged and swallowed, so callers carry on with the roster in memory.
    UserDataSystem::Current().Save(false);
  } catch (...) {
    eng::LogFailure("[BotHelper] Failed to save bot database: ");
  }
}

eng::Task<void> BotHelper::EnsureInitialized() {
  if (!IsInitialized()) co_await Initialize();
}

// ---- Names and ids ----------------------------------------------------------------------------

std::string BotHelper::GenerateUserTag(bool randomLocale) { return Const::GenerateUserTag(randomLocale); }

// Draws up to 100 tags until one is not in the given set, which the caller must keep up to date
// with the names it has already taken.
std::string BotHelper::GenerateUniqueUserTag(const std::set<std::string>& usedNicknames) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag = GenerateUserTag(true);
    if (!usedNicknames.contains(tag)) return tag;
  }
  // A drawn country with the clock's last hex digits, unchecked.
  const std::string tag = GenerateUserTag(true);
  // The text between "#" and "_": for a tag starting "#KR_", find gives 3 and substr(1, 2) gives
  // "KR".
  const std::string country = tag.substr(1, tag.find('_') - 1);
  const std::string hex = fmt::format("{:X}", DeviceUtcNow().Ticks());
  // The size test keeps the start offset from wrapping below zero when there are fewer than six
  // digits.
  return "#" + country + "_" + hex.substr(hex.size() > 6 ? hex.size() - 6 : 0);
}

std::string BotHelper::GenerateId(const std::string& nickname) {
  if (nickname.empty()) {
    return "bot_" + eng::Crypto::NewGuid().ToString('N');
  }
  // The unsigned cast prints a negative hash as its 32-bit pattern, -1 as FFFFFFFF, and not with a
  // minus sign.
  const auto hash = static_cast<std::uint32_t>(StableStringHash(nickname));
  return fmt::format("bot_{:08X}_{:04d}", hash, DeviceUtcNow().Ticks() % 10000);
}

// Returns a copy of the cached names, so the caller may use up its own list without emptying the
// cache.
eng::Task<std::vector<std::string>> BotHelper::LoadNameList() {
  State& state = GetState();
  if (state.nameListLoaded && state.nameListCache) co_return *state.nameListCache;
  try {
    eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
    auto resource = co_await assets.LoadAssetAsync<eng::TextAsset>("Texts/NameList");
    NamesList list = nlohmann::json::parse(resource->text).get<NamesList>();
    state.nameListCache = std::move(list.names);
    state.nameListLoaded = true;
    eng::Log::Info("[BotHelper] Loaded {0} names", state.nameListCache->size());
  } catch (const eng::OperationCanceled&) {
    // Cancellation leaves nothing cached, so a later call loads the list again.
    throw;
  } catch (...) {
    eng::LogFailure("[BotHelper] Failed to load NameList: ");
    // A failure is cached as an empty list: the load is not tried again in this engine, and names
    // become player tags.
    state.nameListCache = std::vector<std::string>{};
    state.nameListLoaded = true;
  }
  co_return *state.nameListCache;
}

// Picks names that differ from those in the roster and from each other, first from a mix of list
// names and tags, then from tags alone. A negative or zero count gives an empty result.
eng::Task<std::vector<std::string>> BotHelper::GenerateManyNicknames(int count) {
  std::vector<std::string> result;
  std::vector<std::string> pool = co_await LoadNameList();
  std::set<std::string> used;
  for (const auto& [id, bot] : GetBotDatabase()) used.insert(bot.Nickname);
  const auto wanted = static_cast<std::size_t>(std::max(count, 0));
  // The cap of three rounds per name, 450 for 150 names, ends the loop even when many list names
  // are already taken.
  for (int round = 0; result.size() < wanted && round < 3 * count; ++round) {
    std::string candidate;
    if (eng::Random::Value() < 0.3f || pool.empty()) {
      candidate = GenerateUniqueUserTag(used);
    } else {
      const auto index = static_cast<std::size_t>(RandomIndex(pool.size()));
      // The name leaves the pool whether or not it is accepted, so the same entry cannot be drawn
      // twice.
      candidate = std::move(pool[index]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (used.contains(candidate)) continue;
    used.insert(candidate);
    result.push_back(std::move(candidate));
  }
  // Fills what the capped rounds left open, so the result reaches the wanted size.
  while (result.size() < wanted) {
    std::string tag = GenerateUniqueUserTag(used);
    used.insert(tag);
    result.push_back(std::move(tag));
  }
  co_return result;
}

// ---- Avatars ----------------------------------------------------------------------------------

int BotHelper::GetAvatarChangeCycleDays(const std::string& nickname) {
  if (nickname.empty()) return 7;
  const std::int64_t hash = StableStringHash(nickname);
  // The remainder is 0..26, so the cycle is 4..30 days. A hash of -30 gives 30 % 27 = 3, hence 7
  // days. Taking the absolute value in 64 bits also covers the lowest 32-bit hash, which has no
  // positive 32-bit counterpart.
  return static_cast<int>(std::llabs(hash) % 27) + MIN_AVATAR_CHANGE_DAYS;
}

// Computes the avatar from the name and the date alone, so the same bot shows the same avatar all
// through a period without anything being stored.
int BotHelper::CalculateAvatar(const std::string& nickname) {
  if (nickname.empty()) return 1;
  const int cycle = GetAvatarChangeCycleDays(nickname);
  const int days = (TimeSystem::GetCurTime() - BaseDate()).Days();
  // Whole periods since the base date: with a 7-day cycle, day 20 is in period 2 and day 21 starts
  // period 3.
  const int period = days / cycle;
  // Unsigned arithmetic wraps on overflow, where signed arithmetic would be undefined; the sum is
  // then read back as a signed 32-bit value.
  const std::uint32_t s =
      static_cast<std::uint32_t>(period) + 31u * static_cast<std::uint32_t>(StableStringHash(nickname)) + 16337u;
  const std::int64_t value = static_cast<std::int32_t>(s);
  // Maps the value to 1..20: 40 gives 1, 41 gives 2 and 59 gives 20.
  return static_cast<int>(std::llabs(value) % 20) + 1;
}

// Changes only the bot in memory; saving is left to the caller.
bool BotHelper::UpdateBotAvatar(BotUserData* bot) {
  if (!bot || bot->Nickname.empty()) return false;
  const int avatar = CalculateAvatar(bot->Nickname);
  if (avatar == bot->AvatarIdx) return false;
  bot->AvatarIdx = avatar;
  return true;
}

// ---- Initialisation ---------------------------------------------------------------------------

BotUserData BotHelper::MakeBot(const std::string& nickname) {
  return BotUserData(GenerateId(nickname), nickname, CalculateAvatar(nickname), false);
}

eng::Task<void> BotHelper::Initialize() {
  State& state = GetState();
  if (state.isInitialized) co_return;
  {
    // The block releases the lock before the name load below is awaited.
    std::lock_guard guard(state.lock);
    if (state.isInitialized) co_return;
    state.botIdCache.clear();
  }
  auto& database = GetBotDatabase();
  if (!database.empty()) {
    {
      std::lock_guard guard(state.lock);
      for (const auto& [id, bot] : database) state.botIdCache.push_back(id);
      // Set before the archenemies are topped up, so the roster already counts as ready at that
      // point.
      state.isInitialized = true;
    }
    EnsureArchenemiesExist();
    eng::Log::Info("[BotHelper] Loaded {0} bots from database", database.size());
    co_return;
  }
  eng::Log::Info("[BotHelper] Initializing bot database with {0} bots...", INITIAL_BOT_COUNT);
  const std::vector<std::string> nicknames = co_await GenerateManyNicknames(INITIAL_BOT_COUNT);
  {
    std::lock_guard guard(state.lock);
    if (state.isInitialized) co_return;  // another flow finished while the names loaded
    for (const std::string& nickname : nicknames) {
      BotUserData bot = MakeBot(nickname);
      // The map is keyed by id, so a repeated id would replace the earlier bot; rebuilding the
      // cache from the map keeps the two equal.
      database[bot.Id] = bot;
    }
    // The cache follows the map's order, the order a reload sees.
    state.botIdCache.clear();
    for (const auto& [id, bot] : database) state.botIdCache.push_back(id);
    state.isInitialized = true;
  }
  // Runs after the lock is released and needs the filled map to choose from.
  AssignArchenemies(ARCHENEMY_COUNT);
  SaveDatabase();
  eng::Log::Info("[BotHelper] Bot database initialized with {0} bots ({1} archenemies)", database.size(),
                 ARCHENEMY_COUNT);
}

void BotHelper::EnsureArchenemiesExist() {
  const auto& database = GetBotDatabase();
  const int count = static_cast<int>(
      std::count_if(database.begin(), database.end(), [](const auto& entry) { return entry.second.IsArchenemy; }));
  if (count >= ARCHENEMY_COUNT) return;
  eng::Log::Info("[BotHelper] Assigning {0} new archenemies (current: {1})", ARCHENEMY_COUNT - count, count);
  // Only the shortfall is assigned: with 7 archenemies stored, 3 more are drawn.
  AssignArchenemies(ARCHENEMY_COUNT - count);
}

void BotHelper::AssignArchenemies(int count) {
  // Pointers into a std::map stay valid as long as their entries are not erased, and nothing is
  // erased here.
  std::vector<BotUserData*> candidates;
  for (auto& [id, bot] : GetBotDatabase())
    if (!bot.IsArchenemy) candidates.push_back(&bot);
  if (candidates.empty()) {
    eng::Log::Warning("[BotHelper] No non-archenemy bots available to assign");
    return;
  }
  // A Fisher-Yates shuffle from the end: with three candidates i takes 2, then 1, and j is drawn
  // from 0..i. One candidate needs no swap.
  for (std::size_t i = candidates.size(); i-- > 1;) {
    const int j = eng::Random::Range(0, static_cast<int>(i) + 1);
    std::swap(candidates[i], candidates[static_cast<std::size_t>(j)]);
  }
  // With fewer candidates than asked for, all of them are taken; a negative count takes none.
  const std::size_t n = std::min(candidates.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < n; ++i) {
    candidates[i]->IsArchenemy = true;
    eng::Log::Info("[BotHelper] Assigned archenemy: " + candidates[i]->Nickname);
  }
  SaveDatabase();
}

// ---- Handing out bots -------------------------------------------------------------------------

std::optional<BotUserData> BotHelper::GetBotById(const std::string& botId) {
  if (botId.empty()) return std::nullopt;
  auto& database = GetBotDatabase();
  auto it = database.find(botId);
  if (it == database.end()) {
    eng::Log::Warning("[BotHelper] Bot not found: " + botId);
    return std::nullopt;
  }
  // Refresh and stamp go to the stored bot before the copy is returned. Later changes to the copy
  // do not reach the roster.
  UpdateBotAvatar(&it->second);
  it->second.LastUsedAt = DeviceUtcNow();
  return it->second;
}

// Keeps the order of the ids and skips those not found, so the result can be shorter than the
// input.
std::vector<BotUserData> BotHelper::GetBotsByIds(const std::vector<std::string>& ids) {
  std::vector<BotUserData> result;
  for (const std::string& id : ids)
    if (auto bot = GetBotById(id)) result.push_back(std::move(*bot));
  return result;
}

// Both callers hold the state lock, so this must not take it: std::mutex cannot be locked twice by
// one thread.
std::optional<BotUserData> BotHelper::BotAtCacheIndex(std::size_t index) {
  const State& state = GetState();
  return index < state.botIdCache.size() ? GetBotById(state.botIdCache[index]) : std::nullopt;
}

eng::Task<std::optional<BotUserData>> BotHelper::GetRandomBot() {
  co_await EnsureInitialized();
  State& state = GetState();
  std::lock_guard guard(state.lock);
  if (state.botIdCache.empty()) {
    eng::Log::Error("[BotHelper] Bot database is empty!");
    co_return std::nullopt;
  }
  co_return BotAtCacheIndex(static_cast<std::size_t>(RandomIndex(state.botIdCache.size())));
}

eng::Task<std::vector<BotUserData>> BotHelper::GetBots(int count) {
  co_await EnsureInitialized();
  State& state = GetState();
  std::vector<BotUserData> result;
  std::lock_guard guard(state.lock);
  if (state.botIdCache.empty()) {
    eng::Log::Error("[BotHelper] Bot database is empty!");
    co_return result;
  }
  const int size = static_cast<int>(state.botIdCache.size());
  // Capping at the roster size keeps one call from handing out the same cache entry twice.
  const int picks = std::min(std::max(count, 0), size);
  for (int i = 0; i < picks; ++i) {
    if (state.nextBotIndex < 0 || state.nextBotIndex >= size) state.nextBotIndex = 0;
    const auto index = static_cast<std::size_t>(state.nextBotIndex);
    // The cursor wraps: with 150 bots and the cursor at 148, four picks give 148, 149, 0 and 1,
    // and the next call starts at 2.
    state.nextBotIndex = (state.nextBotIndex + 1) % size;
    if (auto bot = BotAtCacheIndex(index)) result.push_back(std::move(*bot));
  }
  co_return result;
}

// Searches the whole map and returns a copy, without refreshing the avatar or stamping the use as
// GetBotById does.
std::optional<BotUserData> BotHelper::FindBotByNickname(const std::string& nickname) {
  if (nickname.empty()) return std::nullopt;
  for (const auto& [id, bot] : GetBotDatabase())
    if (bot.Nickname == nickname) return bot;
  return std::nullopt;
}

eng::Task<BotUserData> BotHelper::CreateBot(std::string nickname) {
  // Must come before the insert: Initialize takes a non-empty map for a saved roster and would
  // then skip creating the initial bots.
  co_await EnsureInitialized();
  if (nickname.empty()) {
    std::vector<std::string> names = co_await GenerateManyNicknames(1);
    nickname = names.empty() ? GenerateUserTag(true) : names.front();
  }
  // No await lies between this test and the insert, so no other flow on the main thread can add
  // the same nickname in between.
  if (auto existing = FindBotByNickname(nickname)) {
    eng::Log::Warning("[BotHelper] Bot with nickname '" + nickname + "' already exists");
    co_return *existing;
  }
  BotUserData bot = MakeBot(nickname);
  GetBotDatabase()[bot.Id] = bot;
  {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    // Appended at the end, so the round-robin walk meets the new bot last until the next load
    // rebuilds the cache in id order.
    state.botIdCache.push_back(bot.Id);
  }
  SaveDatabase();
  eng::Log::Info("[BotHelper] Created bot: " + nickname + " (" + bot.Id + ")");
  co_return bot;
}

eng::Task<std::vector<BotUserData>> BotHelper::CreateBots(int count) {
  co_await EnsureInitialized();
  // The names are awaited before the lock is taken. They already exclude the roster's nicknames,
  // so no lookup is made per bot.
  const std::vector<std::string> nicknames = co_await GenerateManyNicknames(count);
  std::vector<BotUserData> result;
  {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    auto& database = GetBotDatabase();
    for (const std::string& nickname : nicknames) {
      BotUserData bot = MakeBot(nickname);
      database[bot.Id] = bot;
      state.botIdCache.push_back(bot.Id);
      result.push_back(std::move(bot));
    }
  }
  // One save covers the whole batch.
  SaveDatabase();
  eng::Log::Info("[BotHelper] Created {0} bots", result.size());
  co_return result;
}

eng::Task<std::optional<BotUserData>> BotHelper::GetArchenemyBot() {
  co_await EnsureInitialized();
  std::vector<BotUserData*> archenemies;
  for (auto& [id, bot] : GetBotDatabase())
    if (bot.IsArchenemy) archenemies.push_back(&bot);
  if (archenemies.empty()) {
    eng::Log::Warning("[BotHelper] No archenemies found, returning random bot");
    co_return co_await GetRandomBot();
  }
  // The other draws go to the full roster, which includes the archenemies: with 10 among 150 bots
  // they come up in about 0.8 + 0.2 * 10 / 150, or 81 % of calls.
  if (eng::Random::Value() <= ARCHENEMY_SHARE) {
    BotUserData* bot = archenemies[static_cast<std::size_t>(RandomIndex(archenemies.size()))];
    // This path bypasses GetBotById, so it stamps the use itself.
    bot->LastUsedAt = DeviceUtcNow();
    SaveDatabase();
    co_return *bot;
  }
  co_return co_await GetRandomBot();
}

std::vector<BotUserData> BotHelper::GetArchenemies() {
  std::vector<BotUserData> result;
  for (const auto& [id, bot] : GetBotDatabase())
    if (bot.IsArchenemy) result.push_back(bot);
  return result;
}

// The lookup goes through GetBotById, so merely asking counts as a use and postpones the bot's
// cleanup. An empty or unknown id gives false.
bool BotHelper::IsArchenemy(const std::string& botId) {
  auto bot = GetBotById(botId);
  return bot && bot->IsArchenemy;
}

int BotHelper::GetDatabaseSize() { return static_cast<int>(GetBotDatabase().size()); }

void BotHelper::CleanupDatabase(int daysToKeep) {
  const eng::DateTime cutoff = DeviceUtcNow().AddDays(-daysToKeep);
  auto& database = GetBotDatabase();
  // Ids are collected first because erasing from the map inside the range loop would invalidate
  // its iterator.
  std::vector<std::string> old;
  for (const auto& [id, bot] : database)
    if (bot.LastUsedAt < cutoff) old.push_back(id);
  State& state = GetState();
  for (const std::string& id : old) {
    database.erase(id);
    std::lock_guard guard(state.lock);
    std::erase(state.botIdCache, id);
    // Keeps the cursor inside the shrunken cache; an emptied cache resets it to 0.
    if (state.nextBotIndex >= static_cast<int>(state.botIdCache.size())) state.nextBotIndex = 0;
  }
  if (old.empty()) return;
  SaveDatabase();
  eng::Log::Info("[BotHelper] Cleaned up {0} old bots", old.size());
}

// ---- Current targets --------------------------------------------------------------------------

void BotHelper::SetAttackBot(const std::string& botId) { GetState().currentAttackBotId = botId; }
// The setters store the id unchecked, and only in the engine's state, not in the save record.
void BotHelper::SetStealBot(const std::string& botId) { GetState().currentStealBotId = botId; }
void BotHelper::SetTransitionBot(const std::string& botId) { GetState().currentTransitionBotId = botId; }
void BotHelper::SetCurrentTargetBot(const std::string& botId) { GetState().currentTargetBotId = botId; }
// The bot is looked up anew on each call, so one removed since it was set gives none with a
// warning, and a target never set gives none silently. Each successful call also counts as a use.
std::optional<BotUserData> BotHelper::GetAttackBot() { return GetBotById(GetState().currentAttackBotId); }
std::optional<BotUserData> BotHelper::GetStealBot() { return GetBotById(GetState().currentStealBotId); }
std::optional<BotUserData> BotHelper::GetTransitionBot() { return GetBotById(GetState().currentTransitionBotId); }
std::optional<BotUserData> BotHelper::GetCurrentTargetBot() { return GetBotById(GetState().currentTargetBotId); }
const std::string& BotHelper::GetCurrentTargetBotId() { return GetState().currentTargetBotId; }
// Tests only that an id is set; GetCurrentTargetBot can still return none if that bot has left the
// roster.
bool BotHelper::HasCurrentTargetBot() { return !GetState().currentTargetBotId.empty(); }
// A reference into the live state: assigning through it changes the target just as the setter
// does.
std::string& BotHelper::currentAttackBotId() { return GetState().currentAttackBotId; }
std::string& BotHelper::currentStealBotId() { return GetState().currentStealBotId; }
