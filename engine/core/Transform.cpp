/*
 * Derives world-space poses from the stored local position, rotation and scale by walking up the
 * object tree, and reads or edits that tree through the GameObject. World setters convert their
 * argument into the parent's space and pass it to the local setters, whose Changed() drops the
 * cached matrices of this transform and its descendants. A matrix is rebuilt only when next asked
 * for, ancestors first.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

namespace eng {

Transform* Transform::Parent() const {
  GameObject* p = GetGameObject().Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::InvalidateWorld() {
  if (!world_.valid) return;
  world_.valid = false;
  if (!HasGameObject()) return;
  for (const auto& child : GetGameObject().Children()) child->GetTransform().InvalidateWorld();
}

const Matrix4& Transform::CachedWorld() const {
  if (world_.valid) return world_.matrix;
  // Scale applies first, then rotation, then translation. With scale 2, a quarter turn about Z and
  // position (5,0,0), the point (1,0,0) becomes (2,0,0), then (0,2,0), then (5,2,0).
  Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.f), localScale_);
  const Transform* p = HasGameObject() ? Parent() : nullptr;
  world_.matrix = p ? p->CachedWorld() * local : local;
  // Without a GameObject there is no parent to ask for, so the result is not kept and is rebuilt
  // on each call until the transform is attached.
  world_.valid = HasGameObject();
  return world_.matrix;
}

Matrix4 Transform::LocalToWorldMatrix() const { return CachedWorld(); }

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// Goes through the parent's matrix, so this transform's own matrix need not be built.
Vector3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? Vector3(p->CachedWorld() * Vector4(localPosition_, 1.f)) : localPosition_;
}

void Transform::SetPosition(const Vector3& pos) {
  const Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

Quaternion Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* p = Parent();
  SetLocalRotation(p ? glm::inverse(p->Rotation()) * q : q);
}

// Multiplies the scales per component and ignores rotation, so it is exact only while the axes
// line up. A child turned 90 degrees about Z under a parent scaled (2,1,1) reports (2,1,1), though
// its X axis runs along the parent's unscaled Y.
Vector3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& pt) const { return Vector3(LocalToWorldMatrix() * Vector4(pt, 1.f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& pt) const {
  return Vector3(WorldToLocalMatrix() * Vector4(pt, 1.f));
}

// The zero fourth component leaves out translation; scale still applies, unlike in
// TransformDirection.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.f)); }

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = math::Euler(eulerDegrees);
  // A rotation multiplied on the right turns about the object's own axes, one on the left about
  // the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = glm::angleAxis(degrees * math::kDeg2Rad, glm::normalize(axis));
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 dir = target - Position();
  // Normalizing a near-zero direction would give NaN or a meaningless rotation, so the current one
  // is kept.
  if (glm::length(dir) < 1e-6f) return;
  // Forward is +Z.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& go = GetGameObject();
  if (!worldPositionStays) {
    go.SetParentInternal(parent ? &parent->GetGameObject() : nullptr);
    return;
  }
  // The world pose must be read before the parent changes, because afterwards these calls compute
  // it through the new parent.
  const Vector3 pos = Position();
  const Quaternion rot = Rotation();
  const Vector3 scale = LossyScale();
  go.SetParentInternal(parent ? &parent->GetGameObject() : nullptr);
  SetPosition(pos);
  SetRotation(rot);
  const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.f);
  Vector3 local = scale;
  // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the parent's
  // scale is zero, the world value is stored undivided.
  for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.f ? scale[i] / parentScale[i] : scale[i];
  SetLocalScale(local);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().Children().size()); }

Transform& Transform::GetChild(int index) const {
  const auto& children = GetGameObject().Children();
  if (index < 0 || index >= static_cast<int>(children.size()))
    throw std::out_of_range("Child index " + std::to_string(index) + " is out of range for \"" +
                            GetGameObject().Name() + "\".");
  return children[static_cast<size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const { return GetGameObject().IndexInSiblings(); }

void Transform::SetSiblingIndex(int index) {
  GameObject& go = GetGameObject();
  auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
  const int current = go.IndexInSiblings();
  // An index outside the list lands at its nearest end.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  // The index is the final position, counted after the removal: moving A from 0 to 2 in A, B, C, D
  // gives B, C, A, D.
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
  GameObject& go = GetGameObject();
  const auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Transform& Transform::Root() const {
  GameObject* go = &GetGameObject();
  while (go->Parent()) go = go->Parent();
  return go->GetTransform();
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& parent) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == &parent) return true;
  return false;
}

// Each segment goes down one level, so a bare name matches direct children only, and an empty path
// returns this transform. The first child with a matching name is taken for good: if it lacks the
// next segment, a sibling of the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* current = &GetGameObject();
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const auto& child : current->Children())
      if (child->Name() == segment) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return &const_cast<GameObject*>(current)->GetTransform();
}

}  // namespace eng
