/*
 * Ties the container's activation to its "Show" state and the backdrop behind it, and lets the
 * "Hide" state switch the container off through an animation event.
 */
#include "game/slot/LuckySlotContainer.h"

#include "engine/anim/AnimationClip.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

void LuckySlotContainer::OnEnable() {
  if (eng::Animator* animator = GetGameObject().GetComponent<eng::Animator>())
    if (animator->HasState(SHOW_STATE)) animator->Play(SHOW_STATE);
  eng::GameObject* backdrop = dimmed.TryGet();
  if (!backdrop) return;
  if (auto* sprite = backdrop->GetComponent<eng::SpriteRenderer>()) {
    // Ends a fade left over from hiding, which would otherwise go on changing the colour restored
    // below.
    eng::Tweens::KillAll(*sprite);
    eng::Color c = sprite->GetColor();
    // Remembered once, because after a hide the sprite's alpha is 0; a first reading of 0 counts
    // as 1.
    if (!dimmedAlpha_) dimmedAlpha_ = c.a > 0.f ? c.a : 1.f;
    c.a = *dimmedAlpha_;
    sprite->SetColor(c);
  }
  backdrop->SetActive(true);
}

void LuckySlotContainer::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == HIDE_END_EVENT) GetGameObject().SetActive(false);
}

eng::Animator& LuckySlotContainer::AddAnimator(eng::GameObject& container) {
  auto& animator = container.AddComponent<eng::Animator>();
  animator.AddState(SHOW_STATE, eng::AnimationClip(SHOW_STATE, SHOW_SECONDS));
  eng::AnimationClip hide(HIDE_STATE, HIDE_SECONDS);
  hide.AddEvent(HIDE_SECONDS, HIDE_END_EVENT);
  animator.AddState(HIDE_STATE, std::move(hide));
  animator.SetDefaultState(SHOW_STATE);
  return animator;
}
