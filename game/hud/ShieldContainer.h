#pragma once
// The shield row: one slot per shield the player can hold (the cap), filled from the left with
// the whole shields held, packed closer as the cap grows. The row never creates slots: slots
// beyond the list are simply not shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace eng {
class HorizontalLayoutGroup;
class Image;
class Transform;
}  // namespace eng

class ShieldContainer : public eng::Component {
 public:
  static constexpr int SLOT_COUNT = 7;
  static constexpr const char* SHIELD_ON_SPRITE = "icon_shield_on";
  static constexpr const char* SHIELD_OFF_SPRITE = "icon_shield_off";

  eng::Ref<eng::HorizontalLayoutGroup> shieldLayout;
  std::vector<eng::Ref<eng::Image>> shields;
  eng::SpritePtr shieldOff;
  eng::SpritePtr shieldOn;
  eng::Subscription subscription;

  void UpdateShields();
  // Spacing -6 at a cap of 3 or less, -11 at 4, -16 from 5 on.
  void UpdateSpacing(int maxShieldCount);

  // The row "ShieldContainer" under `parent` with SLOT_COUNT slots.
  static ShieldContainer& Build(eng::Transform& parent);

 protected:
  void Start() override;
  void OnDestroy() override;
};
