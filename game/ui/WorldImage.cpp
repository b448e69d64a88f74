#include "game/ui/WorldImage.h"

#include "engine/camera/Camera.h"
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
  const int width = std::clamp(static_cast<int>(std::lround(seen.width)), 1, kMaxTextureSide);
  const int height = std::clamp(static_cast<int>(std::lround(seen.height)), 1, kMaxTextureSide);
  if (!renderTexture_)
    renderTexture_ = std::make_shared<eng::RenderTexture>(width, height, GetGameObject().Name() + "_Target");
  else if (renderTexture_->Width() != width || renderTexture_->Height() != height)
    renderTexture_->SetSize(width, height);
  if (camera->TargetTexture() != renderTexture_.get()) camera->SetTargetTexture(renderTexture_.get());
  if (Texture() != renderTexture_.get()) SetTexture(renderTexture_.get());
}

void WorldImage::DetachTarget() {
  if (!renderTexture_) return;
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

void WorldImage::LateUpdate() { SyncTarget(); }

void WorldImage::OnDestroy() { DetachTarget(); }
