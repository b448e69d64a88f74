#pragma once
// The pieces every event screen draws the same way: an event's name from the terms and its badge,
// the dark tag a label stands on over the stage, the reward bars' drawn track and fill, and a
// compact reward widget for a bar's end.
#include "engine/core/Math.h"

#include <string>

namespace eng {
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng
class Item_Article;

class EventWidgets {
 public:
  // The player's name of an event: the term "Name/" + key, else the key without its "Event_"
  // prefix, its words split ("EggDrop" -> "Egg Drop").
  static std::string EventName(const std::string& eventKey);
  // Gives the image the event's badge (icon_ + key) when it has one; true when dressed.
  static bool DressBadge(eng::Image& image, const std::string& eventKey);

  // A white label `name` on a dark tag "<name>Bg" behind it, both children of `parent` at `pos`,
  // `size`, centred on one line at `fontSize`.
  static eng::Text& AddTag(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                           float fontSize);
  // The bar's track and fill drawn (the slider's own image and its fill rectangle's).
  static void DressBar(eng::Slider& slider);
  // An item widget `iconSize` across with its amount under it at `fontSize` (dark, centred); with
  // a font size of 0 the icon alone.
  static Item_Article& AddArticle(eng::Transform& parent, const std::string& name, eng::Vector2 pos, float iconSize,
                                  float fontSize);
};
