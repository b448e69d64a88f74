#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutElement::SetDirty() {
  RectTransform& rt = GetRectTransform();
  LayoutRebuilder::MarkLayoutForRebuild(rt);
  // An ignored element leaves its parent's layout: the parent is marked too.
  if (RectTransform* parent = rt.ParentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

}  // namespace eng
