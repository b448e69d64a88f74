/*
 * Tracks which children a layout group arranges and provides the placement arithmetic for derived
 * groups. The horizontal input pass must run first, since it fills rectChildren_ and signature_,
 * which RectChildren and ChildrenChanged then read. Derived groups report totals through
 * SetLayoutInputForAxis and place children with StartOffset and SetChildAlongAxis. Property
 * changes mark the layout for a later rebuild instead of moving children at once.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentQuery.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

void LayoutGroup::SetPadding(const RectOffset& padding) { SetProperty(padding_, padding); }
void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(childAlignment_, alignment); }

std::vector<RectTransform*> LayoutGroup::CurrentChildren() const {
  std::vector<RectTransform*> out;
  const auto& children = GetGameObject().Children();
  for (const auto& child : children) {
    if (!child->ActiveInHierarchy()) continue;
    auto* rt = RectTransform::Of(&child->GetTransform());
    if (!rt) continue;
    bool ignored = false;
    // One usable ignorer that says yes is enough to leave the child out.
    for (const ILayoutIgnorer* ig : ui::UsableComponents<ILayoutIgnorer>(*child))
      if (ig->IgnoreLayout()) ignored = true;
    if (!ignored) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  signature_.clear();
  for (RectTransform* rt : CurrentChildren()) {
    rectChildren_.emplace_back(rt);
    // Ids are kept beside the references so that a child destroyed since the pass still counts in
    // the comparison.
    signature_.push_back(rt->InstanceId());
  }
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& r : rectChildren_)
    if (RectTransform* rt = r.TryGet()) out.push_back(rt);
  return out;
}

bool LayoutGroup::ChildrenChanged() const {
  const auto current = CurrentChildren();
  if (current.size() != signature_.size()) return true;
  // Compares position by position, so a mere reordering also counts as a change.
  for (size_t i = 0; i < current.size(); ++i)
    if (current[i]->InstanceId() != signature_[i]) return true;
  return false;
}

void LayoutGroup::OnEnable() {
  UISystem::Get().AddLayoutGroup(*this);
  SetDirty();
}

// Marks directly, because SetDirty does nothing unless the group is active and enabled.
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

void LayoutGroup::OnDestroy() {
  if (UISystem* ui = UISystem::TryGet()) ui->RemoveLayoutGroup(*this);
}

void LayoutGroup::SetDirty() {
  if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalAlignment(childAlignment_) : VerticalAlignmentFromTop(childAlignment_);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const float available = GetRectTransform().GetRect().Size()[axis];
  const float surplus = available - required;
  // With width 200, padding 10 on each side and a block of 100, the surplus is 80; alignment 0.5
  // starts the block at 10 + 40 = 50. A block that is too large makes the surplus negative and
  // shifts the start back by the same share.
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis], child.LocalScale()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) const {
  Vector2 min = child.AnchorMin(), max = child.AnchorMax();
  // With both anchors on one edge, the size delta on this axis equals the child's size.
  min[axis] = max[axis] = axis == 0 ? 0.f : 1.f;
  if (min != child.AnchorMin() || max != child.AnchorMax()) child.SetAnchors(min, max);
  Vector2 sizeDelta = child.SizeDelta();
  if (sizeDelta[axis] != size) {
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
  }
  Vector2 anchored = child.AnchoredPosition();
  const Vector2 pivot = child.Pivot();
  // The anchored position locates the pivot, and y grows upwards: pos 10, size 40, pivot 0.5 and
  // scale 1 give 30 horizontally and -30 vertically.
  anchored[axis] = axis == 0 ? pos + size * pivot.x * scaleFactor : -pos - size * (1.f - pivot.y) * scaleFactor;
  if (anchored != child.AnchoredPosition()) child.SetAnchoredPosition(anchored);
}

}  // namespace eng
