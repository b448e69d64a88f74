#pragma once
// The slot machine's player-facing controls: bet per line, selected lines and the total bet they
// make, free spins, the auto-spin mode and its counters, and which buttons may be pressed now.
// SetControlActivity only records the wish; every frame the recorded activity is applied to the
// menu, the lines, the scene buttons and the spin and auto-spin buttons, unless an external
// blocker is listed, which switches them all off. A theme derives from it and overrides the
// virtual operations.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/slot/kestrom/Notification.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kestrom {

class SlotMenuController;
class LinesController;
class SpinButtonBehavior;
class AutoSpinButtonBehavior;
class HoldFeature;
class SlotController;
class SceneButton;
class JackPot;
class SlotPlayer;
class GuiController;

class SlotControls : public eng::Component {
 public:
  SlotControls() = default;
  ~SlotControls() override = default;

  // ---- Settings
  eng::Ref<SlotMenuController> menuController;
  eng::Ref<LinesController> linesController;
  eng::Ref<SpinButtonBehavior> spinButton;
  eng::Ref<AutoSpinButtonBehavior> autoSpinButton;
  eng::Ref<HoldFeature> hold;
  eng::Ref<SlotController> slot;
  eng::Ref<SpinButtonBehavior> spinButtonBehavior;
  bool manualStop = false;
  bool holdToAutoSpin = false;
  bool saveData = true;
  int maxLineBet = 20;
  int defLineBet = 1;
  std::string coinsFormat = "0,0";

  // ---- State
  std::vector<eng::Ref<SceneButton>> buttons;
  std::map<std::string, eng::Ref<JackPot>> jackPotsDict;
  std::vector<eng::Ref<JackPot>> jackPots;
  bool lastActivity = false, lastSpinActivity = false, lastAutoSpinActivity = false;
  std::vector<eng::Ref<eng::Object>> externalActivityBlockers;

  int LineBet = 0;
  int SelectedLinesCount = 0;
  int FreeSpins = 0;
  bool Auto = false;
  int AutoSpinsCounter = 0;
  int AutoSpinCount = 0;

  Notification<int64_t> ChangeTotalBetEvent;
  Notification<int64_t> ChangeLineBetEvent;
  Notification<int, bool> ChangeSelectedLinesEvent;
  Notification<int> ChangeFreeSpinsEvent;
  Notification<int> ChangeAutoSpinsEvent;
  // (counter, auto-spin count)
  Notification<int, int> ChangeAutoSpinsCounterEvent;
  Notification<bool> ChangeAutoSpinModeEvent;

  // ---- Virtual operations (a theme overrides them)
  virtual bool AutoPlayFreeSpins() const { return true; }
  virtual int DefAutoSpins() const { return 2147483647; }
  virtual int MaxAutoSpins() const { return 2147483647; }
  virtual void StartAdd() {}
  virtual void OnDestroyAdd() {}
  virtual void OnValidateAdd() {}
  virtual void UpdateAdd() {}
  virtual void SetControlActivity(bool activity, bool spinButtonAcivity) {
    SetControlActivity(activity, spinButtonAcivity, activity);
  }
  virtual void SetControlActivity(bool activity, bool spinButtonAcivity, bool autoSpinButtonAcivity) {
    lastActivity = activity;
    lastSpinActivity = spinButtonAcivity;
    lastAutoSpinActivity = autoSpinButtonAcivity;
  }
  virtual void RefreshBalance() {}
  virtual void RefreshBetLines() {}
  virtual void RefreshSpins() {}
  virtual void RefreshJackPots() {}
  virtual void RefreshWinCoins() {}
  virtual void LinesPlus_Click() { SetSelectedLinesCount(SelectedLinesCount + 1, true); }
  virtual void LinesMinus_Click() { SetSelectedLinesCount(SelectedLinesCount - 1, false); }
  virtual void LinesLoop_Click();
  virtual void LineBetPlus_Click() { SetLineBet(LineBet + 1); }
  virtual void LineBetMinus_Click() { SetLineBet(LineBet - 1); }
  virtual void LineBetLoop_Click() { SetLineBet(LineBet < maxLineBet ? LineBet + 1 : 1); }
  virtual void AutoSpinPlus_Click() { SetAutoSpinsCount(AutoSpinCount + 1); }
  virtual void AutoSpinMinus_Click() { SetAutoSpinsCount(AutoSpinCount - 1); }
  virtual void MaxBet_Click();
  virtual void Spin_PointerDown() {}
  virtual void ChangeFreeSpinsHandler(int /*newFreeSpinsCount*/) {}
  virtual void ChangeAutoSpinsHandler(int /*newAutoSpinsCount*/) {}
  virtual void ChangeTotalBetHandler(int64_t /*newTotalBet*/) {}
  virtual void ChangeLineBetHandler(int64_t /*newLineBet*/) {}
  virtual void ChangeSelectedLinesHandler(int /*newCount*/, bool /*burn*/) {}
  virtual void ChangeBalanceHandler(int64_t /*newBalance*/) {}
  virtual void LoadBalanceHandler(int64_t /*newBalance*/) {}
  virtual void ChangeWinCoinsHandler(int64_t /*newCount*/) {}
  virtual void ResetAutoSpinsMode() {
    Auto = false;
    ChangeAutoSpinModeEvent.Invoke(false);
  }
  virtual void SetDefaultData();
  virtual void JPWinCancel();
  virtual std::string GetMoneyName(int count) const { return count > 1 ? "coins" : "coin"; }

  // ---- Values
  // LineBet x SelectedLinesCount x HoldMultipler, in 32-bit integers.
  int TotalBet() const;
  int HoldMultipler() const;
  bool UseHold() const;
  bool AnyLineSelected() const { return SelectedLinesCount > 0; }
  bool HasFreeSpin() const { return FreeSpins > 0; }
  bool UseManualStop() const { return manualStop && !Auto; }
  bool HoldToAutoSpin() const { return holdToAutoSpin; }
  bool SaveData() const { return saveData; }
  const std::string& CoinsFormat() const { return coinsFormat; }
  HoldFeature* Hold() const { return hold.TryGet(); }
  SpinButtonBehavior* SpinButton() const { return spinButton.TryGet(); }
  AutoSpinButtonBehavior* AutoSpinButton() const { return autoSpinButton.TryGet(); }
  bool ReelsSpin() const;
  static SlotPlayer* MPlayer();
  static GuiController* MGUI();
  // The current scene's name followed by its build index.
  static std::string Prefix();

  // ---- Bets and lines
  void SetLineBet(int count);
  void AddLineBet(int count) { SetLineBet(LineBet + count); }
  void LoadLineBet() { SetLineBet(defLineBet); }
  void SetMaxLineBet() { SetLineBet(maxLineBet); }
  // Takes the total bet from the package player's coins; false (and nothing taken) when short.
  bool ApplyBet();
  void SetSelectedLinesCount(int count, bool burn);
  void AddSelectedLinesCount(int count, bool burn) { SetSelectedLinesCount(SelectedLinesCount + count, burn); }

  // ---- Free spins
  void SetFreeSpinsCount(int count);
  void AddFreeSpins(int count) { SetFreeSpinsCount(FreeSpins + count); }
  void LoadFreeSpins();
  bool ApplyFreeSpin();

  // ---- Auto spins
  void SetAutoSpinsCount(int count);
  void AddAutoSpins(int count) { SetAutoSpinsCount(AutoSpinCount + count); }
  void LoadAutoSpins() { SetAutoSpinsCount(DefAutoSpins()); }
  void IncAutoSpinsCounter() { SetAutoSpinsCounter(AutoSpinsCounter + 1); }
  void SetAutoSpinsCounter(int count);
  void SetAutoSpinsMode();

  // ---- Activity
  void AddExternalBlocker(eng::Object* blocker) { externalActivityBlockers.emplace_back(blocker); }
  void RemoveExternalBlocker(eng::Object* blocker);
  void SaveControlActivity();
  void RestoreControlActivity();
  bool HasActivitySnapshot() const { return hasSnapshot_; }

  // The settings check: maxLineBet at least 1, defLineBet within 1..maxLineBet.
  void OnValidate();
  // Whether the start routine has found the package player and set the defaults.
  bool Initialized() const { return initialized_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Task<void> StartRoutine();

  std::vector<std::pair<eng::Ref<eng::Object>, bool>> activitySaveDict_;
  bool hasSnapshot_ = false;
  bool initialized_ = false;
  int freeSpinsId_ = 0, autoSpinsId_ = 0, totalBetId_ = 0, lineBetId_ = 0, selectedLinesId_ = 0;
  int balanceId_ = 0, loadBalanceId_ = 0, winCoinsId_ = 0;
};

}  // namespace Kestrom
