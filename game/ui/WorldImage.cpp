/*
 * Ties an object camera, a render texture and the image together. SyncTarget creates, resizes and
 * assigns the texture; it runs on enable, on every LateUpdate and after framing, and turns to
 * DetachTarget when the image or camera is off. DetachTarget unlinks both sides before it drops
 * the texture, because camera and image are given only a raw pointer to it.
 */
#include "game/ui/WorldImage.h"

#include "engine/camera/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// The largest side of a render texture, in pixels.
constexpr int kMaxTextureSide = 2048;
}  // namespace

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
  // Destroyed objects keep their place as null, so indexes match worldObjects and callers must
  // check each entry.
  for (const auto& object : worldObjects) out.push_back(object.TryGet());
  return out;
}

void WorldImage::SyncTarget() {
  eng::Camera* camera = objectCamera.TryGet();
  if (!camera || !camera->Enabled() || !IsActiveAndEnabled()) {
    DetachTarget();
    return;
  }
  const auto* rect = dynamic_cast<const eng::RectTransform*>(&GetTransform());
  const eng::Rect seen = rect ? rect->ScreenRect() : eng::Rect(0, 0, 1, 1);
  // Rounds to whole pixels and keeps each side in 1..2048: 0.3 becomes 1 and 3000 becomes 2048.
  const int width = std::clamp(static_cast<int>(std::lround(seen.width)), 1, kMaxTextureSide);
  const int height = std::clamp(static_cast<int>(std::lround(seen.height)), 1, kMaxTextureSide);
  if (!renderTexture_)
    renderTexture_ = std::make_shared<eng::RenderTexture>(width, height, GetGameObject().Name() + "_Target");
  else if (renderTexture_->Width() != width || renderTexture_->Height() != height)
    renderTexture_->SetSize(width, height);
  // Both assignments are skipped when already in place, since this runs every frame.
  if (camera->TargetTexture() != renderTexture_.get()) camera->SetTargetTexture(renderTexture_.get());
  if (Texture() != renderTexture_.get()) SetTexture(renderTexture_.get());
}

void WorldImage::FrameWorldObjects(float margin) {
  eng::Camera* camera = objectCamera.TryGet();
  if (!camera) return;
  bool any = false;
  eng::Vector3 low(0.f), high(0.f);
  for (const auto& ref : worldObjects) {
    const eng::GameObject* root = ref.TryGet();
    if (!root) continue;
    for (const eng::MeshRenderer* renderer : root->GetComponentsInChildren<eng::MeshRenderer>(false)) {
      const auto* filter = renderer->GetGameObject().GetComponent<eng::MeshFilter>();
      if (!filter || !filter->GetMesh()) continue;
      const eng::Bounds& b = filter->GetMesh()->GetBounds();
      const eng::Matrix4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
      // The bits of the corner number pick the signs of x, y and z: corner 5 is +x, -y, +z. All
      // eight are transformed because a rotated box can have any of them as an extreme in world
      // space.
      for (int corner = 0; corner < 8; ++corner) {
        const eng::Vector3 local =
            b.center + eng::Vector3(corner & 1 ? b.extents.x : -b.extents.x, corner & 2 ? b.extents.y : -b.extents.y,
                                    corner & 4 ? b.extents.z : -b.extents.z);
        const eng::Vector3 p(toWorld * eng::Vector4(local, 1.f));
        // The first point replaces the zero start values; otherwise the world origin would always
        // be counted in the bounds.
        low = any ? glm::min(low, p) : p;
        high = any ? glm::max(high, p) : p;
        any = true;
      }
    }
  }
  if (!any) return;
  const auto* rect = dynamic_cast<const eng::RectTransform*>(&GetTransform());
  const eng::Rect r = rect ? rect->GetRect() : eng::Rect(0, 0, 1, 1);
  const float aspect = r.height > 0.f ? r.width / r.height : 1.f;
  const eng::Vector3 center = (low + high) * 0.5f, size = high - low;
  camera->SetOrthographic(true);
  // The orthographic size is half the view height, so half the width is divided by the aspect to
  // compare with it. A 4 by 2 scene in a square image gives max(1, 2) = 2, times 1.15 = 2.3.
  camera->SetOrthographicSize(std::max({size.y * 0.5f, size.x * 0.5f / std::max(aspect, 1e-3f), 0.01f}) * margin);
  camera->SetClearFlags(eng::CameraClearFlags::Depth);
  camera->SetNearClipPlane(0.01f);
  camera->SetFarClipPlane(size.z + 20.f);
  // Places the camera 10 units before the nearest face. With a depth of 4 it stands 12 from the
  // centre, the scene spans 10 to 14, and the far plane at 24 leaves 10 behind it.
  camera->GetTransform().SetPosition(center - eng::Vector3(0.f, 0.f, size.z * 0.5f + 10.f));
  camera->GetTransform().SetRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  camera->SetEnabled(true);
  SyncTarget();
}

void WorldImage::DetachTarget() {
  if (!renderTexture_) return;
  // The camera is cleared only if it still draws into this texture; a target set by someone else
  // is left alone.
  if (eng::Camera* camera = objectCamera.TryGet(); camera && camera->TargetTexture() == renderTexture_.get())
    camera->SetTargetTexture(nullptr);
  SetTexture(nullptr);
  renderTexture_.reset();
}

void WorldImage::OnEnable() {
  eng::RawImage::OnEnable();
  SyncTarget();
}

void WorldImage::OnDisable() {
  DetachTarget();
  eng::RawImage::OnDisable();
}

// Polling also picks up a camera switched on or off elsewhere, which sends this image no event.
void WorldImage::LateUpdate() { SyncTarget(); }

void WorldImage::OnDestroy() { DetachTarget(); }
