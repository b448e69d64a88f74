/*
 * Creates bot rivals and converts them to and from JSON, with one key per field that both
 * directions must share.
 */
#include "game/core/BotUserData.h"

#include "game/core/RecordJson.h"

// The two times are not in the list, so their default member initializers run and read the clock
// once each; the two values can therefore differ slightly.
BotUserData::BotUserData(std::string id, std::string nickname, int avatarIdx, bool isArchenemy)
    : Id(std::move(id)), Nickname(std::move(nickname)), AvatarIdx(avatarIdx), IsArchenemy(isArchenemy) {}

void to_json(nlohmann::json& j, const BotUserData& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "Id", r.Id);
  record_json::WriteField(j, "Nickname", r.Nickname);
  record_json::WriteField(j, "AvatarIdx", r.AvatarIdx);
  record_json::WriteField(j, "CreatedAt", r.CreatedAt);
  record_json::WriteField(j, "LastUsedAt", r.LastUsedAt);
  record_json::WriteField(j, "IsArchenemy", r.IsArchenemy);
}

void from_json(const nlohmann::json& j, BotUserData& r) {
  record_json::RequireObject(j, "BotUserData");
  record_json::ReadField(j, "Id", r.Id);
  record_json::ReadField(j, "Nickname", r.Nickname);
  record_json::ReadField(j, "AvatarIdx", r.AvatarIdx);
  // Replaces the construction time that a newly made record holds in this field.
  record_json::ReadField(j, "CreatedAt", r.CreatedAt);
  record_json::ReadField(j, "LastUsedAt", r.LastUsedAt);
  record_json::ReadField(j, "IsArchenemy", r.IsArchenemy);
}
