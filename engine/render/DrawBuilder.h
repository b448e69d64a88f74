#pragma once
// Turns sprites, placeholders and texts into draw items (the shared part of drawing UI images
// and texts, world sprites and world texts).
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/render/IImageSource.h"
#include "engine/render/RenderPlan.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class ITextMeasurer;
class SpriteRegistry;

class DrawBuilder {
 public:
  // `sprites` resolves inline sprites of rich text by name (may be null: placeholders).
  DrawBuilder(const ITextMeasurer& measurer, const IImageSource& images, SpriteRegistry* sprites);

  // Where new items go, with the clip and object they carry.
  struct Target {
    std::vector<DrawItem>& items;
    std::optional<Rect> clip;
    int objectId = 0;
    bool pixelSnap = false;  // for screen-space overlays
  };

  // The image file of a sprite that can be drawn, or nothing (then it is drawn as its placeholder).
  std::optional<TextureRef> TextureOf(const Sprite& sprite) const;

  // A sprite filling `rect`: its image, or the placeholder for its key. `pixelsPerUnit` is the
  // screen size of one local unit (for the placeholder's label).
  void AddSprite(const Sprite& sprite, const Rect& rect, const Rect& uv, const Matrix4& toWorld, const Color& color,
                 float pixelsPerUnit, Target target) const;
  // The rounded rectangle in the key's colour with the key's short name on it.
  void AddPlaceholder(const std::string& key, const Rect& rect, const Matrix4& toWorld, const Color& color,
                      float pixelsPerUnit, Target target) const;
  // A solid rectangle.
  void AddRect(const Rect& rect, const Matrix4& toWorld, const Color& color, Target target) const;
  // Text runs laid out in `rect` (wrapped to its width when `wrap`), each run's colour times
  // `multiply`; inline sprites become items of their own.
  void AddText(const std::vector<RichTextRun>& runs, const std::string& font, float baseSize, float lineSpacing,
               bool wrap, const Rect& rect, TextAnchor alignment, const Matrix4& toWorld, const Color& multiply,
               float pixelsPerUnit, Target target) const;

  const ITextMeasurer& Measurer() const { return measurer_; }

 private:
  const ITextMeasurer& measurer_;
  const IImageSource& images_;
  SpriteRegistry* sprites_;
};

Color Multiply(const Color& a, const Color& b);

}  // namespace eng
