/*
 * Turns pointer down and up events into a sprite swap, a pressed state and click callbacks. Start
 * finds the renderer, fits the collider and subscribes. Down arms pDown and Up acts only on an
 * armed press, so a release with no accepted press before it clicks nothing.
 */
#include "game/slot/kestrom/SceneButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace Kestrom {

void SceneButton::Start() {
  if (!spriteRenderer) spriteRenderer = GetComponent<eng::SpriteRenderer>();
  FitCollider();
  downListener_ = PointerDownEvent.Add([this](const eng::PointerEventData&) { Down(); });
  upListener_ = PointerUpEvent.Add([this](const eng::PointerEventData&) { Up(); });
}

void SceneButton::OnDestroy() {
  PointerDownEvent.Remove(downListener_);
  PointerUpEvent.Remove(upListener_);
}

void SceneButton::FitCollider() {
  if (GetComponent<eng::Collider>()) return;
  eng::SpritePtr sprite = spriteRenderer ? spriteRenderer->GetSprite() : nullptr;
  if (!sprite) sprite = normalSprite;
  auto& box = GetGameObject().AddComponent<eng::BoxCollider>();
  if (!sprite) {
    eng::Log::Warning("[SceneButton] {0}: 스프라이트가 없어 1 x 1 충돌 상자를 씁니다", GetGameObject().Path());
    box.SetSize({1.f, 1.f, COLLIDER_DEPTH});
    return;
  }
  const eng::Vector2 size = sprite->WorldSize();
  box.SetSize({size.x, size.y, COLLIDER_DEPTH});
  // The pivot sits at the object's origin, so the box is shifted to cover the sprite: pivot (0.5,
  // 0) on a sprite 2 high gives y = (0.5 - 0) * 2 = 1.
  box.SetCenter({(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y, 0.f});
}

void SceneButton::ShowSprite(bool pressed) {
  eng::SpriteRenderer* renderer = spriteRenderer.TryGet();
  if (!renderer || !normalSprite || !pressedSprite) return;
  renderer->SetSprite(pressed ? pressedSprite : normalSprite);
}

void SceneButton::Down() {
  if (!interactable) return;
  pDown = true;
  if (canFixed) Pressed = !Pressed;
  ShowSprite(true);
}

void SceneButton::Up() {
  if (!interactable || !pDown) return;
  pDown = false;
  if (!canFixed) Pressed = false;
  ShowSprite(Pressed);
  // A click listener may destroy this button, so the action member is reached only through the
  // reference afterwards.
  const eng::Ref<SceneButton> self(this);
  clickEvent.Invoke();
  if (SceneButton* b = self.TryGet(); b && b->clickEventAction) {
    auto action = b->clickEventAction;  // may be replaced while it runs
    action(*b);
  }
}

void SceneButton::SetPressed() {
  Pressed = true;
  ShowSprite(true);
}

void SceneButton::Release() {
  Pressed = false;
  ShowSprite(false);
}

}  // namespace Kestrom
