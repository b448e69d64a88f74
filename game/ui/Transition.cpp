/*
 * Plays a show or hide animation and reports when it ends. Show and Hide store a callback and
 * start a state; the event at the end of the clip comes back through OnAnimationEvent to
 * FadeInDone or FadeOutDone, which call it. The async versions pass a callback that completes a
 * task, and BuildCurtain creates the object with the state and event names the rest relies on.
 */
#include "game/ui/Transition.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/ui/ArtKeys.h"

#include <memory>

void Transition::Awake() { animator = GetComponent<eng::Animator>(); }

void Transition::Show(std::function<void()> onComplete) {
  fadeInDone = nullptr;
  fadeOutDone = nullptr;
  fadeInDone = std::move(onComplete);
  if (!animator) animator = GetComponent<eng::Animator>();
  animator->Play("Show", 0.0);
}

void Transition::Hide(std::function<void()> onComplete) {
  fadeInDone = nullptr;
  fadeOutDone = nullptr;
  fadeOutDone = std::move(onComplete);
  if (!animator) animator = GetComponent<eng::Animator>();
  animator->Play("Hide", 0.0);
}

eng::Task<void> Transition::ShowAsync() {
  eng::CompletionSource<void> done;
  // The source is captured by value because the local one is gone when the clip ends.
  Show([done]() mutable { done.TrySetResult(); });
  return done.GetTask();
}

eng::Task<void> Transition::HideAsync() {
  eng::CompletionSource<void> done;
  Hide([done]() mutable { done.TrySetResult(); });
  return done.GetTask();
}

void Transition::FadeInDone() {
  // The slot is emptied before the call, so a callback that starts a new Show does not have its
  // new callback wiped afterwards.
  auto callback = std::move(fadeInDone);
  fadeInDone = nullptr;
  if (callback) callback();
}

void Transition::FadeOutDone() {
  auto callback = std::move(fadeOutDone);
  fadeOutDone = nullptr;
  if (callback) callback();
  // The callback may have destroyed this component, hence the check before its object is touched.
  if (IsAlive()) GetGameObject().SetActive(false);
}

void Transition::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "FadeInDone")
    FadeInDone();
  else if (event.functionName == "FadeOutDone")
    FadeOutDone();
}

eng::GameObject& Transition::BuildCurtain(eng::Transform* parent) {
  eng::RectTransform& rt = eng::RectTransform::Create("PopupTransitionCloud", parent);
  rt.Stretch();
  eng::GameObject& go = rt.GetGameObject();
  auto& canvas = go.AddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  eng::SortingLayer::Define("UI");
  canvas.SetSortingLayerName("UI");
  eng::RectTransform& cloud = eng::RectTransform::Create("Cloud", &rt);
  cloud.Stretch();
  eng::Image& clouds = cloud.GetGameObject().AddComponent<eng::Image>();
  clouds.SetColor(eng::Color(0.93f, 0.96f, 1.f, 1.f));
  ArtKeys::Dress(clouds, CLOUD_ART);
  eng::AnimationClip show("Show", SHOW_SECONDS);
  // The event sits at 0.5 seconds, the full clip length, so it marks the end of the movement.
  show.AddEvent(SHOW_SECONDS, "FadeInDone");
  eng::AnimationClip hide("Hide", HIDE_SECONDS);
  hide.AddEvent(HIDE_SECONDS, "FadeOutDone");
  auto& animator = go.AddComponent<eng::Animator>();
  animator.AddState("Idle", eng::AnimationClip("Idle", 0.0));
  animator.AddState("Show", std::move(show));
  animator.AddState("Hide", std::move(hide));
  // Unscaled time keeps the curtain moving even when the game's time scale is 0.
  animator.SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
  go.AddComponent<Transition>();
  return go;
}
