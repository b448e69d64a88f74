#pragma once
// Sets the scale factor of the root canvas on its object from the screen size.
//
// Constant pixel size: a fixed factor. Scale with screen size: the canvas keeps a reference
// resolution; MatchWidthOrHeight blends (in log space) between fitting the width (0) and the
// height (1), Expand fits the whole reference area on screen, Shrink fills the screen with it.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public UIBehaviour {
 public:
  ENG_CLONEABLE(CanvasScaler)
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  CanvasScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(CanvasScaleMode mode);
  // Factor of the constant-pixel-size mode. Throws for a value <= 0.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  // Throws for a resolution that is not positive in both dimensions.
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& resolution);
  ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  // 0 fits the width, 1 the height; clamped to [0, 1].
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu);

  // The scale factor for a canvas covering `pixels`.
  float ComputeScaleFactor(const Vector2& pixels) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  CanvasScaleMode mode_ = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.f;
  Vector2 referenceResolution_{800.f, 600.f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.f;
  float referencePixelsPerUnit_ = 100.f;
};

}  // namespace eng
