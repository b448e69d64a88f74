/*
 * Checks the settings of a text in the scene and turns its content into runs for measuring. Runs
 * yields either the parsed rich text or a single run in the text's own colour and size, and
 * PreferredSize measures those runs and scales the result to world units.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/TextMetrics.h"

#include <cmath>
#include <stdexcept>

namespace eng {

void WorldText::SetFontSize(float size) {
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(size > 0.f) || !std::isfinite(size))
    throw std::invalid_argument("WorldText::SetFontSize: size " + std::to_string(size) + " for \"" +
                                GetGameObject().Name() + "\" must be positive");
  fontSize_ = size;
}

FontAsset& WorldText::GetFontAsset() const { return FontAssets::Get().ForFont(font_); }

void WorldText::SetSortingLayerName(const std::string& name) {
  if (SortingLayer::NameToID(name) < 0) {
    Log::Warning("[WorldText] Sorting layer \"{}\" is not defined; \"{}\" uses \"Default\"", name,
                 GetGameObject().Name());
    sortingLayerName_ = "Default";
    return;
  }
  sortingLayerName_ = name;
}

std::vector<RichTextRun> WorldText::Runs() const {
  if (richText_) return RichText::Parse(text_, color_, fontSize_);
  // Plain empty text gives no runs at all, not one empty run.
  if (text_.empty()) return {};
  RichTextRun run;
  run.text = text_;
  run.color = color_;
  run.size = fontSize_;
  return {run};
}

std::string WorldText::PlainText() const { return richText_ ? RichText::StripTags(text_) : text_; }

Vector2 WorldText::PreferredSize() const {
  // A measured height of 36 font units becomes 3.6 world units.
  return TextMetrics::Get().Measure(Runs(), font_, fontSize_, 1.f, 0.f) * kWorldUnitsPerFontUnit;
}

}  // namespace eng
