#pragma once
// The rank race of the Event_Rank slot: a league against simulated bots in two-day cycles, kept
// in the record of the running rank event's instance (custom data under E_RankDataKey, the score
// items and medals in its event inventory).
//
// A cycle ends at 09:00 on the second day after it began. The first check of a new instance, and
// every check at or after the reset moment, closes the ended cycle (its owed bot arrivals and score
// steps up to the reset, then the player's result, claimable once) and starts the next one: 4 to
// 10 bots, the next of the five score items counted from 0, the score clock stamped at the start.
// Missed cycles are not replayed. Without a due reset a check runs the catch-up of an absence (at
// least 5 minutes): the bot groups the 2-minute arrival clock owes (at most 5) and the bulk score
// steps. While the game runs bots arrive in groups of 5 to 10 at most every 2 minutes, up to 34.
//
// The flows that read the list, await and store it (the cycle check, the arrivals, the bulk runs)
// hold one lock per record from the read to the store, so overlapping callers (the stage, the rank
// HUD, the popup) run one after another: two checks that find one due reset reset it once (the
// second finds the new cycle). The live score update skips a turn while a flow holds the lock.
// Everything runs on the main thread.
#include "engine/core/AsyncLock.h"
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/data/RankEventData.h"
#include "game/events/E_RankDataKey.h"
#include "game/events/Event_ProgressEventUtils.h"
#include "game/events/RankUser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EventRecord;
class SubtractiveRandom;
namespace GameData {
class RewardData;
}

class Event_RankUtils {
 public:
  static constexpr int RESET_INTERVAL_DAYS = 2;
  static constexpr int RESET_HOUR = 9;
  static constexpr int MIN_INITIAL_BOTS = 4;
  static constexpr int MAX_INITIAL_BOTS = 10;
  static constexpr int MAX_TOTAL_BOTS = 34;
  static constexpr int BOT_ADD_INTERVAL_MINUTES = 2;
  static constexpr int MIN_BOTS_PER_INTERVAL = 5;
  static constexpr int MAX_BOTS_PER_INTERVAL = 10;
  static constexpr int MAX_OFFLINE_INTERVALS = 5;
  static constexpr double MIN_CATCHUP_HOURS = 0.083;
  static constexpr const char* DebugPrefix = "Event_RankUtils";

  // The key text of a custom-data key (its member name).
  static std::string Key(E_RankDataKey key);

  // The running rank event's key; empty without one (warned).
  static std::string GetCurrentEventKey();
  // The record of the running rank event's instance; none without event or record.
  static EventRecord* GetCurrentRecord();
  // key + "_" + CurrentItemIndex (1 when absent) as an item type; None without a rank event or
  // record, or when the text names no item type (logged).
  static E_ItemType GetCurrentItemType();

  // ---- The cycle
  // Closes a due cycle and starts the next (true), else runs the catch-up (false; also without
  // key or record). Failures propagate to the caller.
  static eng::Task<bool> CheckAndInitialize();
  // The live bot arrival: one group of 5 to 10 once 2 minutes have passed since the last, while
  // fewer than 34 bots joined; saved without the file.
  static eng::Task<void> CheckAndAddBotUsers();
  // Whether the cycle's NextResetDate has come (also when it is missing or does not parse).
  static bool ShouldResetRanking(const EventRecord& record);
  // The date part of fromDate, plus daysToAdd days, at 09:00.
  static eng::DateTime CalculateNextResetTime(eng::DateTime fromDate, int daysToAdd);
  // (0, upper) of a new bot's score: 10000 from grade 2, 1500 at grade 1, else 500.
  static std::pair<int, int> GetInitialScoreRange(int vipGrade);

  // ---- The list
  // The current list, freshly read (a copy), with the player's entry synchronised and the bot
  // avatars refreshed (stored when they changed); empty without key or record.
  static std::vector<RankUser> GetRankList(bool forceAvatarUpdate);
  static std::optional<RankUser> GetMe();
  // 1-based position of the player's entry, or -1.
  static int GetMyRank();
  // 1-based position of the first entry of that name in the current (or ended) list, or -1.
  static int GetRankByNickname(const std::string& nickname, bool isPrevious);
  static int GetRankOfUser(const RankUser* user, bool isPrevious);
  // The count of the cycle item (0 without one); the player's score in a given list.
  static std::int64_t GetMyScore();
  static std::int64_t GetMyScore(const std::vector<RankUser>& list);
  // NextResetDate minus the game clock, zero when passed or unknown.
  static eng::TimeSpan GetTimeUntilNextReset();
  static eng::TimeSpan GetTimeUntilNextReward() { return GetTimeUntilNextReset(); }
  static int GetCurrentCycle();
  static void UpdateMyScore(std::int64_t score);
  static void AddToMyScore(std::int64_t scoreToAdd);
  static int GetAvatarIndexFromNickname(const std::string& nickname);
  static int CalculateAvatarFromNickname(const std::string& nickname) { return GetAvatarIndexFromNickname(nickname); }
  static std::string GenerateUserTag(bool randomLocale);

  // Stores the list as {"users":[...]} under RankList (in memory; saving is the caller's).
  static void SaveRankList(EventRecord& eventRecord, const std::vector<RankUser>& rankList);
  // The record's list with each bot's name and avatar from the roster, highest score first
  // (stable); at most 35 entries and one player entry (extras dropped, logged); empty for none or
  // a text that does not parse (logged).
  static std::vector<RankUser> LoadRankList(const EventRecord& eventRecord);
  // The player's entry takes the count of the cycle item and the player's avatar; stored (sorted)
  // only when either changed.
  static void SyncMyScoreFromInventory();
  // Gives every bot the avatar its nickname names, at most once an hour unless forced or a bot
  // has none; true when one changed (the caller stores the list).
  static bool UpdateBotAvatars(EventRecord& record, std::vector<RankUser>& list, bool forceUpdate);

  // ---- The ended cycle
  struct PreviousCycleData {
    int rank = -1;
    std::int32_t score = 0;
    eng::DateTime endDate = eng::DateTime::MinValue;
  };
  static std::vector<RankUser> GetPreviousCycleRankList();
  static std::optional<RankUser> GetPreviousCycleMe();
  static PreviousCycleData GetPreviousCycleData();
  static bool CanClaimPreviousCycleReward();
  static bool CanClaimReward() { return CanClaimPreviousCycleReward(); }
  // Clears the ended cycle's result and saves with the file.
  static void MarkPreviousCycleRewardClaimed();
  static void MarkRewardClaimed() { MarkPreviousCycleRewardClaimed(); }

  // ---- Rewards and VIP grades
  // The rank's band (1..15 itself, 16-20 16, 21-25 17, 26-30 18, else 19).
  static int GetRankRewardOffset(int rank);
  // The four base rewards of the rank's band; coin and other rows times 1 + 0.1 x (grade +
  // addedVipGrade), medals as they stand. A missing reward id throws std::out_of_range.
  static std::vector<GameData::RewardData> GetRankRewards(int rank, int addedVipGrade);
  static std::vector<int> GetTierCosts();
  static int GetMaxVipGrade();
  // The record's MyVipGrade; 0 without key or record.
  static int GetMyVipGrade();
  static void SetMyVipGrade(int vipGrade);
  static std::int64_t GetMedalCount();
  static int GetAccumulatedTierCost(int targetGrade);
  static int GetNextTierCost();
  static float GetCurrentTierProgress();
  static std::int64_t GetCurrentTierProgressCount();
  // Raises the grade as far as the medals reach; true when it rose (the room's grade-up follows
  // once every popup has closed).
  static bool CheckAndUpgradeVipGrade();
  // Pushes the prestige room with the grade-up of oldGrade once the popup layer is empty
  // (returns at once).
  static void WaitForAllPopupsClosed(int oldGrade, int newGrade);
  static void OnVipUpgraded(int oldGrade, int newGrade) { WaitForAllPopupsClosed(oldGrade, newGrade); }
  // The claim of the ended cycle: clears the result first, then grants the rewards of its rank
  // and saves with the file; the granted rewards (nothing when none was claimable).
  static std::vector<GameData::RewardData> ClaimPreviousCycleReward();

  // ---- The reward track of the cycle item (RankEventData rows, Event_Rank_Reward_Growth_Rate,
  // the stage index under "RewardIdx")
  using Track = Event_ProgressEventUtils<GameData::RankEventData>;
  using RewardStageData = Track::RewardStageData;
  static float GrowthFactor();
  static std::string RewardIdxKey();
  static int GetRewardIndex();
  static void SetRewardIndex(int newRewardIdx);
  static std::shared_ptr<GameData::RewardData> GetRewardData();
  static std::shared_ptr<GameData::RewardData> GetRewardDataAtIndex(int targetRewardIdx);
  static int GetNeedCount();
  static int GetNeedCountAtIndex(int targetRewardIdx);
  static LargeNumber GetAccumulatedNeedCount();
  static LargeNumber GetAccumulatedNeedCountAtIndex(int targetRewardIdx);
  static LargeNumber GetCurrentProgress(const LargeNumber& totalItemCount);
  static LargeNumber GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int targetRewardIdx);
  static std::vector<RewardStageData> CheckRewardsWithoutSave();
  static std::vector<RewardStageData> CheckAndCollectRewards();
  static const Track::RowList& Rows();

  // ---- Bot simulation
  // A bot's temperament, fixed by its nickname.
  enum class BotGrowthType : int { Aggressive = 0, Normal = 1, Passive = 2, Inactive = 3 };
  // The bots' difficulty at a VIP grade.
  struct DifficultySettings {
    float BaseOvertakeChance = 0.f;
    float CatchUpMultiplier = 0.f;
    std::int32_t ScoreGainMin = 0;
    std::int32_t ScoreGainMax = 0;
    float MaxScoreCapMultiplier = 0.f;
    float HighScoreSlowdown = 0.f;
  };
  static constexpr int BULK_STEPS_PER_HOUR = 120;
  static constexpr int MAX_BULK_STEPS = 5760;

  // Grade min(vipGrade, 2), a negative grade as 0.
  static DifficultySettings GetDifficultySettings(int vipGrade);
  // By the nickname's StableStringHash: |hash rem 100| < 35 Aggressive, < 75 Normal, > 94
  // Inactive, else Passive.
  static BotGrowthType GetBotGrowthType(const RankUser& user);
  // The chance that a step changes the bot (0 for an inactive bot, 0.15 while the player has 0).
  static double CalculateChangeProb(const RankUser& user, std::int64_t myScore, const DifficultySettings& difficulty,
                                    SubtractiveRandom& random);
  // A changing step's gain (at least 10; 0 for an inactive bot).
  static std::int64_t CalculateScoreIncrease(const RankUser& user, std::int64_t myScore,
                                             const DifficultySettings& difficulty, double elapsedHours, int vipGrade,
                                             SubtractiveRandom& random);
  // The bot's target: its pace times the elapsed hours ahead of it, pulled up to the cap share of
  // the player's score, never above the ceiling of 48 hours of its pace.
  static std::int64_t CalculateBotTargetScore(const RankUser& user, std::int64_t myScore,
                                              const DifficultySettings& difficulty, double elapsedHours);
  // The bot's personal pace factor, 0.8 to 1.2: the first draw of a generator seeded with the
  // nickname's hash.
  static double PaceFactor(const std::string& nickname);
  // `steps` shared steps for every bot of the list (the player's entry and its score untouched),
  // with the step generator `random`; the pace factor is taken once per bot.
  static void SimulateBotSteps(std::vector<RankUser>& users, int steps, double elapsedHours, int vipGrade,
                               SubtractiveRandom& random);
  // The step generator's seed: the game clock's ticks mod 2147483647.
  static std::int32_t StepSeed();
  // One live update: at most once per whole minute since LastUpdateTime (the first call only
  // stamps it), 2 steps per minute, at most 10; sorted, stored and saved without the file.
  // A LastUpdateTime or LastResetDate that does not parse fails it (the caller logs).
  static void UpdateRanking();
  // Bulk steps for an absence or the ending cycle: 120 steps an hour, at most 5760, with the
  // whole span as elapsed hours; a frame's yield after every 10 bots; sorted and stored (neither
  // stamps nor saves). The record is looked up again after the yields (nothing when it is gone).
  static eng::Task<void> ProcessOfflineScoreUpdates(EventRecord& record, double offlineHours);
  static eng::Task<void> ProcessOfflineScoreUpdatesUntilDate(EventRecord& record, double hoursUntilTarget);

 private:
  // The lock of the record's read-await-store flows (per engine).
  static eng::AsyncLock& LockOf(const std::string& fullEventId);
  static eng::Task<void> SavePreviousCycleData(std::string fullEventId);
  static eng::Task<void> InitializeRanking(std::string fullEventId);
  static eng::Task<void> ProcessOfflineCatchup(std::string fullEventId);
  // The bot groups the 2-minute clock owes up to `target`: at most 5 and the clock moved on
  // (catch-up), or as many as fit (until the reset).
  static eng::Task<void> AddOwedBots(std::string fullEventId, eng::DateTime target, bool catchUp);
  static eng::Task<void> RunBulkSteps(std::string fullEventId, double hours, bool logRun);
  // `steps` shared steps of one bot.
  static void SimulateBot(RankUser& bot, std::int64_t myScore, const DifficultySettings& d, double elapsedHours,
                          int vipGrade, int steps, SubtractiveRandom& random);
  // The two draws of a step with the bot's type already known (a bulk run takes it once).
  static double ChangeProb(BotGrowthType type, const RankUser& user, std::int64_t myScore, const DifficultySettings& d,
                           SubtractiveRandom& random);
  static std::int64_t ScoreIncrease(BotGrowthType type, const RankUser& user, std::int64_t myScore,
                                    const DifficultySettings& d, double elapsedHours, int vipGrade,
                                    SubtractiveRandom& random);
};
