/*
 * Appends draw items to the caller's list, each carrying the target's clip and object id.
 * AddSprite chooses between an image quad, a solid rectangle and a placeholder, and AddPlaceholder
 * writes its label through AddText. AddText in turn sends inline sprites back to AddSprite or
 * AddPlaceholder, so one text can yield several items. The builder keeps no state between calls;
 * sizes are in local units, and pixelsPerUnit serves to judge legibility on screen and is passed
 * on with the glyphs.
 */
#include "engine/render/DrawBuilder.h"

#include "engine/render/ImageGeometry.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace eng {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

namespace {

// Text as it stands (a key is never markup).
std::vector<RichTextRun> PlainRuns(const std::string& text, const Color& color, float size) {
  RichTextRun run;
  run.text = text;
  run.color = color;
  run.size = size;
  return {run};
}

}  // namespace

// The measurer and the image source are held by reference and the registry by plain pointer, so
// all three must outlive the builder.
DrawBuilder::DrawBuilder(const ITextMeasurer& measurer, const IImageSource& images, SpriteRegistry* sprites)
    : measurer_(measurer), images_(images), sprites_(sprites) {}

std::optional<TextureRef> DrawBuilder::TextureOf(const Sprite& sprite) const {
  if (sprite.placeholder || sprite.texture.empty()) return std::nullopt;
  const std::string* path = images_.Image(sprite.texture);
  if (!path) return std::nullopt;
  return TextureRef{TextureKind::File, path};
}

void DrawBuilder::AddSprite(const Sprite& sprite, const Rect& rect, const Rect& uv, const Matrix4& toWorld,
                            const Color& color, float pixelsPerUnit, Target target) const {
  // The image is tried first, so a plain sprite that has one still shows it. The two branches
  // below ignore `uv` and fill the whole rectangle.
  if (auto texture = TextureOf(sprite)) {
    DrawItem item;
    item.texture = *texture;
    item.clip = target.clip;
    item.objectId = target.objectId;
    ImageGeometry::Quad(rect, uv, toWorld, color, item.vertices);
    target.items.push_back(std::move(item));
    return;
  }
  if (sprite.plain) {
    AddRect(rect, toWorld, color, target);
    return;
  }
  AddPlaceholder(sprite.name, rect, toWorld, color, pixelsPerUnit, target);
}

void DrawBuilder::AddPlaceholder(const std::string& key, const Rect& rect, const Matrix4& toWorld, const Color& color,
                                 float pixelsPerUnit, Target target) const {
  // Written as a negated test so that NaN sizes are rejected along with zero and negative ones.
  if (!(rect.width > 0.f && rect.height > 0.f)) return;
  const Color fill = Multiply(PlaceholderArt::ColorFor(key), color);
  DrawItem item;
  item.texture = {TextureKind::RoundedRect, {}};
  item.clip = target.clip;
  item.objectId = target.objectId;
  // Taken from the shorter side, so the corners stay round on long, thin rectangles.
  const float corner = std::min(rect.width, rect.height) * PlaceholderArt::kCornerFraction;
  // The rounded-rectangle texture has its corner circles in its outer quarter.
  ImageGeometry::Sliced(rect, Vector4(corner), Vector4(0.25f), toWorld, fill, item.vertices);
  target.items.push_back(std::move(item));

  std::string label = PlaceholderArt::ShortName(key);
  // The box is already in the list, so a return from here on drops only the label. A box 0.1 units
  // high at 50 pixels per unit is 5 pixels tall and gets none.
  if (label.empty() || rect.height * pixelsPerUnit < 8.f) return;
  Color labelColor = PlaceholderArt::LabelColorOn(fill);
  labelColor.a = fill.a;
  // The largest size at which the label fits in the middle of the rectangle (a third of its height
  // at most), on one line or, when that is too small, with a line for each "_"-separated word.
  auto fit = [&](const std::string& text) {
    // Laid out at size 1 without wrapping, so the result is the extent per unit of font size and
    // dividing the room by it gives the largest size. In a 200 x 100 box, a label 10 wide at size
    // 1 is limited to 200 * 0.88 / 10 = 17.6, below the height limit of 32.
    const Vector2 unit =
        TextLayout::Size(TextLayout::Layout(PlainRuns(text, labelColor, 1.f), {}, 1.f, 1.f, 0.f, measurer_));
    float size = rect.height * 0.32f;
    if (unit.x > 0.f) size = std::min(size, rect.width * 0.88f / unit.x);
    if (unit.y > 0.f) size = std::min(size, rect.height * 0.8f / unit.y);
    return size;
  };
  float size = fit(label);
  // Splitting is tried only under a fifth of the height: 17.6 in a box 100 high qualifies, 25 does
  // not. The split label is kept only if it allows larger type.
  if (label.find('_') != std::string::npos && size < rect.height * 0.2f) {
    std::string lines = label;
    std::replace(lines.begin(), lines.end(), '_', '\n');
    if (const float multi = fit(lines); multi > size) {
      size = multi;
      label = std::move(lines);
    }
  }
  if (size * pixelsPerUnit < 4.f) return;
  // The runs already hold the final colour, hence the white multiplier, and the size was chosen to
  // fit, hence no wrapping.
  AddText(PlainRuns(label, labelColor, size), {}, size, 1.f, false, rect, TextAnchor::MiddleCenter, toWorld,
          Color::White(), pixelsPerUnit, target);
}

void DrawBuilder::AddRect(const Rect& rect, const Matrix4& toWorld, const Color& color, Target target) const {
  DrawItem item;
  item.clip = target.clip;
  item.objectId = target.objectId;
  ImageGeometry::Quad(rect, Rect(0, 0, 1, 1), toWorld, color, item.vertices);
  target.items.push_back(std::move(item));
}

void DrawBuilder::AddText(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize,
                          float lineSpacing, bool wrap, const Rect& rect, TextAnchor alignment, const Matrix4& toWorld,
                          const Color& multiply, float pixelsPerUnit, Target target) const {
  // A width of 0 turns wrapping off.
  const auto lines = TextLayout::Layout(runs, font, baseSize, lineSpacing, wrap ? rect.width : 0.f, measurer_);
  DrawItem text;
  text.kind = DrawItem::Kind::Text;
  text.clip = target.clip;
  text.objectId = target.objectId;
  text.text.toWorld = toWorld;
  text.text.pixelsPerUnit = pixelsPerUnit;
  text.text.pixelSnap = target.pixelSnap;
  text.text.font = font;
  // Gathered apart so that they follow the text item in the list.
  std::vector<DrawItem> sprites;
  for (const PlacedGlyph& p : TextLayout::Place(lines, rect, alignment)) {
    const Color color = Multiply(p.glyph.color, multiply);
    if (color.a <= 0.f) continue;
    if (!p.glyph.sprite.empty()) {
      const float s = p.glyph.size;
      // The box starts a fifth of the size below the glyph's origin: at size 20 it spans from 4
      // below to 16 above. Its width is the advance the layout reserved.
      const Rect box(p.origin.x, p.origin.y - 0.2f * s, p.glyph.advance, s);
      SpritePtr sprite = sprites_ ? sprites_->FindDrawn(p.glyph.sprite) : nullptr;
      // An inline sprite shows its art in white (the text's colour does not tint it).
      const Color tint(1, 1, 1, color.a);
      if (sprite)
        AddSprite(*sprite, box, Rect(0, 0, 1, 1), toWorld, tint, pixelsPerUnit,
                  {sprites, target.clip, target.objectId, target.pixelSnap});
      else
        AddPlaceholder(p.glyph.sprite, box, toWorld, tint, pixelsPerUnit,
                       {sprites, target.clip, target.objectId, target.pixelSnap});
      continue;
    }
    // Blanks leave nothing to draw, and the other glyphs already have their positions, so skipping
    // them shifts nothing.
    if (p.glyph.codePoint == U' ' || p.glyph.codePoint == U'\t' || p.glyph.codePoint == 0) continue;
    text.text.glyphs.push_back({p.glyph.codePoint, p.origin, p.glyph.size, color, p.glyph.bold, p.glyph.italic});
  }
  if (!text.text.glyphs.empty()) target.items.push_back(std::move(text));
  for (auto& s : sprites) target.items.push_back(std::move(s));
}

}  // namespace eng
