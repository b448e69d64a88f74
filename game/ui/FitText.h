#pragma once
// Keeps a one-line text inside its rectangle: when the text or the rectangle's width changes, the
// font shrinks from the size it was given (down to `minScale` of it) until the line fits, and a line
// still too long at the smallest size is cut at a character and ends in "…". The full text stays
// what the text's owner set: whoever sets a new text has it fitted again at the next late update.
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <string>

namespace eng {
class Text;
}

class FitText : public eng::UIBehaviour {
 public:
  ENG_CLONEABLE(FitText)
  FitText() = default;
  FitText(const FitText& other) : eng::UIBehaviour(other), minScale(other.minScale), baseSize_(other.baseSize_) {}

  static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

  // The smallest font size, as a share of the size the text had when this component woke.
  float minScale = 0.6f;

  // Adds the component to the text's object (one line, no wrap) and fits it at once.
  static FitText& Add(eng::Text& text, float minScale = 0.6f);
  // The UTF-8 text without its last character.
  static std::string WithoutLastCharacter(const std::string& text);
  // Fits the text now.
  void Fit();
  // The text as it was set, before any cut.
  const std::string& FullText() const { return fullText_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float baseSize_ = 0.f;
  std::string fullText_, shownText_;
  float fittedWidth_ = -1.f;
};
