/*
 * Turns pointer, selection and interactability changes into one SelectionState and shows it on the
 * target graphic. The event handlers only record flags and then call RefreshState, which derives
 * the state from those flags, stores it, applies the transition and tells the listeners.
 * Appearance setters reapply the stored state directly, so a new look shows at once without an
 * event. Enabling and disabling also set the state directly, and listeners are not called by that
 * step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

const Color& ColorBlock::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal:
      return normalColor;
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Selected:
      return selectedColor;
    case SelectionState::Disabled:
      return disabledColor;
  }
  // Reached only by a value outside the enumerators, since every named state returns inside the
  // switch.
  return normalColor;
}

const std::string& AnimationTriggers::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal:
      return normalTrigger;
    case SelectionState::Highlighted:
      return highlightedTrigger;
    case SelectionState::Pressed:
      return pressedTrigger;
    case SelectionState::Selected:
      return selectedTrigger;
    case SelectionState::Disabled:
      return disabledTrigger;
  }
  return normalTrigger;
}

void Selectable::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  // The selection is cleared only if the event system still holds this object, so another object's
  // selection is left alone.
  if (!value && hasSelection_)
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
      es->SetSelectedGameObject(nullptr);
  RefreshState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetTransition(SelectableTransition t) {
  transition_ = t;
  DoStateTransition(state_);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  DoStateTransition(state_);
}

void Selectable::SetSpriteState(const SpriteState& state) {
  spriteState_ = state;
  DoStateTransition(state_);
}

// With no graphic set, the component lookup runs on every call, so the result follows whatever
// graphic the object has at that moment.
Graphic* Selectable::TargetGraphic() const {
  if (targetGraphic_) return targetGraphic_.TryGet();
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = Ref<Graphic>(graphic);
  DoStateTransition(state_);
}

Image* Selectable::GetImage() const { return dynamic_cast<Image*>(TargetGraphic()); }

bool Selectable::IsPressed() const {
  return IsActiveAndEnabled() && IsInteractable() && pointerDown_ && pointerInside_;
}

// This can be true while the state is Selected: a selected widget under an unpressed pointer
// passes this test, but EvaluateState ranks selection above hovering.
bool Selectable::IsHighlighted() const {
  return IsActiveAndEnabled() && IsInteractable() && pointerInside_ && !pointerDown_;
}

void Selectable::Select() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  EventSystem::Get().SetSelectedGameObject(&GetGameObject());
}

// The order of the tests is the priority. A selected widget held down under the pointer is
// Pressed; once the pointer slides off with the button still down it falls back to Selected, or to
// Normal if it is not selected.
SelectionState Selectable::EvaluateState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// While inactive the flags may still change but the state stays put; OnEnable evaluates it afresh.
void Selectable::RefreshState() {
  if (!IsActiveAndEnabled()) return;
  const SelectionState next = EvaluateState();
  if (next == state_) return;
  // Stored before the transition and the event, so a listener reading CurrentSelectionState sees
  // the new value, and a nested refresh compares against it.
  state_ = next;
  DoStateTransition(state_);
  try {
    onStateChanged.Invoke(state_);
  } catch (const std::exception& e) {
    Log::Error("[Selectable] State listener of \"{}\" failed: {}", GetGameObject().Name(), e.what());
  }
}

// Applies the look of the given state without storing it or notifying anyone. None and Animation
// change nothing here; an animator follows onStateChanged instead.
void Selectable::DoStateTransition(SelectionState state) {
  switch (transition_) {
    case SelectableTransition::ColorTint:
      if (Graphic* g = TargetGraphic()) {
        const Color& c = colors_.For(state);
        const float m = colors_.colorMultiplier;
        // The multiplier scales alpha as well as the colour channels: at 0.5 an opaque white tint
        // becomes half-transparent grey.
        g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
      }
      break;
    case SelectableTransition::SpriteSwap:
      if (Image* image = GetImage()) {
        // Stays default-constructed for Normal, so returning to that state replaces the sprite of
        // the previous one.
        SpritePtr sprite;
        switch (state) {
          case SelectionState::Highlighted:
            sprite = spriteState_.highlightedSprite;
            break;
          case SelectionState::Pressed:
            sprite = spriteState_.pressedSprite;
            break;
          case SelectionState::Selected:
            sprite = spriteState_.selectedSprite;
            break;
          case SelectionState::Disabled:
            sprite = spriteState_.disabledSprite;
            break;
          case SelectionState::Normal:
            break;
        }
        image->SetOverrideSprite(sprite);
      }
      break;
    case SelectableTransition::None:
    case SelectableTransition::Animation:
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when the widget is not interactable. EvaluateState reports Disabled first, but
  // if interaction is allowed again while the button is held over it, the next refresh yields
  // Pressed.
  pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  RefreshState();
}

void Selectable::OnEnable() {
  state_ = EvaluateState();
  DoStateTransition(state_);
}

void Selectable::OnDisable() {
  // Pointer flags are dropped here so that a press or hover from before disabling does not
  // reappear in the state OnEnable evaluates.
  pointerDown_ = pointerInside_ = false;
  if (hasSelection_)
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
      es->SetSelectedGameObject(nullptr);
  hasSelection_ = false;
  state_ = SelectionState::Normal;
  DoStateTransition(state_);
}

}  // namespace eng

namespace eng {
void Selectable::RemapReferences(const ObjectRemap& remap) { remap.Remap(targetGraphic_); }
}  // namespace eng
