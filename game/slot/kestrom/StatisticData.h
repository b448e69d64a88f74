#pragma once
// One paying spin's record for the spin statistics: its bet, the coins it won and whether it was a
// free spin. The copies of the wins that made it up belong to the statistics themselves.
namespace Kestrom {

class StatisticData {
 public:
  StatisticData(double bet_, bool isFreeSpin_) : bet(bet_), isFreeSpin(isFreeSpin_) {}
  StatisticData(double bet_, double winCoins_, bool isFreeSpin_) : bet(bet_), winCoins(winCoins_), isFreeSpin(isFreeSpin_) {}

  double bet = 0;
  double winCoins = 0;
  bool isFreeSpin = false;
};

}  // namespace Kestrom
