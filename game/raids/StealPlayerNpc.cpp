/*
 * Moves, turns and animates the raid's thief, and builds the figure from primitives. Coroutines
 * set the transform frame by frame, while the animator is told which state to play through
 * triggers. isJumping ties the two to the raid: JumpToPosition sets it, JumpAsync clears it after
 * the turn, the take-off wait and the arc, and StealPlayerManager waits on it and ignores taps
 * while it holds. Build must fill in the component's references before the object becomes active,
 * because Awake reads animEvent once.
 */
#include "game/raids/StealPlayerNpc.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/raids/RaidArt.h"
#include "game/raids/StealNpcPose.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/PlatformHapticPlayer.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

namespace {

// Links the Jump clip's event in Build to the callback registered in Awake; the two must use the
// same text or the landing haptic is lost.
constexpr const char* ON_LANDING = "OnLanding";

float FrameTime() { return static_cast<float>(eng::Time::DeltaTime()); }

eng::Quaternion LookAlong(const eng::Vector3& direction) {
  // The direction must not be zero, which normalize would turn into NaN. Left-handed, so +z gives
  // the unrotated pose.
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
  // Set before the coroutine starts, so a caller that begins waiting on IsJumping right after this
  // call does not pass too early.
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
    // from stays fixed through the turn, so the easing is not applied on top of itself. At k = 0.5
    // the turn is already 1 - 0.25 = 0.75 done.
    t->SetRotation(glm::slerp(from, rotation, 1.f - (1.f - k) * (1.f - k)));
  }
  t->SetRotation(rotation);
}

eng::Task<void> StealPlayerNpc::JumpAsync(eng::Vector3 targetPosition) {
  eng::Ref<StealPlayerNpc> self(this);
  eng::Vector3 direction = targetPosition - GetTransform().Position();
  direction.y = 0.f;
  // A target straight above, below or at the feet leaves no heading to turn to. The limit is a
  // squared length, so it stands for 0.00001 units.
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
    // A parabola on top of the straight line: zero at both ends, three quarters of power at k =
    // 0.25 and all of it at k = 0.5.
    p.y += 4.f * k * (1.f - k) * power;
    t->SetPosition(p);
    co_await eng::NextFrame();
    if (!t) co_return;
  }
  // Also covers a duration of 0, where the loop never runs and the character is placed at once.
  t->SetPosition(targetPosition);
}

eng::Task<void> StealPlayerNpc::LookForward(float duration) { return TurnTo(LookAlong({0.f, 0.f, 1.f}), duration); }

eng::Task<void> StealPlayerNpc::FallWithFloor(eng::Ref<eng::Transform>, float duration) {
  eng::Ref<StealPlayerNpc> self(this);
  eng::Ref<eng::Transform> t(GetTransform());
  // Held for the whole fall, so taps and new jumps are refused.
  isJumping = true;
  Trigger("Fail");
  const eng::Vector3 p0 = t->Position();
  const eng::Quaternion r0 = t->Rotation();
  float elapsed = 0.f;
  while (elapsed < duration) {
    elapsed += FrameTime();
    const float k = std::min(1.f, elapsed / duration);
    // A side-to-side wobble that fades to 0 by k = 0.3, so it meets the straight drop without a
    // step. At k = 0.05 it is sin(1.5) * 0.833 * 0.3, about 0.25 units.
    const float sway = k < 0.3f ? std::sin(30.f * k) * (1.f - k / 0.3f) * 0.3f : 0.f;
    // k squared makes the drop accelerate: a quarter of it is done at half the time. Measuring
    // from p0 keeps the sway from adding up.
    t->SetPosition({p0.x + sway, p0.y - FALL_DROP * k * k, p0.z});
    const float turn = 15.f * std::sin(2.f * std::numbers::pi_v<float> * k);
    // Turns about the character's own up axis from r0: 15 degrees at k = 0.25, back to 0 at 0.5
    // and -15 at 0.75.
    t->SetRotation(r0 * glm::angleAxis(turn * eng::math::kDeg2Rad, eng::Vector3(0.f, 1.f, 0.f)));
    co_await eng::NextFrame();
    if (!self) co_return;
  }
  isJumping = false;
}

namespace {

eng::GameObject& Piece(eng::PrimitiveType type, const char* name, eng::Transform& parent, const eng::Vector3& at,
                       const eng::Vector3& scale, const eng::MaterialPtr& material) {
  eng::GameObject& go = eng::Primitives::CreateObject(type, name, &parent);
  go.GetTransform().SetLocalPosition(at);
  go.GetTransform().SetLocalScale(scale);
  go.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// A limb hanging from its pivot (a shoulder or a hip), so that turning the pivot swings it.
eng::Transform& Limb(const char* name, eng::Transform& parent, const eng::Vector3& pivot, float length, float width,
                     const eng::MaterialPtr& material) {
  eng::GameObject& joint = eng::GameObject::Create(name, &parent);
  joint.GetTransform().SetLocalPosition(pivot);
  Piece(eng::PrimitiveType::Capsule, "Limb", joint.GetTransform(), {0.f, -length * 0.5f, 0.f},
        {width, length * 0.5f, width}, material);
  return joint.GetTransform();
}

}  // namespace

StealPlayerNpc& StealPlayerNpc::Build(eng::Transform* parent) {
  // A masked thief in a striped shirt with a loot sack on the back, about 1.7 high, feet at the
  // root; the root faces +z.
  eng::GameObject& root = eng::GameObject::Create("StealNpc", parent);
  const eng::MaterialPtr shirt = RaidArt::Make("Raid_Npc_Shirt", eng::Color(0.18f, 0.29f, 0.54f));
  const auto skin = std::make_shared<eng::Material>("Thief_Skin", eng::Color(0.95f, 0.77f, 0.63f));
  const auto dark = std::make_shared<eng::Material>("Thief_Dark", eng::Color(0.17f, 0.13f, 0.2f));
  const auto trousers = std::make_shared<eng::Material>("Thief_Trousers", eng::Color(0.3f, 0.3f, 0.36f));
  const auto white = std::make_shared<eng::Material>("Thief_White", eng::Color(0.97f, 0.96f, 0.93f));
  const auto sackColour = std::make_shared<eng::Material>("Thief_Sack", eng::Color(0.85f, 0.66f, 0.42f));
  eng::Transform& model = eng::GameObject::Create("Model", &root.GetTransform()).GetTransform();
  Piece(eng::PrimitiveType::Capsule, "Body", model, {0.f, 0.86f, 0.f}, {0.52f, 0.36f, 0.42f}, shirt);
  Piece(eng::PrimitiveType::Sphere, "Head", model, {0.f, 1.42f, 0.f}, {0.52f, 0.52f, 0.52f}, skin);
  Piece(eng::PrimitiveType::Sphere, "Beanie", model, {0.f, 1.58f, -0.02f}, {0.54f, 0.32f, 0.54f}, dark);
  Piece(eng::PrimitiveType::Cylinder, "Mask", model, {0.f, 1.45f, 0.f}, {0.55f, 0.05f, 0.55f}, dark);
  for (float side : {-1.f, 1.f}) {
    Piece(eng::PrimitiveType::Sphere, side < 0 ? "EyeLeft" : "EyeRight", model, {0.1f * side, 1.45f, 0.265f},
          {0.1f, 0.08f, 0.05f}, white);
    Piece(eng::PrimitiveType::Sphere, side < 0 ? "PupilLeft" : "PupilRight", model, {0.1f * side, 1.45f, 0.285f},
          {0.045f, 0.045f, 0.03f}, dark);
  }
  Piece(eng::PrimitiveType::Sphere, "Sack", model, {0.f, 0.95f, -0.32f}, {0.46f, 0.52f, 0.34f}, sackColour);
  Piece(eng::PrimitiveType::Cylinder, "SackTie", model, {0.f, 1.2f, -0.3f}, {0.16f, 0.05f, 0.16f}, dark);
  auto& pose = root.AddComponent<StealNpcPose>();
  pose.model = model;
  pose.leftArm = Limb("ArmLeft", model, {-0.3f, 1.08f, 0.f}, 0.5f, 0.15f, shirt);
  pose.rightArm = Limb("ArmRight", model, {0.3f, 1.08f, 0.f}, 0.5f, 0.15f, shirt);
  // Hip height and leg length are both 0.56, so the legs reach down to the root's own level.
  pose.leftLeg = Limb("LegLeft", model, {-0.13f, 0.56f, 0.f}, 0.56f, 0.19f, trousers);
  pose.rightLeg = Limb("LegRight", model, {0.13f, 0.56f, 0.f}, 0.56f, 0.19f, trousers);
  for (eng::Transform* arm : {&pose.leftArm.Get(), &pose.rightArm.Get()})
    Piece(eng::PrimitiveType::Sphere, "Hand", *arm, {0.f, -0.52f, 0.f}, {0.16f, 0.16f, 0.16f}, skin);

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
  // State and trigger share a name, and each trigger works from any state, so Fail can cut into
  // whatever is playing.
  for (const char* trigger : {"Jump", "Idle", "Get", "Win", "Fail"}) {
    anim.AddTrigger(trigger);
    anim.AddTransition({eng::Animator::kAnyState, trigger, {eng::AnimatorCondition::If(trigger)}, std::nullopt, true});
  }
  // JumpAsync ends Jump with a trigger; Get instead returns to Idle by itself once its clip has
  // played through.
  anim.AddTransition({"Get", "Idle", {}, 1.0});
  auto& relay = root.AddComponent<AnimEvent>();
  // Inactive while the references are set: Awake would otherwise find animEvent empty and leave
  // the landing callback unregistered.
  root.SetActive(false);
  auto& npc = root.AddComponent<StealPlayerNpc>();
  npc.animator = anim;
  npc.animEvent = relay;
  pose.animator = anim;
  root.SetActive(true);
  return npc;
}
