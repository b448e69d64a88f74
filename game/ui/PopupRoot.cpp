/*
 * Carries a popup from its first animation through its clicks to the release of its object. Answer
 * clicks run their own listeners and then join the common close request, which plays "Hide" or, if
 * that is not possible, goes straight to Close. Two flags keep this to one pass: `closing` stops a
 * second request and `destroying` a second release, and neither is set back. Exceptions from click
 * and close listeners are logged, so that they do not stop the popup from closing.
 */
#include "game/ui/PopupRoot.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

#include <cstdio>
#include <exception>

void PopupRoot::Run(const std::vector<Listener>& listeners) {
  // Iterates over a copy, because a listener may add to or clear the very list that is being run.
  const std::vector<Listener> snapshot = listeners;
  for (const auto& listener : snapshot)
    if (listener) listener();
}

void PopupRoot::Awake() {
  animator = GetComponent<eng::Animator>();
  if (auto* a = animator.TryGet()) {
    if (a->HasState("Show")) a->Play("Show", 0.0);
  }
}

eng::GameObject* PopupRoot::FindTagged(const std::string& tag) const {
  eng::GameObject* found = nullptr;
  GetGameObject().VisitDepthFirst([&](eng::GameObject& go) {
    if (go.CompareTag(tag)) {
      found = &go;
      return true;
    }
    return false;
  });
  return found;
}

void PopupRoot::Start() { WireTaggedButtons(); }

void PopupRoot::WireTaggedButtons() {
  if (buttonsWired) return;
  buttonsWired = true;
  for (const char* tag : {CLOSE_TAG, DIMMED_TAG}) {
    if (eng::GameObject* go = FindTagged(tag)) {
      // A tagged object without a button gets one, so a plain image can serve as a close area.
      // Only the first object with each tag is wired.
      auto& button = go->GetOrAddComponent<eng::Button>();
      // The weak reference lets a click that arrives after the popup is gone do nothing.
      button.onClick.AddListener([self = eng::Ref<PopupRoot>(this)] {
        if (auto* popup = self.TryGet()) popup->OnClickClose();
      });
    }
  }
  if (eng::GameObject* go = FindTagged(POSITIVE_TAG)) {
    go->GetOrAddComponent<eng::Button>().onClick.AddListener([self = eng::Ref<PopupRoot>(this)] {
      if (auto* popup = self.TryGet()) popup->OnClickPositive();
    });
  }
  if (eng::GameObject* go = FindTagged(NEGATIVE_TAG)) {
    go->GetOrAddComponent<eng::Button>().onClick.AddListener([self = eng::Ref<PopupRoot>(this)] {
      if (auto* popup = self.TryGet()) popup->OnClickNegative();
    });
  }
}

void PopupRoot::OnClickPositive() {
  try {
    Run(onPositiveAction);
    onPositiveAction.clear();  // a second click cannot pay twice
  } catch (const std::exception& e) {
    eng::Log::Info("[PopupRoot] {}", e.what());
  }
  // Goes through the virtual close request, so an override sees answer clicks too. With doNotClose
  // set the popup stays open, with its answer listeners already used up.
  OnClickClose();
}

void PopupRoot::OnClickNegative() {
  try {
    Run(onNegativeAction);
    onNegativeAction.clear();
  } catch (const std::exception& e) {
    eng::Log::Info("[PopupRoot] {}", e.what());
  }
  OnClickClose();
}

void PopupRoot::OnClickClose() {
  if (closing || doNotClose) return;
  // Set before the listeners run, so that a listener which itself asks to close returns at once
  // instead of running the list again.
  closing = true;
  try {
    Run(onWillCloseAction);
  } catch (const std::exception& e) {
    eng::Log::Info("[PopupRoot] {}", e.what());
  }
  // A will-close listener may have destroyed the popup, and its members must not be touched after
  // that.
  if (!IsAlive()) return;
  if (auto* a = animator.TryGet()) {
    try {
      // The release now waits for the event at the end of "Hide"; if Play throws, the popup is
      // released directly below.
      a->Play("Hide", 0.0);
      return;
    } catch (const std::exception& e) {
      eng::Log::Info("[PopupRoot] Hide could not be played: {}", e.what());
    }
  }
  Close().Forget();
}

void PopupRoot::HideAnimDone() { Close().Forget(); }

void PopupRoot::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "HideAnimDone")
    HideAnimDone();
  else if (event.functionName == "PlaySfx")
    PlaySfx(event.stringParameter);
}

eng::Task<void> PopupRoot::CheckBeforeDestroy() { co_return; }

// Both ways of closing end here. The popup is switched off before it is released, so it is no
// longer shown even if its destruction comes later.
eng::Task<void> PopupRoot::Close() {
  if (destroying) co_return;
  destroying = true;
  try {
    co_await CheckBeforeDestroy();
    Run(onWillDestroyAction);
    eng::GameObject& go = GetGameObject();
    go.SetActive(false);
    auto& assets = eng::Engine::Get().Service<eng::Assets>();
    // An instance the asset service does not release, such as a popup built without it, is
    // destroyed directly.
    if (!assets.ReleaseInstance(go)) eng::Destroy(go);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on and not logged as a failed release, so this handler has to stand
    // before the general one.
    throw;
  } catch (const std::exception& e) {
    eng::Log::Info("[PopupRoot] Release failed: {}", e.what());
    if (IsAlive()) GetGameObject().SetActive(false);
  }
}

void PopupRoot::OnDestroy() {
  try {
    Run(onDestroyAction);
  } catch (...) {
    eng::LogFailure("[PopupRoot] A destroy listener failed: ");
  }
}

void PopupRoot::SetOnWillCloseListener(Listener action) { onWillCloseAction.push_back(std::move(action)); }
void PopupRoot::SetOnWillDestroyListener(Listener action) { onWillDestroyAction.push_back(std::move(action)); }
void PopupRoot::SetOnDestroyListener(Listener action) { onDestroyAction.push_back(std::move(action)); }
void PopupRoot::SetOnClickPositiveListener(Listener action) {
  if (action) onPositiveAction.push_back(std::move(action));
}
void PopupRoot::SetOnClickNegativeListener(Listener action) {
  if (action) onNegativeAction.push_back(std::move(action));
}

void PopupRoot::ApplyOrder(int canvasOrder) {
  auto& canvas = GetGameObject().GetOrAddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  eng::SortingLayer::Define("UI");
  canvas.SetSortingLayerName("UI");
  canvas.SetSortingOrder(canvasOrder);
}

void PopupRoot::ResetOrder() {
  try {
    // If the layer's next order is 1, for example, the popup gets 1002.
    order = PopupManager::Instance()->GetPopupOrder() + 1001;
    ApplyOrder(order);
  } catch (const std::exception& e) {
    std::printf("[PopupRoot] ResetOrder failed: %s\n", e.what());
    throw;
  }
}

void PopupRoot::SetOrder(int newOrder) {
  order = newOrder;
  ApplyOrder(order);
}

// Amounts do not add up, since each call starts from the stored order: at order 1002, AddOrder(5)
// shows 1007 and a following AddOrder(3) shows 1005. AddOrder(0) returns to the stored order.
void PopupRoot::AddOrder(int orderAmount) { ApplyOrder(order + orderAmount); }

void PopupRoot::RefreshUI() {
  for (auto* fitter : GetGameObject().GetComponentsInChildren<eng::ContentSizeFitter>(true))
    if (auto* rect = dynamic_cast<eng::RectTransform*>(&fitter->GetTransform()))
      eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void PopupRoot::PlaySfx(const std::string& sfxName) {
  try {
    // Sound is optional: without a sound manager nothing plays, and a failure is swallowed so that
    // it cannot break the animation event or flow that asked for the effect.
    if (auto* sound = SoundManager::Instance()) sound->PlaySfxOneTime(sfxName, 1.0f);
  } catch (...) {
  }
}
