#pragma once
// Base of the UI components: a component that lives on a UI object (one with a RectTransform)
// and hears about changes of its rectangle.
#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class UIBehaviour : public Component {
 public:
  // The object's rectangle; a RectTransform is added to the object when it has none.
  RectTransform& GetRectTransform() const;

 protected:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour&) = default;

  void Awake() override;

  // Called when the size of the object's rectangle has changed (by its own settings, its
  // parent's, a layout, the screen or the canvas scaler).
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class RectTransform;
};

}  // namespace eng
