/*
 * Works out the highest multiplier step from the dice balance and the star bonus, and moves the
 * saved multiplier along the steps up to it. Start restores the multiplier of the last paid roll
 * into SavedDiceResultMultiplier, the value StageManager reads when a roll is requested. Taps and
 * the polling loop both end in UpdateText, so label and background follow that value.
 */
#include "game/stage/RollDiceMultButton.h"

#include "engine/core/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/stage/RollMultiplierSteps.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The negated comparison turns zero, negative and NaN balances into 0, and huge ones stop at the
// int maximum, because casting an out-of-range double to int is undefined.
int RollDiceMultButton::DiceCount() {
  const double d = GameServices::UDS().GetItemCount(E_ItemType::Dice).ToDouble();
  if (!(d > 0)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(d);
}

int RollDiceMultButton::GetMaxAllowedMultiplier() {
  const int d = DiceCount();
  const int b = static_cast<int>(std::floor(static_cast<float>(d) * DICE_SHARE));
  int cap = StageRules::Current().GetMaxRollMultBonus();
  if (cap <= 0) cap = DEFAULT_MAX_MULTIPLIER;
  // With 100 dice and a bonus of 50, min(30, 50) gives 30 and the step below it is 20. With 5 dice
  // the share is 1, which is raised to 3.
  const int v = std::max(std::min(b, cap), DEFAULT_MAX_MULTIPLIER);
  return RollMultiplierSteps::GetMaxValidMultiplier(v);
}

void RollDiceMultButton::Start() {
  UserDataSystem& uds = GameServices::UDS();
  uds.SavedDiceResultMultiplier = uds.GetUD().DiceResultMultiplier;
  lastDiceCount = DiceCount();
  lastMaxMultiplier = GetMaxAllowedMultiplier();
  UpdateText();
  CheckStatusPeriodically().Forget();
}

void RollDiceMultButton::UpdateText() {
  const int chosen = GameServices::UDS().SavedDiceResultMultiplier;
  if (auto* text = multText.TryGet()) text->SetText(fmt::format("x{0}", chosen));
  if (auto* image = bg.TryGet())
    image->SetSprite(chosen < GetMaxAllowedMultiplier() ? normalMultSprite : maxMultSprite);
}

void RollDiceMultButton::OnClick() {
  StageManager* sm = StageManager::Instance();
  if (!sm || sm->gameState != E_GameState::Idle) return;
  const int max = GetMaxAllowedMultiplier();
  UserDataSystem& uds = GameServices::UDS();
  const auto& steps = RollMultiplierSteps::Values;
  const auto it = std::find(steps.begin(), steps.end(), uds.SavedDiceResultMultiplier);
  // A value that is not a step moves to the second step; the last wraps to the first.
  const size_t next = it == steps.end() ? 1 : (static_cast<size_t>(it - steps.begin()) + 1) % steps.size();
  const int value = steps[next];
  // With a maximum of 20, a tap at 20 reaches 50 and falls back to 1.
  uds.SavedDiceResultMultiplier = value <= max ? value : 1;
  UpdateText();
}

eng::Task<void> RollDiceMultButton::CheckStatusPeriodically() {
  try {
    while (IsAlive()) {
      co_await eng::Delay(REFRESH_SECONDS, DestroyToken());
      const int dice = DiceCount();
      const int max = GetMaxAllowedMultiplier();
      if (dice != lastDiceCount || max != lastMaxMultiplier) {
        lastDiceCount = dice;
        lastMaxMultiplier = max;
        UpdateText();
      }
    }
  } catch (...) {
  }
}
