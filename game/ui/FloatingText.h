#pragma once
// A short text that rises and fades out, then destroys itself: damage numbers over a hit block,
// the collection text of picked-up coins. The template carries this component and a text (a
// WorldText for a world point, a UI Text for a spot on a canvas); each Spawn makes a copy of the
// template, shows the text there and lets it rise by `riseDistance` over `duration` seconds of
// game time while its alpha goes from 1 to 0 over the last `fadeDuration` seconds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <string>

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class FloatingText : public eng::Component {
 public:
  ENG_CLONEABLE(FloatingText)

  float riseDistance = 1.f;
  float duration = 0.8f;
  float fadeDuration = 0.4f;

  // A copy of `templ` at a world point, a root object of the active scene. std::invalid_argument
  // when the template has no FloatingText.
  static FloatingText& Spawn(const eng::GameObject& templ, const eng::Vector3& worldPosition, const std::string& text);
  // A copy of `templ` under `parent` at an anchored position (rise in canvas units).
  static FloatingText& SpawnAnchored(const eng::GameObject& templ, eng::RectTransform& parent,
                                     const eng::Vector2& anchoredPosition, const std::string& text);

  const std::string& GetText() const;
  void SetText(const std::string& text);
  // 1 while shown, falling to 0 at the end.
  float Alpha() const;

 private:
  void Play(bool anchored);
  void SetAlpha(float alpha);

  eng::Tween rise;
  eng::Tween fade;
  std::string text;
};
