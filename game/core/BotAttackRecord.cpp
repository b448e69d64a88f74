/*
 * Builds raid records and converts them to and from JSON. The steal and attack constructors both
 * delegate to the general one, which fills the shared fields and settles the time, and then set
 * the single field that belongs to their kind. The fields of the other kind keep their defaults,
 * and the JSON form carries both in every record.
 */
#include "game/core/BotAttackRecord.h"

#include "game/core/RecordJson.h"

// An absent attackTime is replaced by the system clock here, so the delegating constructors can
// pass their optional on unchanged.
BotAttackRecord::BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx,
                                 E_BotAttackType attackType, std::optional<eng::DateTime> attackTime)
    : BotId(std::move(botId)),
      BotNickname(std::move(botNickname)),
      BotAvatarIdx(botAvatarIdx),
      AttackType(attackType),
      AttackTime(attackTime ? *attackTime : eng::DateTime::UtcNowFromSystem()) {}

// The type of the fifth argument selects the overload: a LargeNumber means stolen coins, an int
// means a block index. AttackType is stored as given and is not checked against that choice.
BotAttackRecord::BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx,
                                 E_BotAttackType attackType, LargeNumber stolenCoinAmount,
                                 std::optional<eng::DateTime> attackTime)
    : BotAttackRecord(std::move(botId), std::move(botNickname), botAvatarIdx, attackType, attackTime) {
  // Set in the body because a delegating constructor cannot also initialize members in its list.
  StolenCoinAmount = stolenCoinAmount;
}

BotAttackRecord::BotAttackRecord(std::string botId, std::string botNickname, int botAvatarIdx,
                                 E_BotAttackType attackType, int blockIndex, std::optional<eng::DateTime> attackTime)
    : BotAttackRecord(std::move(botId), std::move(botNickname), botAvatarIdx, attackType, attackTime) {
  BlockIndex = blockIndex;
}

void to_json(nlohmann::json& j, const BotAttackRecord& r) {
  // Starting from a fresh object drops whatever j held before.
  j = nlohmann::json::object();
  record_json::WriteField(j, "BotId", r.BotId);
  record_json::WriteField(j, "BotNickname", r.BotNickname);
  record_json::WriteField(j, "BotAvatarIdx", r.BotAvatarIdx);
  record_json::WriteField(j, "AttackType", r.AttackType);
  record_json::WriteField(j, "AttackTime", r.AttackTime);
  record_json::WriteField(j, "StolenCoinAmount", r.StolenCoinAmount);
  record_json::WriteField(j, "BlockIndex", r.BlockIndex);
}

void from_json(const nlohmann::json& j, BotAttackRecord& r) {
  record_json::RequireObject(j, "BotAttackRecord");
  record_json::ReadField(j, "BotId", r.BotId);
  record_json::ReadField(j, "BotNickname", r.BotNickname);
  record_json::ReadField(j, "BotAvatarIdx", r.BotAvatarIdx);
  record_json::ReadField(j, "AttackType", r.AttackType);
  record_json::ReadField(j, "AttackTime", r.AttackTime);
  record_json::ReadField(j, "StolenCoinAmount", r.StolenCoinAmount);
  record_json::ReadField(j, "BlockIndex", r.BlockIndex);
}
