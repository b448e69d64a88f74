#pragma once
// What a pay line asks of its drawing: the line renderer component that the line instantiates from
// the lines controller's template. The package's renderers (game/slot_tools) derive from it.
// LineBurn must call its completion when the burn ends.
#include "engine/core/Component.h"

#include <functional>

namespace Kestrom {

class LinesController;
class LineBehavior;

class ILineRenderer : public eng::Component {
 public:
  virtual void Create(LinesController& linesController, LineBehavior& lineBehavior) = 0;
  virtual void LineFlashing(bool flashing) = 0;
  virtual void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) = 0;
  virtual void SetLineVisible(bool visible) = 0;

 protected:
  ILineRenderer() = default;
  ILineRenderer(const ILineRenderer&) = default;
};

}  // namespace Kestrom
