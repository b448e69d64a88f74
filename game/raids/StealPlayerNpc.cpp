#include "game/raids/StealPlayerNpc.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/PlatformHapticPlayer.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace {

constexpr const char* ON_LANDING = "OnLanding";

float FrameTime() { return static_cast<float>(eng::Time::DeltaTime()); }

eng::Quaternion LookAlong(const eng::Vector3& direction) {
  return glm::quatLookAtLH(glm::normalize(direction), eng::Vector3(0.f, 1.f, 0.f));
}

}  // namespace

void StealPlayerNpc::Awake() {
  if (AnimEvent* relay = animEvent.TryGet()) {
    eng::Ref<StealPlayerNpc> self(this);
    relay->SetCb(ON_LANDING, [self] {
      if (StealPlayerNpc* npc = self.TryGet()) npc->OnLanding();
    });
  }
}

void StealPlayerNpc::Trigger(const char* name) {
  if (eng::Animator* a = animator.TryGet()) a->SetTrigger(name);
}

void StealPlayerNpc::OnLanding() { PlatformHapticPlayer::PlayHapticFile(LANDING_HAPTIC, LANDING_HAPTIC_INTENSITY); }

void StealPlayerNpc::JumpToPosition(const eng::Vector3& targetPosition) {
  if (isJumping) return;
  isJumping = true;
  JumpAsync(targetPosition).Forget();
}

eng::Task<void> StealPlayerNpc::TurnTo(eng::Quaternion rotation, float duration) {
  // OutQuad from the rotation it has now.
  eng::Ref<eng::Transform> t(GetTransform());
  const eng::Quaternion from = t->Rotation();
  float elapsed = 0.f;
  while (elapsed < duration) {
    co_await eng::NextFrame();
    if (!t) co_return;
    elapsed += FrameTime();
    const float k = std::min(1.f, elapsed / duration);
    t->SetRotation(glm::slerp(from, rotation, 1.f - (1.f - k) * (1.f - k)));
  }
  t->SetRotation(rotation);
}

eng::Task<void> StealPlayerNpc::JumpAsync(eng::Vector3 targetPosition) {
  eng::Ref<StealPlayerNpc> self(this);
  eng::Vector3 direction = targetPosition - GetTransform().Position();
  direction.y = 0.f;
  if (glm::dot(direction, direction) >= 1e-10f) {
    eng::Task<void> turn = TurnTo(LookAlong(direction), TURN_SECONDS);
    co_await turn;
    if (!self) co_return;
  }
  Trigger("Jump");
  co_await eng::Delay(delayBeforeJump);
  if (!self) co_return;
  eng::Task<void> arc = JumpWithArc(targetPosition);
  co_await arc;
  if (!self) co_return;
  Trigger("Idle");
  isJumping = false;
}

eng::Task<void> StealPlayerNpc::JumpWithArc(eng::Vector3 targetPosition) {
  eng::Ref<eng::Transform> t(GetTransform());
  const eng::Vector3 start = t->Position();
  const float duration = jumpDuration;
  const float power = jumpPower;
  float elapsed = 0.f;
  while (elapsed < duration) {
    elapsed += FrameTime();
    const float k = std::clamp(elapsed / duration, 0.f, 1.f);
    eng::Vector3 p = start + (targetPosition - start) * k;
    p.y += 4.f * k * (1.f - k) * power;
    t->SetPosition(p);
    co_await eng::NextFrame();
    if (!t) co_return;
  }
  t->SetPosition(targetPosition);
}

eng::Task<void> StealPlayerNpc::LookForward(float duration) { return TurnTo(LookAlong({0.f, 0.f, 1.f}), duration); }

eng::Task<void> StealPlayerNpc::FallWithFloor(eng::Ref<eng::Transform>, float duration) {
  eng::Ref<StealPlayerNpc> self(this);
  eng::Ref<eng::Transform> t(GetTransform());
  isJumping = true;
  Trigger("Fail");
  const eng::Vector3 p0 = t->Position();
  const eng::Quaternion r0 = t->Rotation();
  float elapsed = 0.f;
  while (elapsed < duration) {
    elapsed += FrameTime();
    const float k = std::min(1.f, elapsed / duration);
    const float sway = k < 0.3f ? std::sin(30.f * k) * (1.f - k / 0.3f) * 0.3f : 0.f;
    t->SetPosition({p0.x + sway, p0.y - FALL_DROP * k * k, p0.z});
    const float turn = 15.f * std::sin(2.f * std::numbers::pi_v<float> * k);
    t->SetRotation(r0 * glm::angleAxis(turn * eng::math::kDeg2Rad, eng::Vector3(0.f, 1.f, 0.f)));
    co_await eng::NextFrame();
    if (!self) co_return;
  }
  isJumping = false;
}

StealPlayerNpc& StealPlayerNpc::Build(eng::Transform* parent) {
  eng::GameObject& root = eng::GameObject::Create("StealNpc", parent);
  eng::GameObject& body = eng::Primitives::CreateObject(eng::PrimitiveType::Capsule, "Body", &root.GetTransform());
  body.GetTransform().SetLocalPosition({0.f, 0.6f, 0.f});
  body.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
  body.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color(0.25f, 0.55f, 0.95f));
  eng::GameObject& head = eng::Primitives::CreateObject(eng::PrimitiveType::Sphere, "Head", &root.GetTransform());
  head.GetTransform().SetLocalPosition({0.f, 1.45f, 0.f});
  head.GetTransform().SetLocalScale({0.55f, 0.55f, 0.55f});
  head.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color(1.f, 0.85f, 0.7f));
  eng::GameObject& nose = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Face", &root.GetTransform());
  nose.GetTransform().SetLocalPosition({0.f, 1.45f, 0.28f});
  nose.GetTransform().SetLocalScale({0.2f, 0.1f, 0.1f});
  nose.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color(0.2f, 0.1f, 0.1f));

  auto& anim = root.AddComponent<eng::Animator>();
  anim.AddState("Idle", eng::AnimationClip("Idle", 1.0, true));
  // From the trigger to the touch-down: the wait before the take-off and the time in the air.
  eng::AnimationClip jump("Jump", 1.0, false);
  jump.AddEvent(0.95, "CallCb", ON_LANDING);
  anim.AddState("Jump", std::move(jump));
  anim.AddState("Get", eng::AnimationClip("Get", 0.8, false));
  anim.AddState("Win", eng::AnimationClip("Win", 1.5, true));
  anim.AddState("Fail", eng::AnimationClip("Fail", 1.0, true));
  anim.SetDefaultState("Idle");
  for (const char* trigger : {"Jump", "Idle", "Get", "Win", "Fail"}) {
    anim.AddTrigger(trigger);
    anim.AddTransition({eng::Animator::kAnyState, trigger, {eng::AnimatorCondition::If(trigger)}, std::nullopt, true});
  }
  anim.AddTransition({"Get", "Idle", {}, 1.0});
  auto& relay = root.AddComponent<AnimEvent>();
  root.SetActive(false);
  auto& npc = root.AddComponent<StealPlayerNpc>();
  npc.animator = anim;
  npc.animEvent = relay;
  root.SetActive(true);
  return npc;
}
