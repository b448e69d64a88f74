/*
 * Runs a pickup from launch to reward. Drop throws it off the top ground block, FixedUpdate shapes
 * its fall and watches for lost items, and the first valid contact marks it as landed. Collect
 * then takes the body out of physics, flies it to a UI target, resets it and calls OnCollected.
 * Items that time out or leave the block skip the flight through CollectSilently. `isDropped`,
 * `dropStartTime` and the particle camera flag are the state these paths share.
 */
#include "game/drops/BaseDroppable.h"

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
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/ComponentExtensions.h"
#include "game/drops/DropManager.h"
#include "game/drops/IDropStage.h"
#include "game/drops/UIParticleManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Every drop timer compares values of this one clock, so `dropStartTime` and `landedTime` must be
// set from it too.
float Now() { return static_cast<float>(eng::Time::Scaled()); }

IDropStage* StageOf() {
  DropManager* drops = DropManager::Instance();
  return drops ? drops->GetStage() : nullptr;
}

// Null when there is no drop manager, stage or top block; callers then go on without ground
// limits.
eng::Transform* TopGround() {
  IDropStage* stage = StageOf();
  return stage ? stage->GetTopGround() : nullptr;
}

// A point inside the unit sphere (rejection sampling on the engine's random source).
eng::Vector3 InsideUnitSphere() {
  // The sphere fills about 52% of the cube, so 32 misses in a row are practically impossible; the
  // zero fallback merely bounds the loop and would mean no spin.
  for (int i = 0; i < 32; ++i) {
    const eng::Vector3 p{eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
  return eng::Vector3(0.f);
}

}  // namespace

// ---- Ground footprint

std::optional<BaseDroppable::Footprint> BaseDroppable::GroundFootprint(const eng::Transform& topGround) {
  auto* collider = topGround.GetGameObject().GetComponentInChildren<eng::BoxCollider>();
  if (!collider) return std::nullopt;
  // The collider may sit on a stretched child: its centre and extent are measured in the block's
  // own frame, so the margins below are block units.
  const eng::Transform& ct = collider->GetTransform();
  const eng::Vector3 blockScale = topGround.LossyScale();
  const eng::Vector3 colliderScale = ct.LossyScale();
  Footprint f;
  f.centre = topGround.InverseTransformPoint(ct.TransformPoint(collider->Center()));
  // Dividing the scales converts collider units to block units: a collider of size 4 with scale 1
  // under a block of scale 2 measures 2. A zero block scale gives that axis no size instead of
  // dividing by zero, and the abs below keeps mirrored scales positive.
  const eng::Vector3 ratio{blockScale.x != 0.f ? colliderScale.x / blockScale.x : 0.f,
                           blockScale.y != 0.f ? colliderScale.y / blockScale.y : 0.f,
                           blockScale.z != 0.f ? colliderScale.z / blockScale.z : 0.f};
  f.size = glm::abs(collider->Size() * ratio);
  return f;
}

// Returns how far the item may move from `p` on each axis, as offsets rather than positions. With
// centre 0, an inset half-width of 1.5, p.x of 1 and a limit of 2, x may range from -2 to 0.5. A
// point outside the inset area gives nullopt, as does a block too small to have one.
std::optional<BaseDroppable::SpreadRange> BaseDroppable::SafeSpreadRange(const Footprint& footprint,
                                                                         const eng::Vector3& p, float limit) {
  const eng::Vector3& c = footprint.centre;
  const float hx = footprint.size.x / 2.f - SAFE_AREA_INSET;
  const float hz = footprint.size.z / 2.f - SAFE_AREA_INSET;
  if (p.x < c.x - hx || p.x > c.x + hx || p.z < c.z - hz || p.z > c.z + hz) return std::nullopt;
  SpreadRange r{std::max(c.x - hx - p.x, -limit), std::min(c.x + hx - p.x, limit), std::max(c.z - hz - p.z, -limit),
                std::min(c.z + hz - p.z, limit)};
  // For a point inside the area each range includes 0, so only a negative limit can turn it inside
  // out.
  if (r.minX > r.maxX || r.minZ > r.maxZ) return std::nullopt;
  return r;
}

// ---- Life

void BaseDroppable::Awake() {
  if (auto* body = GetGameObject().GetComponent<eng::Rigidbody>()) {
    rb = body;
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    body->SetDrag(LINEAR_DAMPING);
    // With X and Z rotation frozen the pickup stays upright and can only turn around Y.
    body->SetConstraints(eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationZ);
  }
  // Scale and layer are recorded before any collection alters them, because DeactivateAndReset
  // restores exactly these values.
  initialScale = GetTransform().LocalScale();
  applyCustomGravity = false;
  originalLayer = GetGameObject().Layer();
}

// A pickup destroyed in the middle of its collection still gives back its hold on the particle
// camera.
void BaseDroppable::OnDestroy() { ReleaseCameraReference(); }

// The target is read only when the flight begins, so it may be set or replaced up to that moment.
void BaseDroppable::SetMoveTarget(eng::GameObject* target) { customMoveTarget = target; }

// Starts a new drop: clears the landed state and restarts the timers, then launches the body.
// Without a Rigidbody the timers still run, so the timeout can collect the item.
void BaseDroppable::Drop() {
  isDropped = false;
  dropStartTime = Now();
  applyCustomGravity = false;
  eng::Rigidbody* body = rb.TryGet();
  if (body) {
    // Impulses add to the velocity already present, so motion left from an earlier use has to be
    // cleared first.
    body->SetVelocity(eng::Vector3(0.f));
    body->SetAngularVelocity(eng::Vector3(0.f));
  }
  const float force = eng::Random::Range(DropForceMin(), DropForceMax());
  const eng::Vector2 spread = CalculateSafeHorizontalSpread();
  // Spread tilts the launch without making it stronger: a spread of (1, 0) gives (1, 1, 0),
  // normalised to about (0.71, 0.71, 0), and the impulse keeps the length `force`.
  eng::Vector3 direction{spread.x, 1.f, spread.y};
  const float length = glm::length(direction);
  direction = length > 1e-5f ? direction / length : eng::Vector3(0.f);
  const eng::Vector3 torque = InsideUnitSphere() * DropTorque();
  if (body) {
    body->AddForce(direction * force, eng::ForceMode::Impulse);
    body->AddTorque(torque, eng::ForceMode::Impulse);
  }
  EnableGravityAfterDelay().Forget();
}

eng::Task<void> BaseDroppable::EnableGravityAfterDelay() {
  // The delay is cut to whole milliseconds, so 0.1234 s waits 0.123 s.
  const int ms = static_cast<int>(GravityApplyDelay() * 1000.f);
  co_await eng::Delay(ms / 1000.0);
  applyCustomGravity = true;
}

// Adds acceleration on top of the body's normal gravity, hence the multiplier minus one: a fall
// multiplier of 2.5 adds 1.5 g for 2.5 g in total. Rising bodies get extra pull only when their
// multiplier exceeds 1.
void BaseDroppable::FixedUpdate() {
  if (applyCustomGravity) {
    // The kinematic test keeps this force off a pickup in its collection flight, even if the delay
    // started by Drop ends and sets the flag then.
    if (eng::Rigidbody* body = rb.TryGet(); body && !body->IsKinematic()) {
      const float vy = body->Velocity().y;
      if (vy < 0.f)
        body->AddForce(eng::Physics::Gravity() * (FallMultiplier() - 1.f), eng::ForceMode::Acceleration);
      else if (vy > 0.f && UpMultiplier() > 1.f)
        body->AddForce(eng::Physics::Gravity() * (UpMultiplier() - 1.f), eng::ForceMode::Acceleration);
    }
  }
  if (!isDropped) CheckDropSafety();
}

// The timeout applies wherever the item is. The bounds test waits for MinDropDuration, so the
// first moments of the launch are not judged.
void BaseDroppable::CheckDropSafety() {
  const float elapsed = Now() - dropStartTime;
  if (elapsed > DropTimeout()) {
    eng::Log::Warning("[BaseDroppable] Drop timeout! Collecting item silently. (Elapsed: {0:.2f}s)", elapsed);
    CollectSilently();
  } else if (elapsed > MinDropDuration() && IsOutOfGroundBounds()) {
    eng::Log::Warning("[BaseDroppable] Item out of ground bounds! Collecting item silently.");
    CollectSilently();
  }
}

// Works in the block's own frame, so a moved or turned block needs no special handling. Height is
// ignored: an item that sinks within the footprint is left to the timeout. With no ground or
// collider the answer is false, again leaving the timeout to decide.
bool BaseDroppable::IsOutOfGroundBounds() const {
  eng::Transform* top = TopGround();
  if (!top) return false;
  const std::optional<Footprint> f = GroundFootprint(*top);
  if (!f) return false;
  const eng::Vector3 p = top->InverseTransformPoint(GetTransform().Position());
  const float mx = f->size.x / 2.f + OUT_OF_BOUNDS_MARGIN;
  const float mz = f->size.z / 2.f + OUT_OF_BOUNDS_MARGIN;
  return p.x < f->centre.x - mx || p.x > f->centre.x + mx || p.z > f->centre.z + mz || p.z < f->centre.z - mz;
}

// Grants the item without animation, camera or completion callback. OnCollected runs while the
// object is still active, and exceptions are caught here so they do not leave the physics step.
void BaseDroppable::CollectSilently() {
  try {
    applyCustomGravity = false;
    OnCollected();
    DeactivateAndReset(GetGameObject());
  } catch (...) {
    eng::LogFailure("CollectSilently Error: ");
  }
}

// Picks the sideways part of the launch direction. Without ground both axes use the full range
// from -s to s; with ground the reach is half of that and is also cut at the safe area. For s = 1
// in the middle of a wide block, each axis falls between -0.5 and 0.5.
eng::Vector2 BaseDroppable::CalculateSafeHorizontalSpread() {
  const float s = DropHorizontalSpread();
  eng::Transform* top = TopGround();
  const std::optional<Footprint> f = top ? GroundFootprint(*top) : std::nullopt;
  if (!f) {
    const float x = eng::Random::Range(-s, s);
    const float z = eng::Random::Range(-s, s);
    return {x, z};
  }
  const eng::Vector3 p = top->InverseTransformPoint(GetTransform().Position());
  const std::optional<SpreadRange> r = SafeSpreadRange(*f, p, s / 2.f);
  // An item already outside the safe area goes straight up, so the launch does not push it further
  // out.
  if (!r) return {0.f, 0.f};
  const float lx = eng::Random::Range(r->minX, r->maxX);
  const float lz = eng::Random::Range(r->minZ, r->maxZ);
  // Only the block's rotation is applied, not its scale, because the result serves as a direction.
  // Its y is dropped since Drop supplies the upward part.
  const eng::Vector3 world = top->Rotation() * eng::Vector3{lx, 0.f, lz};
  return {world.x, world.z};
}

// ---- Landing

void BaseDroppable::OnCollisionEnter(const eng::Collision& collision) {
  if (!collision.collider) return;
  HandleContact(collision.collider->GetGameObject());
}

// Accepts the first contact with an object named "Ground" or on the Enemy layer. Contacts before
// MinDropDuration are discarded, not remembered, so landing needs a later contact event.
void BaseDroppable::HandleContact(const eng::GameObject& other) {
  if (isDropped) return;
  if (Now() - dropStartTime < MinDropDuration()) return;
  static constexpr const char* kGround = "Ground";
  const int enemy = eng::Layers::NameToLayer("Enemy");
  // A negative layer number means that the layer is unknown; then only the name can match.
  if (other.Name() != kGround && (enemy < 0 || other.Layer() != enemy)) return;
  // The flag is set before the manager is told, so further contacts during or after that call
  // cannot report the same landing twice.
  isDropped = true;
  landedTime = Now();
  if (DropManager* drops = DropManager::Instance()) drops->OnItemDropped();
}

// ---- Collection

void BaseDroppable::Collect(std::function<void()> onComplete) { CollectFlow(std::move(onComplete)).Forget(); }

// Runs preparation, pop animation and flight in order, then settles the item. Failures in the
// visual part are caught so that the reward and the callback do not depend on it.
eng::Task<void> BaseDroppable::CollectFlow(std::function<void()> onComplete) {
  eng::Ref<eng::GameObject> self(GetGameObject());
  applyCustomGravity = false;
  // A kinematic body leaves the movement to the tweens; otherwise gravity and collisions would
  // fight them.
  if (eng::Rigidbody* body = rb.TryGet()) body->SetIsKinematic(true);
  try {
    // The particle layer and camera are optional: without the manager the pickup flies on its own
    // layer.
    if (UIParticleManager* particles = UIParticleManager::Instance()) {
      co_await particles->EnsureInitializedAsync();
      ComponentExtensions::SetLayerRecursively(GetGameObject(),
                                               eng::Layers::Register(UIParticleManager::PARTICLE_LAYER));
      // One pickup holds at most one camera reference, even if it is collected twice. The flag is
      // set after the enable call, so a call that throws leaves nothing to release.
      if (!holdsCameraReference.held) {
        particles->Enable3DParticleCamera();
        holdsCameraReference.held = true;
      }
    }
    co_await PlayCollectAnimation();
    co_await MoveToTarget(self);
  } catch (...) {
    eng::LogFailure("Collect Error: ");
  }
  // Whatever happened above, the pickup is reset, granted once and the caller told.
  try {
    // MoveToTarget normally has reset the object already, leaving it inactive with no camera held.
    // This catches the case where an earlier step threw before that reset.
    if (GetGameObject().ActiveSelf() || holdsCameraReference.held) DeactivateAndReset(GetGameObject());
    OnCollected();
  } catch (...) {
    eng::LogFailure("Collect Error: ");
  }
  // The callback has its own try block, so it runs even when OnCollected threw; an empty callback
  // is allowed.
  if (onComplete) {
    try {
      onComplete();
    } catch (...) {
      eng::LogFailure("Collect Error: ");
    }
  }
}

eng::Task<void> BaseDroppable::PlayCollectAnimation() {
  eng::Transform& t = GetTransform();
  eng::Tween rotate =
      eng::Tweens::Rotate(t, eng::Vector3(0.f), 0.25f).SetEase(eng::Ease::OutQuad).SetLink(GetGameObject());
  // Two yoyo loops of 0.125 s last as long as the 0.25 s rotation and bring the scale back, for
  // example 1 to 1.2 to 1. The flight's scale multiplier therefore starts from the normal size.
  eng::Tween pop =
      eng::Tweens::Scale(t, t.LocalScale() * 1.2f, 0.125f).SetLoops(2, eng::LoopType::Yoyo).SetLink(GetGameObject());
  std::vector<eng::Task<void>> both{rotate.AwaitCompletion(), pop.AwaitCompletion()};
  co_await eng::WhenAll(std::move(both));
}

// Flies the object to the target and resets it on each way out, except when it no longer exists.
// With no target set it resets at once, and CollectFlow still grants the item.
eng::Task<void> BaseDroppable::MoveToTarget(eng::Ref<eng::GameObject> obj) {
  eng::GameObject* target = customMoveTarget.TryGet();
  if (!target) {
    eng::Log::Warning("MoveTarget is not set! Cannot collect dropped item.");
    DeactivateAndReset(obj.Get());
    co_return;
  }
  try {
    auto* rect = dynamic_cast<eng::RectTransform*>(&target->GetTransform());
    // The handler below catches this, so a target outside the UI costs the flight but not the
    // reward.
    if (!rect) throw std::invalid_argument("the move target " + target->Name() + " has no RectTransform");
    DropManager* drops = DropManager::Instance();
    // The destination is computed once, before take-off; a target that moves during the flight is
    // not followed.
    const eng::Vector3 to = RectTransformToWorldPosition(*rect, drops ? drops->GetWorldCamera() : nullptr);
    eng::Transform& t = obj->GetTransform();
    eng::Sequence flight = eng::Tweens::NewSequence();
    flight.Append(eng::Tweens::Move(t, to, MoveDuration()).SetEase(eng::Ease::InOutQuad));
    // Join runs the scaling alongside the move, so the flight lasts as long as the longer of the
    // two: 0.5 s for a move of 0.5 s and scaling of 0.3 s.
    flight.Join(
        eng::Tweens::Scale(t, t.LocalScale() * TargetScaleMultiplier(), ScaleDuration()).SetEase(eng::Ease::InOutQuad));
    flight.SetLink(obj.Get());
    co_await flight.AwaitCompletion();
    PlayCollectEffect(to);
    OnArrivedAtTarget();
  } catch (...) {
    eng::LogFailure("MoveToTarget Error: ");
  }
  // The object may have been destroyed while the flight was awaited, so the handle is tested
  // again.
  if (obj) DeactivateAndReset(obj.Get());
}

// Converts in two steps: from the UI element to a screen point through the canvas's camera, then
// from the screen point into the target camera's world. The pickup thus ends where the element
// appears on screen, although the two may be drawn by different cameras.
eng::Vector3 BaseDroppable::RectTransformToWorldPosition(eng::RectTransform& rectTransform, eng::Camera* targetCamera) {
  const eng::Camera* canvasCamera = nullptr;
  if (eng::Canvas* canvas = rectTransform.GetCanvas()) {
    // The root canvas decides the render mode for canvases nested in it. In modes other than
    // ScreenSpaceCamera the camera stays null, which for an overlay canvas means that positions
    // are already screen points.
    const eng::Canvas& root = canvas->RootCanvas();
    if (root.RenderMode() == eng::CanvasRenderMode::ScreenSpaceCamera) canvasCamera = root.WorldCamera();
  }
  if (!targetCamera) {
    eng::Log::Warning("Target Camera not found! Using RectTransform position as fallback.");
    return rectTransform.Position();
  }
  const eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(canvasCamera, rectTransform.Position());
  // The third component is the depth in front of the target camera, so every flight ends at the
  // same distance from it.
  return targetCamera->ScreenToWorldPoint({screen.x, screen.y, 10.f});
}

void BaseDroppable::PlayCollectEffect(const eng::Vector3& position) {
  if (DropManager* drops = DropManager::Instance()) drops->PlayCollectEffect(position, DropManager::COLLECT_EFFECT_KEY);
}

// May be called repeatedly: the flag is cleared first, so each reference is given back once,
// whether the reset or the destruction comes first.
void BaseDroppable::ReleaseCameraReference() {
  if (!holdsCameraReference.held) return;
  holdsCameraReference.held = false;
  if (UIParticleManager* particles = UIParticleManager::GetInstance()) particles->Disable3DParticleCameraIfPossible();
}

// Readies the object for another drop. The recorded root layer is written to the whole hierarchy,
// so children end on that layer as well. Position, rotation and `isDropped` are left alone; Drop
// clears the flag.
void BaseDroppable::DeactivateAndReset(eng::GameObject& obj) {
  applyCustomGravity = false;
  ComponentExtensions::SetLayerRecursively(obj, originalLayer);
  ReleaseCameraReference();
  // Hiding comes before the scale is restored, so the pickup is not seen jumping back to full size
  // at the target.
  obj.SetActive(false);
  obj.GetTransform().SetLocalScale(initialScale);
  if (eng::Rigidbody* body = rb.TryGet()) body->SetIsKinematic(false);
}

// Gives a clone fresh state with its body at rest, kinematic and without gravity; Drop changes
// neither setting. Restarting `dropStartTime` matters because the safety check runs while
// `isDropped` is false, and an inherited old time could trigger the timeout at once.
void BaseDroppable::InitializeForClone() {
  isDropped = false;
  applyCustomGravity = false;
  dropStartTime = Now();
  landedTime = 0.f;
  if (eng::Rigidbody* body = rb.TryGet()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetVelocity(eng::Vector3(0.f));
    body->SetAngularVelocity(eng::Vector3(0.f));
  }
}
