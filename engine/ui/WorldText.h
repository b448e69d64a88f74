#pragma once
// A text drawn in a 3D scene (floating numbers, labels over objects): content with the same
// rich-text tags as UI texts, font size, colour, alignment around the object's position, and a
// sorting layer and order. One font-size unit is 0.1 world units, so a 10-point text is one unit high per line.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace eng {

class FontAsset;

class WorldText : public Component {
 public:
  ENG_CLONEABLE(WorldText)
  WorldText() = default;
  WorldText(const WorldText&) = default;

  static constexpr float kWorldUnitsPerFontUnit = 0.1f;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Throws std::invalid_argument for a size that is not positive.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  const std::string& Font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  // The dynamic font asset of the text's font (see FontAssets).
  FontAsset& GetFontAsset() const;
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool RichTextEnabled() const { return richText_; }
  void SetRichTextEnabled(bool v) { richText_ = v; }

  // An unknown layer name logs a warning and selects "Default".
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(const std::string& name);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  std::vector<RichTextRun> Runs() const;
  std::string PlainText() const;
  // Size of the text in world units (before the object's scale).
  Vector2 PreferredSize() const;

 private:
  std::string text_;
  float fontSize_ = 36.f;
  std::string font_;
  Color color_ = Color::White();
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool richText_ = true;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace eng
