/*
 * Turns the object tree under a canvas into a flat list of draw items, in the order they are to be
 * drawn. Collect fills in the canvas's settings and starts Visit, which walks the tree depth first
 * and passes group alpha and the mask clip down by value. AddGraphics then builds the items of
 * each object's components, in component order. Images and texts with mesh modifiers take a detour
 * through AddModified, which keeps their finished geometry in local space and reuses it until
 * something that shaped it changes.
 */
#include "engine/render/CanvasCollector.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/Material.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIMeshCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightMask.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {
namespace {

// An empty optional means unclipped, so rectangles that do not meet must give a rectangle of zero
// size instead. Spans 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and a width of 0, which Visit
// takes as clipped away.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// Screen pixels per local unit of a rectangle (its height as seen, over its height).
float PixelsPerUnit(const RectTransform& rt) {
  // A height of 50 units seen as 100 pixels gives 2. A flat or unseen rectangle falls back to its
  // world scale, kept above zero because AddCaret divides by the result.
  const Rect local = rt.GetRect();
  if (local.height > 1e-6f) {
    const float seen = rt.ScreenRect().height;
    if (seen > 0.f) return seen / local.height;
  }
  return std::max(1e-3f, std::fabs(rt.LossyScale().y));
}

// An image's material moves its picture's texture coordinates (tiling and scrolling offset) on
// the items drawn from its art file from `first` on.
void ApplyMaterial(const Material& material, size_t first, std::vector<DrawItem>& items) {
  const Vector2 scale = material.UiTextureScale(), offset = material.UiTextureOffset();
  // With nothing to change, the items are left as built and are not switched to repeating.
  if (scale == Vector2(1.f) && offset == Vector2(0.f)) return;
  for (size_t i = first; i < items.size(); ++i) {
    DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Triangles || item.texture.kind != TextureKind::File) continue;
    // Scaled or shifted coordinates can leave the range 0 to 1, so the texture has to repeat.
    item.repeat = true;
    for (Vertex2D& v : item.vertices) v.uv = v.uv * scale + offset;
  }
}

// The result depends on the order of the values, so modifiers that swap places change the cache
// key as well.
void HashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// A text's glyph as a quad for mesh modifiers: its em square from the baseline point, the first
// texture coordinates holding the corner and the glyph's number.
constexpr float kGlyphDescent = 0.25f;
// Two triangles per quad. The lower left corner comes first, and GlyphsOf reads the glyph back
// from that first vertex.
constexpr int kQuadCorners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};

// A glyph of size 20 with its baseline at y = 100 becomes a quad from y = 95 to 115, since a
// quarter of the em square lies below the baseline. The number in uv0.z must survive the modifiers
// for the glyph to be found again.
void AppendGlyphQuad(const GlyphDraw& g, size_t number, std::vector<UIVertex>& out) {
  const UIVertex::Color32 color = UIVertex::ToColor32(g.color);
  for (const auto& c : kQuadCorners) {
    UIVertex v;
    const float u = static_cast<float>(c[0]), w = static_cast<float>(c[1]);
    v.position = {g.origin.x + u * g.size, g.origin.y + (w - kGlyphDescent) * g.size, 0.f};
    v.uv0 = {u, w, static_cast<float>(number), 0.f};
    v.color = color;
    out.push_back(v);
  }
}

// The glyphs the modified quads stand for: each whole quad whose first vertex names a glyph draws
// that glyph where the vertex went, in its colour.
std::vector<GlyphDraw> GlyphsOf(const std::vector<UIVertex>& verts, const std::vector<GlyphDraw>& source) {
  std::vector<GlyphDraw> glyphs;
  glyphs.reserve(verts.size() / 6);
  // Vertices left over after the last whole group of six are dropped.
  for (size_t i = 0; i + 6 <= verts.size(); i += 6) {
    const UIVertex& v = verts[i];
    const float number = std::nearbyint(v.uv0.z);
    // The negated test also drops a NaN. Several quads may name the same glyph, so a modifier that
    // appends copies of quads gets the glyph drawn once for each.
    if (!(number >= 0.f && number < static_cast<float>(source.size()))) continue;
    GlyphDraw g = source[static_cast<size_t>(number)];
    // Undoes AppendGlyphQuad: a first vertex moved from y = 95 to 98, with size 20, gives 98 +
    // 0.25 * 20 = 103, so the baseline moves up by 3. Only this vertex counts; the glyph keeps its
    // size however the other five were moved.
    g.origin = {v.position.x - v.uv0.x * g.size, v.position.y - (v.uv0.y - kGlyphDescent) * g.size};
    g.color = UIVertex::ToColor(v.color);
    glyphs.push_back(g);
  }
  return glyphs;
}

// Hands the graphic's triangle list to its modifiers: an image's first triangle item, a text's
// glyphs (other items, such as a placeholder's label or a text's inline sprites, stay as built).
void RunModifiers(const std::vector<IMeshModifier*>& modifiers, bool text, std::vector<DrawItem>& items) {
  auto run = [&](std::vector<UIVertex>& verts) {
    // Each modifier works on the list the one before it left behind.
    for (IMeshModifier* m : modifiers) m->ModifyVertices(verts);
  };
  for (DrawItem& item : items) {
    if (item.kind == DrawItem::Kind::Text && text) {
      std::vector<UIVertex> verts;
      verts.reserve(item.text.glyphs.size() * 6);
      for (size_t i = 0; i < item.text.glyphs.size(); ++i) AppendGlyphQuad(item.text.glyphs[i], i, verts);
      run(verts);
      item.text.glyphs = GlyphsOf(verts, item.text.glyphs);
      return;
    }
    if (item.kind == DrawItem::Kind::Triangles && !text) {
      std::vector<UIVertex> verts(item.vertices.size());
      for (size_t i = 0; i < verts.size(); ++i) {
        verts[i].position = item.vertices[i].position;
        verts[i].uv0 = {item.vertices[i].uv, 0.f, 0.f};
        verts[i].color = UIVertex::ToColor32(item.vertices[i].color);
      }
      run(verts);
      // Modifiers may add or remove vertices, so the item takes on the new count.
      item.vertices.resize(verts.size());
      for (size_t i = 0; i < verts.size(); ++i)
        item.vertices[i] = {verts[i].position, {verts[i].uv0.x, verts[i].uv0.y}, UIVertex::ToColor(verts[i].color)};
      return;
    }
  }
}

bool IsOwnSortingCanvas(const Canvas& c) { return &c.SortingCanvas() == &c; }

const Canvas* EnabledCanvas(const GameObject& go) {
  for (const Canvas* c : go.GetComponents<Canvas>())
    if (c->Enabled()) return c;
  return nullptr;
}

}  // namespace

// Places particles without storing any positions: a direction is hashed from each particle's birth
// time, and its age gives the distance and the fade. Particles born at the same millisecond of the
// cycle therefore fly the same way.
void AddParticlePoints(const ParticleSystem& system, float unit, bool flat, DrawItem& out) {
  const Transform& t = system.GetTransform();
  const Vector3 origin = t.Position();
  const double lifetime = system.StartLifetime();
  const double duration = system.Duration();
  const double now = system.Time();
  for (double age : system.ParticleAges()) {
    // The particle's birth within the emission cycle names it for as long as it lives.
    double birth = std::fmod(now - age, duration);
    // fmod keeps the sign of its first argument. With a duration of 5, a birth at -0.5 becomes
    // 4.5; one at 11.5 is 1.5 from the start, and stays 1.5 as now and age grow together.
    if (birth < 0) birth += duration;
    std::uint32_t h = static_cast<std::uint32_t>(std::llround(birth * 1000.0)) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits choose the angle and the high 16 bits the height z. An even spread of z from
    // -1 to 1, with the matching radius r, spreads directions evenly over a sphere; the flat case
    // keeps z at 0 and gives a circle.
    const float a = static_cast<float>(h & 0xffffu) / 65535.f * 6.2831853f;
    const float z = flat ? 0.f : static_cast<float>((h >> 16) & 0xffffu) / 65535.f * 2.f - 1.f;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    Vector3 dir(r * std::cos(a), r * std::sin(a), z);
    // Only flat directions turn with the transform, which keeps them in its own plane.
    if (flat) dir = t.Rotation() * dir;
    // Falls evenly from 1 at birth to 0 at the end: age 0.5 of a lifetime of 2 gives 0.75. With no
    // lifetime the particle stays opaque.
    const float fade = lifetime > 0 ? static_cast<float>(1.0 - std::clamp(age / lifetime, 0.0, 1.0)) : 1.f;
    Vertex2D v;
    // A particle moves 8 units a second: with unit 12 and age 0.5 it is 48 from the origin. The
    // vertex's u below carries the unit, not a place in a texture.
    v.position = origin + dir * (8.f * unit * static_cast<float>(age));
    v.uv = {unit, 0.f};
    v.color = {1.f, 1.f, 1.f, fade};
    out.vertices.push_back(v);
  }
}

// Gathers the alpha and clip that a nested canvas gets from the objects above it. The object
// itself is left out because Visit applies its group and mask; counting them here would apply its
// alpha twice.
CanvasCollector::Context CanvasCollector::Inherited(const GameObject& go) {
  Context context;
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go.Parent(); g; g = g->Parent()) chain.push_back(g);
  // Outermost first, since a group that ignores its parents discards what came before it: alphas
  // 0.5, then 0.8 ignoring parents, then 0.5 give 0.4.
  std::reverse(chain.begin(), chain.end());
  for (const GameObject* g : chain) {
    if (const auto* group = g->GetComponent<CanvasGroup>(); group && group->Enabled())
      context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
    if (const auto* mask = g->GetComponent<Mask>(); mask && mask->Enabled())
      if (const auto* rt = RectTransform::Of(&g->GetTransform()))
        context.clip = Intersect(context.clip, rt->ScreenRect());
  }
  return context;
}

CanvasDraw CanvasCollector::Collect(const Canvas& canvas) const {
  CanvasDraw out;
  const GameObject& go = canvas.GetGameObject();
  out.objectId = go.InstanceId();
  out.mode = canvas.EffectiveRenderMode();
  out.layer = go.Layer();
  out.sortingLayerValue = SortingLayer::GetLayerValueFromID(canvas.SortingLayerID());
  out.sortingOrder = canvas.SortingOrder();
  out.camera = out.mode == CanvasRenderMode::ScreenSpaceCamera ? canvas.RootCanvas().WorldCamera() : nullptr;
  // Without a camera the canvas is drawn as an overlay. This has to be settled before Visit,
  // because AddGraphics and AddModified read the mode from `out`.
  if (out.mode == CanvasRenderMode::ScreenSpaceCamera && !out.camera) out.mode = CanvasRenderMode::ScreenSpaceOverlay;
  out.center = go.GetTransform().Position();
  Visit(go, canvas.IsRootCanvas() ? Context{} : Inherited(go), canvas, out);
  return out;
}

void CanvasCollector::Visit(const GameObject& go, Context context, const Canvas& canvas, CanvasDraw& out) const {
  // A nested canvas that sorts on its own is left out with everything below it. When it is
  // collected itself, Inherited gives it the alpha and clip it would have had here.
  if (const Canvas* own = EnabledCanvas(go); own && own != &canvas && IsOwnSortingCanvas(*own)) return;
  if (const auto* group = go.GetComponent<CanvasGroup>(); group && group->Enabled())
    context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
  // At zero alpha only this object's graphics are skipped. The walk goes on, because a group
  // further down may ignore its parents and be visible again.
  if (context.alpha > 0.f) AddGraphics(go, context, out);
  // The clip is narrowed after the object's own graphics are added, so a mask limits its
  // descendants and not its own picture.
  if (const auto* mask = go.GetComponent<Mask>(); mask && mask->Enabled())
    if (const auto* rt = RectTransform::Of(&go.GetTransform()))
      context.clip = Intersect(context.clip, rt->ScreenRect());
  // Clips only ever shrink on the way down, so nothing below an empty one can show.
  if (context.clip && (context.clip->width <= 0.f || context.clip->height <= 0.f)) return;  // clipped away
  for (const auto& child : go.Children())
    if (child->ActiveSelf()) Visit(*child, context, canvas, out);
}

void CanvasCollector::AddHoleEdges(const HighlightMask& mask, const Matrix4& toWorld, const Color& color,
                                   const std::optional<Rect>& clip, int objectId, CanvasDraw& out) const {
  // Inside a shaped hole's rectangle: the dim outside the shape, from the mask's edge pictures.
  // A picture the window cannot draw leaves the rectangle open (never a placeholder over the target).
  for (const HighlightMask::HoleEdge& hole : mask.LocalHoles()) {
    // Any other shape has no edge picture and is skipped below.
    const SpritePtr& sprite = hole.shape == HighlightHole::Shape::Round            ? mask.RoundEdgeSprite()
                              : hole.shape == HighlightHole::Shape::RoundedCorners ? mask.CornersEdgeSprite()
                                                                                   : nullptr;
    if (!sprite) continue;
    const auto texture = builder_.TextureOf(*sprite);
    if (!texture) continue;
    DrawItem item;
    item.clip = clip;
    item.objectId = objectId;
    item.texture = *texture;
    // With zero borders the whole picture is stretched over the hole.
    if (hole.shape == HighlightHole::Shape::Round) {
      ImageGeometry::Sliced(hole.rect, Vector4(0.f), Vector4(0.f), toWorld, color, item.vertices);
    } else {
      // The corners keep their picture's size, up to half the hole's shorter side.
      const float b = std::min({sprite->border.x, hole.rect.width / 2.f, hole.rect.height / 2.f});
      // Borders as fractions of the picture: 16 of 64 pixels is 0.25. They stay unscaled, because
      // a smaller corner still shows the same part of the picture.
      const Vector4 uvBorder(sprite->border.x / sprite->size.x, sprite->border.y / sprite->size.y,
                             sprite->border.z / sprite->size.x, sprite->border.w / sprite->size.y);
      // A border of 24 in a hole of 200 by 30 is held to b = 15, so the scale is 0.625 and
      // opposite corners meet without overlapping. The test avoids dividing by a zero border.
      const float scale = sprite->border.x > 0.f ? b / sprite->border.x : 0.f;
      ImageGeometry::Sliced(hole.rect, sprite->border * scale, uvBorder, toWorld, color, item.vertices);
    }
    out.items.push_back(std::move(item));
  }
}

void CanvasCollector::AddGraphics(const GameObject& go, const Context& context, CanvasDraw& out) const {
  const auto* rt = RectTransform::Of(&go.GetTransform());
  const Mask* mask = go.GetComponent<Mask>();
  // A mask with a hidden graphic still clips its children; Visit sees to that.
  const bool hideGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic();
  // Without a mesh cache, graphics are drawn as if they had no modifiers.
  const bool modified = meshes_ && go.GetComponent<IMeshModifier>();
  DrawBuilder::Target target{out.items, context.clip, go.InstanceId(),
                             out.mode == CanvasRenderMode::ScreenSpaceOverlay};
  for (const auto& component : go.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      if (!rt || hideGraphic) continue;
      Color color = image->DrawColor();
      color.a *= context.alpha;
      if (color.a <= 0.f) continue;
      // A highlight's dim: its colour around the holes (hard edges).
      if (const auto* highlight = dynamic_cast<const HighlightMask*>(image)) {
        const Matrix4 toWorld = rt->LocalToWorldMatrix();
        for (const Rect& part : highlight->DimmedLocalRects()) builder_.AddRect(part, toWorld, color, target);
        AddHoleEdges(*highlight, toWorld, color, context.clip, go.InstanceId(), out);
        // A highlight is finished here, so mesh modifiers on its object do not touch it.
        continue;
      }
      if (modified)
        AddModified(*image, *rt, context, out);
      else
        BuildImage(*image, *rt, rt->LocalToWorldMatrix(), color, PixelsPerUnit(*rt), target);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
      if (!rt || hideGraphic) continue;
      const RenderTarget* texture = raw->Texture();
      Color color = raw->DrawColor();
      color.a *= context.alpha;
      // Drawn even while faded out: an item that shows a target keeps the target's picture.
      if (!texture) continue;
      DrawItem item;
      item.clip = context.clip;
      item.objectId = go.InstanceId();
      item.texture = {TextureKind::Target, {}, texture->InstanceId()};
      const Rect r = rt->GetRect();
      const Rect& uv = raw->UvRect();
      const Matrix4 toWorld = rt->LocalToWorldMatrix();
      // fx and fy are fractions of both rectangles: with a UvRect starting at x = 0.25 and 0.5
      // wide, the right edge gets u = 0.75.
      auto corner = [&](float fx, float fy) {
        Vertex2D v;
        v.position = Vector3(toWorld * Vector4(r.x + fx * r.width, r.y + fy * r.height, 0.f, 1.f));
        v.uv = {uv.x + fx * uv.width, uv.y + fy * uv.height};
        v.color = color;
        return v;
      };
      item.vertices = {corner(0, 0), corner(0, 1), corner(1, 1), corner(0, 0), corner(1, 1), corner(1, 0)};
      out.items.push_back(std::move(item));
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      if (!rt || hideGraphic) continue;
      Color multiply = text->Tint();
      multiply.a *= context.alpha;
      if (multiply.a <= 0.f) continue;
      if (modified)
        AddModified(*text, *rt, context, out);
      else
        BuildText(*text, *rt, rt->LocalToWorldMatrix(), multiply, PixelsPerUnit(*rt), target);
    } else if (const auto* caret = dynamic_cast<const InputFieldCaret*>(component.get())) {
      if (rt && context.alpha > 0.f) AddCaret(*caret, *rt, context, out);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
      if (particles->ParticleCount() == 0) continue;
      DrawItem item;
      item.kind = DrawItem::Kind::Points;
      item.clip = context.clip;
      item.objectId = go.InstanceId();
      // The absolute value keeps the size positive when the object is mirrored. The direction
      // stays in the object's plane, and the group's alpha is multiplied onto the age fade
      // afterwards.
      AddParticlePoints(*particles, 12.f * std::fabs(go.GetTransform().LossyScale().x), true, item);
      for (auto& v : item.vertices) v.color.a *= context.alpha;
      out.items.push_back(std::move(item));
    }
  }
}

// Draws either the selection or the caret of a focused field, never both; a selection shows even
// while the caret is blinked off. The text is laid out again in the caret's own rectangle, so the
// two line up when that rectangle matches the text's.
void CanvasCollector::AddCaret(const InputFieldCaret& caret, const RectTransform& rt, const Context& context,
                               CanvasDraw& out) const {
  const InputField* field = caret.Field();
  if (!field || !field->IsFocused()) return;
  const bool selection = field->HasSelection();
  if (!selection && !field->CaretVisible()) return;
  const Text* text = field->TextComponent();
  if (!text) return;
  const Rect rect = rt.GetRect();
  const ITextMeasurer& measurer = builder_.Measurer();
  // Where each character's pen starts, and where the last one ends.
  const auto lines = TextLayout::Layout(text->Runs(), text->Font(), text->FontSize(), text->LineSpacing(),
                                        text->WordWrap() ? rect.width : 0.f, measurer);
  std::vector<float> stops;
  // n glyphs give n + 1 stops. Each glyph's start replaces the end noted for the one before:
  // glyphs at 10 and 18 with advances 8 and 6 give 10, 18, 24.
  for (const PlacedGlyph& p : TextLayout::Place(lines, rect, text->Alignment())) {
    if (stops.empty()) stops.push_back(p.origin.x);
    stops.back() = p.origin.x;
    stops.push_back(p.origin.x + p.glyph.advance);
  }
  // An empty text still needs a place for the caret, so its alignment picks one: with x = -100,
  // width 200 and h = 0.5 the stop is at 0.
  if (stops.empty()) {
    const float h = HorizontalAlignment(text->Alignment());
    stops.push_back(rect.x + rect.width * h);
  }
  // Indices outside the text are held to the first or last stop, which needs the list to be
  // non-empty.
  auto xAt = [&](int index) { return stops[static_cast<size_t>(std::clamp<int>(index, 0, int(stops.size()) - 1))]; };
  // One line's height, placed in the rectangle as the text's vertical alignment places a line.
  const float lineHeight = measurer.LineHeight(text->FontSize(), text->Font()) * text->LineSpacing();
  const float fromTop = VerticalAlignmentFromTop(text->Alignment());
  // With YMax 20, height 40, a line height of 20 and fromTop 0.5, top is 10 and the line spans -10
  // to 10.
  const float top = rect.YMax() - (rect.height - lineHeight) * fromTop;
  const Matrix4 toWorld = rt.LocalToWorldMatrix();
  const DrawBuilder::Target target{out.items, context.clip, caret.GetGameObject().InstanceId(), false};
  if (selection) {
    // The focus may lie before the anchor, so the two are sorted to keep the width from going
    // negative.
    const float x0 = xAt(std::min(field->SelectionAnchorPosition(), field->SelectionFocusPosition()));
    const float x1 = xAt(std::max(field->SelectionAnchorPosition(), field->SelectionFocusPosition()));
    Color color = field->SelectionColor();
    color.a *= context.alpha;
    builder_.AddRect(Rect(x0, top - lineHeight, x1 - x0, lineHeight), toWorld, color, target);
    return;
  }
  // The caret's width is given in screen pixels: 2 pixels at 2 pixels per unit are 1 local unit,
  // so it looks equally wide at every scale.
  const float width = static_cast<float>(field->CaretWidth()) / PixelsPerUnit(rt);
  Color color = field->CaretColor();
  color.a *= context.alpha;
  builder_.AddRect(Rect(xAt(field->CaretPosition()), top - lineHeight, width, lineHeight), toWorld, color, target);
}

void CanvasCollector::BuildImage(const Image& image, const RectTransform& rt, const Matrix4& toWorld,
                                 const Color& color, float ppu, DrawBuilder::Target target) const {
  const Rect rect = rt.GetRect();
  const SpritePtr& sprite = image.ActiveSprite();
  if (!sprite) {
    builder_.AddRect(rect, toWorld, color, target);
    return;
  }
  // The list may already hold other graphics' items; the material must change only those added
  // from here on.
  const size_t first = target.items.size();
  const auto texture = builder_.TextureOf(*sprite);
  switch (image.GetType()) {
    case Image::Type::Filled: {
      DrawItem item;
      item.clip = target.clip;
      item.objectId = target.objectId;
      if (texture) item.texture = *texture;
      // Without a drawable texture the fill shape is kept, in a placeholder colour picked by the
      // sprite's name and tinted.
      const Color fill = texture ? color : Multiply(PlaceholderArt::ColorFor(sprite->name), color);
      ImageGeometry::Filled(image.PreserveAspect() ? ImageGeometry::FitAspect(rect, sprite->size) : rect,
                            image.GetFillMethod(), image.FillAmount(), image.FillOrigin(), image.FillClockwise(),
                            toWorld, fill, item.vertices);
      if (!item.vertices.empty()) target.items.push_back(std::move(item));
      break;
    }
    case Image::Type::Sliced:
      // Slicing needs both a texture and a border; otherwise the image is drawn as a plain sprite,
      // where PreserveAspect counts again.
      if (texture && sprite->border != Vector4(0.f)) {
        DrawItem item;
        item.clip = target.clip;
        item.objectId = target.objectId;
        item.texture = *texture;
        const Canvas* c = image.GetCanvas();
        // Turns border pixels into local units: with 100 reference pixels per unit and a sprite of
        // 200, a border of 20 becomes 10.
        const float toLocal = (c ? c->ReferencePixelsPerUnit() : 100.f) / sprite->pixelsPerUnit;
        const Vector4 uvBorder(sprite->border.x / sprite->size.x, sprite->border.y / sprite->size.y,
                               sprite->border.z / sprite->size.x, sprite->border.w / sprite->size.y);
        ImageGeometry::Sliced(rect, sprite->border * toLocal, uvBorder, toWorld, color, item.vertices);
        target.items.push_back(std::move(item));
        break;
      }
      [[fallthrough]];
    default:
      builder_.AddSprite(*sprite, image.PreserveAspect() ? ImageGeometry::FitAspect(rect, sprite->size) : rect,
                         Rect(0, 0, 1, 1), toWorld, color, ppu, target);
      break;
  }
  if (const auto& material = image.GetMaterial()) ApplyMaterial(*material, first, target.items);
}

void CanvasCollector::BuildText(const Text& text, const RectTransform& rt, const Matrix4& toWorld,
                                const Color& multiply, float ppu, DrawBuilder::Target target) const {
  builder_.AddText(text.Runs(), text.Font(), text.FontSize(), text.LineSpacing(), text.WordWrap(), rt.GetRect(),
                   text.Alignment(), toWorld, multiply, ppu, target);
}

// Builds the geometry in local space, runs the modifiers over it and caches it. Position, clip and
// group alpha are left out of both the key and the cached items, so moving or fading a graphic
// does not run its modifiers again.
void CanvasCollector::AddModified(const Graphic& graphic, const RectTransform& rt, const Context& context,
                                  CanvasDraw& out) const {
  const GameObject& go = graphic.GetGameObject();
  const auto* image = dynamic_cast<const Image*>(&graphic);
  const auto* text = dynamic_cast<const Text*>(&graphic);
  const std::vector<IMeshModifier*> modifiers = go.GetComponents<IMeshModifier>();

  UIMeshCache::Key key;
  key.drawVersion = graphic.DrawVersion();
  key.color = graphic.DrawColor();
  key.rect = rt.GetRect();
  if (image) {
    if (const SpritePtr& sprite = image->ActiveSprite())
      if (const auto texture = builder_.TextureOf(*sprite)) key.art = texture->path;
    if (const auto& material = image->GetMaterial()) {
      key.uvScale = material->UiTextureScale();
      key.uvOffset = material->UiTextureOffset();
    }
  }
  for (const IMeshModifier* m : modifiers) {
    const auto* c = dynamic_cast<const Component*>(m);
    // Switching a modifier on or off changes the key. MeshKey has to change whenever the
    // modifier's result would, or the old mesh stays in use.
    HashCombine(key.modifiers, c && c->IsActiveAndEnabled() ? 1u : 2u);
    HashCombine(key.modifiers, m->MeshKey());
  }

  const float ppu = PixelsPerUnit(rt);
  UIMeshCache::Entry& entry = meshes_->For(graphic.InstanceId());
  if (!entry.built || !(entry.key == key)) {
    entry.items.clear();
    // No clip and an identity matrix keep the cached items independent of where the graphic
    // currently is.
    const DrawBuilder::Target local{entry.items, std::nullopt, go.InstanceId(), false};
    if (image)
      BuildImage(*image, rt, Matrix4(1.f), graphic.DrawColor(), ppu, local);
    else if (text)
      BuildText(*text, rt, Matrix4(1.f), text->Tint(), ppu, local);
    RunModifiers(modifiers, text != nullptr, entry.items);
    entry.key = key;
    entry.built = true;
    meshes_->CountRebuild();
  }

  const Matrix4 toWorld = rt.LocalToWorldMatrix();
  for (const DrawItem& kept : entry.items) {
    // Works on a copy: fading or transforming the cached item itself would add up from frame to
    // frame.
    DrawItem item = kept;
    item.clip = context.clip;
    if (item.kind == DrawItem::Kind::Text) {
      // The cached text was built with the identity matrix, so it gets its place only here, along
      // with the current pixel scale, which the key does not cover.
      item.text.toWorld = toWorld * item.text.toWorld;
      item.text.pixelsPerUnit = ppu;
      item.text.pixelSnap = out.mode == CanvasRenderMode::ScreenSpaceOverlay;
      for (GlyphDraw& g : item.text.glyphs) g.color.a *= context.alpha;
    } else {
      for (Vertex2D& v : item.vertices) {
        v.position = Vector3(toWorld * Vector4(v.position, 1.f));
        v.color.a *= context.alpha;
      }
    }
    out.items.push_back(std::move(item));
  }
}

}  // namespace eng
