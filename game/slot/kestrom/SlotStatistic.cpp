/*
 * Keeps the spin records and their totals in a State service of the running engine, which the
 * static methods reach through S(). Add goes through Get, which loads the list on first use, then
 * trims it and saves it if saving is on. The totals don't follow the list by themselves:
 * CalcStatistic has to run before LogStatistic or the getters give current figures.
 */
#include "game/slot/kestrom/SlotStatistic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/NumberFormat.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/ListWrapper.h"
#include "game/slot/kestrom/SlotPlayer.h"

#include <cmath>
#include <string>
#include <utility>

namespace Kestrom {
namespace {

std::string Number(double v) { return eng::FormatNumber(v, "G"); }

}  // namespace

SlotStatistic::State& SlotStatistic::S() { return eng::Engine::Get().Service<State>(); }

std::vector<StatisticData>& SlotStatistic::Get() {
  if (!S().loaded || !S().statisticData) Load();
  return *S().statisticData;
}

// The empty list made first is what remains when saving is off, the key is missing or the stored
// text gives no list. Calling this again replaces the records in memory.
void SlotStatistic::Load() {
  State& s = S();
  s.statisticData.emplace();
  if (s.save) {
    eng::Preferences& prefs = LocalPreferences::Get();
    if (prefs.HasKey(saveKey))
      if (auto stored = ListWrapper<StatisticData>::FromJson(prefs.GetString(saveKey)))
        s.statisticData = std::move(stored->list);
  }
  s.loaded = true;
}

void SlotStatistic::Save() {
  const State& s = S();
  if (!s.statisticData) return;
  LocalPreferences::Get().SetString(saveKey, nlohmann::json{{"list", *s.statisticData}}.dump());
}

void SlotStatistic::Clear() {
  LocalPreferences::Get().DeleteKey(saveKey);
  S().statisticData.emplace();
}

void SlotStatistic::Add(StatisticData sD) {
  std::vector<StatisticData>& list = Get();
  list.push_back(std::move(sD));
  // One record comes in per call, so dropping one is enough: the 10001st pushes out the first and
  // leaves 10000.
  if (static_cast<int>(list.size()) > maxCount) list.erase(list.begin());
  if (S().save) Save();
}

// Reads only a list already in memory and loads none, so before the first Get or Load the totals
// come out as 0.
void SlotStatistic::CalcStatistic() {
  State& s = S();
  s.sumBet = 0;
  s.sumPay = 0;
  s.spins = 0;
  if (s.statisticData && !s.statisticData->empty()) {
    s.spins = static_cast<int>(s.statisticData->size());
    for (const StatisticData& d : *s.statisticData) {
      if (!d.isFreeSpin) s.sumBet += d.bet;
      // Wins of free spins count although their bets don't. A paid spin of bet 10 winning 5 and a
      // free spin winning 20 give 25 / 10 * 100 = 250 %.
      s.sumPay += d.winCoins;
    }
  }
  // Without a bet there is no percentage to give: it reads 0 rather than an infinite or NaN value.
  const double payOut = s.sumPay / s.sumBet * 100.0;
  s.payOut = (s.sumBet != 0 && std::isfinite(payOut)) ? payOut : 0;
}

void SlotStatistic::LogStatistic() {
  const State& s = S();
  const SlotPlayer* player = SlotPlayer::Instance();
  const std::string balance = player ? std::to_string(player->Coins()) : std::string("-");
  eng::Log::Info("Statistic, balance :" + balance + " ; sum bet: " + Number(s.sumBet) + " ;sum payout: " +
                 Number(s.sumPay) + " ;spins: " + std::to_string(s.spins) + " ; payout %: " + Number(s.payOut));
}

}  // namespace Kestrom
