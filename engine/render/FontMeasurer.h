#pragma once
// Text metrics from the real fonts, installed into the engine's TextMetrics while a window is
// open, so that layouts measure texts as they are drawn.
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/TextMetrics.h"

#include <memory>

namespace eng {

class FontMeasurer final : public ITextMeasurer, public ITextBaseline {
 public:
  explicit FontMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

  float Advance(char32_t codePoint, float fontSize, const std::string& font) const override {
    return fonts_->Advance(codePoint, fontSize, font);
  }
  // Inline sprites are square, one font size across.
  float SpriteAdvance(const std::string&, float fontSize) const override { return fontSize; }
  float LineHeight(float fontSize, const std::string& font) const override {
    return fonts_->LineHeight(fontSize, font);
  }
  float Ascent(float fontSize, const std::string& font) const override { return fonts_->Ascent(fontSize, font); }

 private:
  std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace eng
