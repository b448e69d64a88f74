/*
 * Combines the settings of canvas groups from an object up through its parents. Alpha and
 * interaction are computed on request, while changes to interactability also refresh the
 * selectables below, which would otherwise keep their old state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace eng {

// A clamp alone would let NaN through, so non-finite values become 1.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.f, 1.f) : 1.f; }

void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (value == ignoreParentGroups_) return;
  ignoreParentGroups_ = value;
  NotifySelectables();
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float alpha = 1.f;
  for (const GameObject* g = &go; g; g = g->Parent()) {
    bool stop = false;
    for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      alpha *= group->alpha_;
      // Only ends the climb after this object, so its other groups still count.
      if (group->ignoreParentGroups_) stop = true;
    }
    if (stop) break;
  }
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->Parent()) {
    bool stop = false;
    for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      // Checked before the ignore flag, so a blocking group refuses even when it ignores its
      // parents.
      if (!group->interactable_) return false;
      if (group->ignoreParentGroups_) stop = true;
    }
    if (stop) break;
  }
  return true;
}

void CanvasGroup::NotifySelectables() {
  for (Selectable* s : GetGameObject().GetComponentsInChildren<Selectable>(true)) s->RefreshState();
}

}  // namespace eng
