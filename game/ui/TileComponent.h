#pragma once
// A scrolling tiled background: the image's texture offset moves diagonally at a constant speed
// in real time (so it also runs while the game is paused), computed from the total time so that
// it never drifts.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace eng {
class Image;
class Material;
}  // namespace eng

class TileComponent : public eng::Component {
 public:
  ENG_CLONEABLE(TileComponent)
  enum class MoveDir {
    LeftTop_To_RightBottom = 0,
    RightTop_To_LeftBottom = 1,
    LeftBottom_To_RightTop = 2,
    RightBottom_To_LeftTop = 3,
  };

  TileComponent() = default;
  TileComponent(const TileComponent& other);

  // The shader properties the scroll writes (those the UI image shader reads).
  static inline const std::string MainTexId = "_MainTex";
  static inline const std::string TilingId = "_Tiling";

  // Set on the asset.
  float moveSpeed = 0.1f;  // texture offset units per second
  MoveDir direction = MoveDir::LeftTop_To_RightBottom;
  eng::Vector2 tiling{1.f, 1.f};
  bool isPlaying = true;
  // The image's material, taken when the component first starts.
  std::shared_ptr<eng::Material> mat;

  bool IsPlaying() const { return isPlaying; }
  void SetIsPlaying(bool value) { isPlaying = value; }
  MoveDir Direction() const { return direction; }
  void SetDirection(MoveDir value) { direction = value; }
  void SetTiling(const eng::Vector2& newTiling);
  void ResetOffset();

  float CurrentTime() const { return currentTime; }
  const eng::Vector2& CurrentOffset() const { return currentOffset; }
  eng::Image* TargetImage() const { return targetImg.TryGet(); }

  // The offset after `seconds` at `speed` in a direction.
  static eng::Vector2 OffsetAt(MoveDir dir, float seconds, float speed);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void WriteTiling();

  eng::Ref<eng::Image> targetImg;
  float currentTime = 0.f;
  eng::Vector2 currentOffset{0.f, 0.f};
};
