#pragma once
// The treasure hunter's rules over the record of the mini-game slot's current instance (only when
// that instance is "Event_TreasureHunter"): the round and cycle counts, the four rewards of the
// Config row Event_TreasureHunter_Rewards (three rounds, then the bonus; the same rows every
// cycle), and the saved round, a JSON text {"treasures":[...],"destroyedBlockIndices":[...]} that
// lets a round survive leaving the scene and restarting the app. Rewards are collected while the
// instance is active or in its grace period. A saved round is checked when read: cells outside the
// board, stands outside 0-2, repeated cells and treasures beyond the third are skipped with a log.
// Main thread only.
#include "game/data/RewardData.h"

#include <memory>
#include <string>
#include <vector>

class EventRecord;

class Event_TreasureHunterUtils {
 public:
  static constexpr const char* DebugPrefix = "Event_TreasureHunterUtils";
  static constexpr const char* EVENT_KEY = "Event_TreasureHunter";
  static constexpr int TreasuresPerRound = 3;
  static constexpr int RoundsPerCycle = 3;
  static constexpr int TotalRewards = 4;
  static constexpr int TotalRewardsCount() { return TotalRewards; }
  static constexpr int GRID_CELLS = 36;
  static constexpr int STAND_COUNT = 3;

  enum class E_TreasureHunterDataKey { CollectedRewardCount = 0, FoundTreasureCount = 1, RoundData = 2 };
  static std::string CollectedRewardCountKey() { return "CollectedRewardCount"; }
  static std::string FoundTreasureCountKey() { return "FoundTreasureCount"; }
  static std::string RoundDataKey() { return "RoundData"; }

  struct TreasureSaveData {
    int positionX = 0;
    int positionY = 0;
    int sizeX = 0;
    int sizeY = 0;
    int originalSizeX = 0;
    int originalSizeY = 0;
    int spriteIndex = 0;
    std::vector<int> occupiedBlockIndices;
    bool isFound = false;
    int standIndex = 0;
  };
  struct RoundSaveData {
    std::vector<TreasureSaveData> treasures;
    std::vector<int> destroyedBlockIndices;
  };
  using RewardPtr = std::shared_ptr<GameData::RewardData>;

  // ---- Counts
  static int GetCollectedRewardCount();
  static int GetTotalCollectedRewardsCount() { return GetCollectedRewardCount(); }
  static void SetCollectedRewardCount(int count);
  static void IncrementCollectedRewardCount();
  static void NextCycle();
  static int GetFoundTreasureCount();
  static void SetFoundTreasureCount(int count);
  static void IncrementFoundTreasureCount();
  static void ResetFoundTreasureCount();
  static bool IsRoundComplete();
  static bool IsAllRoundsComplete();
  static bool IsTreasureHunterEventActive();
  // Active or in its grace period: when rounds still pay.
  static bool CanCollectRewards();

  // ---- Rewards
  static RewardPtr GetRewardData(int rewardIdx);
  static RewardPtr GetRewardDataAtIndex(int rewardIdx) { return GetRewardData(rewardIdx); }
  static RewardPtr GetBonusRewardData() { return GetRewardData(3); }
  // Advances the collected count; the caller grants the reward.
  static RewardPtr CollectRoundReward();
  static RewardPtr CollectBonusReward();

  // ---- Saved round
  static std::unique_ptr<RoundSaveData> LoadRoundData();
  static void SaveRoundData(const RoundSaveData& data);
  static void ClearRoundData();
  static void AddDestroyedBlock(int blockIndex);
  static std::vector<int> GetDestroyedBlockIndices();
  static bool IsBlockDestroyed(int blockIndex);
  static void ClearDestroyedBlocks();

  // The JSON text of a round, and its reading (throws std::invalid_argument naming what is wrong;
  // entries out of range are dropped with a log, as above).
  static std::string ToJson(const RoundSaveData& data);
  static RoundSaveData FromJson(const std::string& text);

 private:
  // The current treasure hunter instance's record, or null (logging `wrongEvent` or the missing
  // record when those texts are given).
  static EventRecord* Record(const char* wrongEvent, bool logMissingRecord);
  static bool HasCurrentRow();
};
