#pragma once
// Factories of tweens on the running engine's tween manager: generic value tweens, transform
// moves, rotations, scales, punches, shakes, jumps and paths, colour fades and text typing.
//
// Every tween starts on its own: it advances from the frame after it is made, on scaled time
// unless SetUpdate(true). Start values are read when the tween first starts (after its delay).
// Transform tweens take the transform as their target (see SetTarget): KillAll(transform) finds
// them, and they are killed, never touching it again, once the transform is destroyed.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Transform;

namespace detail {
template <class Getter>
using GetterValue = std::decay_t<std::invoke_result_t<Getter&>>;
}

struct Tweens {
  // ---- Generic
  // Tweens the value read by `getter` to `end` over `duration` seconds, writing it with `setter`.
  // The value type is the getter's: float, int (rounded to nearest), Vector2/3/4, Color or
  // Quaternion (the shortest way).
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, const std::type_identity_t<detail::GetterValue<Getter>>& end,
                  float duration) {
    using T = detail::GetterValue<Getter>;
    static_assert(detail::kTweenable<T>,
                  "Tweens::To works on float, int, Vector2, Vector3, Vector4, Color and Quaternion values");
    auto& manager = TweenManager::Get();
    auto core = std::make_shared<detail::ValueTween<T>>(&manager, std::function<T()>(std::move(getter)),
                                                        std::function<void(T)>(std::move(setter)), end, duration);
    manager.Register(core);
    return Tween(core);
  }
  // Tweens only the alpha of a colour: the other channels are read back at every step, so a
  // colour tween of the same target may run alongside.
  static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);
  // A tween with no value of its own: only its timing and callbacks (e.g. a delayed call).
  static Tween Empty(float duration);

  // ---- Transform: position (world or local; one axis leaves the others as they are)
  static Tween Move(Transform& t, const Vector3& to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween LocalMove(Transform& t, const Vector3& to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);

  // ---- Transform: rotation to Euler angles in degrees (see RotateMode), or to a quaternion
  static Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration);
  static Tween LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);

  // ---- Transform: local scale
  static Tween Scale(Transform& t, const Vector3& to, float duration);
  static Tween Scale(Transform& t, float uniform, float duration);
  static Tween ScaleX(Transform& t, float to, float duration);
  static Tween ScaleY(Transform& t, float to, float duration);
  static Tween ScaleZ(Transform& t, float to, float duration);

  // ---- Punches: the local position, scale or rotation (Euler degrees, about the local axes)
  // swings towards `punch` and back, `vibrato` times (>= 1), each backswing scaled by
  // `elasticity` (0..1), the swing fading linearly; it ends exactly where it started.
  static Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1);

  // ---- Shakes: the local position, rotation (Euler degrees about the local axes) or scale
  // jumps between max(2, vibrato x duration) points; each point lies `strength` away (per axis)
  // in a direction turned 180 degrees from the previous one, give or take up to `randomness`
  // degrees (0..180) at random; with `fadeOut` the points shrink to nothing towards the end. It
  // ends exactly where it started. The directions come from the manager's seeded random source.
  static Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);

  // ---- Jump: the world position moves to `to` (eased) while hopping `jumps` parabolic arcs
  // (>= 1), each peaking `jumpPower` above the straight line.
  static Tween Jump(Transform& t, const Vector3& to, float jumpPower, int jumps, float duration);
  // ---- Path: the world position runs at constant speed through the waypoints, from where it
  // is when the tween starts; Catmull-Rom curves are measured with `resolution` samples per segment.
  static Tween Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
                    int resolution = 10);

  // ---- Text typing: calls `setter` with the visible part of `text` whenever it grows, from
  // the empty text to the whole text. Code points are revealed one by one (a UTF-8 sequence is
  // never cut); with `richText` a tag such as <color=#f00> appears whole with the character
  // after it and tags left open are closed at the end of the shown part.
  static Tween Text(std::function<void(const std::string&)> setter, std::string text, float duration,
                    bool richText = true);
  // The same, lasting (visible characters / charactersPerSecond) seconds.
  static Tween TextAtSpeed(std::function<void(const std::string&)> setter, std::string text, float charactersPerSecond,
                           bool richText = true);

  // ---- Running tweens
  static Sequence NewSequence() { return Sequence::Create(); }
  static int KillAll(const void* target, bool complete = false) {
    return TweenManager::Get().KillAll(target, complete);
  }
  static int KillAll(const Object& target, bool complete = false) {
    return KillAll(dynamic_cast<const void*>(&target), complete);
  }
  static bool IsTweening(const void* target) { return TweenManager::Get().IsTweening(target); }
};

}  // namespace eng
