#pragma once
// Gives its element the height that keeps a reference aspect ratio for the width of its parent
// (750 x 1334 by default), whenever it is enabled and whenever its rectangle changes size.
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {
class RectTransform;
}

class FitWidthKeepAspect : public eng::UIBehaviour {
 public:
  ENG_CLONEABLE(FitWidthKeepAspect)
  FitWidthKeepAspect() = default;
  FitWidthKeepAspect(const FitWidthKeepAspect& other)
      : eng::UIBehaviour(other), referenceWidth(other.referenceWidth), referenceHeight(other.referenceHeight) {}

  float referenceWidth = 750.f;
  float referenceHeight = 1334.f;
  eng::Ref<eng::RectTransform> rt;

  float Aspect() const { return referenceWidth / referenceHeight; }
  // Sets the height to the parent's width / Aspect() (nothing without a parent rectangle).
  void UpdateSize();

 protected:
  void OnEnable() override;
  void OnRectTransformDimensionsChange() override;

 private:
  bool updating_ = false;
};
