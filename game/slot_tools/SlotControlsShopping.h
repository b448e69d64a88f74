#pragma once
// The Shopping theme's slot controls: the Realistic theme's, field for field.
#include "game/slot_tools/SlotControlsRealistic.h"

namespace Kestrom {

class SlotControlsShopping : public SlotControlsRealistic {};

}  // namespace Kestrom
