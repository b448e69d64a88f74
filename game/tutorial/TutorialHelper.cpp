/*
 * Runs the overlay for one tutorial step: a dark mask with a hole over the target, a pointing
 * hand, and the tap or timer that ends the step. Show fades the mask in and then arms the tap or
 * starts the auto-hide; ShowPointerOnly skips the fade and arms at once. Both kinds of ending go
 * through RunCallback and then EndOverlay, which restores the target's button and removes the
 * overlay. The ended_ flag, set before the callback runs, keeps a step from ending twice and tells
 * OnDestroy whether the step was abandoned.
 */
#include "game/tutorial/TutorialHelper.h"

#include "engine/assets/Assets.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/HighlightMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupManager.h"

#include <cmath>
#include <exception>
#include <vector>

void TutorialHelper::OnEnable() {
  // Over the front popup, else over the HUD; stretched and drawn above its siblings.
  eng::GameObject* parent = nullptr;
  if (PopupManager* popups = PopupManager::GetInstance()) parent = popups->GetFrontPopup();
  if (!parent) parent = eng::GameObject::Find("BaseCanvas");
  eng::Transform& t = GetGameObject().GetTransform();
  if (parent && &parent->GetTransform() != t.Parent()) t.SetParent(&parent->GetTransform(), false);
  t.SetLocalPosition({0.f, 0.f, 0.f});
  t.SetLocalScale({1.f, 1.f, 1.f});
  if (auto* rt = dynamic_cast<eng::RectTransform*>(&t)) rt->Stretch();
  t.SetAsLastSibling();
}

// Must run before the button is changed, since it records the state that RestoreButton gives back.
// Called after SetInteractable(false), it would leave the button locked for good.
eng::Button& TutorialHelper::TakeButton(eng::GameObject& target) {
  eng::Button& button = target.GetOrAddComponent<eng::Button>();
  targetButton_ = &button;
  buttonWasInteractable_ = button.Interactable();
  buttonTaken_ = true;
  return button;
}

// The step goes live when the fade completes, not when this returns: the hole and the tap listener
// are set up here, while the pointer, the tap and the timer wait for the fade.
void TutorialHelper::Show(eng::GameObject& target, eng::Vector2 pointerOffset, const std::string&,
                          std::function<void()> cb, bool showPointer, float autoHideDuration) {
  tutorialTarget = &target;
  tutorialFinishCallback = std::move(cb);
  eng::HighlightMask* mask = tutorialFade.TryGet();
  if (mask) {
    auto& hole = target.GetOrAddComponent<eng::HighlightHole>();
    hole.SetShape(HoleShapeFor(target));
    hole.SetMask(mask);
  }
  eng::Button& button = TakeButton(target);
  // A pointer with duration 0 ends by tap. A pointer with duration 3 ends by the timer alone, and
  // the button stays locked throughout; so does a step without a pointer.
  const bool tapCompletes = showPointer && !(autoHideDuration > 0.f);
  // Locked during the fade, so that an early tap neither ends the step nor triggers the button's
  // own action.
  button.SetInteractable(false);
  if (tapCompletes) {
    // The listener sits on the target's button, which can outlive this overlay, so it holds a
    // reference that can be tested instead of a bare this.
    eng::Ref<TutorialHelper> self(this);
    tapListener_ = button.onClick.AddListener([self] {
      if (auto* helper = self.TryGet()) helper->OnTap();
    });
  }
  // Without a pointer the player is not asked to tap the target, so the mask lets taps through
  // from the start of the fade.
  if (mask && !showPointer) mask->SetCatchTaps(false);
  if (mask) {
    mask->SetEdgeSoftness(1.f);
    eng::Ref<eng::HighlightMask> fade(mask);
    eng::Ref<TutorialHelper> self(this);
    fade_ = eng::Tweens::To([fade] { return fade ? fade->EdgeSoftness() : 0.f; },
                            [fade](float v) {
                              if (auto* m = fade.TryGet()) m->SetEdgeSoftness(v);
                            },
                            EDGE_SOFTNESS_SHOWN, FADE_SECONDS)
                .SetUpdate(true)
                .SetLink(GetGameObject());
    const eng::Vector2 offset = pointerOffset;
    fade_.OnComplete([self, showPointer, tapCompletes, autoHideDuration, offset] {
      TutorialHelper* helper = self.TryGet();
      // The step may have ended or the overlay gone while the fade ran; arming it now would bring
      // a finished step back.
      if (!helper || helper->ended_) return;
      eng::GameObject* shown = helper->tutorialTarget.TryGet();
      if (showPointer && shown) helper->PlacePointer(*shown, offset);
      if (auto* pointer = helper->pointerObj.TryGet()) pointer->SetActive(showPointer);
      if (auto* m = helper->tutorialFade.TryGet()) m->SetCatchTaps(showPointer);
      if (tapCompletes) {
        // The button opens and tapArmed_ is set together, as OnTap ignores taps until the flag is
        // set.
        if (auto* b = helper->targetButton_.TryGet()) b->SetInteractable(true);
        helper->tapArmed_ = true;
      }
      // Counted from the end of the fade, so the full duration is spent with the mask in place.
      if (autoHideDuration > 0.f) helper->StartAutoHide(autoHideDuration);
    });
  }
  ActivateTargetAndParents(target);
}

// The mask is made invisible and lets taps through, and no hole is added. With no fade to wait
// for, the tap is armed before this returns.
void TutorialHelper::ShowPointerOnly(eng::GameObject& target, eng::Vector2 pointerOffset, std::function<void()> cb) {
  tutorialTarget = &target;
  tutorialFinishCallback = std::move(cb);
  if (eng::HighlightMask* mask = tutorialFade.TryGet()) {
    mask->SetAlpha(0.f);
    mask->SetCatchTaps(false);
  }
  PlacePointer(target, pointerOffset);
  if (auto* pointer = pointerObj.TryGet()) pointer->SetActive(true);
  eng::Ref<TutorialHelper> self(this);
  // A target without a RectTransform is a world object, so it gets a relay instead of a button;
  // its taps arrive through TutorialTapRelay::EndStepOn.
  if (!dynamic_cast<eng::RectTransform*>(&target.GetTransform())) {
    TutorialTapRelay& relay = target.GetOrAddComponent<TutorialTapRelay>();
    relay.onTap = [self] {
      if (auto* helper = self.TryGet()) helper->OnPointerOnlyTap();
    };
    tapRelay_ = &relay;
  } else {
    eng::Button& button = TakeButton(target);
    button.SetInteractable(true);
    tapListener_ = button.onClick.AddListener([self] {
      if (auto* helper = self.TryGet()) helper->OnPointerOnlyTap();
    });
  }
  tapArmed_ = true;
  ActivateTargetAndParents(target);
}

// A target without an image or an active sprite gets rounded corners.
eng::HighlightHole::Shape TutorialHelper::HoleShapeFor(const eng::GameObject& target) {
  if (const auto* image = target.GetComponent<eng::Image>())
    if (const eng::SpritePtr& sprite = image->ActiveSprite(); sprite && ArtKeys::IsRound(sprite->name))
      return eng::HighlightHole::Shape::Round;
  return eng::HighlightHole::Shape::RoundedCorners;
}

void TutorialHelper::PlacePointer(eng::GameObject& target, eng::Vector2 offset) {
  eng::GameObject* pointer = pointerObj.TryGet();
  if (!pointer) return;
  eng::Transform& p = pointer->GetTransform();
  // The hand is drawn pointing up with its fingertip at the pointer's pivot: it turns to point
  // from where it stands toward the target's centre (straight down without an offset).
  const float angle = offset.x == 0.f && offset.y == 0.f
                          ? 180.f
                          : std::atan2(offset.x, -offset.y) * 180.f / 3.14159265f;
  // Offset (0, 100) puts the hand above the target and gives atan2(0, -100), 180 degrees, pointing
  // down. Offset (0, -100) gives 0, pointing up, and (100, 0) gives 90, pointing sideways at the
  // target.
  p.SetLocalEulerAngles({0.f, 0.f, angle});
  // For a UI target the offset is in units of the overlay's canvas; for a world object it is in
  // world units, and the pointer keeps its own depth.
  if (dynamic_cast<eng::RectTransform*>(&target.GetTransform())) {
    const eng::Vector2 at = GetCanvasPosition(target) + offset;
    p.SetLocalPosition({at.x, at.y, 0.f});
  } else {
    const eng::Vector3 world = target.GetTransform().Position();
    p.SetPosition({world.x + offset.x, world.y + offset.y, p.Position().z});
  }
}

// Goes from the target's world position to the screen and from there into the overlay's canvas,
// because the two canvases may use different cameras. A missing canvas gives (0, 0).
eng::Vector2 TutorialHelper::GetCanvasPosition(eng::GameObject& target) const {
  const eng::Canvas* targetCanvas = eng::Canvas::Of(target);
  if (!targetCanvas) {
    eng::Log::Error("[TutorialHelper] Target has no parent Canvas: " + target.Name());
    return {0.f, 0.f};
  }
  const eng::Canvas* ownCanvas = eng::Canvas::Of(GetGameObject());
  if (!ownCanvas) {
    eng::Log::Error("[TutorialHelper] TutorialHelper has no parent Canvas");
    return {0.f, 0.f};
  }
  const auto* canvasRect = dynamic_cast<const eng::RectTransform*>(&ownCanvas->GetGameObject().GetTransform());
  if (!canvasRect) return {0.f, 0.f};
  eng::Vector3 world = target.GetTransform().Position();
  if (const auto* rt = dynamic_cast<const eng::RectTransform*>(&target.GetTransform())) {
    // The transform's position lies at the pivot, not the middle. A 100 by 40 rect with its pivot
    // at the lower left has its centre at local (50, 20), and that is the point to aim at.
    const eng::Vector2 centre = rt->GetRect().Center();
    world = eng::Vector3(rt->LocalToWorldMatrix() * eng::Vector4(centre.x, centre.y, 0.f, 1.f));
  }
  const eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(targetCanvas->EventCamera(), world);
  eng::Vector2 local{0.f, 0.f};
  eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, ownCanvas->EventCamera(), local);
  return local;
}

// The chain is collected from the target up and walked backwards: for C in B in A, A is activated
// first and C last. Objects switched on here are not switched off when the step ends.
void TutorialHelper::ActivateTargetAndParents(eng::GameObject& target) {
  std::vector<eng::GameObject*> chain;
  for (eng::GameObject* go = &target; go; go = go->Parent()) chain.push_back(go);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->ActiveSelf()) continue;
    (*it)->SetActive(true);
    eng::Log::Info("[TutorialHelper] Activated parent: " + (*it)->Name());
  }
}

void TutorialHelper::StartAutoHide(float duration) { AutoHideAsync(duration).Forget(); }

// Unscaled time keeps the step running while the game's time scale is zero. Both waits carry the
// destroy token, since the code after them uses this object's members.
eng::Task<void> TutorialHelper::AutoHideAsync(float duration) {
  eng::CancellationToken token = DestroyToken();
  co_await eng::Delay(duration, eng::TimeKind::Unscaled, token);
  if (eng::HighlightMask* mask = tutorialFade.TryGet()) {
    eng::Ref<eng::HighlightMask> fade(mask);
    fade_ = eng::Tweens::To([fade] { return fade ? fade->EdgeSoftness() : 1.f; },
                            [fade](float v) {
                              if (auto* m = fade.TryGet()) m->SetEdgeSoftness(v);
                            },
                            1.f, FADE_SECONDS)
                .SetUpdate(true)
                .SetLink(GetGameObject());
  }
  // Lasts as long as the fade-out, so the overlay is removed once the mask has finished fading.
  co_await eng::Delay(FADE_SECONDS, eng::TimeKind::Unscaled, token);
  if (ended_) co_return;
  if (RunCallback()) RemoveHole();
  EndOverlay();
}

// Returns false when the callback threw, and true when it ran or there was none.
bool TutorialHelper::RunCallback() {
  // Set before the callback, so that a tap or a destruction caused by it does not end the step
  // again. The callback is moved out and cleared for the same reason: it can run once at most.
  ended_ = true;
  tapArmed_ = false;
  std::function<void()> cb = std::move(tutorialFinishCallback);
  tutorialFinishCallback = nullptr;
  if (!cb) return true;
  try {
    cb();
    return true;
  } catch (...) {
    eng::Log::Error("[TutorialHelper] Error in tutorial callback: " + eng::DescribeException(std::current_exception()));
    return false;
  }
}

void TutorialHelper::RemoveHole() {
  if (eng::GameObject* target = tutorialTarget.TryGet())
    if (auto* hole = target->GetComponent<eng::HighlightHole>()) eng::Destroy(hole);
}

// Safe to repeat: the first pass clears the relay, the listener id and the taken flag, so a second
// changes nothing. A negative id means that no listener was added, as in an auto-hide step.
void TutorialHelper::RestoreButton() {
  if (TutorialTapRelay* relay = tapRelay_.TryGet()) eng::Destroy(relay);
  tapRelay_.Reset();
  eng::Button* button = targetButton_.TryGet();
  if (!button) return;
  if (tapListener_ >= 0) button->onClick.RemoveListener(tapListener_);
  tapListener_ = -1;
  if (buttonTaken_) button->SetInteractable(buttonWasInteractable_);
  buttonTaken_ = false;
}

// Callers run RunCallback first; otherwise OnDestroy would take the removal for an abandoned step.
// An overlay that the asset service does not release as its own instance is destroyed directly.
void TutorialHelper::EndOverlay() {
  RestoreButton();
  if (auto* pointer = pointerObj.TryGet()) pointer->SetActive(false);
  GetGameObject().SetActive(false);
  eng::Engine* engine = eng::Engine::TryGet();
  eng::Assets* assets = engine ? engine->TryService<eng::Assets>() : nullptr;
  if (!assets || !assets->ReleaseInstance(GetGameObject())) eng::Destroy(GetGameObject());
}

void TutorialHelper::OnTap() {
  if (ended_ || !tapArmed_) return;
  if (RunCallback()) RemoveHole();
  EndOverlay();
}

// False tells the caller that no step was waiting for a tap on this object.
bool TutorialTapRelay::EndStepOn(eng::GameObject& tapped) {
  TutorialTapRelay* relay = tapped.GetComponent<TutorialTapRelay>();
  if (!relay || !relay->onTap) return false;
  const std::function<void()> tap = relay->onTap;  // the step's end removes the relay
  tap();
  return true;
}

// The callback's result is not needed here, as a pointer-only step has no hole to remove.
void TutorialHelper::OnPointerOnlyTap() {
  if (ended_) return;
  RunCallback();
  EndOverlay();
}

// After a normal end just the fade is stopped, as EndOverlay has already restored the target.
// Otherwise the step is undone here and onAbandoned is told in place of the finish callback.
void TutorialHelper::OnDestroy() {
  if (fade_.IsActive()) fade_.Kill();
  if (ended_) return;
  // Destroyed with its step still waiting (a scene load): no callback, the hole closes and the
  // button gets its state back.
  ended_ = true;
  tapArmed_ = false;
  tutorialFinishCallback = nullptr;
  RemoveHole();
  RestoreButton();
  if (onAbandoned) {
    std::function<void()> abandoned = std::move(onAbandoned);
    onAbandoned = nullptr;
    abandoned();
  }
}

// Builds a full-size root with the mask and this component, a zero-size Pointer under it and the
// Hand under that. PlacePointer moves and turns the Pointer, and the Hand follows.
eng::GameObject& TutorialHelper::Build(eng::Transform* parent) {
  eng::RectTransform& root = eng::RectTransform::Create(KEY, parent);
  root.Stretch();
  auto& mask = root.GetGameObject().AddComponent<eng::HighlightMask>();
  mask.SetColor(eng::Color(0.f, 0.f, 0.f, 0.7f));
  mask.SetEdgeSprites(eng::SpriteRegistry::Get().FindDrawn(HOLE_ROUND_ART),
                      eng::SpriteRegistry::Get().FindDrawn(HOLE_CORNERS_ART));
  // The pointer is its fingertip; the hand under it nods toward the target.
  eng::RectTransform& pointer = eng::RectTransform::Create("Pointer", &root);
  pointer.SetSizeDelta({0.f, 0.f});
  eng::RectTransform& handRect = eng::RectTransform::Create("Hand", &pointer);
  handRect.SetSizeDelta({150.f, 150.f});
  // The pivot is the fingertip and sits on the Pointer's origin, so turning the Pointer swings the
  // hand around its tip and the tip stays on the spot.
  handRect.SetPivot({POINTER_TIP_X, POINTER_TIP_Y});
  handRect.SetAnchoredPosition({0.f, 0.f});
  auto& hand = handRect.GetGameObject().AddComponent<eng::Image>();
  hand.SetColor(eng::Color(1.f, 0.92f, 0.3f, 1.f));
  // The hand may overlap the target and must not take the taps meant for it.
  hand.SetRaycastTarget(false);
  ArtKeys::Dress(hand, POINTER_ART);
  // The movement is along the Pointer's own axis, so the nod follows whatever angle PlacePointer
  // sets.
  eng::Tweens::LocalMoveY(handRect, -POINTER_NOD, POINTER_NOD_SECONDS)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetUpdate(true)
      .SetLink(handRect.GetGameObject());
  pointer.GetGameObject().SetActive(false);
  // Added before its two references are filled in, so OnEnable must not rely on pointerObj or
  // tutorialFade.
  auto& helper = root.GetGameObject().AddComponent<TutorialHelper>();
  helper.pointerObj = &pointer.GetGameObject();
  helper.tutorialFade = &mask;
  return root.GetGameObject();
}
