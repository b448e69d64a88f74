/*
 * Retypes a text component: OnEnable stores its current text, then Type empties it and starts a
 * tween that writes the text back bit by bit.
 */
#include "game/ui/TextTypeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

void TextTypeAnimation::OnEnable() {
  // Must be read before Type, which empties the component.
  if (eng::Text* text = GetComponent<eng::Text>()) str = text->GetText();
  Type();
}

void TextTypeAnimation::Type() {
  eng::Text* text = GetComponent<eng::Text>();
  if (!text) return;
  text->SetText("");
  typeTween.Kill();
  eng::Ref<eng::Text> target(text);
  typeTween = eng::Tweens::TextAtSpeed(
      [target](const std::string& shown) {
        if (eng::Text* t = target.TryGet()) t->SetText(shown);
      },
      str, duration, true);
  typeTween.SetDelay(delay).SetLink(GetGameObject());
}

void TextTypeAnimation::OnDestroy() { typeTween.Kill(); }
