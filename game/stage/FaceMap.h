#pragma once
// The faces of a die. Several faces may carry the same value; the order of the list decides ties.
#include "engine/core/Math.h"
#include "game/stage/Face.h"

#include <vector>

namespace Valtrune {

class FaceMap {
 public:
  std::vector<Face> faces;

  const std::vector<Face>& Faces() const { return faces; }
  void AddFace(const Face& face) { faces.push_back(face); }
  // The first face with the value; a face of value 0 and zero direction when none carries it.
  Face GetFace(int faceValue) const;
  // Every face with the value, in list order.
  std::vector<Face> GetFaces(int faceValue) const;
  eng::Vector3 GetFaceDirection(int faceValue) const { return GetFace(faceValue).faceDirection; }
  // The value of the face whose direction, turned by the object-to-world matrix, points most
  // upwards (the first of equal faces); -1 for an empty map.
  int FaceLookingUp(const eng::Matrix4& localToWorld) const;
};

}  // namespace Valtrune
