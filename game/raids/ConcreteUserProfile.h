#pragma once
// The name and avatar label on a concrete block: on the blocks the attack raid puts on a rival's
// ground (the player's own, and other bots' ones), and on the stage's concrete blocks, which show
// the bot of the newest attack on that block.
//
// Names are shown with the glyphs they need: characters missing from the label's dynamic font are
// added to it first (control characters and DEL are never asked for).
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
  static constexpr const char* DEFAULT_NAME = "You";

  eng::Ref<eng::SpriteRenderer> avatarImage;
  eng::Ref<eng::WorldText> userName;
  // The width the name may take, in world units (before the label's scale); 0 leaves it as long as
  // it is. A longer name is drawn smaller, down to NAME_MIN_SCALE of its size, then cut with "…".
  float nameWidth = 0.f;
  static constexpr float NAME_MIN_SCALE = 0.55f;

  // A bot of the roster; an empty or unknown id (warning "[ConcreteUserProfile] Bot not found: ")
  // shows the player instead.
  void SetBotProfile(const std::string& botId);
  // The player's name ("You" when it has none) and avatar.
  void SetMyProfile();
  // The bot of the newest bot raid on the player, else the player.
  void SetProfileFromLatestAttack();
  // Sets the name and adds the glyphs it lacks to the label's font. Nothing for an empty text.
  void SetTextWithFallback(const std::string& text);

 private:
  void ShowAvatar(int avatarIdx);
  void FitName(eng::WorldText& label, const std::string& text);
  float nameBaseSize_ = 0.f;
};
