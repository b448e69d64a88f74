/*
 * Checks how balancing parameters are filled from two inputs, a text of 'name = value' lines and
 * the tab-separated config sheet. Both readers write into a BalancingParameters passed by the
 * caller and throw on a bad entry. The tests turn that exception into a string through ErrorOf, so
 * the exact wording, with its source name and line, is part of what is checked.
 */
#include "app/balance-sim/ParameterSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace BalancingTool;

// An empty result means that fn threw nothing, so a missing refusal shows up as a mismatch with
// the expected message.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ParameterSourceTest, ParameterTextTakesFieldNamesAndConfigKeys) {
  BalancingParameters p;
  ParameterSource::ReadParameterText(
      "# a comment\n"
      "totalStages = 12\n"
      "\n"
      "Balance_Base_Attack = 1,250.5\n"
      "useStarterDiscount = TRUE\n"
      "Balance_Unlimited_Penalty_Enabled = 1\n"
      "cardCostMultipliers = [1.0, 1.25, 2]\r\n",
      "test.params", p);
  EXPECT_EQ(p.totalStages, 12);
  // The comma in 1,250.5 only groups thousands and is dropped. The key Balance_Base_Attack and the
  // field name baseAttack lead to the same value.
  EXPECT_FLOAT_EQ(p.baseAttack, 1250.5f);
  EXPECT_TRUE(p.useStarterDiscount);
  EXPECT_TRUE(p.useInfinitePenalty);
  EXPECT_EQ(p.cardCostMultipliers, (std::vector<float>{1.f, 1.25f, 2.f}));
  EXPECT_EQ(ParameterSource::Get(p, "cardCostMultipliers"), "[1,1.25,2]");
}

TEST(ParameterSourceTest, BadParameterTextNamesTheLine) {
  BalancingParameters p;
  EXPECT_EQ(ErrorOf([&] { ParameterSource::ReadParameterText("totalStages = 1\nspeed = 3\n", "a.params", p); }),
            "a.params:2: unknown parameter 'speed'");
  EXPECT_EQ(ErrorOf([&] { ParameterSource::ReadParameterText("cardCount = 2.5\n", "a.params", p); }),
            "a.params:1: parameter cardCount: '2.5' is not a whole number");
  EXPECT_EQ(ErrorOf([&] { ParameterSource::ReadParameterText("useStarterDiscount = yes", "a.params", p); }),
            "a.params:1: parameter useStarterDiscount: 'yes' is not true or false");
  EXPECT_EQ(ErrorOf([&] { ParameterSource::ReadParameterText("baseAttack 10", "a.params", p); }),
            "a.params:1: expected 'name = value', got 'baseAttack 10'");
}

TEST(ParameterSourceTest, TheGameConfigSheetGivesEveryMirroredKey) {
  BalancingParameters p;
  const auto set =
      ParameterSource::ReadConfigSheet(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/GameData/Config.tsv", p);
  // Every field but totalStages mirrors a key of the game's configuration.
  EXPECT_EQ(set.size(), ParameterSource::FieldNames().size() - 1);
  // The sheet has no key for totalStages, so reading leaves it at 0.
  EXPECT_EQ(p.totalStages, 0);
  EXPECT_FLOAT_EQ(p.baseAttack, 100);
  EXPECT_EQ(p.cardCount, 4);
  EXPECT_EQ(p.cardCostMultipliers.size(), 4u);
}

TEST(ParameterSourceTest, ABadConfigValueNamesFileLineAndKey) {
  const auto file = std::filesystem::temp_directory_path() / "balance-sim-config-test.tsv";
  {
    // The inner block closes the stream, so the rows are written out before ReadConfigSheet opens
    // the file.
    std::ofstream out(file);
    out << "index:int\tkey:string\tvalue:string\n"
        << "1\tTxt_Black\t#000000\n"
        << "2\tBalance_Card_Count\tfour\n";
  }
  BalancingParameters p;
  EXPECT_EQ(ErrorOf([&] { ParameterSource::ReadConfigSheet(file, p); }),
            file.string() + ":3: Balance_Card_Count: parameter cardCount: 'four' is not a whole number");
  std::filesystem::remove(file);
}

}  // namespace
