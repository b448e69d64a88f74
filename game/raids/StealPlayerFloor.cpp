/*
 * Turns a press on the screen into a tap on one floor, settles once whether that floor holds, and
 * plays the fall of one that does not. Update passes presses to CheckGroundClick, which reports
 * through the callback given to SetOnClickFloor; the owner calls IsRightFloor and FallDown after
 * the landing. The reward getters share one cursor, currentNextFloorIndex, which the owner
 * advances.
 */
#include "game/raids/StealPlayerFloor.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/time/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Input.h"
#include "game/core/ComponentExtensions.h"
#include "game/raids/StealPlayerBox.h"
#include "game/ui/PopupManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

eng::Vector3 StealPlayerFloor::TopCentre(const eng::Collider& collider) {
  const eng::Bounds b = collider.GetBounds();
  // The x and z stay those of the bounds' centre, which lets
  // StealPlayerManager::FindFloorAtPosition find the tapped floor again from this point. A centre
  // height of 1 with an extent of 0.25 gives a y of 1.25.
  return {b.center.x, b.center.y + b.extents.y, b.center.z};
}

void StealPlayerFloor::Awake() {
  mainCamera = eng::Camera::Main();
  floorCollider = &ComponentExtensions::GetOrAddComponent<eng::BoxCollider>(GetGameObject());
}

void StealPlayerFloor::Update() {
  if (!isClickable || !mainCamera || !floorCollider) return;
  if (eng::Input::GetMouseButtonDown(0)) CheckGroundClick(eng::Input::MousePosition());
  // When one press arrives as both mouse and touch in a frame, the second check fails once the
  // first tap's handler has hidden the arrow, so the tap is not taken twice.
  if (eng::Input::PrimaryTouchPressedThisFrame()) CheckGroundClick(eng::Input::PrimaryTouchPosition());
}

void StealPlayerFloor::CheckGroundClick(const eng::Vector2& screenPosition) {
  PopupManager* popups = PopupManager::GetInstance();
  if (popups && !popups->IsEmpty()) return;
  eng::Camera* camera = mainCamera.TryGet();
  eng::BoxCollider* own = floorCollider.TryGet();
  if (!camera || !own) return;
  eng::RaycastHit hit;
  const eng::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.f});
  if (!eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, floorLayerMask)) return;
  // Each clickable floor casts its own ray for the same press; comparing with its own collider
  // leaves one floor to answer.
  if (hit.GetCollider() != own || !IsArrowShown()) return;
  if (onClickGround) onClickGround(TopCentre(*own));
}

void StealPlayerFloor::SetOnClickFloor(std::function<void(eng::Vector3)> onClick) {
  onClickGround = std::move(onClick);
  isClickable = true;
}

bool StealPlayerFloor::IsRightFloor(float successProbability) {
  // The 0 is a placeholder: the other overload returns the kept decision before it looks at the
  // roll, and no random number is drawn.
  if (isRightFloor) return IsRightFloor(successProbability, 0.f);
  return IsRightFloor(successProbability, eng::Random::Range(0.f, 100.f));
}

bool StealPlayerFloor::IsRightFloor(float successProbability, float roll) {
  const std::string& name = GetGameObject().Name();
  if (isRightFloor) {
    eng::Log::Info("[StealPlayerFloor] " + name + " - Already determined as " + (*isRightFloor ? "CORRECT" : "WRONG"));
    return *isRightFloor;
  }
  // Strictly below: at a chance of 80 a roll of 79.99 is right and 80 is wrong, and a chance of 0
  // cannot win because the roll starts at 0.
  const bool right = roll < successProbability;
  isRightFloor = right;
  const std::string chance = eng::FormatNumber(successProbability, "G");
  eng::Log::Warning(
      fmt::format("[StealPlayerFloor] {0} - NEW ROLL: probability={1}%, rolled={2}, result={3}<{4}={5} => {6}", name,
                  chance, eng::FormatNumber(roll, "F2"), eng::FormatNumber(roll, "G"), chance, right ? "True" : "False",
                  right ? "<color=green>CORRECT</color>" : "<color=red>WRONG</color>"));
  return right;
}

eng::Vector3 StealPlayerFloor::GetNextFloorPosition() const {
  if (currentNextFloorIndex < 0 || currentNextFloorIndex >= static_cast<int>(nextRewardFloors.size()))
    return eng::Vector3(0.f);
  const eng::Collider* next = nextRewardFloors[currentNextFloorIndex].TryGet();
  return next ? TopCentre(*next) : eng::Vector3(0.f);
}

bool StealPlayerFloor::HasNextFloor() const {
  return currentNextFloorIndex >= 0 && currentNextFloorIndex < static_cast<int>(nextRewardFloors.size());
}

StealPlayerBox* StealPlayerFloor::GetCurrentBox() const {
  // Bounded by rewardBoxes rather than nextRewardFloors, so a shorter box list gives null and the
  // floor counts as one without a box.
  if (currentNextFloorIndex < 0 || currentNextFloorIndex >= static_cast<int>(rewardBoxes.size())) return nullptr;
  return rewardBoxes[currentNextFloorIndex].TryGet();
}

bool StealPlayerFloor::IsLastNextFloor() const {
  return currentNextFloorIndex + 1 == static_cast<int>(nextRewardFloors.size());
}

void StealPlayerFloor::DisableClick() {
  onClickGround = nullptr;
  isClickable = false;
}

void StealPlayerFloor::ShowArrow(bool isShow) {
  if (eng::GameObject* a = arrow.TryGet()) a->SetActive(isShow);
}

bool StealPlayerFloor::IsArrowShown() const {
  const eng::GameObject* a = arrow.TryGet();
  return a && a->ActiveSelf();
}

eng::Task<void> StealPlayerFloor::FallDown(float duration) { return FallDownAsync(duration); }

eng::Task<void> StealPlayerFloor::FallDownAsync(float duration) {
  // Clicks go first, so a press during the fall cannot call back.
  DisableClick();
  eng::Ref<eng::Transform> t(GetTransform());
  const eng::Vector3 start = t->Position();
  const float a = eng::Random::Range(-15.f, 15.f);
  const float b = eng::Random::Range(-5.f, 5.f);
  const float c = eng::Random::Range(-15.f, 15.f);
  // The tweens are made before they are awaited (no temporaries in the awaited expression).
  eng::Tween tilt = eng::Tweens::Rotate(*t, {a, b, c}, SHAKE_STEP_SECONDS);
  tilt.SetEase(eng::Ease::OutQuad);
  co_await tilt.AwaitCompletion();
  if (!t) co_return;
  eng::Tween tiltMore = eng::Tweens::Rotate(*t, {1.5f * a, 1.5f * b, 1.5f * c}, SHAKE_STEP_SECONDS);
  tiltMore.SetEase(eng::Ease::InOutQuad);
  co_await tiltMore.AwaitCompletion();
  if (!t) co_return;
  const float dx = eng::Random::Range(-3.f, 3.f);
  const float dz = eng::Random::Range(-3.f, 3.f);
  const float rx = eng::Random::Range(360.f, 720.f);
  const float ry = eng::Random::Range(180.f, 540.f);
  const float rz = eng::Random::Range(360.f, 720.f);
  // The two shakes take 0.15 s each, so a duration of 2 leaves 1.7 s for the fall; below 0.3 the
  // clamp gives 0 instead of a negative time.
  const float fallSeconds = std::max(0.f, duration - 2 * SHAKE_STEP_SECONDS);
  eng::Tween move =
      eng::Tweens::Move(*t, {start.x + dx, start.y - FALL_DROP, start.z + dz}, fallSeconds).SetEase(eng::Ease::InQuad);
  // Not awaited: it runs beside the move for the same time. The targets can exceed a full turn,
  // hence the mode that keeps angles beyond 360.
  eng::Tweens::Rotate(*t, {rx, ry, rz}, fallSeconds, eng::RotateMode::FastBeyond360).SetEase(eng::Ease::InQuad);
  co_await move.AwaitCompletion();
  if (t) t->GetGameObject().SetActive(false);
}
