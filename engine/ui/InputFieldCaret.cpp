/*
 * Remaps the caret's link to its field after the base graphic's references.
 */
#include "engine/ui/InputFieldCaret.h"

#include "engine/ui/InputField.h"

namespace eng {

void InputFieldCaret::RemapReferences(const ObjectRemap& remap) {
  Graphic::RemapReferences(remap);
  remap.Remap(field_);
}

}  // namespace eng
