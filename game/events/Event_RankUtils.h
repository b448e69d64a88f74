#pragma once
// The rank race as the HUD and the raids see it: the running rank event, its score item, whether
// the ended cycle's reward waits, and its list in the event record. The running event comes from
// the event service (no rank race while none is registered); the race's cycle and bot updates
// are the rank race's own and do not run here yet.
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/events/RankUser.h"

#include <cstdint>
#include <string>
#include <vector>

class EventRecord;
class SubtractiveRandom;

class Event_RankUtils {
 public:
  static constexpr const char* CURRENT_ITEM_INDEX_KEY = "CurrentItemIndex";
  static constexpr const char* RANK_LIST_KEY = "RankList";
  static constexpr const char* PREVIOUS_CYCLE_REWARD_AVAILABLE_KEY = "PreviousCycleRewardAvailable";
  static constexpr const char* LAST_RESET_DATE_KEY = "LastResetDate";
  static constexpr const char* LAST_UPDATE_TIME_KEY = "LastUpdateTime";
  static constexpr const char* MY_VIP_GRADE_KEY = "MyVipGrade";

  // The running rank event's key; empty without one.
  static std::string GetCurrentEventKey();
  // The record of the running rank event's instance; none without event or record.
  static EventRecord* GetCurrentRecord();
  // key + "_" + the record's CurrentItemIndex parsed as an item type; None without a rank event,
  // record or index, or when the text names no item type.
  static E_ItemType GetCurrentItemType();
  // Brings the rank race's record up to date; true when a running rank event has a record.
  static eng::Task<bool> CheckAndInitialize();
  // The record's PreviousCycleRewardAvailable; false without event or record.
  static bool CanClaimPreviousCycleReward();
  // The current list from the record, highest score first; empty without a rank race or list, or
  // when the stored text does not parse (logged).
  static std::vector<RankUser> GetRankList(bool forceAvatarUpdate);
  // Stores the list as {"users":[...]} under RankList (in memory; saving is the caller's).
  static void SaveRankList(EventRecord& eventRecord, const std::vector<RankUser>& rankList);
  // The record's list, highest score first (stable); empty for none or a text that does not parse
  // (logged).
  static std::vector<RankUser> LoadRankList(const EventRecord& eventRecord);
  // The player's entry takes the count of the cycle item and the player's avatar; stored (sorted)
  // only when either changed.
  static void SyncMyScoreFromInventory();
  // The record's MyVipGrade; 0 without key or record.
  static int GetMyVipGrade();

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
