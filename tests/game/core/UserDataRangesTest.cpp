// Absurd values in a save: brought into range at load with one warning naming the field; values
// that play can reach are kept however large.
#include "engine/storage/SaveFile.h"
#include "game/core/BoosterCustomDataKeys.h"
#include "game/core/Const.h"
#include "game/core/UserDataRanges.h"
#include "game/stage/RollMultiplierSteps.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::DateTime;

// The range limit and the step table are separate definitions. If a larger last step were added
// without raising the limit, a multiplier the player had properly chosen would be cut back at the
// next load. Taking back() as the largest relies on the table being in ascending order.
TEST(UserDataRangesTest, TheLargestMultiplierIsTheLargestStep) {
  EXPECT_EQ(UserDataRanges::MAX_DICE_RESULT_MULTIPLIER, RollMultiplierSteps::Values.back());
}

TEST(UserDataRangesTest, AbsurdValuesAreBroughtIntoRangeWithOneWarningEach) {
  const DateTime start(2025, 3, 10, 12, 0, 0);
  struct Case {
    const char* name;
    const char* field;  // named by the warning; nullptr: the value is kept, no warning
    // Writes the bad value into a newly made record, so members a case does not touch keep their
    // defaults. Those defaults must be in range themselves, or the count of corrections below
    // would not match.
    std::function<void(UserData&)> store;
    std::function<void(const UserData&)> check;
  };
  const std::vector<Case> cases = {
      {"negative multiplier", "DiceResultMultiplier", [](UserData& u) { u.DiceResultMultiplier = -3; },
       [](const UserData& u) { EXPECT_EQ(u.DiceResultMultiplier, 1); }},
      {"huge multiplier", "DiceResultMultiplier", [](UserData& u) { u.DiceResultMultiplier = 2147483647; },
       [](const UserData& u) { EXPECT_EQ(u.DiceResultMultiplier, 500); }},
      {"largest step", nullptr, [](UserData& u) { u.DiceResultMultiplier = 500; },
       [](const UserData& u) { EXPECT_EQ(u.DiceResultMultiplier, 500); }},
      {"negative stars", "StarCount",
       [](UserData& u) {
         // Both counts are negative, yet only StarCount is corrected and reported. The paid count
         // is limited only from above, by the stars, and -5 is not above 1.
         u.StarCount = -5;
         u.StarRewardPaidCount = -5;
       },
       [](const UserData& u) {
         EXPECT_EQ(u.StarCount, 1);
         EXPECT_EQ(u.StarRewardPaidCount, -5) << "below the stars: the rewards are still owed";
       }},
      {"rewards paid past the stars", "StarRewardPaidCount",
       [](UserData& u) {
         // The upper limit is the record's own StarCount, not a constant: 900 paid against 12
         // stars becomes 12.
         u.StarCount = 12;
         u.StarRewardPaidCount = 900;
       },
       [](const UserData& u) { EXPECT_EQ(u.StarRewardPaidCount, 12); }},
      {"many stars", nullptr,
       [](UserData& u) {
         // StarCount has a lower limit, but even two billion is kept, along with a paid count far
         // behind it.
         u.StarCount = 2000000000;
         u.StarRewardPaidCount = 3;
       },
       [](const UserData& u) {
         EXPECT_EQ(u.StarCount, 2000000000);
         EXPECT_EQ(u.StarRewardPaidCount, 3);
       }},
      {"coins that show as Infinity", "Inventory.Coin_A",
       [](UserData& u) {
         // The magnitude counts powers of a thousand. 1e300 is 1000 to the power 100, so with
         // magnitude 2 the same amount in normal form is 1 at magnitude 102.
         u.Inventory[E_ItemType::Coin_A].coefficient = 1e300;
         u.Inventory[E_ItemType::Coin_A].magnitude = 2;
       },
       [](const UserData& u) {
         const LargeNumber& coins = u.Inventory.at(E_ItemType::Coin_A);
         EXPECT_EQ(coins, LargeNumber(1, 102)) << "the same amount";
         // Equality covers the amount; this covers its form. The corrected coefficient has to lie
         // from 0.01 up to, but not including, 1000.
         EXPECT_TRUE(coins.coefficient >= 0.01 && coins.coefficient < 1000) << coins.coefficient;
       }},
      {"coins beyond a double, in normal form", nullptr,
       [](UserData& u) { u.Inventory[E_ItemType::Coin_A] = LargeNumber(5, 900); },
       [](const UserData& u) { EXPECT_EQ(u.Inventory.at(E_ItemType::Coin_A), LargeNumber(5, 900)); }},
      {"a booster that starts after it ends", "BoosterRecordMap.Boost_GoldRush.StartDate",
       [start](UserData& u) {
         BoostRecord& b = u.BoosterRecordMap[E_BoostType::Boost_GoldRush];
         // The type has to match the map key here, because a mismatch is a correction of its own
         // and would add a second warning.
         b.BoostType = E_BoostType::Boost_GoldRush;
         // The start lies 30 days ahead and the end one hour ahead. The start is pulled back to
         // the end, which leaves a booster of zero length and never lengthens one.
         b.StartDate = start.AddDays(30);
         b.EndDate = start.AddHours(1);
       },
       [start](const UserData& u) {
         const BoostRecord& b = u.BoosterRecordMap.at(E_BoostType::Boost_GoldRush);
         EXPECT_EQ(b.StartDate, start.AddHours(1));
         EXPECT_EQ(b.EndDate, start.AddHours(1));
       }},
      {"negative dice", "Inventory.Dice", [](UserData& u) { u.Inventory[E_ItemType::Dice] = LargeNumber(-5); },
       [](const UserData& u) { EXPECT_EQ(u.Inventory.at(E_ItemType::Dice), LargeNumber(0)); }},
      {"coins whose normal form is past the largest magnitude", "Inventory.Coin_A",
       [](UserData& u) {
         // Normalizing adds 100 to the magnitude, and 2147483600 + 100 is 53 more than a 32-bit
         // int can hold. The amount therefore stops at the largest magnitude with the largest
         // coefficient instead of wrapping round.
         u.Inventory[E_ItemType::Coin_A].coefficient = 1e300;
         u.Inventory[E_ItemType::Coin_A].magnitude = 2147483600;
       },
       [](const UserData& u) {
         const LargeNumber& coins = u.Inventory.at(E_ItemType::Coin_A);
         EXPECT_EQ(coins.magnitude, 2147483647);
         EXPECT_DOUBLE_EQ(coins.coefficient, UserDataRanges::LARGEST_AMOUNT_COEFFICIENT);
       }},
      {"a booster that ends at the largest date", "BoosterRecordMap.Boost_CoinUp.EndDate",
       [start](UserData& u) {
         BoostRecord& b = u.BoosterRecordMap[E_BoostType::Boost_CoinUp];
         b.BoostType = E_BoostType::Boost_CoinUp;
         b.StartDate = start;
         // The length of a booster is limited to 2147483647 minutes, the largest 32-bit int. That
         // is roughly 4,083 years, so an end at the largest date is cut to the start plus that
         // span.
         b.EndDate = DateTime::MaxValue;
       },
       [start](const UserData& u) {
         EXPECT_EQ(u.BoosterRecordMap.at(E_BoostType::Boost_CoinUp).EndDate, start.AddMinutes(2147483647.0));
       }},
      {"a booster extended for years", nullptr,
       [start](UserData& u) {
         BoostRecord& b = u.BoosterRecordMap[E_BoostType::Boost_CoinUp];
         b.BoostType = E_BoostType::Boost_CoinUp;
         b.StartDate = start;
         // 3650 days are 5,256,000 minutes, far below the limit, so a booster that was extended
         // many times keeps its end.
         b.EndDate = start.AddDays(3650);
       },
       [start](const UserData& u) {
         EXPECT_EQ(u.BoosterRecordMap.at(E_BoostType::Boost_CoinUp).EndDate, start.AddDays(3650));
       }},
      {"custom data the game does not know", "BoosterRecordMap.Boost_GoldRush.CustomData",
       [start](UserData& u) {
         BoostRecord& b = u.BoosterRecordMap[E_BoostType::Boost_GoldRush];
         b.BoostType = E_BoostType::Boost_GoldRush;
         // Equal start and end dates count as in range, so the custom data is the one thing wrong
         // with this record.
         b.StartDate = b.EndDate = start;
         // However many unknown keys there are, they are dropped under a single warning for the
         // whole map. The known key is added last and has to survive.
         for (int i = 0; i < 200'000; ++i) b.CustomData["k" + std::to_string(i)] = "v";
         b.Set(BoosterCustomDataKeys::GOLD_RUSH_SHOWN, true);
       },
       [](const UserData& u) {
         const BoostRecord& b = u.BoosterRecordMap.at(E_BoostType::Boost_GoldRush);
         EXPECT_EQ(b.CustomData.size(), 1u);
         EXPECT_TRUE(b.Get<bool>(BoosterCustomDataKeys::GOLD_RUSH_SHOWN, false));
       }},
      {"a booster type that is not its key", "BoosterRecordMap.Boost_LuckyRoll.BoostType",
       [start](UserData& u) {
         BoostRecord& b = u.BoosterRecordMap[E_BoostType::Boost_LuckyRoll];
         // The map key is taken as the truth and BoostType is rewritten to match it, not the other
         // way round.
         b.BoostType = E_BoostType::Boost_GoldRush;
         b.StartDate = b.EndDate = start;
       },
       [](const UserData& u) {
         EXPECT_EQ(u.BoosterRecordMap.at(E_BoostType::Boost_LuckyRoll).BoostType, E_BoostType::Boost_LuckyRoll);
       }},
      {"attacked blocks beyond any stage, repeated", "StageRecord.AttackedBlockIndices",
       [](UserData& u) {
         std::vector<int>& attacked = u.StageRecord.AttackedBlockIndices;
         // -4 and two billion are dropped, and the loop below repeats 13, 14 and 15. Each index
         // stays where it first appeared, so the order is 13, 55, 14, 15.
         attacked = {13, -4, 55, 2'000'000'000};
         for (int i = 0; i < 100'000; ++i) attacked.push_back(13 + i % 3);
       },
       [](const UserData& u) {
         EXPECT_EQ(u.StageRecord.AttackedBlockIndices, (std::vector<int>{13, 55, 14, 15}))
             << "each index a raid can aim at, once (50 floors + 5)";
       }},
      {"attacked blocks a raid can write", nullptr,
       [](UserData& u) { u.StageRecord.AttackedBlockIndices = {1, 49, 50, 55, 3}; },
       [](const UserData& u) { EXPECT_EQ(u.StageRecord.AttackedBlockIndices, (std::vector<int>{1, 49, 50, 55, 3})); }},
      {"more raid records than the history keeps", "BotAttackRecords",
       [start](UserData& u) {
         // Records are appended oldest first, so trimming to 100 has to remove from the front and
         // keep bot99900 to bot99999.
         for (int i = 0; i < 100'000; ++i)
           u.BotAttackRecords.emplace_back("bot" + std::to_string(i), "Bot", 1, E_BotAttackType::Attack, i % 9,
                                           start.AddSeconds(i));
         // The checked count refers to positions in the list, so it must shrink with it: 99,950
         // less the 99,900 removed records is 50. Both changes together give one warning, under
         // the name of the list.
         u.CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount] = 99'950;
       },
       [](const UserData& u) {
         ASSERT_EQ(u.BotAttackRecords.size(), 100u);
         EXPECT_EQ(u.BotAttackRecords.front().BotId, "bot99900");
         EXPECT_EQ(u.BotAttackRecords.back().BotId, "bot99999");
         EXPECT_EQ(u.CountRecordMap.at(E_RecordCountKeys::BotHistoryCheckedCount), 50) << "the 50 newest stay unseen";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so warnings from earlier cases are not counted.
    testing_support::LogCapture logs;
    UserData record;
    c.store(record);
    EXPECT_EQ(UserDataRanges::BringIntoRange(record), c.field ? 1 : 0);
    c.check(record);
    const auto warnings = logs.Texts(eng::LogLevel::Warning);
    if (c.field) {
      // The assertion guards the access to warnings[0] on the next line. When it fails it leaves
      // the whole test, so later cases do not run.
      ASSERT_EQ(warnings.size(), 1u);
      // A position of 0 means the warning begins with this text; what follows it, such as the old
      // and new values, is not compared here.
      EXPECT_EQ(warnings[0].find(std::string("[UserData] ") + c.field + " in the save is out of range"), 0u)
          << warnings[0];
    } else {
      // The streamed text is evaluated only when the check fails, so warnings[0] is not read while
      // the vector is empty.
      EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
  }
}

// Through a load from the file: the roll multiplier the player has chosen starts in range too.
class UserDataRangesLoadTest : public player_test::PlayerDataTest {};

TEST_F(UserDataRangesLoadTest, ALoadedSaveStartsInRange) {
  UserData stored;
  // Marks the record: reading 7 back shows that this save was loaded and not replaced by a new
  // one.
  stored.UUID = 7;
  stored.DiceResultMultiplier = -3;
  stored.StarCount = 4;
  stored.StarRewardPaidCount = 40;
  // Stages of up to 100 floors: a raid can aim up to 105.
  player_test::FillConfig({{"Balance_Stage_Max_Floor_Count", "100"}});
  // The second 7 is a repeat and 106 is one past the last index, while 104 and 105 are still
  // reachable. With a limit of 50 floors both would have been dropped.
  stored.StageRecord.AttackedBlockIndices = {7, 104, 7, 106, 105};
  // The file has to be written before Init, which loads it.
  eng::SaveFile(eng::SaveFileSettings{SaveFilePath(), eng::SaveFileSettings::Location::File, false, ""})
      .Save(Const::USER_DATA_SAVE_KEY, stored);
  GameRoot::Instance()->Init();
  ASSERT_TRUE(GameRoot::Instance()->IsInit());
  EXPECT_EQ(UDS().GetUD().UUID, 7);
  EXPECT_EQ(UDS().GetUD().DiceResultMultiplier, 1);
  // The chosen multiplier is held apart from the record. It would still be -3 if it were taken
  // before the record is corrected.
  EXPECT_EQ(UDS().SavedDiceResultMultiplier, 1);
  EXPECT_EQ(UDS().GetUD().StarRewardPaidCount, 4);
  EXPECT_TRUE(logs.HasWarning("[UserData] DiceResultMultiplier in the save is out of range (-3); it is now 1"));
  EXPECT_EQ(UDS().GetUD().StageRecord.AttackedBlockIndices, (std::vector<int>{7, 104, 105}));
  // Two entries were removed for two different reasons, but the field is reported once.
  EXPECT_EQ(logs.Count("[UserData] StageRecord.AttackedBlockIndices in the save is out of range", eng::LogLevel::Warning),
            1);
}

}  // namespace
