#pragma once
// The spin statistics: one record per paying spin (at most maxCount, oldest dropped first) and
// the totals derived from them: bet (free spins not counted), coins won, records and the payout
// percentage. The records live as long as the running engine; with `save` on (off unless a caller
// sets it) every record rewrites the list under "kx_slot_statistic" in the preference store.
#include "game/slot/kestrom/StatisticData.h"

#include <optional>
#include <vector>

namespace eng {
class Engine;
}

namespace Kestrom {

class SlotStatistic {
 public:
  static constexpr const char* saveKey = "kx_slot_statistic";
  static constexpr int maxCount = 10000;

  static void Add(StatisticData sD);
  // The live list, loaded first when it has not been.
  static std::vector<StatisticData>& Get();
  // With `save` on and the key stored, the stored list; else a new empty one.
  static void Load();
  static void Save();
  static void Clear();
  static void CalcStatistic();
  static void LogStatistic();

  // The records, oldest first; none until the list is loaded or created.
  static std::optional<std::vector<StatisticData>>& statisticData() { return S().statisticData; }
  static bool IsSaveOn() { return S().save; }
  static void SetSave(bool on) { S().save = on; }
  static bool Loaded() { return S().loaded; }

  static double PayOut() { return S().payOut; }
  static void SetPayOut(double v) { S().payOut = v; }
  static double SumBet() { return S().sumBet; }
  static void SetSumBet(double v) { S().sumBet = v; }
  static double SumPay() { return S().sumPay; }
  static void SetSumPay(double v) { S().sumPay = v; }
  static int Spins() { return S().spins; }
  static void SetSpins(int v) { S().spins = v; }

  struct State {
    explicit State(eng::Engine&) {}
    bool loaded = false;
    std::optional<std::vector<StatisticData>> statisticData;
    bool save = false;
    double payOut = 0, sumBet = 0, sumPay = 0;
    int spins = 0;
  };

 private:
  static State& S();
};

}  // namespace Kestrom
