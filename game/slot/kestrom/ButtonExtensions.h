#pragma once
// A latched pressed look for UI buttons: SetPressed shows the pressed sprite and makes the normal
// sprite the pressed-state sprite (the button looks held, and a press lifts it); Release restores
// both. The button's own look is kept in a SourceButtonImages on first use.
#include "engine/ui/Button.h"

namespace Kestrom {

struct ButtonExtensions {
  static void SetPressed(eng::Button* button);
  static void Release(eng::Button* button);
};

}  // namespace Kestrom
