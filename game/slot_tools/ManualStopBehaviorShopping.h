#pragma once
// The Shopping theme's manual-stop spin button: the Realistic theme's, step for step.
#include "game/slot_tools/ManualStopBehaviorRealistic.h"

namespace Kestrom {

class ManualStopBehaviorShopping : public ManualStopBehaviorRealistic {};

}  // namespace Kestrom
