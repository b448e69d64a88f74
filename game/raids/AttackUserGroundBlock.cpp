#include "game/raids/AttackUserGroundBlock.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/raids/AttackUserAim.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopupManager.h"

void AttackUserGroundBlock::Awake() {
  mainCamera = eng::Camera::Main();
  if (eng::GameObject* model = groundModel.TryGet()) groundCollider = &model->GetOrAddComponent<eng::BoxCollider>();
}

void AttackUserGroundBlock::Update() {
  if (!isGroundClickable || !mainCamera.TryGet() || !groundCollider.TryGet()) return;
  if (eng::Input::MousePresent() && eng::Input::GetMouseButtonDown(0)) CheckGroundClick(eng::Input::MousePosition());
  if (eng::Input::TouchSupported() && eng::Input::PrimaryTouchPressedThisFrame())
    CheckGroundClick(eng::Input::PrimaryTouchPosition());
}

void AttackUserGroundBlock::CheckGroundClick(eng::Vector2 screenPosition) {
  PopupManager* popups = PopupManager::GetInstance();
  if ((popups && !popups->IsEmpty()) || !GetGameObject().ActiveInHierarchy()) return;
  eng::Camera* camera = mainCamera.TryGet();
  eng::BoxCollider* own = groundCollider.TryGet();
  if (!camera || !own) return;
  eng::RaycastHit hit;
  const eng::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.f});
  if (!eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, groundLayerMask) || hit.GetCollider() != own) return;
  if (!onClickGround) return;
  eng::Ref<AttackUserGroundBlock> self(this);
  ClickCallback callback = onClickGround;  // the callback may disable this block
  callback(*this);
  if (self.TryGet()) EndPointingTutorial();
}

// The onboarding points at a block (or its ground model) and waits for its tap, which the
// tutorial overlay takes through the target's tap relay (or its button); a tap the block takes
// by its own ray cast ends that step too (the overlay ends a step once). A pointer-only step
// (the onboarding's own overlay, not the tutorial manager's) is found by its relay on the target.
void AttackUserGroundBlock::EndPointingTutorial() {
  if (TutorialTapRelay::EndStepOn(GetGameObject())) return;
  if (eng::GameObject* model = groundModel.TryGet(); model && TutorialTapRelay::EndStepOn(*model)) return;
  TutorialManager* tutorials = TutorialManager::GetInstance();
  TutorialHelper* helper = tutorials ? tutorials->CurrentHelper() : nullptr;
  eng::GameObject* target = helper ? helper->Target() : nullptr;
  if (!target || !helper->IsTapArmed()) return;
  if (target != &GetGameObject() && target != groundModel.TryGet()) return;
  if (auto* relay = target->GetComponent<TutorialTapRelay>(); relay && relay->onTap)
    relay->onTap();
  else if (auto* button = target->GetComponent<eng::Button>())
    button->onClick.Invoke();
}

void AttackUserGroundBlock::SetOnClickGround(ClickCallback onClick) {
  onClickGround = std::move(onClick);
  isGroundClickable = true;
}

void AttackUserGroundBlock::DisableClick() {
  onClickGround = nullptr;
  isGroundClickable = false;
  ShowAim(false);
}

void AttackUserGroundBlock::ShowAim(bool isShow) {
  if (AttackUserAim* a = aim.TryGet()) a->GetGameObject().SetActive(isShow);
}
