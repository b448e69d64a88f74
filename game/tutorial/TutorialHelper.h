#pragma once
// The overlay of one tutorial step (the asset "TutorialHelper"): a dimming mask over the screen
// with a hole over the target control, a pointer beside it, the wait for the player's tap on the
// target (or an automatic end) and the one callback when the step ends.
//
// When the overlay becomes active it goes over the front popup, or the HUD canvas "BaseCanvas"
// without one, stretched as its last child. Fades and the auto-hide run on unscaled time, so they
// go on while game time is stopped. The target's button (one is added when it has none) gets back
// its interactable state when the step ends, however it ends; an overlay destroyed before its end
// (a scene load) tells its owner through onAbandoned and runs no callback.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/HighlightHole.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GameObject;
class HighlightMask;
class Transform;
}  // namespace eng

// The tap of a 3D target (a ground block, a floor) under a pointer-only step: a click handler
// beside the object's own ones (a Button would keep a 3D object's clicks from its handlers).
// A 3D object that takes its taps by its own ray cast (no click reaches it through the event
// system) reports a tap it took with EndStepOn, so that the step ends exactly when the object
// acts on the tap and not on a tap it ignored.
class TutorialTapRelay : public eng::Component, public eng::IPointerClickHandler {
 public:
  std::function<void()> onTap;
  void OnPointerClick(eng::PointerEventData&) override {
    if (onTap) onTap();
  }
  // Ends the pointer-only step waiting for a tap on `tapped`, if one is; true when one was.
  static bool EndStepOn(eng::GameObject& tapped);
};

class TutorialHelper : public eng::Component {
 public:
  static constexpr const char* KEY = "TutorialHelper";
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float EDGE_SOFTNESS_SHOWN = 0.012f;
  static constexpr const char* POINTER_ART = "tutorial_pointer";
  static constexpr const char* HOLE_ROUND_ART = "highlight_hole_round";
  static constexpr const char* HOLE_CORNERS_ART = "highlight_hole_corners";
  // The fingertip's place in the hand's picture (pivot), and the hand's nod.
  static constexpr float POINTER_TIP_X = 0.3f, POINTER_TIP_Y = 0.933f;
  static constexpr float POINTER_NOD = 18.f;
  static constexpr float POINTER_NOD_SECONDS = 0.45f;

  // The hole's shape over a target: round over this game's round buttons, else rounded corners.
  static eng::HighlightHole::Shape HoleShapeFor(const eng::GameObject& target);

  eng::Ref<eng::GameObject> pointerObj;
  std::function<void()> tutorialFinishCallback;
  eng::Ref<eng::HighlightMask> tutorialFade;
  eng::Ref<eng::GameObject> tutorialTarget;
  // Called once when the overlay is destroyed before its step ended.
  std::function<void()> onAbandoned;

  // Highlights the target; `cb` runs once when the step ends. With showPointer and no auto-hide
  // the step ends on the player's tap of the target (armed after the fade-in); with an auto-hide it
  // ends by itself that long after the fade-in. `message` is not drawn.
  void Show(eng::GameObject& target, eng::Vector2 pointerOffset, const std::string& message, std::function<void()> cb,
            bool showPointer, float autoHideDuration);
  // The pointer at the target without dimming or blocking anything; `cb` runs on the target's
  // first tap.
  void ShowPointerOnly(eng::GameObject& target, eng::Vector2 pointerOffset, std::function<void()> cb);
  // The target's position in the local space of the overlay's canvas ((0, 0) and an error without
  // a canvas on either side).
  eng::Vector2 GetCanvasPosition(eng::GameObject& target) const;
  static void ActivateTargetAndParents(eng::GameObject& target);
  void StartAutoHide(float duration);

  // Whether a tap on the target ends the step now.
  bool IsTapArmed() const { return tapArmed_; }
  eng::GameObject* Target() const { return tutorialTarget.TryGet(); }

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  eng::Button& TakeButton(eng::GameObject& target);
  void PlacePointer(eng::GameObject& target, eng::Vector2 offset);
  void OnTap();
  void OnPointerOnlyTap();
  // Runs the callback once (a failure is logged); true when it ran without failing.
  bool RunCallback();
  void RestoreButton();
  void RemoveHole();
  void EndOverlay();
  eng::Task<void> AutoHideAsync(float duration);

  eng::Ref<eng::Button> targetButton_;
  eng::Ref<TutorialTapRelay> tapRelay_;
  int tapListener_ = -1;
  bool buttonWasInteractable_ = true;
  bool buttonTaken_ = false;
  bool tapArmed_ = false;
  bool ended_ = false;
  eng::Tween fade_;
};
