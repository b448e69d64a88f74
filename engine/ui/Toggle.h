#pragma once
// A toggle: a click flips it on or off and tells its onValueChanged listeners. Its graphic (the
// check mark) shows while it is on. In a group, turning one toggle on turns the others off, and
// the last one on cannot be clicked off unless the group allows switching off.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ENG_CLONEABLE(Toggle)
  void RemapReferences(const ObjectRemap& remap) override;
  Toggle() = default;
  Toggle(const Toggle&) = default;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* Group() const { return group_.TryGet(); }
  void SetGroup(ToggleGroup* group);
  Graphic* GetGraphic() const { return graphic_.TryGet(); }
  void SetGraphic(Graphic* graphic);

  UIEvent<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace eng
