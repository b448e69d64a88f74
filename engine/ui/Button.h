#pragma once
// A button: a click on it (pointer pressed and released over it) runs its onClick listeners in
// order, while it is interactable.
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
 public:
  ENG_CLONEABLE(Button)
  Button() = default;
  Button(const Button&) = default;

  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Clicks the button from code, with the same checks as a tap (active, enabled, interactable).
  void Press();
};

}  // namespace eng
