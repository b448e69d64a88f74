#pragma once
// The save record: all of the player's lasting state, stored whole under "UserData".
// Member names are the stored keys; a member missing from older data keeps its default here.
#include "engine/time/DateTime.h"
#include "game/core/AdRewardRecord.h"
#include "game/core/AdWatchRecord.h"
#include "game/core/BoostRecord.h"
#include "game/core/BotAttackRecord.h"
#include "game/core/BotUserData.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_BoostType.h"
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/EventProgress.h"
#include "game/core/EventRecord.h"
#include "game/core/GameRecord.h"
#include "game/core/IClientData.h"
#include "game/core/LargeNumber.h"
#include "game/core/PurchaseRecord.h"
#include "game/core/ScheduledAttack.h"
#include "game/core/TutorialProgress.h"
#include "game/core/UpgradeRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class UserData : public IClientData {
 public:
  // Application version that created the record.
  std::string CreatedVersion = "-";
  eng::DateTime CreatedAt = eng::DateTime::NowFromSystem();
  eng::DateTime OfflineRewardDate = eng::DateTime::MaxValue;
  // Player number (Const::GetUUID); 0 means not yet given.
  std::int64_t UUID = 0;
  std::vector<PurchaseRecord> PurchaseList;
  // Store transactions whose purchase has been granted (each is granted once).
  std::vector<std::string> GrantedTransactionIds;
  // Item counts (whole numbers), except event items.
  std::map<E_ItemType, LargeNumber> Inventory;
  std::map<E_AdReward, AdRewardRecord> AdRewardRecordMap;
  std::map<E_RecordCountKeys, int> CountRecordMap;
  // Consumed front first.
  std::deque<int> RandomSeeds;
  std::map<std::string, EventRecord> EventRecordMap;
  std::map<std::string, int> EventVersionMap;
  std::map<E_EventType, EventProgress> EventProgressMap;
  ::AdWatchRecord AdWatchRecord;
  int AvatarIdx = 1;
  // The player level ("level" in analytics).
  int StarCount = 1;
  // Star reward rows up to this star count have been paid; an older record without it reads as
  // paid up to its StarCount.
  int StarRewardPaidCount = 1;
  GameRecord StageRecord;
  UpgradeRecord DrillRecord;
  // Start of the running dice-regeneration step; min while the dice are full.
  eng::DateTime LastDiceRegenTime;
  std::map<E_BoostType, BoostRecord> BoosterRecordMap;
  eng::DateTime LastFreeBoosterTime;
  std::string userName;
  bool IsChangeUserName = false;
  std::map<std::string, BotUserData> BotDatabase;
  std::vector<BotAttackRecord> BotAttackRecords;
  std::vector<ScheduledAttack> ScheduledAttacks;
  eng::DateTime LastOfflineTime;
  int Chapter = 0;
  ::TutorialProgress TutorialProgress;
  int DiceResultMultiplier = 1;
  float GameSpeed = 1;
  bool HasReceivedFirstCardPack = false;
  bool HasReceivedReviewDiceReward = false;
  eng::DateTime StageStartDate;
  // Revenue of the first rewarded ad as text; empty until then.
  std::string FirstEcpm;

  // Migration and repair after every load and every new record: gives a player number when
  // there is none, and completes a stage clear that was interrupted. Does not save.
  void CheckAddedData();
};

void to_json(nlohmann::json& j, const UserData& r);
void from_json(const nlohmann::json& j, UserData& r);
