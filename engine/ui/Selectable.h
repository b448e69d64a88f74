#pragma once
// Base of the interactive widgets (buttons, toggles, sliders, input fields): interactability
// (its own flag and every canvas group above it), the selection state that follows the pointer,
// and the transition that shows it on the target graphic.
//
// States: Disabled (not interactable), Pressed (pointer held down over it), Selected (the event
// system's selected object), Highlighted (pointer over it), Normal. Every change is announced
// through onStateChanged, which an animator follows (the trigger names are in
// AnimationTriggers; IsPressed() gives the "Pressed" flag).
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace eng {

class Graphic;
class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint, SpriteSwap, Animation };

struct ColorBlock {
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;
  const Color& For(SelectionState state) const;
};

struct SpriteState {
  SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
  const std::string& For(SelectionState state) const;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  ENG_CLONEABLE(Selectable)
  void RemapReferences(const ObjectRemap& remap) override;
  Selectable() = default;
  Selectable(const Selectable&) = default;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;

  SelectableTransition Transition() const { return transition_; }
  void SetTransition(SelectableTransition t);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& GetSpriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& state);
  const AnimationTriggers& GetAnimationTriggers() const { return triggers_; }
  void SetAnimationTriggers(const AnimationTriggers& triggers) { triggers_ = triggers; }
  // The graphic the transition acts on: the one set, else the graphic on the same object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Image* GetImage() const;

  SelectionState CurrentSelectionState() const { return state_; }
  // Held down by the pointer while the pointer is over it, and interactable.
  bool IsPressed() const;
  bool IsHighlighted() const;
  // Makes this the event system's selected object.
  void Select();

  // Fired with the new state after every change of state.
  UIEvent<SelectionState> onStateChanged;

  // Re-evaluates the state (canvas groups call this when their interactability changes).
  void RefreshState();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void DoStateTransition(SelectionState state);

 private:
  SelectionState EvaluateState() const;

  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  AnimationTriggers triggers_;
  Ref<Graphic> targetGraphic_;
  SelectionState state_ = SelectionState::Normal;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace eng
