/*
 * Shrinks a label's font until its line fits, then cuts characters if that is not enough. Add and
 * LateUpdate call Fit, which restarts from fullText_ and baseSize_, so a widened rectangle regains
 * a larger font and its cut characters. shownText_ and fittedWidth_ record the last result; a
 * difference from either makes LateUpdate fit again.
 */
#include "game/ui/FitText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

std::string FitText::WithoutLastCharacter(const std::string& text) {
  if (text.empty()) return text;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a three-byte
  // character is removed whole.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

FitText& FitText::Add(eng::Text& text, float minScale) {
  text.SetWordWrap(false);
  FitText* fit = text.GetGameObject().GetComponent<FitText>();
  if (!fit) fit = &text.GetGameObject().AddComponent<FitText>();
  fit->minScale = minScale;
  if (fit->baseSize_ <= 0.f) fit->baseSize_ = text.FontSize();
  fit->Fit();
  return *fit;
}

void FitText::Awake() {
  if (const eng::Text* text = GetGameObject().GetComponent<eng::Text>(); text && baseSize_ <= 0.f)
    baseSize_ = text->FontSize();
}

void FitText::LateUpdate() {
  const eng::Text* text = GetGameObject().GetComponent<eng::Text>();
  if (!text) return;
  const float width = GetRectTransform().GetRect().width;
  if (text->GetText() != shownText_ || width != fittedWidth_) Fit();
}

void FitText::Fit() {
  eng::Text* text = GetGameObject().GetComponent<eng::Text>();
  if (!text) return;
  // A text unlike the last result came from the owner; otherwise the label may hold a cut line,
  // which must not replace the full text.
  if (text->GetText() != shownText_) fullText_ = text->GetText();
  if (baseSize_ <= 0.f) baseSize_ = text->FontSize();
  const float width = GetRectTransform().GetRect().width;
  fittedWidth_ = width;
  std::string shown = fullText_;
  text->SetText(shown);
  float size = baseSize_;
  const float smallest = std::max(1.f, baseSize_ * std::clamp(minScale, 0.05f, 1.f));
  text->SetFontSize(size);
  while (width > 0.f && text->PreferredSize().x > width && size > smallest) {
    // With baseSize_ 40 and minScale 0.6 the sizes run 40, 36.8, 33.9 and so on, and max() stops
    // them at exactly 24.
    size = std::max(smallest, size * 0.92f);
    text->SetFontSize(size);
  }
  while (width > 0.f && !shown.empty() && text->PreferredSize().x > width) {
    shown = WithoutLastCharacter(shown);
    text->SetText(shown + ELLIPSIS);
  }
  shownText_ = text->GetText();
}
