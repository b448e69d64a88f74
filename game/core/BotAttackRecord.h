#pragma once
// A raid by a bot on the player, kept for the history (element of UserData::BotAttackRecords).
#include "engine/time/DateTime.h"
#include "game/core/E_BotAttackType.h"
#include "game/core/LargeNumber.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

class BotAttackRecord {
 public:
  std::string BotId;
  std::string BotNickname;
  int BotAvatarIdx = 0;
  E_BotAttackType AttackType = E_BotAttackType::Attack;
  eng::DateTime AttackTime = eng::DateTime::UtcNowFromSystem();
  // Coins taken by a steal.
  LargeNumber StolenCoinAmount;
  // Ground block hit by an attack; -1 means none.
  int BlockIndex = -1;

  BotAttackRecord() = default;
  // attackTime, or the device's UTC time when not given.
  BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx, E_BotAttackType attackType,
                  std::optional<eng::DateTime> attackTime = std::nullopt);
  // A steal record.
  BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx, E_BotAttackType attackType,
                  LargeNumber stolenCoinAmount, std::optional<eng::DateTime> attackTime = std::nullopt);
  // An attack record.
  BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx, E_BotAttackType attackType,
                  int blockIndex, std::optional<eng::DateTime> attackTime = std::nullopt);
};

void to_json(nlohmann::json& j, const BotAttackRecord& r);
void from_json(const nlohmann::json& j, BotAttackRecord& r);
