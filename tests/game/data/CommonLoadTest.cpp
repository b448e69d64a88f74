// The cell rules and load errors of a sheet, table by table, through CommonLoad into the engine's
// tables.
#include "game/data/CollectionRewardData.h"
#include "game/data/DefineData.h"
#include "game/data/RewardData.h"
#include "game/data/UnitData.h"
#include "tests/game/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace GameData;
using data_test::Json;
using data_test::Sheet;
using testing::HasSubstr;

// Each header is a field name and a type joined by a colon. The order follows the fields of
// RewardData, because columns are matched by position; cells are texts whatever the type.
const std::vector<std::string> kRewardHeaders{"index:int", "type:Enum<E_ItemType>", "amount:int", "custom_data:string"};

Json Sheets(const std::string& name, const Json& sheet) { return Json::object({{name, sheet}}); }

class CommonLoadTest : public testing_support::EngineTest {};

// Goes through the column types one by one. Blanks around a number are dropped and a plus sign is
// allowed, so " +12 " becomes index 12, while blanks in a string cell are kept.
TEST_F(CommonLoadTest, CellsReadByTheirColumnRules) {
  RewardData::CommonLoad(
      Sheets("RewardData", Sheet(kRewardHeaders, {{" +12 ", "Dice", "-3", " spaced "}, {"13", "201", "0", ""}})), true);
  ASSERT_EQ(RewardData::RewardDataList->size(), 2u);
  const auto& first = *RewardData::RewardDataMap->at(12);
  EXPECT_EQ(first.type, E_ItemType::Dice);
  EXPECT_EQ(first.amount, -3);
  EXPECT_EQ(first.custom_data, " spaced ");                              // text is taken as it stands
  EXPECT_EQ(RewardData::RewardDataMap->at(13)->type, E_ItemType::Dice);  // a member's number

  // Type names are accepted in several spellings, such as Int32 and Float. In a float cell the
  // comma is a thousands separator, so "1,500.5" is 1500.5, and digits may be missing on one side
  // of the point.
  UnitData::CommonLoad(Sheets("UnitData", Sheet({"index:Int32", "atk:Float", "hp:float"},
                                                {{"1", "1,500.5", " -2.5e1 "}, {"2", ".5", "3."}})),
                       true);
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(1)->atk, 1500.5f);
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(1)->hp, -25.f);
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(2)->atk, 0.5f);
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(2)->hp, 3.f);

  // Only the word true, in any case and with blanks around it, gives true. Other text, even "1",
  // quietly gives false; an empty cell is an error instead, as the BoolEmpty sheet shows.
  // Configuration flags follow another rule and do accept "1".
  DefineData::CommonLoad(
      Sheets("DefineData", Sheet({"index:int", "key:String", "value:string", "created_at:string", "enable:Bool"},
                                 {{"1", "a", "", "", "TRUE"},
                                  {"2", "b", "", "", " true "},
                                  {"3", "c", "", "", "yes"},
                                  {"4", "d", "", "", "1"},
                                  {"5", "e", "", "", "0"}})),
      true);
  std::vector<bool> enabled;
  for (const auto& row : *DefineData::DefineDataList) enabled.push_back(row->enable);
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, false}));

  // Blanks inside the brackets are dropped around each item. Blanks outside them are rejected, see
  // ListLeadingBlank and ListTrailingBlank.
  CollectionRewardData::CommonLoad(
      Sheets("CollectionRewardData",
             Sheet({"index:int", "season:int", "group:int", "reward_list:List<int>"},
                   {{"1", "1", "1", "[]"}, {"2", "1", "2", "[3, 4]"}, {"3", "1", "3", "[ -5 ]"}})),
      true);
  EXPECT_TRUE(CollectionRewardData::CollectionRewardDataMap->at(1)->reward_list.empty());
  EXPECT_EQ(CollectionRewardData::CollectionRewardDataMap->at(2)->reward_list, (std::vector<int>{3, 4}));
  EXPECT_EQ(CollectionRewardData::CollectionRewardDataMap->at(3)->reward_list, (std::vector<int>{-5}));
}

// Header names are not compared with field names, only the types are checked. Two neighbouring
// columns of the same type can thus trade places without an error, and their values land in the
// wrong fields.
TEST_F(CommonLoadTest, ColumnsFillFieldsByPosition) {
  // Swapping two header names without moving their cells changes nothing ...
  UnitData::CommonLoad(Sheets("UnitData", Sheet({"index:int", "hp:float", "atk:float"}, {{"1", "10", "20"}})), true);
  // The 10 stands under hp but in the second column, which belongs to atk.
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(1)->atk, 10.f);
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(1)->hp, 20.f);
  // ... and fewer columns than fields leave the rest at their zero values.
  RewardData::CommonLoad(Sheets("RewardData", Sheet({"index:int", "type:Enum<E_ItemType>"}, {{"7", "Shield"}})), true);
  EXPECT_EQ(RewardData::RewardDataMap->at(7)->amount, 0);
  EXPECT_EQ(RewardData::RewardDataMap->at(7)->custom_data, "");
  // A header row without cells is an empty table.
  RewardData::CommonLoad(Sheets("RewardData", Sheet(kRewardHeaders, {})), true);
  // Being loaded does not depend on the number of rows.
  EXPECT_TRUE(RewardData::isLoaded);
  EXPECT_TRUE(RewardData::RewardDataList->empty());
}

// One faulty sheet and the error that loading it must raise.
struct BadSheet {
  std::string name;
  std::string table;
  Json sheet;
  // Counted from 1.
  int column;
  // Counted from 1 over the data rows. It is 0 when the fault lies in the header or in the column
  // as a whole.
  int row;
  // Only a part of the message, matched as a substring.
  std::string problem;
};

std::vector<BadSheet> BadSheets() {
  // Puts a good row before the faulty one, so these errors must report row 2 and not simply the
  // first row.
  const auto reward = [](std::vector<std::string> cells) {
    return Sheet(kRewardHeaders, {{"1", "Dice", "1", ""}, std::move(cells)});
  };
  // A sheet holds one array of cells per header, so uneven columns are made by changing one array.
  // Erasing the second amount leaves 1 cell against the 2 of the index column, which sets the
  // expected length.
  Json shortColumn = Sheet(kRewardHeaders, {{"1", "Dice", "1", ""}, {"2", "Dice", "1", ""}});
  shortColumn["amount:int"].erase(1);
  Json longColumn = Sheet(kRewardHeaders, {{"1", "Dice", "1", ""}});
  longColumn["custom_data:string"].push_back("left over");
  Json numberCell = Sheet(kRewardHeaders, {{"1", "Dice", "1", ""}});
  numberCell["amount:int"][0] = 1;
  const std::vector<std::string> rewardWithExtra{"index:int", "type:Enum<E_ItemType>", "amount:int",
                                                 "custom_data:string", "extra:int"};
  // Some faults sit right at a limit: 2147483648 is one more than the largest 32-bit int. A
  // repeated index is reported at the later row, here row 3, with the earlier row named in the
  // text. An enum column must also name the field's own enum, so E_PriceType fails for a field of
  // type E_ItemType even though both are enums.
  return {
      {"IntNotANumber", "RewardData", reward({"2", "Dice", "ten", ""}), 3, 2,
       "\"ten\" is not a 32-bit whole number (int)"},
      {"IntEmpty", "RewardData", reward({"2", "Dice", "", ""}), 3, 2,
       "the cell is empty; an int cell needs a whole number"},
      {"IntOutOfRange", "RewardData", reward({"2147483648", "Dice", "1", ""}), 1, 2,
       "\"2147483648\" is not a 32-bit whole number"},
      {"EnumWrongCase", "RewardData", reward({"2", "dice", "1", ""}), 2, 2, "\"dice\" is not a member of E_ItemType"},
      {"EnumUnknownNumber", "RewardData", reward({"2", "999", "1", ""}), 2, 2, "\"999\" is not a member of E_ItemType"},
      {"FloatMalformed", "UnitData", Sheet({"index:int", "atk:float", "hp:float"}, {{"1", "1.2.3", "0"}}), 2, 1,
       "\"1.2.3\" is not a number (float)"},
      {"FloatNaN", "UnitData", Sheet({"index:int", "atk:float", "hp:float"}, {{"1", "1", "NaN"}}), 3, 1,
       "\"NaN\" is not a number"},
      {"BoolEmpty", "DefineData",
       Sheet({"index:int", "key:string", "value:string", "created_at:string", "enable:bool"},
             {{"1", "k", "v", "", ""}}),
       5, 1, "the cell is empty; a bool cell needs true or false"},
      {"ListWithoutBrackets", "CollectionRewardData",
       Sheet({"index:int", "season:int", "group:int", "reward_list:list<int>"}, {{"1", "1", "1", "3,4"}}), 4, 1,
       "\"3,4\" is not a list"},
      {"ListLeadingBlank", "CollectionRewardData",
       Sheet({"index:int", "season:int", "group:int", "reward_list:list<int>"}, {{"1", "1", "1", " [3,4]"}}), 4, 1,
       "\" [3,4]\" is not a list"},
      {"ListTrailingBlank", "CollectionRewardData",
       Sheet({"index:int", "season:int", "group:int", "reward_list:list<int>"}, {{"1", "1", "1", "[3,4] "}}), 4, 1,
       "\"[3,4] \" is not a list"},
      {"ListEmptyPiece", "CollectionRewardData",
       Sheet({"index:int", "season:int", "group:int", "reward_list:list<int>"}, {{"1", "1", "1", "[3,,4]"}}), 4, 1,
       "\"[3,,4]\": item 2 \"\" is not a 32-bit whole number"},
      {"DuplicateIndex", "RewardData",
       Sheet(kRewardHeaders, {{"5", "Dice", "1", ""}, {"6", "Dice", "1", ""}, {"5", "Coin_A", "1", ""}}), 1, 3,
       "index 5 repeats the index of row 1"},
      {"HeaderWithoutColon", "RewardData", Sheet({"index:int", "type", "amount:int"}, {{"1", "Dice", "1"}}), 2, 0,
       "the header has no \":\""},
      {"UnknownTypeText", "RewardData", Sheet({"index:integer"}, {{"1"}}), 1, 0, "\"integer\" is not a column type"},
      {"TypeDoesNotFitField", "RewardData", Sheet({"index:int", "type:string"}, {{"1", "Dice"}}), 2, 0,
       "a string column does not fit the field `type` (Enum<E_ItemType>)"},
      {"EnumOfAnotherTable", "RewardData", Sheet({"index:int", "type:Enum<E_PriceType>"}, {{"1", "Free"}}), 2, 0,
       "does not fit the field `type`"},
      {"ExtraColumn", "RewardData", Sheet(rewardWithExtra, {{"1", "Dice", "1", "", "0"}}), 5, 0,
       "the sheet has 5 columns but the table has 4 fields"},
      {"ShortColumn", "RewardData", shortColumn, 3, 0, "the column has 1 cells but the first column has 2"},
      {"LongColumn", "RewardData", longColumn, 4, 0, "the column has 2 cells but the first column has 1"},
      {"CellNotText", "RewardData", numberCell, 3, 1, "the cell is a JSON number, not a text"},
  };
}

class BadSheetTest : public CommonLoadTest, public testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheetTest, FailsNamingTableColumnAndRowAndKeepsTheRows) {
  const BadSheet& bad = GetParam();
  // Rows that are loaded already stay as they are.
  RewardData::CommonLoad(Sheets("RewardData", Sheet(kRewardHeaders, {{"77", "Dice", "1", ""}})), true);
  // Keeps the list itself, so the last check can tell that it was not replaced, rather than only
  // that equal rows are there.
  const RewardData::ListPtr rowsBefore = RewardData::RewardDataList;
  try {
    // The table is known only by its name at run time, while CommonLoad is a static member of each
    // table type. The loop visits the types and loads just the one whose sheet name matches.
    TableLoader::ForEachTable([&](auto tag) {
      using T = decltype(tag);
      if (T::kSheetName == bad.table) T::CommonLoad(Sheets(bad.table, bad.sheet), true);
    });
    // Reached when nothing was thrown, which also happens if the table name of the case matches no
    // table.
    FAIL() << "no error";
  } catch (const DataTableError& e) {
    EXPECT_EQ(e.Table(), bad.table);
    EXPECT_EQ(e.Column(), bad.column);
    EXPECT_EQ(e.Row(), bad.row);
    EXPECT_THAT(e.Problem(), HasSubstr(bad.problem));
    EXPECT_THAT(e.what(), HasSubstr("[" + bad.table + "]"));
  }
  EXPECT_EQ(RewardData::Rows(), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Sheets, BadSheetTest, testing::ValuesIn(BadSheets()),
                         [](const auto& test) { return test.param.name; });

// The file does hold a sheet, but for another table. The error names the table that was asked for,
// and the table stays unloaded.
TEST_F(CommonLoadTest, MissingSheetIsAnError) {
  EXPECT_THAT(
      [] { RewardData::CommonLoad(Sheets("PriceData", Json::object()), true); },
      testing::ThrowsMessage<DataTableError>(HasSubstr("[RewardData]: the data file has no sheet \"RewardData\"")));
  EXPECT_FALSE(RewardData::isLoaded);
}

// Without the force flag the new sheet is still parsed and returned, but not published: the result
// holds index 2 while the table keeps its old list. Only the forced load further down swaps the
// list.
TEST_F(CommonLoadTest, WithoutForceReloadALoadedTableKeepsItsRows) {
  RewardData::CommonLoad(Sheets("RewardData", Sheet(kRewardHeaders, {{"1", "Dice", "1", ""}})), true);
  const RewardData::ListPtr kept = RewardData::RewardDataList;
  const auto result =
      RewardData::CommonLoad(Sheets("RewardData", Sheet(kRewardHeaders, {{"2", "Dice", "1", ""}})), false);
  EXPECT_EQ(RewardData::Rows(), kept);
  ASSERT_EQ(result.list->size(), 1u);
  EXPECT_EQ(result.list->front()->index, 2);
  // A holder of the old list keeps the old rows after a reload.
  RewardData::CommonLoad(Sheets("RewardData", Sheet(kRewardHeaders, {{"3", "Dice", "1", ""}})), true);
  EXPECT_EQ(kept->front()->index, 1);
  EXPECT_EQ(RewardData::RewardDataList->front()->index, 3);
  // The map's at throws with a text of its own that names table and index, and the whole message
  // is compared.
  EXPECT_THAT([] { RewardData::RewardDataMap->at(1); },
              testing::ThrowsMessage<std::out_of_range>("RewardData has no row with index 1"));
}

}  // namespace
