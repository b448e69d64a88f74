#pragma once
// The enabled cameras of one engine, in order of enabling (a per-engine service).
#include "engine/core/Object.h"

#include <vector>

namespace eng {

class Camera;
class Engine;

class CameraRegistry {
 public:
  explicit CameraRegistry(Engine&) {}

  void Add(Camera& camera);
  void Remove(const Camera& camera);
  // Live cameras, in order of enabling.
  std::vector<Camera*> Cameras();

 private:
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace eng
