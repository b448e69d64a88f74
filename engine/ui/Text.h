#pragma once
// A UI text: content (with rich-text tags when enabled), font, size, colour and alignment in the
// rectangle. Its preferred size (for layouts and size fitters) comes from the text metrics; with
// word wrap on, the preferred height is that of the text wrapped to the rectangle's width.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace eng {

class Text : public Graphic, public ILayoutElement {
 public:
  ENG_CLONEABLE(Text)
  Text() = default;
  Text(const Text&) = default;

  // The face the whole text is drawn in; rich-text tags add to it.
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Throws std::invalid_argument for a size that is not positive.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  const std::string& Font() const { return font_; }
  void SetFont(std::string font);
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool RichTextEnabled() const { return richText_; }
  void SetRichTextEnabled(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // Multiplies every line's height; throws for a value that is not positive.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  // The content as styled runs (one plain run when rich text is off).
  std::vector<RichTextRun> Runs() const;
  // The content without tags.
  std::string PlainText() const;
  // Size of the text unwrapped.
  Vector2 PreferredSize() const;
  // Size of the text wrapped to `width` (unwrapped for width <= 0).
  Vector2 PreferredSizeForWidth(float width) const;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0.f; }
  float PreferredWidth() const override { return PreferredSize().x; }
  float FlexibleWidth() const override { return -1.f; }
  float MinHeight() const override { return 0.f; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1.f; }
  int LayoutPriority() const override { return 0; }

 private:
  void ContentChanged();

  std::string text_;
  float fontSize_ = 36.f;
  std::string font_;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool wordWrap_ = true;
  float lineSpacing_ = 1.f;
};

}  // namespace eng
