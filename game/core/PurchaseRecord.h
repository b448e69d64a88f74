#pragma once
// Purchases of one store item (element of UserData::PurchaseList).
#include "engine/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

class PurchaseRecord {
 public:
  // The store item's index.
  int Index = 0;
  int PurchaseCount = 0;
  eng::DateTime PurchaseTime;

  void Init(int pIdx, int pCount, eng::DateTime pTime);
  // PurchaseCount + 1, PurchaseTime = the device's UTC time.
  void IncPurchaseCount();
};

void to_json(nlohmann::json& j, const PurchaseRecord& r);
void from_json(const nlohmann::json& j, PurchaseRecord& r);
