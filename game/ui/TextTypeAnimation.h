#pragma once
// Types the text of its object out again every time the object is enabled: after `delay`
// seconds, at `duration` characters per second, rich-text tags kept whole.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <string>

class TextTypeAnimation : public eng::Component {
 public:
  ENG_CLONEABLE(TextTypeAnimation)
  TextTypeAnimation() = default;
  TextTypeAnimation(const TextTypeAnimation& other)
      : eng::Component(other), delay(other.delay), duration(other.duration), str(other.str) {}

  // Set on the asset.
  float delay = 0.f;     // seconds before typing starts
  float duration = 1.f;  // typing speed in characters per second
  // The text being typed: taken from the text component whenever the object is enabled.
  std::string str;
  eng::Tween typeTween;

  // Empties the text and types `str` anew (the previous typing is dropped).
  void Type();

 protected:
  void OnEnable() override;
  void OnDestroy() override;
};
