#pragma once
// One timed booster (UserData::BoosterRecordMap).
#include "engine/time/DateTime.h"
#include "game/core/CustomDataValues.h"
#include "game/core/E_BoostType.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

class BoostRecord : public custom_data::TypedAccess<BoostRecord> {
 public:
  E_BoostType BoostType = E_BoostType::Boost_DiceMatch;
  eng::DateTime StartDate;
  eng::DateTime EndDate;
  // The player has seen the booster (red dot cleared).
  bool IsChecked = false;
  std::map<std::string, std::string> CustomData;
};

void to_json(nlohmann::json& j, const BoostRecord& r);
void from_json(const nlohmann::json& j, BoostRecord& r);
