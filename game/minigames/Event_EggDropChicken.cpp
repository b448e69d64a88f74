/*
 * Animates a chicken through idling, jumping, walking off and returning to its starting pose.
 * Awake records the resting transform, Start launches the idle task, and Jump and WalkAndDisappear
 * run tween sequences that report back through a callback. The flags isJumping and isWalkingAway
 * link these paths: the idle task consults them, and a finished walk checks that it has not been
 * reset meanwhile. ResetToInitialState stops the tweens and restores the recorded pose.
 */
#include "game/minigames/Event_EggDropChicken.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"

void Event_EggDropChicken::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(arrow);
  remap.Remap(shadow);
  remap.Remap(animator);
}

// References that are already set are kept; the lookup by child name or component fills only the
// missing ones. The pose must be recorded before a tween moves the chicken, because
// ResetToInitialState returns to these values.
void Event_EggDropChicken::Awake() {
  if (!arrow)
    if (eng::Transform* t = GetTransform().Find("Arrow")) arrow = &t->GetGameObject();
  if (!shadow)
    if (eng::Transform* t = GetTransform().Find("Shadow")) shadow = &t->GetGameObject();
  if (!animator) animator = GetComponent<eng::Animator>();
  const eng::Transform& t = GetTransform();
  initialLocalPosition = t.LocalPosition();
  initialLocalRotation = t.LocalRotation();
  initialLocalScale = t.LocalScale();
  if (eng::GameObject* s = shadow.TryGet()) {
    shadowInitialLocalPosition = s->GetTransform().LocalPosition();
    shadowInitialLocalScale = s->GetTransform().LocalScale();
  }
}

void Event_EggDropChicken::OnEnable() {
  if (eng::GameObject* a = arrow.TryGet()) a->SetActive(true);
}

// A state the animator does not have is skipped, so the current animation goes on.
void Event_EggDropChicken::Play(const std::string& state) {
  if (eng::Animator* a = animator.TryGet(); a && a->HasState(state)) a->Play(state);
}

void Event_EggDropChicken::Start() {
  if (eng::Animator* a = animator.TryGet()) a->SetSpeed(1.0);
  IdleLife().Forget();
}

eng::Task<void> Event_EggDropChicken::IdleLife() {
  // Waits a random 0.25 to 1.5 seconds, so chickens started together do not idle in step.
  co_await eng::Delay(eng::Random::Range(250, 1500) / 1000.0);
  if (isWalkingAway) co_return;
  while (isJumping) co_await eng::NextFrame();
  if (eng::Animator* a = animator.TryGet()) {
    // About one chicken in five opens with Idle_2; the others start Idle from a random offset,
    // which keeps their loops apart.
    if (eng::Random::Value() < 0.2f) {
      if (a->HasState("Idle_2")) a->Play("Idle_2", 0.0);
    } else if (a->HasState("Idle")) {
      a->Play("Idle", eng::Random::Value());
    }
  }
  // Rolls every 3 to 5 seconds with a chance of 0.2, so Idle_2 comes about every 20 seconds on
  // average. No roll is made while the chicken walks away, and rolls resume once a reset clears
  // that flag.
  while (true) {
    co_await eng::Delay(eng::Random::Range(3.f, 5.f));
    if (!isWalkingAway && eng::Random::Value() < 0.2f)
      if (eng::Animator* a = animator.TryGet(); a && a->HasState("Idle_2")) a->Play("Idle_2", 0.0);
  }
}

void Event_EggDropChicken::Jump(std::function<void()> onComplete) {
  isJumping = true;
  Play("Jump");
  if (eng::GameObject* a = arrow.TryGet()) a->SetActive(false);
  eng::Transform& t = GetTransform();
  // The pose at the call is also the landing pose, so a jump has to start from rest. It may differ
  // from the pose recorded in Awake.
  const eng::Vector3 position = t.LocalPosition(), scale = t.LocalScale();
  const eng::Quaternion rotation = t.LocalRotation();
  eng::Transform* shadowTransform = shadow ? &shadow->GetTransform() : nullptr;
  const eng::Vector3 shadowScale = shadowTransform ? shadowTransform->LocalScale() : eng::Vector3(1.f);
  // The target is the present angle plus 360 degrees, which is the same orientation; FastBeyond360
  // is what makes the tween run the full turn.
  const eng::Vector3 turn = t.LocalEulerAngles() + eng::Vector3(0.f, 360.f, 0.f);
  eng::Sequence seq = eng::Tweens::NewSequence();
  // Timeline in seconds: squash until 0.08, rise by 1.2 until 0.26, hang until 0.44, fall until
  // 0.62, with the landing punch ending at 0.66. The spin fills 0.08 to 0.44, so it is over when
  // the fall begins.
  seq.Append(eng::Tweens::Scale(t, eng::Vector3(1.15f, 0.85f, 1.f) * scale, 0.08f).SetEase(eng::Ease::OutBack));
  seq.Insert(0.08f, eng::Tweens::LocalMoveY(t, position.y + 1.2f, 0.18f).SetEase(eng::Ease::OutCubic));
  seq.Insert(0.08f, eng::Tweens::Scale(t, scale, 0.08f).SetEase(eng::Ease::OutBack));
  seq.Insert(0.08f,
             eng::Tweens::LocalRotate(t, turn, 0.36f, eng::RotateMode::FastBeyond360).SetEase(eng::Ease::InOutSine));
  if (shadowTransform)
    seq.Insert(0.08f, eng::Tweens::Scale(*shadowTransform, shadowScale * 0.5f, 0.18f).SetEase(eng::Ease::OutCubic));
  seq.Insert(0.44f, eng::Tweens::LocalMoveY(t, position.y, 0.18f).SetEase(eng::Ease::InCubic));
  seq.Insert(0.44f, eng::Tweens::PunchScale(t, {0.25f, -0.25f, 0.f}, 0.22f, 8, 0.8f));
  if (shadowTransform)
    seq.Insert(0.44f, eng::Tweens::Scale(*shadowTransform, shadowScale, 0.18f).SetEase(eng::Ease::InCubic));
  eng::Ref<Event_EggDropChicken> self(this);
  eng::Ref<eng::Transform> shadowRef(shadowTransform);
  seq.OnComplete([self, position, scale, rotation, shadowRef, shadowScale, onComplete] {
    Event_EggDropChicken* me = self.TryGet();
    if (!me) return;
    // Writes the exact starting values back, so small tween errors do not add up over many jumps.
    me->GetTransform().SetLocalPosition(position);
    me->GetTransform().SetLocalScale(scale);
    me->GetTransform().SetLocalRotation(rotation);
    if (eng::Transform* s = shadowRef.TryGet()) s->SetLocalScale(shadowScale);
    // Cleared before the callback, so the callback can start another jump. The arrow stays hidden
    // until OnEnable or a reset.
    me->isJumping = false;
    if (onComplete) onComplete();
  });
  seq.SetTarget(t);
}

void Event_EggDropChicken::WalkAndDisappear(std::function<void()> onComplete) {
  if (eng::GameObject* a = arrow.TryGet()) a->SetActive(false);
  isWalkingAway = true;
  Play("Walk");
  // Stops an earlier walk, so two sequences do not move the same container.
  walkSequence.Kill();
  eng::Transform& t = GetTransform();
  eng::Transform* container = t.Parent();
  const eng::Vector3 euler = t.LocalEulerAngles();
  walkSequence = eng::Tweens::NewSequence();
  walkSequence.Append(eng::Tweens::LocalRotate(t, {0.f, -90.f, euler.z}, 0.3f).SetEase(eng::Ease::InOutSine));
  // The parent is moved, not the chicken, and the move starts together with the turn. Without a
  // parent an interval fills the time after the 0.3 second turn, so the callback still comes after
  // WALK_SECONDS.
  if (container)
    walkSequence.Join(eng::Tweens::LocalMoveX(*container, WALK_TO_X, WALK_SECONDS).SetEase(eng::Ease::InOutSine));
  else
    walkSequence.AppendInterval(WALK_SECONDS - 0.3f);
  eng::Ref<Event_EggDropChicken> self(this);
  eng::Ref<eng::Transform> containerRef(container);
  walkSequence.OnComplete([self, containerRef, onComplete] {
    Event_EggDropChicken* me = self.TryGet();
    // A reset clears the flag, and then neither the hiding nor the callback may happen any more.
    if (!me || !me->isWalkingAway) return;
    if (eng::Transform* c = containerRef.TryGet()) c->GetGameObject().SetActive(false);
    if (onComplete) onComplete();
  });
  walkSequence.SetTarget(t);
}

void Event_EggDropChicken::ResetToInitialState() {
  // Tweens are stopped before the pose is written, otherwise a running one would overwrite it in
  // its next update. The parent's tweens are stopped too, but its position and active state are
  // not restored here.
  walkSequence.Kill();
  eng::Transform& t = GetTransform();
  if (eng::Transform* container = t.Parent()) eng::Tweens::KillAll(*container);
  eng::Tweens::KillAll(t);
  t.SetLocalPosition(initialLocalPosition);
  t.SetLocalRotation(initialLocalRotation);
  t.SetLocalScale(initialLocalScale);
  if (eng::GameObject* s = shadow.TryGet()) {
    eng::Tweens::KillAll(s->GetTransform());
    s->GetTransform().SetLocalPosition(shadowInitialLocalPosition);
    s->GetTransform().SetLocalScale(shadowInitialLocalScale);
  }
  if (eng::GameObject* a = arrow.TryGet()) a->SetActive(true);
  // Cleared by hand, because a jump stopped midway has not reached the callback that would do it.
  isJumping = false;
  isWalkingAway = false;
  Play("Idle");
  eng::Log::Info("[닭 리셋] " + GetGameObject().Name() + " 초기 상태로 복원 완료");
}
