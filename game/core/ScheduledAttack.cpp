/*
 * Builds a planned raid and converts it to and from its saved JSON object. Both directions spell
 * out the same five keys, so a key renamed in one function must be renamed in the other, or a
 * value saved under one name is looked up under another.
 */
#include "game/core/ScheduledAttack.h"

#include "game/core/RecordJson.h"

// IsProcessed is no parameter: a raid built here starts unprocessed through the member's default.
ScheduledAttack::ScheduledAttack(eng::DateTime scheduledTime, E_BotAttackType attackType, std::string botId,
                                 int notificationId)
    : ScheduledTime(scheduledTime), AttackType(attackType), BotId(std::move(botId)), NotificationId(notificationId) {}

void to_json(nlohmann::json& j, const ScheduledAttack& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "ScheduledTime", r.ScheduledTime);
  record_json::WriteField(j, "AttackType", r.AttackType);
  record_json::WriteField(j, "BotId", r.BotId);
  record_json::WriteField(j, "IsProcessed", r.IsProcessed);
  record_json::WriteField(j, "NotificationId", r.NotificationId);
}

void from_json(const nlohmann::json& j, ScheduledAttack& r) {
  record_json::RequireObject(j, "ScheduledAttack");
  record_json::ReadField(j, "ScheduledTime", r.ScheduledTime);
  record_json::ReadField(j, "AttackType", r.AttackType);
  record_json::ReadField(j, "BotId", r.BotId);
  record_json::ReadField(j, "IsProcessed", r.IsProcessed);
  record_json::ReadField(j, "NotificationId", r.NotificationId);
}
