/*
 * Keeps one booster's HUD button in step with the booster's state. Activation and deactivation
 * events, a repeating timer and OnEnable all lead to UpdateLeftTime, which redraws the label and
 * red dot and notices when the booster has run out. The wasActive flag remembers the last state
 * seen, so an ending is handled once as a change and not on every refresh. A click marks the
 * booster as checked and opens the popup of its kind.
 */
#include "game/hud/BoostButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/events/EventWidgets.h"
#include "game/hud/BoostPopup.h"
#include "game/hud/BoostTimeText.h"
#include "game/hud/BoosterEvents.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/EventHudBase.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"

#include <exception>

bool BoostButton::IsActive() const { return BoosterHelper::IsBoosterActive(boostType); }

float BoostButton::GetProgress() const { return BoosterHelper::GetProgress(boostType); }

bool BoostButton::IsShown() const { return GetGameObject().ActiveSelf(); }

void BoostButton::Start() {
  eng::Ref<BoostButton> self(this);
  activatedSubscription_ = BoosterEvents::SubscribeActivated([self](E_BoostType type, int duration) {
    if (self) self->OnBoosterActivatedEvent(type, duration);
  });
  deactivatedSubscription_ = BoosterEvents::SubscribeDeactivated([self](E_BoostType type) {
    if (self) self->OnBoosterDeactivatedEvent(type);
  });
  // Taken before the first refresh, so a booster that is already off at start is not mistaken for
  // one that has just ended.
  wasActive = IsActive();
  UpdateLeftTime();
  // The state is asked again because UpdateLeftTime may have just ended a booster with no time
  // left.
  if (IsActive()) StartUpdateTimer();
}

// Timer ticks are skipped while the button is inactive in the hierarchy, so the label may be stale
// when it comes back.
void BoostButton::OnEnable() { UpdateLeftTime(); }

void BoostButton::OnDestroy() {
  activatedSubscription_.Dispose();
  deactivatedSubscription_.Dispose();
  // The timer callback captures a raw this, unlike the event handlers with their Ref, so it must
  // be stopped before the button goes away.
  StopUpdateTimer();
}

void BoostButton::SetBoostType(E_BoostType type) {
  eng::Log::Info("[BoostButton] SetBoostType - Button: {0}, old: {1}, new: {2}", GetGameObject().Name(),
                 EnumToString(boostType), EnumToString(type));
  boostType = type;
  // Re-read for the new kind. Otherwise a switch from a running booster to an idle one would look
  // like an ending, and UpdateLeftTime would deactivate the new kind.
  wasActive = IsActive();
  UpdateLeftTime();
  if (!IsActive())
    StopUpdateTimer();
  else if (!IsTimerRunning())
    StartUpdateTimer();
}

void BoostButton::UpdateLeftTime() {
  const bool active = IsActive();
  UpdateRedDot();
  // The booster was on at the last look and is off now. The flag is cleared before
  // DeactivateBooster, so a refresh triggered from inside that call does not enter this branch
  // again.
  if (wasActive && !active) {
    eng::Log::Info("[BoostButton] Detected state change to inactive: {0}", EnumToString(boostType));
    wasActive = false;
    BoosterHelper::DeactivateBooster(boostType);
    StopUpdateTimer();
  }
  wasActive = active;
  if (!active) {
    SetLeftTimeText(BoostTimeText::NO_TIME);
    if (hideWhenInactive && IsShown()) {
      GetGameObject().SetActive(false);
      eng::Log::Info("[BoostButton] Hiding inactive button: {0}", EnumToString(boostType));
    }
    return;
  }
  const eng::TimeSpan remaining = BoosterHelper::GetRemainingTime(boostType);
  // The booster still counts as active but its time is used up. It is ended here, before a zero or
  // negative span could reach the formatter.
  if (remaining.TotalSeconds() <= 0) {
    SetLeftTimeText(BoostTimeText::NO_TIME);
    StopUpdateTimer();
    BoosterHelper::DeactivateBooster(boostType);
    OnBoosterDeactivated();
    return;
  }
  SetLeftTimeText(BoostTimeText::Format(true, remaining));
}

void BoostButton::UpdateRedDot() {
  if (eng::GameObject* dot = redDot.TryGet()) dot->SetActive(BoosterHelper::ShouldShowRedDot(boostType));
}

void BoostButton::SetLeftTimeText(const std::string& text) {
  if (eng::Text* label = leftTimeText.TryGet()) label->SetText(text);
}

void BoostButton::StartUpdateTimer() {
  // Start, SetBoostType and the activation event can each ask for the timer; a running one is
  // kept, so ticks never double.
  if (IsTimerRunning()) return;
  updateSubscription =
      eng::Observables::Interval(UPDATE_SECONDS, eng::TimeKind::Unscaled).Subscribe([this](const long&) {
        if (GetGameObject().ActiveInHierarchy()) UpdateLeftTime();
      });
}

void BoostButton::StopUpdateTimer() { updateSubscription.Dispose(); }

// The duration is ignored because UpdateLeftTime reads the remaining time from BoosterHelper. The
// button is shown first, then its label is refreshed.
void BoostButton::OnBoosterActivatedEvent(E_BoostType activatedType, int) {
  if (activatedType != boostType) return;
  wasActive = true;
  OnBoosterActivated();
  UpdateLeftTime();
  StartUpdateTimer();
}

void BoostButton::OnBoosterDeactivatedEvent(E_BoostType deactivatedType) {
  if (deactivatedType != boostType) return;
  // Cleared before the refresh, so UpdateLeftTime does not see a fresh ending and deactivate the
  // booster a second time.
  wasActive = false;
  OnBoosterDeactivated();
  UpdateLeftTime();
  StopUpdateTimer();
}

void BoostButton::OnBoosterActivated() {
  eng::Log::Info("[BoostButton] Booster activated: {0}", EnumToString(boostType));
  // A hidden button can still be brought back by the event, since its subscriptions are dropped in
  // OnDestroy and not on hiding.
  if (!IsShown()) GetGameObject().SetActive(true);
  UpdateRedDot();
}

void BoostButton::OnBoosterDeactivated() {
  eng::Log::Info("[BoostButton] Booster deactivated: {0}", EnumToString(boostType));
  UpdateRedDot();
  if (hideWhenInactive && IsShown()) GetGameObject().SetActive(false);
}

void BoostButton::OnClick() { OnClickAsync().Forget(); }

eng::Task<void> BoostButton::OnClickAsync() {
  try {
    BoosterHelper::MarkAsChecked(boostType);
    UpdateRedDot();
    // Copied before the wait, so the popup gets the kind that was clicked even if SetBoostType
    // runs meanwhile. Nothing after the co_await touches this button's members.
    const E_BoostType type = boostType;
    PopupManager* popups = PopupManager::Instance();
    // Caught by the catch-all below, so a missing popup layer ends as a log entry and not as a
    // failed task.
    if (!popups) throw std::runtime_error("no popup layer");
    BoostPopup* popup = co_await popups->Add<BoostPopup>(std::string("Popup_") + std::string(EnumToString(type)),
                                                         E_PopupType::Default, true, 0);
    if (popup) popup->SetBoostType(type);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on to the task instead of being logged as an error.
    throw;
  } catch (...) {
    eng::LogFailure("[BoostButton] OnClick error: ");
  }
}

eng::GameObject& BoostButton::Build(E_BoostType type, eng::Transform* parent) {
  const std::string kind(EnumToString(type));
  eng::RectTransform& root = eng::RectTransform::Create(kind, parent);
  root.SetSizeDelta({150.f, 150.f});
  eng::GameObject& go = root.GetGameObject();
  // Built inactive so that the first enable sees the kind set below.
  go.SetActive(false);
  auto& icon = go.AddComponent<eng::Image>();
  icon.SetSpriteKey("item_" + kind);
  auto& button = go.AddComponent<eng::Button>();
  // The time left on a tag under the icon, as the event buttons show theirs.
  eng::Text& time = EventWidgets::AddTag(root, "LeftTimeText", {0.f, EventHudBase::TIME_TAG_Y},
                                         EventHudBase::TIME_TAG_SIZE, EventHudBase::TAG_FONT_SIZE);
  eng::RectTransform& dotRect = eng::RectTransform::Create("RedDot", &root);
  dotRect.SetSizeDelta({36.f, 36.f});
  dotRect.SetAnchoredPosition({56.f, 56.f});
  auto& dot = dotRect.GetGameObject().AddComponent<eng::Image>();
  dot.SetColor(eng::Color(0.9f, 0.1f, 0.15f, 1.f));
  // The dot lets taps through to the button beneath it.
  dot.SetRaycastTarget(false);
  ArtKeys::Dress(dot, ArtKeys::RED_DOT);
  auto& boost = go.AddComponent<BoostButton>();
  boost.boostType = type;
  boost.leftTimeText = &time;
  boost.redDot = &dotRect.GetGameObject();
  eng::Ref<BoostButton> ref(&boost);
  button.onClick.AddListener([ref] {
    if (ref) ref->OnClick();
  });
  go.SetActive(true);
  return go;
}
