// The data checks of `gamedata validate`: the test data set and the shipped content pass, and
// each broken cross-reference is reported with its table, column and row. The checks need no
// engine and leave the game's tables alone.
#include "engine/config/Settings.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DataValidator.h"
#include "tests/game/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace GameData;
using data_test::Json;
using testing::HasSubstr;

// Feeds sets of sheets, held in memory as JSON, to DataValidator::Validate and compares the text
// of the issues that come back. A valid set must yield no text, while each parameterised case
// reads the test set again, makes one change and looks for one expected message. Two further tests
// take the shipped content past the checks: one installs it into an engine's tables and reads rows
// back, the other packs and unpacks it with the configured key. The tests address a cell by header
// and zero-based position, whereas the messages count columns and rows from 1.
class DataValidatorTest : public testing::Test {
 protected:
  // Turns the issues into plain strings in the order Validate returns them, so that string
  // matchers apply and a failing test prints the messages themselves.
  static std::vector<std::string> Texts(const Json& sheets) {
    std::vector<std::string> texts;
    for (const auto& issue : DataValidator::Validate(sheets)) texts.push_back(issue.Text());
    return texts;
  }
};

// An empty result is the baseline for the broken cases below: the test data has no issues of its
// own, so an issue found there comes from the change the case made.
TEST_F(DataValidatorTest, TheTestDataAndTheShippedContentAreValid) {
  EXPECT_THAT(Texts(data_test::ReadSheets(data_test::TestSheetsFolder())), testing::IsEmpty());
  EXPECT_THAT(Texts(data_test::ReadSheets(data_test::ShippedSheetsFolder())), testing::IsEmpty());
}

// A Config row appended to the sheets.
void AddConfig(Json& sheets, const std::string& key, const std::string& value) {
  // A sheet is stored by column, so a row exists only as the same position in parallel arrays.
  // Each of the three columns gets one cell to keep them the same length.
  Json& config = sheets["Config"];
  // The size is read before the push, so the new index is 900 plus the number of rows already
  // there: with 6 rows the first added row gets 906 and the next 907.
  config["index:int"].push_back(std::to_string(900 + config["index:int"].size()));
  config["key:string"].push_back(key);
  config["value:string"].push_back(value);
}

// One case of the suite: a change to valid sheets and the message it must cause.
struct Break {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores, as GoogleTest requires.
  std::string name;
  // Edits the sheets in place; the test passes its own copy, so no change reaches another case.
  std::function<void(Json&)> change;
  // Matched as a substring, so a case may leave out the table and column where the wording alone
  // identifies the issue.
  std::string expected;
};

// Takes Texts from the fixture and the case from GetParam().
class BrokenReferenceTest : public DataValidatorTest, public testing::WithParamInterface<Break> {};

TEST_P(BrokenReferenceTest, IsReportedWithItsPlace) {
  Json sheets = data_test::ReadSheets(data_test::TestSheetsFolder());
  GetParam().change(sheets);
  // Contains accepts further issues beside the expected one, since a single changed cell can break
  // more than one rule.
  EXPECT_THAT(Texts(sheets), testing::Contains(HasSubstr(GetParam().expected)));
}

// Position [1] in a change is row 2 in its message. For duplicates the later row is reported and
// the earlier one named: DuplicateSku edits row 1, yet the message is about row 2. RaritySum gives
// 50 + 0 + 0 + 0 + 49.9 = 99.9 and so misses 100, whereas the list of RarityNoSeasonCard does sum
// to 100 and fails only because its third chance, 15, asks for cards of rarity 3. LoadErrorsToo
// shows that a cell which cannot be read comes back as an issue like the others. A new case
// depends on the row positions in the test sheets.
const Break kBreaks[] = {
    {"StoreRewardWithoutRow", [](Json& s) { s["StoreData"]["reward_list:list<int>"][1] = "[1, 55]"; },
     "[StoreData] column 4 \"reward_list:list<int>\", row 2: reward 55 has no RewardData row"},
    {"StorePriceWithoutRow", [](Json& s) { s["StoreData"]["price_idx:int"][0] = "9"; },
     "[StoreData] column 11 \"price_idx:int\", row 1: price 9 has no PriceData row"},
    {"BoosterWithoutKind", [](Json& s) { s["RewardData"]["custom_data:string"][2] = "Boost_Nothing"; },
     "[RewardData] column 4 \"custom_data:string\", row 3: \"Boost_Nothing\" is not a member of E_BoostType"},
    {"NoUpdateReward", [](Json& s) { s["RewardData"]["index:int"][4] = "90002"; },
     "has no row 90001 (the update reward)"},
    {"NoBlockUnit", [](Json& s) { s["UnitData"]["index:int"][1] = "3"; },
     "[UnitData]: the table has no row 2 (the ground blocks)"},
    {"ConfigRewardList", [](Json& s) { s["Config"]["value:string"][1] = "[1,x]"; },
     "[Config] column 3 \"value:string\", row 2: Default_Stage_Clear_Rewards: list item \"x\" is not a whole number"},
    {"ConfigRewardIndex", [](Json& s) { s["Config"]["value:string"][2] = "77"; },
     "Boost_GoldRush_Rewards: reward 77 has no RewardData row"},
    {"ConfigUnknownKey", [](Json& s) { s["Config"]["key:string"][3] = "Balance_CoinRate"; },
     "[Config] column 2 \"key:string\", row 4: \"Balance_CoinRate\" is not a ConfigKey member"},
    {"ConfigNumber", [](Json& s) { s["Config"]["value:string"][0] = "four"; },
     "Default_Shield_Max_Count: \"four\" is not a whole number"},
    {"ConfigColour", [](Json& s) { s["Config"]["value:string"][5] = "red"; }, "Txt_Red: \"red\" is not an HTML colour"},
    {"MiniGameKeyNotAnItem", [](Json& s) { s["EventData"]["event_key:string"][1] = "Event_Eggs"; },
     "[EventData] column 2 \"event_key:string\", row 2: event key \"Event_Eggs\" of a Event_MiniGame event is not an "
     "E_ItemType member"},
    {"RankKeyWithoutItems", [](Json& s) { s["EventData"]["event_key:string"][2] = "Event_Race"; },
     "rank event key \"Event_Race\" needs the E_ItemType members"},
    {"EventNeverStarts", [](Json& s) { s["EventData"]["event_period:int"][0] = "0"; }, "event_period 0 is below 1 day"},
    {"DuplicateEventKey", [](Json& s) { s["EventData"]["event_key:string"][3] = "Event_TurkeyMayhem"; },
     "event key \"Event_TurkeyMayhem\" is also the key of row 1"},
    {"TrackEventUnknown", [](Json& s) { s["HarvestEventData"]["event_key:string"][0] = "Event_Nope"; },
     "[HarvestEventData] column 2 \"event_key:string\", row 1: event key \"Event_Nope\" names no EventData row"},
    {"TrackNeedZero", [](Json& s) { s["RankEventData"]["need_count:int"][0] = "0"; }, "need_count 0 is below 1"},
    {"SlotSymbolTwice", [](Json& s) { s["SlotSymbolData"]["symbol:int"][1] = "0"; },
     "symbol 0 is also the symbol of row 1"},
    {"SlotEventUnknown", [](Json& s) { s["SlotSymbolData"]["event_key:string"][3] = "Event_Gone"; },
     "event key \"Event_Gone\" names no EventData row"},
    {"CardRarity", [](Json& s) { s["CollectionEventData"]["rarity:int"][0] = "6"; }, "rarity 6 is outside 1 to 5"},
    {"RarityNoSeasonCard", [](Json& s) { AddConfig(s, "Event_Collection_Pack_A_Rarity_Rate", "[50,30,15,4,1]"); },
     "season 1 has no card of rarity 3, which Event_Collection_Pack_A_Rarity_Rate can draw"},
    {"RaritySum", [](Json& s) { AddConfig(s, "Event_Collection_Pack_B_Rarity_Rate", "[50,0,0,0,49.9]"); },
     "a rarity rate list needs 5 chances in percent that sum to 100 (has 5 summing to 99.9"},
    {"ExchangeCost", [](Json& s) { AddConfig(s, "Event_Collection_Change_Cost_2", "0"); },
     "Event_Collection_Change_Cost_2: an exchange offer costs at least 1 point, not 0"},
    {"EggNeed", [](Json& s) { AddConfig(s, "Event_EggDrop_Need_Rainbow_Egg_Count", "0"); },
     "Event_EggDrop_Need_Rainbow_Egg_Count: a reward needs at least 1 egg, not 0"},
    {"ExchangeReward", [](Json& s) { AddConfig(s, "Event_Collection_Change_Reward_1", "[]"); },
     "Event_Collection_Change_Reward_1: an exchange offer needs a reward"},
    {"GroupWithoutCards", [](Json& s) { s["CollectionRewardData"]["group:int"][1] = "9"; },
     "season 1 has no cards of group 9"},
    {"StarReward", [](Json& s) { s["StarRewardData"]["reward_idx:int"][0] = "12"; },
     "[StarRewardData] column 5 \"reward_idx:int\", row 1: reward 12"},
    {"StarTarget", [](Json& s) { s["StarRewardData"]["custom_data:string"][1] = "Btn_Spin"; },
     "is not a new-content target"},
    {"DefineKeyTwice", [](Json& s) { s["DefineData"]["key:string"][1] = "interstitial_interval_seconds"; },
     "the remote configuration cannot take both"},
    {"DefineDate", [](Json& s) { s["DefineData"]["created_at:string"][0] = "2025-02-30"; },
     "\"2025-02-30\" is not a date"},
    {"DuplicateSku", [](Json& s) { s["StoreData"]["aos_sku:string"][0] = "test_dice"; },
     "[StoreData] column 12 \"aos_sku:string\", row 2: product id \"test_dice\" is also the product id of row 1"},
    {"LoadErrorsToo", [](Json& s) { s["PriceData"]["price_type:Enum<E_PriceType>"][0] = "free"; },
     "[PriceData] column 2 \"price_type:Enum<E_PriceType>\", row 1: \"free\" is not a member of E_PriceType"},
};

// The name generator replaces the numeric suffix, giving for example
// Data/BrokenReferenceTest.IsReportedWithItsPlace/DuplicateSku.
INSTANTIATE_TEST_SUITE_P(Data, BrokenReferenceTest, testing::ValuesIn(kBreaks),
                         [](const auto& test) { return test.param.name; });

// Needs an engine because the tables belong to it and cannot be filled without one. The plain
// engine fixture is enough, as the sheets are installed directly and no data file is read.
class ShippedContentTest : public testing_support::EngineTest {};

TEST_F(ShippedContentTest, HasWhatTheGameNeeds) {
  const Json shipped = data_test::ReadSheets(data_test::ShippedSheetsFolder());
  // Stops here on invalid content, because the lookups below rely on references that the checks
  // have confirmed.
  ASSERT_TRUE(DataValidator::Validate(shipped).empty());
  EXPECT_FALSE(Config::isLoaded);  // the checks fill rows of their own
  data_test::InstallTables(shipped);
  // Every configuration key has its row.
  for (const auto& entry : EnumEntries<ConfigKey>()) EXPECT_NE(ConfigHelper::Get(entry.value), nullptr) << entry.name;
  // Pins the number of rows, so adding or removing a Config row means changing this number and the
  // same one in TableLoadTest.cpp.
  EXPECT_EQ(Config::ConfigList->size(), 74u);
  // The no-ads product, bought with real money.
  bool noAds = false;
  for (const auto& row : *StoreData::StoreDataList) {
    if (row->aos_sku != "quillfen_s_no_ads") continue;
    // price_idx is the key of the price row. If several store rows carried this product id, the
    // last one would decide.
    noAds = PriceData::PriceDataMap->at(row->price_idx)->price_type == E_PriceType::RealMoney;
  }
  EXPECT_TRUE(noAds);
  // A star track with every bonus kind.
  std::set<E_AccountBonusType> kinds;
  for (const auto& row : *StarRewardData::StarRewardDataList) kinds.insert(row->bonus_type);
  // The set drops repeats, so equal sizes mean that each bonus kind occurs at least once, however
  // many rows the track has.
  EXPECT_EQ(kinds.size(), EnumEntries<E_AccountBonusType>().size());
  // Events for all four slots with the keys the event rules use.
  std::map<std::string, E_EventType> events;
  // A repeated key would overwrite the earlier type, but the validation above already rejects
  // duplicate event keys.
  for (const auto& row : *EventData::EventDataList) events[row->event_key] = row->event_type;
  // at() throws for a missing key, so an event that was removed or renamed fails the test as
  // surely as one with the wrong type.
  EXPECT_EQ(events.at("Event_EggDrop"), E_EventType::Event_MiniGame);
  EXPECT_EQ(events.at("Event_TreasureHunter"), E_EventType::Event_MiniGame);
  EXPECT_EQ(events.at("Event_TurkeyMayhem"), E_EventType::Event_Harvest);
  EXPECT_EQ(events.at("Event_ShineMine"), E_EventType::Event_Harvest);
  EXPECT_EQ(events.at("Event_PrestigeClub"), E_EventType::Event_Rank);
  // The key of the collection event is itself a Config value, so this lookup works only after the
  // tables are installed.
  EXPECT_EQ(events.at(ConfigHelper::GetValue(ConfigKey::Event_CozyNights)), E_EventType::Event_Collection);
  // Stages 1 to 5, the drill and block units.
  for (int stage = 1; stage <= 5; ++stage) EXPECT_EQ(StageData::StageDataMap->at(stage)->stage, stage);
  EXPECT_TRUE(UnitData::UnitDataMap->Contains(1));
  EXPECT_TRUE(UnitData::UnitDataMap->Contains(2));
}

TEST_F(DataValidatorTest, TheShippedContentIsPackedWithTheDefaultKey) {
  // The build packs the content with the setting data.key; the same key reads it back.
  const auto settings =
      eng::Settings::Load(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "Settings" / "defaults.toml", {});
  // Taken from the settings file and not repeated here, so the test follows a change of the
  // setting.
  const std::string key = settings.GetString("data.key");
  const Json sheets = data_test::ReadSheets(data_test::ShippedSheetsFolder());
  const auto bytes = data_test::Pack(sheets, key);
  const Json document = TableCommon::ParseDataFile(eng::DataFileCipher::Decipher(bytes, key, "GameData"));
  // Json is the ordered variant, whose comparison includes the order of members. The round trip
  // must therefore keep the order of the columns as well as their cells, and column numbers in
  // messages depend on that order.
  EXPECT_EQ(document.at("jsonObject"), sheets);
}

}  // namespace
