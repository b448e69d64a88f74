#pragma once
// The avatar picker ("PopupProfileAvatar"): the 20 avatars, the player's marked. Choosing one
// sets the record's avatar at once (stored with the next save), moves the mark and refreshes
// every profile widget on screen; the picker stays open.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class SelectAvatar;

class ProfileAvatarPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupProfileAvatar";
  static constexpr int AVATAR_COUNT = 20;

  eng::Ref<eng::GameObject> avatarContainer;
  eng::Ref<SelectAvatar> avatarPrefab;
  std::vector<eng::Ref<SelectAvatar>> avatars;

  // Builds the entries "Avatar_1" ... "Avatar_20" from the template.
  void Init();
  void OnClickAvatar(int idx);

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
};
