/*
 * Keeps a text's content and style and reports the size it needs. Setters that can change the
 * measured size go through ContentChanged, which marks both drawing and layout, and they skip an
 * equal value to spare that work. No measured size is kept: each query builds the runs afresh and
 * hands them to TextMetrics.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

#include <cmath>
#include <stdexcept>

namespace eng {

void Text::ContentChanged() {
  SetDrawDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ContentChanged();
}

void Text::SetFontSize(float size) {
  // Negated so that NaN is refused along with zero and negative sizes.
  if (!(size > 0.f) || !std::isfinite(size))
    throw std::invalid_argument("Text::SetFontSize: size " + std::to_string(size) + " for \"" + GetGameObject().Name() +
                                "\" must be positive");
  if (size == fontSize_) return;
  fontSize_ = size;
  ContentChanged();
}

void Text::SetFont(std::string font) {
  if (font == font_) return;
  font_ = std::move(font);
  ContentChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  // Alignment takes no part in measuring, so only the drawing is marked.
  SetDrawDirty();
}

void Text::SetRichTextEnabled(bool value) {
  if (value == richText_) return;
  richText_ = value;
  ContentChanged();
}

void Text::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  ContentChanged();
}

void Text::SetLineSpacing(float spacing) {
  if (!(spacing > 0.f) || !std::isfinite(spacing))
    throw std::invalid_argument("Text::SetLineSpacing: spacing " + std::to_string(spacing) + " for \"" +
                                GetGameObject().Name() + "\" must be positive");
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  ContentChanged();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  ContentChanged();
}

std::vector<RichTextRun> Text::Runs() const {
  std::vector<RichTextRun> runs;
  // With rich text off, tags stay in the text as ordinary characters, and empty text gives no run,
  // which measures as 0 x 0.
  if (richText_) {
    runs = RichText::Parse(text_, GetColor(), fontSize_);
  } else if (!text_.empty()) {
    RichTextRun run;
    run.text = text_;
    run.color = GetColor();
    run.size = fontSize_;
    runs.push_back(std::move(run));
  }
  const bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
  const bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
  if (bold || italic)
    for (RichTextRun& run : runs) {
      // The style only adds: a run that is already bold stays bold under Italic and becomes both.
      run.bold = run.bold || bold;
      run.italic = run.italic || italic;
    }
  return runs;
}

std::string Text::PlainText() const { return richText_ ? RichText::StripTags(text_) : text_; }

Vector2 Text::PreferredSize() const { return PreferredSizeForWidth(0.f); }

Vector2 Text::PreferredSizeForWidth(float width) const {
  return TextMetrics::Get().Measure(Runs(), font_, fontSize_, lineSpacing_, width);
}

float Text::PreferredHeight() const {
  if (!wordWrap_) return PreferredSize().y;
  const float width = GetRectTransform().GetRect().width;
  // Width 0 means no wrapping, so a rectangle without a positive width is measured as unwrapped
  // lines.
  return PreferredSizeForWidth(width > 0.f ? width : 0.f).y;
}

}  // namespace eng
