#pragma once
// A package machine built from a machine file's text on the manual clock, for the tools' tests.
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/slot/kestrom/SlotMachineFile.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace slot_tools_test {

class SlotToolsTest : public testing_support::EngineTest {
 protected:
  Kestrom::SlotController& Machine(const std::string& json) {
    slot = &Kestrom::SlotMachineBuilder::Build(Kestrom::SlotMachineFile::Parse(json),
                                               Kestrom::SlotMachineBuilder::Settings{});
    return *slot;
  }
  Kestrom::SlotGroupBehavior& Reel(int i) const { return *slot->slotGroupsBeh[static_cast<size_t>(i)]; }

  Kestrom::SlotController* slot = nullptr;
};

}  // namespace slot_tools_test
