/*
 * Feeds runs character by character to a LineWrapper, which decides the breaks and hands each
 * finished range of items back to a callback that turns it into a line. Place then works on those
 * lines alone, without measuring again. Pen positions are relative to the line's start until Place
 * adds the rectangle and the alignment.
 */
#include "engine/render/TextLayout.h"

#include "engine/core/Utf8.h"
#include "engine/ui/LineWrapper.h"

#include <algorithm>

namespace eng {
namespace {

// What the wrapper handles: the glyph plus the line metrics of its run. The wrapper template works
// through Advance and IsSpace.
struct Pending {
  LaidGlyph glyph;
  float height;
  float ascent;
  bool space;
  bool filler;
  float Advance() const { return glyph.advance; }
  bool IsSpace() const { return space; }
};

}  // namespace

std::vector<LaidLine> TextLayout::Layout(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                                         float lineSpacing, float wrapWidth, const ITextMeasurer& m) {
  std::vector<LaidLine> lines;
  if (runs.empty()) return lines;
  // The baseline interface is optional, so it is looked for at run time.
  const auto* baseline = dynamic_cast<const ITextBaseline*>(&m);
  auto ascentOf = [&](float size) { return baseline ? baseline->Ascent(size, font) : size; };

  // Advances of 10, 4 (space), 12 and 4 (space) give a width of 26 and pens at 0, 10, 14 and 26:
  // the last space keeps its glyph but does not count in the width that alignment uses.
  auto emit = [&](std::vector<Pending>::const_iterator begin, std::vector<Pending>::const_iterator end) {
    LaidLine line;
    auto last = end;
    while (last != begin && (last - 1)->space) --last;  // trailing spaces take no room
    for (auto it = begin; it != last; ++it) line.width += it->glyph.advance;
    float x = 0;
    for (auto it = begin; it != end; ++it) {
      line.height = std::max(line.height, it->height);
      line.ascent = std::max(line.ascent, it->ascent);
      // A filler lends its height and ascent to the line but leaves no glyph to draw.
      if (!it->filler) {
        LaidGlyph g = it->glyph;
        g.x = x;
        line.glyphs.push_back(std::move(g));
      }
      x += it->glyph.advance;
    }
    // No item gave a height, so the base size stands in.
    if (line.height == 0) {
      line.height = m.LineHeight(baseSize, font);
      line.ascent = ascentOf(baseSize);
    }
    line.height *= lineSpacing;
    lines.push_back(std::move(line));
  };
  LineWrapper<Pending, decltype(emit)> wrap(wrapWidth, emit);

  for (const RichTextRun& run : runs) {
    const float lineHeight = m.LineHeight(run.size, font);
    const float ascent = ascentOf(run.size);
    LaidGlyph style;
    style.size = run.size;
    style.color = run.color;
    style.voffset = run.voffset;
    style.bold = run.bold;
    style.italic = run.italic;
    if (run.IsSprite()) {
      LaidGlyph g = style;
      g.sprite = run.sprite;
      g.advance = m.SpriteAdvance(run.sprite, run.size);
      wrap.Add({std::move(g), lineHeight, ascent, false, false});
      continue;
    }
    for (size_t i = 0; i < run.text.size();) {
      const char32_t cp = DecodeUtf8(run.text, i);
      if (cp == U'\n') {
        // The filler carries the style and metrics of the run holding the newline.
        wrap.BreakLine({style, lineHeight, ascent, false, true});
        continue;
      }
      if (cp == U'\r') continue;
      LaidGlyph g = style;
      g.codePoint = cp;
      g.advance = m.Advance(cp, run.size, font);
      wrap.Add({std::move(g), lineHeight, ascent, cp == U' ' || cp == U'\t', false});
    }
  }
  wrap.Flush();
  return lines;
}

Vector2 TextLayout::Size(const std::vector<LaidLine>& lines) {
  Vector2 size(0.f);
  for (const LaidLine& l : lines) {
    size.x = std::max(size.x, l.width);
    size.y += l.height;
  }
  return size;
}

std::vector<PlacedGlyph> TextLayout::Place(const std::vector<LaidLine>& lines, const Rect& rect, TextAnchor alignment) {
  std::vector<PlacedGlyph> out;
  const float total = Size(lines).y;
  float top = rect.YMax() - (rect.height - total) * VerticalAlignmentFromTop(alignment);
  const float h = HorizontalAlignment(alignment);
  for (const LaidLine& line : lines) {
    const float x0 = rect.x + (rect.width - line.width) * h;
    const float baseline = top - line.ascent;
    for (const LaidGlyph& g : line.glyphs) out.push_back({g, {x0 + g.x, baseline + g.voffset}});
    top -= line.height;
  }
  return out;
}

}  // namespace eng
