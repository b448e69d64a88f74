#include "game/ui/WorldImage.h"

#include "engine/camera/Camera.h"

void WorldImage::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(objectCamera);
  for (auto& object : worldObjects) remap.Remap(object);
}

eng::Camera* WorldImage::ObjectCamera() const { return objectCamera.TryGet(); }

int WorldImage::CullingMask() const {
  const eng::Camera* camera = objectCamera.TryGet();
  return camera ? camera->CullingMask() : 0;
}

std::vector<eng::GameObject*> WorldImage::WorldObjects() const {
  std::vector<eng::GameObject*> out;
  out.reserve(worldObjects.size());
  for (const auto& object : worldObjects) out.push_back(object.TryGet());
  return out;
}
