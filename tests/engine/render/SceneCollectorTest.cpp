/*
 * Checks the render plan that the collector builds from a live scene, without drawing it. The
 * tests set up cameras, meshes, sprites, particles or canvases, collect a plan, and then read its
 * camera passes, target passes, overlay canvases, world items and lights. Passes and the overlay
 * list refer to entries elsewhere in the plan by index, so the tests follow these indices and
 * recognise objects by instance id. Expected canvas positions are pixels on a 1080 x 1920 screen,
 * with the centre at (540, 960) and y growing upwards. Where art matters, a fake image source
 * decides which picture files can be drawn.
 */
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UIMeshCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/HighlightMask.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
using eng::Camera;
using eng::CameraPass;
using eng::Color;
using eng::DrawItem;
using eng::GameObject;
using eng::RectTransform;
using eng::RenderPlan;
using eng::Vector2;
using eng::Vector3;

// Stands in for the picture files: a path listed in the set counts as present, and a path not
// listed yields null, as for a picture that cannot be had.
class FakeImages : public eng::IImageSource {
 public:
  std::set<std::string> files;
  // The pointer leads to the path string held in the set, not to image data. It stays valid only
  // while that entry remains, so it must not be kept across a new assignment to `files`.
  const std::string* Image(const std::string& path) const override {
    auto it = files.find(path);
    return it == files.end() ? nullptr : &*it;
  }
};

class SceneCollectorTest : public testing_support::EngineTest {
 protected:
  FakeImages images;
  // A new collector is made for every call, so a change to the scene or to `images` shows in the
  // next plan. Whatever is reused between calls lives in the engine, such as its UIMeshCache
  // service.
  RenderPlan Collect() { return eng::SceneCollector(images).Collect(Engine()); }

  // From the default position the camera looks along +Z, so objects at z = 0 are 10 units in front
  // of it and larger z is farther away.
  static Camera& MakeCamera(const std::string& name, float depth, Vector3 position = {0, 0, -10}) {
    auto& cam = GameObject::Create(name).AddComponent<Camera>();
    cam.GetTransform().SetPosition(position);
    cam.SetDepth(depth);
    return cam;
  }
  // The colour goes into the box's own material copy, so it does not spread to other boxes. An
  // alpha below 1 moves the box from the opaque list to the blended one.
  static GameObject& MakeBox(const std::string& name, Vector3 position, Color color = Color::White(), int layer = 0) {
    GameObject& go = eng::Primitives::CreateObject(eng::PrimitiveType::Box, name);
    go.GetTransform().SetPosition(position);
    go.SetLayer(layer);
    go.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(color);
    return go;
  }
  // Without a parent this makes a root canvas. Under another canvas the order given here counts
  // only once override sorting is switched on.
  static eng::Canvas& MakeCanvas(const std::string& name, int order, eng::Transform* parent = nullptr) {
    auto& canvas = RectTransform::Create(name, parent).GetGameObject().AddComponent<eng::Canvas>();
    canvas.SetSortingOrder(order);
    return canvas;
  }
  // The position is the offset of the image's centre from its parent's centre, and the size is in
  // pixels. Under a full-screen canvas, position (-300, 0) and size (200, 200) cover x from 540 -
  // 300 - 100 = 140 to 340.
  static eng::Image& MakeImage(eng::Transform& parent, const std::string& name, Vector2 pos, Vector2 size,
                               Color color = Color::White()) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    auto& image = rt.GetGameObject().AddComponent<eng::Image>();
    image.SetColor(color);
    return image;
  }
  // The object must exist, as the result of the search is used without a check. Names must be
  // unique within a test for the id to be the intended one.
  static int Id(const std::string& name) { return GameObject::FindIncludingInactive(name)->InstanceId(); }
  // Names of the objects behind a canvas's items, in draw order.
  static std::vector<int> ItemIds(const eng::CanvasDraw& c) {
    std::vector<int> ids;
    for (const DrawItem& item : c.items) ids.push_back(item.objectId);
    return ids;
  }
};

TEST_F(SceneCollectorTest, CamerasDrawByDepthEachFollowedByItsStack) {
  Camera& front = MakeCamera("Front", 1);
  front.SetClearFlags(eng::CameraClearFlags::SolidColor);
  front.SetBackgroundColor(Color::Blue());
  // The right half of the screen: x = 0.5 * 1080 = 540, with a width of 540 and the full height of
  // 1920.
  front.SetViewportRect({0.5f, 0, 0.5f, 1});
  Camera& back = MakeCamera("Back", -1);
  back.SetClearFlags(eng::CameraClearFlags::Depth);
  // Its depth is the lowest of all, so sorting by depth alone would put it first. It must still
  // come after Front, because it is in that camera's stack.
  Camera& overlay = MakeCamera("Overlay", -5);
  overlay.SetRenderType(eng::CameraRenderType::Overlay);
  front.AddToStack(overlay);
  Camera& loose = MakeCamera("LooseOverlay", 0);  // an overlay in no stack draws nowhere
  loose.SetRenderType(eng::CameraRenderType::Overlay);
  MakeCamera("Off", 0).SetEnabled(false);

  const RenderPlan plan = Collect();
  // Five cameras were made; the overlay outside a stack and the disabled one give no pass.
  ASSERT_EQ(plan.passes.size(), 3u);
  EXPECT_EQ(plan.passes[0].camera, &back);
  EXPECT_FALSE(plan.passes[0].clearColor);
  EXPECT_TRUE(plan.passes[0].clearDepth);
  EXPECT_EQ(plan.passes[1].camera, &front);
  EXPECT_TRUE(plan.passes[1].clearColor);
  EXPECT_EQ(plan.passes[1].background, Color::Blue());
  EXPECT_EQ(plan.passes[1].viewport, eng::Rect(540, 0, 540, 1920));
  EXPECT_EQ(plan.passes[2].camera, &overlay);
  EXPECT_TRUE(plan.passes[2].stacked);
  // A stacked camera keeps the colours already drawn by its base but clears the depth, so its
  // objects appear over the base's picture whatever their distance.
  EXPECT_FALSE(plan.passes[2].clearColor);
  EXPECT_TRUE(plan.passes[2].clearDepth);
  // The overlay's own viewport was left unset; it takes over the right half from its base.
  EXPECT_EQ(plan.passes[2].viewport, plan.passes[1].viewport);
}

TEST_F(SceneCollectorTest, CamerasDrawTheirLayersOpaqueFirstThenBlendedBackToFront) {
  Camera& cam = MakeCamera("Cam", 0);
  const int hidden = 9;
  // All layer bits except bit 9 are set, so only the box on that layer is culled.
  cam.SetCullingMask(~(1 << hidden));
  MakeBox("Solid", {0, 0, 0});
  MakeBox("OnHiddenLayer", {0, 0, 0}, Color::White(), hidden);
  // The near box is created before the far one, so an order that merely followed creation would
  // fail the check below.
  MakeBox("NearGlass", {0, 0, 0}, {1, 1, 1, 0.5f});
  MakeBox("FarGlass", {0, 0, 20}, {1, 1, 1, 0.5f});
  MakeBox("Inactive", {0, 0, 0}).SetActive(false);
  MakeBox("Disabled", {0, 0, 0}).GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  // Having no material does not hide a mesh: it stays in the opaque list, flagged as missing its
  // material. Having no mesh, as in the next object, does leave it out.
  MakeBox("NoMaterial", {0, 0, 0}).GetComponent<eng::MeshRenderer>()->SetSharedMaterial(nullptr);
  GameObject::Create("NoMesh").AddComponent<eng::MeshRenderer>();
  // A sprite with a higher sorting order draws over the glass even though it is farther away.
  auto& sprite = GameObject::Create("Sprite").AddComponent<eng::SpriteRenderer>();
  sprite.GetTransform().SetPosition({0, 0, 50});
  // No sprite is registered under this key, so it is drawn as a placeholder made of more than one
  // item.
  sprite.SetSpriteKey("Dot");
  sprite.SetSortingOrder(1);

  const RenderPlan plan = Collect();
  ASSERT_EQ(plan.passes.size(), 1u);
  const CameraPass& pass = plan.passes[0];
  std::vector<int> opaque;
  for (const auto& m : pass.opaque) opaque.push_back(m.objectId);
  EXPECT_EQ(opaque, (std::vector<int>{Id("Solid"), Id("NoMaterial")}));
  EXPECT_TRUE(pass.opaque[1].missingMaterial);
  std::vector<int> blended;
  // The kind tells which list the index belongs to: transparent meshes are held by the pass, other
  // items by the plan's shared world list. Mixing them up would read an unrelated entry.
  for (const auto& b : pass.blended)
    blended.push_back(b.kind == CameraPass::Blended::Kind::Mesh ? pass.transparentMeshes[b.index].objectId
                                                                : plan.world[b.index].item.objectId);
  // Two glass boxes and at least one item for the sprite; the exact number of sprite items is left
  // open.
  ASSERT_GE(blended.size(), 3u);
  // Sorting order comes before distance. Both boxes have the default order, so the one at z = 20,
  // 30 units away, precedes the one 10 units away. The sprite, 60 units away, still comes last
  // because of its order 1.
  EXPECT_EQ(blended[0], Id("FarGlass"));
  EXPECT_EQ(blended[1], Id("NearGlass"));
  for (size_t i = 2; i < blended.size(); ++i) EXPECT_EQ(blended[i], Id("Sprite"));  // placeholder and its label
}

TEST_F(SceneCollectorTest, OverlayCanvasesDrawBySortingOrderThenHierarchy) {
  auto& back = MakeCanvas("Back", 0);
  MakeImage(back.GetTransform(), "BackImage", {0, 0}, {100, 100});
  auto& popup = MakeCanvas("Popup", 0, &back.GetTransform());  // sorts on its own
  // Override sorting takes Popup out of its parent's draw. It becomes a canvas of its own with
  // order 10, drawn after Front with order 5 although its parent is drawn first.
  popup.SetOverrideSorting(true);
  popup.SetSortingOrder(10);
  MakeImage(popup.GetTransform(), "PopupImage", {0, 0}, {50, 50});
  auto& front = MakeCanvas("Front", 5);
  // The order of 99 has no effect here: its image is listed among the items of Front and Inner
  // gets no entry in the overlays.
  auto& inner = MakeCanvas("Inner", 99, &front.GetTransform());  // no override: part of Front
  MakeImage(inner.GetTransform(), "InnerImage", {0, 0}, {10, 10});
  // Has the same order as Back, so the hierarchy decides, and the canvas that was created later
  // draws later.
  auto& equal = MakeCanvas("Equal", 0);
  MakeImage(equal.GetTransform(), "EqualImage", {0, 0}, {10, 10});
  Camera& cam = MakeCamera("Cam", 0);
  auto& onCamera = MakeCanvas("OnCamera", 50);
  onCamera.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
  // With a camera of its own the canvas leaves the overlay list, so its order of 50 does not
  // appear among those below.
  onCamera.SetWorldCamera(&cam);
  MakeImage(onCamera.GetTransform(), "CameraImage", {0, 0}, {10, 10});

  const RenderPlan plan = Collect();
  std::vector<int> order;
  // The overlays hold indices into the plan's canvases, already in draw order.
  for (size_t i : plan.overlays) order.push_back(plan.canvases[i].objectId);
  EXPECT_EQ(order, (std::vector<int>{Id("Back"), Id("Equal"), Id("Front"), Id("Popup")}));
  // The item lists also show that an image belongs to one canvas only: PopupImage is missing here
  // although Popup sits below Back.
  EXPECT_EQ(ItemIds(plan.canvases[plan.overlays[0]]), (std::vector<int>{Id("BackImage")}));
  EXPECT_EQ(ItemIds(plan.canvases[plan.overlays[2]]), (std::vector<int>{Id("InnerImage")}));
  EXPECT_EQ(ItemIds(plan.canvases[plan.overlays[3]]), (std::vector<int>{Id("PopupImage")}));
  // The camera canvas draws in its camera's pass, in the camera's plane.
  ASSERT_EQ(plan.passes.size(), 1u);
  ASSERT_EQ(plan.passes[0].blended.size(), 1u);
  const auto& c = plan.canvases[plan.passes[0].blended[0].index];
  EXPECT_EQ(c.objectId, Id("OnCamera"));
  // The camera stands at z = -10 and the canvas plane lies 100 units in front of it by default,
  // which puts the vertices at z = 90.
  EXPECT_NEAR(c.items[0].vertices[0].position.z, -10 + 100, 1e-3f);
}

TEST_F(SceneCollectorTest, GroupsFadeAndMasksClipWhatIsBelowThem) {
  auto& canvas = MakeCanvas("Canvas", 0);
  auto& half = RectTransform::Create("Half", &canvas.GetTransform()).GetGameObject().AddComponent<eng::CanvasGroup>();
  half.SetAlpha(0.5f);
  // The image's own alpha is multiplied by that of the group: 0.8 * 0.5 = 0.4.
  MakeImage(half.GetTransform(), "Faded", {0, 0}, {10, 10}, {1, 0, 0, 0.8f});
  auto& own = RectTransform::Create("Own", &half.GetTransform()).GetGameObject().AddComponent<eng::CanvasGroup>();
  // Cuts the chain of groups above it, so the image below keeps alpha 1 and not 0.5.
  own.SetIgnoreParentGroups(true);
  MakeImage(own.GetTransform(), "Unfaded", {0, 0}, {10, 10});
  auto& gone = RectTransform::Create("Gone", &canvas.GetTransform()).GetGameObject().AddComponent<eng::CanvasGroup>();
  gone.SetAlpha(0);
  MakeImage(gone.GetTransform(), "Invisible", {0, 0}, {10, 10});

  // A 200 x 100 mask at the screen centre (540, 960), a 100 x 100 one inside it 80 px to the right.
  auto& outer = MakeImage(canvas.GetTransform(), "Outer", {0, 0}, {200, 100});
  // The mask still clips its children when its own graphic is hidden.
  outer.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  MakeImage(outer.GetTransform(), "InOuter", {0, 0}, {400, 400});
  auto& inner = MakeImage(outer.GetTransform(), "Inner", {80, 0}, {100, 100});
  inner.GetGameObject().AddComponent<eng::Mask>();
  MakeImage(inner.GetTransform(), "InBoth", {0, 0}, {400, 400});

  const RenderPlan plan = Collect();
  ASSERT_EQ(plan.overlays.size(), 1u);
  const auto& items = plan.canvases[plan.overlays[0]].items;
  // Gives the first item of the named object, or null if it draws nothing. The pointers lead into
  // the plan, which therefore has to outlive them.
  auto item = [&](const std::string& name) -> const DrawItem* {
    for (const DrawItem& i : items)
      if (i.objectId == Id(name)) return &i;
    return nullptr;
  };
  ASSERT_NE(item("Faded"), nullptr);
  EXPECT_FLOAT_EQ(item("Faded")->vertices[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(item("Unfaded")->vertices[0].color.a, 1.f);
  // At alpha 0 the item is left out altogether; it is not kept as a transparent one.
  EXPECT_EQ(item("Invisible"), nullptr);
  EXPECT_EQ(item("Outer"), nullptr);  // its graphic is hidden
  EXPECT_FALSE(item("Inner")->clip->width <= 0);
  // The outer mask spans 540 - 100 to 540 + 100 across and 960 - 50 to 960 + 50 upwards. The 400 x
  // 400 child is not cut itself; it carries this rectangle as its clip.
  EXPECT_EQ(*item("InOuter")->clip, eng::Rect(440, 910, 200, 100));
  // A mask does not clip its own graphic. Inner is cut only by the mask above it, so it has the
  // outer rectangle.
  EXPECT_EQ(*item("Inner")->clip, eng::Rect(440, 910, 200, 100));
  // Inner is centred at x = 620 and spans 570 to 670, while the outer mask ends at 640. Their
  // overlap is 70 wide, and both cover y from 910 to 1010.
  EXPECT_EQ(*item("InBoth")->clip, eng::Rect(570, 910, 70, 100));
  EXPECT_FALSE(item("Faded")->clip.has_value());
}

TEST_F(SceneCollectorTest, SpritesWithoutArtAreLabelledPlaceholdersInTheirKeysColour) {
  auto& registry = eng::SpriteRegistry::Get();
  registry.Register(eng::Sprite::Make("Art", {64, 64}, {0.5f, 0.5f}, 100.f, "Sprites/art.png"));
  // This one is registered, but its file is not in the fake source. The coin's key below is not
  // registered at all. Both ways of lacking art must end in the same kind of placeholder.
  registry.Register(eng::Sprite::Make("Unreadable", {64, 64}, {0.5f, 0.5f}, 100.f, "Sprites/broken.png"));
  images.files = {"Sprites/art.png"};
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas.GetTransform(), "Coin", {0, 0}, {200, 100}, {1, 1, 1, 0.5f}).SetSpriteKey("Icons/coin");
  MakeImage(canvas.GetTransform(), "WithArt", {0, 0}, {10, 10}).SetSpriteKey("Art");
  MakeImage(canvas.GetTransform(), "Broken", {0, 0}, {200, 100}).SetSpriteKey("Unreadable");

  const RenderPlan plan = Collect();
  const auto& items = plan.canvases[plan.overlays[0]].items;
  ASSERT_EQ(items.size(), 5u);  // coin: rectangle and label; art; broken: rectangle and label
  EXPECT_EQ(items[0].texture.kind, eng::TextureKind::RoundedRect);
  Color expected = eng::PlaceholderArt::ColorFor("Icons/coin");
  // The key gives the placeholder its colour, and the image's own alpha still applies to it.
  expected.a = 0.5f;
  EXPECT_EQ(items[0].vertices[0].color, expected);
  ASSERT_EQ(items[1].kind, DrawItem::Kind::Text);
  std::u32string label;
  // The label is only the last part of the key, after the slash.
  for (const auto& g : items[1].text.glyphs) label += g.codePoint;
  EXPECT_EQ(label, U"coin");
  EXPECT_EQ(items[2].texture.kind, eng::TextureKind::File);
  EXPECT_EQ(items[2].texture.Path(), "Sprites/art.png");
  EXPECT_EQ(items[3].texture.kind, eng::TextureKind::RoundedRect);
  // The colour must depend on the key alone, so that a sprite looks the same each time it is
  // collected, while two different keys can be told apart.
  EXPECT_EQ(eng::PlaceholderArt::ColorFor("Icons/coin"), eng::PlaceholderArt::ColorFor("Icons/coin"));
  EXPECT_NE(eng::PlaceholderArt::ColorFor("Icons/coin"), eng::PlaceholderArt::ColorFor("Icons/gem"));
}

TEST_F(SceneCollectorTest, AHighlightDrawsItsShapedHolesEdgesInItsDimColour) {
  // A full-screen dim with three holes: a round one, one with rounded corners and a plain one.
  eng::Sprite corners = *eng::Sprite::Make("Corners", {128, 128}, {0.5f, 0.5f}, 100.f, "Art/corners.png");
  // Sets 48 on all four sides, which marks the corners that slicing keeps unstretched.
  corners.border = eng::Vector4(48.f);
  const eng::SpritePtr round = eng::Sprite::Make("Round", {256, 256}, {0.5f, 0.5f}, 100.f, "Art/round.png");
  images.files = {"Art/round.png", "Art/corners.png"};
  auto& canvas = MakeCanvas("Canvas", 0);
  auto target = [&](const std::string& name, Vector2 pos, Vector2 size, eng::HighlightHole::Shape shape) {
    auto& hole = MakeImage(canvas.GetTransform(), name, pos, size).GetGameObject().AddComponent<eng::HighlightHole>();
    hole.SetShape(shape);
    return &hole;
  };
  // The order matters further down: entry 1 is the card, which is resized later.
  eng::HighlightHole* holes[] = {target("RoundButton", {-300, 0}, {200, 200}, eng::HighlightHole::Shape::Round),
                                 target("Card", {200, 0}, {300, 380}, eng::HighlightHole::Shape::RoundedCorners),
                                 target("Row", {0, 600}, {400, 60}, eng::HighlightHole::Shape::Rectangle)};
  RectTransform& dimRect = RectTransform::Create("Dim", &canvas.GetTransform());
  dimRect.Stretch();
  auto& mask = dimRect.GetGameObject().AddComponent<eng::HighlightMask>();
  const Color dim(0.f, 0.f, 0.f, 0.7f);
  mask.SetColor(dim);
  mask.SetEdgeSprites(round, std::make_shared<const eng::Sprite>(corners));
  for (eng::HighlightHole* hole : holes) hole->SetMask(&mask);
  Frames(1);

  // The mask's textured items: its hole edges (its dim is plain rectangles).
  auto edges = [&] {
    std::vector<DrawItem> found;
    const RenderPlan plan = Collect();
    for (const DrawItem& item : plan.canvases[plan.overlays[0]].items)
      if (item.objectId == Id("Dim") && item.texture.kind == eng::TextureKind::File) found.push_back(item);
    return found;
  };
  // The limits start out reversed and far outside the screen, so the first vertex replaces all
  // four of them.
  auto bounds = [](const DrawItem& item) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::Vertex2D& v : item.vertices)
      x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y), x1 = std::max(x1, v.position.x),
      y1 = std::max(y1, v.position.y);
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
  };
  std::vector<DrawItem> drawn = edges();
  ASSERT_EQ(drawn.size(), 2u) << "the round and the rounded holes have edges; the plain one none";
  EXPECT_EQ(drawn[0].texture.Path(), "Art/round.png");
  // Centre (540 - 300, 960), less half of 200 each way, gives the corner (140, 860).
  EXPECT_EQ(bounds(drawn[0]), eng::Rect(140, 860, 200, 200)) << "stretched over the round button";
  EXPECT_EQ(drawn[1].texture.Path(), "Art/corners.png");
  // Centre (540 + 200, 960), less half of 300 x 380, gives the corner (590, 770).
  EXPECT_EQ(bounds(drawn[1]), eng::Rect(590, 770, 300, 380)) << "sliced over the card";
  for (const DrawItem& item : drawn) EXPECT_EQ(item.vertices[0].color, dim);
  // The corners keep their picture's radius, up to half a small hole's shorter side.
  const auto cornerWidth = [](const DrawItem& item) {
    // The set sorts the x positions and drops repeats. Its first two entries are the left edge and
    // the first slice line, so their difference is the width of the left corner.
    std::set<float> xs;
    for (const eng::Vertex2D& v : item.vertices) xs.insert(v.position.x);
    return *std::next(xs.begin()) - *xs.begin();
  };
  EXPECT_FLOAT_EQ(cornerWidth(drawn[1]), 48.f);
  // Half of the 60 unit side is 30, less than the border of 48, so the corners have to shrink to
  // 30 to avoid overlapping.
  holes[1]->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({60, 60});
  Frames(1);
  drawn = edges();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(cornerWidth(drawn[1]), 30.f);

  // A picture that cannot be drawn leaves its hole a plain rectangle: nothing is drawn over it.
  images.files = {"Art/corners.png"};
  drawn = edges();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].texture.Path(), "Art/corners.png");
}

TEST_F(SceneCollectorTest, PlainSpritesAreUnlabelledRectanglesInTheirRenderersColour) {
  MakeCamera("Cam", 0);
  auto& backdrop = GameObject::Create("Backdrop").AddComponent<eng::SpriteRenderer>();
  backdrop.GetTransform().SetLocalScale(Vector3(60.f));
  // A plain sprite has no picture either, yet it is no placeholder: it uses the white texture,
  // tinted by the renderer's colour, and has no label. The single world item checked below proves
  // the latter.
  backdrop.SetSprite(eng::Sprite::Plain("Dimmed"));
  backdrop.SetColor({0, 0, 0, 0.5f});

  const RenderPlan plan = Collect();
  ASSERT_EQ(plan.world.size(), 1u);
  EXPECT_EQ(plan.world[0].item.kind, DrawItem::Kind::Triangles);
  EXPECT_EQ(plan.world[0].item.texture.kind, eng::TextureKind::White);
  EXPECT_EQ(plan.world[0].item.vertices[0].color, Color(0, 0, 0, 0.5f));
}

TEST_F(SceneCollectorTest, MaterialImagesLightsTextsAndParticles) {
  MakeCamera("Cam", 0);
  images.files = {"Textures/stone.png"};
  MakeBox("Stone", {0, 0, 0}).GetComponent<eng::MeshRenderer>()->GetMaterial().SetTexture("Textures/stone.png");
  // This file is not in the fake source, so the material falls back to the white texture and the
  // box is still drawn.
  MakeBox("Plain", {0, 0, 0}).GetComponent<eng::MeshRenderer>()->GetMaterial().SetTexture("Textures/none.png");
  auto& label = GameObject::Create("Label").AddComponent<eng::WorldText>();
  label.SetText("Hi there");
  eng::ParticleSystemSettings s;
  s.rateOverTime = 10;
  auto& sparks = GameObject::Create("Sparks").AddComponent<eng::ParticleSystem>(s);
  // Advances the particles directly, so some have been emitted by the time the plan is collected,
  // without running frames.
  sparks.Simulate(1.0);

  RenderPlan plan = Collect();
  ASSERT_EQ(plan.lights.size(), 1u);  // the default light of a scene without lights
  ASSERT_EQ(plan.passes[0].opaque.size(), 2u);
  EXPECT_EQ(plan.passes[0].opaque[0].texture.kind, eng::TextureKind::File);
  EXPECT_EQ(plan.passes[0].opaque[1].texture.kind, eng::TextureKind::White);
  size_t glyphs = 0, points = 0;
  for (const auto& w : plan.world) {
    if (w.item.kind == DrawItem::Kind::Text) glyphs += w.item.text.glyphs.size();
    if (w.item.kind == DrawItem::Kind::Points) points += w.item.vertices.size();
  }
  // "Hi there" has 8 characters, and the space yields no glyph.
  EXPECT_EQ(glyphs, 7u);
  // Each particle is a single vertex in the items of kind Points.
  EXPECT_EQ(points, static_cast<size_t>(sparks.ParticleCount()));
  EXPECT_GT(points, 0u);

  auto& sun = GameObject::Create("Sun").AddComponent<eng::Light>();
  // Turning by 90 degrees about x points the light's forward direction, +Z, straight down to -Y.
  sun.GetTransform().SetEulerAngles({90, 0, 0});
  sun.SetColor({1, 0.5f, 0, 1});
  sun.SetIntensity(2);
  plan = Collect();
  // Still one light: the default one gives way as soon as the scene has a light of its own.
  ASSERT_EQ(plan.lights.size(), 1u);
  EXPECT_NEAR(plan.lights[0].direction.y, -1.f, 1e-5f);
  // Intensity 2 multiplies the colour channels, (1, 0.5, 0) becoming (2, 1, 0), and leaves alpha
  // at 1.
  EXPECT_EQ(plan.lights[0].color, Color(2, 1, 0, 1));
  EXPECT_THROW(sun.SetIntensity(-1), std::invalid_argument);
}

// Adds a red copy of the whole list moved by `shift`, before the graphic's own vertices.
class RedCopy : public eng::Component, public eng::IMeshModifier {
 public:
  ENG_CLONEABLE(RedCopy)
  Vector2 shift{5, 0};
  // Counts every run of the modifier, including those where it is disabled, so the test can tell a
  // rebuilt mesh from a reused one.
  int calls = 0;
  void ModifyVertices(std::vector<eng::UIVertex>& verts) override {
    ++calls;
    if (!IsActiveAndEnabled()) return;
    // The copy is changed and the originals are appended behind it. As vertices draw in list
    // order, the red copy ends up beneath the graphic.
    std::vector<eng::UIVertex> out = verts;
    for (auto& v : out) {
      v.position += Vector3(shift, 0);
      v.color = {255, 0, 0, 255};
    }
    out.insert(out.end(), verts.begin(), verts.end());
    verts.swap(out);
  }
  std::size_t MeshKey() const override { return static_cast<std::size_t>(shift.x * 1000 + shift.y); }
};

TEST_F(SceneCollectorTest, MeshModifiersChangeWhatIsDrawnAndRunOnlyWhenTheMeshIsRebuilt) {
  auto& canvas = MakeCanvas("Canvas", 0);
  auto& group = RectTransform::Create("Group", &canvas.GetTransform()).GetGameObject().AddComponent<eng::CanvasGroup>();
  eng::Image& image = MakeImage(group.GetTransform(), "Icon", {0, 0}, {10, 10}, {0, 0, 1, 1});
  RedCopy& imageCopy = image.GetGameObject().AddComponent<RedCopy>();
  RectTransform& labelRt = RectTransform::Create("Label", &group.GetTransform());
  labelRt.SetSizeDelta({200, 50});
  auto& label = labelRt.GetGameObject().AddComponent<eng::Text>();
  label.SetText("ab");
  RedCopy& textCopy = labelRt.GetGameObject().AddComponent<RedCopy>();
  // Set before the first collection, so it does not count as a change that needs another rebuild.
  textCopy.shift = {0, -3};

  auto items = [&](const std::string& name) {
    std::vector<DrawItem> found;
    const RenderPlan plan = Collect();
    for (const DrawItem& i : plan.canvases[plan.overlays[0]].items)
      if (i.objectId == Id(name)) found.push_back(i);
    return found;
  };
  std::vector<DrawItem> icon = items("Icon");
  ASSERT_EQ(icon.size(), 1u);
  ASSERT_EQ(icon[0].vertices.size(), 12u);  // the red copy's two triangles, then the image's own
  EXPECT_EQ(icon[0].vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(icon[0].vertices[6].color, Color(0, 0, 1, 1));
  // Vertices 0 and 6 are the same corner in the copy and in the original, so they differ by
  // exactly the shift.
  EXPECT_FLOAT_EQ(icon[0].vertices[0].position.x - icon[0].vertices[6].position.x, 5.f);
  std::vector<DrawItem> text = items("Label");
  ASSERT_EQ(text.size(), 1u);
  ASSERT_EQ(text[0].text.glyphs.size(), 4u);  // the glyphs' red copies 3 below, then the glyphs
  EXPECT_EQ(text[0].text.glyphs[0].codePoint, U'a');
  EXPECT_EQ(text[0].text.glyphs[1].codePoint, U'b');
  EXPECT_EQ(text[0].text.glyphs[0].color, Color(1, 0, 0, 1));
  // Glyphs 0 and 2 are the same letter, red copy and original, so only the shift of -3 in y
  // separates them.
  EXPECT_FLOAT_EQ(text[0].text.glyphs[0].origin.y - text[0].text.glyphs[2].origin.y, -3.f);
  EXPECT_FLOAT_EQ(text[0].text.glyphs[0].origin.x, text[0].text.glyphs[2].origin.x);
  EXPECT_EQ(text[0].text.glyphs[2].color, Color::White());

  // Steady frames, a move and a fade reuse the meshes: the modifiers do not run again.
  const long rebuilds = Engine().Service<eng::UIMeshCache>().Rebuilds();
  image.GetRectTransform().SetAnchoredPosition({100, 0});
  group.SetAlpha(0.5f);
  icon = items("Icon");
  // The icon is 10 wide and its centre has moved to x = 640, so its left edge is at 635. The red
  // copy, shifted by 5, starts at 640.
  EXPECT_FLOAT_EQ(icon[0].vertices[6].position.x, 540.f + 100.f - 5.f);
  EXPECT_FLOAT_EQ(icon[0].vertices[0].position.x, 540.f + 100.f - 5.f + 5.f);
  // The group's alpha is applied to the reused mesh during collection, and it reaches the vertices
  // added by the modifier too.
  EXPECT_FLOAT_EQ(icon[0].vertices[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(items("Label")[0].text.glyphs[0].color.a, 0.5f);
  EXPECT_EQ(imageCopy.calls, 1);
  EXPECT_EQ(textCopy.calls, 1);
  EXPECT_EQ(Engine().Service<eng::UIMeshCache>().Rebuilds(), rebuilds);

  // A changed text, colour, size or modifier setting rebuilds.
  label.SetText("abc");
  // Three letters, each with its red copy.
  EXPECT_EQ(items("Label")[0].text.glyphs.size(), 6u);
  EXPECT_EQ(textCopy.calls, 2);
  image.SetColor({0, 1, 0, 1});
  EXPECT_EQ(items("Icon")[0].vertices[6].color, Color(0, 1, 0, 0.5f));  // still under the half-faded group
  image.GetRectTransform().SetSizeDelta({20, 20});
  // Called only for its effect: the rebuild happens during collection. Without this call the new
  // size and the new shift would be handled by one rebuild, and the count below would be 3.
  items("Icon");
  // The shift goes into the modifier's mesh key, which moves from 5000 to 7000, and the changed
  // key makes the stored mesh out of date.
  imageCopy.shift = {7, 0};
  EXPECT_FLOAT_EQ(items("Icon")[0].vertices[0].position.x - items("Icon")[0].vertices[6].position.x, 7.f);
  // One run for the first build and one each for the colour, the size and the shift. The second
  // collection in the line above reuses the mesh and adds none.
  EXPECT_EQ(imageCopy.calls, 4);
  imageCopy.SetEnabled(false);
  // Switching the modifier off also rebuilds the mesh, which leaves the image's own two triangles.
  EXPECT_EQ(items("Icon")[0].vertices.size(), 6u);
}

TEST_F(SceneCollectorTest, AnImagesMaterialTilesAndShiftsItsPicture) {
  auto& registry = eng::SpriteRegistry::Get();
  registry.Register(eng::Sprite::Make("Stripes", {8, 8}, {0.5f, 0.5f}, 100.f, "Sprites/stripes.png"));
  images.files = {"Sprites/stripes.png"};
  auto& canvas = MakeCanvas("Canvas", 0);
  eng::Image& tiled = MakeImage(canvas.GetTransform(), "Tiled", {0, 0}, {400, 100});
  tiled.SetSpriteKey("Stripes");
  eng::Image& plain = MakeImage(canvas.GetTransform(), "Plain", {0, 0}, {400, 100});
  plain.SetSpriteKey("Stripes");
  auto material = std::make_shared<eng::Material>();
  // Only this image gets the material. The other one shares the sprite, and shows at the end that
  // tiling does not leak through it.
  tiled.SetMaterial(material);

  using Corners = std::set<std::pair<float, float>>;
  const Corners once{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  auto uvs = [&](const std::string& name) {
    const RenderPlan plan = Collect();
    for (const DrawItem& i : plan.canvases[plan.overlays[0]].items)
      if (i.objectId == Id(name)) {
        Corners corners;
        // The set reduces the vertices of the two triangles to their distinct corners, which makes
        // the comparison independent of vertex order.
        for (const auto& v : i.vertices) corners.insert({v.uv.x, v.uv.y});
        EXPECT_EQ(i.repeat, corners != once) << name;  // the texture repeats beyond 0..1
        return corners;
      }
    // A fatal assertion cannot be used in a function that returns a value, so a missing item is
    // recorded here and an empty set is returned.
    ADD_FAILURE() << name;
    return Corners{};
  };
  EXPECT_EQ(uvs("Tiled"), once);  // nothing set: stretched once
  // Changed through the shared pointer after the image was given it; the next collection must pick
  // up the new value without the material being set again.
  material->SetVector(eng::Material::kTiling, {4, 1, 0, 0});
  EXPECT_EQ(uvs("Tiled"), (Corners{{0, 0}, {0, 1}, {4, 0}, {4, 1}}));
  material->SetTextureOffset(eng::Material::kMainTexture, {0.25f, -0.5f});
  // The offset is added after the tiling: u runs from 0.25 to 4 + 0.25, and v from -0.5 to 1 -
  // 0.5.
  EXPECT_EQ(uvs("Tiled"), (Corners{{0.25f, -0.5f}, {0.25f, 0.5f}, {4.25f, -0.5f}, {4.25f, 0.5f}}));
  EXPECT_EQ(uvs("Plain"), once);
}

TEST_F(SceneCollectorTest, AFocusedInputFieldDrawsItsSelectionOrItsBlinkingCaret) {
  auto& canvas = MakeCanvas("Canvas", 0);
  eng::Image& box = MakeImage(canvas.GetTransform(), "Input", {0, 0}, {400, 100});
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  auto& label = RectTransform::Create("Text", &box.GetTransform()).GetGameObject().AddComponent<eng::Text>();
  field.SetTextComponent(&label);  // 100 x 100 at the screen centre: x 490..590, y 910..1010
  field.SetText("abc");            // the simple metric: 18 units a glyph at size 36
  field.SetCaretColor({0, 1, 1, 1});
  field.SetCaretWidth(2);
  field.SetSelectionColor({0.65f, 0.8f, 1, 0.5f});
  // The test creates no object of this name; it comes with the input field. It has to exist before
  // the field is focused, because Id does not check for a missing object.
  auto caretItems = [&] {
    std::vector<DrawItem> found;
    const RenderPlan plan = Collect();
    for (const DrawItem& i : plan.canvases[plan.overlays[0]].items)
      if (i.objectId == Id("Caret")) found.push_back(i);
    return found;
  };
  auto span = [](const DrawItem& item) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& v : item.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
  };
  EXPECT_TRUE(caretItems().empty());  // not focused

  field.ActivateInputField();  // the whole text selected
  std::vector<DrawItem> items = caretItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].vertices[0].color, Color(0.65f, 0.8f, 1, 0.5f));
  const eng::Rect selected = span(items[0]);  // one line high, from the top
  EXPECT_NEAR(selected.x, 490.f, 1e-3f);
  // Three glyphs of 18 units each, starting at the left edge of the text.
  EXPECT_NEAR(selected.width, 54.f, 1e-3f);
  // A line is 43.2 high, 1.2 times the size of 36, and hangs from the top edge at 1010.
  EXPECT_NEAR(selected.y, 1010.f - 43.2f, 1e-3f);
  EXPECT_NEAR(selected.height, 43.2f, 1e-3f);

  // Passing false drops the selection, so the same object now draws the caret instead, after the
  // last letter at 490 + 54 = 544.
  field.MoveTextEnd(false);
  items = caretItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].vertices[0].color, Color(0, 1, 1, 1));
  EXPECT_NEAR(span(items[0]).x, 544.f, 1e-3f);
  EXPECT_NEAR(span(items[0]).width, 2.f, 1e-3f);
  Frames(1, 0.7);  // the dark half of the blink
  EXPECT_TRUE(caretItems().empty());
  // Together with the step before, 1.2 has passed, which is beyond the dark half, so the caret
  // shows again.
  Frames(1, 0.5);
  EXPECT_EQ(caretItems().size(), 1u);
}

}  // namespace

TEST_F(SceneCollectorTest, ParticleRenderersDrawByTheirSortingOrderBeforeDistanceAndClonesKeepIt) {
  MakeCamera("Cam", 0);
  auto make = [](const std::string& name, float z) -> eng::ParticleSystem& {
    auto& ps = GameObject::Create(name).AddComponent<eng::ParticleSystem>(
        eng::ParticleSystemSettings{.startLifetime = 1, .rateOverTime = 10});
    ps.GetTransform().SetPosition({0, 0, z});
    // Half the lifetime of 1, so particles have been emitted and none has expired yet.
    ps.Simulate(0.5);
    return ps;
  };
  eng::ParticleSystem& far = make("FarFx", 50);
  // At z = 50 this system is farther away than the other and would draw first by distance. Its
  // order of 10 has to move it to the end.
  far.SetRendererSortingOrder(10);
  make("NearFx", 0);
  EXPECT_EQ(GameObject::Instantiate(far.GetGameObject()).GetComponent<eng::ParticleSystem>()->RendererSortingOrder(),
            10);

  const RenderPlan plan = Collect();
  ASSERT_EQ(plan.passes.size(), 1u);
  std::vector<int> order;
  for (const auto& b : plan.passes[0].blended)
    if (b.kind == CameraPass::Blended::Kind::World && plan.world[b.index].item.objectId != Id("FarFx(Clone)"))
      order.push_back(plan.world[b.index].item.objectId);
  EXPECT_EQ(order, (std::vector<int>{Id("NearFx"), Id("FarFx")}));
}

namespace {

// A camera with a target texture draws into its target before the screen's cameras, not onto the
// screen; a raw image showing the target samples it.
TEST_F(SceneCollectorTest, TargetCamerasDrawIntoTheirTargetsBeforeTheScreen) {
  MakeCamera("Main", 0);
  // Its depth of -5 would put it first among the screen's cameras; having a target takes it out of
  // that list altogether.
  auto& offscreen = MakeCamera("Offscreen", -5, {0, -100, -10});
  MakeBox("Box", {0, -100, 0});
  // The camera and the raw image are both given its address, so it has to stay alive while the
  // plan is collected.
  eng::RenderTexture target(64, 32);
  offscreen.SetTargetTexture(&target);
  auto& canvas = RectTransform::Create("Canvas").GetGameObject().AddComponent<eng::Canvas>();
  RectTransform& rt = RectTransform::Create("Image", &canvas.GetTransform());
  rt.SetSizeDelta({100, 50});
  auto& image = rt.GetGameObject().AddComponent<eng::RawImage>();
  image.SetTexture(&target);
  RectTransform::Create("Empty", &canvas.GetTransform()).GetGameObject().AddComponent<eng::RawImage>();

  const RenderPlan plan = Collect();
  ASSERT_EQ(plan.targets.size(), 1u);
  // The plan names the target by instance id, and the raw image's texture below carries the same
  // id, which ties the drawing to the sampling.
  EXPECT_EQ(plan.targets[0].target, target.InstanceId());
  EXPECT_EQ(plan.targets[0].width, 64);
  ASSERT_EQ(plan.targets[0].passes.size(), 1u);
  EXPECT_EQ(plan.targets[0].passes[0].camera, &offscreen);
  // The full viewport is measured in the target's own pixels, 64 x 32, and not in those of the
  // screen.
  EXPECT_EQ(plan.targets[0].passes[0].viewport, eng::Rect(0, 0, 64, 32));
  ASSERT_EQ(plan.passes.size(), 1u);
  EXPECT_EQ(plan.passes[0].camera->GetGameObject().Name(), "Main");
  ASSERT_EQ(plan.overlays.size(), 1u);
  const auto& items = plan.canvases[plan.overlays[0]].items;
  ASSERT_EQ(items.size(), 1u);  // the image without a target draws nothing
  EXPECT_EQ(items[0].texture.kind, eng::TextureKind::Target);
  EXPECT_EQ(items[0].texture.target, target.InstanceId());
  // Two triangles, without shared vertices.
  EXPECT_EQ(items[0].vertices.size(), 6u);
}

}  // namespace
