#pragma once
// A win animation that blinks the win object's sprite: `count` times a fade out and in, 0.25 s
// each, drawn above the symbol and the earlier win objects.
#include "game/slot/kestrom/TweenSeq.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include <memory>

namespace Kestrom {

class WinSpriteBlinkBehavior : public WinSymbolBehavior {
 public:
  ENG_CLONEABLE(WinSpriteBlinkBehavior)
  WinSpriteBlinkBehavior() = default;
  WinSpriteBlinkBehavior(const WinSpriteBlinkBehavior& other) : WinSymbolBehavior(other), count(other.count) {}

  static constexpr float kFadeTime = 0.25f;

  int count = 3;
  std::unique_ptr<TweenSeq> tweenSeq;

  void PlayWin() override;
  // Stops the blink where it is (the colour is not restored).
  void Cancel() override;
};

}  // namespace Kestrom
