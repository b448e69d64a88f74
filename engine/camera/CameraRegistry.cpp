/*
 * Holds enabled cameras by reference without duplicates, and drops entries whose camera is gone
 * when a camera is removed or the list is read.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"

#include <algorithm>

namespace eng {

void CameraRegistry::Add(Camera& camera) {
  Ref<Camera> ref(camera);
  if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

void CameraRegistry::Remove(const Camera& camera) {
  std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r.TryGet() == &camera; });
}

// Purging first means that no null pointer gets into the returned copy.
std::vector<Camera*> CameraRegistry::Cameras() {
  std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
  std::vector<Camera*> out;
  out.reserve(cameras_.size());
  for (const auto& r : cameras_) out.push_back(r.TryGet());
  return out;
}

}  // namespace eng
