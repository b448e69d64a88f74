#pragma once
// Measuring text. The engine measures with a simple deterministic metric until a renderer with
// fonts installs its own measurer: every glyph advances half the font size, an inline sprite
// one font size, and a line is 1.2 font sizes high.
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual float Advance(char32_t codePoint, float fontSize, const std::string& font) const = 0;
  virtual float SpriteAdvance(const std::string& sprite, float fontSize) const = 0;
  virtual float LineHeight(float fontSize, const std::string& font) const = 0;
};

class SimpleTextMeasurer : public ITextMeasurer {
 public:
  float Advance(char32_t, float fontSize, const std::string&) const override { return 0.5f * fontSize; }
  float SpriteAdvance(const std::string&, float fontSize) const override { return fontSize; }
  float LineHeight(float fontSize, const std::string&) const override { return 1.2f * fontSize; }
};

class TextMetrics {
 public:
  explicit TextMetrics(Engine&) : measurer_(std::make_shared<SimpleTextMeasurer>()) {}

  // The running engine's metrics.
  static TextMetrics& Get();

  const ITextMeasurer& Measurer() const { return *measurer_; }
  // Installs a measurer; null restores the simple one.
  void SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer);

  struct Line {
    float width = 0;
    float height = 0;
  };
  // Lines of the runs: broken at newlines and, when `wrapWidth` > 0, at the last space that keeps
  // a line within it (a word longer than the width is broken between glyphs). Each line is as
  // high as its largest glyph times `lineSpacing`. Empty runs give no lines.
  std::vector<Line> LayoutLines(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                                float lineSpacing, float wrapWidth) const;
  // Width of the widest line and the sum of line heights.
  Vector2 Measure(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize, float lineSpacing,
                  float wrapWidth) const;

 private:
  std::shared_ptr<const ITextMeasurer> measurer_;
};

}  // namespace eng
