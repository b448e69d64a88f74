/*
 * Turns presses on one board block into calls of onClickBlock and plays the block's breaking
 * effect. Awake finds the camera and collider that Update and CheckBlockClick rely on; a missing
 * camera is looked up again each frame while the block is clickable. Each block casts its own ray
 * for the same press and compares the hit with its own collider, so the blocks need no shared
 * input handler.
 */
#include "game/minigames/Event_TreasureHunterBlock.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "game/core/ComponentExtensions.h"
#include "game/drops/PoolManager.h"
#include "game/ui/PopupManager.h"

void Event_TreasureHunterBlock::Awake() {
  mainCamera = eng::Camera::Main();
  blockCollider = &ComponentExtensions::GetOrAddComponent<eng::BoxCollider>(GetGameObject());
  eng::Log::Info("[Event_TreasureHunterBlock] {0} initialized - Camera: {1}, Collider: {2}, Layer: {3}",
                 GetGameObject().Name(), static_cast<bool>(mainCamera), static_cast<bool>(blockCollider),
                 GetGameObject().Layer());
}

void Event_TreasureHunterBlock::Update() {
  if (!isBlockClickable || !mainCamera) {
    // The scene's camera may come after the blocks.
    if (isBlockClickable && !mainCamera) mainCamera = eng::Camera::Main();
    if (!mainCamera) return;
  }
  if (!isBlockClickable || !blockCollider) return;
  // Both sources are tested without an else, so one frame can report the block twice;
  // OnBlockClicked of the manager compares frame numbers to count that as one tap.
  if (eng::Input::MousePresent() && eng::Input::GetMouseButtonDown(0)) CheckBlockClick(eng::Input::MousePosition());
  if (eng::Input::TouchSupported() && eng::Input::PrimaryTouchPressedThisFrame())
    CheckBlockClick(eng::Input::PrimaryTouchPosition());
}

void Event_TreasureHunterBlock::CheckBlockClick(const eng::Vector2& screenPosition) {
  PopupManager* popups = PopupManager::GetInstance();
  if (popups && !popups->IsEmpty()) return;
  if (!GetGameObject().ActiveInHierarchy()) return;
  eng::Camera* camera = mainCamera.TryGet();
  if (!camera) return;
  const eng::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.f});
  eng::RaycastHit hit;
  if (eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, blockLayerMask.value)) {
    eng::GameObject* hitObject = hit.GetGameObject();
    eng::Log::Info("[Event_TreasureHunterBlock] Raycast hit: " + (hitObject ? hitObject->Name() : std::string()));
    // The null test comes first because a hit without a collider would otherwise equal a lost
    // blockCollider, both being null. Another object in the mask that lies in front of the block
    // takes the press.
    if (hit.GetCollider() && hit.GetCollider() == blockCollider.TryGet()) {
      eng::Log::Info("[Event_TreasureHunterBlock] Block " + GetGameObject().Name() + " clicked!");
      if (onClickBlock) onClickBlock(*this);
    }
  } else {
    eng::Log::Info("[Event_TreasureHunterBlock] Raycast missed - LayerMask: {0}", blockLayerMask.value);
  }
}

void Event_TreasureHunterBlock::OnClick() {
  if (GetGameObject().ActiveSelf() && onClickBlock) onClickBlock(*this);
}

void Event_TreasureHunterBlock::SetOnClickBlock(ClickCallback onClick) {
  onClickBlock = std::move(onClick);
  isBlockClickable = true;
}

// Drops the callback as well as the flag, so SetBlockClickable(true) alone doesn't bring the
// reports back; SetOnClickBlock does.
void Event_TreasureHunterBlock::DisableClick() {
  onClickBlock = nullptr;
  isBlockClickable = false;
}

eng::Task<void> Event_TreasureHunterBlock::DestroyWithEffect() {
  // Must stay ahead of the first co_await: OnBlockClicked starts this task and then tests at once
  // whether the cell's block is still active.
  GetGameObject().SetActive(false);
  PoolManager* pool = PoolManager::Instance();
  if (!pool) co_return;
  // Read before the waits below, so the block itself is no longer needed once the effect has
  // loaded.
  const eng::Vector3 at = GetTransform().Position();
  eng::Ref<PoolManager> poolRef(pool);
  eng::GameObject* effect = nullptr;
  try {
    effect = co_await pool->GetAsync(EFFECT_KEY);
  } catch (...) {
    eng::LogFailure("[Event_TreasureHunterBlock] The explosion effect did not load: ");
    co_return;
  }
  if (!effect) co_return;
  // The effect may be destroyed during the delay, so it is reached through a reference that is
  // tested again before hiding it.
  eng::Ref<eng::GameObject> effectRef(effect);
  effect->GetTransform().SetPosition({at.x, EFFECT_HEIGHT, at.z});
  effect->SetActive(true);
  co_await eng::Delay(EFFECT_MILLISECONDS / 1000.0);
  if (eng::GameObject* e = effectRef.TryGet()) e->SetActive(false);
}
