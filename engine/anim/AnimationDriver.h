#pragma once
// Advances animators, particle systems and video players once per frame, after Update and the
// task resumptions and before LateUpdate (the frame's Tweens point), in the order they were enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace eng {

class Engine;

// Implemented by the components that the driver advances.
class FrameAnimated {
 public:
  virtual ~FrameAnimated() = default;
  // Called once per frame while the component is active and enabled.
  virtual void AdvanceFrame(double scaledDelta, double unscaledDelta) = 0;
};

class AnimationDriver {
 public:
  explicit AnimationDriver(Engine& engine);
  ~AnimationDriver();
  AnimationDriver(const AnimationDriver&) = delete;
  AnimationDriver& operator=(const AnimationDriver&) = delete;

  // Components register when enabled and leave when disabled; `component` must implement FrameAnimated.
  void Add(Component& component);
  void Remove(Component& component);
  size_t Count() const { return entries_.size(); }

 private:
  void Tick();
  Engine& engine_;
  int hook_;
  std::vector<Ref<Component>> entries_;
};

}  // namespace eng
