#pragma once
// A UI image that shows a small 3D scene: a set of world objects rendered by an object camera of
// its own into the image's rectangle (the image shows exactly that camera's viewport). The
// camera's culling mask gives the layers it shows. While the image is enabled and its camera is
// enabled, the camera draws into a render texture of the image's size on screen (kept in step
// every frame), which the image shows; a disabled camera shows nothing. The image takes no
// pointer hits unless it is made a raycast target.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

#include <memory>
#include <vector>

namespace eng {
class Camera;
}

class WorldImage : public eng::RawImage {
 public:
  ENG_CLONEABLE(WorldImage)
  WorldImage() { SetRaycastTarget(false); }
  // A copy has its own render texture, made when it is first drawn.
  WorldImage(const WorldImage& other)
      : eng::RawImage(other), objectCamera(other.objectCamera), worldObjects(other.worldObjects) {
    SetTexture(nullptr);
  }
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
  // The render texture the camera draws into, or null while the image or its camera is off.
  const eng::RenderTexture* RenderTexture() const { return renderTexture_.get(); }
  // Sizes the render texture to the image's rectangle on screen and gives it to the camera.
  void SyncTarget();
  // Points the object camera at the shown objects and turns it on: an orthographic view from the
  // front (looking along +z) that fits the bounds of their meshes, `margin` times, in the image's
  // shape, over a transparent background. Without a camera or a mesh among them: nothing.
  void FrameWorldObjects(float margin = 1.15f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void DetachTarget();

  std::shared_ptr<eng::RenderTexture> renderTexture_;
};
