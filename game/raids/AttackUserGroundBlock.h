#pragma once
// One tappable ground block of the rival in the attack raid. Every frame, while it is clickable,
// a mouse press or a primary touch of this frame casts a ray from the main camera; when the
// nearest collider hit is the block's own ground collider, the tap callback runs with the block.
// Taps are ignored while a popup is open or the block is inactive. A tap the block takes also ends
// an onboarding step that points at the block.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace eng {
class BoxCollider;
class Camera;
class GameObject;
}  // namespace eng
class AttackUserAim;

class AttackUserGroundBlock : public eng::Component {
 public:
  using ClickCallback = std::function<void(AttackUserGroundBlock&)>;

  eng::Ref<AttackUserAim> aim;
  eng::Ref<eng::GameObject> groundModel;
  static constexpr int ALL_LAYERS = ~0;

  int groundLayerMask = ALL_LAYERS;
  ClickCallback onClickGround;
  bool isGroundClickable = true;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::BoxCollider> groundCollider;

  void CheckGroundClick(eng::Vector2 screenPosition);
  void SetOnClickGround(ClickCallback onClick);
  void DisableClick();
  void SetGroundModelClickable(bool isClickable) { isGroundClickable = isClickable; }
  void ShowAim(bool isShow);
  eng::GameObject* GetGroundModel() const { return groundModel.TryGet(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void EndPointingTutorial();
};
