/*
 * Keeps a rectangle placed relative to its parent's rectangle while the base transform stores a
 * plain local position. The anchored position is not stored: it is the local position minus a
 * reference point computed from basis_, the parent rectangle last synced with. When the parent's
 * rectangle changes, syncing moves the local position so that the anchored one stays the same.
 * Setters sync the ancestors first and the children afterwards, while hierarchy changes are only
 * marked and queued with the UI system. A new size is reported to the object's behaviours and
 * marks the layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace eng {

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
  GameObject& go = GameObject::Create(std::move(name), parent);
  go.SetLayer(parent ? parent->GetGameObject().Layer() : Layers::kUI);
  return go.AddComponent<RectTransform>();
}

// ---- Parent and rectangle ---------------------------------------------------

RectTransform* RectTransform::ParentRectTransform() const { return Of(Parent()); }

Rect RectTransform::ParentRectValue() const {
  const RectTransform* p = ParentRectTransform();
  return p ? p->GetRect() : Rect{};
}

Rect RectTransform::RectFor(const Rect& parentRect) const {
  // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 120. The
  // origin is the pivot, so a pivot of 0.5 puts the left edge at -60.
  const Vector2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 pos = -pivot_ * size;
  return {pos.x, pos.y, size.x, size.y};
}

Rect RectTransform::GetRect() const { return RectFor(ParentRectValue()); }

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // The point between the anchors at the pivot's fraction, in the parent's space; an anchored
  // position of zero puts the pivot there.
  return parentRect.Position() + parentRect.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Canvas* RectTransform::GetCanvas() const { return Canvas::Of(GetGameObject()); }

// ---- Anchored position ------------------------------------------------------

Vector2 RectTransform::AnchoredPosition() const { return Vector2(LocalPosition()) - AnchorReference(basis_); }

Vector3 RectTransform::AnchoredPosition3D() const {
  const Vector2 a = AnchoredPosition();
  return {a.x, a.y, LocalPosition().z};
}

// The offsets run from the anchor corners to the matching corners of the rectangle; the parent's
// size cancels out, leaving only the size delta.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vector2(1.f) - pivot_); }

void RectTransform::WriteLocalXY(const Vector2& xy) {
  // The flag keeps Changed from taking this write for a move from outside, which would replace
  // basis_.
  writing_ = true;
  SetLocalPosition({xy.x, xy.y, LocalPosition().z});
  writing_ = false;
  lastLocal_ = xy;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  SyncWithParent();
  WriteLocalXY(AnchorReference(basis_) + v);
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  SyncWithParent();
  const Vector2 xy = AnchorReference(basis_) + Vector2(v);
  writing_ = true;
  SetLocalPosition({xy.x, xy.y, v.z});
  writing_ = false;
  lastLocal_ = xy;
}

void RectTransform::Changed() {
  Transform::Changed();
  if (writing_) return;
  // The local position was written from outside (a move in world or local space): it now
  // defines the anchored position against the current parent.
  const Vector2 xy(LocalPosition());
  // Changes of rotation, scale or z leave xy alone. basis_ must then stay as it is, or a parent
  // resize not yet synced would be absorbed into the anchored position.
  if (xy != lastLocal_) {
    lastLocal_ = xy;
    basis_ = ParentRectValue();
  }
}

// ---- Changes of the rectangle -----------------------------------------------

template <class F>
void RectTransform::Mutate(F&& change) {
  // The anchored position is read after syncing but before the change, because new anchors or a
  // new pivot shift the reference point. The change may edit it too; it is then written back
  // against the new reference, and children follow before anyone is notified.
  SyncWithParent();
  Vector2 anchored = AnchoredPosition();
  change(anchored);
  WriteLocalXY(AnchorReference(basis_) + anchored);
  SyncChildren();
  NotifyIfResized(GetRect().Size());
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  Mutate([&](Vector2&) { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  Mutate([&](Vector2&) { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  Mutate([&](Vector2&) {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(const Vector2& v) {
  Mutate([&](Vector2&) { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  Mutate([&](Vector2&) { sizeDelta_ = v; });
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  Mutate([&](Vector2& anchored) {
    // Moves the lower-left corner and keeps the upper-right one. With size delta 100, pivot 0.5
    // and anchored 0, going from -50 to -30 gives size delta 80 and anchored 10, so the far offset
    // is still 50.
    const Vector2 offset = v - (anchored - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchored += offset * (Vector2(1.f) - pivot_);
  });
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Mutate([&](Vector2& anchored) {
    const Vector2 offset = v - (anchored + sizeDelta_ * (Vector2(1.f) - pivot_));
    sizeDelta_ += offset;
    anchored += offset * pivot_;
  });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 parentSize = ParentRectValue().Size();
  // The anchors already supply part of the size: for 150 in a parent 200 wide with an anchor span
  // of 0.5, the size delta is 50.
  Mutate([&](Vector2&) { sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  Mutate([&](Vector2& anchored) {
    anchorMin_[i] = anchorMax_[i] = fromEnd ? 1.f : 0.f;
    sizeDelta_[i] = size;
    // Measured from the chosen edge to the pivot: an inset of 10 and a size of 100 with pivot 0.5
    // give 60 from the left edge, or -60 from the right. The other axis is untouched.
    anchored[i] = fromEnd ? -inset - size * (1.f - pivot_[i]) : inset + size * pivot_[i];
  });
}

void RectTransform::Stretch() {
  Mutate([&](Vector2& anchored) {
    anchorMin_ = Vector2(0.f);
    anchorMax_ = Vector2(1.f);
    sizeDelta_ = Vector2(0.f);
    anchored = Vector2(0.f);
  });
}

// ---- Keeping local positions in step with parents ---------------------------

void RectTransform::SyncWithParent() {
  // Works from the topmost rectangle down, since each rectangle's size depends on the one above
  // it.
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->ParentRectTransform()) chain.push_back(r);
  Rect parentRect{};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform& r = **it;
    if (!(parentRect == r.basis_)) {
      // Must be read against the old basis_ before that is replaced; afterwards the same local
      // position would give another value.
      const Vector2 anchored = r.AnchoredPosition();
      r.basis_ = parentRect;
      r.WriteLocalXY(r.AnchorReference(parentRect) + anchored);
    }
    parentRect = r.RectFor(parentRect);
  }
}

void RectTransform::SyncTree(const Rect& parentRect) {
  sync_.marked = sync_.leadsToMark = false;
  if (!(parentRect == basis_)) {
    const Vector2 anchored = AnchoredPosition();
    basis_ = parentRect;
    WriteLocalXY(AnchorReference(parentRect) + anchored);
  }
  const Rect mine = RectFor(parentRect);
  const auto& children = GetGameObject().Children();
  // Handlers run deeper in the recursion may change the child list, so the loop goes by index and
  // reads the size on each turn.
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* child = Of(&children[i]->GetTransform())) child->SyncTree(mine);
  NotifyIfResized(mine.Size());
}

void RectTransform::HierarchyChanged() {
  Transform::HierarchyChanged();
  MarkForSync();
}

void RectTransform::MarkForSync() {
  // Leaves a trail of flags from the topmost rectangle to this one, so that SyncMarked can find it
  // without visiting unmarked branches. The trail is laid even when the top is already queued, as
  // this branch may be new to it.
  sync_.marked = true;
  RectTransform* top = this;
  while (RectTransform* p = top->ParentRectTransform()) {
    p->sync_.leadsToMark = true;
    top = p;
  }
  // One queue entry per topmost rectangle covers all marks below it.
  if (top->sync_.queued) return;
  if (UISystem* ui = UISystem::TryGet()) {
    top->sync_.queued = true;
    ui->QueueSync(*top);
  }
}

void RectTransform::SyncMarked(const Rect& parentRect) {
  if (sync_.marked) {
    // Covers the whole subtree and clears the marks within it.
    SyncTree(parentRect);
    return;
  }
  if (!sync_.leadsToMark) return;
  // Cleared before going down, so that a mark set by a handler during the walk is not wiped out.
  sync_.leadsToMark = false;
  const Rect mine = RectFor(parentRect);
  const auto& children = GetGameObject().Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* child = Of(&children[i]->GetTransform())) child->SyncMarked(mine);
}

void RectTransform::SyncChildren() {
  const Rect mine = GetRect();
  const auto& children = GetGameObject().Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* child = Of(&children[i]->GetTransform())) child->SyncTree(mine);
}

void RectTransform::NotifyIfResized(const Vector2& size) {
  if (size == notifiedSize_) return;
  // Stored before the handlers run, so that a handler causing another check at the same size does
  // not start a second round.
  notifiedSize_ = size;
  GameObject& go = GetGameObject();
  for (UIBehaviour* b : go.GetComponents<UIBehaviour>()) {
    if (!b->IsActiveAndEnabled()) continue;
    // A behaviour that throws a standard exception is logged; the others are still told and the
    // layout is still marked.
    try {
      b->OnRectTransformDimensionsChange();
    } catch (const std::exception& e) {
      Log::Error("[{}] OnRectTransformDimensionsChange of \"{}\": {}", b->TypeName(), go.Name(), e.what());
    }
  }
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

// ---- Corners ----------------------------------------------------------------

std::array<Vector3, 4> RectTransform::LocalCorners() const {
  const Rect r = GetRect();
  // Clockwise from the lower-left corner, with y pointing up.
  return {Vector3(r.XMin(), r.YMin(), 0.f), Vector3(r.XMin(), r.YMax(), 0.f), Vector3(r.XMax(), r.YMax(), 0.f),
          Vector3(r.XMax(), r.YMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  // The matrix is built from local positions, which may lag behind a resized ancestor until
  // synced.
  const_cast<RectTransform*>(this)->SyncWithParent();
  const Matrix4 m = LocalToWorldMatrix();
  auto corners = LocalCorners();
  for (auto& c : corners) c = Vector3(m * Vector4(c, 1.f));
  return corners;
}

namespace {
Rect Bounds(const std::array<Vector2, 4>& points) {
  // Starts inside out, so the first point replaces all four limits.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  RectTransform* root = nullptr;
  if (Canvas* canvas = GetCanvas()) root = &canvas->RootCanvas().GetRectTransform();
  if (!root) {
    // Without a canvas, the topmost rectangle of the chain gives the space to measure in.
    root = const_cast<RectTransform*>(this);
    while (RectTransform* p = root->ParentRectTransform()) root = p;
  }
  const auto world = WorldCorners();
  root->SyncWithParent();
  const Matrix4 toRoot = root->WorldToLocalMatrix();
  std::array<Vector2, 4> pts;
  for (size_t i = 0; i < 4; ++i) pts[i] = Vector2(toRoot * Vector4(world[i], 1.f));
  // Upright bounds: a square of side 100 turned by 45 degrees comes out about 141 wide.
  return Bounds(pts);
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetCanvas();
  // Stays null without a canvas or an event camera, and is passed on as such.
  const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
  const auto world = WorldCorners();
  std::array<Vector2, 4> pts;
  for (size_t i = 0; i < 4; ++i) pts[i] = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
  return Bounds(pts);
}

// ---- Lifetime ---------------------------------------------------------------

void RectTransform::Awake() {
  // The starting size counts as already notified and the starting position as already seen, so
  // only later changes cause a reaction.
  notifiedSize_ = GetRect().Size();
  lastLocal_ = Vector2(LocalPosition());
  UISystem::Get().AddRectTransform(*this);
}

void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnDestroy() {
  // Unlike Awake, this accepts that the UI system is already gone.
  if (UISystem* ui = UISystem::TryGet()) ui->RemoveRectTransform(*this);
}

}  // namespace eng
