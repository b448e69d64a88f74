#include "engine/render/CanvasCollector.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightMask.h"
#include "engine/ui/Image.h"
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

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// Screen pixels per local unit of a rectangle (its height as seen, over its height).
float PixelsPerUnit(const RectTransform& rt) {
  const Rect local = rt.GetRect();
  if (local.height > 1e-6f) {
    const float seen = rt.ScreenRect().height;
    if (seen > 0.f) return seen / local.height;
  }
  return std::max(1e-3f, std::fabs(rt.LossyScale().y));
}

bool IsOwnSortingCanvas(const Canvas& c) { return &c.SortingCanvas() == &c; }

const Canvas* EnabledCanvas(const GameObject& go) {
  for (const Canvas* c : go.GetComponents<Canvas>())
    if (c->Enabled()) return c;
  return nullptr;
}

}  // namespace

void AddParticlePoints(const ParticleSystem& system, float unit, bool flat, DrawItem& out) {
  const Transform& t = system.GetTransform();
  const Vector3 origin = t.Position();
  const double lifetime = system.StartLifetime();
  const double duration = system.Duration();
  const double now = system.Time();
  for (double age : system.ParticleAges()) {
    // The particle's birth within the emission cycle names it for as long as it lives.
    double birth = std::fmod(now - age, duration);
    if (birth < 0) birth += duration;
    std::uint32_t h = static_cast<std::uint32_t>(std::llround(birth * 1000.0)) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const float a = static_cast<float>(h & 0xffffu) / 65535.f * 6.2831853f;
    const float z = flat ? 0.f : static_cast<float>((h >> 16) & 0xffffu) / 65535.f * 2.f - 1.f;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    Vector3 dir(r * std::cos(a), r * std::sin(a), z);
    if (flat) dir = t.Rotation() * dir;
    const float fade = lifetime > 0 ? static_cast<float>(1.0 - std::clamp(age / lifetime, 0.0, 1.0)) : 1.f;
    Vertex2D v;
    v.position = origin + dir * (8.f * unit * static_cast<float>(age));
    v.uv = {unit, 0.f};
    v.color = {1.f, 1.f, 1.f, fade};
    out.vertices.push_back(v);
  }
}

CanvasCollector::Context CanvasCollector::Inherited(const GameObject& go) {
  Context context;
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go.Parent(); g; g = g->Parent()) chain.push_back(g);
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
  if (out.mode == CanvasRenderMode::ScreenSpaceCamera && !out.camera) out.mode = CanvasRenderMode::ScreenSpaceOverlay;
  out.center = go.GetTransform().Position();
  Visit(go, canvas.IsRootCanvas() ? Context{} : Inherited(go), canvas, out);
  return out;
}

void CanvasCollector::Visit(const GameObject& go, Context context, const Canvas& canvas, CanvasDraw& out) const {
  if (const Canvas* own = EnabledCanvas(go); own && own != &canvas && IsOwnSortingCanvas(*own)) return;
  if (const auto* group = go.GetComponent<CanvasGroup>(); group && group->Enabled())
    context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
  if (context.alpha > 0.f) AddGraphics(go, context, out);
  if (const auto* mask = go.GetComponent<Mask>(); mask && mask->Enabled())
    if (const auto* rt = RectTransform::Of(&go.GetTransform()))
      context.clip = Intersect(context.clip, rt->ScreenRect());
  if (context.clip && (context.clip->width <= 0.f || context.clip->height <= 0.f)) return;  // clipped away
  for (const auto& child : go.Children())
    if (child->ActiveSelf()) Visit(*child, context, canvas, out);
}

void CanvasCollector::AddGraphics(const GameObject& go, const Context& context, CanvasDraw& out) const {
  const auto* rt = RectTransform::Of(&go.GetTransform());
  const Mask* mask = go.GetComponent<Mask>();
  const bool hideGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic();
  DrawBuilder::Target target{out.items, context.clip, go.InstanceId(),
                             out.mode == CanvasRenderMode::ScreenSpaceOverlay};
  for (const auto& component : go.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      if (!rt || hideGraphic) continue;
      Color color = image->DrawColor();
      color.a *= context.alpha;
      if (color.a <= 0.f) continue;
      const Rect rect = rt->GetRect();
      const Matrix4 toWorld = rt->LocalToWorldMatrix();
      // A highlight's dim: its colour around the holes (hard edges).
      if (const auto* highlight = dynamic_cast<const HighlightMask*>(image)) {
        for (const Rect& part : highlight->DimmedLocalRects()) builder_.AddRect(part, toWorld, color, target);
        continue;
      }
      const SpritePtr& sprite = image->ActiveSprite();
      if (!sprite) {
        builder_.AddRect(rect, toWorld, color, target);
        continue;
      }
      const auto texture = builder_.TextureOf(*sprite);
      const float ppu = PixelsPerUnit(*rt);
      switch (image->GetType()) {
        case Image::Type::Filled: {
          DrawItem item;
          item.clip = context.clip;
          item.objectId = go.InstanceId();
          if (texture) item.texture = *texture;
          const Color fill = texture ? color : Multiply(PlaceholderArt::ColorFor(sprite->name), color);
          ImageGeometry::Filled(image->PreserveAspect() ? ImageGeometry::FitAspect(rect, sprite->size) : rect,
                                image->GetFillMethod(), image->FillAmount(), image->FillOrigin(),
                                image->FillClockwise(), toWorld, fill, item.vertices);
          if (!item.vertices.empty()) out.items.push_back(std::move(item));
          break;
        }
        case Image::Type::Sliced:
          if (texture && sprite->border != Vector4(0.f)) {
            DrawItem item;
            item.clip = context.clip;
            item.objectId = go.InstanceId();
            item.texture = *texture;
            const Canvas* c = image->GetCanvas();
            const float toLocal = (c ? c->ReferencePixelsPerUnit() : 100.f) / sprite->pixelsPerUnit;
            const Vector4 uvBorder(sprite->border.x / sprite->size.x, sprite->border.y / sprite->size.y,
                                   sprite->border.z / sprite->size.x, sprite->border.w / sprite->size.y);
            ImageGeometry::Sliced(rect, sprite->border * toLocal, uvBorder, toWorld, color, item.vertices);
            out.items.push_back(std::move(item));
            break;
          }
          [[fallthrough]];
        default:
          builder_.AddSprite(*sprite, image->PreserveAspect() ? ImageGeometry::FitAspect(rect, sprite->size) : rect,
                             Rect(0, 0, 1, 1), toWorld, color, ppu, target);
          break;
      }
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
      builder_.AddText(text->Runs(), text->Font(), text->FontSize(), text->LineSpacing(), text->WordWrap(),
                       rt->GetRect(), text->Alignment(), rt->LocalToWorldMatrix(), multiply, PixelsPerUnit(*rt),
                       target);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
      if (particles->ParticleCount() == 0) continue;
      DrawItem item;
      item.kind = DrawItem::Kind::Points;
      item.clip = context.clip;
      item.objectId = go.InstanceId();
      AddParticlePoints(*particles, 12.f * std::fabs(go.GetTransform().LossyScale().x), true, item);
      for (auto& v : item.vertices) v.color.a *= context.alpha;
      out.items.push_back(std::move(item));
    }
  }
}

}  // namespace eng
