/*
 * Answers questions about a die's faces by scanning the list from front to back.
 */
#include "game/stage/FaceMap.h"

namespace Valtrune {

Face FaceMap::GetFace(int faceValue) const {
  for (const Face& f : faces)
    if (f.faceValue == faceValue) return f;
  return Face{};
}

std::vector<Face> FaceMap::GetFaces(int faceValue) const {
  std::vector<Face> out;
  for (const Face& f : faces)
    if (f.faceValue == faceValue) out.push_back(f);
  return out;
}

int FaceMap::FaceLookingUp(const eng::Matrix4& localToWorld) const {
  float best = -1.f;
  int result = -1;
  for (const Face& f : faces) {
    // With w at 0 the matrix's translation drops out, so where the die lies has no effect on which
    // face is up.
    const eng::Vector3 world = eng::Vector3(localToWorld * eng::Vector4(f.faceDirection, 0.f));
    const float up = world.y;  // the dot product with (0, 1, 0)
    if (up > best) {
      best = up;
      result = f.faceValue;
    }
  }
  return result;
}

}  // namespace Valtrune
