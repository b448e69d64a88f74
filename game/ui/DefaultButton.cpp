/*
 * Wires a button for one of two modes in Awake. In plain mode a listener on onClick blocks the
 * canvas for a moment and plays the sound. In hold mode pointer events drive a chain of tasks:
 * CheckPressedAction waits out the first delay, then CheckBtnPressed clicks, waits and starts its
 * own successor. The tasks share isPressed, seqClickCount and currentClickChainId, and stop once
 * the press has ended or a newer one has taken over.
 */
#include "game/ui/DefaultButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ui/SoundManager.h"

#include <algorithm>

// Count 0 gives 120 ms, count 3 gives 105 ms, and from count 10 on the wait stays at 70 ms.
int DefaultButton::RepeatIntervalMs(int clickCount) {
  return REPEAT_INTERVAL_MS - REPEAT_INTERVAL_STEP_MS * std::min(clickCount, REPEAT_SPEED_UP_STEPS);
}

void DefaultButton::Awake() {
  btn = GetComponent<eng::Button>();
  eng::Button* button = btn.TryGet();
  if (!button) return;
  eng::Ref<DefaultButton> self(this);
  if (!pressedActionEnable) {
    button->onClick.AddListener([self] {
      DefaultButton* b = self.TryGet();
      if (!b) return;
      b->CheckConsecutiveClick();
      b->PlaySound();
    });
    return;
  }
  for (int i = 0; i < button->onClick.GetPersistentEventCount(); ++i)
    eng::Log::Info("Button has persistent event: {0}.{1}", button->onClick.GetPersistentTargetName(i),
                   button->onClick.GetPersistentMethodName(i));
  // Listeners added to onClick before this point are dropped, so hold-mode handlers have to be
  // added after Awake.
  button->onClick.RemoveAllListeners();
  auto& relay = GetGameObject().GetOrAddComponent<eng::EventTrigger>();
  relay.Triggers().clear();
  relay.Add(eng::EventTriggerType::PointerDown, [self](eng::BaseEventData&) {
    DefaultButton* b = self.TryGet();
    if (!b) return;
    b->seqClickCount = 0;
    b->CheckPressedAction().Forget();
    b->PlaySound();
  });
  relay.Add(eng::EventTriggerType::PointerUp, [self](eng::BaseEventData&) {
    if (DefaultButton* b = self.TryGet()) {
      b->seqClickCount = 0;
      b->UnPressed();
    }
  });
  relay.Add(eng::EventTriggerType::PointerExit, [self](eng::BaseEventData&) {
    if (DefaultButton* b = self.TryGet()) {
      b->seqClickCount = 0;
      b->UnPressed();
    }
  });
}

void DefaultButton::PlaySound() {
  if (sfxKey.empty()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(sfxKey, SFX_VOLUME_RATIO, 0.f, false, false);
}

void DefaultButton::CheckConsecutiveClick() {
  if (pressedActionEnable || !preventConsecutiveClick) return;
  eng::Canvas* canvas = eng::Canvas::Of(GetGameObject());
  eng::GraphicRaycaster* raycaster = canvas ? canvas->GetComponent<eng::GraphicRaycaster>() : nullptr;
  if (!raycaster) return;
  raycaster->SetEnabled(false);
  ReenableRaycaster(raycaster, DestroyToken()).Forget();
}

// Not bound to the button: when the button is destroyed during the wait, the cancellation still
// arrives here and the canvas hears taps again.
eng::Task<void> DefaultButton::ReenableRaycaster(eng::Ref<eng::GraphicRaycaster> raycaster,
                                                 eng::CancellationToken token) {
  // The catch swallows the cancellation, so the raycaster is switched on however the wait ends.
  try {
    co_await eng::Delay(CONSECUTIVE_CLICK_GUARD_SECONDS, eng::TimeKind::Realtime, token);
  } catch (...) {
  }
  if (eng::GraphicRaycaster* r = raycaster.TryGet()) r->SetEnabled(true);
}

void DefaultButton::ShowPressedLook(bool pressed) {
  eng::Button* button = btn.TryGet();
  if (!button) return;
  eng::Animator* animator = button->GetComponent<eng::Animator>();
  if (animator && animator->IsActiveAndEnabled()) {
    animator->SetBool(pressedIdx, pressed);
  } else if (button->Transition() == eng::SelectableTransition::ColorTint) {
    if (eng::Graphic* graphic = button->TargetGraphic())
      graphic->SetTint(pressed ? button->Colors().pressedColor : button->Colors().normalColor);
  }
}

// Does not ask whether a press was under way: a release followed by an exit runs onUnpressed
// twice.
void DefaultButton::UnPressed() {
  isPressed = false;
  ShowPressedLook(false);
  if (onUnpressed) onUnpressed();
}

eng::Task<void> DefaultButton::CheckPressedAction() {
  if (isPressed) co_return;
  isPressed = true;
  // The id tells presses apart. Press at 0 ms, release at 100, press again at 200: the first wait
  // ends at 250 with isPressed true again, but its id is out of date, so only the second press
  // goes on, at 450.
  const int chainId = ++currentClickChainId;
  try {
    co_await eng::Delay(PRESS_REPEAT_DELAY_SECONDS, eng::TimeKind::Scaled, DestroyToken());
  } catch (...) {
    UnPressed();
    co_return;
  }
  if (isPressed && chainId == currentClickChainId) CheckBtnPressed(chainId).Forget();
}

eng::Task<void> DefaultButton::CheckBtnPressed(int chainId) {
  if (!isPressed || chainId != currentClickChainId) co_return;
  ShowPressedLook(true);
  if (eng::Button* button = btn.TryGet()) button->onClick.Invoke();
  try {
    co_await eng::Delay(RepeatIntervalMs(seqClickCount) / 1000.0, eng::TimeKind::Scaled, DestroyToken());
  } catch (...) {
    UnPressed();
    co_return;
  }
  // The successor reads seqClickCount before it is raised below, so the first two waits both use
  // count 0. An outdated link switches the look off at most 120 ms after its click, before a newer
  // press reaches its own first click at 250 ms.
  if (isPressed && chainId == currentClickChainId)
    CheckBtnPressed(chainId).Forget();
  else
    ShowPressedLook(false);
  ++seqClickCount;
}
