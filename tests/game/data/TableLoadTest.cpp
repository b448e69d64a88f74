// Loading tables from the enciphered data file: the asynchronous load, the getters, the load-all
// pass and its progress reports, and the failures that reach the caller.
#include "engine/datafile/DataFileError.h"
#include "game/data/TableLoader.h"
#include "tests/game/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using namespace GameData;
using data_test::Json;
using testing::HasSubstr;

// Follows a load from the packed file to the installed rows: the reader fetches and caches the
// text, a worker parses it, and the main thread installs the result when a frame resumes the task.
// The tests separate these stages by waiting for the workers without running a frame, or by
// running frames until the task completes. Errors stay in the task and surface when Result() is
// called. The reader's cache and read counter are shared by the tables, which is how the tests
// tell a new read from a reused one.
class TableLoadTest : public data_test::DataEngineTest {
 protected:
  Json TestSheets() { return data_test::ReadSheets(data_test::TestSheetsFolder()); }
};

TEST_F(TableLoadTest, LoadFillsOnAWorkerAndCompletesOnTheMainThread) {
  WriteDataFile(TestSheets());
  const auto mainThread = std::this_thread::get_id();
  std::thread::id resumedOn;
  // The coroutine reaches its captures through the lambda object, so run has to stay alive until
  // the task completes; calling a temporary lambda here would leave it with dangling references.
  auto run = [&]() -> eng::Task<void> {
    co_await RewardData::Load();
    resumedOn = std::this_thread::get_id();
  };
  auto task = run();
  EXPECT_FALSE(task.IsCompleted());  // the fill runs on a worker thread
  Finish(task);
  // Rethrows an error held by the task; completion alone does not mean success.
  task.Result();
  EXPECT_EQ(resumedOn, mainThread);
  EXPECT_TRUE(RewardData::isLoaded);
  EXPECT_EQ(RewardData::RewardDataMap->at(3)->custom_data, "Boost_CoinUp");
  EXPECT_FALSE(PriceData::isLoaded);  // each load fills only its own table
}

TEST_F(TableLoadTest, TheWorkerOnlyParsesTheMainThreadInstalls) {
  WriteDataFile(TestSheets());
  // Fills the table first, so there is an installed list that the load could wrongly replace too
  // early.
  RewardData::CommonLoad(TestSheets(), true);
  const RewardData::ListPtr before = RewardData::RewardDataList;
  auto task = RewardData::Load();
  Engine().Workers().WaitIdle();  // the worker's part is done; the main thread has not resumed
  EXPECT_EQ(RewardData::Rows(), before);
  // The same check for a table that starts unloaded, where a premature install would show in the
  // flag and the rows.
  auto fromNothing = StarRewardData::Load();
  Engine().Workers().WaitIdle();
  EXPECT_FALSE(StarRewardData::isLoaded);
  EXPECT_TRUE(StarRewardData::StarRewardDataList->empty());
  // A single frame is enough for both waiting loads to install their rows and complete.
  Frames(1);
  ASSERT_TRUE(task.IsCompleted());
  ASSERT_TRUE(fromNothing.IsCompleted());
  // Load() without an argument reloads a table that is already loaded, so a new list has taken the
  // place of the old one.
  EXPECT_NE(RewardData::Rows(), before);
  EXPECT_TRUE(StarRewardData::isLoaded);
  EXPECT_EQ(StarRewardData::StarRewardDataList->size(), 3u);
}

TEST_F(TableLoadTest, GettersLoadAnUnloadedTableOnceAndNeverReload) {
  WriteDataFile(TestSheets());
  auto list = StarRewardData::GetList();
  Finish(list);
  EXPECT_EQ(list.Result()->size(), 3u);
  EXPECT_EQ(Reader().StorageReads(), 1);

  // With neither file nor cached text left, a getter that tried to read would fail, so the results
  // below can come only from the installed table.
  std::filesystem::remove(DataFolder() / "GameData.bytes");
  Reader().ClearCache();
  auto again = StarRewardData::GetList();  // loaded: no read at all
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.Result(), list.Result());
  auto map = StarRewardData::GetDictionary();
  ASSERT_TRUE(map.IsCompleted());
  EXPECT_EQ(map.Result()->at(2)->custom_data, "Btn_Spin#Move");
  // Passing false skips a table that is already loaded; it succeeds here although the file is
  // gone.
  auto notForced = StarRewardData::Load(false);
  EXPECT_TRUE(notForced.IsCompletedSuccessfully());
}

TEST_F(TableLoadTest, LoadAllTablesReportsFifteenAndOneToFourteenOneFrameApart) {
  WriteDataFile(TestSheets());
  std::vector<std::pair<int, int>> reports;
  std::vector<long> frames;
  auto task = TableLoader::LoadAllTables([&](int total, int count) {
    reports.emplace_back(total, count);
    frames.push_back(Engine().FrameCount());
  });
  Finish(task);
  task.Result();
  ASSERT_EQ(reports.size(), 14u);
  // The total is one more than the number of tables, so the last report is 14 of 15 and the pass
  // itself does not report 15 of 15.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(reports[i], std::make_pair(15, i + 1));
  // Strictly rising frame numbers mean that no two reports fall into the same frame.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
  bool allLoaded = true;
  TableLoader::ForEachTable([&](auto tag) { allLoaded &= decltype(tag)::isLoaded; });
  EXPECT_TRUE(allLoaded);
  EXPECT_EQ(Reader().StorageReads(), 1);        // one read for the fourteen tables
  EXPECT_FALSE(Reader().IsCached("GameData"));  // the text is dropped after the pass
  EXPECT_FLOAT_EQ(UnitData::UnitDataMap->at(2)->hp, 1500.5f);
}

TEST_F(TableLoadTest, TheShippedContentLoads) {
  // Packs the shipped sheets with the test key, the one the fixture configured the loader with.
  WriteDataFile(data_test::ReadSheets(data_test::ShippedSheetsFolder()));
  auto task = TableLoader::LoadAllTables();
  Finish(task);
  task.Result();
  EXPECT_EQ(Config::ConfigList->size(), 74u);
  // The validator requires this row too, as the update reward.
  EXPECT_TRUE(RewardData::RewardDataMap->Contains(90001));
  EXPECT_EQ(UnitData::UnitDataMap->size(), 2u);
}

TEST_F(TableLoadTest, AFailingTableEndsThePassWithItsError) {
  Json sheets = TestSheets();
  // A cell that does not read (here an empty int) fails the load: it is not an empty table.
  sheets["Config"]["index:int"][1] = "";
  WriteDataFile(sheets);
  std::vector<int> counts;
  auto task = TableLoader::LoadAllTables([&](int, int count) { counts.push_back(count); });
  Finish(task);
  // A try block and not a matcher, because the error's table, column and row are checked as
  // separate values.
  try {
    task.Result();
    FAIL() << "no error";
  } catch (const DataTableError& e) {
    EXPECT_EQ(e.Table(), "Config");
    // Both numbers count from 1: index:int is the first column, and position [1] is the second
    // row.
    EXPECT_EQ(e.Column(), 1);
    EXPECT_EQ(e.Row(), 2);
  }
  // Four tables were installed and reported before Config, the fifth, failed.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
  // Tables installed before the failure keep their rows; there is no rollback, and the tables
  // after the failing one stay unloaded.
  EXPECT_TRUE(CollectionRewardData::isLoaded);
  EXPECT_FALSE(Config::isLoaded);
  EXPECT_TRUE(Config::ConfigList->empty());
  EXPECT_FALSE(DefineData::isLoaded);
  EXPECT_TRUE(Reader().IsCached("GameData"));  // a later load reads from the cache
}

TEST_F(TableLoadTest, MissingFileWrongKeyAndBrokenTextFailTheLoad) {
  auto missing = RewardData::Load();
  // No frames are run first: a failed read is already in the task when Load returns. The missing
  // jsonObject further down shows up only after Finish.
  EXPECT_THAT([&] { missing.Result(); }, testing::ThrowsMessage<eng::DataFileError>(HasSubstr("was not found")));
  int reports = 0;
  auto pass = TableLoader::LoadAllTables([&](int, int) { ++reports; });
  EXPECT_THAT([&] { pass.Result(); }, testing::ThrowsMessage<eng::DataFileError>(HasSubstr("was not found")));
  EXPECT_EQ(reports, 0);

  WriteDataFile(TestSheets(), "not the key");
  // The earlier failure to find the file is not remembered, so this load sees the file written
  // since.
  auto wrongKey = RewardData::Load();
  EXPECT_THAT([&] { wrongKey.Result(); },
              testing::ThrowsMessage<eng::DataFileError>(HasSubstr("cannot be deciphered")));
  EXPECT_FALSE(RewardData::isLoaded);

  // Starts the last case without cached text, so the new file is the one that is read.
  Reader().ClearCache();
  eng::AtomicFile::WriteAtomic(DataFolder() / "GameData.bytes",
                               eng::DataFileCipher::Encipher(R"({"sheets": {}})", data_test::kTestKey));
  auto noSheets = RewardData::Load();
  Finish(noSheets);
  EXPECT_THAT([&] { noSheets.Result(); },
              testing::ThrowsMessage<DataTableError>(HasSubstr("no \"jsonObject\" object")));
}

TEST_F(TableLoadTest, ASheetWithoutColumnsKeepsTheRowsAndMarksTheTableLoaded) {
  Json sheets = TestSheets();
  // An object with no columns differs from a sheet with a bad cell: the load succeeds and changes
  // no rows.
  sheets["UnitData"] = Json::object();
  WriteDataFile(sheets);
  auto fromNothing = UnitData::Load();
  Finish(fromNothing);
  fromNothing.Result();
  EXPECT_TRUE(UnitData::isLoaded);
  EXPECT_TRUE(UnitData::UnitDataList->empty());

  UnitData::CommonLoad(TestSheets(), true);
  const UnitData::ListPtr rows = UnitData::UnitDataList;
  auto reload = UnitData::Load();
  Finish(reload);
  reload.Result();
  // The same list pointer as before: a forced reload from such a sheet leaves the installed rows
  // in place.
  EXPECT_EQ(UnitData::Rows(), rows);
  EXPECT_TRUE(UnitData::isLoaded);
}

// The tables belong to the engine: a new engine starts with every table empty and unloaded, and
// without an engine a table reads as empty and cannot be filled.
TEST(TableStateTest, TablesBelongToTheEngine) {
  const Json sheets = data_test::ReadSheets(data_test::TestSheetsFolder());
  EXPECT_FALSE(RewardData::isLoaded);
  EXPECT_TRUE(RewardData::RewardDataMap->empty());
  // Reading works without an engine, but filling is an error and not a silent no-op.
  EXPECT_THROW(RewardData::CommonLoad(sheets, true), std::logic_error);
  {
    testing_support::EngineHarness first;
    data_test::InstallTables(sheets);
    ASSERT_TRUE(RewardData::isLoaded);
    ASSERT_FALSE(RewardData::RewardDataList->empty());
  }
  // The first engine is gone at the end of its block, so rows found now would have outlived it.
  testing_support::EngineHarness second;
  bool anyLoaded = false, anyRows = false;
  TableLoader::ForEachTable([&](auto tag) {
    using T = decltype(tag);
    anyLoaded |= static_cast<bool>(T::isLoaded);
    // Checks the list and the map by index separately, since either could be left filled; the
    // flags accumulate, so a single table is enough to fail the test.
    anyRows |= !T::Rows()->empty() || !T::RowsByIndex()->empty();
  });
  EXPECT_FALSE(anyLoaded);
  EXPECT_FALSE(anyRows);
}

}  // namespace
