#pragma once
// A win animation that pulses the symbol: `count` times it grows to 1.1 of its x scale and back,
// 0.15 s each way, then the symbol's own scale is put back. Cancelling puts it back at once.
#include "engine/core/Math.h"
#include "game/slot/kestrom/TweenSeq.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include <memory>

namespace Kestrom {

class WinSpriteScaleBehavior : public WinSymbolBehavior {
 public:
  ENG_CLONEABLE(WinSpriteScaleBehavior)
  WinSpriteScaleBehavior() = default;
  WinSpriteScaleBehavior(const WinSpriteScaleBehavior& other) : WinSymbolBehavior(other), count(other.count) {}

  static constexpr float kPulseTime = 0.15f;

  int count = 3;
  std::unique_ptr<TweenSeq> tweenSeq;
  eng::Vector3 localScale{1};

  void PlayWin() override;
  void Cancel() override;
};

}  // namespace Kestrom
