/*
 * Tests how fetched remote values replace those in the define table and which test group follows
 * from that. Rows fills the table, the fake remote holds the server's side, and Fetch runs one
 * refresh from the dependency check to the end of the task. A fetch compares each enabled row with
 * its remote value, writes the value into the row and keeps a flag telling whether it changed.
 * That flag later separates group A from group B.
 */
#include "game/core/ComponentExtensions.h"
#include "game/data/DefineData.h"
#include "game/services/OvRemoteProp.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/FakeCloudDependencies.h"
#include "sdk/cloud/FakeRemoteConfig.h"
#include "sdk/cloud/RemoteConfig.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

class RemoteConfigTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    UseRecord();
    Engine().Service<sdk::CloudDependencies>().Use(dependencies);
    Engine().Service<sdk::RemoteConfig>().Use(remote);
  }
  // The define rows: (key, value, enable).
  static void Rows(const std::vector<std::tuple<std::string, std::string, bool>>& rows) {
    std::vector<std::vector<std::string>> cells;
    // Rows are numbered from 1, so a repeated key still gives rows with distinct indexes. All
    // share the creation date 2026-01-01, which the group test relies on.
    int index = 1;
    for (const auto& [key, value, enable] : rows)
      cells.push_back({std::to_string(index++), key, value, "2026-01-01", enable ? "true" : "false"});
    player_test::FillTable<GameData::DefineData>(
        {"index:int", "key:string", "value:string", "created_at:string", "enable:bool"}, cells);
  }
  // Returns the first row with the key; "?" stands for no such row.
  static std::string Value(const std::string& key) {
    for (const auto& row : *GameData::DefineData::Rows())
      if (row->key == key) return row->value;
    return "?";
  }
  // Runs one fetch to its end; false when it failed.
  bool Fetch() {
    // The task waits for the dependency check, so the answer can only be given after the call has
    // started it.
    eng::Task<void> task = OvRemoteProp::FetchRemote();
    dependencies->Answer(sdk::DependencyStatus::Available);
    RunUntil([&] { return task.IsCompleted(); }, 2);
    return task.IsCompletedSuccessfully();
  }
  // Keeps "no flag" apart from "flag is false": a key missing from the map gives nullopt, while an
  // unchanged value gives false.
  std::optional<bool> Flag(const std::string& key) {
    const auto& map = OvRemoteProp::AbTestCheckMap();
    auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<bool>(it->second);
  }

  std::shared_ptr<sdk::FakeCloudDependencies> dependencies = std::make_shared<sdk::FakeCloudDependencies>();
  std::shared_ptr<sdk::FakeRemoteConfig> remote = std::make_shared<sdk::FakeRemoteConfig>();
};

TEST_F(RemoteConfigTest, EnabledRowsTakeRemoteValuesAndFlagTheChangedOnes) {
  Rows({{"same", "1", true}, {"changed", "1", true}, {"off", "1", false}, {"untouched", "7", true}});
  remote->remote = {{"same", "1"}, {"changed", "2"}, {"off", "2"}, {"stranger", "9"}};
  ASSERT_TRUE(Fetch());
  // (enabled, source, value): a remote equal value flags false, a different one true; a disabled
  // row, a key valued from the defaults and a key without a row get nothing.
  EXPECT_EQ(Flag("same"), false);
  EXPECT_EQ(Flag("changed"), true);
  EXPECT_EQ(Flag("off"), std::nullopt);
  EXPECT_EQ(Flag("untouched"), std::nullopt);
  EXPECT_EQ(Flag("stranger"), std::nullopt);
  EXPECT_EQ(Value("changed"), "2");
  EXPECT_EQ(Value("off"), "1");
  EXPECT_EQ(Value("untouched"), "7");
  EXPECT_TRUE(OvRemoteProp::IsTargetB("changed"));
  EXPECT_FALSE(OvRemoteProp::IsTargetB("same"));
  EXPECT_FALSE(OvRemoteProp::IsTargetB("stranger"));

  // A second fetch with the same remote values clears every flag.
  ASSERT_TRUE(Fetch());
  // The first fetch wrote "2" into the row, so the same remote "2" now equals it and the flag
  // drops from true to false.
  EXPECT_EQ(Flag("changed"), false);
  EXPECT_EQ(Value("changed"), "2");
}

TEST_F(RemoteConfigTest, AFetchThatDoesNotSucceedChangesNothing) {
  Rows({{"k", "1", true}});
  remote->remote = {{"k", "2"}};
  remote->status = sdk::LastFetchStatus::Failure;
  // A failed remote status is not a failed task: the fetch ends normally and leaves rows and flags
  // alone.
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(Value("k"), "1");
  EXPECT_TRUE(OvRemoteProp::AbTestCheckMap().empty());

  eng::Task<void> task = OvRemoteProp::FetchRemote();
  dependencies->Answer(sdk::DependencyStatus::UnavailableMissing);
  RunUntil([&] { return task.IsCompleted(); }, 1);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(OvRemoteProp::dependencyStatus(), sdk::DependencyStatus::UnavailableMissing);
  // The one fetch comes from the first half; with the dependencies missing, the remote is not
  // asked at all.
  EXPECT_EQ(remote->fetches, 1);
}

TEST_F(RemoteConfigTest, ARepeatedKeyFailsTheFetch) {
  Rows({{"k", "1", true}, {"k", "2", true}});
  EXPECT_FALSE(Fetch());
  // The repeated key stops the task before the remote is asked, so no row can take a value from a
  // table with an ambiguous key.
  EXPECT_EQ(remote->fetches, 0);
}

TEST_F(RemoteConfigTest, TheTestGroupOfARow) {
  Rows({{"k", "1", true}});
  remote->remote = {{"k", "2"}};
  // June 2025 lies before the row's date of 2026-01-01, and June 2026 below lies after it.
  UDS().GetUD().CreatedAt = eng::DateTime(2025, 6, 1, eng::DateTimeKind::Local);
  const GameData::DefineRow& row = *GameData::DefineData::Rows()->front();
  EXPECT_EQ(ComponentExtensions::GetAbTestType(row), "0");  // created before the row: group 0
  UDS().GetUD().CreatedAt = eng::DateTime(2026, 6, 1, eng::DateTimeKind::Local);
  // The player is newer than the row, but no fetch has set a flag yet, so the group is A.
  EXPECT_EQ(ComponentExtensions::GetAbTestType(row), "A");
  ASSERT_TRUE(Fetch());
  // The remote "2" differs from the row's "1", which sets the flag and moves the player to B.
  EXPECT_EQ(ComponentExtensions::GetAbTestType(row), "B");
}

}  // namespace
