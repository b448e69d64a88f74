#pragma once
// Rich-text markup of UI and world texts. Tags: <color=#RRGGBB[AA]|name|"name"> ... </color>,
// <size=N|N%|+N|-N|Nem> ... </size>, <voffset=N[em|px]> ... </voffset>, <b>, <i>, and the inline
// sprite <sprite name=X>, <sprite name="X"> or <sprite=N>. Tags nest. A tag that is not one of
// these, or is malformed, stays in the text as written; a closing tag without its opening one is
// dropped.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct RichTextRun {
  std::string text;    // UTF-8; empty for a sprite
  std::string sprite;  // name (or index as text) of an inline sprite
  Color color;
  float size = 0;     // font size of the run
  float voffset = 0;  // vertical offset in font pixels
  bool bold = false;
  bool italic = false;
  bool IsSprite() const { return !sprite.empty(); }
};

class RichText {
 public:
  static std::vector<RichTextRun> Parse(std::string_view text, const Color& baseColor, float baseSize);
  // The text without its tags (inline sprites dropped).
  static std::string StripTags(std::string_view text);
  // Visible characters: code points of the text without tags, each inline sprite counting one.
  static int VisibleLength(std::string_view text);
};

}  // namespace eng
