/*
 * Checks the spin record: its sums and payout percentage, its size limit, its saved copy, and the
 * win data copied into a single entry. The list is reached through static calls and the tests
 * expect to find it empty at their start. Records go in through Add, and the totals are read after
 * a call to CalcStatistic, which works them out from the list. The last test builds StatisticData
 * directly and does not touch the list.
 */
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/GameObject.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SlotStatistic.h"
#include "game/slot/kestrom/StatisticData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace {

using Kestrom::SlotStatistic;
using Kestrom::StatisticData;
using testing_support::LogCapture;

class SlotStatisticTest : public testing_support::EngineTest {
 protected:
  // The folders are set before a test body runs, so they are in place when the body first uses the
  // preferences.
  void SetUp() override {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
  }
  // The default text tells a missing key from a stored one, which is how the test sees that Clear
  // removed the key.
  static std::string Stored() { return LocalPreferences::Get().GetString(SlotStatistic::saveKey, "<none>"); }
};

TEST_F(SlotStatisticTest, TotalsLeaveOutFreeSpinBetsAndAnEmptyListPaysOutZero) {
  LogCapture log;
  SlotStatistic::CalcStatistic();
  EXPECT_EQ(SlotStatistic::Spins(), 0);
  EXPECT_EQ(SlotStatistic::PayOut(), 0);  // no bet: 0 rather than NaN
  SlotStatistic::LogStatistic();
  // With no player created yet the balance prints as a dash.
  EXPECT_TRUE(log.Contains("Statistic, balance :- ; sum bet: 0 ;sum payout: 0 ;spins: 0 ; payout %: 0"));

  SlotStatistic::Add(StatisticData(10, 0, false));
  SlotStatistic::Add(StatisticData(10, 30, false));
  // The free spin's bet of 10 stays out of the bet sum but its win counts: bets 10 + 10 = 20, wins
  // 0 + 30 + 20 = 50, and 50 / 20 gives 250 percent.
  SlotStatistic::Add(StatisticData(10, 20, true));
  SlotStatistic::CalcStatistic();
  EXPECT_EQ(SlotStatistic::Spins(), 3);
  EXPECT_EQ(SlotStatistic::SumBet(), 20);
  EXPECT_EQ(SlotStatistic::SumPay(), 50);
  EXPECT_EQ(SlotStatistic::PayOut(), 250);

  // Once a player exists, the log line shows its 500 coins in place of the dash.
  eng::GameObject::Create("SlotPlayer").AddComponent<Kestrom::SlotPlayer>().saveData = false;
  Frames(1);
  SlotStatistic::LogStatistic();
  EXPECT_TRUE(log.Contains("Statistic, balance :500 ; sum bet: 20 ;sum payout: 50 ;spins: 3 ; payout %: 250"));

  // Only free spins: a bet of 0, so the percentage is 0 again.
  SlotStatistic::Clear();
  SlotStatistic::Add(StatisticData(10, 40, true));
  SlotStatistic::CalcStatistic();
  EXPECT_EQ(SlotStatistic::SumPay(), 40);
  EXPECT_EQ(SlotStatistic::PayOut(), 0);
}

TEST_F(SlotStatisticTest, TheRecordAfterTheLimitDropsTheOldest) {
  // The loop includes maxCount itself, so it adds 10001 records with bets 0 to 10000. The record
  // with bet 0 is the one dropped, which leaves 1 at the front and 10000 at the back.
  for (int i = 0; i <= SlotStatistic::maxCount; ++i) SlotStatistic::Add(StatisticData(i, false));
  const auto& list = SlotStatistic::Get();
  ASSERT_EQ(list.size(), 10000u);
  EXPECT_EQ(list.front().bet, 1);
  EXPECT_EQ(list.back().bet, 10000);
}

TEST_F(SlotStatisticTest, TheStoreIsUsedOnlyWithSaveOn) {
  // The stored bet of 7 differs from the added bet of 10, so either reading the store or writing
  // over it would show.
  LocalPreferences::Get().SetString(SlotStatistic::saveKey, R"({"list":[{"bet":7,"winCoins":1,"isFreeSpin":false}]})");
  EXPECT_FALSE(SlotStatistic::IsSaveOn());
  SlotStatistic::Add(StatisticData(10, 5, false));
  EXPECT_EQ(SlotStatistic::Get().size(), 1u);  // the stored list is ignored
  EXPECT_EQ(Stored(), R"({"list":[{"bet":7,"winCoins":1,"isFreeSpin":false}]})");

  SlotStatistic::SetSave(true);
  SlotStatistic::Load();
  // The stored record has taken the place of the one in memory: had they been merged, the size
  // would be 2.
  ASSERT_EQ(SlotStatistic::Get().size(), 1u);
  EXPECT_EQ(SlotStatistic::Get()[0].bet, 7);
  SlotStatistic::Add(StatisticData(10, 25, true));
  // Both sides are parsed before comparing, so key order and spacing in the stored text do not
  // matter.
  EXPECT_EQ(nlohmann::json::parse(Stored()),
            nlohmann::json::parse(R"({"list":[{"bet":7,"winCoins":1,"isFreeSpin":false},
                                              {"bet":10,"winCoins":25,"isFreeSpin":true}]})"));

  SlotStatistic::Clear();
  EXPECT_EQ(Stored(), "<none>");
  EXPECT_TRUE(SlotStatistic::Get().empty());

  // Text that does not parse, a list entry that is not an object, and a list that is not an array
  // must each end in an empty list, with no exception reaching the caller.
  for (const char* bad : {"not json", R"({"list":[3]})", R"({"list":{"bet":1}})"}) {
    SCOPED_TRACE(bad);
    LocalPreferences::Get().SetString(SlotStatistic::saveKey, bad);
    SlotStatistic::Load();
    EXPECT_TRUE(SlotStatistic::Get().empty());
  }
}

// A pay line as the statistics read it: its win may be empty.
struct FakeLine {
  std::shared_ptr<Kestrom::WinData> win;
};

TEST_F(SlotStatisticTest, ARecordCopiesTheWinsThatMadeIt) {
  auto& jp = eng::GameObject::Create("JP").AddComponent<Kestrom::JackPot>();
  jp.startAmount = 5'000'000'000;  // above 32 bits
  Frames(1);
  // The win carries 2 free spins and a pay of 40, as the checks on the copy read them back.
  FakeLine paying{std::make_shared<Kestrom::WinData>(Kestrom::SymbolList{}, 2, 40, 1, 1, nullptr)};
  FakeLine losing;
  const std::vector<const FakeLine*> lines = {&paying, &losing};
  const Kestrom::WinData scatter({}, 5, 0, 1, 1, nullptr);

  const StatisticData d(30, 40, false, lines, &scatter, {eng::Ref<Kestrom::JackPot>(&jp)});
  // Two lines go in and one win comes out, because the line with a null win adds no entry.
  ASSERT_EQ(d.lineWins.size(), 1u);
  EXPECT_EQ(d.lineWins[0].Pay(), 40);
  EXPECT_EQ(d.lineWins[0].FreeSpins(), 2);
  ASSERT_TRUE(d.scatterWin);
  EXPECT_EQ(d.scatterWin->FreeSpins(), 5);
  ASSERT_EQ(d.jpWins.size(), 1u);
  // The jackpot amount is narrowed to 32 bits, which takes off 2 to the power 32: 5,000,000,000
  // becomes 705,032,704.
  EXPECT_EQ(d.jpWins[0].Pay(), static_cast<int>(5'000'000'000 - 4'294'967'296));
  EXPECT_EQ(d.jpWins[0].PayMult(), 0);
  EXPECT_EQ(d.ToString(), "Bet: 30; Win Coins: 40");

  // The short constructor takes the bet and the free-spin flag, and leaves the win at 0 with no
  // win data.
  const StatisticData plain(30, true);
  EXPECT_TRUE(plain.lineWins.empty());
  EXPECT_FALSE(plain.scatterWin);
  EXPECT_EQ(plain.winCoins, 0);
}

}  // namespace
