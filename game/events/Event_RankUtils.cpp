/*
 * Keeps the rank race: a list of the player and simulated bots, stored as JSON in the event's
 * record and ranked by score. Reads go through LoadRankList, which sorts and caps the list, and
 * changes go back through SaveRankList. The player's score is copied from the event inventory,
 * while bots advance in random steps, either on demand in UpdateRanking or in bulk for time spent
 * away. A bot's temperament and pace derive from its nickname, so they need no storage and stay
 * the same between runs. The event's lock keeps UpdateRanking from writing into a flow that is
 * between its own read and store.
 */
#include "game/events/Event_RankUtils.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/time/NumberFormat.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/core/StableStringHash.h"
#include "game/core/SubtractiveRandom.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/events/EventHelper.h"
#include "game/raids/BotHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// Highest score first. The sort is stable, so entries with equal scores keep their stored order
// and ranks do not flicker between loads.
void SortByScore(std::vector<RankUser>& users) {
  std::stable_sort(users.begin(), users.end(), [](const RankUser& a, const RankUser& b) { return a.Score > b.Score; });
}

std::string K(E_RankDataKey key) { return Event_RankUtils::Key(key); }

// The entries a stored list may hold: the player and every bot that can join.
constexpr std::size_t kMaxEntries = Event_RankUtils::MAX_TOTAL_BOTS + 1;

// A list read from outside keeps one player entry and at most 35 entries (the lowest bots go).
void CapEntries(std::vector<RankUser>& users) {
  bool seenMe = false;
  std::size_t extraMe = 0;
  std::erase_if(users, [&](const RankUser& u) {
    if (!u.IsMe) return false;
    // Marks the player as seen and returns false, which keeps this first entry; later player
    // entries are erased.
    if (!seenMe) return !(seenMe = true);
    ++extraMe;
    return true;
  });
  std::size_t dropped = 0;
  // Needs the list sorted with at most one player entry: the search from the back then finds the
  // lowest bot, and a list over the limit is sure to contain one.
  while (users.size() > kMaxEntries) {
    auto last = std::find_if(users.rbegin(), users.rend(), [](const RankUser& u) { return !u.IsMe; });
    // A reverse iterator's base() points one element past it, so stepping on first gives the
    // forward iterator of the very element found.
    users.erase(std::next(last).base());
    ++dropped;
  }
  if (extraMe > 0 || dropped > 0)
    eng::Log::Warning("[Event_RankUtils] Rank list had {0} extra player entries and {1} entries over {2}; dropped",
                      extraMe, dropped, kMaxEntries);
}

}  // namespace

// The enumerator's text is the key under which the value is stored, so renaming an enumerator
// would leave existing saved values unread.
std::string Event_RankUtils::Key(E_RankDataKey key) { return std::string(EnumToString(key)); }

std::string Event_RankUtils::GetCurrentEventKey() {
  IEventService* events = IEventService::Current();
  std::string key = events ? events->GetCurrentEventKey(E_EventType::Event_Rank, true) : std::string();
  if (key.empty()) eng::Log::Warning("[Event_RankUtils] No active Event_Rank found");
  return key;
}

// The result points to a stored record and may be null. Code that suspends has to look the record
// up again, as RunBulkSteps does.
EventRecord* Event_RankUtils::GetCurrentRecord() {
  const std::string key = GetCurrentEventKey();
  return key.empty() ? nullptr : EventHelper::GetEventRecord(key);
}

E_ItemType Event_RankUtils::GetCurrentItemType() {
  const std::string key = GetCurrentEventKey();
  if (key.empty()) return E_ItemType::None;
  const EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) return E_ItemType::None;
  // Each cycle's item is an enumerator named after the event key and an index: key "Event_Rank"
  // with index 2 looks for "Event_Rank_2". A record without an index uses 1, and a name that
  // matches no enumerator gives None.
  const std::string name = key + "_" + std::to_string(record->Get<int>(K(E_RankDataKey::CurrentItemIndex), 1));
  const std::optional<E_ItemType> item = EnumTryParse<E_ItemType>(name);
  if (!item) {
    eng::Log::Error("[Event_RankUtils] Failed to parse item type: " + name);
    return E_ItemType::None;
  }
  return *item;
}

bool Event_RankUtils::CanClaimPreviousCycleReward() {
  const EventRecord* record = GetCurrentRecord();
  return record && record->Get<bool>(K(E_RankDataKey::PreviousCycleRewardAvailable), false);
}

// More than a read: it first copies the player's score into the stored list, then loads that list,
// then may renew bot avatars and store it again. The load must follow the sync, or it would return
// the old score.
std::vector<RankUser> Event_RankUtils::GetRankList(bool forceAvatarUpdate) {
  EventRecord* record = GetCurrentRecord();
  if (!record) return {};
  SyncMyScoreFromInventory();
  std::vector<RankUser> users = LoadRankList(*record);
  if (UpdateBotAvatars(*record, users, forceAvatarUpdate)) SaveRankList(*record, users);
  return users;
}

// An empty result can mean no stored list or one that could not be read. Sorting and capping
// affect the returned copy; the stored text changes when a caller saves.
std::vector<RankUser> Event_RankUtils::LoadRankList(const EventRecord& record) {
  const std::string text = record.Get(K(E_RankDataKey::RankList), "");
  if (text.empty()) return {};
  std::vector<RankUser> users;
  try {
    users = RankUser::FromJson(text);
    // Inside the try block on purpose: a failure here discards the whole list, the same as
    // unreadable JSON.
    for (RankUser& u : users) u.SyncFromBotDatabase();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Event_RankUtils] Failed to load rank list: ") + e.what());
    return {};
  }
  // Sorted before capping, because the cap removes bots from the low end.
  SortByScore(users);
  CapEntries(users);
  return users;
}

// Recomputes bot avatars when forced, when a bot has avatar 0, or when the last stamp is at least
// an hour old. Returns whether the list changed; saving it is left to the caller.
bool Event_RankUtils::UpdateBotAvatars(EventRecord& record, std::vector<RankUser>& list, bool forceUpdate) {
  if (list.empty()) return false;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const bool missing =
      std::any_of(list.begin(), list.end(), [](const RankUser& u) { return !u.IsMe && u.AvatarIdx == 0; });
  if (!missing && !forceUpdate) {
    const std::string last = record.Get(K(E_RankDataKey::LastAvatarUpdateTime), "");
    if (!last.empty()) {
      try {
        if ((now - eng::DateTime::Parse(last)).TotalHours() < 1.0) return false;
      } catch (const std::exception& e) {
        // An unreadable stamp is treated like an old one: control falls through to the refresh.
        eng::Log::Warning(std::string("[Event_RankUtils] Failed to parse LastAvatarUpdateTime: ") + e.what());
      }
    }
  }
  bool changed = false;
  for (RankUser& u : list) {
    if (u.IsMe) continue;
    const int avatar = BotHelper::CalculateAvatar(u.Nickname);
    if (u.AvatarIdx != avatar) {
      u.AvatarIdx = avatar;
      changed = true;
    }
  }
  // An unforced pass that changes nothing leaves the old stamp in place, so the next call computes
  // the avatars again.
  if (forceUpdate || changed) record.Set(K(E_RankDataKey::LastAvatarUpdateTime), now.ToRoundTripString());
  return changed;
}

// Returns a copy, so changing it does not touch the stored list. Empty when there is no event or
// the list has no player entry.
std::optional<RankUser> Event_RankUtils::GetMe() {
  const std::vector<RankUser> list = GetRankList(false);
  auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
  return me == list.end() ? std::nullopt : std::optional<RankUser>(*me);
}

// Ranks count from 1, so the third entry gives 3; -1 means the player is not in the list.
int Event_RankUtils::GetMyRank() {
  const std::vector<RankUser> list = GetRankList(false);
  auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
  return me == list.end() ? -1 : static_cast<int>(me - list.begin()) + 1;
}

// The first match wins, so of two entries sharing a name the higher one decides the rank.
int Event_RankUtils::GetRankByNickname(const std::string& nickname, bool isPrevious) {
  if (nickname.empty()) return -1;
  const std::vector<RankUser> list = isPrevious ? GetPreviousCycleRankList() : GetRankList(false);
  auto it = std::find_if(list.begin(), list.end(), [&](const RankUser& u) { return u.Nickname == nickname; });
  return it == list.end() ? -1 : static_cast<int>(it - list.begin()) + 1;
}

int Event_RankUtils::GetRankOfUser(const RankUser* user, bool isPrevious) {
  return user ? GetRankByNickname(user->Nickname, isPrevious) : -1;
}

// Reads the inventory directly, so it is current even before the list has been synced. The
// overload below reads the score held in a given list, which can lag behind.
std::int64_t Event_RankUtils::GetMyScore() {
  const EventRecord* record = GetCurrentRecord();
  const E_ItemType item = GetCurrentItemType();
  if (!record || item == E_ItemType::None) return 0;
  auto it = record->EventInventory.find(item);
  return it == record->EventInventory.end() ? 0 : it->second.ToInt64();
}

std::int64_t Event_RankUtils::GetMyScore(const std::vector<RankUser>& list) {
  auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
  return me == list.end() ? 0 : me->Score;
}

// Zero stands for no event, no date, an unreadable date or a reset already due; the result is not
// negative.
eng::TimeSpan Event_RankUtils::GetTimeUntilNextReset() {
  const EventRecord* record = GetCurrentRecord();
  if (!record) return eng::TimeSpan();
  const std::string next = record->Get(K(E_RankDataKey::NextResetDate), "");
  if (next.empty()) return eng::TimeSpan();
  const std::optional<eng::DateTime> date = eng::DateTime::TryParse(next);
  if (!date) return eng::TimeSpan();
  const eng::TimeSpan left = *date - TimeSystem::GetCurTime();
  return left.Ticks() > 0 ? left : eng::TimeSpan();
}

int Event_RankUtils::GetCurrentCycle() {
  const EventRecord* record = GetCurrentRecord();
  return record ? record->Get<int>(K(E_RankDataKey::CurrentCycle), 0) : 0;
}

// Ignores its argument and changes nothing: SyncMyScoreFromInventory overwrites the list's score
// with the item count.
void Event_RankUtils::UpdateMyScore(std::int64_t) {
  eng::Log::Warning(
      "[Event_RankUtils] UpdateMyScore is deprecated. Score is now automatically synced from event items.");
}

void Event_RankUtils::AddToMyScore(std::int64_t) {
  eng::Log::Warning(
      "[Event_RankUtils] AddToMyScore is deprecated. Score is now automatically synced from event items.");
}

int Event_RankUtils::GetAvatarIndexFromNickname(const std::string& nickname) {
  return BotHelper::CalculateAvatar(nickname);
}

std::string Event_RankUtils::GenerateUserTag(bool randomLocale) { return BotHelper::GenerateUserTag(randomLocale); }

// Taken from the event record, not from the live account, so the bots' difficulty follows the
// grade stored there.
int Event_RankUtils::GetMyVipGrade() {
  const EventRecord* record = GetCurrentRecord();
  return record ? record->Get<int>(K(E_RankDataKey::MyVipGrade), 0) : 0;
}

void Event_RankUtils::SyncMyScoreFromInventory() {
  EventRecord* record = GetCurrentRecord();
  const E_ItemType item = GetCurrentItemType();
  if (!record || item == E_ItemType::None) return;
  auto it = record->EventInventory.find(item);
  const std::int64_t score = it == record->EventInventory.end() ? 0 : it->second.ToInt64();
  std::vector<RankUser> users = LoadRankList(*record);
  auto me = std::find_if(users.begin(), users.end(), [](const RankUser& u) { return u.IsMe; });
  // A list without the player stays as it is; this method does not add an entry.
  if (me == users.end()) return;
  const UserDataSystem* uds = UserDataSystem::TryCurrent();
  // Without loaded user data the entry keeps its avatar instead of falling back to a default.
  const int avatar = uds && uds->userData ? uds->userData->AvatarIdx : me->AvatarIdx;
  // Nothing changed, so the cost of sorting and writing the JSON is spared; GetRankList comes
  // through here on each call.
  if (me->Score == score && me->AvatarIdx == avatar) return;
  me->Score = score;
  me->AvatarIdx = avatar;
  SortByScore(users);
  SaveRankList(*record, users);
}

// Updates the record in memory only. Writing user data out is a separate step, which UpdateRanking
// takes with Save.
void Event_RankUtils::SaveRankList(EventRecord& eventRecord, const std::vector<RankUser>& rankList) {
  eventRecord.Set(K(E_RankDataKey::RankList), RankUser::ToJson(rankList));
}

// ---- Bot simulation

namespace {

// The pace base (the fastest bot's ceiling) by the difficulty's largest gain.
double PaceBase(std::int32_t scoreGainMax) {
  // The cases are the ScoreGainMax values of the three rows in GetDifficultySettings. Changing one
  // there without changing it here would move that grade to the default pace.
  switch (scoreGainMax) {
    case 80:
      return 1200.0;
    case 120:
      return 2600.0;
    case 200:
      return 8000.0;
    default:
      return 2600.0;
  }
}

// 48 hours times the upper end of PaceFactor (1.2) times the aggressive growth factor (1.4), or
// 80.64. Dividing by it means the fastest aggressive bot gains just about the pace base in 48
// hours: 2600 / 80.64 is 32.24 an hour, and 32.24 * 48 * 1.2 * 1.4 is 2600 again.
constexpr double kPaceDivisor = 48.0 * 1.2 * 1.4;

// The target with the pace factor already known.
std::int64_t TargetScore(Event_RankUtils::BotGrowthType type, std::int64_t score, double pace, std::int64_t myScore,
                         const Event_RankUtils::DifficultySettings& d, double elapsedHours) {
  using T = Event_RankUtils::BotGrowthType;
  // The float literals are widened deliberately late: 1.4f is not exactly 1.4, and the results
  // below are truncated, so plain double literals could shift a target by one.
  const double gf = type == T::Aggressive ? static_cast<double>(1.4f)
                    : type == T::Passive  ? static_cast<double>(0.7f)
                                          : 1.0;
  const double hourly = PaceBase(d.ScoreGainMax) / kPaceDivisor;
  const double t = gf * (pace * (hourly * elapsedHours)) + static_cast<double>(score);
  const auto ceiling = static_cast<std::int64_t>(gf * (pace * (hourly * 48.0)));
  const auto cap = static_cast<std::int64_t>(d.MaxScoreCapMultiplier * static_cast<float>(myScore));
  // Growth is limited by the 48-hour ceiling, and a share of the player's score can lift the
  // target, again no higher than the ceiling. A normal bot with pace 1.0, base 2600 and score 500
  // after 10 hours has t = 822 and ceiling 1547. A cap of 600 leaves 822, a cap of 1400 raises the
  // target to 1400, and a cap of 5000 gives 1547.
  return std::max(std::min(static_cast<std::int64_t>(t), ceiling), std::min(cap, ceiling));
}

}  // namespace

Event_RankUtils::DifficultySettings Event_RankUtils::GetDifficultySettings(int vipGrade) {
  // Grades outside 0 to 2 take the nearest row, so -1 plays as 0 and 5 plays as 2; the default
  // branch is therefore grade 2.
  const int g = std::clamp(vipGrade, 0, 2);
  switch (g) {
    case 0:
      return {0.12f, 0.3f, 25, 80, 0.8f, 0.55f};
    case 1:
      return {0.2f, 0.5f, 50, 120, 0.88f, 0.7f};
    default:
      return {0.28f, 0.75f, 83, 200, 0.95f, 0.8f};
  }
}

Event_RankUtils::BotGrowthType Event_RankUtils::GetBotGrowthType(const RankUser& user) {
  const std::int32_t hash = StableStringHash(user.Nickname);
  // The remainder is taken before the absolute value, which keeps abs away from the smallest
  // 32-bit integer, whose absolute value does not fit. The result, 0 to 99, splits into 0-34
  // aggressive, 35-74 normal, 75-94 passive and 95-99 inactive.
  const int r = std::abs(hash % 100);
  if (r < 35) return BotGrowthType::Aggressive;
  if (r < 75) return BotGrowthType::Normal;
  if (r > 94) return BotGrowthType::Inactive;
  return BotGrowthType::Passive;
}

// The chance that a bot scores in one step. It is highest near the player's score and falls with
// the distance, so the race stays close around the player. Bots behind the player get an extra
// push that grows with the gap.
double Event_RankUtils::ChangeProb(BotGrowthType type, const RankUser& user, std::int64_t myScore,
                                   const DifficultySettings& d, SubtractiveRandom& random) {
  if (type == BotGrowthType::Inactive) return 0.0;
  // A flat chance while the player has no points, since the distance below is relative to the
  // player's score. This return takes no random number.
  if (myScore == 0) return 0.15;
  const double s = static_cast<double>(user.Score);
  const double my = static_cast<double>(myScore);
  const double ratio = std::fabs(s - my) / std::max(my, 1.0);
  // For a bot at 600 and a player at 1000 the ratio is 0.4 and the base 0.68. Being behind by 0.4
  // with an overtake chance of 0.2 adds 0.16, giving 0.84. From a ratio of 1 upwards the base
  // rests on its floor of 0.2.
  double base = std::max(0.2, 1.0 - 0.8 * ratio);
  if (user.Score < myScore) {
    const double behind = std::min(1.0, (my - s) / std::max(my, 1.0));
    base = std::min(1.0, base + behind * static_cast<double>(d.BaseOvertakeChance) * 2.0);
  }
  const double mult = type == BotGrowthType::Aggressive ? 1.5 : type == BotGrowthType::Passive ? 0.5 : 1.0;
  // Varies the chance by up to a fifth either way, then caps it at 1.
  return std::min(1.0, base * mult * (0.8 + 0.4 * random.NextDouble()));
}

std::int64_t Event_RankUtils::ScoreIncrease(BotGrowthType type, const RankUser& user, std::int64_t myScore,
                                            const DifficultySettings& d, double elapsedHours, int vipGrade,
                                            SubtractiveRandom& random) {
  if (type == BotGrowthType::Inactive) return 0;
  // The upper bound is exclusive, so the added 1 lets the largest gain occur.
  const std::int32_t g = random.Next(d.ScoreGainMin, d.ScoreGainMax + 1);
  const float gm = type == BotGrowthType::Aggressive ? 1.3f : type == BotGrowthType::Passive ? 0.7f : 1.0f;
  auto inc = static_cast<std::int32_t>(gm * static_cast<float>(g));
  if (user.Score < myScore) {
    // Catch-up is half a percent of the gap times the multiplier: a gap of 10000 gives 50 before
    // the multiplier. It stops at twice the largest gain, 240 when that is 120, so a huge lead is
    // not closed in one step.
    auto c = static_cast<std::int64_t>(static_cast<float>(myScore - user.Score) * 0.005f * d.CatchUpMultiplier);
    c = std::min<std::int64_t>(c, 2 * static_cast<std::int64_t>(d.ScoreGainMax));
    const auto sum = static_cast<std::int32_t>(inc + c);
    // The grade factor applies only to bots behind the player; a negative grade leaves the sum
    // unchanged.
    const float vm = vipGrade < 0 ? 1.0f : vipGrade == 0 ? 0.8f : vipGrade == 1 ? 1.2f : 1.8f;
    inc = static_cast<std::int32_t>(vm * static_cast<float>(sum));
  } else if (user.Score > myScore) {
    inc = static_cast<std::int32_t>(d.HighScoreSlowdown * static_cast<float>(inc));
  }
  // Adds 5 points per elapsed hour, after the slowdown and grade factors, so those do not scale
  // it.
  const auto total = static_cast<std::int32_t>(inc + static_cast<std::int32_t>(elapsedHours * 5.0));
  const float r = static_cast<float>(random.NextDouble()) * 0.3f + 0.85f;
  const auto res = static_cast<std::int32_t>(r * static_cast<float>(total));
  // A gain of 100 after 10 hours totals 150, and the random factor of 0.85 to 1.15 turns that into
  // roughly 127 to 172. A scoring step is worth at least 10, though the target in SimulateBot can
  // still cut it.
  return std::max<std::int64_t>(10, res);
}

// This and the next method work out the bot's type on each call. SimulateBot uses the inner
// versions instead, to hash the nickname once for all its steps.
double Event_RankUtils::CalculateChangeProb(const RankUser& user, std::int64_t myScore, const DifficultySettings& d,
                                            SubtractiveRandom& random) {
  return ChangeProb(GetBotGrowthType(user), user, myScore, d, random);
}

std::int64_t Event_RankUtils::CalculateScoreIncrease(const RankUser& user, std::int64_t myScore,
                                                     const DifficultySettings& d, double elapsedHours, int vipGrade,
                                                     SubtractiveRandom& random) {
  return ScoreIncrease(GetBotGrowthType(user), user, myScore, d, elapsedHours, vipGrade, random);
}

// A fresh generator seeded with the nickname's hash gives the same first draw each time, so a bot
// keeps its pace, from 0.8 to just under 1.2, without it being stored.
double Event_RankUtils::PaceFactor(const std::string& nickname) {
  SubtractiveRandom pace(StableStringHash(nickname));
  return 0.8 + 0.4 * pace.NextDouble();
}

std::int64_t Event_RankUtils::CalculateBotTargetScore(const RankUser& user, std::int64_t myScore,
                                                      const DifficultySettings& d, double elapsedHours) {
  return TargetScore(GetBotGrowthType(user), user.Score, PaceFactor(user.Nickname), myScore, d, elapsedHours);
}

// Each step draws a chance, rolls against it and, on success, adds a gain limited by the target.
// The shared generator advances by a different amount for skipped and scoring steps, so reordering
// the calls changes the outcome for the same seed.
void Event_RankUtils::SimulateBot(RankUser& bot, std::int64_t myScore, const DifficultySettings& d, double elapsedHours,
                                  int vipGrade, int steps, SubtractiveRandom& random) {
  const BotGrowthType type = GetBotGrowthType(bot);
  const double pace = PaceFactor(bot.Nickname);
  for (int i = 0; i < steps; ++i) {
    const double p = ChangeProb(type, bot, myScore, d, random);
    if (random.NextDouble() > p) continue;
    const std::int64_t inc = ScoreIncrease(type, bot, myScore, d, elapsedHours, vipGrade, random);
    const std::int64_t target = TargetScore(type, bot.Score, pace, myScore, d, elapsedHours);
    // The outer max keeps a score from falling. From 500 with a gain of 150, a target of 600 gives
    // 600, while a target of 450 leaves 500.
    bot.Score = std::max(bot.Score, std::min(bot.Score + inc, target));
  }
}

// Changes the scores in the given list only: it neither sorts nor stores. It does nothing without
// a player entry, since the player's score steers the bots.
void Event_RankUtils::SimulateBotSteps(std::vector<RankUser>& users, int steps, double elapsedHours, int vipGrade,
                                       SubtractiveRandom& random) {
  auto me = std::find_if(users.begin(), users.end(), [](const RankUser& u) { return u.IsMe; });
  if (me == users.end() || users.size() < 2 || steps <= 0) return;
  const std::int64_t myScore = me->Score;
  const DifficultySettings d = GetDifficultySettings(vipGrade);
  for (RankUser& bot : users)
    if (!bot.IsMe) SimulateBot(bot, myScore, d, elapsedHours, vipGrade, steps, random);
}

void Event_RankUtils::UpdateRanking() {
  EventRecord* record = GetCurrentRecord();
  if (!record) return;
  // A flow between its read and its store would overwrite this update: skip the turn.
  eng::AsyncLock& lock = LockOf(fmt::format("{0}_v{1}", record->EventId, record->EventVersion));
  if (!lock.TryWait()) return;
  // Releases the lock on each of the returns below.
  auto held = lock.HoldUntilExit();
  // Runs before the load so that the bots react to the player's present item count.
  SyncMyScoreFromInventory();
  std::vector<RankUser> users = LoadRankList(*record);
  auto me = std::find_if(users.begin(), users.end(), [](const RankUser& u) { return u.IsMe; });
  if (users.size() < 2 || me == users.end()) return;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const std::string last = record->Get(K(E_RankDataKey::LastUpdateTime), "");
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  // The first call only starts the clock: bots begin to move at a later call, once a minute has
  // passed.
  if (last.empty()) {
    record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
    if (uds) uds->Save(false);
    return;
  }
  const double minutes = (now - eng::DateTime::Parse(last)).TotalMinutes();
  // The stamp is left alone here, so short gaps add up: calls at 40 and 80 seconds after the stamp
  // skip the first and simulate 1.33 minutes at the second.
  if (minutes < 1) return;
  const std::int64_t myScore = me->Score;
  const int grade = GetMyVipGrade();
  const DifficultySettings d = GetDifficultySettings(grade);
  SubtractiveRandom random(StepSeed());
  const std::string resetText = record->Get(K(E_RankDataKey::LastResetDate), "");
  // Without a reset date the cycle counts as just begun, so elapsed is 0 and the time-based part
  // of the gain vanishes.
  const eng::DateTime reset = resetText.empty() ? now : eng::DateTime::Parse(resetText);
  const double elapsed = (now - reset).TotalHours();
  // Two steps per minute, between 1 and 10: 3.4 minutes give 6 steps, and 5 minutes or more give
  // 10. Longer absences are the business of the bulk run.
  const int steps = std::max(1, std::min(static_cast<int>(minutes * 2), 10));
  for (RankUser& bot : users)
    if (!bot.IsMe) SimulateBot(bot, myScore, d, elapsed, grade, steps, random);
  SortByScore(users);
  SaveRankList(*record, users);
  record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
  if (uds) uds->Save(false);
  eng::Log::Info("[Event_RankUtils] Ranking updated: {0} minutes elapsed, {1} cycles processed",
                 eng::FormatNumber(minutes, "F1"), steps);
}

// Passes the record's identifier, not the reference, because the record may move or vanish while
// the bulk run is suspended.
eng::Task<void> Event_RankUtils::ProcessOfflineScoreUpdates(EventRecord& record, double offlineHours) {
  return RunBulkSteps(fmt::format("{0}_v{1}", record.EventId, record.EventVersion), offlineHours, true);
}

eng::Task<void> Event_RankUtils::ProcessOfflineScoreUpdatesUntilDate(EventRecord& record, double hoursUntilTarget) {
  return RunBulkSteps(fmt::format("{0}_v{1}", record.EventId, record.EventVersion), hoursUntilTarget, false);
}

// The identifier is taken by value so that the coroutine's frame owns it; a reference to the
// caller's temporary would dangle after the first suspension.
eng::Task<void> Event_RankUtils::RunBulkSteps(std::string fullEventId, double hours, bool logRun) {
  auto find = [&fullEventId]() -> EventRecord* {
    UserDataSystem* uds = UserDataSystem::TryCurrent();
    if (!uds || !uds->userData) return nullptr;
    auto it = uds->userData->EventRecordMap.find(fullEventId);
    return it == uds->userData->EventRecordMap.end() ? nullptr : &it->second;
  };
  EventRecord* record = find();
  if (!record) co_return;
  std::vector<RankUser> users = LoadRankList(*record);
  auto me = std::find_if(users.begin(), users.end(), [](const RankUser& u) { return u.IsMe; });
  if (users.size() < 2 || me == users.end()) co_return;
  const std::int64_t myScore = me->Score;
  const int grade = record->Get<int>(K(E_RankDataKey::MyVipGrade), 0);
  const DifficultySettings d = GetDifficultySettings(grade);
  // The fraction is dropped and the total limited, so a long absence costs a bounded amount of
  // work. Zero or negative hours end the run below without touching the record.
  const int steps = std::min(static_cast<int>(hours * BULK_STEPS_PER_HOUR), MAX_BULK_STEPS);
  if (steps <= 0) co_return;
  SubtractiveRandom random(StepSeed());
  int processed = 0;
  for (RankUser& bot : users) {
    if (bot.IsMe) continue;
    SimulateBot(bot, myScore, d, hours, grade, steps, random);
    // Gives the frame back after every tenth bot: 34 bots pause three times, after 10, 20 and 30.
    if (++processed % 10 == 0) co_await eng::NextFrame();
  }
  // The user data may have been replaced during the pauses, so the earlier pointer is not reused.
  // If the record is gone, the simulated scores are dropped.
  record = find();
  if (!record) co_return;
  SortByScore(users);
  SaveRankList(*record, users);
  if (logRun)
    eng::Log::Info("[Event_RankUtils] Offline: Simulated {0} score updates over {1} hours", steps,
                   eng::FormatNumber(hours, "F2"));
}

std::int32_t Event_RankUtils::StepSeed() {
  // The remainder lies between 0 and 2147483646, so the cast to 32 bits loses nothing.
  return static_cast<std::int32_t>(TimeSystem::GetCurTime().Ticks() % 2147483647);
}
