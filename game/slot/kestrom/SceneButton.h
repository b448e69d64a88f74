#pragma once
// A world-space sprite button of the package, tapped through the engine's physics raycaster: when
// it starts it gives its object a thin box collider over its sprite (unless it has a collider).
// A press shows the pressed sprite; the release shows the sprite of its state and runs the click
// callbacks. With canFixed a press toggles a latched state, already changed when they run.
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/TouchPadMessageTarget.h"

#include <functional>

namespace Kestrom {

class SceneButton : public TouchPadMessageTarget {
 public:
  // The collider's depth in the object's units.
  static constexpr float COLLIDER_DEPTH = 0.01f;

  ENG_CLONEABLE(SceneButton)
  SceneButton() = default;
  SceneButton(const SceneButton& other)
      : TouchPadMessageTarget(other),
        normalSprite(other.normalSprite),
        pressedSprite(other.pressedSprite),
        canFixed(other.canFixed),
        interactable(other.interactable),
        spriteRenderer(other.spriteRenderer),
        Pressed(other.Pressed) {}
  void RemapReferences(const eng::ObjectRemap& remap) override {
    TouchPadMessageTarget::RemapReferences(remap);
    remap.Remap(spriteRenderer);
  }

  eng::SpritePtr normalSprite;
  eng::SpritePtr pressedSprite;
  bool canFixed = false;
  bool interactable = true;
  Notification<> clickEvent;
  std::function<void(SceneButton&)> clickEventAction;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  bool pDown = false;
  bool Pressed = false;

  void SetPressed();
  void Release();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Down();
  void Up();
  void ShowSprite(bool pressed);
  void FitCollider();

  int downListener_ = 0, upListener_ = 0;
};

}  // namespace Kestrom
