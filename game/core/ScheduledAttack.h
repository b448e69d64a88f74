#pragma once
// A planned offline raid (element of UserData::ScheduledAttacks).
#include "engine/time/DateTime.h"
#include "game/core/E_BotAttackType.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

class ScheduledAttack {
 public:
  eng::DateTime ScheduledTime = eng::DateTime::UtcNowFromSystem();
  E_BotAttackType AttackType = E_BotAttackType::Attack;
  std::string BotId;
  bool IsProcessed = false;
  // Id of its local notification; -1 means none.
  int NotificationId = -1;

  ScheduledAttack() = default;
  ScheduledAttack(eng::DateTime scheduledTime, E_BotAttackType attackType, std::string botId, int notificationId);
};

void to_json(nlohmann::json& j, const ScheduledAttack& r);
void from_json(const nlohmann::json& j, ScheduledAttack& r);
