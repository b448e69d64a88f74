#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace eng {

class Transform : public Component {
 public:
  ENG_CLONEABLE(Transform)
  Transform() = default;
  Transform(const Transform&) = default;

  // Local pose.
  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }

  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
  Vector3 LossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Matrix4 LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

  enum class Space { Self, World };
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

  // Hierarchy (delegates to the GameObject tree).
  Transform* Parent() const;
  // Re-parents; by default keeps the world pose. A null parent makes it a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform& Root() const;
  bool IsChildOf(const Transform& parent) const;
  // Finds a descendant by name or "a/b/c" path, including inactive ones. Null if none.
  Transform* Find(std::string_view path) const;

  // Bumped on every change of this transform's local pose (not of its parents).
  unsigned Version() const { return version_; }

  // Forgets the cached world matrix of this transform and its descendants (local changes do it
  // themselves).
  void InvalidateWorld();
  // Told by the object tree when this transform's parent changed or it was attached to its object.
  virtual void HierarchyChanged() { InvalidateWorld(); }

  // Whether this is a user-interface rect transform (asked every frame for every element, so
  // it is a flag rather than a type query).
  bool IsRect() const { return isRect_; }

 protected:
  virtual void Changed() {
    ++version_;
    InvalidateWorld();
  }
  bool isRect_ = false;

 private:
  // The local-to-world matrix, kept until the local pose of this transform or of an ancestor, or
  // the parent, changes. Invalid here means invalid in every descendant too (a matrix is only
  // computed after its parent's), so invalidation stops at a transform already invalid. A copy
  // starts invalid: its parent is another.
  struct WorldCache {
    Matrix4 matrix{1.f};
    bool valid = false;
    WorldCache() = default;
    WorldCache(const WorldCache&) {}
    WorldCache& operator=(const WorldCache&) {
      valid = false;
      return *this;
    }
  };
  const Matrix4& CachedWorld() const;

  mutable WorldCache world_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  unsigned version_ = 0;
};

}  // namespace eng
