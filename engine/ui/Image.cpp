/*
 * Stores what the image shows and marks the drawing dirty when it changes. Changing either sprite
 * marks the layout dirty as well, because the preferred size comes from the active sprite's native
 * size. Setters that compare first leave both marks alone when the value stays the same.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

void Image::SetSprite(SpritePtr sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetDrawDirty();
  SetLayoutDirty();
}

void Image::SetSpriteKey(std::string_view key) {
  if (key.empty())
    throw std::invalid_argument("Image::SetSpriteKey: the sprite key for \"" + GetGameObject().Name() + "\" is empty");
  SetSprite(SpriteRegistry::Get().Get(key));
}

std::string Image::SpriteKey() const { return sprite_ ? sprite_->name : std::string(); }

void Image::SetOverrideSprite(SpritePtr sprite) {
  if (sprite == overrideSprite_) return;
  overrideSprite_ = std::move(sprite);
  SetDrawDirty();
  SetLayoutDirty();
}

void Image::SetMaterial(std::shared_ptr<Material> material) {
  if (material == material_) return;
  material_ = std::move(material);
  SetDrawDirty();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetDrawDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  SetDrawDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN would pass through std::clamp and never equal the stored value, so any non-finite amount,
  // infinity included, becomes 0.
  const float v = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
  if (v == fillAmount_) return;
  fillAmount_ = v;
  SetDrawDirty();
}

void Image::SetFillOrigin(int origin) {
  // Checked without regard to the current fill method, so origin and method can be set in either
  // order.
  if (origin < 0 || origin > 3)
    throw std::invalid_argument("Image::SetFillOrigin: origin " + std::to_string(origin) + " is outside 0..3");
  fillOrigin_ = origin;
  SetDrawDirty();
}

void Image::SetFillClockwise(bool value) {
  fillClockwise_ = value;
  SetDrawDirty();
}

void Image::SetPreserveAspect(bool value) {
  preserveAspect_ = value;
  SetDrawDirty();
}

Vector2 Image::NativeSize() const {
  const SpritePtr& s = ActiveSprite();
  if (!s) return Vector2(0.f);
  const Canvas* canvas = GetCanvas();
  // A sprite of 100 x 50 at 50 pixels per unit with a reference of 100 measures 200 x 100. Without
  // a canvas the reference is 100.
  const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.f;
  return s->size * (reference / s->pixelsPerUnit);
}

void Image::SetNativeSize() {
  // Without a sprite the rectangle keeps its size instead of collapsing to zero.
  if (!ActiveSprite()) return;
  RectTransform& rt = GetRectTransform();
  const Vector2 size = NativeSize();
  // Bringing the anchors together makes the size delta the full size, not an addition to a
  // stretched span.
  rt.SetAnchorMax(rt.AnchorMin());
  rt.SetSizeDelta(size);
}

}  // namespace eng
