/*
 * Adapts a pair of functions to the TweenCore hooks: one runs at startup, the other receives the
 * eased progress on each render.
 */
#pragma once
// A tween whose start and values are computed by functions (punches, shakes, paths, typing...).
#include "engine/tween/TweenCore.h"

#include <functional>

namespace eng::detail {

class FunctionTween final : public TweenCore {
 public:
  using StartFn = std::function<void(bool relative)>;
  using ApplyFn = std::function<void(float eased, int incrementalLoop)>;

  FunctionTween(TweenManager* manager, double duration, const char* kind, StartFn start, ApplyFn apply)
      : TweenCore(manager, duration, kind), start_(std::move(start)), apply_(std::move(apply)) {}

 protected:
  void Startup() override {
    if (start_) start_(relative_);
  }
  void Render(int loop, double local) override {
    // The loop index is passed on only for incremental loops; other loop types see 0.
    if (apply_) apply_(EasedAt(loop, local), loopType_ == LoopType::Incremental ? loop : 0);
  }
  void ReleaseResources() override {
    // Frees whatever the functions captured; the checks in Startup and Render turn later calls
    // into no-ops.
    start_ = nullptr;
    apply_ = nullptr;
  }

 private:
  StartFn start_;
  ApplyFn apply_;
};

}  // namespace eng::detail
