/*
 * Turns scaling settings into a scale factor and pushes changes on to the Canvas of the same
 * object. Each setter stores its value and then calls Apply, which passes on the reference pixels
 * per unit and has an enabled canvas update its root rect. ComputeScaleFactor changes nothing: it
 * derives the factor from the stored settings and the given pixel size.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

void CanvasScaler::SetUiScaleMode(CanvasScaleMode mode) {
  mode_ = mode;
  Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
  // The negated comparison also refuses NaN, which compares false with everything; isfinite
  // refuses infinity. Throwing before the assignment keeps the old factor.
  if (!(factor > 0.f) || !std::isfinite(factor))
    throw std::invalid_argument("CanvasScaler::SetScaleFactor: factor " + std::to_string(factor) + " must be positive");
  scaleFactor_ = factor;
  Apply();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  if (!(resolution.x > 0.f && resolution.y > 0.f) || !std::isfinite(resolution.x) || !std::isfinite(resolution.y))
    throw std::invalid_argument("CanvasScaler::SetReferenceResolution: " + std::to_string(resolution.x) + " x " +
                                std::to_string(resolution.y) + " must be positive");
  referenceResolution_ = resolution;
  Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  matchMode_ = mode;
  Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  // std::clamp would let NaN through, so a value that is not finite becomes 0, fitting the width.
  match_ = std::isfinite(match) ? std::clamp(match, 0.f, 1.f) : 0.f;
  Apply();
}

void CanvasScaler::SetReferencePixelsPerUnit(float ppu) {
  if (!(ppu > 0.f) || !std::isfinite(ppu))
    throw std::invalid_argument("CanvasScaler::SetReferencePixelsPerUnit: " + std::to_string(ppu) +
                                " must be positive");
  referencePixelsPerUnit_ = ppu;
  Apply();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& pixels) const {
  if (mode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
  // An empty area would feed log2 a zero, so it gets the neutral factor.
  if (!(pixels.x > 0.f && pixels.y > 0.f)) return 1.f;
  const float w = pixels.x / referenceResolution_.x;
  const float h = pixels.y / referenceResolution_.y;
  switch (matchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight:
      // For 1600 x 600 pixels and a reference of 800 x 600, w is 2 and h is 1: a match of 0.5
      // gives 2^0.5, about 1.41, while Expand gives 1 and Shrink 2.
      return std::exp2(math::LerpUnclamped(std::log2(w), std::log2(h), match_));
    case ScreenMatchMode::Expand:
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
  }
  return 1.f;
}

void CanvasScaler::Apply() {
  if (!IsActiveAndEnabled()) return;
  if (Canvas* canvas = GetComponent<Canvas>()) {
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    if (canvas->IsActiveAndEnabled()) canvas->UpdateRootRect();
  }
}

void CanvasScaler::OnEnable() { Apply(); }

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) canvas->SetScaleFactor(1.f);
}

}  // namespace eng
