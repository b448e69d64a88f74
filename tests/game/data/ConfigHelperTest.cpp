// Configuration lookups: rows, code defaults, numbers, flags, lists, colours and key names.
#include "game/data/ConfigHelper.h"
#include "tests/game/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace GameData;
using data_test::Sheet;
using K = ConfigKey;

class ConfigHelperTest : public testing_support::EngineTest {
 protected:
  // Replaces the Config table with the given pairs and numbers them from 1 in their order. The
  // index of a found row therefore tells which of several rows with the same key was used.
  static void Rows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<std::string>> cells;
    int index = 0;
    for (const auto& [key, value] : rows) cells.push_back({std::to_string(++index), key, value});
    Config::CommonLoad(data_test::Json::object({{"Config", Sheet({"index:int", "key:string", "value:string"}, cells)}}),
                       true);
  }
};

// The Get calls answer with zero, false or empty, while the TryGet calls for numbers and flags
// return the default passed in.
TEST_F(ConfigHelperTest, WithoutRowsEveryLookupGivesItsZeroOrTheDefault) {
  EXPECT_FALSE(ConfigHelper::IsLoaded());
  EXPECT_EQ(ConfigHelper::Get(K::Default_Shield_Max_Count), nullptr);
  EXPECT_EQ(ConfigHelper::GetValueAsInt(K::Default_Shield_Max_Count), 0);
  EXPECT_EQ(ConfigHelper::TryGetValueAsInt(K::Default_Shield_Max_Count, 3), 3);
  EXPECT_EQ(ConfigHelper::TryGetValueAsInt(K::Default_Dice_Recharge_Count, 1), 1);
  EXPECT_FLOAT_EQ(ConfigHelper::TryGetValueAsFloat(K::Default_Event_Item_Drop_Rate, 0.05f), 0.05f);
  EXPECT_FLOAT_EQ(ConfigHelper::TryGetValueAsFloat(K::Default_Shield_Drop_Rate, 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(ConfigHelper::GetValueAsFloat(K::Balance_Base_Attack), 0.f);
  EXPECT_FALSE(ConfigHelper::GetValueAsBool(K::Balance_Starter_Discount_Enabled));
  EXPECT_TRUE(ConfigHelper::TryGetValueAsBool(K::Balance_Starter_Discount_Enabled, true));
  EXPECT_TRUE(ConfigHelper::GetValueAsListInt(K::Default_Stage_Clear_Rewards).empty());
  EXPECT_EQ(ConfigHelper::GetValue(K::Event_EggDrop), "");
  EXPECT_TRUE(ConfigHelper::GetAllColorConfigs().empty());
}

TEST_F(ConfigHelperTest, RowsAreFoundByTheMemberNameFirstRowWinning) {
  Rows({{"Default_Shield_Max_Count", "5"},
        {"Default_Shield_Max_Count", "9"},
        {"default_shield_max_count", "7"},
        {"Default_Dice_Recharge_Count", ""},
        {"Balance_Base_Attack", " 1,250.5 "},
        {"Balance_Coin_Rate", "2e-2"},
        {"Balance_Stage_Start_Floor_Count", "12.5"},
        {"Event_EggDrop", "Event_EggDrop"}});
  EXPECT_TRUE(ConfigHelper::IsLoaded());
  EXPECT_EQ(ConfigHelper::GetValueAsInt(K::Default_Shield_Max_Count), 5);
  // Index 1 is the row with "5", so the later "9" is ignored. The lower-case key is no match
  // either, as key names are case-sensitive.
  EXPECT_EQ(ConfigHelper::TryGet(K::Default_Shield_Max_Count)->index, 1);
  // An empty or unparsable value gives the default; a row that is missing too.
  EXPECT_EQ(ConfigHelper::TryGetValueAsInt(K::Default_Dice_Recharge_Count, 1), 1);
  // "12.5" is present but not a whole number, so it counts as unparsable: the TryGet call gives 10
  // and the plain Get call gives 0. It is not cut down to 12.
  EXPECT_EQ(ConfigHelper::TryGetValueAsInt(K::Balance_Stage_Start_Floor_Count, 10), 10);
  EXPECT_EQ(ConfigHelper::GetValueAsInt(K::Balance_Stage_Start_Floor_Count), 0);
  EXPECT_EQ(ConfigHelper::TryGetValueAsInt(K::Balance_Stage_Max_Floor_Count, 50), 50);
  EXPECT_FLOAT_EQ(ConfigHelper::GetValueAsFloat(K::Balance_Base_Attack), 1250.5f);
  EXPECT_FLOAT_EQ(ConfigHelper::GetValueAsFloat(K::Balance_Coin_Rate), 0.02f);
  EXPECT_EQ(ConfigHelper::GetValue(K::Event_EggDrop), "Event_EggDrop");
  EXPECT_EQ(ConfigHelper::TryGetValue(K::Event_TreasureHunter), "");
}

// The value is compared without trimming, so " true" with a leading blank is false. The default
// stands in for an empty value only: "yes" stays false even where the caller passes true.
TEST_F(ConfigHelperTest, FlagsReadTrueInAnyCaseOrOne) {
  Rows({{"Balance_Starter_Discount_Enabled", "True"},
        {"Balance_Card_Multipliers_Enabled", "TRUE"},
        {"Balance_Unlimited_Penalty_Enabled", "1"},
        {"Txt_Black", "yes"},
        {"Txt_Red", " true"},
        {"Txt_White", ""}});
  EXPECT_TRUE(ConfigHelper::GetValueAsBool(K::Balance_Starter_Discount_Enabled));
  EXPECT_TRUE(ConfigHelper::GetValueAsBool(K::Balance_Card_Multipliers_Enabled));
  EXPECT_TRUE(ConfigHelper::GetValueAsBool(K::Balance_Unlimited_Penalty_Enabled));
  EXPECT_FALSE(ConfigHelper::GetValueAsBool(K::Txt_Black));
  EXPECT_FALSE(ConfigHelper::GetValueAsBool(K::Txt_Red));
  EXPECT_TRUE(ConfigHelper::TryGetValueAsBool(K::Txt_White, true));
  EXPECT_FALSE(ConfigHelper::TryGetValueAsBool(K::Txt_Black, true));
}

// Number lists leave out items that do not parse, so "[1, x, 3]" has two entries and 3 moves up to
// the second place. Code that reads such a list by index has to allow for that.
TEST_F(ConfigHelperTest, ListsTakeOptionalBracketsAndSkipBadItems) {
  Rows({{"Default_Stage_Clear_Rewards", "[1, x, 3]"},
        {"Event_TreasureHunter_Rewards", "1, x, 3"},
        {"Balance_Card_Multipliers", " [1.5, 2,0.25, ] "},
        {"Event_EggDrop_Rewards_Red", "[]"},
        {"Event_PrestigeClub_Enter_Tier_Cost", "['a', \"b\", c, 'd\", \"e, ]"}});
  EXPECT_EQ(ConfigHelper::GetValueAsListInt(K::Default_Stage_Clear_Rewards), (std::vector<int>{1, 3}));
  EXPECT_EQ(ConfigHelper::GetValueAsListInt(K::Event_TreasureHunter_Rewards), (std::vector<int>{1, 3}));
  EXPECT_EQ(ConfigHelper::TryGetValueAsListInt(K::Default_Stage_Clear_Rewards), (std::vector<int>{1, 3}));
  EXPECT_EQ(ConfigHelper::GetValueAsListFloat(K::Balance_Card_Multipliers), (std::vector<float>{1.5f, 2.f, 0.25f}));
  EXPECT_TRUE(ConfigHelper::GetValueAsListInt(K::Event_EggDrop_Rewards_Red).empty());
  // A string list drops nothing: the blank after the last comma becomes an empty sixth item.
  // Quotes are removed only when the same kind stands at both ends, so 'd" and "e keep theirs.
  EXPECT_EQ(ConfigHelper::GetValueAsListString(K::Event_PrestigeClub_Enter_Tier_Cost),
            (std::vector<std::string>{"a", "b", "c", "'d\"", "\"e", ""}));
  EXPECT_TRUE(ConfigHelper::GetValueAsListInt(K::Event_EggDrop_Rewards_Blue).empty());
}

TEST_F(ConfigHelperTest, ColoursUseTheHtmlParserWithTheCallersDefault) {
  Rows({{"Txt_Red", "#FF0000"},
        {"Txt_Green", "#00FF0080"},
        {"Txt_White", "white"},
        {"Txt_Brown", "#GG0000"},
        {"NotAKey", "#123456"},
        {"Txt_Yellow", ""}});
  // An unusual colour, so that a fallback cannot be mistaken for a parsed result.
  const eng::Color fallback(0.1f, 0.2f, 0.3f, 1);
  EXPECT_EQ(ConfigHelper::GetValueAsColor(K::Txt_Red, fallback), eng::Color(1, 0, 0, 1));
  // The last two digits are the alpha value: hex 80 is 128, so about 0.502.
  EXPECT_NEAR(ConfigHelper::TryGetValueAsColor(K::Txt_Green, fallback).a, 128 / 255.f, 1e-6);
  EXPECT_EQ(ConfigHelper::GetValueAsColor(K::Txt_Brown, fallback), fallback);
  EXPECT_EQ(ConfigHelper::GetValueAsColor(K::Txt_Yellow, fallback), fallback);
  EXPECT_EQ(ConfigHelper::GetValueAsColor(K::Txt_Black, fallback), fallback);
  const auto colours = ConfigHelper::GetAllColorConfigs();  // "#" colours of member keys only
  // Of the six rows two remain: "white" lacks the "#", "#GG0000" does not parse, NotAKey is no
  // member and the last value is empty.
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0].key, K::Txt_Red);
  EXPECT_EQ(colours[1].key, K::Txt_Green);
  EXPECT_EQ(colours[1].value, "#00FF0080");
}

TEST_F(ConfigHelperTest, KeyNamesConvertBothWays) {
  ConfigKey key = K::Txt_Red;
  EXPECT_TRUE(ConfigHelper::TryConvertStringToConfigKey("Event_Collection_Change_Reward_2", key));
  EXPECT_EQ(key, K::Event_Collection_Change_Reward_2);
  // Pins the member's number; a member inserted before it would shift the number and fail here.
  EXPECT_EQ(static_cast<int>(key), 46);
  EXPECT_FALSE(ConfigHelper::TryConvertStringToConfigKey("event_eggdrop", key));
  // A failed conversion overwrites the caller's variable with Balance_Base_Attack, a real key, so
  // the returned flag has to be checked before the key is used.
  EXPECT_EQ(key, K::Balance_Base_Attack);
  EXPECT_EQ(ConfigHelper::ConvertEnumToConfigKey(K::Txt_Yellow), "Txt_Yellow");
  EXPECT_EQ(static_cast<int>(K::Txt_Yellow), 73);
  // 74 is one past Txt_Yellow and has no name, which gives an empty text instead of an error.
  EXPECT_EQ(ConfigHelper::ConvertEnumToConfigKey(static_cast<ConfigKey>(74)), "");
}

}  // namespace
