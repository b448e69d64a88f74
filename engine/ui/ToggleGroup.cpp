/*
 * Keeps the list of registered toggles and enforces the single choice among them. Toggles register
 * themselves and report when they turn on; the group answers by switching the others off. Loops
 * over the toggles use Toggles(), which skips destroyed ones and returns a separate vector, so a
 * listener that registers or unregisters a toggle does not change the list being walked.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace eng {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const auto& t : toggles_)
    if (t.TryGet() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // Entries whose toggle is gone are swept out in the same pass.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.TryGet() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (Toggle* p = t.TryGet()) out.push_back(p);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : Toggles()) {
    if (t == &toggle || !t->isOn_) continue;
    // Written directly, which bypasses the switch-off rule in Set.
    t->isOn_ = false;
    t->ShowGraphic();
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Toggles())
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allow = allowSwitchOff_;
  // While this is false, Set refuses to turn off the last toggle that is on.
  allowSwitchOff_ = true;
  for (Toggle* t : Toggles()) {
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = allow;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff_ || AnyTogglesOn()) return;
  auto toggles = Toggles();
  // The earliest registered toggle is chosen, and its listeners are told.
  if (!toggles.empty()) toggles.front()->SetIsOn(true);
}

}  // namespace eng
