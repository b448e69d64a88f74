#pragma once
// The built-in meshes: box, sphere, capsule, cylinder, plane and a die with pips, in the engine's
// usual sizes (a unit box and sphere, a capsule and cylinder 2 high and 1 across along Y, a 10 x 10
// plane facing +Y), and objects that show them.
//
// The die is a unit cube with its faces' pips as dark discs: 1 on +Y, 6 on -Y, 2 on -Z, 5 on +Z,
// 3 on +X and 4 on -X (opposite faces add up to 7); DieFaceDirection gives the same table.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <string>

namespace eng {

class GameObject;
class Transform;

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Die };

class Primitives {
 public:
  // The shared mesh of a primitive in its default size (made once).
  static MeshPtr Get(PrimitiveType type);

  // Meshes of other sizes. Sizes must be positive and finite and segment counts at least 3
  // (std::invalid_argument naming the value otherwise).
  static MeshPtr Box(const Vector3& size = Vector3(1.f));
  static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // `height` is the whole length, caps included; it must be at least twice the radius.
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
  static MeshPtr Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
  static MeshPtr Plane(float size = 10.f);
  static MeshPtr Die(float size = 1.f, const Color& body = Color::White(),
                     const Color& pips = Color(0.08f, 0.08f, 0.1f));

  // The outward direction of a die face in the die's own frame. Throws std::invalid_argument
  // outside 1..6.
  static Vector3 DieFaceDirection(int value);

  // A new object with a MeshFilter holding the primitive's mesh and a MeshRenderer with a
  // default material (no collider: add one when the object takes part in physics).
  static GameObject& CreateObject(PrimitiveType type, std::string name, Transform* parent = nullptr);
};

}  // namespace eng
