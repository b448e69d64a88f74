/*
 * Declares a plain value with defaults and the two conversion functions that nlohmann::json finds
 * by argument-dependent lookup.
 */
#pragma once
// Rewarded-ad count of one purpose (UserData::AdRewardRecordMap).
#include "engine/time/DateTime.h"
#include "game/core/E_AdReward.h"

#include <nlohmann/json_fwd.hpp>

class AdRewardRecord {
 public:
  int count = 0;
  E_AdReward type = E_AdReward::None;
  eng::DateTime rewardDate;
};

void to_json(nlohmann::json& j, const AdRewardRecord& r);
void from_json(const nlohmann::json& j, AdRewardRecord& r);
