// Sections:
//   Life; Queries; State; Jumps; The hit; Quick break; Victory; Part spin; Idle and tip animations;
//   Thruster; Part rotations after a model change; Debris.

#include "game/stage/Drill.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/services/GameServices.h"
#include "game/stage/CameraUtils.h"
#include "game/stage/DrillModuleChecker.h"
#include "game/stage/GroundBlock.h"
#include "game/stage/GroundManager.h"
#include "game/stage/StageLayers.h"
#include "game/stage/StageManager.h"
#include "game/stage/ThrusterEffect.h"
#include "game/ui/CacheManager.h"
#include "game/ui/FloatingText.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

using eng::Ease;
using eng::Tweens;
using eng::Vector3;

std::string Text(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string Text(const eng::Color& c) {
  return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

constexpr eng::Color Rgba(int r, int g, int b, int a) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
          static_cast<float>(a) / 255.f};
}

Vector3 Times(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Without game services stage 1 is assumed, so the model key and the thruster colours still
// resolve.
int LoopingStageIndex() {
  GameServices* services = GameServices::TryGet();
  return services ? services->UserDataSys().GetLoopingStageIndex() : 1;
}

}  // namespace

// Entry 0 belongs to stage 1. SetThrusterColorByStage also falls back on entry 0 for a stage that
// its own table does not cover.
std::array<ThrusterColorData, 5> Drill::DefaultStageColors() {
  return {{{Rgba(88, 191, 182, 0), Rgba(0, 129, 191, 0)},
           {Rgba(191, 92, 55, 0), Rgba(191, 30, 0, 0)},
           {Rgba(0, 0, 0, 0), Rgba(191, 30, 0, 0)},
           {Rgba(95, 110, 255, 0), Rgba(191, 0, 34, 0)},
           {Rgba(189, 255, 0, 0), Rgba(0, 14, 191, 0)}}};
}

// Longer rolls jump faster, closing in on minJumpDuration without going below it. One jump keeps 1
// / 1.3, about 77%, of the span between the minimum and the base duration; ten jumps keep 1 / 4,
// or 25%.
float Drill::JumpUnitTime(int totalCount) const {
  const float t = std::clamp(1.f / (1.f + 0.3f * static_cast<float>(totalCount)), 0.f, 1.f);
  return minJumpDuration + (baseJumpDuration - minJumpDuration) * t;
}

// ---- Life

void Drill::Start() {
  UnitRoot::Start();
  if (auto* checker = GetGameObject().GetComponent<DrillModuleChecker>()) moduleChecker = *checker;
  // The body is there from the start, so a roll made before (or without) the model still hits.
  InitCollider();
  // Not awaited: the drill can already be used while the model loads, and LoadDrill catches its
  // own failures.
  LoadDrill().Forget();
}

// Must run while the drill has its rest scale. The squashes, stretches and rest heights are worked
// out from the scale stored here, so a value taken in mid-squash would distort them from then on.
void Drill::Init(const GameData::UnitData& data) {
  unitData = data;
  originalScale = GetTransform().LocalScale();
  SetTweenDriven(false);
}

// Reuses a capsule and body that are already on the object, but sets their values anew, so
// settings made elsewhere do not survive.
void Drill::InitCollider() {
  eng::GameObject& go = GetGameObject();
  auto& capsule = go.GetOrAddComponent<eng::CapsuleCollider>();
  capsule.SetCenter({0.f, 0.f, 0.f});
  capsule.SetRadius(COLLIDER_RADIUS);
  capsule.SetHeight(COLLIDER_HEIGHT);
  capsule.SetDirection(eng::CapsuleCollider::Y);
  auto& body = go.GetOrAddComponent<eng::Rigidbody>();
  body.SetMass(1.f);
  body.SetDrag(0.f);
  body.SetAngularDrag(0.05f);
  body.SetIsKinematic(false);
  // Landings must not tip the drill over; its visible spin comes from turning the model's parts.
  body.SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
  // Init or Jump may have set the flag before there was a body to apply it to.
  body.SetUseGravity(!tweenDriven);
  StageLayers::Register();
  ComponentExtensions::SetLayerRecursively(go, eng::Layers::NameToLayer(StageLayers::PLAYER));
}

// Loads the stage's model and then, in this order, sets layers, prepares the modules, records the
// parts' rest angles and starts the idle spin and the thruster. A failure is logged and leaves
// modelLoaded untouched.
eng::Task<void> Drill::LoadDrill() {
  try {
    // Stage 3 gives the key "S3_Drill".
    const std::string key = fmt::format("S{0}_Drill", LoopingStageIndex());
    eng::GameObject* container = drillContainer.TryGet();
    eng::GameObject* model =
        co_await CacheManager::Instance()->GetAsync(key, container ? &container->GetTransform() : &GetTransform());
    if (!model) throw std::runtime_error("no instance of " + key);
    // Repeated after InitCollider, because the model's objects have only now joined the tree.
    ComponentExtensions::SetLayerRecursively(GetGameObject(), eng::Layers::NameToLayer(StageLayers::PLAYER));
    if (DrillModuleChecker* checker = moduleChecker.TryGet()) {
      if (!checker->Isinitialized()) {
        checker->InitializeModules();
        checker->CheckModuleVisibility();
      }
      // The rest angles are read before the idle spin starts below. Read later, they would hold a
      // half-turned tip, and StopDrillRotation would bring the tip back to that.
      if (eng::GameObject* tip = checker->GetActiveDrill())
        originalDrillRotation = tip->GetTransform().LocalEulerAngles();
      if (eng::GameObject* body = checker->GetModule(E_DrillParts::Body))
        originalBodyRotation = body->GetTransform().LocalEulerAngles();
      if (eng::GameObject* core = checker->GetModule(E_DrillParts::Core))
        originalCoreRotation = core->GetTransform().LocalEulerAngles();
    }
    modelLoaded = true;
    // An idle state set before the model arrived found no tip to turn, so the spin is started
    // here.
    if (unitState == E_UnitState::Idle) StartIdleRotation();
    co_await LoadThrusterIfBoosterActive();
  } catch (...) {
    eng::LogFailure("[Drill] The drill model could not be loaded: ");
  }
}

void Drill::OnDestroy() {
  // Several of these tweens move the model's parts or the thruster and are not linked to the
  // drill's object, so they are ended through their handles.
  for (eng::Tween t : {eng::Tween(jumpSequence), drillRotationTween, drillIdleTween, idleFloatTween, thrusterScaleTween,
                       descentTween, eng::Tween(celebrationSequence)})
    if (t.IsActive()) t.Kill();
  if (eng::GameObject* thruster = thrusterEffect.TryGet()) eng::Destroy(*thruster);
  thrusterEffect = {};
  thrusterVFX = {};
  isQuickBreaking = false;
  // A completion still pending is dropped, not called.
  onJumpComplete = nullptr;
}

// Runs fn after real seconds, unless the drill is gone or another Jump has begun by then. Jump
// raises jumpRun, so timers left from an earlier roll find a different number and do nothing.
void Drill::AfterRealtime(double seconds, std::function<void(Drill&)> fn) {
  eng::Ref<Drill> self(this);
  const int run = jumpRun;
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, seconds, [self, run, fn = std::move(fn)] {
    Drill* d = self.TryGet();
    if (d && d->jumpRun == run) fn(*d);
  });
}

// Hands the drill's position to the tweens (true) or back to gravity (false). The flag is stored
// even without a body, and InitCollider applies it later. Speed is cleared on the way in, so that
// an earlier fall does not push against the first tween.
void Drill::SetTweenDriven(bool driven) {
  tweenDriven = driven;
  if (eng::Rigidbody* body = Body()) {
    body->SetUseGravity(!driven);
    if (driven) body->SetVelocity({0.f, 0.f, 0.f});
  }
}

void Drill::FixedUpdate() {
  // Tweens own the position; speed the body would gather between them only makes it drift.
  if (!tweenDriven) return;
  if (eng::Rigidbody* body = Body()) {
    body->SetVelocity({0.f, 0.f, 0.f});
    // Kept awake: a sleeping body makes no new contacts, and every descent must touch.
    body->WakeUp();
  }
}

eng::Rigidbody* Drill::Body() const { return GetGameObject().GetComponent<eng::Rigidbody>(); }

GroundManager* Drill::Ground() const { return GroundManager::Instance(); }

// The jump code asks this again at each stage of a roll, since any hit may have broken the last
// block; false sends the drill to FallToGoal.
bool Drill::GroundAvailable() const {
  GroundManager* g = Ground();
  return g && g->IsActiveGroundAvailable();
}

// Null until a checker and an active tip exist; callers then skip the tip's spin and carry on with
// the movement.
eng::GameObject* Drill::ActiveTip() const {
  DrillModuleChecker* checker = moduleChecker.TryGet();
  return checker ? checker->GetActiveDrill() : nullptr;
}

DrillModuleChecker* Drill::ModuleChecker() const { return moduleChecker.TryGet(); }

// The factor applies to the rest scale, not the current one, so squashes that follow or interrupt
// each other do not add up. With a rest scale of 2, a factor of 0.9 aims at 1.8 whatever the scale
// is now.
eng::Tween Drill::ScaleTo(const Vector3& factor, float duration) const {
  return Tweens::Scale(const_cast<eng::Transform&>(GetTransform()), Times(originalScale, factor), duration);
}

// ---- Queries

LargeNumber Drill::GetDamage() const { return Balancing::GetDrillDamage(); }

// Distance from the drill's position down to the capsule's bottom at its present scale. A height
// of 2 centred at 0 with scale 1.5 gives 1.5; a centre above the origin makes it smaller.
float Drill::GetDrillBottomOffset() const {
  const auto* capsule = GetGameObject().GetComponent<eng::CapsuleCollider>();
  if (!capsule) return 0.f;
  const float sy = GetTransform().LossyScale().y;
  return capsule->Height() * sy * 0.5f - capsule->Center().y * sy;
}

// The same distance for a squash the drill does not have yet, so a descent can aim at the height
// where it will touch.
float Drill::BottomOffsetAt(float squashY) const {
  const auto* capsule = GetGameObject().GetComponent<eng::CapsuleCollider>();
  if (!capsule) return 0.f;
  const float local = GetTransform().LocalScale().y;
  // Dividing world scale by local scale leaves the parents' share: world 1 over local 0.5 gives 2.
  // A local scale near zero would blow up the division, so the share is then taken as 1.
  const float parent = std::fabs(local) > 1e-6f ? GetTransform().LossyScale().y / local : 1.f;
  const float sy = parent * originalScale.y * squashY;
  return capsule->Height() * sy * 0.5f - capsule->Center().y * sy;
}

float Drill::TopSurfaceY() const {
  // The drill stands on the top block's collider (its "Ground" child); the column's own top
  // (block positions) is the fallback.
  GroundManager* g = Ground();
  // Callers check first that ground is available; the manager is used here without a test.
  const float columnTop = g->GetTopGroundY();
  eng::Transform* top = g->GetTopGround();
  eng::Transform* slab = top ? top->Find(GroundBlock::GROUND_NAME) : nullptr;
  const auto* box = slab ? slab->GetGameObject().GetComponent<eng::BoxCollider>() : nullptr;
  if (!box) return columnTop;
  // The box's centre in world space plus half its scaled height. A centre at y 3 with size 1 and
  // scale 2 puts the surface at 4.
  const float y = slab->TransformPoint(box->Center()).y + box->Size().y * slab->LossyScale().y * 0.5f;
  return std::isfinite(y) ? y : columnTop;
}

Vector3 Drill::GetTopGroundPosition() const {
  // At the rest scale: a squash or stretch in progress does not move where the drill rests.
  const Vector3 p = GetTransform().Position();
  GroundManager* g = Ground();
  // Without ground the answer is the drill's present position, so code that moves it there leaves
  // it in place.
  if (!g || !g->IsActiveGroundAvailable()) return p;
  return {p.x, TopSurfaceY() + BottomOffsetAt(1.f), p.z};
}

// The height at which the drill's bottom meets the block while squashed by squashY. With the
// surface at 5 and a bottom offset of 1 at rest, the drill rests at 6, but at a squash of 0.9 it
// touches only at 5.9.
float Drill::TouchY(float squashY) const {
  GroundManager* g = Ground();
  if (!g || !g->IsActiveGroundAvailable()) return GetTransform().Position().y;
  return TopSurfaceY() + BottomOffsetAt(squashY);
}

// Picks the contact nearest the drill's position, as the debris and the damage number need a
// single spot. With no contacts the drill's own position is returned.
Vector3 Drill::GetBestContactPoint(const eng::Collision& collision) const {
  if (collision.ContactCount() == 1) return collision.GetContact(0).point;
  const Vector3 me = GetTransform().Position();
  Vector3 best = me;
  float bestDistance = 0.f;
  for (int i = 0; i < collision.ContactCount(); ++i) {
    const Vector3& p = collision.GetContact(i).point;
    const float d = glm::distance(p, me);
    if (i == 0 || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

// A quick break needs two jumps left and two top blocks that each fall to one hit. Blocks further
// down are not tested here; QuickBreakSequence tests each one as it gets there.
bool Drill::CanQuickBreak() const {
  if (remainingJumps < 2 || !GroundAvailable()) return false;
  const LargeNumber damage = GetDamage();
  std::vector<GroundBlock*> blocks;
  for (eng::GameObject* go : Ground()->GetGroundList())
    if (go && go->ActiveInHierarchy())
      if (auto* block = go->GetComponent<GroundBlock>()) blocks.push_back(block);
  // The ground list is not taken to be in height order, so the highest two are found by sorting.
  std::stable_sort(blocks.begin(), blocks.end(), [](GroundBlock* a, GroundBlock* b) {
    return a->GetTransform().Position().y > b->GetTransform().Position().y;
  });
  return blocks.size() >= 2 && blocks[0]->GetLeftHp() <= damage && blocks[1]->GetLeftHp() <= damage;
}

// The highest active block whose position is more than 0.5 below the drill's. Null when there is
// none, which ends the dives.
GroundBlock* Drill::GetNextGroundBlock() const {
  GroundManager* g = Ground();
  if (!g) return nullptr;
  const float limit = GetTransform().Position().y - 0.5f;
  GroundBlock* best = nullptr;
  float bestY = 0.f;
  for (eng::GameObject* go : g->GetGroundList()) {
    if (!go || !go->ActiveInHierarchy()) continue;
    auto* block = go->GetComponent<GroundBlock>();
    if (!block) continue;
    const float y = go->GetTransform().Position().y;
    if (y < limit && (!best || y > bestY)) {
      best = block;
      bestY = y;
    }
  }
  return best;
}

// ---- State

void Drill::SetState(E_UnitState state) {
  // Read before the base call, so that only a real change into or out of Idle starts or stops the
  // idle spin. Setting Idle twice does not restart it.
  const E_UnitState previous = unitState;
  UnitRoot::SetState(state);
  if (state == E_UnitState::Idle && previous != E_UnitState::Idle) {
    StartIdleRotation();
    // During a roll the thruster stays on through a passing Idle; the completion callback built in
    // Jump hides it.
    if (!isJumpInProgress) SetThrusterVisibility(false);
  } else if (previous == E_UnitState::Idle && state != E_UnitState::Idle) {
    StopIdleRotation();
  }
}

// ---- Jumps

void Drill::Jump(int count, std::function<void()> completeCallback) {
  // Makes timers and physics-step callbacks of the previous roll void; see AfterRealtime.
  ++jumpRun;
  remainingJumps = count;
  isQuickBreaking = false;
  isJumpInProgress = true;
  // Set before any tween starts, or gravity would pull against the first rise.
  SetTweenDriven(true);
  SetThrusterVisibility(true);
  eng::Ref<Drill> self(this);
  // Wraps the caller's callback so that the roll's flag and thruster are settled before the caller
  // hears of it. The caller's part runs even if the drill has been destroyed in the meantime.
  onJumpComplete = [self, cb = std::move(completeCallback)] {
    if (Drill* d = self.TryGet()) {
      d->isJumpInProgress = false;
      d->SetThrusterVisibility(false);
    }
    if (cb) cb();
  };
  if (CanQuickBreak())
    StartQuickBreakMode().Forget();
  else
    StartJumpSequence(count, 0);
}

void Drill::CompleteJump() {
  // Exactly once per Jump: the callback is taken before it runs.
  std::function<void()> complete = std::move(onJumpComplete);
  // A moved-from function has no guaranteed content, so it is emptied by hand. This comes before
  // the call, because the callback may start the next Jump and store its own.
  onJumpComplete = nullptr;
  // At rest on a block gravity keeps it there (a shaking block would leave it hovering);
  // at the goal it stays where the fall put it.
  if (GroundAvailable()) SetTweenDriven(false);
  if (complete) complete();
}

// Queues the jumps from index completedJumps up to totalCount as one sequence: squash, rise, short
// hover, LandingStep, descent, bounce. The ground can change while it plays, so LandingStep
// decides at the top of each jump whether the rest of the queue still fits.
void Drill::StartJumpSequence(int totalCount, int completedJumps) {
  if (jumpSequence.IsActive()) jumpSequence.Kill();
  isJumping = true;
  eng::Transform& t = GetTransform();
  // Each rise in this sequence goes to this height plus jumpHeight. When the ground drops, those
  // targets no longer suit, so a new sequence has to be built from the new height.
  const float startY = t.Position().y;
  // LandingStep compares the ground with this position to see whether a block has gone.
  lastRestPosition = GetTopGroundPosition();

  // The pace follows the whole roll's count, so jumps resumed after a fall keep the speed of those
  // before it.
  const float T = JumpUnitTime(totalCount);
  currentJumpUnitTime = T;
  const float C = compressDurationRatio * T;
  const float U = jumpUpDurationRatio * T;
  const float D = jumpDownDurationRatio * T;
  const float B = bounceDurationRatio * T;

  eng::Ref<Drill> self(this);
  eng::Sequence seq = Tweens::NewSequence();
  for (int k = completedJumps; k < totalCount; ++k) {
    seq.Append(ScaleTo({1.08f, compressScale, 1.08f}, C).SetEase(Ease::InOutQuad));
    seq.Append(Tweens::MoveY(t, startY + jumpHeight, U).SetEase(Ease::OutCubic));
    seq.Join(ScaleTo({1.f, 1.f, 1.f}, 0.6f * U).SetEase(Ease::OutBack));
    seq.Append(ScaleTo({1.05f, 1.05f, 1.05f}, 0.2f * U).SetEase(Ease::OutQuad));
    // From the top of the jump onwards contacts count as hits; OnCollisionEnter ignores them in
    // other states.
    seq.AppendCallback([self] {
      if (Drill* d = self.TryGet()) d->SetState(E_UnitState::Attack);
    });
    seq.AppendInterval(std::max(minAttackWaitTime, 0.3f * U));
    seq.AppendCallback([self, k, totalCount, D] {
      if (Drill* d = self.TryGet()) d->LandingStep(k, totalCount, D);
    });
    // LandingStep starts the descent as a tween of its own, and this interval holds the sequence
    // for the same time.
    seq.AppendInterval(D);
    seq.AppendCallback([self, B] {
      Drill* d = self.TryGet();
      if (!d) return;
      eng::Ref<Drill> again(d);
      // The bounce also runs beside the sequence: two halves of B / 2 fill the interval of B
      // appended below.
      d->ScaleTo({1.08f, BOUNCE_SQUASH_Y, 1.08f}, B / 2.f)
          .SetEase(Ease::OutBounce)
          .SetLink(d->GetGameObject())
          .OnComplete([again, B] {
            if (Drill* dd = again.TryGet())
              dd->ScaleTo({1.f, 1.f, 1.f}, B / 2.f).SetEase(Ease::OutBack).SetLink(dd->GetGameObject());
          });
    });
    seq.AppendInterval(B);
    if (k != totalCount - 1) seq.AppendInterval(delayBetweenJumps);
  }
  seq.SetLink(GetGameObject()).OnComplete([self] {
    Drill* d = self.TryGet();
    if (!d) return;
    // The squashes run as separate tweens, so scale and position are set exactly here instead of
    // relying on where those ended.
    d->GetTransform().SetLocalScale(d->originalScale);
    d->GetTransform().SetPosition(d->GetTopGroundPosition());
    // The ground is tested only after the last contact has been handled, since that hit may be the
    // one that removes the last block.
    d->AfterLandingContact([](Drill& dd) {
      // The roll's last hit broke the stage's last block: down to the goal, as when a later
      // jump finds the column gone (the fall reports the completion).
      if (!dd.GroundAvailable()) {
        dd.StopDrillRotation();
        dd.FallToGoal();
        return;
      }
      dd.isJumping = false;
      dd.GetTransform().SetPosition(dd.GetTopGroundPosition());
      dd.SetState(E_UnitState::Idle);
      dd.CompleteJump();
    });
  });
  jumpSequence = seq;
}

// Called at the top of a jump. It lands on the block below as planned, or ends the queue when the
// ground is gone, has dropped or is too far away, and goes on with a fall.
void Drill::LandingStep(int jump, int totalCount, float descent) {
  if (!GroundAvailable()) {
    jumpSequence.Kill();
    StopDrillRotation();
    FallToGoal();
    return;
  }
  const Vector3 G = GetTopGroundPosition();
  const Vector3 here = GetTransform().Position();
  // A rest height of 6 that is now 5 counts as dropped, as 5 is below 5.5; shifts of up to 0.5,
  // such as a shaking block, do not.
  const bool dropped = G.y < lastRestPosition.y - 0.5f;
  const bool outOfReach = glm::distance(here, G) > 2.f * jumpHeight;
  if (!dropped && !outOfReach) {
    StartDrillRotation(descent);
    eng::Ref<Drill> self(this);
    // The capsule follows the squash, and the landing bounce may start on the very frame of the
    // arrival: it comes down until its bottom, at the bounce's squash, meets the block, so the
    // contact registers either way (the sequence's end sets the rest position).
    descentTween = Tweens::MoveY(GetTransform(), TouchY(BOUNCE_SQUASH_Y), descent)
                       .SetEase(Ease::InCubic)
                       .SetLink(GetGameObject())
                       .OnComplete([self] {
                         if (Drill* d = self.TryGet()) d->StopDrillRotation();
                       });
    // Finished after 70% of the descent, so the shape is settled before the landing.
    ScaleTo({1.03f, DESCENT_SQUASH_Y, 1.03f}, 0.7f * descent).SetEase(Ease::InQuad).SetLink(GetGameObject());
    // The new reference is stored only once the descent is over, and not at all if another roll
    // has begun.
    AfterRealtime(descent, [G](Drill& d) { d.lastRestPosition = G; });
    return;
  }
  // The rises still queued were measured from the old ground, so the whole sequence goes. The fall
  // takes the place of this jump's landing: dropping at index 0 of 3 continues with index 1.
  jumpSequence.Kill();
  if (jump + 1 < totalCount)
    FallToGroundAndContinue(totalCount, jump + 1);
  else
    AfterRealtime(0.1, [totalCount](Drill& d) { d.FallToGroundAndContinue(totalCount, totalCount); });
}

// Drops the drill onto the lowered ground as the landing of the jump in progress. FinishFall then
// plays the jumps that are left or ends the roll.
void Drill::FallToGroundAndContinue(int totalJumpCount, int completedJumps) {
  eng::Transform& t = GetTransform();
  const Vector3 P = GetTopGroundPosition();
  if (!GroundAvailable() || std::fabs(P.y - t.Position().y) < 0.1f) {
    jumpSequence.Kill();
    StopDrillRotation();
    isJumping = false;
    FallToGoal();
    return;
  }
  const bool last = completedJumps >= totalJumpCount;
  // A tenth of a second per unit: 5 units take 0.5 s. Falls under 3 units still take 0.3 s, and
  // those over 10 units take 1 s.
  const float F = std::clamp(std::fabs(t.Position().y - P.y) * 0.1f, 0.3f, 1.0f);
  if (jumpSequence.IsActive()) jumpSequence.Kill();

  eng::Ref<Drill> self(this);
  eng::Sequence seq = Tweens::NewSequence();
  if (!last) seq.AppendInterval(0.1f);
  seq.Append(ScaleTo({1.02f, 1.02f, 1.02f}, 0.05f).SetEase(Ease::OutQuad));
  seq.AppendCallback([self, F] {
    Drill* d = self.TryGet();
    if (!d) return;
    // Tested again, since the ground may have gone during the lead-in.
    if (d->GroundAvailable()) {
      if (!d->drillRotationTween.IsActive()) d->StartDrillRotation(F);
      // The squash starts at 85% of the fall and lasts the other 15%, so with F at 1 it runs from
      // 0.85 s to 1 s and is complete on arrival.
      d->AfterRealtime(0.85 * F, [F](Drill& dd) {
        eng::Ref<Drill> again(&dd);
        dd.ScaleTo({1.1f, FALL_SQUASH_Y, 1.1f}, 0.15f * F)
            .SetEase(Ease::OutBounce)
            .SetLink(dd.GetGameObject())
            .OnComplete([again] {
              if (Drill* d3 = again.TryGet())
                d3->ScaleTo({1.f, 1.f, 1.f}, 0.15f).SetEase(Ease::OutBack).SetLink(d3->GetGameObject());
            });
      });
    } else {
      d->jumpSequence.Kill();
      d->StopDrillRotation();
      d->FallToGoal();
    }
  });
  // The landing squash (0.88) is on when it arrives: it comes down until its bottom meets the block.
  seq.Append(Tweens::MoveY(t, TouchY(FALL_SQUASH_Y), F).SetEase(Ease::InCubic).OnComplete([self] {
    if (Drill* d = self.TryGet()) d->StopDrillRotation();
  }));
  seq.Join(ScaleTo({1.02f, 0.98f, 1.02f}, 0.8f * F).SetEase(Ease::InQuad));
  seq.SetLink(GetGameObject()).OnComplete([self, P, totalJumpCount, completedJumps] {
    Drill* d = self.TryGet();
    if (!d) return;
    // If the ground vanished during the fall there is nothing to land on, and the drill goes on to
    // the goal.
    if (!d->GroundAvailable()) {
      d->isJumping = false;
      d->FallToGoal();
      return;
    }
    d->GetTransform().SetLocalScale(d->originalScale);
    // The fall ended lower, at the squashed touch height. With the full scale back, the drill must
    // stand at the rest height or its capsule would reach into the block.
    d->GetTransform().SetPosition(P);
    d->AfterLandingContact(
        [totalJumpCount, completedJumps](Drill& dd) { dd.FinishFall(totalJumpCount, completedJumps); });
  });
  jumpSequence = seq;
}

void Drill::AfterLandingContact(std::function<void(Drill&)> then) {
  // Contacts come with the physics step after the arrival: a landing that has not hit yet is
  // pressed onto the block for that step before the jumps go on or end.
  if (unitState != E_UnitState::Attack || !GroundAvailable()) {
    then(*this);
    return;
  }
  eng::Transform& t = GetTransform();
  const Vector3 p = t.Position();
  // Pushing the capsule slightly into the block makes the coming physics step report a contact,
  // which OnCollisionEnter turns into the hit.
  t.SetPosition({p.x, p.y - CONTACT_PRESS, p.z});
  eng::Ref<Drill> self(this);
  const int run = jumpRun;
  // The old position is put back first, so repeated landings do not sink the drill. The
  // continuation runs after the step and so sees the ground as the hit left it.
  eng::Scheduler::Current().AfterPhysicsStep([self, run, p, then = std::move(then)] {
    Drill* d = self.TryGet();
    if (!d || d->jumpRun != run) return;
    d->GetTransform().SetPosition(p);
    then(*d);
  });
}

// With jumps left, a new sequence starts after 0.2 s from the new height. Otherwise Idle is set
// before completion is reported, so the callback meets a drill at rest.
void Drill::FinishFall(int totalJumpCount, int completedJumps) {
  if (completedJumps < totalJumpCount) {
    AfterRealtime(0.2,
                  [totalJumpCount, completedJumps](Drill& d) { d.StartJumpSequence(totalJumpCount, completedJumps); });
  } else {
    isJumping = false;
    SetState(E_UnitState::Idle);
    CompleteJump();
  }
}

// The roll's last stage when no block is left: falls to the goal and reports completion on
// arrival.
void Drill::FallToGoal() {
  GroundManager* g = Ground();
  eng::GameObject* goal = g ? g->GetGoal() : nullptr;
  // With no active goal there is nowhere to fall, so the roll is completed on the spot; the caller
  // would otherwise wait for ever.
  if (!goal || !goal->ActiveInHierarchy()) {
    SetState(E_UnitState::Idle);
    CompleteJump();
    return;
  }
  eng::Transform& t = GetTransform();
  const Vector3 here = t.Position();
  const Vector3 target{here.x, goal->GetTransform().Position().y + GOAL_REST_HEIGHT, here.z};
  // At 0.08 s per unit a fall of 20 units takes 1.6 s. Anything under 12.5 units takes 1 s, and
  // anything over 31.25 units takes 2.5 s.
  const float F = std::clamp(std::fabs(here.y - target.y) * 0.08f, 1.0f, 2.5f);
  if (jumpSequence.IsActive()) jumpSequence.Kill();

  eng::Ref<Drill> self(this);
  eng::Sequence seq = Tweens::NewSequence();
  seq.Append(ScaleTo({1.03f, 1.03f, 1.03f}, 0.1f).SetEase(Ease::OutQuad));
  seq.AppendCallback([self, F] {
    if (Drill* d = self.TryGet())
      d->AfterRealtime(0.85 * F, [F](Drill& dd) {
        eng::Ref<Drill> again(&dd);
        dd.ScaleTo({1.12f, 0.86f, 1.12f}, 0.15f * F)
            .SetEase(Ease::OutBounce)
            .SetLink(dd.GetGameObject())
            .OnComplete([again] {
              if (Drill* d3 = again.TryGet())
                d3->ScaleTo({1.f, 1.f, 1.f}, 0.25f).SetEase(Ease::OutBack).SetLink(d3->GetGameObject());
            });
      });
  });
  seq.Append(Tweens::MoveY(t, target.y, F).SetEase(Ease::InCubic));
  seq.Join(ScaleTo({1.02f, 0.98f, 1.02f}, 0.7f * F).SetEase(Ease::InQuad));
  seq.SetLink(GetGameObject()).OnComplete([self, target] {
    Drill* d = self.TryGet();
    if (!d) return;
    d->StopDrillRotation();
    // Set exactly, and before Idle and the report, so that code run by the callback finds the
    // drill in its final place.
    d->GetTransform().SetPosition(target);
    d->GetTransform().SetLocalScale(d->originalScale);
    d->SetState(E_UnitState::Idle);
    d->CompleteJump();
  });
  jumpSequence = seq;
  // The tip makes one half turn during the fall; the 0.1 s delay matches the stretch that comes
  // before it.
  if (ActiveTip())
    AfterRealtime(0.1, [F](Drill& d) {
      if (eng::GameObject* tip = d.ActiveTip()) {
        eng::Transform& tt = tip->GetTransform();
        d.drillRotationTween = Tweens::LocalRotate(tt, tt.LocalEulerAngles() + Vector3{0.f, 180.f, 0.f},
                                                   std::max(F - 0.1f, 0.f), eng::RotateMode::FastBeyond360)
                                   .SetEase(Ease::Linear);
      }
    });
}

// ---- The hit

void Drill::OnCollisionEnter(const eng::Collision& collision) {
  // Contacts while resting, rising or settling are not hits.
  if (unitState != E_UnitState::Attack) return;
  // A quick-break dive hits in its impact step only.
  if (isQuickBreaking) return;
  eng::Collider* other = collision.collider.TryGet();
  if (!other) return;
  eng::GameObject& go = other->GetGameObject();
  // A block's collider sits on a child with this name, and the GroundBlock is on that child's
  // parent. Other colliders are ignored.
  if (go.Name() != GroundBlock::GROUND_NAME) return;
  eng::Transform* parent = go.GetTransform().Parent();
  GroundBlock* block = parent ? parent->GetGameObject().GetComponent<GroundBlock>() : nullptr;
  if (!block) return;

  // Point, damage and colour are taken before the attack, so that nothing has to be asked of the
  // block after a hit that may have finished it.
  const Vector3 q = GetBestContactPoint(collision);
  const LargeNumber damage = GetDamage();
  const eng::Color color = block->DebrisColor();
  AttackTo(block);
  SpawnDebris(q, color);
  ShowDamage(q, damage);
  // Counts hits that landed, not jumps that started. CanQuickBreak and QuickBreakSequence read
  // this number.
  if (remainingJumps > 0) --remainingJumps;
}

// Does nothing without a stage or a template. A failure is logged and kept here, because the
// callers still have to finish the hit.
void Drill::ShowDamage(const Vector3& at, const LargeNumber& damage) {
  StageManager* stage = StageManager::Instance();
  eng::GameObject* templ = stage ? stage->GetDamageNumber() : nullptr;
  if (!templ) return;
  try {
    const Vector3 spot = damageNumbers.Place({at.x, at.y + 1.f, -2.f}, eng::Time::Scaled());
    FloatingText::Spawn(*templ, spot, AlphabeticNotationExtension::ToAlphabet(damage));
  } catch (...) {
    eng::LogFailure("[Drill] The damage number could not be shown: ");
  }
}

// ---- Quick break

eng::Task<void> Drill::StartQuickBreakMode() {
  // While this is set, OnCollisionEnter does no damage and the camera-follow loop keeps running.
  isQuickBreaking = true;
  // The drill can be destroyed while the coroutine waits, so a failure handler tests this
  // reference before it touches a member.
  eng::Ref<Drill> self(this);
  std::string failure;
  try {
    co_await PlayPowerUpEffect();
    co_await QuickBreakSequence();
    co_return;
  } catch (const eng::OperationCanceled&) {
    if (!self) co_return;
    failure = "canceled";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!self) co_return;
  // A failed quick break still settles and reports, so the roll never hangs.
  eng::Log::Error("[Drill] Quick break failed: {0}", failure);
  EndQuickBreakSettled();
}

// Crouches, leaps to 1.5 times jumpHeight while growing, hovers and shrinks back. It returns when
// the sequence is over, so the dives start from the hover height.
eng::Task<void> Drill::PlayPowerUpEffect() {
  eng::Transform& t = GetTransform();
  const float y0 = t.Position().y;
  const float p = powerUpDuration;
  eng::Sequence seq = Tweens::NewSequence();
  seq.Append(ScaleTo({1.3f, 0.5f, 1.3f}, 0.2f * p).SetEase(Ease::InQuad));
  seq.Append(ScaleTo({powerUpScaleMultiplier, powerUpScaleMultiplier, powerUpScaleMultiplier}, 0.2f * p)
                 .SetEase(Ease::OutBack));
  seq.Join(Tweens::MoveY(t, y0 + 1.5f * jumpHeight, 0.2f * p).SetEase(Ease::OutQuad));
  seq.AppendInterval(hoverDuration);
  seq.Append(ScaleTo({1.f, 1.f, 1.f}, 0.2f * p).SetEase(Ease::InQuad));
  seq.SetLink(GetGameObject());
  jumpSequence = seq;
  if (eng::GameObject* tip = ActiveTip()) {
    const Vector3 r = tip->GetTransform().LocalEulerAngles();
    // The spin begins with the hover at 0.4 p and ends with the sequence. For p = 1 and a hover of
    // 0.5 it starts at 0.4 s, lasts 0.7 s and stops at 1.1 s, which is also 0.2 + 0.2 + 0.5 + 0.2.
    const float turn = hoverDuration + 0.2f * p;
    AfterRealtime(0.4 * p, [r, turn](Drill& d) {
      if (eng::GameObject* tt = d.ActiveTip())
        d.drillRotationTween =
            Tweens::LocalRotate(tt->GetTransform(), r + Vector3{0.f, 720.f, 0.f}, turn, eng::RotateMode::FastBeyond360)
                .SetEase(Ease::InQuad);
    });
  }
  co_await seq.AwaitCompletion();
}

// Dives through one block after another without jumping up between them, until jumps, ground or
// breakable blocks run out.
eng::Task<void> Drill::QuickBreakSequence() {
  StartContinuousDrillRotation();
  // Runs alongside the dives and ends by itself once isQuickBreaking is cleared.
  StartSmoothCameraFollow().Forget();
  while (remainingJumps >= 1 && GroundAvailable()) {
    GroundBlock* block = GetNextGroundBlock();
    if (!block) break;
    const LargeNumber damage = GetDamage();
    // A block too strong for one hit ends the quick break. The flag is cleared so that contacts do
    // damage again, and the remaining jumps are played the ordinary way, which later reports
    // completion.
    if (block->GetLeftHp() > damage) {
      isQuickBreaking = false;
      StopDrillRotation();
      StopSmoothCameraFollow();
      RestoreCameraOffset();
      StartJumpSequence(remainingJumps, 0);
      co_return;
    }
    // The block may be destroyed while the dive is awaited, so it is held by reference and looked
    // up again at the impact.
    eng::Ref<GroundBlock> target(block);
    const float targetY = GetTopGroundPosition().y;
    SetState(E_UnitState::Attack);
    eng::Transform& t = GetTransform();
    // Four units take 0.2 s. Dives under 2 units last 0.1 s and those over 6 units last 0.3 s.
    const float dive = std::clamp(std::fabs(t.Position().y - targetY) * 0.05f, 0.1f, 0.3f);
    descentTween = Tweens::MoveY(t, targetY, dive).SetEase(Ease::InCubic).SetLink(GetGameObject());
    co_await descentTween.AwaitCompletion();

    // Not awaited: the loop waits just 0.05 s, half the length of this squash, so the next dive
    // can overlap its end.
    eng::Sequence squash = Tweens::NewSequence();
    squash.Append(ScaleTo({1.05f, 0.95f, 1.05f}, 0.05f).SetEase(Ease::OutBounce));
    squash.Append(ScaleTo({1.f, 1.f, 1.f}, 0.05f).SetEase(Ease::OutBack));
    squash.SetLink(GetGameObject());
    GroundBlock* b = target.TryGet();
    if (!b) throw std::runtime_error("the block under the dive is gone");
    const Vector3 p = b->GetTransform().Position();
    const eng::Color color = b->DebrisColor();
    // The hit is made by hand, once per dive, since contacts are ignored during a quick break.
    AttackTo(b);
    SpawnDebris(p, color);
    ShowDamage(p, damage);
    co_await eng::Delay(0.05);
    --remainingJumps;
  }
  EndQuickBreakSettled();
}

// The common end of a quick break, whether the dives ran out or failed. It stops what still moves
// the drill, then either rests it on the ground or lets it fall to the goal.
void Drill::EndQuickBreakSettled() {
  StopDrillRotation();
  StopSmoothCameraFollow();
  isQuickBreaking = false;
  // After a failure the power-up or a dive may still be playing and would carry the drill off the
  // position set below.
  if (jumpSequence.IsActive()) jumpSequence.Kill();
  if (descentTween.IsActive()) descentTween.Kill();
  SetState(E_UnitState::Idle);
  GetTransform().SetLocalScale(originalScale);
  if (!GroundAvailable()) {
    // The dives broke the stage's last block: down to the goal as after the jumps (the fall
    // reports the completion), the camera going over the goal as a jump's last break sends it.
    GroundManager* g = Ground();
    eng::GameObject* goal = g ? g->GetGoal() : nullptr;
    if (goal && goal->ActiveInHierarchy())
      MoveCameraToY(goal->GetTransform().Position().y + GroundBlock::CAMERA_HEIGHT_ABOVE_GROUND);
    else
      RestoreCameraOffset();
    FallToGoal();
    return;
  }
  // Placed before the camera moves, because RestoreCameraOffset aims from the drill's present
  // height.
  GetTransform().SetPosition(GetTopGroundPosition());
  RestoreCameraOffset();
  CompleteJump();
}

// One turn each 0.1 s without end, so it has to be killed; StopDrillRotation does that.
void Drill::StartContinuousDrillRotation() {
  eng::GameObject* tip = ActiveTip();
  if (!tip) return;
  if (drillRotationTween.IsActive()) drillRotationTween.Kill();
  drillRotationTween = Tweens::LocalRotate(tip->GetTransform(), {0.f, 360.f, 0.f}, 0.1f, eng::RotateMode::LocalAxisAdd)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, eng::LoopType::Incremental);
}

eng::Task<void> Drill::StartSmoothCameraFollow() {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) co_return;
  eng::Ref<eng::Camera> camera(cam);
  while (isQuickBreaking) {
    // Looked up again each frame, as the camera may go away between two frames.
    eng::Camera* c = camera.TryGet();
    if (!c) co_return;
    eng::Transform& ct = c->GetTransform();
    const Vector3 cp = ct.Position();
    // The share of the height gap closed this frame: a speed of 5 at 0.02 s closes a tenth. The
    // limit of 1 keeps a long frame from carrying the camera past the drill.
    const float k = std::clamp(cameraFollowSpeed * static_cast<float>(eng::Time::DeltaTime()), 0.f, 1.f);
    ct.SetPosition({cp.x, cp.y + (GetTransform().Position().y - cp.y) * k, cp.z});
    co_await eng::NextFrame();
  }
}

void Drill::RestoreCameraOffset() { MoveCameraToY(GetTransform().Position().y + CAMERA_HEIGHT_ABOVE_DRILL); }

// Needs a CameraUtils on the main camera and does nothing without one. The move is not awaited, so
// the roll can end while the camera still travels.
void Drill::MoveCameraToY(float cameraY) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  CameraUtils* utils = cam->GetGameObject().GetComponent<CameraUtils>();
  if (!utils) return;
  utils->MoveToPosition2D({0.f, cameraY}, CAMERA_RESTORE_SECONDS).Forget();
}

// ---- Victory

void Drill::PlayVictoryCelebration() {
  eng::Transform& t = GetTransform();
  // The dance is built around this position and the rest scale, and its end sets both again
  // exactly.
  const Vector3 pb = t.Position();
  const Vector3 sb = originalScale;
  auto scale = [&t, sb](const Vector3& f, float d) { return Tweens::Scale(t, Times(sb, f), d); };
  if (celebrationSequence.IsActive()) celebrationSequence.Kill();
  eng::Sequence seq = Tweens::NewSequence();
  seq.Append(scale({1.05f, 0.85f, 1.05f}, 0.2f).SetEase(Ease::InOutQuad));
  seq.Append(Tweens::MoveY(t, pb.y + 1.8f, 0.35f).SetEase(Ease::OutQuad));
  seq.Join(scale({1.15f, 1.15f, 1.15f}, 0.25f).SetEase(Ease::OutBack));
  seq.Append(Tweens::MoveY(t, pb.y, 0.3f).SetEase(Ease::InQuad));
  seq.Join(scale({1.1f, 0.9f, 1.1f}, 0.2f).SetEase(Ease::OutBounce));
  seq.Append(scale({1.f, 1.f, 1.f}, 0.2f).SetEase(Ease::OutBack));
  seq.Join(Tweens::MoveY(t, pb.y + 0.6f, 0.2f).SetEase(Ease::OutQuad));
  seq.Append(Tweens::MoveY(t, pb.y, 0.18f).SetEase(Ease::InQuad));
  seq.AppendInterval(0.15f);
  // Two hops, to 0.5 left of the start and then to 0.5 right of it. Both last the same, so the
  // second covers twice the width at twice the speed.
  for (float side : {-0.5f, 0.5f}) {
    seq.Append(Tweens::MoveX(t, pb.x + side, 0.2f).SetEase(Ease::InOutSine));
    seq.Join(Tweens::MoveY(t, pb.y + 0.5f, 0.2f).SetEase(Ease::OutQuad));
    seq.Append(Tweens::MoveY(t, pb.y, 0.15f).SetEase(Ease::InQuad));
  }
  seq.Append(Tweens::MoveX(t, pb.x, 0.25f).SetEase(Ease::OutCubic));
  eng::Ref<eng::Transform> tr(&t);
  seq.Join(scale({1.08f, 1.08f, 1.08f}, 0.2f).SetEase(Ease::OutBack).OnComplete([tr, sb] {
    if (eng::Transform* x = tr.TryGet()) Tweens::Scale(*x, sb, 0.2f).SetEase(Ease::InBack);
  }));
  eng::Ref<Drill> self(this);
  seq.SetLink(GetGameObject()).OnComplete([self, pb, sb] {
    Drill* d = self.TryGet();
    if (!d) return;
    d->GetTransform().SetPosition(pb);
    d->GetTransform().SetLocalScale(sb);
    d->StopDrillRotation();
  });
  celebrationSequence = seq;
  if (eng::GameObject* tip = ActiveTip()) {
    eng::Transform& tt = tip->GetTransform();
    if (drillRotationTween.IsActive()) drillRotationTween.Kill();
    drillRotationTween =
        Tweens::LocalRotate(tt, tt.LocalEulerAngles() + Vector3{0.f, 720.f, 0.f}, 0.35f, eng::RotateMode::FastBeyond360)
            .SetEase(Ease::OutCubic);
  }
}

// ---- Part spin

void Drill::Update() {
  DrillModuleChecker* checker = moduleChecker.TryGet();
  if (!checker) return;
  const float dt = static_cast<float>(eng::Time::DeltaTime());
  // Speeds are degrees per second, so multiplying by the frame time keeps the spin independent of
  // the frame rate: 360 at 0.02 s is 7.2 degrees.
  const float coreSpeed = isJumping ? coreRotationSpeed : idleRotationSpeed;
  const float bodySpeed = isJumping ? bodyRotationSpeed : idleRotationSpeed;
  // The body turns against the core and booster while jumping, and the same way as they do at rest
  // if the speeds are positive.
  const float bodyDirection = isJumping ? -1.f : 1.f;
  const float boosterSpeed = isJumping ? boosterRotationSpeed : idleRotationSpeed;
  if (eng::GameObject* core = checker->GetModule(E_DrillParts::Core))
    core->GetTransform().Rotate({0.f, coreSpeed * dt, 0.f}, eng::Transform::Space::Self);
  if (eng::GameObject* body = checker->GetModule(E_DrillParts::Body))
    body->GetTransform().Rotate({0.f, bodyDirection * bodySpeed * dt, 0.f}, eng::Transform::Space::Self);
  if (eng::GameObject* booster = checker->GetModule(E_DrillParts::Booster))
    booster->GetTransform().Rotate({0.f, boosterSpeed * dt, 0.f}, eng::Transform::Space::Self);
  // Logged every 60th frame only, or the log would fill up.
  if (eng::Engine::Get().FrameCount() % 60 == 0) {
    eng::Log::Info("[Drill] Core 회전 - isJumping: {0}, 속도: {1}도/초", isJumping, coreSpeed);
    eng::Log::Info("[Drill] Body 회전 - isJumping: {0}, 속도: {1}도/초, 방향: {2}", isJumping, bodySpeed,
                   bodyDirection > 0.f ? "+" : "-");
  }
}

// ---- Idle and tip animations

void Drill::StartIdleRotation() {
  // Ends a loop that is still running, so two endless tweens never turn the same tip.
  StopIdleRotation();
  // One turn takes 360 / idleRotationSpeed seconds: 4 s at a speed of 90. The speed must therefore
  // not be zero.
  if (eng::GameObject* tip = ActiveTip())
    drillIdleTween = Tweens::LocalRotate(tip->GetTransform(), {0.f, -360.f, 0.f}, 360.f / idleRotationSpeed,
                                         eng::RotateMode::LocalAxisAdd)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, eng::LoopType::Incremental);
  if (eng::GameObject* container = drillContainer.TryGet()) {
    eng::Transform& ct = container->GetTransform();
    // Half the duration goes up and the yoyo loop brings it down in the other half, so one full
    // bob takes idleFloatDuration.
    idleFloatTween = Tweens::LocalMoveY(ct, ct.LocalPosition().y + idleFloatHeight, idleFloatDuration * 0.5f)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, eng::LoopType::Yoyo);
  }
}

void Drill::StopIdleRotation() {
  if (drillIdleTween.IsActive()) drillIdleTween.Kill();
  // The container returns to local height 0 only if it was floating, so 0 has to be its rest
  // height.
  if (idleFloatTween.IsActive()) {
    idleFloatTween.Kill();
    if (eng::GameObject* container = drillContainer.TryGet())
      Tweens::LocalMoveY(container->GetTransform(), 0.f, 0.3f).SetEase(Ease::OutQuad);
  }
}

void Drill::StartDrillRotation(float duration) {
  eng::GameObject* tip = ActiveTip();
  if (!tip) return;
  if (drillRotationTween.IsActive()) drillRotationTween.Kill();
  eng::Transform& tt = tip->GetTransform();
  drillRotationTween = Tweens::LocalRotate(tt, tt.LocalEulerAngles() + Vector3{0.f, drillRotationSpeed * duration, 0.f},
                                           duration, eng::RotateMode::FastBeyond360)
                           .SetEase(Ease::Linear);
}

// Ends the spin and eases the tip back to its recorded rest angles. Calling it with no spin
// running is harmless; the tip just goes to those angles.
void Drill::StopDrillRotation() {
  eng::GameObject* tip = ActiveTip();
  if (!tip) return;
  if (drillRotationTween.IsActive()) drillRotationTween.Kill();
  Tweens::LocalRotate(tip->GetTransform(), originalDrillRotation, 0.2f, eng::RotateMode::Fast).SetEase(Ease::OutQuad);
}

// ---- Thruster

void Drill::CheckAndLoadThruster() { LoadThrusterIfBoosterActive().Forget(); }

// Brings the thruster in line with the booster: removes it when the booster is hidden, and loads,
// places and colours it when the booster is shown.
eng::Task<void> Drill::LoadThrusterIfBoosterActive() {
  DrillModuleChecker* checker = moduleChecker.TryGet();
  eng::GameObject* booster = checker ? checker->GetModule(E_DrillParts::Booster) : nullptr;
  if (!booster) co_return;
  if (!booster->ActiveSelf()) {
    if (eng::GameObject* old = thrusterEffect.TryGet()) {
      eng::Destroy(*old);
      thrusterEffect = {};
      thrusterVFX = {};
      eng::Log::Info("[Drill] Thruster effect removed because Booster is inactive");
    }
    co_return;
  }
  eng::GameObject* loaded = nullptr;
  try {
    loaded = co_await CacheManager::Instance()->GetAsync(THRUSTER_KEY, &booster->GetTransform());
  } catch (...) {
    eng::LogFailure("[Drill] Failed to load Thruster: ");
    // The drill works without a thruster, since SetThrusterVisibility returns when there is none.
    co_return;
  }
  if (!loaded) co_return;
  // One thruster at a time: a later load replaces the earlier instance.
  if (eng::GameObject* old = thrusterEffect.TryGet(); old && old != loaded) eng::Destroy(*old);
  thrusterEffect = *loaded;
  // Cleared first, so that a new instance without the effect component does not leave the old
  // one's reference in use.
  thrusterVFX = {};
  eng::Transform& tt = loaded->GetTransform();
  tt.SetLocalScale({THRUSTER_SCALE, THRUSTER_SCALE, THRUSTER_SCALE});
  const Vector3 lp = tt.LocalPosition();
  tt.SetLocalPosition({lp.x, 4.f, lp.z});
  if (auto* vfx = loaded->GetComponent<ThrusterEffect>()) {
    thrusterVFX = *vfx;
    SetThrusterColorByStage();
    eng::Log::Info("[Drill] Thruster effect loaded successfully with VFX");
  } else {
    eng::Log::Warning("[Drill] The thruster has no visual effect component");
  }
  // Hidden until a jump, or shown at once when loaded during one.
  tt.SetLocalScale({0.f, 0.f, 0.f});
  if (isJumpInProgress) SetThrusterVisibility(true);
}

void Drill::SetThrusterColorByStage() {
  ThrusterEffect* vfx = thrusterVFX.TryGet();
  if (!vfx) return;
  const int i = LoopingStageIndex();
  // Stages count from 1 and the table from 0, so stage 1 reads entry 0. A stage beyond the table
  // takes the first default pair.
  const ThrusterColorData colors = (i >= 1 && i <= static_cast<int>(stageColors.size()))
                                       ? stageColors[static_cast<size_t>(i - 1)]
                                       : DefaultStageColors()[0];
  const eng::Color& h = colors.highlightColor;
  const eng::Color& tr = colors.trailColor;
  vfx->SetVector4(ThrusterEffect::HIGHLIGHT_PROPERTY, {h.r, h.g, h.b, h.a});
  vfx->SetVector4(ThrusterEffect::TRAIL_PROPERTY, {tr.r, tr.g, tr.b, tr.a});
  eng::Log::Info("[Drill] Thruster color set for Stage {0} - Highlight: {1}, Trail: {2}", i, Text(h), Text(tr));
}

// Shows and hides by scale instead of switching the object off, so both can be animated.
void Drill::SetThrusterVisibility(bool visible) {
  eng::GameObject* thruster = thrusterEffect.TryGet();
  if (!thruster) return;
  // A quick change from show to hide goes on from the present size, with no second tween pulling
  // the other way.
  if (thrusterScaleTween.IsActive()) thrusterScaleTween.Kill();
  const float s = visible ? THRUSTER_SCALE : 0.f;
  thrusterScaleTween = Tweens::Scale(thruster->GetTransform(), Vector3{s, s, s}, 0.25f)
                           .SetEase(visible ? Ease::OutCubic : Ease::InCubic);
}

// ---- Part rotations after a model change

void Drill::ResetModuleRotations() {
  // Puts the parts back to the angles last recorded by LoadDrill or UpdateModuleRotations.
  DrillModuleChecker* checker = moduleChecker.TryGet();
  if (!checker) return;
  eng::Log::Info("[Drill] Resetting module rotations to original values");
  if (eng::GameObject* tip = checker->GetActiveDrill()) {
    tip->GetTransform().SetLocalEulerAngles(originalDrillRotation);
    eng::Log::Info("[Drill] Drill rotation reset to: {0}", Text(originalDrillRotation));
  }
  if (eng::GameObject* body = checker->GetModule(E_DrillParts::Body)) {
    body->GetTransform().SetLocalEulerAngles(originalBodyRotation);
    eng::Log::Info("[Drill] Body rotation reset to: {0}", Text(originalBodyRotation));
  }
  if (eng::GameObject* core = checker->GetModule(E_DrillParts::Core)) {
    core->GetTransform().SetLocalEulerAngles(originalCoreRotation);
    eng::Log::Info("[Drill] Core rotation reset to: {0}", Text(originalCoreRotation));
  }
  // No rest angles are recorded for the booster, so zero stands as its rest.
  if (eng::GameObject* booster = checker->GetModule(E_DrillParts::Booster)) {
    booster->GetTransform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    eng::Log::Info("[Drill] Booster rotation reset to: Vector3.zero");
  }
}

// The counterpart of ResetModuleRotations: takes the parts' present angles as the new rest. Call
// it while they stand as they should rest, since a tip caught in mid-spin would set a crooked one.
// A missing part keeps its old value.
void Drill::UpdateModuleRotations() {
  DrillModuleChecker* checker = moduleChecker.TryGet();
  if (!checker) return;
  if (eng::GameObject* tip = checker->GetActiveDrill()) originalDrillRotation = tip->GetTransform().LocalEulerAngles();
  if (eng::GameObject* body = checker->GetModule(E_DrillParts::Body))
    originalBodyRotation = body->GetTransform().LocalEulerAngles();
  if (eng::GameObject* core = checker->GetModule(E_DrillParts::Core))
    originalCoreRotation = core->GetTransform().LocalEulerAngles();
  eng::Log::Info("[Drill] Module rotations updated - Drill: {0}, Body: {1}, Core: {2}", Text(originalDrillRotation),
                 Text(originalBodyRotation), Text(originalCoreRotation));
}

// ---- Debris

eng::GameObject* Drill::GetDebriParticle() {
  // Pieces switch themselves off at the end of their flight, and the first one found off is used
  // again. The list therefore grows only when all of its living pieces are in the air.
  for (const auto& ref : debriParticleList)
    if (eng::GameObject* piece = ref.TryGet(); piece && !piece->ActiveSelf()) return piece;
  std::vector<eng::GameObject*> templates;
  for (const auto& ref : debriPrefabs)
    if (eng::GameObject* t = ref.TryGet()) templates.push_back(t);
  if (templates.empty()) return nullptr;
  eng::GameObject* templ = templates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(templates.size())))];
  // The pieces fly in world space: they sit beside the drill's tree, not inside it, so its
  // jumps and squashes do not carry them.
  eng::Transform* rootParent = GetTransform().Root().Parent();
  eng::GameObject& piece = eng::GameObject::Instantiate(*templ, rootParent);
  // Kept off until SpawnDebris has placed, scaled and coloured it, so it does not flash up at the
  // template's position.
  piece.SetActive(false);
  debriParticleList.emplace_back(piece);
  return &piece;
}

void Drill::SpawnDebris(const Vector3& contactPoint, const eng::Color& debrisColor) {
  // Without templates the dig sound is skipped as well.
  if (debriPrefabs.empty()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfxOneTime(DIG_SOUND, 0.5f);
  for (int i = 0; i < debrisCount; ++i) {
    eng::GameObject* piece = GetDebriParticle();
    if (!piece) return;
    eng::Transform& pt = piece->GetTransform();
    const float s = eng::Random::Range(debrisMinSize, debrisMaxSize);
    pt.SetLocalScale({s, s, s});
    const Vector3 start = contactPoint + Vector3{0.f, debrisStartHeight, 0.f};
    pt.SetPosition(start);
    if (auto* renderer = piece->GetComponent<eng::MeshRenderer>(); renderer && renderer->SharedMaterial())
      renderer->GetMaterial().SetColor(debrisColor);
    piece->SetActive(true);

    const float a = glm::radians(eng::Random::Range(0.f, 360.f));
    // At least 60% of the spread, so the pieces land in a ring around the hit and not straight
    // beneath it.
    const float r = eng::Random::Range(0.6f * debrisSpreadRadius, debrisSpreadRadius);
    const float j = eng::Random::Range(0.6f * debrisJumpPower, 1.2f * debrisJumpPower);
    const float rx = eng::Random::Range(-720.f, 720.f);
    const float ry = eng::Random::Range(-720.f, 720.f);
    const float rz = eng::Random::Range(-720.f, 720.f);
    // The angle runs around the vertical axis: 90 degrees with a radius of 2 moves the end 2 along
    // z. It lies 0.5 below the contact, so the pieces drop past the surface.
    const Vector3 end{start.x + std::cos(a) * r, contactPoint.y - 0.5f, start.z + std::sin(a) * r};
    const float d = debrisAnimationDuration;

    eng::Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Jump(pt, end, j, 1, d).SetEase(Ease::InOutSine));
    seq.Join(Tweens::Rotate(pt, {rx, ry, rz}, d, eng::RotateMode::FastBeyond360).SetEase(Ease::Linear));
    // Shrinks during the last quarter: with a duration of 0.8 it starts at 0.6 s and lasts 0.2 s,
    // so the piece is gone when the jump ends.
    seq.Insert(0.75f * d, Tweens::Scale(pt, 0.f, 0.25f * d).SetEase(Ease::InCubic));
    eng::Ref<eng::GameObject> ref(piece);
    seq.SetLink(*piece).OnComplete([ref] {
      if (eng::GameObject* p = ref.TryGet()) {
        // Switching the piece off returns it to the pool. Scale and rotation are reset because the
        // flight left it at size zero and tumbled; the quaternion with w = 1 is no rotation.
        p->SetActive(false);
        p->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
        p->GetTransform().SetRotation(eng::Quaternion{1.f, 0.f, 0.f, 0.f});
      }
    });
  }
}
