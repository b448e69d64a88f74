#pragma once
// A UI image that shows a small 3D scene: a set of world objects rendered by an object camera of
// its own into the image's rectangle (the image shows exactly that camera's viewport). The
// camera's culling mask gives the layers it shows.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace eng {
class Camera;
}

class WorldImage : public eng::UIBehaviour {
 public:
  ENG_CLONEABLE(WorldImage)
  WorldImage() = default;
  WorldImage(const WorldImage&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset.
  eng::Ref<eng::Camera> objectCamera;
  std::vector<eng::Ref<eng::GameObject>> worldObjects;

  // The object camera, or null.
  eng::Camera* ObjectCamera() const;
  // The layers the object camera renders (none without a camera).
  int CullingMask() const;
  // The roots of the shown objects (destroyed ones read as null).
  std::vector<eng::GameObject*> WorldObjects() const;
};
