#pragma once
// One paying spin's record for the spin statistics: its bet, the coins it won, whether it was a
// free spin, and copies of the wins that made it up (the winning lines', the scatter's and one
// per jackpot won). Only bet, coins and the free-spin flag are kept in the saved form.
#include "engine/core/Object.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/WinData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestrom {

class StatisticData {
 public:
  StatisticData() = default;
  StatisticData(double bet_, bool isFreeSpin_) : bet(bet_), isFreeSpin(isFreeSpin_) {}
  StatisticData(double bet_, double winCoins_, bool isFreeSpin_)
      : bet(bet_), winCoins(winCoins_), isFreeSpin(isFreeSpin_) {}
  // With the wins that made the result: `winLines` is any list of lines (handles or pointers)
  // whose `win` may be empty; only the lines with a win are copied.
  template <class Lines>
  StatisticData(double bet_, double winCoins_, bool isFreeSpin_, const Lines& winLines, const WinData* scatterWin_,
                const std::vector<eng::Ref<JackPot>>& winJPs)
      : StatisticData(bet_, winCoins_, isFreeSpin_) {
    for (const auto& entry : winLines) {
      const auto* line = LinePointer(entry);
      if (line && line->win) lineWins.emplace_back(*line->win);
    }
    if (scatterWin_) scatterWin = std::make_shared<WinData>(*scatterWin_);
    AddJackPotWins(winJPs);
  }

  double bet = 0;
  double winCoins = 0;
  bool isFreeSpin = false;
  std::vector<WinData> lineWins;
  std::shared_ptr<const WinData> scatterWin;  // none without a scatter win
  std::vector<WinData> jpWins;

  // "Bet: " + bet + "; Win Coins: " + winCoins
  std::string ToString() const;

 private:
  template <class T>
  static const auto* LinePointer(const T& entry) {
    if constexpr (std::is_pointer_v<T>)
      return entry;
    else
      return entry.TryGet();
  }
  void AddJackPotWins(const std::vector<eng::Ref<JackPot>>& winJPs);
};

// {"bet":b,"winCoins":w,"isFreeSpin":f}; the win details stay out.
void to_json(nlohmann::json& j, const StatisticData& d);
void from_json(const nlohmann::json& j, StatisticData& d);

}  // namespace Kestrom
