/*
 * Scrolls a texture by writing an offset to the image's material while playing. Start finds the
 * image and its material and disables the component if either is missing; Update adds unscaled
 * frame time to a running total and has OffsetAt turn that total into an offset.
 */
#include "game/ui/TileComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

TileComponent::TileComponent(const TileComponent& other)
    : eng::Component(other),
      moveSpeed(other.moveSpeed),
      direction(other.direction),
      tiling(other.tiling),
      isPlaying(other.isPlaying),
      mat(other.mat) {}

// For example, 2 seconds at speed 0.1 give v = 0.2, so LeftTop_To_RightBottom returns (-0.2, 0.2).
eng::Vector2 TileComponent::OffsetAt(MoveDir dir, float seconds, float speed) {
  const float v = seconds * speed;
  switch (dir) {
    case MoveDir::LeftTop_To_RightBottom:
      return {-v, v};
    case MoveDir::RightTop_To_LeftBottom:
      return {v, v};
    case MoveDir::LeftBottom_To_RightTop:
      return {-v, -v};
    case MoveDir::RightBottom_To_LeftTop:
      return {v, -v};
  }
  return {0.f, 0.f};
}

void TileComponent::Start() {
  targetImg = GetComponent<eng::Image>();
  if (!targetImg) {
    eng::Log::Error("[TileComponent] Image component not found on " + GetGameObject().Name());
    SetEnabled(false);
    return;
  }
  mat = targetImg->GetMaterial();
  if (!mat) {
    eng::Log::Error("[TileComponent] Material is null on " + GetGameObject().Name());
    SetEnabled(false);
    return;
  }
  mat->SetTextureOffset(MainTexId, {0.f, 0.f});
  WriteTiling();
}

void TileComponent::Update() {
  // Time stands still while isPlaying is false, so scrolling resumes from the same offset.
  if (!isPlaying || !targetImg || !mat) return;
  currentTime += static_cast<float>(eng::Engine::Get().UnscaledDeltaTime());
  currentOffset = OffsetAt(direction, currentTime, moveSpeed);
  mat->SetTextureOffset(MainTexId, currentOffset);
}

void TileComponent::SetTiling(const eng::Vector2& newTiling) {
  tiling = newTiling;
  // Before Start there may be no material; the stored value is then written by Start.
  if (mat) WriteTiling();
}

void TileComponent::ResetOffset() {
  currentTime = 0.f;
  currentOffset = {0.f, 0.f};
  if (mat) mat->SetTextureOffset(MainTexId, currentOffset);
}

void TileComponent::OnDestroy() {
  if (!mat) return;
  // The material is shared and may outlive this component, so it gets neutral values back.
  mat->SetTextureOffset(MainTexId, {0.f, 0.f});
  mat->SetVector(TilingId, {1.f, 1.f, 0.f, 0.f});
  mat.reset();
}

void TileComponent::WriteTiling() { mat->SetVector(TilingId, {tiling.x, tiling.y, 0.f, 0.f}); }
