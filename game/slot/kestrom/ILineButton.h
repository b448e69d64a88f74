#pragma once
// What a pay line asks of its button: a touch target (PointerDownEvent) that shows whether its line
// is selected, and whose input the lines controller switches on and off. The package's line button
// (game/slot_tools) derives from it.
#include "game/slot/kestrom/TouchPadMessageTarget.h"

namespace Kestrom {

class ILineButton : public TouchPadMessageTarget {
 public:
  bool interactable = true;

  virtual void Refresh(bool lineSelected) = 0;

 protected:
  ILineButton() = default;
  ILineButton(const ILineButton& other) : TouchPadMessageTarget(other), interactable(other.interactable) {}
};

}  // namespace Kestrom
