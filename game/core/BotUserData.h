#pragma once
// A bot rival (UserData::BotDatabase, keyed by Id).
#include "engine/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

class BotUserData {
 public:
  std::string Id;
  std::string Nickname;
  int AvatarIdx = 0;
  eng::DateTime CreatedAt = eng::DateTime::UtcNowFromSystem();
  eng::DateTime LastUsedAt = eng::DateTime::UtcNowFromSystem();
  bool IsArchenemy = false;

  BotUserData() = default;
  // CreatedAt and LastUsedAt are the device's UTC time.
  BotUserData(std::string id, std::string nickname, int avatarIdx, bool isArchenemy);
};

void to_json(nlohmann::json& j, const BotUserData& r);
void from_json(const nlohmann::json& j, BotUserData& r);
