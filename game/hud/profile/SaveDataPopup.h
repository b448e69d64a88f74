#pragma once
// The save-data popup ("PopupSaveData"), opened from the settings: its content is the asset's
// (a notice and a close button); it has no behaviour of its own.
#include "game/ui/PopupRoot.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class SaveDataPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupSaveData";

  static eng::GameObject& Build(eng::Transform* parent);
};
