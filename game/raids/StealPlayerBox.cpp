/*
 * Builds a reward box from two primitives, opens its lid and makes it vanish. Build adds the parts
 * that Open needs: the animator with its open state and the child named "Lid". The vanishing runs
 * as a free coroutine that holds only a reference to the transform, so the box may be destroyed
 * while it waits.
 */
#include "game/raids/StealPlayerBox.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"
#include "game/raids/RaidArt.h"

#include <cmath>

namespace {

eng::Task<void> Disappear(eng::Ref<eng::Transform> box, float delay) {
  // The delay is cut down to whole milliseconds: 0.2506 s becomes 0.25 s.
  co_await eng::Delay(std::floor(delay * 1000.f) / 1000.0);
  if (!box) co_return;
  eng::Transform& t = *box;
  eng::Tweens::Move(t, t.Position() + eng::Vector3(0.f, StealPlayerBox::RISE, 0.f), StealPlayerBox::DISAPPEAR_SECONDS)
      .SetEase(eng::Ease::OutQuad);
  // The rise and the shrink take the same time, so awaiting the shrink covers both.
  eng::Tween shrink = eng::Tweens::Scale(t, 0.f, StealPlayerBox::DISAPPEAR_SECONDS);
  shrink.SetEase(eng::Ease::InBack);
  co_await shrink.AwaitCompletion();
  // The box is only switched off, not destroyed.
  if (box) box->GetGameObject().SetActive(false);
}

}  // namespace

void StealPlayerBox::Open() {
  if (eng::Animator* a = animator.TryGet()) a->Play(OPEN_STATE);
  // The lid swings open with the state.
  if (eng::Transform* lid = GetTransform().Find("Lid"))
    eng::Tweens::LocalRotate(*lid, {-70.f, 0.f, 0.f}, 0.3f).SetEase(eng::Ease::OutBack);
}

void StealPlayerBox::DisappearAfterDelay(float delay) {
  Disappear(eng::Ref<eng::Transform>(GetTransform()), delay).Forget();
}

StealPlayerBox& StealPlayerBox::Build(const char* name, bool big, eng::Transform* parent) {
  // A normal box is the stage's wooden treasure chest; the big box is larger, gold and red, with a
  // star on its lock.
  eng::GameObject& root = eng::GameObject::Create(name, parent);
  // All measures scale with this, and the box stands on its root's origin. At 0.8 the body is 0.56
  // high with its centre at 0.28. The lid reaches from 0.544 to 0.704, so it overlaps the body
  // slightly and leaves no gap.
  const float size = big ? 1.2f : 0.8f;
  eng::GameObject& bodyObj = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Body", &root.GetTransform());
  bodyObj.GetTransform().SetLocalPosition({0.f, 0.35f * size, 0.f});
  bodyObj.GetTransform().SetLocalScale({size, 0.7f * size, 0.75f * size});
  bodyObj.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(
      big ? RaidArt::Make("Raid_BigBox_Body", eng::Color(0.95f, 0.75f, 0.15f))
          : RaidArt::Make("Stage_TreasureBox_Body", eng::Color(0.65f, 0.38f, 0.15f)));
  eng::GameObject& lid = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Lid", &root.GetTransform());
  lid.GetTransform().SetLocalPosition({0.f, 0.78f * size, 0.f});
  lid.GetTransform().SetLocalScale({1.05f * size, 0.2f * size, 0.8f * size});
  lid.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(
      big ? RaidArt::Make("Raid_BigBox_Lid", eng::Color(0.88f, 0.33f, 0.24f))
          : RaidArt::Make("Stage_TreasureBox_Lid", eng::Color(1.f, 0.85f, 0.3f)));
  auto& anim = root.AddComponent<eng::Animator>();
  anim.AddState("Idle", eng::AnimationClip("Idle", 1.0, true));
  // Does not loop, unlike the idle state, so the opening plays once.
  anim.AddState(OPEN_STATE, eng::AnimationClip(OPEN_STATE, 0.5, false));
  anim.SetDefaultState("Idle");
  auto& box = root.AddComponent<StealPlayerBox>();
  box.isBigReward = big;
  box.animator = anim;
  return box;
}
