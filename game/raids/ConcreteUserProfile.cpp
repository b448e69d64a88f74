#include "game/raids/ConcreteUserProfile.h"

#include "engine/core/Log.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"

#include <fmt/format.h>

void ConcreteUserProfile::SetBotProfile(const std::string& botId) {
  const UserData& ud = GameServices::UDS().GetUD();
  auto it = ud.BotDatabase.find(botId);
  if (it == ud.BotDatabase.end()) {
    eng::Log::Warning("[ConcreteUserProfile] Bot {0} is not in the bot database", botId);
    Show(botId, 0);
    return;
  }
  Show(it->second.Nickname, it->second.AvatarIdx);
}

void ConcreteUserProfile::SetMyProfile() {
  const UserData& ud = GameServices::UDS().GetUD();
  Show(ud.userName, ud.AvatarIdx);
}

void ConcreteUserProfile::Show(const std::string& nickname, int avatarIdx) {
  if (eng::WorldText* text = nicknameText.TryGet()) text->SetText(nickname);
  if (eng::SpriteRenderer* avatar = avatarImage.TryGet()) {
    if (avatarIdx > 0)
      avatar->SetSpriteKey(fmt::format(AVATAR_SPRITE_FORMAT, avatarIdx));
    else
      avatar->SetSprite(nullptr);
  }
}
