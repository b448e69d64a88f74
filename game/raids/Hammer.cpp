/*
 * Plays one hammer swing as a single tween sequence: approach, wind-up and strike are shared, then
 * it splits into a blocked ending with a shield and a hit without one. Swing works out all
 * positions up front from the target's bounds and the hammer's starting pose, so a target that
 * moves later is not followed. Callbacks inside the sequence fire the sounds, haptics and the
 * caller's functions at their moments. Camera, shield and handle are held as eng::Ref there,
 * because they may vanish during the swing.
 */
#include "game/raids/Hammer.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/raids/Shield.h"
#include "game/ui/PlatformHapticPlayer.h"
#include "game/ui/SoundManager.h"

#include <array>
#include <utility>

namespace {

using eng::Ease;
using eng::Tweens;
using eng::Vector3;

constexpr Vector3 kUp(0.f, 1.f, 0.f);

void ShakeCamera(const eng::Ref<eng::Camera>& camera) {
  if (eng::Camera* c = camera.TryGet()) ComponentExtensions::Shake(*c);
}

eng::Tween Zoom(const eng::Ref<eng::Camera>& camera, float size, float duration) {
  // The getter and setter look the camera up at each call, so one destroyed during the zoom is
  // simply left out.
  return Tweens::To([camera] { return camera.TryGet() ? camera.TryGet()->OrthographicSize() : 0.f; },
                    [camera](float s) {
                      if (eng::Camera* c = camera.TryGet()) c->SetOrthographicSize(s);
                    },
                    size, duration);
}

}  // namespace

eng::Bounds Hammer::GetTargetBounds(const eng::GameObject& obj) {
  const eng::Transform& t = obj.GetTransform();
  const auto* filter = obj.GetComponent<eng::MeshFilter>();
  // The mesh is preferred over the collider, and the pivot position is the last resort, so a
  // target without either can still be aimed at.
  if (obj.GetComponent<eng::MeshRenderer>() && filter && filter->GetMesh()) {
    const eng::Bounds local = filter->GetMesh()->GetBounds();
    const Vector3 lo = local.Min(), hi = local.Max();
    eng::Bounds world(t.TransformPoint(lo), Vector3(0.f));
    // Each bit of `corner` picks the low or high side of one axis: 5 is binary 101, so high x, low
    // y, high z. All eight corners are needed, since under rotation any of them can be outermost.
    // Corner 0 already started the box.
    for (int corner = 1; corner < 8; ++corner)
      world.Encapsulate(
          t.TransformPoint({(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
    return world;
  }
  if (const auto* collider = obj.GetComponent<eng::Collider>()) return collider->GetBounds();
  return eng::Bounds(t.Position(), Vector3(1.f));
}

void Hammer::Swing(eng::GameObject* newTarget, std::function<void()> onTargetReached, Shield* shield,
                   std::function<void()> onComplete) {
  target = newTarget;
  eng::GameObject* handleObject = handle.TryGet();
  // Without a target or handle neither callback is called, so a caller must not wait for
  // onComplete in that case.
  if (!newTarget || !handleObject) return;
  // Stops a swing still running, as two sequences would otherwise pull at the same handle.
  swing_.Kill();
  eng::Transform& h = handleObject->GetTransform();
  // The pose at the call is what both endings restore, so it has to be read before any tween moves
  // the handle.
  const Vector3 origin = h.Position();
  const eng::Quaternion rotation = h.Rotation();
  const Vector3 scale = h.LocalScale();
  eng::Ref<eng::Camera> camera(eng::Camera::Main());
  const float zoom = camera.TryGet() ? camera.TryGet()->OrthographicSize() : 0.f;

  const float yaw = newTarget->GetTransform().EulerAngles().y;
  // Only the target's turn about the vertical is kept, so a tilted target does not tip the
  // sideways and forward offsets.
  const eng::Quaternion yawFrame = eng::math::Euler(0.f, yaw, 0.f);
  const Vector3 yawRight = yawFrame * Vector3(1.f, 0.f, 0.f);
  const Vector3 yawForward = yawFrame * Vector3(0.f, 0.f, 1.f);
  const eng::Bounds bounds = GetTargetBounds(*newTarget);
  const Vector3 targetRight = newTarget->GetTransform().Right();
  Vector3 head(0.f);
  if (eng::GameObject* left = hammerLeft.TryGet()) head = left->GetTransform().LocalPosition();
  // The head's offset from the handle while the hammer stands upright (turned -90 degrees about x).
  const Vector3 offset = Vector3(head.x, head.z, -head.y) * scale;
  // Taking the offset away brings the head, not the handle, to the target's right side. At scale 1
  // a head at (0, 2, 0) gives the offset (0, 0, -2), which puts the handle 2 further along z.
  const Vector3 aim =
      bounds.center + targetRight * bounds.extents.x - offset + yawRight * 1.8f + yawForward * 1.25f + kUp * 0.2f;
  eng::Ref<Shield> shieldRef(shield);
  if (shield) shield->GetTransform().SetPosition(bounds.center + targetRight * (bounds.extents.x + 0.25f));
  // With a shield the strike ends to one side of the aim point, where it is stopped before the
  // target.
  const Vector3 impact = shield ? aim + yawRight * 1.25f - yawForward * 1.75f : aim;

  // Append starts a step after everything before it, while Join runs alongside the last appended
  // one. Moving a line between steps therefore shifts all later timings.
  eng::Sequence s = Tweens::NewSequence();
  // 1: to the aim point, upright.
  s.Append(Tweens::Move(h, aim, 0.3f).SetEase(Ease::OutQuad));
  s.Join(Tweens::Rotate(h, {-90.f, 0.f, yaw}, 0.3f));
  s.Join(Tweens::Scale(h, scale * 1.05f, 0.3f).SetEase(Ease::OutQuad));
  // 2, 3: a beat, then the head turns back.
  s.AppendInterval(0.1f);
  s.Append(Tweens::Rotate(h, {-90.f, 30.f, 0.f}, 0.5f).SetEase(Ease::OutQuad));
  // 4: the wind-up, with the camera pulling back.
  s.Append(Tweens::Rotate(h, {-25.f, -130.f, yaw}, 0.7f).SetEase(Ease::OutCubic));
  s.Join(Tweens::Move(h, aim - yawRight * 7.5f + kUp * 1.2f, 0.7f).SetEase(Ease::OutCubic));
  s.Join(Tweens::Scale(h, scale * 1.6f, 0.7f).SetEase(Ease::OutCubic));
  if (camera.TryGet()) s.Join(Zoom(camera, ZOOMED_ORTHOGRAPHIC_SIZE, 0.7f).SetEase(Ease::OutCubic));
  // 5: the shield pops up.
  if (shield)
    s.AppendCallback([shieldRef] {
      if (Shield* sh = shieldRef.TryGet()) sh->Activate();
    });
  s.AppendInterval(0.05f);
  // 6: the strike.
  s.Append(Tweens::Rotate(h, {-90.f, 10.f, yaw}, 0.12f).SetEase(Ease::InCubic));
  s.Join(Tweens::Move(h, impact, 0.12f).SetEase(Ease::InCubic));
  s.Join(Tweens::Scale(h, scale * (shield ? 1.2f : 2.f), 0.12f).SetEase(Ease::InCubic));
  // Returns to the size read before the wind-up, so the camera is already back when the blow
  // lands.
  if (camera.TryGet()) s.Join(Zoom(camera, zoom, 0.12f).SetEase(Ease::InCubic));

  eng::Ref<eng::GameObject> handleRef(handleObject);
  // The blocked ending never calls onTargetReached; the caller hears only onComplete.
  if (shield) {
    s.AppendCallback([camera] {
      PlatformHapticPlayer::PlayHapticFile("Attack/attack_fail", HAPTIC_INTENSITY);
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx("sfx_shutdown_block");
      ShakeCamera(camera);
    });
    s.AppendInterval(0.05f);
    // The recoil, the wobble, and the fall.
    s.Append(Tweens::MoveX(h, 2.5f, 0.15f).SetRelative().SetEase(Ease::OutQuad));
    s.Join(Tweens::Rotate(h, {-90.f, 0.f, yaw}, 0.15f).SetEase(Ease::OutQuad));
    s.Join(Tweens::Scale(h, scale * 1.5f, 0.15f).SetEase(Ease::OutQuad));
    s.Append(Tweens::ShakePosition(h, 0.5f, 0.2f, 20, 90.f, true));
    s.Join(Tweens::ShakeRotation(h, 0.5f, 5.f, 20, 90.f, true));
    s.Join(Tweens::PunchScale(h, scale * 0.1f, 0.25f, 10, 0.5f));
    s.Append(Tweens::MoveY(h, -10.f, 0.8f).SetRelative().SetEase(Ease::InQuad));
    s.Join(Tweens::Rotate(h, {0.f, 180.f, yaw}, 0.8f, eng::RotateMode::FastBeyond360).SetEase(Ease::InQuad));
    s.Join(Tweens::Scale(h, scale * 0.3f, 0.8f).SetEase(Ease::InQuad));
    // The handle is hidden before it is put back, so the jump from the fall to its old place is
    // not seen. It stays inactive, and Swing does not switch it on again.
    s.AppendCallback([handleRef, origin, rotation, scale, onComplete = std::move(onComplete)] {
      if (eng::GameObject* go = handleRef.TryGet()) {
        go->SetActive(false);
        go->GetTransform().SetPosition(origin);
        go->GetTransform().SetRotation(rotation);
        go->GetTransform().SetLocalScale(scale);
      }
      if (onComplete) onComplete();
    });
  } else {
    s.Append(Tweens::Rotate(h, {-90.f, 5.f, yaw}, 0.05f).SetEase(Ease::InCubic));
    s.Join(Tweens::Move(h, aim - yawRight * 0.25f, 0.05f).SetEase(Ease::InCubic));
    s.Join(Tweens::Scale(h, scale * 1.7f, 0.05f).SetEase(Ease::InCubic));
    // The contact comes 1.82 s into the swing (0.3 + 0.1 + 0.5 + 0.7 + 0.05 + 0.12 + 0.05), well
    // before the hammer is back.
    s.AppendCallback([camera, onTargetReached = std::move(onTargetReached)] {
      PlatformHapticPlayer::PlayHapticFile("Attack/attack_success", HAPTIC_INTENSITY);
      ShakeCamera(camera);
      if (onTargetReached) onTargetReached();
    });
    s.Append(Tweens::Move(h, aim - yawRight * 0.5f, 0.03f).SetEase(Ease::OutQuad));
    s.Join(Tweens::Scale(h, scale * 1.9f, 0.03f).SetEase(Ease::OutQuad));
    s.Append(Tweens::Move(h, aim + yawRight * 0.1f, 0.05f).SetEase(Ease::InQuad));
    s.Join(Tweens::Scale(h, scale * 1.5f, 0.05f).SetEase(Ease::InQuad));
    s.AppendInterval(0.1f);
    s.Append(Tweens::Scale(h, scale * 1.15f, 0.15f).SetEase(Ease::OutQuad));
    s.Append(Tweens::Move(h, origin, 0.5f).SetEase(Ease::OutBack));
    s.Join(Tweens::RotateQuaternion(h, rotation, 0.5f).SetEase(Ease::OutQuad));
    s.Join(Tweens::Scale(h, scale, 0.5f).SetEase(Ease::OutQuad));
    // Runs once the hammer has its old pose again, 0.83 s after the contact.
    s.AppendCallback([onComplete = std::move(onComplete)] {
      if (onComplete) onComplete();
    });
  }
  // Ties the sequence to the handle object, whose transform the tweens drive, so it does not
  // outlive it.
  s.SetLink(*handleObject);
  swing_ = s;
}
