/*
 * Finds the star rows between two counts and adds their rewards to the player's record. PayUpTo
 * does the paying and moves StarRewardPaidCount; SettleAfterLoad calls it when a loaded record's
 * mark lags behind its StarCount. Because the mark moves with the payment, a repeated call for the
 * same count pays nothing.
 */
#include "game/hud/star/StarRewardGrant.h"

#include "engine/core/Log.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"

std::vector<StarRewardGrant::Row> StarRewardGrant::RowsBetween(int from, int to) {
  std::vector<Row> rows;
  const auto& list = GameData::StarRewardData::StarRewardDataList.Get();
  if (!list) return rows;
  // The lower bound is excluded: from 10 to 20 takes the row at 20 but not the one at 10, which
  // the mark already covers.
  for (const auto& row : *list)
    if (row && row->star_count > from && row->star_count <= to) rows.push_back(row);
  return rows;
}

bool StarRewardGrant::IsValidReward(int rewardIdx) {
  const auto& map = GameData::RewardData::RewardDataMap.Get();
  return rewardIdx > 0 && map && map->Contains(rewardIdx);
}

std::vector<StarRewardGrant::Row> StarRewardGrant::PayUpTo(int starCount) {
  UserDataSystem& uds = UserDataSystem::Current();
  UserData& record = uds.GetUD();
  const int paid = record.StarRewardPaidCount;
  if (starCount <= paid) return {};
  std::vector<Row> rows = RowsBetween(paid, starCount);
  for (const Row& row : rows) {
    if (!IsValidReward(row->reward_idx)) {
      eng::Log::Warning("[StarRewardPopup] Invalid reward_idx ({0}) for star_count: {1}", row->reward_idx,
                        row->star_count);
      continue;
    }
    uds.AddItem(row->reward_idx);
    eng::Log::Info("[StarRewardGrant] Reward given - star_count: {0}, reward_idx: {1}", row->star_count,
                   row->reward_idx);
  }
  // Skipped rows are passed too, so they are not tried again.
  record.StarRewardPaidCount = starCount;
  return rows;
}

void StarRewardGrant::SettleAfterLoad() {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (!uds || !uds->userData) return;
  UserData& record = *uds->userData;
  if (record.StarRewardPaidCount >= record.StarCount) return;
  // Read before PayUpTo, which moves the mark through the same record.
  const int from = record.StarRewardPaidCount;
  PayUpTo(record.StarCount);
  // The items and the mark travel together in the record: the next save stores both, and a
  // run that ends before it settles again from the same file.
  eng::Log::Info("[StarRewardGrant] Settled the star rewards of star counts {0} to {1}", from + 1, record.StarCount);
}
