// A save with the file copies the record on the main thread and serialises and writes it on a
// worker: what the file gets is the record at the copy, a later save's copy is never overwritten
// by an earlier one, a write that fails leaves the file as it was, and the save file's cache
// catches up when asked for.
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFile.h"
#include "game/core/Const.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SaveOffMainThreadTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    GameRoot::Instance()->Init();
    Frames(2);
  }
  void SetCoins(int coins) { UDS().GetUD().Inventory[E_ItemType::Coin_A] = coins; }
  int StoredCoins() { return StoredRecord()["Inventory"]["Coin_A"]["coefficient"].get<int>(); }
};

TEST_F(SaveOffMainThreadTest, TheFileGetsTheRecordAsItWasWhenTheSaveWasAsked) {
  SetCoins(700);
  UDS().Save(true);
  SetCoins(800);  // after the copy: not in this write
  EXPECT_EQ(StoredCoins(), 700);
  Frames(1);
  EXPECT_TRUE(logs.Contains("[UserDataSystem] 데이터 저장 완료 - 캐시를 파일에 저장함"));

  // The pause save right after a save of the frame writes at once and is never overwritten by it.
  Frames(1);
  SetCoins(900);
  UDS().Save(true);
  SetCoins(950);
  ASSERT_TRUE(UDS().SaveNow());
  EXPECT_EQ(StoredCoins(), 950);
  Frames(2);
  EXPECT_EQ(StoredCoins(), 950);
}

TEST_F(SaveOffMainThreadTest, TheCacheCatchesUpWithTheLastSaveWhenTheSaveFileIsAskedFor) {
  SetCoins(321);
  UDS().Save(false);  // a copy only: nothing is serialised yet
  EXPECT_EQ(StoredCoins(), 500);
  const UserData cached = UDS().GetSaveFile().Load<UserData>(Const::USER_DATA_SAVE_KEY);
  EXPECT_EQ(cached.Inventory.at(E_ItemType::Coin_A), LargeNumber(321));
  EXPECT_EQ(StoredCoins(), 500);  // still only in the cache
}

TEST_F(SaveOffMainThreadTest, AWriteThatFailsOnTheWorkerIsLoggedAndLeavesTheFileAsItWas) {
  SetCoins(600);
  eng::AtomicFile::FailNextWrite(SaveFilePath(), eng::AtomicFile::FailPoint::Write);
  UDS().Save(true);
  UDS().WaitForFileWrites();
  EXPECT_EQ(StoredCoins(), 500);
  // The failure reaches the main thread in the first frame after the worker has answered.
  EXPECT_TRUE(RunUntil(
      [&] { return logs.HasError("[UserDataSystem] Writing the save file failed; it keeps its last good content"); }));
  // The next save writes it.
  Frames(1);
  UDS().Save(true);
  EXPECT_EQ(StoredCoins(), 600);
}

}  // namespace
