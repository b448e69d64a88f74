/*
 * Writes the saved roll multiplier into the label, so 5 reads "x5"; without game services the
 * label keeps its text.
 */
#include "game/stage/CurrentDiceMultiplier.h"

#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"

#include <fmt/format.h>

void CurrentDiceMultiplier::Refresh() {
  GameServices* services = GameServices::TryGet();
  if (!services) return;
  if (auto* text = diceMultiplierText.TryGet())
    text->SetText(fmt::format("x{0}", services->UserDataSys().SavedDiceResultMultiplier));
}
