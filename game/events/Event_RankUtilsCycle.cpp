// Event_RankUtils: the cycle (reset, start, result), the bot arrivals and the catch-up.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/NumberFormat.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/events/EventHelper.h"
#include "game/events/Event_RankUtils.h"
#include "game/raids/BotHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>

namespace {

std::string K(E_RankDataKey key) { return Event_RankUtils::Key(key); }

// The list order is the rank, highest score first. The sort is stable, so equal scores keep their
// order: a player pushed first with 0 stays ahead of bots that also have 0, and bots appended
// later land below the entries they tie with.
void SortByScore(std::vector<RankUser>& users) {
  std::stable_sort(users.begin(), users.end(), [](const RankUser& a, const RankUser& b) { return a.Score > b.Score; });
}

// The locks of the rank records' flows, by full event id, for the running engine.
struct RankRaceLocks {
  explicit RankRaceLocks(eng::Engine&) {}
  // Map nodes stay where they are when others are inserted, so a flow can keep a reference to its
  // lock across a wait while another event id gets its own entry.
  std::map<std::string, eng::AsyncLock> byRecord;
};

// The record of a full event id in the running player data, or none (it may have gone while a
// flow waited).
EventRecord* Find(const std::string& fullEventId) {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (!uds || !uds->userData) return nullptr;
  auto it = uds->userData->EventRecordMap.find(fullEventId);
  // The pointer leads into the live map, so it must not be kept over a co_await. The flows below
  // carry the full id instead and call this again after each wait.
  return it == uds->userData->EventRecordMap.end() ? nullptr : &it->second;
}

// Gives the key used both for EventRecordMap and for the locks: EventId 7 with EventVersion 3
// becomes "7_v3".
std::string FullIdOf(const EventRecord& record) { return fmt::format("{0}_v{1}", record.EventId, record.EventVersion); }

// Saves without the file; a failure is logged as `warning` + its message.
void SaveQuietly(const std::string& warning) {
  try {
    // Without a running UserDataSystem nothing is saved and nothing is logged.
    if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(false);
  } catch (const std::exception& e) {
    eng::Log::Warning(warning + e.what());
  }
}

// An empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter keeps isspace defined for bytes above 127, as in UTF-8 names.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

RankUser EntryOf(const BotUserData& bot, std::int64_t score) {
  RankUser u;
  u.BotId = bot.Id;
  u.Nickname = bot.Nickname;
  u.Score = score;
  u.AvatarIdx = bot.AvatarIdx;
  return u;
}

// A joining bot's score: 0 for the first zeroBots, else a draw in the range, held to 60 % of the
// player's score once the player has one.
std::int64_t JoinScore(int i, int zeroBots, std::pair<int, int> range, std::int64_t my) {
  if (i < zeroBots) return 0;
  // The + 1 brings the upper end of the range into the draw.
  const std::int64_t r = eng::Random::Range(range.first, range.second + 1);
  if (my <= 0) return r;
  // With the range 0 to 1500 and a player score of 1000 the ceiling is 600, so a draw of 1200
  // becomes 600 while a draw of 90 stays 90.
  return std::min(r, static_cast<std::int64_t>(static_cast<float>(my) * 0.6f));
}

// Collects the ids that a new batch is checked against, so that a bot enters the list once. The
// player's own entry is not a bot and is left out.
std::set<std::string> KnownBots(const std::vector<RankUser>& list) {
  std::set<std::string> known;
  for (const RankUser& u : list)
    if (!u.IsMe) known.insert(u.BotId);
  return known;
}

}  // namespace

eng::AsyncLock& Event_RankUtils::LockOf(const std::string& fullEventId) {
  // The index operator creates the lock on first use. CheckAndInitialize and CheckAndAddBotUsers
  // take the same lock for the same id, so a reset and an arrival cannot interleave at their
  // waits.
  return eng::Engine::Get().Service<RankRaceLocks>().byRecord[fullEventId];
}

bool Event_RankUtils::ShouldResetRanking(const EventRecord& record) {
  const std::string next = record.Get(K(E_RankDataKey::NextResetDate), "");
  // No date means that no cycle was ever started on this record.
  if (next.empty()) return true;
  try {
    return TimeSystem::GetCurTime() >= eng::DateTime::Parse(next);
  } catch (const std::exception& e) {
    eng::Log::Error("[Event_RankUtils] Failed to parse NextResetDate: " + next + ", Error: " + e.what());
    // An unreadable date also asks for a reset, which writes a new one; otherwise the record could
    // never leave this state.
    return true;
  }
}

// The time of day is dropped before the days are added, so the reset falls at RESET_HOUR whatever
// the start time: from the 10th at 15:40 with 3 days it is the 13th at RESET_HOUR.
eng::DateTime Event_RankUtils::CalculateNextResetTime(eng::DateTime fromDate, int daysToAdd) {
  return fromDate.Date().AddDays(daysToAdd).AddHours(RESET_HOUR);
}

// Both ends are included in JoinScore's draw. A grade below 1 gets the lowest range.
std::pair<int, int> Event_RankUtils::GetInitialScoreRange(int vipGrade) {
  if (vipGrade >= 2) return {0, 10000};
  if (vipGrade == 1) return {0, 1500};
  return {0, 500};
}

// Returns true only when a new cycle was started. False covers no current event, no record, and a
// cycle still running, which gets its offline catch-up instead.
eng::Task<bool> Event_RankUtils::CheckAndInitialize() {
  const std::string key = GetCurrentEventKey();
  if (key.empty()) co_return false;
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) {
    eng::Log::Warning("[Event_RankUtils] Event record not found: " + key);
    co_return false;
  }
  const std::string fullId = FullIdOf(*record);
  eng::AsyncLock& lock = LockOf(fullId);
  co_await lock.WaitAsync();
  auto held = lock.HoldUntilExit();
  // The record may have gone while this flow waited for the lock, so the earlier pointer is not
  // used again.
  record = Find(fullId);
  if (!record) co_return false;
  // Tested under the lock: a second caller that waited through a reset finds the new NextResetDate
  // here and goes to the catch-up, rather than resetting twice.
  if (!ShouldResetRanking(*record)) {
    co_await ProcessOfflineCatchup(fullId);
    co_return false;
  }
  // This must come before InitializeRanking, which overwrites the rank list and the dates that the
  // result is worked out from.
  co_await SavePreviousCycleData(fullId);
  co_await InitializeRanking(fullId);
  SaveQuietly("[Event_RankUtils] Save failed after initialization (non-critical): ");
  co_return true;
}

// Settles the ended cycle: adds the bots owed up to its planned end, updates the scores for its
// length, then stores the player's rank, score and the whole list under the PreviousCycle keys for
// a later claim.
eng::Task<void> Event_RankUtils::SavePreviousCycleData(std::string fullId) {
  EventRecord* record = Find(fullId);
  if (!record) co_return;
  const std::string nextText = record->Get(K(E_RankDataKey::NextResetDate), "");
  const std::string lastText = record->Get(K(E_RankDataKey::LastResetDate), "");
  // The first cycle on a record has no predecessor, so there is no result to keep.
  if (nextText.empty() || lastText.empty()) co_return;
  bool failed = false;
  std::string failure;
  try {
    // The end is the planned reset time and not the present, so a player who returns days late
    // gets the standing as of the end of the cycle.
    const eng::DateTime end = eng::DateTime::Parse(nextText);
    const double hours = (end - eng::DateTime::Parse(lastText)).TotalHours();
    co_await AddOwedBots(fullId, end, false);
    SyncMyScoreFromInventory();
    // The wait in AddOwedBots may have outlived the record, hence the new lookup here and again
    // after the score update.
    if ((record = Find(fullId))) co_await ProcessOfflineScoreUpdatesUntilDate(*record, hours);
    record = Find(fullId);
    if (!record) co_return;
    SyncMyScoreFromInventory();
    const std::vector<RankUser> list = LoadRankList(*record);
    auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
    if (me == list.end()) {
      eng::Log::Warning("[Event_RankUtils] Cannot find my user in rank list");
    } else if (me->Score == 0) {
      // A score of 0 counts as not taking part, so no reward is offered whatever the rank.
      eng::Log::Info("[Event_RankUtils] Previous cycle: User did not participate (score = 0)");
      record->Set(K(E_RankDataKey::PreviousCycleRewardAvailable), false);
    } else {
      // The rank is the place in the list counted from 1, so index 4 gives rank 5. This relies on
      // LoadRankList returning the highest score first.
      const int rank = static_cast<int>(me - list.begin()) + 1;
      const auto score = static_cast<std::int32_t>(static_cast<std::uint32_t>(me->Score));
      record->Set(K(E_RankDataKey::PreviousCycleRank), rank);
      record->Set(K(E_RankDataKey::PreviousCycleScore), score);
      record->Set(K(E_RankDataKey::PreviousCycleRewardAvailable), true);
      record->Set(K(E_RankDataKey::PreviousCycleEndDate), end.ToRoundTripString());
      record->Set(K(E_RankDataKey::PreviousCycleRankList), RankUser::ToJson(list));
      eng::Log::Info("[Event_RankUtils] Previous cycle saved: Rank #{0}, Score {1}, Total Users {2}, EndTime {3}", rank,
                     eng::FormatNumber(score, "N0"), list.size(), end.ToString("yyyy-MM-dd HH:mm"));
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (failed) {
    eng::Log::Error("[Event_RankUtils] Failed to save previous cycle data: " + failure);
    // A result that was only partly written must not be claimable. The exception ends here, so
    // CheckAndInitialize still goes on to start the new cycle.
    if ((record = Find(fullId))) record->Set(K(E_RankDataKey::PreviousCycleRewardAvailable), false);
  }
}

// Starts a cycle with the player at 0 and a first group of bots. The list is put together in local
// variables over the waits, and the record is written in one stretch with no wait in between.
eng::Task<void> Event_RankUtils::InitializeRanking(std::string fullId) {
  // Read once, so the reset, arrival and update times written below all start from the same
  // moment.
  const eng::DateTime now = TimeSystem::GetCurTime();
  co_await BotHelper::Initialize();
  const int n = eng::Random::Range(MIN_INITIAL_BOTS, MAX_INITIAL_BOTS + 1);
  UserData& player = UserDataSystem::Current().GetUD();
  // The generated tag goes into the player data itself and not just into this list, so later
  // cycles find it there.
  if (IsBlank(player.userName)) player.userName = BotHelper::GenerateUserTag(false);
  const std::string name = player.userName;
  EventRecord* record = Find(fullId);
  if (!record) co_return;
  const int grade = record->Get<int>(K(E_RankDataKey::MyVipGrade), 0);
  const std::pair<int, int> range = GetInitialScoreRange(grade);
  std::vector<RankUser> list;
  RankUser me;
  me.Nickname = name;
  me.IsMe = true;
  me.AvatarIdx = player.AvatarIdx;
  list.push_back(me);
  const std::vector<BotUserData> bots = co_await BotHelper::GetBots(n);
  // One or two bots start at 0 next to the player.
  const int zeroBots = eng::Random::Range(1, 3);
  for (std::size_t i = 0; i < bots.size(); ++i)
    list.push_back(EntryOf(bots[i], JoinScore(static_cast<int>(i), zeroBots, range, 0)));
  record = Find(fullId);
  if (!record) co_return;
  SortByScore(list);
  SaveRankList(*record, list);
  const eng::DateTime next = CalculateNextResetTime(now, RESET_INTERVAL_DAYS);
  // Steps through 1 to 5 and round again: a record without an index gets 1, 4 gives 5, and 5 gives
  // 1.
  const int itemIndex = record->Get<int>(K(E_RankDataKey::CurrentItemIndex), 0) % 5 + 1;
  record->Set(K(E_RankDataKey::LastResetDate), now.ToRoundTripString());
  record->Set(K(E_RankDataKey::NextResetDate), next.ToRoundTripString());
  record->Set(K(E_RankDataKey::LastUserAddTime), now.ToRoundTripString());
  record->Set(K(E_RankDataKey::CurrentCycle), record->Get<int>(K(E_RankDataKey::CurrentCycle), 0) + 1);
  record->Set(K(E_RankDataKey::TotalBotCount), n);
  record->Set(K(E_RankDataKey::CurrentItemIndex), itemIndex);
  // A new cycle starts clean: its item counts from 0 and its bots' score clock from now.
  record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
  if (const E_ItemType item = GetCurrentItemType(); item != E_ItemType::None) {
    // The stored count and the Reactive value are set together so that they agree.
    record->EventInventory[item] = LargeNumber::Zero();
    UserDataSystem::Current().Reactive.SetEventItemValue(fullId, item, LargeNumber::Zero());
  }
  eng::Log::Info(
      "[Event_RankUtils] Ranking initialized with {0} bots (VipGrade: {1}, ScoreRange: {2}~{3}, ZeroBots: {4}, "
      "ItemIndex: {5})\nFirstReset: {6}",
      n, grade, range.first, range.second, zeroBots, itemIndex, next.ToString("yyyy-MM-dd HH:mm"));
}

// Brings a running cycle up to the present after an absence. It takes no lock itself, because
// CheckAndInitialize already holds it when calling.
eng::Task<void> Event_RankUtils::ProcessOfflineCatchup(std::string fullId) {
  EventRecord* record = Find(fullId);
  if (!record) co_return;
  const eng::DateTime now = TimeSystem::GetCurTime();
  const std::string last = record->Get(K(E_RankDataKey::LastUpdateTime), "");
  // Without an earlier update time there is no span to work out, so this call only starts the
  // clock.
  if (last.empty()) {
    record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
    SaveQuietly("[Event_RankUtils] Save failed in first offline catchup (non-critical): ");
    co_return;
  }
  bool failed = false;
  std::string failure;
  try {
    const double hours = (now - eng::DateTime::Parse(last)).TotalHours();
    // Leaves LastUpdateTime as it is, so several short spans add up until one check reaches the
    // minimum.
    if (hours < MIN_CATCHUP_HOURS) co_return;
    eng::Log::Info("[Event_RankUtils] Processing offline catchup: {0} hours", eng::FormatNumber(hours, "F2"));
    co_await AddOwedBots(fullId, now, true);
    SyncMyScoreFromInventory();
    if ((record = Find(fullId))) co_await ProcessOfflineScoreUpdates(*record, hours);
    SyncMyScoreFromInventory();
    // Stores the time taken at the start, so whatever passes during the waits counts towards the
    // next catch-up.
    if ((record = Find(fullId))) record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
    SaveQuietly("[Event_RankUtils] Save failed in offline catchup: ");
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (failed) {
    eng::Log::Error("[Event_RankUtils] Failed to process offline catchup: " + failure);
    // The clock moves on after a failure too, so the same span is not tried again at each check.
    if ((record = Find(fullId))) record->Set(K(E_RankDataKey::LastUpdateTime), now.ToRoundTripString());
    SaveQuietly("[Event_RankUtils] Save failed in error handler: ");
  }
}

// Adds at most one batch per call while the game runs, however many intervals have passed;
// AddOwedBots handles longer gaps. A record without LastUserAddTime has no cycle yet and is left
// alone.
eng::Task<void> Event_RankUtils::CheckAndAddBotUsers() {
  EventRecord* record = GetCurrentRecord();
  if (!record) co_return;
  const std::string fullId = FullIdOf(*record);
  eng::AsyncLock& lock = LockOf(fullId);
  co_await lock.WaitAsync();
  auto held = lock.HoldUntilExit();
  if (!(record = Find(fullId))) co_return;
  const std::string lastAdd = record->Get(K(E_RankDataKey::LastUserAddTime), "");
  if (lastAdd.empty()) co_return;
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Tested under the lock, so two callers cannot both add a batch for the same interval.
  if ((now - eng::DateTime::Parse(lastAdd)).TotalMinutes() < BOT_ADD_INTERVAL_MINUTES) co_return;
  const int total = record->Get<int>(K(E_RankDataKey::TotalBotCount), 0);
  if (total >= MAX_TOTAL_BOTS) co_return;
  // The second operand is the room left: with one place free, a draw of several bots is cut to 1.
  const int k = std::min(eng::Random::Range(MIN_BOTS_PER_INTERVAL, MAX_BOTS_PER_INTERVAL + 1), MAX_TOTAL_BOTS - total);
  if (k <= 0) co_return;
  const int grade = record->Get<int>(K(E_RankDataKey::MyVipGrade), 0);
  const std::pair<int, int> range = GetInitialScoreRange(grade);
  SyncMyScoreFromInventory();
  std::vector<RankUser> list = LoadRankList(*record);
  const std::set<std::string> known = KnownBots(list);
  std::vector<BotUserData> bots = co_await BotHelper::GetBots(k);
  // Drops bots already in the list, so the batch may shrink: 3 requested with 1 known leaves 2.
  std::erase_if(bots, [&](const BotUserData& b) { return known.contains(b.Id); });
  const int kept = static_cast<int>(bots.size());
  if (kept < k)
    eng::Log::Warning(
        "[Event_RankUtils] Requested {0} bots, but only {1} unique bots available (after duplicate check)", k, kept);
  if (!(record = Find(fullId))) co_return;
  SyncMyScoreFromInventory();
  // Loaded afresh, because the scores may have changed during the wait and saving the earlier copy
  // would undo that.
  list = LoadRankList(*record);
  const std::int64_t my = GetMyScore(list);
  // The limit keeps the number of zero scores within the batch: one bot gives 1, two or more give
  // 1 or 2.
  const int zeroBots = eng::Random::Range(1, std::min(3, kept + 1));
  for (int i = 0; i < kept; ++i)
    list.push_back(EntryOf(bots[static_cast<std::size_t>(i)], JoinScore(i, zeroBots, range, my)));
  SortByScore(list);
  SaveRankList(*record, list);
  // The clock moves even if no bot was kept, so the next try comes a full interval later.
  record->Set(K(E_RankDataKey::LastUserAddTime), now.ToRoundTripString());
  record->Set(K(E_RankDataKey::TotalBotCount), total + kept);
  SaveQuietly("[Event_RankUtils] Save failed after adding bots: ");
  eng::Log::Info("[Event_RankUtils] Added {0} bots (requested: {1}). Total: {2} (VipGrade: {3}, ZeroBots: {4})", kept,
                 k, total + kept, grade, zeroBots);
}

// Makes up for arrivals between LastUserAddTime and target. With catchUp the number of intervals
// is limited and the arrival clock moves on; at a cycle's end neither happens, since
// InitializeRanking sets the clock anew.
eng::Task<void> Event_RankUtils::AddOwedBots(std::string fullId, eng::DateTime target, bool catchUp) {
  EventRecord* record = Find(fullId);
  if (!record) co_return;
  const std::string lastText = record->Get(K(E_RankDataKey::LastUserAddTime), "");
  const int total = record->Get<int>(K(E_RankDataKey::TotalBotCount), 0);
  if (lastText.empty() || total >= MAX_TOTAL_BOTS) co_return;
  const eng::DateTime lastAdd = eng::DateTime::Parse(lastText);
  // One interval is two minutes and a started one does not count: 7 minutes give 3.
  int intervals = static_cast<int>((target - lastAdd).TotalMinutes() * 0.5);
  if (intervals <= 0) co_return;
  if (catchUp) intervals = std::min(intervals, MAX_OFFLINE_INTERVALS);
  const std::pair<int, int> range = GetInitialScoreRange(record->Get<int>(K(E_RankDataKey::MyVipGrade), 0));
  SyncMyScoreFromInventory();
  std::vector<RankUser> list = LoadRankList(*record);
  const std::int64_t my = GetMyScore(list);
  std::set<std::string> known = KnownBots(list);
  // The loop waits for each batch, so the newcomers gather here and are added afterwards to a
  // freshly loaded list.
  std::vector<RankUser> joined;
  int added = 0;
  for (int interval = 1; interval <= intervals && total + added <= MAX_TOTAL_BOTS - 1; ++interval) {
    const int k =
        std::min(eng::Random::Range(MIN_BOTS_PER_INTERVAL, MAX_BOTS_PER_INTERVAL + 1), MAX_TOTAL_BOTS - total - added);
    if (k <= 0) break;
    std::vector<BotUserData> bots = co_await BotHelper::GetBots(k);
    std::erase_if(bots, [&](const BotUserData& b) { return known.contains(b.Id); });
    if (bots.empty()) {
      if (catchUp)
        eng::Log::Warning("[Event_RankUtils] No unique bots available in cycle {0}", interval);
      else
        eng::Log::Warning("[Event_RankUtils] No unique bots available in UntilDate cycle {0}", interval);
      // An interval without new bots is used up and not repeated.
      continue;
    }
    const int kept = static_cast<int>(bots.size());
    const int zeroBots = eng::Random::Range(1, std::min(3, kept + 1));
    for (int i = 0; i < kept; ++i) {
      const BotUserData& bot = bots[static_cast<std::size_t>(i)];
      joined.push_back(EntryOf(bot, JoinScore(i, zeroBots, range, my)));
      // Stops a later batch of this same loop from bringing the bot in a second time.
      known.insert(bot.Id);
    }
    added += kept;
  }
  if (added <= 0) co_return;
  if (!(record = Find(fullId))) co_return;
  SyncMyScoreFromInventory();
  list = LoadRankList(*record);
  list.insert(list.end(), joined.begin(), joined.end());
  SortByScore(list);
  SaveRankList(*record, list);
  record->Set(K(E_RankDataKey::TotalBotCount), total + added);
  if (catchUp) {
    // Moves by whole intervals rather than to target, so a remainder is not lost: 7 minutes give 3
    // intervals and move the clock by 6, leaving 1 for the next time.
    record->Set(K(E_RankDataKey::LastUserAddTime), lastAdd.AddMinutes(2.0 * intervals).ToRoundTripString());
    eng::Log::Info("[Event_RankUtils] Offline: Added {0} bots across {1} cycles", added, intervals);
  }
}

// Returns an empty list when there is no current record, no stored result, or a text that cannot
// be read; only the last is logged.
std::vector<RankUser> Event_RankUtils::GetPreviousCycleRankList() {
  const EventRecord* record = GetCurrentRecord();
  if (!record) return {};
  const std::string text = record->Get(K(E_RankDataKey::PreviousCycleRankList), "");
  if (text.empty()) return {};
  try {
    std::vector<RankUser> users = RankUser::FromJson(text);
    SortByScore(users);
    return users;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Event_RankUtils] Failed to load previous cycle rank list: ") + e.what());
    return {};
  }
}

std::optional<RankUser> Event_RankUtils::GetPreviousCycleMe() {
  const std::vector<RankUser> list = GetPreviousCycleRankList();
  auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
  return me == list.end() ? std::nullopt : std::optional<RankUser>(*me);
}

Event_RankUtils::PreviousCycleData Event_RankUtils::GetPreviousCycleData() {
  PreviousCycleData data;
  const EventRecord* record = GetCurrentRecord();
  if (!record) return data;
  // Rank -1 means that no result was ever stored, while 0 is what a claim leaves behind. An
  // unreadable end date becomes MinValue instead of throwing.
  data.rank = record->Get<int>(K(E_RankDataKey::PreviousCycleRank), -1);
  data.score = record->Get<int>(K(E_RankDataKey::PreviousCycleScore), 0);
  const std::string end = record->Get(K(E_RankDataKey::PreviousCycleEndDate), "");
  if (!end.empty()) data.endDate = eng::DateTime::TryParse(end).value_or(eng::DateTime::MinValue);
  return data;
}

// Clears the stored result without granting anything; ClaimPreviousCycleReward is the path that
// pays. If the save fails, the result stays cleared in memory and the error is logged.
void Event_RankUtils::MarkPreviousCycleRewardClaimed() {
  EventRecord* record = GetCurrentRecord();
  if (!record) return;
  record->Set(K(E_RankDataKey::PreviousCycleRewardAvailable), false);
  record->Set(K(E_RankDataKey::PreviousCycleRank), 0);
  record->Set(K(E_RankDataKey::PreviousCycleScore), 0);
  record->Set(K(E_RankDataKey::PreviousCycleEndDate), std::string());
  record->Set(K(E_RankDataKey::PreviousCycleRankList), std::string());
  try {
    UserDataSystem::Current().Save(true);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Event_RankUtils] Failed to save after claiming previous cycle reward: ") + e.what());
  }
  eng::Log::Info("[Event_RankUtils] Previous cycle reward claimed and data cleared");
}
