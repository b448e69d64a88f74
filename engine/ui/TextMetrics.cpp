#include "engine/ui/TextMetrics.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

TextMetrics& TextMetrics::Get() { return Engine::Get().Service<TextMetrics>(); }

void TextMetrics::SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_shared<SimpleTextMeasurer>();
}

namespace {
struct Glyph {
  float advance;
  float height;
  bool space;
};
}  // namespace

std::vector<TextMetrics::Line> TextMetrics::LayoutLines(const std::vector<RichTextRun>& runs, const std::string& font,
                                                        float baseSize, float lineSpacing, float wrapWidth) const {
  std::vector<Line> lines;
  if (runs.empty()) return lines;
  const ITextMeasurer& m = *measurer_;
  std::vector<Glyph> current;
  float currentWidth = 0;
  auto emit = [&](std::vector<Glyph>::const_iterator begin, std::vector<Glyph>::const_iterator end) {
    Line line;
    auto last = end;
    while (last != begin && (last - 1)->space) --last;  // trailing spaces take no room
    for (auto it = begin; it != last; ++it) line.width += it->advance;
    for (auto it = begin; it != end; ++it) line.height = std::max(line.height, it->height);
    if (line.height == 0) line.height = m.LineHeight(baseSize, font);
    line.height *= lineSpacing;
    lines.push_back(line);
  };
  auto add = [&](const Glyph& g) {
    current.push_back(g);
    currentWidth += g.advance;
    if (wrapWidth <= 0 || current.size() < 2) return;
    // Width without trailing spaces decides whether the line overflows.
    float visible = currentWidth;
    for (auto it = current.rbegin(); it != current.rend() && it->space; ++it) visible -= it->advance;
    if (visible <= wrapWidth + 1e-4f) return;
    size_t breakAt = current.size() - 1;  // default: before the glyph that overflowed
    bool atSpace = false;
    for (size_t k = current.size() - 1; k-- > 0;) {
      if (current[k].space) {
        breakAt = k;
        atSpace = true;
        break;
      }
    }
    if (atSpace && breakAt == 0) {
      breakAt = current.size() - 1;
      atSpace = false;
    }
    emit(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(breakAt));
    std::vector<Glyph> rest(current.begin() + static_cast<std::ptrdiff_t>(breakAt + (atSpace ? 1 : 0)),
                            current.end());
    current.swap(rest);
    currentWidth = 0;
    for (const auto& r : current) currentWidth += r.advance;
  };
  for (const RichTextRun& run : runs) {
    const float lineHeight = m.LineHeight(run.size, font);
    if (run.IsSprite()) {
      add({m.SpriteAdvance(run.sprite, run.size), lineHeight, false});
      continue;
    }
    for (size_t i = 0; i < run.text.size();) {
      const char32_t cp = DecodeUtf8(run.text, i);
      if (cp == U'\n') {
        if (current.empty()) current.push_back({0.f, lineHeight, false});
        emit(current.begin(), current.end());
        current.clear();
        currentWidth = 0;
        continue;
      }
      if (cp == U'\r') continue;
      add({m.Advance(cp, run.size, font), lineHeight, cp == U' ' || cp == U'\t'});
    }
  }
  if (!current.empty()) emit(current.begin(), current.end());
  return lines;
}

Vector2 TextMetrics::Measure(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                             float lineSpacing, float wrapWidth) const {
  Vector2 size(0.f);
  for (const Line& l : LayoutLines(runs, font, baseSize, lineSpacing, wrapWidth)) {
    size.x = std::max(size.x, l.width);
    size.y += l.height;
  }
  return size;
}

}  // namespace eng
