#pragma once
// Base of the UI elements that draw (images, texts): a colour, a tint that selectables and
// toggles apply on top of it, and whether pointer events can hit it.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

class Camera;
class Canvas;

class Graphic : public UIBehaviour {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c);
  // Multiplied with the colour when drawn; set by transitions (a button's colour tint, a
  // toggle's checkmark), so that the element's own colour stays as built.
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  void SetTintAlpha(float alpha) { tint_.a = alpha; }
  // Colour as drawn, before canvas-group alpha.
  Color DrawColor() const;

  // Whether pointer events can hit this element.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The nearest enabled canvas at or above this element.
  Canvas* GetCanvas() const;
  // The filters on this object and its parents allow a hit at the point: canvas groups block
  // unless they let raycasts through (up to one that ignores its parents), and every raycast
  // filter (a mask) accepts the point.
  bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

  // Sizes the rectangle to the element's natural size (an image's sprite); nothing by default.
  virtual void SetNativeSize() {}

  // Bumped on every change that alters what is drawn.
  unsigned DrawVersion() const { return drawVersion_; }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  void OnEnable() override;
  void OnDisable() override;

  // The element's natural size changed: its layout is marked for rebuild.
  void SetLayoutDirty();
  void SetDrawDirty() { ++drawVersion_; }

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  unsigned drawVersion_ = 0;
};

}  // namespace eng
