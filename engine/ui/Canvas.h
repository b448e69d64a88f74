#pragma once
// A canvas: the root of a UI tree, or a nested part of one with its own draw order.
//
// Render modes: screen-space overlay (drawn over everything, in screen pixels; its rectangle is
// the screen divided by the scale factor, centred on the screen); screen-space camera (the same
// rectangle placed `planeDistance` in front of a camera, filling its view; without a camera it
// behaves as an overlay); world space (a rectangle placed like any object, seen through its
// camera or the main camera). A nested canvas takes the render mode and scale of its root;
// with override sorting it draws with its own sorting layer and order, otherwise with its
// parent canvas's.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <string>

namespace eng {

class Camera;
class GameObject;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
 public:
  ENG_CLONEABLE(Canvas)
  void RemapReferences(const ObjectRemap& remap) override;
  Canvas() = default;
  Canvas(const Canvas&) = default;

  // The nearest enabled canvas at or above an object, or null.
  static Canvas* Of(const GameObject& go);

  // Render mode of this canvas as set, and as drawn (the root's, for a nested canvas).
  CanvasRenderMode RenderMode() const { return renderMode_; }
  CanvasRenderMode EffectiveRenderMode() const;
  void SetRenderMode(CanvasRenderMode mode);
  // Camera of a screen-space-camera canvas, or of a world canvas (none: the main camera).
  Camera* WorldCamera() const { return worldCamera_.TryGet(); }
  void SetWorldCamera(Camera* camera);
  // Distance of a screen-space-camera canvas in front of its camera. Throws for a value <= 0.
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  // Sorting. An unknown layer name logs a warning and selects "Default".
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(const std::string& name);
  int SortingLayerID() const;
  void SetSortingLayerID(int id);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  // The canvas whose sorting this canvas draws with: itself when it is a root or overrides
  // sorting, else its parent canvas's.
  const Canvas& SortingCanvas() const;

  // Hierarchy.
  bool IsRootCanvas() const;
  Canvas& RootCanvas();
  const Canvas& RootCanvas() const;
  // The enabled canvas above this one, or null.
  Canvas* ParentCanvas() const;

  // Scale. The root's scale factor (set by a canvas scaler, or by hand on a root); a nested
  // canvas reads its root's. Throws for a value <= 0.
  float ScaleFactor() const;
  void SetScaleFactor(float factor);
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu);

  bool PixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool value) { pixelPerfect_ = value; }
  // Keeps vertex colours in gamma space (a drawing setting for particle canvases).
  bool VertexColorAlwaysGammaSpace() const { return vertexColorAlwaysGammaSpace_; }
  void SetVertexColorAlwaysGammaSpace(bool value) { vertexColorAlwaysGammaSpace_ = value; }

  // The camera through which screen points map onto this canvas: none for an overlay (or a
  // screen-space-camera canvas without a camera), the canvas camera, or for a world canvas its
  // camera or the main camera.
  Camera* EventCamera() const;
  // Pixel size of the area this root canvas covers: the screen, or its camera's pixel rectangle.
  Vector2 PixelSize() const;

  // Places a root canvas's rectangle for the screen, its scaler and its camera (the UI system
  // does this every frame).
  void UpdateRootRect();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.f;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.f;
  float referencePixelsPerUnit_ = 100.f;
  bool pixelPerfect_ = false;
  bool vertexColorAlwaysGammaSpace_ = false;
};

}  // namespace eng
