#pragma once
// Values of a loaded save record that no play can produce and that would break play, brought
// into range once at load, with one warning naming each field that changed:
//   - DiceResultMultiplier below 1 or above the largest roll-multiplier step (500): the nearest of
//     the two (a negative multiplier added dice on a roll; a huge one overflowed every payout);
//   - StarCount below 1: 1, as in a new record;
//   - StarRewardPaidCount above StarCount: StarCount (else no star reward is ever paid again);
//   - a negative item count: 0;
//   - an item count whose coefficient is out of its normal form (a value that shows as
//     "Infinity"): the same amount in normal form, however large; one whose normal form is beyond
//     the largest magnitude: the largest amount the game shows (LARGEST_AMOUNT), or 0 below the
//     smallest;
//   - a booster that starts after it ends: its start moved to its end;
//   - a booster that ends later than its start plus the longest duration the tables allow (a
//     reward's minutes are a 32-bit count: MAX_BOOSTER_MINUTES): its end moved there;
//   - a booster's `CustomData` keys that the game does not know: dropped;
//   - a booster whose `BoostType` is not its key in BoosterRecordMap: the key's type;
//   - more BotAttackRecords than the history keeps (100): the newest 100, with the count of
//     records already seen lowered by the number dropped;
//   - StageRecord.AttackedBlockIndices holding an index twice, a negative one, or one beyond
//     what a raid can aim at (up to 5 past the blocks broken, so at most
//     Balance_Stage_Max_Floor_Count + 5): each index once, in order, the others dropped (every
//     block of the ground looks itself up in this list).
// Everything else is kept as stored, however large.
#include <cstdint>

class UserData;

class UserDataRanges {
 public:
  // The largest roll-multiplier step (RollMultiplierSteps, below the stage).
  static constexpr int MAX_DICE_RESULT_MULTIPLIER = 500;
  // Bot raid records the history keeps (BotHelper::RECORD_CAP).
  static constexpr int MAX_BOT_ATTACK_RECORDS = 100;
  // The longest booster the tables can give: a reward's amount in minutes is a 32-bit count.
  static constexpr std::int64_t MAX_BOOSTER_MINUTES = INT32_MAX;
  // The largest amount the game shows: 999.9 at the largest magnitude.
  static constexpr double LARGEST_AMOUNT_COEFFICIENT = 999.9;
  // The most floors of a stage while the configuration has none (Balancing's default).
  static constexpr int DEFAULT_MAX_STAGE_FLOORS = 50;
  // How far past the blocks broken a bot raid aims (BotHelper: 1 to 5).
  static constexpr int RAID_BLOCK_REACH = 5;

  // Brings the record's values into range; returns the number of fields changed.
  static int BringIntoRange(UserData& record);
};
