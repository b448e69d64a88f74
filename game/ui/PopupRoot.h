#pragma once
// The behaviour at the root of every popup asset. The popup plays "Show" when it wakes up, wires
// its tagged buttons ("P_CloseBtn", "P_DimmedBtn", "P_PositiveBtn", "P_NegativeBtn") when the
// popup layer opens it (or, for a popup made another way, when it starts), and closes through one
// guarded close request: will-close listeners, then "Hide", whose end event ("HideAnimDone")
// starts the release (will-destroy listeners, deactivation, release of the instance); destroy
// listeners run when the object is destroyed. Popups without an animator release at once. Flows
// wait for a popup by completing a completion source from a listener.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Canvas;
class GameObject;
}  // namespace eng

class PopupRoot : public eng::Component, public eng::AnimationEventReceiver {
 public:
  using Listener = std::function<void()>;

  static constexpr const char* CLOSE_TAG = "P_CloseBtn";
  static constexpr const char* DIMMED_TAG = "P_DimmedBtn";
  static constexpr const char* POSITIVE_TAG = "P_PositiveBtn";
  static constexpr const char* NEGATIVE_TAG = "P_NegativeBtn";

  bool captureScreen = true;
  bool doNotClose = false;

  // The close request: ignored while closing or with doNotClose.
  virtual void OnClickClose();
  // Wires the tagged buttons, once. The popup layer calls it as the popup opens, so that a tap in
  // the popup's first frame, which the engine routes before the popup's Start, is not lost.
  void WireTaggedButtons();
  // The "Hide" animation's end event: starts the release sequence (once).
  void HideAnimDone();

  void SetOnWillCloseListener(Listener action);
  void SetOnWillDestroyListener(Listener action);
  void SetOnDestroyListener(Listener action);
  // An empty callback is ignored.
  void SetOnClickPositiveListener(Listener action);
  void SetOnClickNegativeListener(Listener action);

  int GetOrder() const { return order; }
  // On top of the open popups: the popup layer's next order + 1001.
  void ResetOrder();
  void SetOrder(int newOrder);
  // Shows the canvas at order + amount; `order` stays.
  void AddOrder(int orderAmount);
  // Rebuilds every content-size fitter under the popup at once, inactive ones included.
  void RefreshUI();
  bool ShouldCaptureScreen() const { return captureScreen; }
  // Plays an effect once through the sound front end; never fails.
  void PlaySfx(const std::string& sfxName);

  bool IsClosing() const { return closing; }
  bool IsDestroying() const { return destroying; }

  // Animation events: "HideAnimDone" and "PlaySfx" (its text parameter names the effect).
  void OnAnimationEvent(const eng::AnimationEvent& event) override;

 protected:
  // The wake-up step: caches the animator and plays "Show".
  void Awake() override;
  // The first-activation step: wires the tagged buttons (unless the popup layer has).
  void Start() override;
  // The destruction step: runs the destroy listeners.
  void OnDestroy() override;
  eng::Animator* GetAnimator() const { return animator.TryGet(); }
  // Completes when the popup may be released (at once here).
  virtual eng::Task<void> CheckBeforeDestroy();
  // Runs a listener list in order; a failure stops the list and reaches the caller.
  static void Run(const std::vector<Listener>& listeners);
  // The first object with the tag, depth first from the popup's root (the root itself first).
  eng::GameObject* FindTagged(const std::string& tag) const;

 private:
  eng::Task<void> Close();
  void ApplyOrder(int canvasOrder);
  void OnClickPositive();
  void OnClickNegative();

  std::vector<Listener> onDestroyAction;
  std::vector<Listener> onWillDestroyAction;
  std::vector<Listener> onPositiveAction;
  std::vector<Listener> onNegativeAction;
  std::vector<Listener> onWillCloseAction;
  eng::Ref<eng::Animator> animator;
  int order = -1;
  bool closing = false;
  bool destroying = false;
  bool buttonsWired = false;
};
