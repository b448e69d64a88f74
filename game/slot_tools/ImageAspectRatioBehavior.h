#pragma once
// Picks an image's uniform scale, local position and (with updateSprites) sprite from the screen's
// aspect ratio (width / height) by its table: between the two rows around the ratio, linearly, and
// beyond the table's ends from its two outer rows (not clamped); the sprite is that of the nearer
// row. A one-row table gives that row at any ratio. It applies when enabled and again whenever its
// table, its sprite option or the screen size changes (checked every frame).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot_tools/RatioToImage.h"

#include <optional>
#include <vector>

namespace Kestrom {

class ImageAspectRatioBehavior : public eng::Component {
 public:
  std::vector<RatioToImage> ratios;
  bool updateSprites = false;
  float currRatio = 0;
  int width = 0, height = 0;
  eng::Ref<eng::Image> image;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  // The table as last applied: one entry per table row.
  std::vector<std::optional<RatioToImage>> ratiosOld;
  bool updateSpritesOld = false;
  bool dirty = false;
  std::optional<RatioToImage> p, n, c;

  void CheckRatio();
  void SetByRatio();
  void SetSprite(const eng::SpritePtr& sprite);
  static std::optional<RatioToImage> RLerp(float ratio, const std::optional<RatioToImage>& r1,
                                           const std::optional<RatioToImage>& r2);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void CheckAndApply();
};

}  // namespace Kestrom
