/*
 * Turns the live object tree into a RenderPlan. Walk first sorts the components of active objects
 * into the lists of Found; these become lights, canvases and world draws, and only then are the
 * camera passes built, because a pass refers to plan.world and plan.canvases by index. The cameras
 * share these draws and differ in layer filter, distances, clearing and viewport. A finished pass
 * goes to the list that the pointer "into" names, either the screen's or a target's own, so it
 * must be set before a camera is added.
 */
#include "engine/render/SceneCollector.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraCapture.h"
#include "engine/render/CanvasCollector.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIMeshCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Carries what a pass needs besides the draw itself: the layer for the culling test and the
// world-space centre for sorting by depth.
struct MeshEntry {
  MeshDraw draw;
  int layer;
  Vector3 center;
};

// The component pointers are borrowed from the scene, so the lists are good only within the
// Collect call that filled them.
struct Found {
  std::vector<MeshEntry> meshes;
  std::vector<const Canvas*> canvases;  // sorting canvases in hierarchy order
  std::vector<LightDraw> lights;
  std::vector<const SpriteRenderer*> sprites;
  std::vector<const WorldText*> texts;
  std::vector<const ParticleSystem*> particles;
};

// Only such canvases enter the plan by themselves; one that sorts with another canvas gets no
// entry of its own from the walk.
bool IsOwnSortingCanvas(const Canvas& c) { return &c.SortingCanvas() == &c; }

// Walks the active objects of a tree.
void Walk(const GameObject& go, bool underCanvas, Found& found) {
  for (const auto& component : go.Components()) {
    const Component* c = component.get();
    if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
      if (canvas->Enabled()) {
        if (IsOwnSortingCanvas(*canvas)) found.canvases.push_back(canvas);
        // Set for the components that follow on this object and for all its descendants, even when
        // the canvas sorts with another one. The flag is passed by value, so siblings of this
        // object do not see it.
        underCanvas = true;
      }
      continue;
    }
    if (!c->Enabled()) continue;
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
      const auto* filter = go.GetComponent<MeshFilter>();
      // Requires a filter on the same object and a mesh with at least one triangle, so the code
      // below can use the mesh without a null check.
      if (!filter || !filter->GetMesh() || filter->GetMesh()->TriangleCount() == 0) continue;
      MeshEntry e;
      e.draw.mesh = filter->GetMesh();
      if (renderer->SharedMaterial())
        e.draw.material = *renderer->SharedMaterial();
      else
        e.draw.missingMaterial = true;
      e.draw.model = go.GetTransform().LocalToWorldMatrix();
      e.draw.objectId = go.InstanceId();
      e.layer = go.Layer();
      // The 1 in w makes the matrix apply its translation. Sorting uses the middle of the bounds,
      // as an object's pivot can lie far from its visible shape.
      e.center = Vector3(e.draw.model * Vector4(e.draw.mesh->GetBounds().center, 1.f));
      found.meshes.push_back(std::move(e));
    } else if (const auto* light = dynamic_cast<const Light*>(c)) {
      const Color& k = light->GetColor();
      const float i = light->Intensity();
      // Intensity is folded into the colour: red 0.5 at intensity 2 gives 1. The products are not
      // clamped, and alpha stays 1.
      found.lights.push_back({light->Direction(), {k.r * i, k.g * i, k.b * i, 1.f}});
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
      if (sprite->GetSprite()) found.sprites.push_back(sprite);
    } else if (const auto* text = dynamic_cast<const WorldText*>(c)) {
      if (!text->GetText().empty()) found.texts.push_back(text);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
      if (!underCanvas && particles->ParticleCount() > 0) found.particles.push_back(particles);
    }
  }
  // An inactive child cuts off its whole subtree; Collect makes the same test for the roots.
  for (const auto& child : go.Children())
    if (child->ActiveSelf()) Walk(*child, underCanvas, found);
}

// Screen pixels per world unit at a point, as the main camera (or the first camera) sees it.
float WorldPixelsPerUnit(const Vector3& point, const Engine& engine) {
  const Camera* cam = Camera::Main();
  if (!cam) {
    const auto all = Camera::AllCameras();
    if (!all.empty()) cam = all.front();
  }
  const float height = cam ? cam->PixelRect().height : static_cast<float>(engine.ScreenHeight());
  // Without any camera the screen height counts as 10 world units, so 1080 pixels give 108 per
  // unit.
  if (!cam) return height / 10.f;
  // The orthographic size is half the visible height: 1080 pixels at size 5 give 108 per unit.
  if (cam->Orthographic()) return height / (2.f * cam->OrthographicSize());
  const Transform& t = cam->GetTransform();
  // Depth along the view direction, held at the near plane, so that a point beside or behind the
  // camera does not bring a zero or negative divisor.
  const float distance = std::max(cam->NearClipPlane(), glm::dot(point - t.Position(), t.Forward()));
  // The visible height at this depth is 2 * distance * tan(half the angle): 60 degrees at distance
  // 10 show about 11.55 units, so 1080 pixels give about 93.5 per unit.
  return height / (2.f * distance * std::tan(cam->FieldOfView() * 0.5f * math::kDeg2Rad));
}

// Looks the name up in two steps: a drawn sprite of that name supplies its texture path, otherwise
// the name itself is tried as a path, and then the image source must know the path. An empty
// result at either step leaves the mesh without a texture.
TextureRef MaterialTexture(const Material& m, SpriteRegistry* sprites, const IImageSource& images) {
  if (m.Texture().empty()) return {};
  const std::string* path = &m.Texture();
  SpritePtr sprite;  // keeps the sprite's path alive for the look-up
  if (sprites) {
    if ((sprite = sprites->FindDrawn(m.Texture())))
      path = &sprite->texture;
    else if (!sprites->ArtFile(m.Texture()).empty())
      return {};  // a key whose art is not drawn yet: the colour alone
  }
  const std::string* image = images.Image(*path);
  if (!image) return {};
  return {TextureKind::File, image};
}

}  // namespace

RenderPlan SceneCollector::Collect(Engine& engine) const {
  RenderPlan plan;
  plan.width = engine.ScreenWidth();
  plan.height = engine.ScreenHeight();
  const RenderSettings& settings = engine.Service<RenderSettings>();
  plan.ambient = settings.AmbientLight();

  // Comes before the walk, so that the lists are taken from the refreshed UI.
  if (UISystem* ui = UISystem::TryGet()) ui->Refresh();
  Found found;
  GameObject::ForEachRoot([&](GameObject& root) {
    if (root.ActiveSelf()) Walk(root, false, found);
    return false;
  });
  plan.lights = std::move(found.lights);
  // A scene without an enabled light gets one from the settings, so the plan holds at least one
  // light.
  if (plan.lights.empty())
    plan.lights.push_back({glm::normalize(settings.DefaultLightDirection()), settings.DefaultLightColor()});

  // May be null when the engine has no registry; MaterialTexture then takes texture names as
  // paths.
  SpriteRegistry* registry = engine.TryService<SpriteRegistry>();
  const ITextMeasurer& measurer = engine.Service<TextMetrics>().Measurer();
  const DrawBuilder builder(measurer, images_, registry);

  // Has to be done before the cameras, since the passes take their draws from these entries.
  for (MeshEntry& e : found.meshes) e.draw.texture = MaterialTexture(e.draw.material, registry, images_);

  // ---- Canvases
  UIMeshCache& meshes = engine.Service<UIMeshCache>();
  meshes.BeginCollect();
  const CanvasCollector canvases(builder, &meshes);
  for (const Canvas* c : found.canvases) plan.canvases.push_back(canvases.Collect(*c));
  // The overlays are indices into plan.canvases, as are the canvas entries of the passes, so that
  // list must keep its order from here on. Only the indices are sorted.
  for (size_t i = 0; i < plan.canvases.size(); ++i)
    if (plan.canvases[i].mode == CanvasRenderMode::ScreenSpaceOverlay) plan.overlays.push_back(i);
  std::stable_sort(plan.overlays.begin(), plan.overlays.end(), [&](size_t a, size_t b) {
    const CanvasDraw &x = plan.canvases[a], &y = plan.canvases[b];
    if (x.sortingLayerValue != y.sortingLayerValue) return x.sortingLayerValue < y.sortingLayerValue;
    return x.sortingOrder < y.sortingOrder;
  });

  // ---- World sprites, texts and particles
  for (const SpriteRenderer* s : found.sprites) {
    const Sprite& sprite = *s->GetSprite();
    const GameObject& go = s->GetGameObject();
    WorldDraw w;
    w.layer = go.Layer();
    w.sortingLayerValue = SortingLayer::GetLayerValueFromID(s->SortingLayerID());
    w.sortingOrder = s->SortingOrder();
    const Vector2 size = sprite.WorldSize();
    // Puts the pivot on the object's origin: a 2 by 4 sprite with pivot (0.5, 0) spans x from -1
    // to 1 and y from 0 to 4.
    const Rect rect(-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y);
    Rect uv(0, 0, 1, 1);
    // A flip starts at the far edge of the image and runs backwards, from 1 with width -1. The
    // rectangle itself is not mirrored, so the sprite keeps its place around the pivot, and both
    // flips can be combined.
    if (s->FlipX()) uv = Rect(1, uv.y, -1, uv.height);
    if (s->FlipY()) uv = Rect(uv.x, 1, uv.width, -1);
    const Matrix4 toWorld = go.GetTransform().LocalToWorldMatrix();
    w.center = Vector3(toWorld * Vector4(rect.Center(), 0.f, 1.f));
    std::vector<DrawItem> items;
    // Pixels per local unit at the sprite's centre. The absolute value keeps it positive for
    // objects mirrored by a negative scale.
    const float ppu = WorldPixelsPerUnit(w.center, engine) * std::fabs(go.GetTransform().LossyScale().y);
    builder.AddSprite(sprite, rect, uv, toWorld, s->GetColor(), ppu, {items, std::nullopt, go.InstanceId()});
    // One sprite can give several items. They share layer, order and centre, so the stable sort of
    // a pass keeps them in the order they were built.
    for (auto& item : items) {
      WorldDraw copy = w;
      copy.item = std::move(item);
      plan.world.push_back(std::move(copy));
    }
  }
  for (const WorldText* t : found.texts) {
    const GameObject& go = t->GetGameObject();
    const auto runs = t->Runs();
    // This layout serves only to measure the text for the rectangle below.
    const Vector2 size = TextLayout::Size(TextLayout::Layout(runs, t->Font(), t->FontSize(), 1.f, 0.f, measurer));
    const float h = HorizontalAlignment(t->Alignment()), v = VerticalAlignmentFromTop(t->Alignment());
    // Puts the aligned point of the text on the object's origin: with h 0.5 and v 0 the text is
    // centred sideways and hangs below it, from -size.y to 0.
    const Rect rect(-size.x * h, -size.y * (1.f - v), size.x, size.y);
    // The unit scale stands on the right, so it applies to the text before the object's transform
    // and leaves the object's position unscaled.
    const Matrix4 toWorld =
        go.GetTransform().LocalToWorldMatrix() * glm::scale(Matrix4(1.f), Vector3(WorldText::kWorldUnitsPerFontUnit));
    WorldDraw w;
    w.layer = go.Layer();
    w.sortingLayerValue = SortingLayer::GetLayerValueFromName(t->SortingLayerName());
    w.sortingOrder = t->SortingOrder();
    w.center = Vector3(toWorld * Vector4(rect.Center(), 0.f, 1.f));
    // The local unit of a text is a font unit, so the same factor enters its pixel scale.
    const float ppu = WorldPixelsPerUnit(w.center, engine) * WorldText::kWorldUnitsPerFontUnit *
                      std::fabs(go.GetTransform().LossyScale().y);
    std::vector<DrawItem> items;
    builder.AddText(runs, t->Font(), t->FontSize(), 1.f, false, rect, t->Alignment(), toWorld, Color::White(), ppu,
                    {items, std::nullopt, go.InstanceId()});
    for (auto& item : items) {
      WorldDraw copy = w;
      copy.item = std::move(item);
      plan.world.push_back(std::move(copy));
    }
  }
  for (const ParticleSystem* p : found.particles) {
    const GameObject& go = p->GetGameObject();
    WorldDraw w;
    w.layer = go.Layer();
    w.sortingOrder = p->RendererSortingOrder();
    // A particle system is one entry, sorted as a whole by the object's position and not particle
    // by particle.
    w.center = go.GetTransform().Position();
    w.item.kind = DrawItem::Kind::Points;
    w.item.objectId = go.InstanceId();
    AddParticlePoints(*p, 0.15f * std::fabs(go.GetTransform().LossyScale().x), false, w.item);
    plan.world.push_back(std::move(w));
  }

  // ---- Cameras
  std::vector<Camera*> bases, targeted;
  for (Camera* c : Camera::AllCameras()) {
    // Overlay cameras get a pass only through the stack of a base camera. Among base cameras a
    // target texture takes precedence over the display number.
    if (c->RenderType() != CameraRenderType::Base) continue;
    if (c->TargetTexture())
      targeted.push_back(c);
    else if (c->TargetDisplay() == 0)
      bases.push_back(c);
  }
  auto byDepth = [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); };
  std::stable_sort(bases.begin(), bases.end(), byDepth);
  std::stable_sort(targeted.begin(), targeted.end(), byDepth);

  std::vector<CameraPass>* into = &plan.passes;
  // Adds one camera's pass to the current list. A stacked pass asks to clear depth alone, so it
  // draws over the colours its base camera left.
  auto addPass = [&](const Camera& cam, const Rect& viewport, bool stacked) {
    CameraPass pass;
    pass.camera = &cam;
    pass.stacked = stacked;
    pass.viewport = viewport;
    if (stacked) {
      pass.clearDepth = true;
    } else {
      switch (cam.ClearFlags()) {
        // The sky is one flat colour here; it differs from a solid background only in where the
        // colour comes from.
        case CameraClearFlags::Skybox:
          pass.clearColor = pass.clearDepth = true;
          pass.background = settings.SkyColor();
          break;
        case CameraClearFlags::SolidColor:
          pass.clearColor = pass.clearDepth = true;
          pass.background = cam.BackgroundColor();
          break;
        case CameraClearFlags::Depth:
          pass.clearDepth = true;
          break;
        case CameraClearFlags::Nothing:
          break;
      }
    }
    pass.view = cam.WorldToCameraMatrix();
    pass.projection = cam.ProjectionMatrix();
    const Transform& t = cam.GetTransform();
    pass.position = t.Position();
    const Vector3 forward = t.Forward();
    // Signed depth along the view direction, not the straight-line distance, so things side by
    // side at one depth compare as equal.
    auto distance = [&](const Vector3& p) { return glm::dot(p - pass.position, forward); };
    for (const MeshEntry& e : found.meshes) {
      if (!cam.DrawsLayer(e.layer)) continue;
      if (e.draw.material.IsTransparent()) {
        // The index is read before the mesh is added, so it names the slot the mesh is about to
        // fill. Layer value and order are 0, which lets transparent meshes mix by depth with
        // sprites that have the same values. Opaque meshes stay in walk order.
        pass.blended.push_back(
            {CameraPass::Blended::Kind::Mesh, pass.transparentMeshes.size(), distance(e.center), 0, 0});
        pass.transparentMeshes.push_back(e.draw);
      } else {
        pass.opaque.push_back(e.draw);
      }
    }
    for (size_t i = 0; i < plan.world.size(); ++i) {
      const WorldDraw& w = plan.world[i];
      if (cam.DrawsLayer(w.layer))
        pass.blended.push_back(
            {CameraPass::Blended::Kind::World, i, distance(w.center), w.sortingLayerValue, w.sortingOrder});
    }
    for (size_t i = 0; i < plan.canvases.size(); ++i) {
      const CanvasDraw& c = plan.canvases[i];
      // A world-space canvas can appear in several cameras, a camera canvas only in its own, and
      // an overlay canvas in none, as plan.overlays lists it.
      const bool mine =
          (c.mode == CanvasRenderMode::ScreenSpaceCamera && c.camera == &cam) || c.mode == CanvasRenderMode::WorldSpace;
      if (mine && cam.DrawsLayer(c.layer))
        pass.blended.push_back(
            {CameraPass::Blended::Kind::Canvas, i, distance(c.center), c.sortingLayerValue, c.sortingOrder});
    }
    // Within one layer value and order the farther item comes first, so that nearer ones blend
    // over it: distance 8 goes before distance 3.
    std::stable_sort(pass.blended.begin(), pass.blended.end(), [](const auto& a, const auto& b) {
      if (a.sortingLayerValue != b.sortingLayerValue) return a.sortingLayerValue < b.sortingLayerValue;
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.distance > b.distance;
    });
    into->push_back(std::move(pass));
  };
  // Adds a base camera and then its usable overlays in stack order, all with the same viewport. An
  // empty viewport drops the whole stack. The camera to leave out is compared with the overlays
  // only, not with the base.
  auto addBase = [&](Camera& base, std::optional<Rect> viewportIn = std::nullopt, const Camera* leaveOut = nullptr) {
    const Rect viewport = viewportIn ? *viewportIn : base.PixelRect();
    if (viewport.width <= 0.f || viewport.height <= 0.f) return;
    addPass(base, viewport, false);
    for (Camera* overlay : base.Stack())
      if (overlay != leaveOut && overlay->IsActiveAndEnabled() && overlay->RenderType() == CameraRenderType::Overlay)
        addPass(*overlay, viewport, true);
  };
  // Finds the target's entry by id or makes one, so cameras that draw into the same texture share
  // a pass list. The returned pointer leads into an element of plan.targets, and adding another
  // target may move it, so fetch it anew for each camera.
  auto targetDraw = [&](const RenderTarget& target) {
    auto it = std::find_if(plan.targets.begin(), plan.targets.end(),
                           [&](const TargetDraw& t) { return t.target == target.InstanceId(); });
    if (it == plan.targets.end()) {
      plan.targets.push_back({target.InstanceId(), target.Width(), target.Height(), {}});
      it = plan.targets.end() - 1;
    }
    return &it->passes;
  };
  // Off-screen targets first: what their cameras draw is ready when the screen shows it.
  for (Camera* cam : targeted) {
    into = targetDraw(*cam->TargetTexture());
    addBase(*cam);
  }
  // One-off drawings of a camera into a texture: the camera's screen picture, scaled to the texture.
  if (const CameraCapture* captures = engine.TryService<CameraCapture>())
    for (const CameraCapture::Request& r : captures->Pending()) {
      Camera* cam = r.camera.TryGet();
      const RenderTarget* target = r.target.TryGet();
      // A request is passed over when its camera or target no longer exists or the camera is
      // inactive.
      if (!cam || !target || !cam->IsActiveAndEnabled()) continue;
      const Rect screen = cam->PixelRect();
      // With a screen 1920 wide and a texture 480 wide, sx is 0.25, so a camera area at x 960 and
      // 960 wide becomes 240 and 240. The lower bound of 1 prevents a division by zero.
      const float sx = static_cast<float>(target->Width()) / std::max(1.f, static_cast<float>(plan.width));
      const float sy = static_cast<float>(target->Height()) / std::max(1.f, static_cast<float>(plan.height));
      into = targetDraw(*target);
      addBase(*cam, Rect(screen.x * sx, screen.y * sy, screen.width * sx, screen.height * sy), r.leaveOut.TryGet());
    }
  // Without this reset the screen's passes would land in the list of the last target.
  into = &plan.passes;
  for (Camera* base : bases) addBase(*base);
  return plan;
}

}  // namespace eng
