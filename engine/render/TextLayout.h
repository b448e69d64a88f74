#pragma once
// Lays styled text runs out into lines of positioned glyphs, with exactly the line breaking of
// TextMetrics::LayoutLines (so that what is drawn has the size that layouts measured), and places
// the lines in a rectangle by an alignment.
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMetrics.h"

#include <string>
#include <vector>

namespace eng {

// A measurer that also knows how far a line's baseline sits below its top.
class ITextBaseline {
 public:
  virtual ~ITextBaseline() = default;
  virtual float Ascent(float fontSize, const std::string& font) const = 0;
};

struct LaidGlyph {
  char32_t codePoint = 0;  // 0 for an inline sprite or an empty line's filler
  std::string sprite;      // inline sprite name
  float x = 0;             // pen position from the start of the line
  float advance = 0;
  float size = 0;
  Color color;
  float voffset = 0;
  bool bold = false, italic = false;
};

struct LaidLine {
  float width = 0;   // without trailing spaces
  float height = 0;  // line spacing included
  float ascent = 0;  // of the line's largest glyph
  std::vector<LaidGlyph> glyphs;
};

struct PlacedGlyph {
  LaidGlyph glyph;
  Vector2 origin;  // baseline point where the glyph's pen starts, voffset included
};

class TextLayout {
 public:
  // Ascent of a measurer without ITextBaseline: the font size.
  static std::vector<LaidLine> Layout(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                                      float lineSpacing, float wrapWidth, const ITextMeasurer& measurer);
  // Places lines in `rect`: each line by the horizontal part of `alignment`, the block of lines by
  // its vertical part (text taller than the rectangle overflows by the same rule).
  static std::vector<PlacedGlyph> Place(const std::vector<LaidLine>& lines, const Rect& rect, TextAnchor alignment);
  // Total height and widest line.
  static Vector2 Size(const std::vector<LaidLine>& lines);
};

}  // namespace eng
