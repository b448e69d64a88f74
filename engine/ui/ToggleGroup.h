#pragma once
// Makes its toggles behave as one choice: at most one is on (exactly one, unless switching off
// is allowed).
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace eng {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  ENG_CLONEABLE(ToggleGroup)
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup&) = default;

  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  std::vector<Toggle*> Toggles() const;

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  // Without switching off, one enabled toggle must be on: the first is turned on when none is.
  void EnsureValidState();

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
