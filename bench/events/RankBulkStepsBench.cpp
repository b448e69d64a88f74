// The rank race's catch-up after two days away: one bulk run of 5760 steps (48 hours' worth) for
// the 34 bots of a full list (argument 34), on an engine on the manual clock; and the same for 10
// bots (argument 10), the share of a run between two of its frame yields.
#include "game/core/SubtractiveRandom.h"
#include "game/events/Event_RankUtils.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<RankUser> List(int bots) {
  std::vector<RankUser> users;
  for (int i = 0; i < bots; ++i) {
    RankUser bot;
    bot.BotId = "bot" + std::to_string(i);
    bot.Nickname = "Rival_" + std::to_string(i * 7919);
    bot.Score = 20 * i;
    users.push_back(bot);
  }
  RankUser me;
  me.IsMe = true;
  me.Score = 400;
  users.push_back(me);
  return users;
}

void BM_RankBulkSteps(benchmark::State& state) {
  testing_support::EngineHarness harness;
  const int bots = static_cast<int>(state.range(0));
  const std::vector<RankUser> start = List(bots);
  std::int64_t checksum = 0;
  for (auto _ : state) {
    std::vector<RankUser> users = start;
    SubtractiveRandom random(Event_RankUtils::StepSeed());
    Event_RankUtils::SimulateBotSteps(users, Event_RankUtils::MAX_BULK_STEPS, 48.0, 0, random);
    checksum += users.front().Score;
    benchmark::DoNotOptimize(users.data());
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * bots * Event_RankUtils::MAX_BULK_STEPS);
}
BENCHMARK(BM_RankBulkSteps)->Arg(34)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
