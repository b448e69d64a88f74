#pragma once
// A UI image: a sprite drawn in the rectangle, tinted by the colour. Filled images draw only a
// part of the sprite (fillAmount) along a direction or around the centre.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class Material;

class Image : public Graphic, public ILayoutElement {
 public:
  ENG_CLONEABLE(Image)
  Image() = default;
  Image(const Image&) = default;

  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  // The sprite drawn (null: a plain rectangle of the colour).
  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite);
  // Looks the key up in the sprite registry (a placeholder when it has no art). Throws for an empty key.
  void SetSpriteKey(std::string_view key);
  // The key of the sprite shown, "" without one.
  std::string SpriteKey() const;
  // The art key the image was dressed from, kept whether or not the key had a picture (an image
  // left in its plain colour still names what it asked for); "" when it asked for none.
  const std::string& ArtKey() const { return artKey_; }
  void SetArtKey(std::string key) { artKey_ = std::move(key); }
  // Shown instead of the sprite while set (a selectable's sprite swap).
  const SpritePtr& OverrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(SpritePtr sprite);
  const SpritePtr& ActiveSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

  Type GetType() const { return type_; }
  void SetType(Type type);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // Clamped to [0, 1].
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Which edge or corner the fill starts from (0..3 depending on the method).
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

  // Sizes the rectangle to the sprite's size in canvas units (its pixels scaled by the
  // canvas's reference pixels per unit over the sprite's).
  void SetNativeSize() override;

  // Layout: the preferred size is the sprite's native size (0 without a sprite).
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0.f; }
  float PreferredWidth() const override { return NativeSize().x; }
  float FlexibleWidth() const override { return -1.f; }
  float MinHeight() const override { return 0.f; }
  float PreferredHeight() const override { return NativeSize().y; }
  float FlexibleHeight() const override { return -1.f; }
  int LayoutPriority() const override { return 0; }

  Vector2 NativeSize() const;

  // The material the image is drawn with (null: the default look). Shared by pointer: changes to
  // the material (its texture offset and tiling) show at once on every image that holds it.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material);

 private:
  SpritePtr sprite_;
  SpritePtr overrideSprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  std::shared_ptr<Material> material_;
  std::string artKey_;
};

}  // namespace eng
