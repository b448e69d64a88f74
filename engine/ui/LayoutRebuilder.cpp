/*
 * Finds the topmost rectangle a layout change affects and rebuilds from there.
 * MarkLayoutForRebuild only registers that root with the UI system, while
 * ForceRebuildLayoutImmediate runs Rebuild at once on the rectangle given. Each axis takes one
 * pass up the tree for inputs and one down for sizes.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentQuery.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

void ForEachChildRect(RectTransform& rect, void (*fn)(RectTransform&, int), int axis) {
  const auto& children = rect.GetGameObject().Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* child = RectTransform::Of(&children[i]->GetTransform())) fn(*child, axis);
}

void CalculateInputs(RectTransform& rect, int axis) {
  GameObject& go = rect.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  // Children go first because a group sums up their sizes. Without a group here, the descent
  // stops.
  if (ui::HasUsable<ILayoutGroup>(go)) ForEachChildRect(rect, &CalculateInputs, axis);
  for (ILayoutElement* e : ui::UsableComponents<ILayoutElement>(go)) {
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

void Control(RectTransform& rect, int axis) {
  GameObject& go = rect.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  const auto controllers = ui::UsableComponents<ILayoutController>(go);
  // A rectangle without controllers ends the descent, so layouts nested below it are not reached
  // from this root.
  if (controllers.empty()) return;
  // Size fitters first: a group lays its children out in its final size.
  for (int pass = 0; pass < 2; ++pass) {
    for (ILayoutController* c : controllers) {
      const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
      if (self != (pass == 0)) continue;
      // Checked again because a controller that ran earlier in this loop may have disabled this
      // one.
      if (!ui::IsUsable(c)) continue;
      if (axis == 0)
        c->SetLayoutHorizontal();
      else
        c->SetLayoutVertical();
    }
  }
  ForEachChildRect(rect, &Control, axis);
}

bool HasController(const RectTransform& rect) { return ui::HasUsable<ILayoutController>(rect.GetGameObject()); }

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  RectTransform* root = &rect;
  // Climbs while the parent has a usable group: a label in a row inside a column marks the column.
  // Without any controller at the top there is nothing to rebuild.
  while (RectTransform* parent = root->ParentRectTransform()) {
    if (!ui::HasUsable<ILayoutGroup>(parent->GetGameObject())) break;
    root = parent;
  }
  if (!HasController(*root)) return;
  if (UISystem* ui = UISystem::TryGet()) ui->MarkLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::Rebuild(RectTransform& root) {
  // Widths are finished before height inputs are computed, so a height may depend on the final
  // width.
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(root, axis);
    Control(root, axis);
  }
}

}  // namespace eng
