#pragma once
// The raid label on a ground block that a bot rival attacked: the attacker's nickname and
// avatar, or the player's own when no attack record names the block.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class SpriteRenderer;
class WorldText;
}  // namespace eng

class ConcreteUserProfile : public eng::Component {
 public:
  static constexpr const char* AVATAR_SPRITE_FORMAT = "Avatar_{0}";

  eng::Ref<eng::WorldText> nicknameText;
  eng::Ref<eng::SpriteRenderer> avatarImage;

  // The bot of the save record's roster; a bot not in the roster shows its id and no avatar.
  void SetBotProfile(const std::string& botId);
  // The player's name and avatar.
  void SetMyProfile();

 private:
  void Show(const std::string& nickname, int avatarIdx);
};
