/*
 * Scrolls a content rectangle within a viewport by changing the content's anchored position.
 * Bounds are measured in the viewport's local space, and CalculateOffset turns them into the
 * correction that brings the content back to the edges. A drag records its start and then places
 * the content by the pointer's total travel. LateUpdate springs back, glides or clamps when no
 * drag is running, derives the velocity during one, and reports a changed position at most once
 * per frame; velocity_ and previousPosition_ carry the motion between frames.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace eng {
namespace {
// Critically damped approach of `target` taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The lower limit keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}
}  // namespace

RectTransform& ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.TryGet()) return *v;
  return GetRectTransform();
}

void ScrollRect::SetElasticity(float seconds) {
  if (!(seconds > 0.f) || !std::isfinite(seconds))
    throw std::invalid_argument("ScrollRect::SetElasticity: " + std::to_string(seconds) + " must be positive");
  elasticity_ = seconds;
}

void ScrollRect::SetDecelerationRate(float rate) {
  // The rate is the share of velocity left after one second, so it must lie in 0 to 1; a
  // non-finite value becomes 0, which stops the glide at once.
  decelerationRate_ = std::isfinite(rate) ? std::clamp(rate, 0.f, 1.f) : 0.f;
}

Rect ScrollRect::ViewBounds() const { return Viewport().GetRect(); }

Rect ScrollRect::ContentBounds() const {
  const RectTransform* content = content_.TryGet();
  if (!content) return {};
  RectTransform& view = Viewport();
  const auto world = content->WorldCorners();
  // WorldToLocalMatrix is read directly, so the viewport's pending layout has to be applied first.
  view.SyncWithParent();
  const Matrix4 toView = view.WorldToLocalMatrix();
  // The limits start inverted so that the first corner replaces all four. Taking all corners gives
  // the enclosing box even for content rotated against the viewport.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& w : world) {
    const Vector3 p(toView * Vector4(w, 1.f));
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  Vector2 min(x0, y0), max(x1, y1);
  // Content smaller than the viewport counts as the viewport's size, grown around its pivot.
  const Vector2 viewSize = ViewBounds().Size();
  const Vector2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a) {
    // With a view of 100 and content of 60, the excess is 40: a pivot of 0.5 adds 20 on both
    // sides, a pivot of 1 adds all 40 below the minimum.
    const float excess = viewSize[a] - (max[a] - min[a]);
    if (excess > 0.f) {
      min[a] -= excess * pivot[a];
      max[a] += excess * (1.f - pivot[a]);
    }
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  if (!content_) return 0.f;
  const Rect c = ContentBounds(), v = ViewBounds();
  const float cs = c.Size()[axis], vs = v.Size()[axis];
  const float cmin = c.Position()[axis], vmin = v.Position()[axis];
  // With nothing hidden the division below would be by about zero, so the result is only 0 or 1,
  // depending on the side the content is shifted to.
  if (cs <= vs + 1e-4f) return vmin > cmin + 1e-4f ? 1.f : 0.f;
  // Content from -200 to 100 in a view from 0 to 100 gives 200 / 200 = 1, the upper or right end;
  // equal minimums give 0.
  return (vmin - cmin) / (cs - vs);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* content = content_.TryGet();
  if (!content || !std::isfinite(value)) return;
  const Rect c = ContentBounds(), v = ViewBounds();
  const float hidden = c.Size()[axis] - v.Size()[axis];
  // The inverse of NormalizedOnAxis: with 200 hidden and the view starting at 0, a value of 0.5
  // puts the content's minimum at -100.
  const float targetMin = v.Position()[axis] - value * hidden;
  const float delta = targetMin - c.Position()[axis];
  if (std::fabs(delta) <= 1e-4f) return;
  Vector2 pos = content->AnchoredPosition();
  pos[axis] += delta;
  content->SetAnchoredPosition(pos);
  // Stops any glide, which would otherwise carry the content away from the position just set.
  velocity_[axis] = 0.f;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetNormalizedOnAxis(value.x, 0);
  SetNormalizedOnAxis(value.y, 1);
}

// The correction needed if the content were first moved by delta. With the view at 0 to 100 and
// content at 0 to 300, a delta of 20 leaves a gap of 20 at the minimum and gives -20. The small
// tolerances keep rounding noise from counting as a gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0.f);
  if (movementType_ == MovementType::Unrestricted || !content_) return offset;
  const Rect c = ContentBounds(), v = ViewBounds();
  const Vector2 min = c.Position() + delta, max = Vector2(c.XMax(), c.YMax()) + delta;
  if (horizontal_) {
    if (min.x > v.XMin() + 1e-3f)
      offset.x = v.XMin() - min.x;
    else if (max.x < v.XMax() - 1e-3f)
      offset.x = v.XMax() - max.x;
  }
  if (vertical_) {
    if (max.y < v.YMax() - 1e-3f)
      offset.y = v.YMax() - max.y;
    else if (min.y > v.YMin() + 1e-3f)
      offset.y = v.YMin() - min.y;
  }
  return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
  RectTransform* content = content_.TryGet();
  if (!content) return;
  const Vector2 current = content->AnchoredPosition();
  // An axis that may not scroll keeps its current value, whatever the caller computed.
  if (!horizontal_) anchored.x = current.x;
  if (!vertical_) anchored.y = current.y;
  if (anchored != current) content->SetAnchoredPosition(anchored);
}

bool ScrollRect::LocalPoint(const Vector2& screen, Vector2& local) const {
  // Measured in the viewport, not the content, so that moving the content does not shift the
  // pointer's own coordinates.
  const RectTransform& view = Viewport();
  const Canvas* canvas = view.GetCanvas();
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(view, screen,
                                                                  canvas ? canvas->EventCamera() : nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // A press halts content that is still gliding, even if no drag follows.
  velocity_ = Vector2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
  if (!LocalPoint(eventData.position, pointerStart_)) return;
  contentStart_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!LocalPoint(eventData.position, local)) return;
  // Worked out from the start of the drag, so corrections made in earlier events do not add up.
  Vector2 position = contentStart_ + (local - pointerStart_);
  // The bounds describe the content where it is now, so the move is passed relative to its present
  // position.
  const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
  if (movementType_ == MovementType::Clamped)
    position += offset;
  else if (movementType_ == MovementType::Elastic)
    position += offset * 0.5f;
  MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.TryGet();
  if (!content) return;
  const float dt = static_cast<float>(Engine::Get().UnscaledDeltaTime());
  const Vector2 offset = CalculateOffset(Vector2(0.f));
  // The dt test also protects the glide, since pow(0, 0) is 1 and a rate of 0 would not stop it.
  if (!dragging_ && dt > 0.f && (offset != Vector2(0.f) || velocity_ != Vector2(0.f))) {
    Vector2 pos = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType_ == MovementType::Elastic && offset[a] != 0.f) {
        float v = velocity_[a];
        // The target is the position at which the gap closes; the current velocity is fed in, so a
        // glide passes smoothly into the spring.
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity_, dt);
        velocity_[a] = std::fabs(v) < 1.f ? 0.f : v;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of
        // 0.01 s equal one of 0.02 s.
        velocity_[a] *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.f;
      }
    }
    if (movementType_ == MovementType::Clamped) pos += CalculateOffset(pos - content->AnchoredPosition());
    MoveContentTo(pos);
  }
  const Vector2 now = content->AnchoredPosition();
  if (dragging_ && inertia_ && dt > 0.f) {
    const Vector2 newVelocity = (now - previousPosition_) / dt;
    // Blends towards the newest speed to smooth out jitter: at dt 0.02 it moves 20% of the way,
    // from 0.1 s on all of it. A pointer held still lets the velocity fade before release.
    velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.f, dt * 10.f);
  }
  if (now != previousPosition_) {
    // Updated only after the velocity has used the old value, and before the listeners run, so
    // that one that throws is not called again for the same move.
    previousPosition_ = now;
    try {
      onValueChanged.Invoke(NormalizedPosition());
    } catch (const std::exception& e) {
      Log::Error("[ScrollRect] Value listener of \"{}\" failed: {}", GetGameObject().Name(), e.what());
    }
  }
}

void ScrollRect::OnEnable() {
  // Starts from the present position, so a move made while disabled is neither reported nor taken
  // for speed.
  if (RectTransform* content = content_.TryGet()) previousPosition_ = content->AnchoredPosition();
}

void ScrollRect::OnDisable() {
  // Without this, a drag cut off by disabling would still count as running once the object is
  // enabled again.
  dragging_ = false;
  velocity_ = Vector2(0.f);
}

}  // namespace eng

namespace eng {
// Hands both stored references to the remap, so that they can be redirected together.
void ScrollRect::RemapReferences(const ObjectRemap& remap) {
  remap.Remap(content_);
  remap.Remap(viewport_);
}
}  // namespace eng
