#pragma once
// The stage HUD's roll button. A tap asks the stage manager for one roll; holding it for
// HOLD_DURATION, once auto-roll is unlocked, starts auto-roll (a roll after each roll and
// everything it queued has finished, until the next tap, too few dice or the stage's end). When
// the dice do not cover the chosen multiplier it opens a shortage popup instead. It also shows the
// dice count with a fill bar, the time to the next dice and a hint that holding starts auto-roll.
//
// States (RollDiceButtonState): a tap is accepted only in Normal once the click gate is open,
// which it is NORMAL_STATE_CLICK_DELAY after every entry into Normal; the tap flow keeps the
// button in Wait until the whole roll has run, so no request is made while one runs. While the
// stage is End every press is ignored. Waits run in game time.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/EventInterfaces.h"
#include "game/stage/RollDiceButtonState.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class Animator;
class GameObject;
class Slider;
class Text;
}  // namespace eng

class RollDiceButton : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  static constexpr double HOLD_DURATION = 0.75;
  static constexpr double NORMAL_STATE_CLICK_DELAY = 0.2;
  static constexpr double AUTO_ROLL_INTERVAL = 0.75;
  static constexpr double REFRESH_SECONDS = 0.5;
  static constexpr int MAX_DAILY_AD_REFILLS = 2;
  static constexpr const char* REVIEW_POPUP_KEY = "PopupReview";
  static constexpr const char* DICE_AD_POPUP_KEY = "PopupLack_Dice_Ad";
  static constexpr const char* FULL_DICE_TEXT = "Let's Roll The Dice!";

  // The animator triggers, one per state.
  static constexpr const char* Normal = "Normal";
  static constexpr const char* Pressed = "Pressed";
  static constexpr const char* Hold = "Hold";
  static constexpr const char* Wait = "Wait";

  eng::Ref<eng::Slider> leftDiceCountProgress;
  eng::Ref<eng::Text> leftDiceCountText;
  eng::Ref<eng::Text> nextRegenDiceText;
  eng::Ref<eng::GameObject> holdForAutoDesc;
  bool isAutoStop = false;
  bool enableDebugLog = false;
  std::function<void()> onClickAction;

  RollDiceButtonState State() const { return state; }
  bool CanClick() const { return canClick; }
  bool IsJustHolded() const { return isJustHolded; }

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;
  void OnClick();
  void SetState(RollDiceButtonState newState);
  // Cancels a running hold timer, then SetState.
  void ForceSetState(RollDiceButtonState newState);
  void SetOnClickAction(std::function<void()> action) { onClickAction = std::move(action); }
  void SetAutoStop(bool autoStop) { isAutoStop = autoStop; }

  // The fill bar (dice / cap, at most 1) and "{0}/{1}".
  void UpdateUI();
  // The time to the next dice, or the full-dice line.
  void UpdateTimerText();
  // The hint is shown exactly while auto-roll is unlocked.
  void UpdateHoldForAutoDesc();

  // The timer text for a dice count under the cap: "mm:ss <sprite name=Item_Dice>+n".
  static std::string RegenText(int minutes, int seconds, int rechargeCount);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using Source = std::shared_ptr<eng::CancellationTokenSource>;

  eng::Task<void> CheckForHoldAsync();
  eng::Task<void> StartNormalStateClickDelay();
  eng::Task<void> ExecuteClickActionAsync();
  void OnHoldStart();
  eng::Task<void> AutoRollDiceAsync();
  // One of the three shortage popups for a roll of `multiplier` dice.
  eng::Task<void> ShowShortagePopupAsync(int multiplier, const std::string& logPrefix);
  static eng::Task<void> OpenOnce(const std::string& key);
  bool StageEnded() const;
  void CancelHold();
  void DebugLog(const std::string& message) const;

  RollDiceButtonState state = RollDiceButtonState::Normal;
  eng::Ref<eng::Animator> animator;
  Source holdCancellationTokenSource;
  bool isJustHolded = false;
  bool canClick = true;
  Source normalStateDelayCts;
};
