/*
 * Runs onClick for left clicks and for Press calls, through one shared active-and-interactable
 * check.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng
