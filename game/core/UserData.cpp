/*
 * Converts the whole player save to and from one JSON object, and settles a stage clear that was
 * recorded but not finished. from_json only fills the fields; CheckAddedData does the settling and
 * must run on filled data, since it compares the saved stage with the saved pending one. It
 * changes StageRecord and DrillRecord together, so that the stage number and the part levels stay
 * in step.
 */
#include "game/core/UserData.h"

#include "engine/core/Log.h"
#include "game/core/Const.h"
#include "game/core/RecordJson.h"

void UserData::CheckAddedData() {
  // Zero stands for an id not yet assigned. This comes before the early return below, so a save
  // without a pending clear gets its id too.
  if (UUID == 0) UUID = Const::GetUUID();

  // A reference, not a copy: the changes below go straight into the save data.
  GameRecord& stage = StageRecord;
  if (!stage.HasPendingStageClear) return;
  eng::Log::Info("[UserData] Found pending stage clear for Stage {0}", stage.PendingClearedStage);

  // Guards against advancing twice. With Stage 8 and a pending clear of 7 the stage stays at 8,
  // and only the pending marks are cleared further down; with Stage 7 and pending 7 the advance is
  // carried out here.
  if (stage.Stage != stage.PendingClearedStage) {
    eng::Log::Info("[UserData] Stage already advanced: Current={0}, Pending={1}", stage.Stage,
                   stage.PendingClearedStage);
  } else {
    // The clear was interrupted before its advance: the stage advances whether or not its
    // rewards were granted; rewards not yet granted are remembered as owed.
    if (stage.HasReceivedClearReward) {
      eng::Log::Info("[UserData] Reward already received, advancing from Stage {0} to {1}", stage.Stage,
                     stage.Stage + 1);
    } else {
      eng::Log::Info("[UserData] Advancing from Stage {0} to {1} (reward not received yet)", stage.Stage,
                     stage.Stage + 1);
      // Has to precede the increment, since the reward belongs to the stage just cleared: clearing
      // stage 7 records 7 as owed, and Stage then becomes 8. Nothing is granted here.
      stage.OwedClearRewardStage = stage.Stage;
      eng::Log::Info("[UserData] Clear rewards of Stage {0} are owed and will be granted after loading", stage.Stage);
    }
    // From here the record is put at the start of the new stage. The floor, the break count, the
    // remaining block health and the starting attack value all describe progress within the old
    // stage, so keeping one of them would carry it into the next.
    stage.Stage += 1;
    stage.UnlimitedThisStage = 0;
    stage.FloorIndex = 0;
    // Empties the part levels but keeps the number of upgrades bought in each stage.
    DrillRecord.OnStageAdvance();
    stage.BreakCount = 0;
    stage.BlockLeftHp = LargeNumber::Zero();
    stage.StageStartAtk = LargeNumber::Zero();
  }

  // Runs for both outcomes above, so a second call returns at the first check.
  // HasReceivedClearReward must be reset as well: left true, it would make the next interrupted
  // clear look paid, and its reward would not be recorded as owed.
  stage.HasPendingStageClear = false;
  stage.PendingClearedStage = 0;
  stage.HasReceivedClearReward = false;
  eng::Log::Info("[UserData] Pending stage clear processed, current stage is now {0}", stage.Stage);
}

// The keys are the save format. Renaming one here without the matching read in from_json cuts
// existing saves off from that value, even though the code still compiles.
void to_json(nlohmann::json& j, const UserData& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "CreatedVersion", r.CreatedVersion);
  record_json::WriteField(j, "CreatedAt", r.CreatedAt);
  record_json::WriteField(j, "OfflineRewardDate", r.OfflineRewardDate);
  record_json::WriteField(j, "UUID", r.UUID);
  record_json::WriteField(j, "PurchaseList", r.PurchaseList);
  record_json::WriteField(j, "GrantedTransactionIds", r.GrantedTransactionIds);
  record_json::WriteField(j, "Inventory", r.Inventory);
  record_json::WriteField(j, "AdRewardRecordMap", r.AdRewardRecordMap);
  record_json::WriteField(j, "CountRecordMap", r.CountRecordMap);
  record_json::WriteField(j, "RandomSeeds", r.RandomSeeds);
  record_json::WriteField(j, "EventRecordMap", r.EventRecordMap);
  record_json::WriteField(j, "EventVersionMap", r.EventVersionMap);
  record_json::WriteField(j, "EventProgressMap", r.EventProgressMap);
  record_json::WriteField(j, "AdWatchRecord", r.AdWatchRecord);
  record_json::WriteField(j, "AvatarIdx", r.AvatarIdx);
  record_json::WriteField(j, "StarCount", r.StarCount);
  record_json::WriteField(j, "StarRewardPaidCount", r.StarRewardPaidCount);
  // The pending-clear marks and the owed reward stage are part of this record, which is how an
  // interrupted clear can still be settled after a restart.
  record_json::WriteField(j, "StageRecord", r.StageRecord);
  record_json::WriteField(j, "DrillRecord", r.DrillRecord);
  record_json::WriteField(j, "LastDiceRegenTime", r.LastDiceRegenTime);
  record_json::WriteField(j, "BoosterRecordMap", r.BoosterRecordMap);
  record_json::WriteField(j, "LastFreeBoosterTime", r.LastFreeBoosterTime);
  // This key begins in lower case, unlike its neighbours. JSON keys are case-sensitive, so
  // from_json has to use the same spelling.
  record_json::WriteField(j, "userName", r.userName);
  record_json::WriteField(j, "IsChangeUserName", r.IsChangeUserName);
  record_json::WriteField(j, "BotDatabase", r.BotDatabase);
  record_json::WriteField(j, "BotAttackRecords", r.BotAttackRecords);
  record_json::WriteField(j, "ScheduledAttacks", r.ScheduledAttacks);
  record_json::WriteField(j, "LastOfflineTime", r.LastOfflineTime);
  record_json::WriteField(j, "Chapter", r.Chapter);
  record_json::WriteField(j, "TutorialProgress", r.TutorialProgress);
  record_json::WriteField(j, "DiceResultMultiplier", r.DiceResultMultiplier);
  record_json::WriteField(j, "GameSpeed", r.GameSpeed);
  record_json::WriteField(j, "HasReceivedFirstCardPack", r.HasReceivedFirstCardPack);
  record_json::WriteField(j, "HasReceivedReviewDiceReward", r.HasReceivedReviewDiceReward);
  record_json::WriteField(j, "StageStartDate", r.StageStartDate);
  record_json::WriteField(j, "FirstEcpm", r.FirstEcpm);
}

// Reads the same keys as to_json, in the same order. The order matters only for the star counts,
// where one value is the starting point of another.
void from_json(const nlohmann::json& j, UserData& r) {
  record_json::RequireObject(j, "UserData");
  record_json::ReadField(j, "CreatedVersion", r.CreatedVersion);
  record_json::ReadField(j, "CreatedAt", r.CreatedAt);
  record_json::ReadField(j, "OfflineRewardDate", r.OfflineRewardDate);
  record_json::ReadField(j, "UUID", r.UUID);
  record_json::ReadField(j, "PurchaseList", r.PurchaseList);
  record_json::ReadField(j, "GrantedTransactionIds", r.GrantedTransactionIds);
  record_json::ReadField(j, "Inventory", r.Inventory);
  record_json::ReadField(j, "AdRewardRecordMap", r.AdRewardRecordMap);
  record_json::ReadField(j, "CountRecordMap", r.CountRecordMap);
  record_json::ReadField(j, "RandomSeeds", r.RandomSeeds);
  record_json::ReadField(j, "EventRecordMap", r.EventRecordMap);
  record_json::ReadField(j, "EventVersionMap", r.EventVersionMap);
  record_json::ReadField(j, "EventProgressMap", r.EventProgressMap);
  record_json::ReadField(j, "AdWatchRecord", r.AdWatchRecord);
  record_json::ReadField(j, "AvatarIdx", r.AvatarIdx);
  record_json::ReadField(j, "StarCount", r.StarCount);
  // Must stand between the two reads: StarCount has to be loaded already, and the read below may
  // then replace this value. Where that read sets nothing, a save with 12 stars counts as having
  // 12 paid, so rewards for stars already earned do not come up as unpaid.
  r.StarRewardPaidCount = r.StarCount;
  record_json::ReadField(j, "StarRewardPaidCount", r.StarRewardPaidCount);
  // This record and DrillRecord are what CheckAddedData later advances together, so both have to
  // be loaded before it is called.
  record_json::ReadField(j, "StageRecord", r.StageRecord);
  record_json::ReadField(j, "DrillRecord", r.DrillRecord);
  record_json::ReadField(j, "LastDiceRegenTime", r.LastDiceRegenTime);
  record_json::ReadField(j, "BoosterRecordMap", r.BoosterRecordMap);
  record_json::ReadField(j, "LastFreeBoosterTime", r.LastFreeBoosterTime);
  record_json::ReadField(j, "userName", r.userName);
  record_json::ReadField(j, "IsChangeUserName", r.IsChangeUserName);
  record_json::ReadField(j, "BotDatabase", r.BotDatabase);
  record_json::ReadField(j, "BotAttackRecords", r.BotAttackRecords);
  record_json::ReadField(j, "ScheduledAttacks", r.ScheduledAttacks);
  record_json::ReadField(j, "LastOfflineTime", r.LastOfflineTime);
  record_json::ReadField(j, "Chapter", r.Chapter);
  record_json::ReadField(j, "TutorialProgress", r.TutorialProgress);
  record_json::ReadField(j, "DiceResultMultiplier", r.DiceResultMultiplier);
  record_json::ReadField(j, "GameSpeed", r.GameSpeed);
  record_json::ReadField(j, "HasReceivedFirstCardPack", r.HasReceivedFirstCardPack);
  record_json::ReadField(j, "HasReceivedReviewDiceReward", r.HasReceivedReviewDiceReward);
  record_json::ReadField(j, "StageStartDate", r.StageStartDate);
  record_json::ReadField(j, "FirstEcpm", r.FirstEcpm);
}
