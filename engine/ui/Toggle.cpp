/*
 * Switches a toggle's state and keeps its graphic and group in step with it. Clicks and the public
 * setters end in Set, which applies the group's switch-off rule, stores the state, has the group
 * turn the others off, updates the graphic and last invokes the listeners. Enabling and disabling
 * add the toggle to its group's list and take it out.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::SetGroup(ToggleGroup* group) {
  // The old group lets go before group_ is replaced, so setting the same group again moves an
  // enabled toggle to the end of the list.
  if (ToggleGroup* old = group_.TryGet()) old->UnregisterToggle(*this);
  group_ = Ref<ToggleGroup>(group);
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = Ref<Graphic>(graphic);
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.TryGet()) g->SetTintAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  ToggleGroup* group = group_.TryGet();
  const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
  if (grouped && isOn_ && !value && !group->AllowSwitchOff()) {
    // The last toggle on stays on.
    bool otherOn = false;
    for (Toggle* t : group->ActiveToggles())
      if (t != this) otherOn = true;
    if (!otherOn) return;
  }
  // Stored before the group is told, so listeners of the toggles being turned off already read
  // this one as on.
  isOn_ = value;
  if (grouped && isOn_) group->NotifyToggleOn(*this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.TryGet()) {
    group->RegisterToggle(*this);
    // A toggle that stayed on while disabled takes over again: if A and B are both on and enable
    // in that order, B stays on.
    if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, true);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.TryGet()) group->UnregisterToggle(*this);
  Selectable::OnDisable();
}

}  // namespace eng

namespace eng {
void Toggle::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Remap(group_);
  remap.Remap(graphic_);
}
}  // namespace eng
