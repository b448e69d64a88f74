#pragma once
// The package's line-drawing component that a pay line instantiates from its lines controller's
// template. This base keeps the lines controller, the line and its own renderer and draws nothing:
// its burn completes at once and flashing and visibility do nothing. Derived renderers draw, flash
// and burn the line. When destroyed it cancels the package tweens on its object.
#include "engine/core/Object.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/ILineRenderer.h"

#include <functional>

namespace Kestrom {

class SlotLineRenderer : public ILineRenderer {
 public:
  ENG_CLONEABLE(SlotLineRenderer)
  SlotLineRenderer() = default;
  SlotLineRenderer(const SlotLineRenderer& other) : ILineRenderer(other) {}

  void Create(LinesController& linesController_, LineBehavior& lineBehavior_) override;
  void LineFlashing(bool /*flashing*/) override {}
  void LineBurn(bool /*burn*/, float /*burnDelay*/, std::function<void()> completeCallBack) override {
    if (completeCallBack) completeCallBack();
  }
  void SetLineVisible(bool /*visible*/) override {}

  eng::Ref<LinesController> linesController;
  eng::Ref<LineBehavior> lineBehavior;
  eng::Ref<eng::SpriteRenderer> lineRenderer;

 protected:
  void OnDestroy() override;
};

}  // namespace Kestrom
