/*
 * Copies vectors, quaternions and position-rotation pairs between the two libraries' types,
 * component by component.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's.
#include "engine/core/Math.h"
#include "engine/physics/Bullet.h"

namespace eng::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The engine's quaternion takes w first, while Bullet's takes it last.
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace eng::detail
