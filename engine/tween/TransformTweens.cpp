// Transform factories of Tweens: moves, rotations, scales, punches, shakes, jumps and paths.
#include "engine/core/Transform.h"
#include "engine/tween/FunctionTween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

constexpr float kTwoPi = 6.2831853071795864f;

// Builds a tween that reads a property through `get` and writes it through `set`. The transform is
// passed both as the identity and as the object, so KillAll finds the tween by it and the tween
// ends once the transform is destroyed.
template <class T>
Tween Value(Transform& t, std::function<T()> get, std::function<void(T)> set, T end, float duration, const char* kind) {
  auto& manager = TweenManager::Get();
  auto core = std::make_shared<detail::ValueTween<T>>(&manager, std::move(get), std::move(set), end, duration, kind);
  core->SetTarget(&t, &t);
  manager.Register(core);
  return Tween(core);
}

// For effects that are not a plain blend from start to end. `start` captures the initial state and
// gets the relative flag; `apply` gets the progress and a whole number, which Jump and the
// axis-adding rotations add to it.
Tween Custom(Transform& t, float duration, const char* kind, detail::FunctionTween::StartFn start,
             detail::FunctionTween::ApplyFn apply) {
  auto& manager = TweenManager::Get();
  auto core = std::make_shared<detail::FunctionTween>(&manager, duration, kind, std::move(start), std::move(apply));
  core->SetTarget(&t, &t);
  manager.Register(core);
  return Tween(core);
}

// One axis of a vector property, leaving the other axes as they are at every step.
Tween Axis(Transform& t, int axis, float to, float duration, Vector3 (Transform::*get)() const,
           void (Transform::*set)(const Vector3&), const char* kind) {
  // Each lambda holds its own Ref, as the tween outlives this call.
  Ref<Transform> r(t);
  return Value<float>(
      t, [r, get, axis] { return ((*r).*get)()[axis]; },
      [r, get, set, axis](float v) {
        // Reads the whole vector anew at each step, so a MoveX and a MoveY on one transform can
        // run together without undoing each other.
        Vector3 p = ((*r).*get)();
        p[axis] = v;
        ((*r).*set)(p);
      },
      to, duration, kind);
}

// Called before the tween is built, so a bad value throws and nothing gets registered.
void CheckVibrato(int vibrato, const char* kind) {
  if (vibrato < 1)
    throw std::invalid_argument(std::string("[") + kind + "] The vibrato must be at least 1, not " +
                                std::to_string(vibrato) + ".");
}

// ---- Punch ---------------------------------------------------------------------

enum class Channel { Position, Scale, Rotation };

Tween Punch(Transform& t, Channel channel, const Vector3& punch, float duration, int vibrato, float elasticity,
            const char* kind) {
  CheckVibrato(vibrato, kind);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(elasticity >= 0 && elasticity <= 1))
    throw std::invalid_argument(std::string("[") + kind + "] The elasticity must be between 0 and 1, not " +
                                std::to_string(elasticity) + ".");
  // Filled when the tween starts and read at each step. It sits behind a shared_ptr because the
  // two lambdas copy their captures and must still see the same values.
  struct State {
    Vector3 start{0, 0, 0};
    Quaternion startRotation{1, 0, 0, 0};
  };
  auto st = std::make_shared<State>();
  Ref<Transform> r(t);
  return Custom(
      t, duration, kind,
      [st, r, channel](bool) {
        if (channel == Channel::Position) st->start = r->LocalPosition();
        if (channel == Channel::Scale) st->start = r->LocalScale();
        if (channel == Channel::Rotation) st->startRotation = r->LocalRotation();
      },
      [st, r, channel, punch, vibrato, elasticity](float e, int) {
        // `vibrato` full sine waves fit into the run. With vibrato 10, e = 0.025 is a quarter
        // wave: wave is 1 and the offset is punch * 0.975.
        float wave = std::sin(kTwoPi * static_cast<float>(vibrato) * e);
        // This is the backswing: elasticity 0 keeps the value on the punch's side of the start, 1
        // lets it swing back in full.
        if (wave < 0) wave *= elasticity;
        // (1 - e) fades the swings out. From e = 1 on the offset is exactly zero, so the property
        // ends where it began, also with an ease that goes past 1.
        const Vector3 offset = e >= 1.f ? Vector3(0) : punch * ((1 - e) * wave);
        // The offset is added to the captured start, not to the current value, so rounding does
        // not build up; a change made to the same property meanwhile is overwritten.
        if (channel == Channel::Position) r->SetLocalPosition(st->start + offset);
        if (channel == Channel::Scale) r->SetLocalScale(st->start + offset);
        // The offset is taken as Euler angles and multiplied on the right, which turns about the
        // object's own axes.
        if (channel == Channel::Rotation) r->SetLocalRotation(st->startRotation * math::Euler(offset));
      });
}

// ---- Shake ---------------------------------------------------------------------

Vector3 RandomUnit(RandomGenerator& rng) {
  // A uniform height and a uniform angle around the z axis spread the directions evenly over the
  // sphere.
  const float z = rng.Range(-1.f, 1.f);
  const float phi = rng.Range(0.f, kTwoPi);
  // Radius of the circle at height z, for example 0.8 at z = 0.6. The max keeps rounding from
  // handing sqrt a negative number.
  const float s = std::sqrt(std::max(0.f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

// A direction restricted to the axes that shake.
Vector3 Masked(const Vector3& v, const Vector3& mask, const Vector3& fallback) {
  // Drops the axes whose mask is 0 and scales the rest back to length 1. When almost nothing is
  // left there is no direction to scale, so the fallback is used; it has to be a unit vector
  // within the mask.
  const Vector3 m = v * mask;
  const float len = glm::length(m);
  return len < 1e-4f ? fallback : m / len;
}

// Makes the n + 1 corner points of the shake as offsets from the start value. The first and last
// stay zero, so the shake leaves from the start and returns to it.
std::vector<Vector3> ShakePoints(uint32_t seed, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
  RandomGenerator rng(seed);
  // About `vibrato` segments per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves at
  // least one point between the zero ends, however short the shake.
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  // Without the mask a strength of (5, 0, 0) could get a direction mostly along y or z, and so a
  // much weaker swing than 5.
  const Vector3 mask(strength.x != 0 ? 1.f : 0.f, strength.y != 0 ? 1.f : 0.f, strength.z != 0 ? 1.f : 0.f);
  // Becomes the first axis that has strength. If none has, it ends as z, which has no effect since
  // the points are multiplied by the strength.
  Vector3 firstAxis(1, 0, 0);
  if (mask.x == 0) firstAxis = mask.y != 0 ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
  Vector3 dir = Masked(RandomUnit(rng), mask, firstAxis);
  std::vector<Vector3> points(static_cast<size_t>(n) + 1, Vector3(0));
  for (int i = 1; i < n; ++i) {
    // Fading with n = 5 gives 0.8, 0.6, 0.4 and 0.2 for the inner points.
    const float amp = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.f;
    points[static_cast<size_t>(i)] = strength * dir * amp;
    // Starts from the opposite side of the last point; with randomness 0 the shake goes back and
    // forth along one line.
    Vector3 next = -dir;
    if (randomness > 0) {
      // An axis at right angles to dir makes the turn below deviate by exactly the chosen angle. A
      // random vector almost parallel to dir gives no usable axis, and the plain reversal is kept.
      Vector3 axis = glm::cross(dir, RandomUnit(rng));
      if (glm::length(axis) > 1e-4f) {
        const float angle = rng.Range(-randomness, randomness) * math::kDeg2Rad;
        next = glm::angleAxis(angle, glm::normalize(axis)) * next;
      }
    }
    // The turn can leave the masked axes, so the result is masked again; -dir already is a unit
    // vector within the mask.
    dir = Masked(next, mask, -dir);
  }
  return points;
}

Tween Shake(Transform& t, Channel channel, float duration, const Vector3& strength, int vibrato, float randomness,
            bool fadeOut, const char* kind) {
  CheckVibrato(vibrato, kind);
  if (!(randomness >= 0 && randomness <= 180))
    throw std::invalid_argument(std::string("[") + kind + "] The randomness must be between 0 and 180 degrees, not " +
                                std::to_string(randomness) + ".");
  struct State {
    Vector3 start{0, 0, 0};
    Quaternion startRotation{1, 0, 0, 0};
    std::vector<Vector3> points;
  };
  auto st = std::make_shared<State>();
  // Drawn once per tween, so a start callback that runs again passes the same seed to ShakePoints.
  const uint32_t seed = TweenManager::Get().NextSeed();
  Ref<Transform> r(t);
  return Custom(
      t, duration, kind,
      [st, r, channel, seed, duration, strength, vibrato, randomness, fadeOut](bool) {
        if (channel == Channel::Position) st->start = r->LocalPosition();
        if (channel == Channel::Scale) st->start = r->LocalScale();
        if (channel == Channel::Rotation) st->startRotation = r->LocalRotation();
        st->points = ShakePoints(seed, duration, strength, vibrato, randomness, fadeOut);
      },
      [st, r, channel](float e, int) {
        const int segments = static_cast<int>(st->points.size()) - 1;
        // With 10 segments, e = 0.37 gives x = 3.7: j is 3 and the offset lies 0.7 of the way from
        // point 3 to point 4. Limiting e and j keeps both indices inside the points when an ease
        // leaves the range 0 to 1.
        const float x = std::clamp(e, 0.f, 1.f) * static_cast<float>(segments);
        const int j = std::min(static_cast<int>(x), segments - 1);
        const Vector3 offset = e >= 1.f ? Vector3(0)
                                        : glm::mix(st->points[static_cast<size_t>(j)],
                                                   st->points[static_cast<size_t>(j) + 1], x - static_cast<float>(j));
        if (channel == Channel::Position) r->SetLocalPosition(st->start + offset);
        if (channel == Channel::Scale) r->SetLocalScale(st->start + offset);
        if (channel == Channel::Rotation) r->SetLocalRotation(st->startRotation * math::Euler(offset));
      });
}

// ---- Path ----------------------------------------------------------------------

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  // Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve, whose slope at p1 is (p2 -
  // p0) / 2. Neighbouring segments share the slope at their common point, so the curve has no kink
  // there.
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

}  // namespace

// ---- Moves ----------------------------------------------------------------------

Tween Tweens::Move(Transform& t, const Vector3& to, float duration) {
  Ref<Transform> r(t);
  return Value<Vector3>(
      t, [r] { return r->Position(); }, [r](Vector3 v) { r->SetPosition(v); }, to, duration, "Move");
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  return Axis(t, 0, to, d, &Transform::Position, &Transform::SetPosition, "Move");
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
  return Axis(t, 1, to, d, &Transform::Position, &Transform::SetPosition, "Move");
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
  return Axis(t, 2, to, d, &Transform::Position, &Transform::SetPosition, "Move");
}

namespace {
// These two wrappers give both getters the one plain function pointer type that LocalAxis takes.
Vector3 LocalPositionOf(const Transform& t) { return t.LocalPosition(); }
Vector3 LocalScaleOf(const Transform& t) { return t.LocalScale(); }
// Works like Axis, but with a free function as the getter; it too re-reads the vector at each
// step, leaving the other axes free.
Tween LocalAxis(Transform& t, int axis, float to, float duration, Vector3 (*get)(const Transform&),
                void (Transform::*set)(const Vector3&), const char* kind) {
  Ref<Transform> r(t);
  return Value<float>(
      t, [r, get, axis] { return get(*r)[axis]; },
      [r, get, set, axis](float v) {
        Vector3 p = get(*r);
        p[axis] = v;
        ((*r).*set)(p);
      },
      to, duration, kind);
}
}  // namespace

Tween Tweens::LocalMove(Transform& t, const Vector3& to, float duration) {
  Ref<Transform> r(t);
  return Value<Vector3>(
      t, [r] { return r->LocalPosition(); }, [r](Vector3 v) { r->SetLocalPosition(v); }, to, duration, "Move");
}
Tween Tweens::LocalMoveX(Transform& t, float to, float d) {
  return LocalAxis(t, 0, to, d, &LocalPositionOf, &Transform::SetLocalPosition, "Move");
}
Tween Tweens::LocalMoveY(Transform& t, float to, float d) {
  return LocalAxis(t, 1, to, d, &LocalPositionOf, &Transform::SetLocalPosition, "Move");
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float d) {
  return LocalAxis(t, 2, to, d, &LocalPositionOf, &Transform::SetLocalPosition, "Move");
}

// ---- Rotations -----------------------------------------------------------------

namespace {
// `local` picks the space once, through getQ and setQ, and the modes below then work the same in
// either.
Tween RotateImpl(Transform& t, const Vector3& euler, float duration, RotateMode mode, bool local) {
  Ref<Transform> r(t);
  auto getQ = [r, local] { return local ? r->LocalRotation() : r->Rotation(); };
  auto setQ = [r, local](Quaternion q) {
    if (local)
      r->SetLocalRotation(q);
    else
      r->SetRotation(q);
  };
  switch (mode) {
    case RotateMode::Fast:
      // The target becomes a quaternion, which does not record whole turns, so an angle beyond a
      // full turn loses that turn.
      return Value<Quaternion>(t, getQ, setQ, math::Euler(euler), duration, "Rotate");
    case RotateMode::FastBeyond360:
      // Blends the Euler angles as plain numbers and converts them at each step, so going from
      // zero to two full turns really turns twice.
      return Value<Vector3>(
          t, [getQ] { return math::EulerAngles(getQ()); }, [setQ](Vector3 e) { setQ(math::Euler(e)); }, euler, duration,
          "Rotate");
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: {
      auto start = std::make_shared<Quaternion>(1, 0, 0, 0);
      const bool own = mode == RotateMode::LocalAxisAdd;
      // The relative flag is ignored here, as these modes add to the captured start anyway.
      return Custom(
          t, duration, "Rotate", [start, getQ](bool) { *start = getQ(); },
          [start, setQ, euler, own](float e, int k) {
            // Scales the angles before converting them, so whole turns survive. With 90 about y, k
            // = 1 and e = 0.5 the turn is 135.
            const Quaternion by = math::Euler(euler * (static_cast<float>(k) + e));
            // The order decides the axes: `by` on the right turns about the object's own axes, on
            // the left about those of the space getQ reads in.
            setQ(own ? *start * by : by * *start);
          });
    }
  }
  // Each case above returns, so only a value without a case gets here.
  throw std::invalid_argument("[Rotate] Unknown rotate mode.");
}
}  // namespace

Tween Tweens::Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, false);
}
Tween Tweens::LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, true);
}
// Takes the same route as RotateMode::Fast in world space, with the target already a quaternion.
Tween Tweens::RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  Ref<Transform> r(t);
  return Value<Quaternion>(
      t, [r] { return r->Rotation(); }, [r](Quaternion q) { r->SetRotation(q); }, to, duration, "Rotate");
}
Tween Tweens::LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  Ref<Transform> r(t);
  return Value<Quaternion>(
      t, [r] { return r->LocalRotation(); }, [r](Quaternion q) { r->SetLocalRotation(q); }, to, duration, "Rotate");
}

// ---- Scale ---------------------------------------------------------------------

Tween Tweens::Scale(Transform& t, const Vector3& to, float duration) {
  Ref<Transform> r(t);
  return Value<Vector3>(
      t, [r] { return r->LocalScale(); }, [r](Vector3 v) { r->SetLocalScale(v); }, to, duration, "Scale");
}
Tween Tweens::Scale(Transform& t, float uniform, float duration) { return Scale(t, Vector3(uniform), duration); }
Tween Tweens::ScaleX(Transform& t, float to, float d) {
  return LocalAxis(t, 0, to, d, &LocalScaleOf, &Transform::SetLocalScale, "Scale");
}
Tween Tweens::ScaleY(Transform& t, float to, float d) {
  return LocalAxis(t, 1, to, d, &LocalScaleOf, &Transform::SetLocalScale, "Scale");
}
Tween Tweens::ScaleZ(Transform& t, float to, float d) {
  return LocalAxis(t, 2, to, d, &LocalScaleOf, &Transform::SetLocalScale, "Scale");
}

// ---- Punch and shake ------------------------------------------------------------

Tween Tweens::PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::Position, punch, duration, vibrato, elasticity, "Punch");
}
Tween Tweens::PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity, "Punch");
}
// `punch` holds Euler angles here, as the offset goes through math::Euler.
Tween Tweens::PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return Punch(t, Channel::Rotation, punch, duration, vibrato, elasticity, "Punch");
}

Tween Tweens::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Shake(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut, "Shake");
}
// A single non-zero number makes all three axes shake alike; the vector form keeps an axis with
// strength 0 still.
Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
// `strength` holds Euler angles here, and `randomness` varies the direction in which the three
// angles swing, not the rotation itself.
Tween Tweens::ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Shake(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut, "Shake");
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Shake(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut, "Shake");
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// ---- Jump and path -------------------------------------------------------------

Tween Tweens::Jump(Transform& t, const Vector3& to, float jumpPower, int jumps, float duration) {
  if (jumps < 1) throw std::invalid_argument("[Jump] At least one jump is needed, not " + std::to_string(jumps) + ".");
  struct State {
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
  };
  auto st = std::make_shared<State>();
  Ref<Transform> r(t);
  return Custom(
      t, duration, "Jump",
      [st, r, to](bool relative) {
        // Read when the tween starts, so the jump leaves from wherever the object is by then, not
        // from where it was at creation.
        st->start = r->Position();
        st->end = relative ? st->start + to : to;
      },
      [st, r, jumpPower, jumps](float e, int k) {
        const Vector3 change = st->end - st->start;
        // k adds whole distances: k = 2 and e = 0.5 is 2.5 times the change. The plain end uses
        // st->end itself, without the rounding of start + (end - start).
        Vector3 p = (k == 0 && e == 1.f) ? st->end : st->start + change * (static_cast<float>(k) + e);
        const float u = e * static_cast<float>(jumps);
        // Position within the current hop: with 2 jumps, e = 0.25 gives u = 0.5 and f = 0.5, the
        // top of the first hop.
        const float f = u - std::floor(u);
        // 4f(1 - f) is a parabola, 0 at both ends of a hop and 1 in the middle, so jumpPower is
        // the peak height. Without the test an ease going past 1 would begin another hop.
        if (e < 1.f) p.y += jumpPower * 4 * f * (1 - f);
        r->SetPosition(p);
      });
}

Tween Tweens::Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
  if (waypoints.empty()) throw std::invalid_argument("[Path] A path needs at least one waypoint.");
  if (resolution < 1)
    throw std::invalid_argument("[Path] The resolution must be at least 1, not " + std::to_string(resolution) + ".");
  struct State {
    std::vector<Vector3> samples;
    std::vector<float> distance;  // along the path, per sample
  };
  auto st = std::make_shared<State>();
  Ref<Transform> r(t);
  return Custom(
      t, duration, "Path",
      [st, r, waypoints = std::move(waypoints), type, resolution](bool relative) {
        // The path is sampled when the tween starts, because its first point is the position at
        // that moment.
        const Vector3 start = r->Position();
        std::vector<Vector3> pts{start};
        // Relative waypoints are offsets from the start, not from the one before: from x = 10,
        // offsets 1 and 3 give 11 and 13.
        for (const Vector3& w : waypoints) pts.push_back(relative ? start + w : w);
        // A straight segment needs only its two ends, so `resolution` has no effect on linear
        // paths.
        const int steps = type == PathType::Linear ? 1 : resolution;
        st->samples = {pts.front()};
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          // The first and last segments lack an outer neighbour, so the path's own end point
          // stands in for it.
          const Vector3& p0 = pts[i == 0 ? 0 : i - 1];
          const Vector3& p3 = pts[std::min(i + 2, pts.size() - 1)];
          for (int s = 1; s <= steps; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(steps);
            // The last sample of a segment is the waypoint itself, so the path passes through it
            // without rounding.
            st->samples.push_back(s == steps                 ? pts[i + 1]
                                  : type == PathType::Linear ? glm::mix(pts[i], pts[i + 1], u)
                                                             : CatmullRom(p0, pts[i], pts[i + 1], p3, u));
          }
        }
        // Holds the running length up to each sample. It begins at 0 and never falls, which the
        // binary search below needs.
        st->distance.assign(st->samples.size(), 0.f);
        for (size_t i = 1; i < st->samples.size(); ++i)
          st->distance[i] = st->distance[i - 1] + glm::distance(st->samples[i - 1], st->samples[i]);
      },
      [st, r](float e, int) {
        const auto& d = st->distance;
        const float total = d.back();
        // A path without length, with all waypoints at the start, stops here too, so the search
        // below has a positive total.
        if (e <= 0.f || total <= 0.f) return r->SetPosition(st->samples.front());
        if (e >= 1.f) return r->SetPosition(st->samples.back());
        // Progress is measured in distance rather than in samples, so unevenly spaced waypoints do
        // not change the speed.
        const float at = e * total;
        // Finds the first sample beyond `at`. With distances 0, 3 and 4, e = 0.875 gives at = 3.5,
        // i = 2 and f = 0.5, halfway between samples 1 and 2. Since d[0] is 0 and `at` is not
        // negative, i is at least 1 and `lo` stays valid.
        const size_t i = static_cast<size_t>(std::upper_bound(d.begin(), d.end(), at) - d.begin());
        // If rounding brings `at` up to the total, the search finds nothing beyond it, and this
        // falls back to the last sample.
        const size_t hi = std::min(i, d.size() - 1);
        const size_t lo = hi - 1;
        const float seg = d[hi] - d[lo];
        const float f = seg > 0 ? (at - d[lo]) / seg : 0.f;
        r->SetPosition(glm::mix(st->samples[lo], st->samples[hi], f));
      });
}

}  // namespace eng
