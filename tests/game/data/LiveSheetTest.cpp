// The live-sheet operations over the local sheet service (a folder of sheet files).
#include "engine/core/Log.h"
#include "game/data/RewardData.h"
#include "game/data/StoreData.h"
#include "sdk/sheets/FakeSheetService.h"
#include "sdk/sheets/LocalSheetService.h"
#include "tests/game/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace GameData;
using testing::HasSubstr;

// Runs the tables' LoadFromGoogle and Write against a temporary folder of sheet files that stands
// in for the spreadsheet. SetUp fills the folder, then sets the spreadsheet id and the service
// that the tables share through TableCommon. Answers come back through callbacks while frames run,
// and failures are seen only as error lines, which a log sink collects in errors_. The failure
// test replaces the shared id and service step by step, so the order of its parts matters.
class LiveSheetTest : public data_test::DataEngineTest {
 protected:
  void SetUp() override {
    DataEngineTest::SetUp();
    // Works on a copy, so that Write changes the temporary files and not the test data in the
    // source tree.
    eng::SheetFiles::WriteFolder(sheets_.Path(), data_test::ReadSheets(data_test::TestSheetsFolder()));
    // Must equal the id given to the service below; a different id is answered with "unknown
    // spreadsheet".
    TableCommon::spreadSheetID() = "designers";
    TableCommon::sheetService() = std::make_shared<sdk::LocalSheetService>("designers", sheets_.Path());
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
      // The line is only a view, so it is copied into a string that outlives the call.
      if (level == eng::LogLevel::Error) errors_.emplace_back(line);
    });
  }
  // The sink captures this fixture, so it has to be taken out before the fixture is destroyed.
  void TearDown() override { eng::Log::SetSink(previousSink_); }
  testing_support::TempFolder sheets_;
  eng::Log::Sink previousSink_;
  std::vector<std::string> errors_;
};

TEST_F(LiveSheetTest, LoadFromGoogleFillsTheTableFromTheSpreadsheet) {
  RewardData::ListPtr list;
  RewardData::LoadFromGoogle([&](RewardData::ListPtr l, RewardData::MapPtr) { list = l; }, false);
  ASSERT_TRUE(RunFramesUntil([&] { return list != nullptr; }));
  EXPECT_EQ(list->size(), 5u);
  EXPECT_TRUE(RewardData::isLoaded);  // installed: the table was not loaded
  // Compares the pointers: the table holds the very list that the callback received.
  EXPECT_EQ(RewardData::Rows(), list);
}

TEST_F(LiveSheetTest, WriteReplacesTheRowWithTheSameKeyOrAppends) {
  auto store = std::make_shared<StoreData>();
  store->index = 20;
  store->reward_list = {1, 4};
  store->reset_type = E_ResetType::Weekly;
  store->enable = true;
  store->aos_sku = "changed";
  std::vector<std::string> answers;
  StoreData::Write(*store, [&](const std::string& answer) { answers.push_back(answer); });
  // The same object serves for a second row. Index 20 exists in the sheet and is replaced, 40 does
  // not and is appended; the first write must keep 20 although the object changes straight after
  // the call.
  store->index = 40;
  StoreData::Write(*store, [&](const std::string& answer) { answers.push_back(answer); });
  ASSERT_TRUE(RunFramesUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers, (std::vector<std::string>{"updated", "appended"}));

  // Reads the file itself, so the cell format is checked apart from the table loader.
  const auto sheet = eng::SheetFiles::ReadSheet(sheets_.Path() / "StoreData.tsv");
  EXPECT_EQ(sheet["index:int"], data_test::Json({"10", "20", "30", "40"}));
  EXPECT_EQ(sheet["reward_list:list<int>"][1], "[1,4]");
  EXPECT_EQ(sheet["reset_type:Enum<E_ResetType>"][1], "Weekly");
  EXPECT_EQ(sheet["enable:bool"][1], "True");
  // Position 3 is the appended row, and position 1 above is the replaced one.
  EXPECT_EQ(sheet["aos_sku:string"][3], "changed");
  // What was written loads back.
  StoreData::CommonLoad(data_test::Json::object({{"StoreData", sheet}}), true);
  EXPECT_EQ(StoreData::StoreDataMap->at(40)->reward_list, (std::vector<int>{1, 4}));
}

TEST_F(LiveSheetTest, FailuresGoToTheErrorHandler) {
  TableCommon::spreadSheetID() = "someone else's";
  RewardData::LoadFromGoogle({}, true);
  // No frame has run since the call, so this error is reported before LoadFromGoogle returns.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_THAT(errors_[0], HasSubstr("[DataFileLoader] Sheet operation failed: unknown spreadsheet"));

  TableCommon::sheetService().reset();
  RewardData::Write(RewardData{}, {});
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_THAT(errors_[1], HasSubstr("[RewardData]: no sheet service is set"));

  // The fake answers only when told to, which lets the test hand over a sheet with a bad cell.
  auto fake = std::make_shared<sdk::FakeSheetService>();
  TableCommon::sheetService() = fake;
  bool loaded = false;
  RewardData::LoadFromGoogle([&](auto, auto) { loaded = true; }, true);
  fake->AnswerRead(0, data_test::Json::object(
                          {{"RewardData", data_test::Sheet({"index:int", "type:Enum<E_ItemType>"}, {{"1", "Gold"}})}}));
  // A sheet that arrives but cannot be converted must not reach the callback, even though the read
  // itself succeeded.
  EXPECT_FALSE(loaded);
  ASSERT_EQ(errors_.size(), 3u);
  EXPECT_THAT(errors_[2], HasSubstr("\"Gold\" is not a member of E_ItemType"));
}

}  // namespace
