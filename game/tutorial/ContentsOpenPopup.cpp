/*
 * Flies the popup's icon to a named object and closes the popup afterwards. Start runs
 * MovePrepare, which may hide the target, so the target name has to be set before it. The
 * animation event then leads to MoveStart, which queues RunMove; that awaits MoveToAsync, handles
 * its failures and closes the popup. Both ends of the path parse the same name and look the target
 * up separately, sharing just the hidden target and its saved scale. OnMoveEnd follows a completed
 * flight and may queue the next guide.
 */
#include "game/tutorial/ContentsOpenPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/AutoRollGuidePopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/Q.h"

#include <exception>
#include <stdexcept>

void ContentsOpenPopup::SetIcon(eng::SpritePtr icon) {
  if (eng::Image* image = contentsImage.TryGet()) image->SetSprite(std::move(icon));
}

void ContentsOpenPopup::Start() {
  PopupRoot::Start();
  MovePrepare();
}

std::pair<std::string, std::string> ContentsOpenPopup::ParseMoveTargetName(const std::string& fullName) {
  if (fullName.empty()) return {};
  const size_t hash = fullName.find('#');
  // "A#B#C" has a second "#", so the whole text becomes the target name with the action "Move".
  // "#Move" passes this test but gives an empty target name, which MoveToAsync rejects.
  if (hash == std::string::npos || fullName.find('#', hash + 1) != std::string::npos) {
    eng::Log::Warning("[ContentsOpenPopup] Invalid moveTargetName format: " + fullName +
                      ". Expected format: TargetName#Move or TargetName#MoveAndShow");
    return {fullName, "Move"};
  }
  // For "Btn_Spin#MoveAndShow" the "#" is at index 8, which gives "Btn_Spin" and "MoveAndShow".
  return {fullName.substr(0, hash), fullName.substr(hash + 1)};
}

// Searches depth first: a child is tested before its own descendants, and its whole branch before
// its next sibling. The parent itself is not tested, and the first match wins when names repeat.
eng::GameObject* ContentsOpenPopup::FindChildRecursive(eng::Transform& parent, const std::string& targetName) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    eng::Transform& child = parent.GetChild(i);
    if (child.GetGameObject().Name() == targetName) return &child.GetGameObject();
    if (eng::GameObject* found = FindChildRecursive(child, targetName)) return found;
  }
  return nullptr;
}

std::string ContentsOpenPopup::GetFullPath(const eng::Transform& tr) {
  std::string path = tr.GetGameObject().Name();
  // Walks up to the root and puts each name in front, giving a path such as "Root/Panel/Icon".
  for (const eng::Transform* p = tr.Parent(); p; p = p->Parent()) path = p->GetGameObject().Name() + "/" + path;
  return path;
}

eng::GameObject* ContentsOpenPopup::FindTargetByName(const std::string& targetName) const {
  if (targetName.empty()) return nullptr;
  if (PopupManager::GetInstance())
    if (eng::GameObject* canvas = eng::GameObject::Find(POPUP_CANVAS_PATH))
      if (eng::GameObject* found = FindChildRecursive(canvas->GetTransform(), targetName)) {
        eng::Log::Info("[ContentsOpenPopup] Target found in popup: " + targetName);
        return found;
      }
  if (eng::GameObject* found = eng::GameObject::FindIncludingInactive(targetName)) {
    eng::Log::Info("[ContentsOpenPopup] Target found by name: " + found->Name() + " at " +
                   GetFullPath(found->GetTransform()));
    return found;
  }
  eng::Log::Warning("[ContentsOpenPopup] Target not found with name: " + targetName);
  return nullptr;
}

void ContentsOpenPopup::MovePrepare() {
  eng::Log::Info("[ContentsOpenPopup] MovePrepare: " + moveTargetName);
  if (moveTargetName.empty()) {
    eng::Log::Warning("[ContentsOpenPopup] moveTargetName is not set!");
    return;
  }
  const auto [target, action] = ParseMoveTargetName(moveTargetName);
  if (action != "MoveAndShow") return;
  if (eng::GameObject* go = FindTargetByName(target)) {
    hiddenTarget = go;
    // The scale is saved before anything changes it, so that RunMove can restore it after a failed
    // flight.
    hiddenTargetScale = go->GetTransform().LocalScale();
    go->SetActive(false);
  } else
    eng::Log::Error("[ContentsOpenPopup] Target not found: " + target);
}

void ContentsOpenPopup::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "MoveStart")
    MoveStart();
  else
    PopupRoot::OnAnimationEvent(event);
}

void ContentsOpenPopup::MoveStart() {
  // A repeated "MoveStart" event must not queue a second flight.
  if (moveStarted) return;
  moveStarted = true;
  // The queue may reach this entry after the popup is gone. The weak reference then comes back
  // empty and a finished task is returned, so the entry ends at once.
  Q::Fire([self = eng::Ref<ContentsOpenPopup>(this)]() -> eng::Task<void> {
    if (ContentsOpenPopup* popup = self.TryGet()) return popup->RunMove();
    return eng::CompletedTask();
  });
}

eng::Task<void> ContentsOpenPopup::RunMove() {
  try {
    co_await MoveToAsync(moveTargetName);
  } catch (const eng::OperationCanceled&) {
    // Cancellation comes from the popup's own destroy token, so it is passed on and the closing
    // below is skipped.
    throw;
  } catch (...) {
    eng::LogFailure("[ContentsOpenPopup] ");
    // A failed flight leaves no HUD control hidden: the target comes back as it was.
    if (eng::GameObject* go = hiddenTarget.TryGet(); go && !go->ActiveSelf()) {
      go->GetTransform().SetLocalScale(hiddenTargetScale);
      go->SetActive(true);
    }
  }
  moveDone = true;
  // The popup has done its work once the icon has flown (or could not).
  OnClickClose();
}

eng::Task<void> ContentsOpenPopup::MoveToAsync(std::string fullTargetName) {
  eng::RectTransform* content = contentsObj.TryGet();
  // The exceptions thrown here end up in RunMove, which logs them and still closes the popup.
  if (!content) throw std::runtime_error("[ContentsOpenPopup] contentsObj is null!");
  const auto [targetName, action] = ParseMoveTargetName(fullTargetName);
  if (targetName.empty()) throw std::runtime_error("[ContentsOpenPopup] Invalid target name!");
  eng::GameObject* target = FindTargetByName(targetName);
  if (!target) throw std::runtime_error("[ContentsOpenPopup] Target not found: " + targetName);
  auto* targetRect = dynamic_cast<eng::RectTransform*>(&target->GetTransform());
  if (!targetRect) throw std::runtime_error("[ContentsOpenPopup] The target " + targetName + " has no RectTransform");
  eng::Canvas* canvas = target->GetComponentInParent<eng::Canvas>(true);
  if (!canvas) throw std::runtime_error("[ContentsOpenPopup] Target has no parent Canvas!");
  // Scales and position are read before the first wait. The icon flies to where the target stood
  // then and does not follow it if it moves during the second before take-off.
  const eng::Vector3 contentScale = content->LocalScale();
  const eng::Vector3 targetScale = targetRect->LocalScale();
  const eng::Vector3 targetPosition = targetRect->Position();
  // Either object can be destroyed during the waits below, so each is fetched again through its
  // reference before use.
  eng::Ref<eng::RectTransform> contentRef(content);
  eng::Ref<eng::RectTransform> targetRef(targetRect);
  co_await eng::Delay(0.25, DestroyToken());
  if (eng::RectTransform* c = contentRef.TryGet(); c && canvas)
    if (eng::Canvas* live = target->GetComponentInParent<eng::Canvas>(true)) c->SetParent(&live->GetTransform(), true);
  co_await eng::Delay(0.75, DestroyToken());
  content = contentRef.TryGet();
  if (!content) co_return;
  eng::Sequence fly = eng::Tweens::NewSequence();
  fly.Append(eng::Tweens::Move(*content, targetPosition, 0.5f).SetEase(eng::Ease::InOutQuad));
  // Join runs the shrinking alongside the move, so the icon reaches the target and a quarter of
  // its size together, after 0.5 s.
  fly.Join(eng::Tweens::Scale(*content, contentScale * 0.25f, 0.5f).SetEase(eng::Ease::InOutQuad));
  co_await fly.AwaitCompletion();
  // The icon may now sit under the target's canvas, where hiding the popup would not hide it, so
  // it is switched off itself.
  if (eng::RectTransform* c = contentRef.TryGet()) c->GetGameObject().SetActive(false);
  eng::RectTransform* t = targetRef.TryGet();
  // An early return is not a failure: RunMove still closes the popup, but OnMoveEnd is skipped and
  // no guide is queued.
  if (!t) co_return;
  if (action == "MoveAndShow") {
    // The small scale is set before the object is activated, so the target never shows at full
    // size first. A target of scale 1 starts at 0.25 and grows back to 1.
    t->SetLocalScale(targetScale * 0.25f);
    t->GetGameObject().SetActive(true);
    const eng::Tween show = eng::Tweens::Scale(*t, targetScale, 0.5f).SetEase(eng::Ease::OutBack);
    co_await show.AwaitCompletion();
  } else {
    // Any action other than "MoveAndShow" ends here, including the "Move" that the parser falls
    // back to.
    const eng::Tween punch = eng::Tweens::PunchScale(*t, eng::Vector3(0.15f), 0.25f, 3, 0.5f);
    co_await punch.AwaitCompletion();
  }
  OnMoveEnd();
}

void ContentsOpenPopup::OnMoveEnd() {
  eng::Log::Info("[ContentsOpenPopup] Move ended: " + moveTargetName);
  // This looks for the text anywhere in the full name, action included, so a longer name that
  // contains it also queues the guide.
  if (moveTargetName.find("Btn_Spin") == std::string::npos) return;
  // The auto-roll guide, after the flight and whatever the queue holds before it.
  Q::Fire(
      []() -> eng::Task<void> {
        return PopupManager::Instance()->Add(AutoRollGuidePopup::KEY, E_PopupType::DoNotClose);
      },
      false);
}

eng::GameObject& ContentsOpenPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, false, false);
  // "Show" ends by starting the flight; "Hide" releases the popup.
  PopupPrefabs::AddShowHide(root, 0.5, PopupPrefabs::HIDE_SECONDS, "MoveStart", "HideAnimDone");
  // The icon and the title are both children of this object, so moving and scaling it carries them
  // together.
  eng::RectTransform& contents = eng::RectTransform::Create("Contents", &root.GetTransform());
  contents.SetSizeDelta({240.f, 240.f});
  eng::Image& image = PopupPrefabs::AddImage(contents, "ContentsImage", {0.f, 0.f}, {200.f, 200.f});
  image.SetRaycastTarget(false);
  PopupPrefabs::AddText(contents, "Title", {0.f, -170.f}, {500.f, 70.f}).SetText("New!");
  auto& popup = root.AddComponent<ContentsOpenPopup>();
  // MoveToAsync throws without contentsObj, whereas SetIcon does nothing without contentsImage.
  popup.contentsObj = &contents;
  popup.contentsImage = &image;
  return root;
}
