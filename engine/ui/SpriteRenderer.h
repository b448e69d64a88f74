#pragma once
// Draws a sprite in a 3D scene, on a sorting layer and order like canvases: the sprite's size in
// world units (pixels / pixels per unit) times the object's scale, placed by its pivot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <string_view>

namespace eng {

class SpriteRenderer : public Component {
 public:
  ENG_CLONEABLE(SpriteRenderer)
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  // Looks the key up in the sprite registry (a placeholder when it has no art). Throws for an empty key.
  void SetSpriteKey(std::string_view key);
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }

  // An unknown layer name logs a warning and selects "Default".
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(const std::string& name);
  int SortingLayerID() const;
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Size in world units, with the object's scale; zero without a sprite.
  Vector2 WorldSize() const;

 private:
  SpritePtr sprite_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace eng
