/*
 * Lays styled runs out into lines and adds the lines up to a size. LayoutLines turns characters
 * and inline sprites into glyphs, LineWrapper decides where lines end, and emit turns each glyph
 * range into a width and a height. Advances and line heights come from the installed measurer.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/ui/LineWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Utf8.h"

#include <algorithm>

namespace eng {

TextMetrics& TextMetrics::Get() { return Engine::Get().Service<TextMetrics>(); }

void TextMetrics::SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer) {
  // The fallback keeps measurer_ non-null, which LayoutLines and Measurer rely on when they
  // dereference it.
  measurer_ = measurer ? std::move(measurer) : std::make_shared<SimpleTextMeasurer>();
}

namespace {
struct Glyph {
  float advance;
  float height;
  bool space;
  float Advance() const { return advance; }
  bool IsSpace() const { return space; }
};
}  // namespace

std::vector<TextMetrics::Line> TextMetrics::LayoutLines(const std::vector<RichTextRun>& runs, const std::string& font,
                                                        float baseSize, float lineSpacing, float wrapWidth) const {
  std::vector<Line> lines;
  if (runs.empty()) return lines;
  const ITextMeasurer& m = *measurer_;
  // With the simple measurer at size 20 and spacing 1, the range "ab " is 20 wide and 24 high; its
  // last space counts for the height only.
  auto emit = [&](std::vector<Glyph>::const_iterator begin, std::vector<Glyph>::const_iterator end) {
    Line line;
    auto last = end;
    while (last != begin && (last - 1)->space) --last;  // trailing spaces take no room
    for (auto it = begin; it != last; ++it) line.width += it->advance;
    for (auto it = begin; it != end; ++it) line.height = std::max(line.height, it->height);
    // A range without glyphs has no height of its own and takes that of the base size.
    if (line.height == 0) line.height = m.LineHeight(baseSize, font);
    line.height *= lineSpacing;
    lines.push_back(line);
  };
  LineWrapper<Glyph, decltype(emit)> wrap(wrapWidth, emit);
  for (const RichTextRun& run : runs) {
    const float lineHeight = m.LineHeight(run.size, font);
    if (run.IsSprite()) {
      wrap.Add({m.SpriteAdvance(run.sprite, run.size), lineHeight, false});
      continue;
    }
    // The loop has no step of its own: DecodeUtf8 moves i past the bytes it reads.
    for (size_t i = 0; i < run.text.size();) {
      const char32_t cp = DecodeUtf8(run.text, i);
      if (cp == U'\n') {
        wrap.BreakLine({0.f, lineHeight, false});
        continue;
      }
      // Dropped so that "\r\n" breaks the line once and adds no glyph.
      if (cp == U'\r') continue;
      wrap.Add({m.Advance(cp, run.size, font), lineHeight, cp == U' ' || cp == U'\t'});
    }
  }
  wrap.Flush();
  return lines;
}

Vector2 TextMetrics::Measure(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                             float lineSpacing, float wrapWidth) const {
  Vector2 size(0.f);
  // Lines of 40 x 24 and 30 x 24 give 40 x 48; no lines give 0 x 0.
  for (const Line& l : LayoutLines(runs, font, baseSize, lineSpacing, wrapWidth)) {
    size.x = std::max(size.x, l.width);
    size.y += l.height;
  }
  return size;
}

}  // namespace eng
