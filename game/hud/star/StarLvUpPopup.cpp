#include "game/hud/star/StarLvUpPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/PopupPrefabs.h"

void StarLvUpPopup::Start() {
  PopupRoot::Start();
  if (eng::Canvas* canvas = particleCanvas.TryGet()) {
    eng::SortingLayer::Define("Popup");
    canvas->SetSortingLayerName("Popup");
    canvas->SetVertexColorAlwaysGammaSpace(true);
  }
}

void StarLvUpPopup::MoveStar(eng::Vector3 targetPos, std::function<void()> onMoveFinish) {
  eng::GameObject* star = starObj.TryGet();
  if (!star) {
    if (onMoveFinish) onMoveFinish();
    return;
  }
  eng::Transform& t = star->GetTransform();
  moveSequence = eng::Tweens::NewSequence();
  moveSequence.Append(eng::Tweens::Move(t, targetPos, MOVE_SECONDS).SetEase(eng::Ease::InBack));
  moveSequence.Join(eng::Tweens::Rotate(t, {0.f, 0.f, 720.f}, MOVE_SECONDS, eng::RotateMode::FastBeyond360)
                        .SetEase(eng::Ease::Linear));
  moveSequence.Join(eng::Tweens::Scale(t, 0.f, MOVE_SECONDS).SetEase(eng::Ease::InOutQuad));
  moveSequence.SetLink(GetGameObject());
  if (onMoveFinish) moveSequence.OnComplete(std::move(onMoveFinish));
}

eng::GameObject& StarLvUpPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, false, false);
  // "Show" raises OnShowEnd through the AnimEvent at its end.
  eng::AnimationClip show("Show", SHOW_SECONDS);
  show.AddEvent(SHOW_SECONDS, "CallCb", SHOW_END_CALLBACK);
  eng::AnimationClip hide("Hide", PopupPrefabs::HIDE_SECONDS);
  hide.AddEvent(PopupPrefabs::HIDE_SECONDS, "HideAnimDone");
  auto& animator = root.AddComponent<eng::Animator>();
  animator.AddState("Show", std::move(show));
  animator.AddState("Hide", std::move(hide));
  root.AddComponent<AnimEvent>();
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {600.f, 700.f});
  PopupPrefabs::AddCloseButton(panel);
  eng::Image& star = PopupPrefabs::AddImage(root.GetTransform(), "Star", {0.f, 60.f}, {320.f, 320.f});
  star.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  star.SetRaycastTarget(false);
  eng::RectTransform& particles = eng::RectTransform::Create("ParticleCanvas", &root.GetTransform());
  particles.Stretch();
  auto& canvas = particles.GetGameObject().AddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  auto& popup = root.AddComponent<StarLvUpPopup>();
  popup.starObj = &star.GetGameObject();
  popup.particleCanvas = &canvas;
  return root;
}
