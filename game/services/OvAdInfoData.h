#pragma once
// The last load of one ad unit: the network that filled it, its revenue and when (device local
// time) it was recorded.
#include "engine/time/DateTime.h"

#include <string>

class OvAdInfoData {
 public:
  OvAdInfoData(std::string network, std::string unitID, double revenue) {
    SetData(std::move(network), std::move(unitID), revenue);
  }
  void SetData(std::string network, std::string unitID, double revenue) {
    Network = std::move(network);
    UnitID = std::move(unitID);
    Revenue = revenue;
    UpdateTime = eng::DateTime::NowFromSystem();
  }

  std::string UnitID;
  std::string Network;
  double Revenue = 0;
  eng::DateTime UpdateTime;
};
