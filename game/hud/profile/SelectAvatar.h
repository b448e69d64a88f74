#pragma once
// One entry of the avatar picker: the avatar's picture and a selection mark shown exactly when it
// is the player's avatar. Its button reports its index to the picker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace eng

class SelectAvatar : public eng::Component {
 public:
  ENG_CLONEABLE(SelectAvatar)
  SelectAvatar() = default;
  SelectAvatar(const SelectAvatar& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Image> avatarImage;
  eng::Ref<eng::GameObject> selected;
  eng::Ref<eng::Button> button;
  int avatarIdx = 0;
  std::function<void(int)> onClickAvatar;

  // Stores the index and the callback, shows "Avatar_{idx}" and marks the entry when selected.
  void SetAvatar(int idx, std::function<void(int)> onClick);
  void CheckSelected();
  void OnClick();

  // The entry template: an avatar button `name` with its selection mark "Selected".
  static SelectAvatar& Build(eng::Transform& parent, const std::string& name);

 protected:
  void Awake() override;
};
