/*
 * Checks the lookup tables that tie enum members to their names. A shared template walks the
 * entries listed for an enum and sends each one through parsing, printing and JSON. Since that
 * walk sees listed entries alone, a second test pins two table sizes and several numeric values.
 * The last test covers lookups that match no entry: different letter case, numeric text, unknown
 * names and numbers without a name.
 */
#include "game/core/E_AdReward.h"
#include "game/core/E_AdType.h"
#include "game/core/E_BoostType.h"
#include "game/core/E_BotAttackType.h"
#include "game/core/E_DiceEvent.h"
#include "game/core/E_DrillParts.h"
#include "game/core/E_EventType.h"
#include "game/core/E_GameMode.h"
#include "game/core/E_GroundType.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/E_ResetType.h"
#include "game/core/E_SlotEvent.h"
#include "game/core/E_TutorialStep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

template <class E>
void ExpectNameTableRoundTrips() {
  std::set<std::string_view> names;
  std::set<int> values;
  for (const auto& e : EnumEntries<E>()) {
    // insert().second is false for a repeat, so a copied name or number fails here; two names
    // sharing one number would leave EnumToString no single answer.
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(values.insert(static_cast<int>(e.value)).second) << e.name;
    EXPECT_EQ(EnumParse<E>(e.name), e.value);
    EXPECT_EQ(EnumToString(e.value), e.name);
    EXPECT_EQ(nlohmann::json(e.value).template get<E>(), e.value);
  }
}

TEST(EnumTables, EveryMemberRoundTripsByName) {
  ExpectNameTableRoundTrips<E_ItemType>();
  ExpectNameTableRoundTrips<E_EventType>();
  ExpectNameTableRoundTrips<E_BoostType>();
  ExpectNameTableRoundTrips<E_RecordCountKeys>();
  ExpectNameTableRoundTrips<E_AdReward>();
  ExpectNameTableRoundTrips<E_AdType>();
  ExpectNameTableRoundTrips<E_ResetType>();
  ExpectNameTableRoundTrips<E_DrillParts>();
  ExpectNameTableRoundTrips<E_BotAttackType>();
  ExpectNameTableRoundTrips<E_GameMode>();
  ExpectNameTableRoundTrips<E_TutorialStep>();
  ExpectNameTableRoundTrips<E_DiceEvent>();
  ExpectNameTableRoundTrips<E_GroundType>();
  ExpectNameTableRoundTrips<E_SlotEvent>();
}

TEST(EnumTables, BindingValuesAndSizes) {
  EXPECT_EQ(EnumEntries<E_ItemType>().size(), 28u);
  EXPECT_EQ(static_cast<int>(E_ItemType::Coin_A_Multyply), 102);
  EXPECT_EQ(static_cast<int>(E_ItemType::Event_PrestigeClub_Medal), 300007);
  EXPECT_EQ(static_cast<int>(E_ItemType::Event_Item_End), 900000);
  EXPECT_EQ(static_cast<int>(E_AdReward::Purchase_By_Ads), 10001);
  EXPECT_EQ(static_cast<int>(E_RecordCountKeys::BotHistoryCheckedCount), 7);
  EXPECT_EQ(EnumEntries<E_TutorialStep>().size(), 15u);
  EXPECT_EQ(static_cast<int>(E_TutorialStep::Onboarding_Complete), 999);
}

TEST(EnumTables, ParsingAndValuesOutsideTheTable) {
  // Letter case is ignored only when the second argument is true.
  EXPECT_EQ(EnumTryParse<E_BoostType>("boost_coinup", true), E_BoostType::Boost_CoinUp);
  EXPECT_EQ(EnumTryParse<E_BoostType>("boost_coinup"), std::nullopt);
  // Numeric text is accepted too: spaces around the 3 are dropped, while the trailing letter in
  // "3x" rejects the whole text.
  EXPECT_EQ(EnumTryParse<E_BoostType>(" 3 "), E_BoostType::Boost_CoinUp);
  EXPECT_EQ(EnumTryParse<E_BoostType>(""), std::nullopt);
  EXPECT_EQ(EnumTryParse<E_BoostType>("3x"), std::nullopt);
  // A value that is no member (the "no starter card" -1) keeps its number.
  auto none = static_cast<E_DrillParts>(-1);
  EXPECT_EQ(EnumToString(none), "-1");
  EXPECT_EQ(nlohmann::json(none), nlohmann::json(-1));
  EXPECT_EQ(nlohmann::json(-1).get<E_DrillParts>(), none);
  try {
    nlohmann::json("Coin_Z").get<E_ItemType>();
    FAIL() << "an unknown name must not read";
  } catch (const std::invalid_argument& e) {
    // The message shows the offending value as JSON text, so its quotes are part of it.
    EXPECT_STREQ(e.what(), "\"Coin_Z\" is not a value of E_ItemType");
  }
}

}  // namespace
