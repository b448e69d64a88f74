#pragma once
// Pays the star reward rows at the moment their star count is reached, so that no reward depends
// on a popup being watched to its end. The record's StarRewardPaidCount marks the rows paid: every
// row whose star_count is at or below it. The purchase that raises StarCount pays the rows above
// the mark up to the new count before it saves with the file, and a record loaded with the mark
// behind its StarCount (an older or edited save) is settled once after the load. The star track's
// opening only shows what was paid here.
#include <memory>
#include <vector>

namespace GameData {
class StarRewardData;
}

class StarRewardGrant {
 public:
  using Row = std::shared_ptr<const GameData::StarRewardData>;

  // Rows, in table order, with from < star_count <= to.
  static std::vector<Row> RowsBetween(int from, int to);
  // reward_idx > 0 and a row of the reward table.
  static bool IsValidReward(int rewardIdx);
  // Adds the reward of every row above the paid mark up to `starCount` (a row without a valid
  // reward is skipped with a warning) and moves the mark there. Does not save. Returns the rows
  // that were above the mark.
  static std::vector<Row> PayUpTo(int starCount);
  // After a load: a mark behind StarCount is brought up to it, with a log line (the next save
  // stores it). Nothing without a record.
  static void SettleAfterLoad();
};
