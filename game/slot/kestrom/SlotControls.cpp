/*
 * Holds the player's bet, line count, free spins and auto-spin counts, and applies to the buttons
 * each frame whether they may be pressed. The setters clamp a request, return early when nothing
 * changes, store the value and only then raise the change event, so a listener reads the new
 * state. The start routine waits for the player, subscribes the overridable handlers and then
 * applies the defaults through those same setters.
 */
#include "game/slot/kestrom/SlotControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/AutoSpinButtonBehavior.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/HoldFeature.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SceneLoader.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotMenuController.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"

#include <algorithm>

namespace Kestrom {

SlotPlayer* SlotControls::MPlayer() { return SlotPlayer::Instance(); }
GuiController* SlotControls::MGUI() { return GuiController::Instance(); }
std::string SlotControls::Prefix() {
  return SceneLoader::GetCurrentSceneName() + std::to_string(SceneLoader::GetCurrentSceneBuildIndex());
}

void SlotControls::Start() { StartRoutine().Forget(); }

eng::Task<void> SlotControls::StartRoutine() {
  // Ties the wait to this component's destruction, so the loop does not outlive it while no player
  // exists.
  const eng::CancellationToken token = DestroyToken();
  while (!SlotPlayer::Instance()) co_await eng::NextFrame(token);
  SlotPlayer& player = *SlotPlayer::Instance();

  buttons.clear();
  for (SceneButton* b : GetGameObject().GetComponentsInChildren<SceneButton>(true)) buttons.emplace_back(b);

  for (JackPot* jp : GetGameObject().GetComponentsInChildren<JackPot>(true)) {
    // The first enabled jackpot with a given name wins. A later one with the same name enters
    // neither the map nor the list, so this loop adds the same jackpots to both.
    if (!jp->IsActiveAndEnabled() || jp->jpName.empty() || jackPotsDict.count(jp->jpName)) continue;
    jackPotsDict.emplace(jp->jpName, eng::Ref<JackPot>(jp));
    jackPots.emplace_back(jp);
  }

  // Subscribing comes before the defaults are set below, otherwise the handlers would miss the
  // first values.
  freeSpinsId_ = ChangeFreeSpinsEvent.Add([this](int n) { ChangeFreeSpinsHandler(n); });
  autoSpinsId_ = ChangeAutoSpinsEvent.Add([this](int n) { ChangeAutoSpinsHandler(n); });
  totalBetId_ = ChangeTotalBetEvent.Add([this](int64_t n) { ChangeTotalBetHandler(n); });
  lineBetId_ = ChangeLineBetEvent.Add([this](int64_t n) { ChangeLineBetHandler(n); });
  selectedLinesId_ = ChangeSelectedLinesEvent.Add([this](int n, bool burn) { ChangeSelectedLinesHandler(n, burn); });
  balanceId_ = player.ChangeCoinsEvent.Add([this](int64_t n) { ChangeBalanceHandler(n); });
  loadBalanceId_ = player.LoadCoinsEvent.Add([this](int64_t n) { LoadBalanceHandler(n); });
  winCoinsId_ = player.ChangeWinCoinsEvent.Add([this](int64_t n) { ChangeWinCoinsHandler(n); });

  // LineBet starts at 0, so a default of 1 counts as a change and raises both bet events. With no
  // line selected yet, the total they report is 1 x 0 = 0.
  SetLineBet(defLineBet);
  // The hold multiplier is a factor of TotalBet, so a change to it has to refresh the bet display
  // too.
  if (HoldFeature* h = hold.TryGet()) h->ChangeBetMultiplierEvent.Add([this](int) { RefreshBetLines(); });

  AutoSpinsCounter = 0;
  LoadFreeSpins();
  SetAutoSpinsCount(DefAutoSpins());

  RefreshBalance();
  RefreshJackPots();
  RefreshBetLines();
  RefreshSpins();
  RefreshWinCoins();
  // Set before StartAdd, so a theme's own start code already sees Initialized() return true.
  initialized_ = true;
  StartAdd();
}

void SlotControls::Update() {
  // A blocker destroyed without being removed would otherwise keep the controls locked for good.
  std::erase_if(externalActivityBlockers, [](const eng::Ref<eng::Object>& b) { return !b; });
  const bool blocked = !externalActivityBlockers.empty();
  // Blocking masks the recorded flags without changing them, so the previous state returns in the
  // first frame with no blocker left.
  const bool activity = !blocked && lastActivity;
  if (SlotMenuController* menu = menuController.TryGet()) menu->SetControlActivity(activity);
  if (LinesController* lines = linesController.TryGet()) lines->SetControlActivity(activity);
  for (const auto& ref : buttons)
    if (SceneButton* b = ref.TryGet()) b->interactable = activity;
  // The spin button follows its own flag: after SetControlActivity(false, true) it stays pressable
  // while the menu, lines and scene buttons are off.
  if (SpinButtonBehavior* b = spinButton.TryGet()) b->SetInteractable(!blocked && lastSpinActivity);
  if (AutoSpinButtonBehavior* b = autoSpinButton.TryGet()) b->SetInteractable(!blocked && lastAutoSpinActivity);
  UpdateAdd();
}

void SlotControls::OnDestroy() {
  ChangeTotalBetEvent.Remove(totalBetId_);
  ChangeLineBetEvent.Remove(lineBetId_);
  ChangeSelectedLinesEvent.Remove(selectedLinesId_);
  // The player is a separate object and may already be gone. If it still exists, its events must
  // drop these handlers, because they capture this component.
  if (SlotPlayer* player = SlotPlayer::Instance()) {
    player->ChangeCoinsEvent.Remove(balanceId_);
    player->LoadCoinsEvent.Remove(loadBalanceId_);
    player->ChangeWinCoinsEvent.Remove(winCoinsId_);
  }
  OnDestroyAdd();
}

void SlotControls::OnValidate() {
  // The maximum is corrected first because the default is clamped to it: a maximum of 0 with a
  // default of 5 ends as 1 and 1.
  maxLineBet = std::max(1, maxLineBet);
  defLineBet = std::min(std::max(1, defLineBet), maxLineBet);
  OnValidateAdd();
}

// ---- Values

bool SlotControls::UseHold() const {
  const HoldFeature* h = hold.TryGet();
  return h && h->IsActiveAndEnabled();
}

// Without an active hold feature the factor is 1, which leaves the total bet unchanged.
int SlotControls::HoldMultipler() const { return UseHold() ? hold->GetMultiplier() : 1; }

int SlotControls::TotalBet() const {
  // 32-bit arithmetic that wraps like the original's, without undefined overflow.
  const auto product = static_cast<uint32_t>(LineBet) * static_cast<uint32_t>(SelectedLinesCount) *
                       static_cast<uint32_t>(HoldMultipler());
  return static_cast<int>(product);
}

bool SlotControls::ReelsSpin() const {
  const SlotController* c = slot.TryGet();
  return c && c->ReelsSpin;
}

// ---- Bets and lines

void SlotControls::SetLineBet(int count) {
  // With a maximum of 20, a request for 25 gives 20 and a request for 0 gives 1.
  const int value = std::min(std::max(1, count), maxLineBet);
  if (value == LineBet) return;
  LineBet = value;
  ChangeLineBetEvent.Invoke(LineBet);
  ChangeTotalBetEvent.Invoke(TotalBet());
}

void SlotControls::SetSelectedLinesCount(int count, bool burn) {
  const int linesCount = linesController ? linesController->LinesCount() : 1;
  // The inner max keeps the upper bound at 1 even when the controller reports no lines.
  const int value = std::min(std::max(1, count), std::max(1, linesCount));
  if (value == SelectedLinesCount) return;
  SelectedLinesCount = value;
  ChangeSelectedLinesEvent.Invoke(SelectedLinesCount, burn);
  ChangeTotalBetEvent.Invoke(TotalBet());
}

void SlotControls::LinesLoop_Click() {
  const int linesCount = linesController ? linesController->LinesCount() : 1;
  if (SelectedLinesCount < linesCount)
    SetSelectedLinesCount(SelectedLinesCount + 1, true);
  else
    SetSelectedLinesCount(1, false);
}

void SlotControls::MaxBet_Click() {
  if (LinesController* lines = linesController.TryGet()) lines->SelectAllLines(true);
  SetLineBet(maxLineBet);
}

bool SlotControls::ApplyBet() {
  SlotPlayer* player = SlotPlayer::Instance();
  if (!player) return false;
  // Read once, so the check and the deduction use the same amount. A balance equal to the bet is
  // enough: 200 coins against a bet of 200 leaves 0.
  const int bet = TotalBet();
  if (player->Coins() < bet) return false;
  player->SetCoinsCount(player->Coins() - bet);
  return true;
}

// ---- Free spins

void SlotControls::SetFreeSpinsCount(int count) {
  const int value = std::max(0, count);
  if (value == FreeSpins) return;
  FreeSpins = value;
  ChangeFreeSpinsEvent.Invoke(FreeSpins);
}

// Resets the count to zero rather than reading a stored one, and raises the event only if there
// were free spins to drop.
void SlotControls::LoadFreeSpins() {
  const bool changed = FreeSpins != 0;
  FreeSpins = 0;
  if (changed) ChangeFreeSpinsEvent.Invoke(0);
}

bool SlotControls::ApplyFreeSpin() {
  if (FreeSpins <= 0) return false;
  --FreeSpins;
  ChangeFreeSpinsEvent.Invoke(FreeSpins);
  return true;
}

// ---- Auto spins

void SlotControls::SetAutoSpinsCount(int count) {
  // Both the default and this limit come from virtual methods, so a theme's own maximum applies
  // here.
  const int value = std::min(std::max(1, count), MaxAutoSpins());
  if (value == AutoSpinCount) return;
  AutoSpinCount = value;
  ChangeAutoSpinsEvent.Invoke(AutoSpinCount);
}

void SlotControls::SetAutoSpinsCounter(int count) {
  // Only the lower end is bounded; the counter may pass AutoSpinCount, which goes along with the
  // event for comparison.
  const int value = std::max(0, count);
  if (value == AutoSpinsCounter) return;
  AutoSpinsCounter = value;
  ChangeAutoSpinsCounterEvent.Invoke(AutoSpinsCounter, AutoSpinCount);
}

void SlotControls::SetAutoSpinsMode() {
  // The counter is cleared before the mode event, so its listeners find 0. Unlike the setters,
  // this raises the mode event even when Auto was already on.
  SetAutoSpinsCounter(0);
  Auto = true;
  ChangeAutoSpinModeEvent.Invoke(true);
}

void SlotControls::SetDefaultData() {
  for (auto& [name, jp] : jackPotsDict)
    if (JackPot* j = jp.TryGet()) j->ResetAmount();
  SetLineBet(defLineBet);
  SetAutoSpinsCount(DefAutoSpins());
}

void SlotControls::JPWinCancel() {
  for (const auto& ref : jackPots)
    if (JackPot* j = ref.TryGet()) j->WinCancel();
}

// ---- Activity

void SlotControls::RemoveExternalBlocker(eng::Object* blocker) {
  auto it = std::find_if(externalActivityBlockers.begin(), externalActivityBlockers.end(),
                         [blocker](const eng::Ref<eng::Object>& b) { return b.TryGet() == blocker; });
  // Removes one entry per call, so an object added twice needs two removals before it stops
  // blocking.
  if (it != externalActivityBlockers.end()) externalActivityBlockers.erase(it);
}

void SlotControls::SaveControlActivity() {
  activitySaveDict_.clear();
  // Kept apart from the list, so a snapshot that found no widgets still counts as taken.
  hasSnapshot_ = true;
  auto record = [this](eng::Object* o, bool value) {
    // An object met twice keeps a single entry with the latest value.
    for (auto& [ref, v] : activitySaveDict_)
      if (ref.TryGet() == o) {
        v = value;
        return;
      }
    activitySaveDict_.emplace_back(eng::Ref<eng::Object>(o), value);
  };
  if (SlotMenuController* menu = menuController.TryGet()) record(menu, menu->ControlActivity);
  if (LinesController* lines = linesController.TryGet()) record(lines, lines->ControlActivity);
  for (const auto& ref : buttons)
    if (SceneButton* b = ref.TryGet()) record(b, b->interactable);
}

void SlotControls::RestoreControlActivity() {
  if (!hasSnapshot_) return;
  auto recorded = [this](eng::Object* o, bool& value) {
    // An entry whose object has been destroyed matches no live widget, and a widget without an
    // entry keeps its present state.
    for (const auto& [ref, v] : activitySaveDict_)
      if (ref.TryGet() == o) {
        value = v;
        return true;
      }
    return false;
  };
  bool value = false;
  if (SlotMenuController* menu = menuController.TryGet(); menu && recorded(menu, value))
    menu->SetControlActivity(value);
  if (LinesController* lines = linesController.TryGet(); lines && recorded(lines, value))
    lines->SetControlActivity(value);
  for (const auto& ref : buttons)
    if (SceneButton* b = ref.TryGet(); b && recorded(b, value)) b->interactable = value;
  // A snapshot serves once: a second restore without a new save returns at the top.
  activitySaveDict_.clear();
  hasSnapshot_ = false;
}

}  // namespace Kestrom
