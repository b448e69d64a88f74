#pragma once
// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// Anchors (normalised points of the parent's rectangle) give the reference the rectangle hangs
// from; the pivot (a normalised point of the rectangle itself) is the point that the local
// position stands for. With both anchors at one point the rectangle keeps its size (sizeDelta)
// and its pivot sits at anchoredPosition from that point; with spread anchors the rectangle
// stretches with the parent and sizeDelta is what it adds to the spread.
//
// The rectangle (GetRect) is in the object's own local space, relative to the pivot. The parent
// of a rectangle that is not itself a RectTransform counts as a rectangle of size zero at its
// origin. anchoredPosition and sizeDelta are kept when the parent's rectangle changes; the local
// position follows.
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>

namespace eng {

class Camera;
class Canvas;

class RectTransform : public Transform {
 public:
  ENG_CLONEABLE(RectTransform)
  RectTransform() { isRect_ = true; }
  RectTransform(const RectTransform&) = default;

  // The transform as a rect transform, or null when it is a plain one.
  static RectTransform* Of(Transform* t) { return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr; }
  static const RectTransform* Of(const Transform* t) {
    return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
  }

  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // A new active UI object (a child of `parent`, or a root of the active scene) with a RectTransform.
  static RectTransform& Create(std::string name, Transform* parent = nullptr);

  // ---- Placement
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  Vector2 AnchoredPosition() const;
  Vector3 AnchoredPosition3D() const;
  // Lower-left and upper-right corners of the rectangle relative to the lower-left and upper-right anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;

  // Each setter keeps the other settings (a new pivot moves the rectangle around its anchored position).
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetAnchoredPosition3D(const Vector3& v);
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);
  // Makes the rectangle `size` long along the axis, keeping its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, `inset` from it, `size` long across it.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Anchors 0..1, sizeDelta 0, anchoredPosition 0: fills the parent.
  void Stretch();

  // ---- Geometry
  // The rectangle in local space (position = its lower-left corner relative to the pivot).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // Corners in local and world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> LocalCorners() const;
  std::array<Vector3, 4> WorldCorners() const;
  // The rectangle in the local space of its root canvas's rectangle (canvas units; the root
  // canvas's own pivot is the origin). Without a canvas: in the space of the topmost rectangle.
  Rect CanvasRect() const;
  // The screen-space bounds of the rectangle (pixels, origin at the lower left), seen through
  // its canvas's camera.
  Rect ScreenRect() const;
  // The nearest parent that is a RectTransform, or null.
  RectTransform* ParentRectTransform() const;
  // The nearest enabled canvas at or above this object, or null.
  Canvas* GetCanvas() const;

  // Applies pending changes of the parent's rectangle to this one and its descendants (the UI
  // system does this every frame for the trees that changed; geometry reads do it for the
  // rectangle they read).
  void SyncWithParent();

  void HierarchyChanged() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Changed() override;

 private:
  friend class UISystem;

  Rect ParentRectValue() const;
  Rect RectFor(const Rect& parentRect) const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  void WriteLocalXY(const Vector2& xy);
  template <class F>
  void Mutate(F&& change);
  // Re-lays this rectangle against `parentRect` (keeping its anchored position) and then its children.
  void SyncTree(const Rect& parentRect);
  void SyncChildren();
  void NotifyIfResized(const Vector2& size);
  // A rectangle whose parent changed, or a new one, is laid out again by the UI system's next
  // pass, with its descendants; its ancestors up to the topmost rectangle are marked as leading
  // to it and the topmost is queued. A change of anchors, pivot or size lays the rectangle's
  // children out at once, so it needs no mark.
  void MarkForSync();
  // The UI system's pass over a queued tree: lays out the marked rectangles (SyncTree) and walks
  // only the branches that lead to one.
  void SyncMarked(const Rect& parentRect);

  // Layout state of the incremental pass; a copy starts as a new rectangle does.
  struct SyncState {
    bool marked = true;       // this rectangle and its subtree are to be laid out again
    bool leadsToMark = false;  // a descendant is marked
    bool queued = false;       // this (topmost) rectangle is in the UI system's queue
    SyncState() = default;
    SyncState(const SyncState&) {}
    SyncState& operator=(const SyncState&) {
      marked = true;
      leadsToMark = queued = false;
      return *this;
    }
  };
  SyncState sync_;
  // Registration order in the UI system (0: not registered); the queued trees are laid out in
  // this order, as a pass over every registered rectangle would.
  unsigned long long registration_ = 0;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  Vector2 pivot_{0.5f, 0.5f};
  // The parent rectangle the local position was last laid out against.
  Rect basis_{};
  Vector2 lastLocal_{0.f, 0.f};
  Vector2 notifiedSize_{100.f, 100.f};
  bool writing_ = false;
};

}  // namespace eng
