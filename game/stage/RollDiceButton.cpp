/*
 * Drives the roll button as a state machine of Normal, Pressed, Hold and Wait. A press starts a
 * hold timer: releasing before it ends makes one roll, while outlasting it starts an auto-roll
 * loop if that is unlocked. Wait covers a roll that is still finishing and refuses new presses
 * until the running task sets Normal again. Every change goes through SetState, which also handles
 * the short click lock after Normal and the animator trigger. Timers and loops are coroutines, so
 * they check the state again after waiting, as pointer events may have changed it meanwhile.
 */
#include "game/stage/RollDiceButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_ResetType.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/services/GameServices.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

UserDataSystem& UDS() { return GameServices::UDS(); }

const char* TriggerOf(RollDiceButtonState s) {
  switch (s) {
    case RollDiceButtonState::Normal:
      return RollDiceButton::Normal;
    case RollDiceButtonState::Pressed:
      return RollDiceButton::Pressed;
    case RollDiceButtonState::Hold:
      return RollDiceButton::Hold;
    case RollDiceButtonState::Wait:
      return RollDiceButton::Wait;
  }
  // Reached only by a value outside the enum, which then shows as Normal.
  return RollDiceButton::Normal;
}

}  // namespace

void RollDiceButton::DebugLog(const std::string& message) const {
  if (enableDebugLog) eng::Log::Info("[RollDiceButton] {}", message);
}

bool RollDiceButton::StageEnded() const {
  StageManager* sm = StageManager::Instance();
  // Without a stage manager the stage counts as not ended.
  return sm && sm->gameState == E_GameState::End;
}

// ---- Engine callbacks

void RollDiceButton::Awake() {
  animator = GetComponent<eng::Animator>();
  state = RollDiceButtonState::Normal;
}

void RollDiceButton::Start() {
  UDS()
      .Reactive.GetItem(E_ItemType::Dice)
      .Subscribe([this](const LargeNumber&) {
        // An exception stays inside the callback and does not reach the observable; the next
        // change or tick paints again.
        try {
          UpdateUI();
        } catch (...) {
        }
      })
      .AddTo(*this);
  eng::Observables::Interval(REFRESH_SECONDS)
      .Subscribe([this](const long&) {
        try {
          UpdateUI();
          UpdateTimerText();
          UpdateHoldForAutoDesc();
        } catch (...) {
        }
      })
      .AddTo(*this);
  // Paints once at the start, so the display does not wait for the first interval tick.
  UpdateUI();
  UpdateTimerText();
  UpdateHoldForAutoDesc();
}

void RollDiceButton::OnDestroy() {
  // Ends the two waits that have their own cancellation sources. The auto-roll loop waits on
  // DestroyToken instead.
  if (holdCancellationTokenSource) holdCancellationTokenSource->Cancel();
  holdCancellationTokenSource.reset();
  if (normalStateDelayCts) normalStateDelayCts->Cancel();
  normalStateDelayCts.reset();
}

// ---- Display

void RollDiceButton::UpdateUI() {
  const LargeNumber d = UDS().GetItemCount(E_ItemType::Dice);
  const int max = Balancing::GetMaxDiceCount();
  // The bar stops at full while the text shows the real count: 150 dice with a maximum of 100 give
  // 1.0 and "150/100". A maximum of 0 or less also gives a full bar and avoids the division.
  const double fill = max > 0 ? std::min(1.0, d.ToDouble() / static_cast<double>(max)) : 1.0;
  if (auto* bar = leftDiceCountProgress.TryGet()) bar->SetValue(static_cast<float>(fill));
  if (auto* text = leftDiceCountText.TryGet()) text->SetText(fmt::format("{0}/{1}", d.ToString(), max));
}

std::string RollDiceButton::RegenText(int minutes, int seconds, int rechargeCount) {
  // Minutes and seconds are padded to two digits: 5, 7 and 10 give "05:07", the dice sprite and
  // "+10".
  return fmt::format("{0:02}:{1:02} <sprite name=Item_Dice>+{2}", minutes, seconds, rechargeCount);
}

void RollDiceButton::UpdateTimerText() {
  auto* text = nextRegenDiceText.TryGet();
  if (!text) return;
  UserDataSystem& uds = UDS();
  const LargeNumber d = uds.GetItemCount(E_ItemType::Dice);
  const int max = Balancing::GetMaxDiceCount();
  // At or above the maximum the fixed text replaces the countdown.
  if (d >= LargeNumber(max)) {
    text->SetText(FULL_DICE_TEXT);
    return;
  }
  const eng::TimeSpan left = uds.GetTimeUntilNextDiceRegen();
  text->SetText(RegenText(left.Minutes(), left.Seconds(), Balancing::GetRechargeDiceCount()));
}

void RollDiceButton::UpdateHoldForAutoDesc() {
  if (auto* hint = holdForAutoDesc.TryGet()) hint->SetActive(StageRules::Current().IsAutoRollUnlocked());
}

// ---- Pointer

void RollDiceButton::OnPointerDown(eng::PointerEventData&) {
  DebugLog(fmt::format("OnPointerDown called, current state: {0}, canClick: {1}", EnumToString(state), canClick));
  if (StageEnded()) {
    DebugLog("Game is ended, cannot click button");
    return;
  }
  // Both conditions are needed: the state is already Normal during the click lock, when canClick
  // is still false.
  if (state == RollDiceButtonState::Normal && canClick) {
    DebugLog("State is Normal and canClick is true, proceeding with click");
    SetState(RollDiceButtonState::Pressed);
    CheckForHoldAsync().Forget();
    return;
  }
  DebugLog(fmt::format("Click BLOCKED - state: {0}, canClick: {1}", EnumToString(state), canClick));
}

void RollDiceButton::OnPointerUp(eng::PointerEventData&) {
  DebugLog(fmt::format("OnPointerUp called, current state: {0}, isJustHolded: {1}", EnumToString(state), isJustHolded));
  if (state == RollDiceButtonState::Hold) {
    DebugLog("OnPointerUp - Hold state detected");
    // The first release after entering Hold belongs to the press that started it, so it only
    // clears the flag and rolling goes on with the finger lifted. The release of the next tap
    // finds the flag cleared and stops the auto-roll.
    if (isJustHolded) {
      DebugLog("Just held, setting isJustHolded to false");
      isJustHolded = false;
    } else {
      DebugLog("Transitioning from Hold to Wait (AutoRollDiceAsync will complete current roll)");
      // Wait and not Normal, because a roll may still be running; the loop sees the change, ends
      // and sets Normal itself.
      SetState(RollDiceButtonState::Wait);
    }
    return;
  }
  // Stops the timer before the tap is handled, so this press cannot turn into a hold as well.
  CancelHold();
  if (state == RollDiceButtonState::Pressed) {
    DebugLog("OnPointerUp - Pressed state, transitioning to Wait and calling OnClick");
    // Set before OnClick so that presses are refused while the roll runs; ExecuteClickActionAsync
    // goes back to Normal only from Wait.
    SetState(RollDiceButtonState::Wait);
    OnClick();
  } else {
    DebugLog(fmt::format("OnPointerUp - State is {0}, not Pressed", EnumToString(state)));
  }
}

void RollDiceButton::CancelHold() {
  if (holdCancellationTokenSource) holdCancellationTokenSource->Cancel();
  holdCancellationTokenSource.reset();
}

// ---- Hold timer

eng::Task<void> RollDiceButton::CheckForHoldAsync() {
  // The coroutine keeps its own reference to the source, both to hold it alive and to recognise at
  // the end whether the member still refers to this timer.
  Source mine = std::make_shared<eng::CancellationTokenSource>();
  holdCancellationTokenSource = mine;
  const eng::CancellationToken token = mine->Token();
  DebugLog("CheckForHoldAsync started");
  try {
    co_await eng::Delay(HOLD_DURATION, token);
    DebugLog(fmt::format("Hold duration passed, checking state: {0}", EnumToString(state)));
    // The state may have changed during the delay, for example through ForceSetState, and only a
    // button still pressed may go on to Hold.
    if (!token.IsCancellationRequested() && state == RollDiceButtonState::Pressed) {
      if (StageEnded()) {
        DebugLog("Game is ended, cannot enter Hold state");
        SetState(RollDiceButtonState::Normal);
      } else if (StageRules::Current().IsAutoRollUnlocked()) {
        DebugLog("Transitioning to Hold state");
        // Comes before OnHoldStart, because the auto-roll loop runs only while the state is Hold.
        SetState(RollDiceButtonState::Hold);
        DebugLog("Starting AutoRollDiceAsync (will handle all executions including first one)");
        OnHoldStart();
      } else {
        DebugLog("AutoRoll is not unlocked, cannot enter Hold state");
        // With auto-roll locked, a long press rolls nothing: the later release finds Normal
        // instead of Pressed and does not call OnClick.
        SetState(RollDiceButtonState::Normal);
      }
    } else {
      DebugLog(fmt::format("Hold check cancelled or state changed (token.IsCancellationRequested: {0}, state: {1})",
                           token.IsCancellationRequested(), EnumToString(state)));
    }
  } catch (const eng::OperationCanceled&) {
    DebugLog("CheckForHoldAsync cancelled");
  } catch (...) {
    eng::LogFailure("[RollDiceButton] CheckForHoldAsync error: ");
    // A failed timer frees the button instead of leaving it in Pressed, where no new press is
    // accepted.
    if (state != RollDiceButtonState::Normal) SetState(RollDiceButtonState::Normal);
  }
  // Only this timer's own source: a newer press keeps its timer cancellable.
  if (holdCancellationTokenSource == mine) holdCancellationTokenSource.reset();
}

// ---- State

void RollDiceButton::SetState(RollDiceButtonState newState) {
  DebugLog(fmt::format("SetState: {0} → {1}", EnumToString(state), EnumToString(newState)));
  // Assigned before the click delay starts, as that coroutine checks for Normal before it unlocks
  // clicks.
  state = newState;
  if (newState == RollDiceButtonState::Normal) {
    StartNormalStateClickDelay().Forget();
  } else {
    // Leaving Normal ends the click lock and its timer. Presses are still refused, since
    // OnPointerDown also asks for Normal.
    canClick = true;
    if (normalStateDelayCts) normalStateDelayCts->Cancel();
    normalStateDelayCts.reset();
  }
  // Marks that the finger is still down from the press that led here; OnPointerUp uses it to
  // ignore that release.
  if (newState == RollDiceButtonState::Hold) isJustHolded = true;
  if (auto* a = animator.TryGet()) a->SetTrigger(TriggerOf(newState));
}

void RollDiceButton::ForceSetState(RollDiceButtonState newState) {
  // Otherwise the timer of an earlier press could still act if the button were in Pressed again
  // when it ran out. Only the state is set here: Hold entered this way does not start the
  // auto-roll loop.
  CancelHold();
  SetState(newState);
}

eng::Task<void> RollDiceButton::StartNormalStateClickDelay() {
  // Each entry into Normal restarts the lock, so the delay counts from the latest one.
  if (normalStateDelayCts) normalStateDelayCts->Cancel();
  canClick = false;
  Source mine = std::make_shared<eng::CancellationTokenSource>();
  normalStateDelayCts = mine;
  const eng::CancellationToken token = mine->Token();
  DebugLog("Normal state delay started, canClick set to false");
  try {
    co_await eng::Delay(NORMAL_STATE_CLICK_DELAY, token);
    if (state == RollDiceButtonState::Normal && !token.IsCancellationRequested()) {
      canClick = true;
      DebugLog("Normal state delay completed, canClick set to true");
    }
  } catch (const eng::OperationCanceled&) {
    // canClick is left alone here: whoever cancelled has set it, to true when leaving Normal or to
    // false for a newer delay.
    DebugLog("Normal state delay cancelled");
  } catch (...) {
    eng::LogFailure("[RollDiceButton] StartNormalStateClickDelay error: ");
    // Without this an unexpected failure would keep the button locked until its next state change.
    canClick = true;
  }
  // A newer delay may have replaced the member by now, and its source must stay cancellable.
  if (normalStateDelayCts == mine) normalStateDelayCts.reset();
}

// ---- Tap

void RollDiceButton::OnClick() {
  DebugLog("OnClick called");
  if (StageEnded()) {
    DebugLog("Game is ended, cannot execute click action");
    if (state == RollDiceButtonState::Hold) SetState(RollDiceButtonState::Normal);
    return;
  }
  // During Hold the loop does the rolling, so a click only runs the optional action and starts no
  // second roll.
  if (state == RollDiceButtonState::Hold) {
    if (onClickAction) onClickAction();
    return;
  }
  ExecuteClickActionAsync().Forget();
}

// Opens the popup unless one with this key is already showing. The key is held by reference, so a
// caller passing a temporary should await the task in the same expression.
eng::Task<void> RollDiceButton::OpenOnce(const std::string& key) {
  PopupManager* pm = PopupManager::Instance();
  if (!pm->IsShowDialog(key)) co_await pm->Add(key, E_PopupType::Default);
}

eng::Task<void> RollDiceButton::ShowShortagePopupAsync(int multiplier, const std::string& logPrefix) {
  UserDataSystem& uds = UDS();
  // The choice goes in a fixed order: the review popup until its reward has been received, then
  // the ad popup while today's refills are below the limit, then the plain shortage popup. Only
  // the last one is told the multiplier.
  if (!uds.GetUD().HasReceivedReviewDiceReward) {
    DebugLog(logPrefix + "Showing review popup for dice reward");
    co_await OpenOnce(REVIEW_POPUP_KEY);
  } else if (uds.GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily) < MAX_DAILY_AD_REFILLS) {
    DebugLog(logPrefix + "Showing dice ad popup");
    co_await OpenOnce(DICE_AD_POPUP_KEY);
  } else {
    DebugLog(logPrefix + "Showing lack item popup");
    PopupManager::Instance()->ShowLackItemPopup(E_ItemType::Dice, multiplier);
  }
}

eng::Task<void> RollDiceButton::ExecuteClickActionAsync() {
  DebugLog("ExecuteClickActionAsync started");
  try {
    UserDataSystem& uds = UDS();
    const int m = uds.SavedDiceResultMultiplier;
    const LargeNumber d = uds.GetItemCount(E_ItemType::Dice);
    // A roll needs as many dice as the multiplier: at 5, a stock of 3 opens a shortage popup and a
    // stock of 5 rolls.
    if (LargeNumber(m) > d) {
      DebugLog(fmt::format("Not enough dice ({0}/{1})", d.ToString(), m));
      co_await ShowShortagePopupAsync(m, "");
    } else if (StageManager* sm = StageManager::Instance()) {
      co_await sm->HandleDiceRollAsync();
    }
    DebugLog("ExecuteClickActionAsync completed");
  } catch (...) {
    eng::LogFailure("[RollDiceButton] ExecuteClickActionAsync error: ");
  }
  // Reached after success, shortage and failure alike. Only Wait is reset, so a state set by
  // someone else during the roll is kept.
  if (state == RollDiceButtonState::Wait) {
    SetState(RollDiceButtonState::Normal);
    DebugLog("Button state reset to Normal");
  }
}

// ---- Auto-roll

void RollDiceButton::OnHoldStart() { AutoRollDiceAsync().Forget(); }

eng::Task<void> RollDiceButton::AutoRollDiceAsync() {
  DebugLog("AutoRollDiceAsync started");
  // The first roll starts at once; the interval is waited only before the following ones.
  bool first = true;
  bool cancelled = false;
  try {
    while (state == RollDiceButtonState::Hold) {
      if (!first) {
        DebugLog("AutoRollDiceAsync loop - waiting 750ms");
        // Tied to the component's destruction. A release does not cut the delay short; it is
        // noticed by the state check that follows.
        co_await eng::Delay(AUTO_ROLL_INTERVAL, DestroyToken());
        if (state != RollDiceButtonState::Hold) {
          DebugLog(fmt::format("AutoRollDiceAsync - state changed from Hold to {0}, breaking", EnumToString(state)));
          break;
        }
      }
      first = false;
      // Checked on every round, since the stage may end between two rolls.
      if (StageEnded()) {
        DebugLog("AutoRollDiceAsync - Game is ended, stopping auto roll");
        SetState(RollDiceButtonState::Normal);
        break;
      }
      UserDataSystem& uds = UDS();
      const int m = uds.SavedDiceResultMultiplier;
      const LargeNumber d = uds.GetItemCount(E_ItemType::Dice);
      if (LargeNumber(m) > d) {
        DebugLog(fmt::format("AutoRollDiceAsync - Not enough dice ({0}/{1}), stopping auto roll", d.ToString(), m));
        co_await ShowShortagePopupAsync(m, "AutoRollDiceAsync - ");
        // Follows the popup task, so the button leaves Hold only once that has completed.
        SetState(RollDiceButtonState::Normal);
        break;
      }
      if (state != RollDiceButtonState::Hold) break;
      DebugLog(fmt::format("AutoRollDiceAsync - ActionQueue empty, state: {0}", EnumToString(state)));
      if (StageManager* sm = StageManager::Instance()) {
        DebugLog("AutoRollDiceAsync - calling HandleDiceRollAsync() and waiting for completion");
        // Awaited so that rolls never overlap within the loop. A release meanwhile sets Wait,
        // which lets this roll finish and ends the loop at its next state check.
        co_await sm->HandleDiceRollAsync();
        DebugLog("AutoRollDiceAsync - HandleDiceRollAsync completed");
      }
      DebugLog("AutoRollDiceAsync - waiting for ActionQueue to be empty");
      // The roll's task may complete while actions are still queued; waiting for an empty queue
      // keeps the next roll from starting among them.
      eng::WaitUntil queueEmpty([] { return Q::IsEmpty(); }, DestroyToken());
      co_await queueEmpty;
      DebugLog("AutoRollDiceAsync - ActionQueue is now empty");
    }
  } catch (const eng::OperationCanceled&) {
    cancelled = true;
  } catch (...) {
    eng::LogFailure("[RollDiceButton] AutoRollDiceAsync error: ");
    // A failed loop must not leave the button holding with nothing rolling.
    if (state == RollDiceButtonState::Hold) SetState(RollDiceButtonState::Wait);
  }
  DebugLog(cancelled ? "AutoRollDiceAsync cancelled" : "AutoRollDiceAsync ended");
  // The common exit for a stopped, cancelled or failed loop. A round that already set Normal is
  // left alone, so its click delay is not started a second time.
  if (state == RollDiceButtonState::Wait) {
    SetState(RollDiceButtonState::Normal);
    DebugLog(cancelled ? "AutoRollDiceAsync cancelled, transitioning from Wait to Normal"
                       : "AutoRollDiceAsync ended, transitioning from Wait to Normal");
  }
}
