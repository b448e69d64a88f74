#pragma once
// What an input field draws over its text's rectangle while focused: the selection, or else the
// blinking caret (see InputField). It takes no pointer events; the renderer asks its field where
// the caret and the selection are.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace eng {

class InputField;

class InputFieldCaret : public Graphic {
 public:
  ENG_CLONEABLE(InputFieldCaret)
  void RemapReferences(const ObjectRemap& remap) override;
  InputFieldCaret() { SetRaycastTarget(false); }
  InputFieldCaret(const InputFieldCaret&) = default;

  InputField* Field() const { return field_.TryGet(); }
  void SetField(InputField* field) { field_ = Ref<InputField>(field); }

 private:
  Ref<InputField> field_;
};

}  // namespace eng
