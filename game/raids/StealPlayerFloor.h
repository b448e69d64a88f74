#pragma once
// A floor of the steal raid that the player taps: while clickable it polls the mouse's left button
// and the primary touch, casts the main camera's ray through the press against `floorLayerMask`,
// and, when the nearest hit is its own collider while its arrow shows and no popup is open, calls
// `onClickGround` with the top centre of its collider. Whether it is right is decided once, at
// its first landing, and kept for the life of the scene. A right floor leads on to its reward
// floors (`nextRewardFloors`, each with the box of the same index in `rewardBoxes`, if any); a
// wrong one shakes, falls away and ends deactivated.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <optional>
#include <vector>

namespace eng {
class BoxCollider;
class Camera;
class Collider;
class GameObject;
}  // namespace eng

class StealPlayerBox;

class StealPlayerFloor : public eng::Component {
 public:
  static constexpr float SHAKE_STEP_SECONDS = 0.15f;
  static constexpr float FALL_DROP = 50.f;

  int floorLayerMask = -1;
  std::vector<eng::Ref<eng::Collider>> nextRewardFloors;
  std::vector<eng::Ref<StealPlayerBox>> rewardBoxes;
  eng::Ref<eng::GameObject> arrow;
  eng::Ref<eng::Camera> mainCamera;
  std::function<void(eng::Vector3)> onClickGround;
  bool isClickable = true;
  eng::Ref<eng::BoxCollider> floorCollider;
  std::optional<bool> isRightFloor;
  int currentNextFloorIndex = 0;

  void CheckGroundClick(const eng::Vector2& screenPosition);
  void SetOnClickFloor(std::function<void(eng::Vector3)> onClick);
  // Rolls a uniform real in [0, 100] on the first call (right when strictly below the chance, a
  // percent) and answers that decision from then on.
  bool IsRightFloor(float successProbability);
  // The same with the roll given: what IsRightFloor does with the value it drew.
  bool IsRightFloor(float successProbability, float roll);
  eng::Vector3 GetNextFloorPosition() const;
  bool HasNextFloor() const;
  StealPlayerBox* GetCurrentBox() const;
  bool IsLastNextFloor() const;
  void MoveToNextFloor() { ++currentNextFloorIndex; }
  void ResetNextFloorIndex() { currentNextFloorIndex = 0; }
  void DisableClick();
  eng::Task<void> FallDown(float duration);
  void ShowArrow(bool isShow);
  bool IsArrowShown() const;

  // The top centre of a collider's world bounds.
  static eng::Vector3 TopCentre(const eng::Collider& collider);

 protected:
  void Awake() override;
  void Update() override;

 private:
  eng::Task<void> FallDownAsync(float duration);
};
