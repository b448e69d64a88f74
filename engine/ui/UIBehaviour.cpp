/*
 * Finds the object's RectTransform or adds one; Awake calls this just for that effect, ignoring
 * the result.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform& UIBehaviour::GetRectTransform() const {
  GameObject& go = GetGameObject();
  if (auto* rt = RectTransform::Of(&go.GetTransform())) return *rt;
  return go.AddComponent<RectTransform>();
}

void UIBehaviour::Awake() { GetRectTransform(); }

}  // namespace eng
