/*
 * Builds the egg drop popup as a flat panel with a small 3D farm inside, seen through its own
 * camera. Mesh and Part make the coloured primitives from which Chicken and FarmGround assemble
 * the scene, while Egg and ColourView make flat pieces. Build places everything under one root,
 * collects pointers to the parts on the way and hands them to the view, detector and popup
 * components. The root stays inactive until that wiring is done, and the farm depends on one layer
 * shared by its camera and its objects.
 */
#include "game/minigames/EggDropPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/events/EventRewardProgressBase.h"
#include "game/events/EventWidgets.h"
#include "game/minigames/Event_EggDropChicken.h"
#include "game/minigames/Event_EggDropChickenClickDetector.h"
#include "game/minigames/Event_EggDropPopup.h"
#include "game/minigames/Event_EggDropRainbowRewardView.h"
#include "game/minigames/Event_EggDropRewardView.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/WorldImage.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace {

// The palette of the drawn art (tools/art/artkit.py), for the farm's meshes.
eng::Color Hex(unsigned rgb, float a = 1.f) {
  // Takes the bytes of 0xRRGGBB from the top down and scales them to 0..1: 0xe0533d gives 224, 83
  // and 61, so about 0.88, 0.33 and 0.24.
  return eng::Color(static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                    static_cast<float>(rgb & 0xff) / 255.f, a);
}
const eng::Color kRed = Hex(0xe0533d), kBlue = Hex(0x3f7fd9), kPurple = Hex(0x8a5cc9), kRainbow = Hex(0xfbe36b);
const eng::Color kWhite = Hex(0xf7f4ee), kOrange = Hex(0xf08a2c), kGold = Hex(0xf6c23e), kInk = Hex(0x2b2233);
const eng::Color kGrass = Hex(0x9bd34f), kMeadow = Hex(0x4fae5a), kWood = Hex(0x8a5a36), kHay = Hex(0xd9a86c);

// Alpha is kept and nothing is clamped, so a factor above 1 brightens: kWood's red of 0.54 becomes
// 0.62 at 1.15.
eng::Color Shade(const eng::Color& c, float factor) { return eng::Color(c.r * factor, c.g * factor, c.b * factor, c.a); }

eng::GameObject& Mesh(eng::PrimitiveType type, const std::string& name, eng::Transform& parent, const eng::Color& c,
                      int layer) {
  eng::GameObject& go = eng::Primitives::CreateObject(type, name, &parent);
  go.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(c);
  go.SetLayer(layer);
  return go;
}

eng::GameObject& Part(eng::PrimitiveType type, const std::string& name, eng::Transform& parent, const eng::Color& c,
                      int layer, eng::Vector3 at, eng::Vector3 scale, eng::Vector3 euler = eng::Vector3(0.f)) {
  eng::GameObject& go = Mesh(type, name, parent, c, layer);
  go.GetTransform().SetLocalPosition(at);
  go.GetTransform().SetLocalScale(scale);
  if (euler != eng::Vector3(0.f)) go.GetTransform().SetLocalRotation(eng::math::Euler(euler.x, euler.y, euler.z));
  return go;
}

// A cone pointing down (apex at y = -height / 2), seen from both sides: the marker over a chicken.
eng::MeshPtr DownCone(float radius, float height, int segments) {
  // Builds the cone twice with opposite windings, each time with its own vertices: apex, centre of
  // the flat top, then the ring. For 16 segments that makes 18 vertices and 96 indices a side, 36
  // and 192 in all.
  eng::MeshData d;
  d.name = "EggFarm_Marker";
  for (int side = 0; side < 2; ++side) {
    const auto base = static_cast<std::uint32_t>(d.vertices.size());
    d.vertices.push_back({0.f, -height * 0.5f, 0.f});
    d.vertices.push_back({0.f, height * 0.5f, 0.f});
    for (int s = 0; s < segments; ++s) {
      const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
      d.vertices.push_back({radius * std::cos(a), height * 0.5f, radius * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t i = base + 2 + static_cast<std::uint32_t>(s);
      // The modulo closes the ring: with 16 segments, s = 15 joins ring vertex 15 to ring vertex
      // 0.
      const std::uint32_t j = base + 2 + static_cast<std::uint32_t>((s + 1) % segments);
      if (side == 0) {
        // One triangle of the slope and one of the flat top. Their ring vertices run in opposite
        // order so that both face the same way, outward or inward; the other side swaps both.
        d.indices.insert(d.indices.end(), {base, i, j, base + 1, j, i});
      } else {
        d.indices.insert(d.indices.end(), {base, j, i, base + 1, i, j});
      }
    }
  }
  return eng::Mesh::Create(std::move(d));
}

// A hen of the colour `c` facing the farm's camera, feet on the ground 0.8 under its origin: body
// with a white breast, wings, tail, head with comb, beak, wattle and eyes, legs and feet.
eng::GameObject& Chicken(eng::Transform& container, const std::string& colour, int i, const eng::Color& c, int layer) {
  eng::GameObject& body = eng::GameObject::Create(fmt::format("Chicken_{0}_{1}", colour, i), &container.GetTransform());
  body.SetLayer(layer);
  eng::Transform& t = body.GetTransform();
  // Lifts the hen so that its feet stand at the container's y = 0, which is the top of the yard (a
  // box centred at -0.25 and 0.5 high).
  t.SetLocalPosition({0.f, 0.8f, 0.f});
  using P = eng::PrimitiveType;
  const eng::Color wing = Shade(c, 0.8f);
  const eng::Color comb = colour == "Red" ? kGold : kRed;
  // The hen faces -z, where the camera stands, so head, breast and beak have negative z and the
  // tail a positive one.
  Part(P::Sphere, "Body", t, c, layer, {0.f, -0.05f, 0.05f}, {1.1f, 0.95f, 1.25f});
  Part(P::Sphere, "Breast", t, kWhite, layer, {0.f, -0.12f, -0.38f}, {0.78f, 0.68f, 0.5f});
  Part(P::Sphere, "Wing_L", t, wing, layer, {-0.53f, 0.f, 0.08f}, {0.22f, 0.55f, 0.82f}, {10.f, 0.f, 8.f});
  Part(P::Sphere, "Wing_R", t, wing, layer, {0.53f, 0.f, 0.08f}, {0.22f, 0.55f, 0.82f}, {10.f, 0.f, -8.f});
  Part(P::Sphere, "Tail", t, wing, layer, {0.f, 0.38f, 0.66f}, {0.44f, 0.66f, 0.3f}, {-30.f, 0.f, 0.f});
  Part(P::Sphere, "Head", t, c, layer, {0.f, 0.56f, -0.42f}, eng::Vector3(0.62f));
  // The middle ball sits 0.03 higher: y is 0.9, 0.93, 0.9, while z runs -0.52, -0.39, -0.26 from
  // front to back.
  for (int k = 0; k < 3; ++k)
    Part(P::Sphere, fmt::format("Comb_{0}", k), t, comb, layer,
         {0.f, 0.9f - 0.03f * static_cast<float>(k == 1 ? -1 : 0), -0.52f + 0.13f * static_cast<float>(k)},
         eng::Vector3(0.2f));
  Part(P::Sphere, "Beak", t, kOrange, layer, {0.f, 0.5f, -0.76f}, {0.2f, 0.13f, 0.26f});
  Part(P::Sphere, "Wattle", t, kRed, layer, {0.f, 0.36f, -0.7f}, {0.11f, 0.17f, 0.1f});
  Part(P::Sphere, "Eye_L", t, kInk, layer, {-0.18f, 0.63f, -0.68f}, eng::Vector3(0.1f));
  Part(P::Sphere, "Eye_R", t, kInk, layer, {0.18f, 0.63f, -0.68f}, eng::Vector3(0.1f));
  for (int side = -1; side <= 1; side += 2) {
    const float x = 0.22f * static_cast<float>(side);
    Part(P::Cylinder, side < 0 ? "Leg_L" : "Leg_R", t, kOrange, layer, {x, -0.62f, 0.f}, {0.08f, 0.16f, 0.08f});
    Part(P::Sphere, side < 0 ? "Foot_L" : "Foot_R", t, kOrange, layer, {x, -0.78f, -0.08f}, {0.22f, 0.06f, 0.3f});
  }
  // The tap box stays inside the hen's own row: seen from the farm's camera, a deeper or taller box
  // would catch the taps meant for the hen behind it.
  auto& collider = body.AddComponent<eng::BoxCollider>();
  // Centred on the origin 0.8 above the ground, the box reaches from the ground to 1.6. With hens
  // 2.6 apart across and 2.2 in depth, it leaves gaps of 1.3 and 1.2 to its neighbours.
  collider.SetSize({1.3f, 1.6f, 1.0f});
  collider.SetCenter({0.f, 0.f, 0.f});
  auto& animator = body.AddComponent<eng::Animator>();
  animator.AddState("Idle", eng::AnimationClip("Idle", 1.0, true));
  animator.AddState("Idle_2", eng::AnimationClip("Idle_2", 1.2, false));
  animator.AddState("Jump", eng::AnimationClip("Jump", 0.66, false));
  animator.AddState("Walk", eng::AnimationClip("Walk", 0.8, true));
  animator.SetDefaultState("Idle");
  // At -0.79 the disc's centre lies 0.01 above the yard, so that it does not flicker against the
  // grass surface.
  eng::GameObject& shadow =
      Part(P::Cylinder, "Shadow", t, Shade(kMeadow, 0.6f), layer, {0.f, -0.79f, 0.f}, {1.3f, 0.01f, 1.3f});
  eng::GameObject& arrow = eng::GameObject::Create("Arrow", &t);
  arrow.SetLayer(layer);
  // Puts the marker's tip at 1.45 - 0.225 = 1.225, clear of the comb, whose highest ball ends near
  // 1.03.
  arrow.GetTransform().SetLocalPosition({0.f, 1.45f, -0.3f});
  arrow.AddComponent<eng::MeshFilter>().SetMesh(DownCone(0.22f, 0.45f, 16));
  arrow.AddComponent<eng::MeshRenderer>().GetMaterial().SetColor(kGold);
  auto& chicken = body.AddComponent<Event_EggDropChicken>();
  chicken.arrow = &arrow;
  chicken.shadow = &shadow;
  chicken.animator = &animator;
  return body;
}

// The farm around the flock: a meadow reaching past every edge of the view, a grass yard, a fence
// behind it, hay bales and bushes.
void FarmGround(eng::Transform& farm, int layer) {
  using P = eng::PrimitiveType;
  // Its top lies at -0.05, just under the yard's at 0, so the two surfaces do not fight and the
  // yard stays visible.
  Part(P::Box, "Meadow", farm, kMeadow, layer, {0.f, -0.3f, 10.f}, {60.f, 0.5f, 50.f});
  Part(P::Box, "Grass", farm, kGrass, layer, {0.f, -0.25f, 0.3f}, {11.f, 0.5f, 8.2f});
  for (int k = 0; k < 11; ++k) {
    const float x = -6.f + 1.2f * static_cast<float>(k);
    Part(P::Cylinder, fmt::format("FencePost_{0}", k), farm, kWood, layer, {x, 0.55f, 4.6f}, {0.22f, 0.6f, 0.22f});
  }
  for (int k = 0; k < 2; ++k)
    Part(P::Box, fmt::format("FenceRail_{0}", k), farm, Shade(kWood, 1.15f), layer,
         {0.f, 0.45f + 0.45f * static_cast<float>(k), 4.55f}, {12.4f, 0.16f, 0.1f});
  Part(P::Cylinder, "Hay_1", farm, kHay, layer, {-5.6f, 0.45f, 2.6f}, {1.2f, 0.5f, 1.2f}, {0.f, 0.f, 90.f});
  Part(P::Cylinder, "Hay_2", farm, kHay, layer, {5.8f, 0.45f, 3.2f}, {1.2f, 0.5f, 1.2f}, {0.f, 30.f, 90.f});
  Part(P::Sphere, "Bush_1", farm, Shade(kMeadow, 0.85f), layer, {-4.2f, 0.5f, 6.2f}, {2.2f, 1.6f, 1.6f});
  Part(P::Sphere, "Bush_2", farm, Shade(kMeadow, 0.85f), layer, {3.6f, 0.5f, 6.6f}, {2.6f, 1.8f, 1.8f});
  Part(P::Sphere, "Bush_3", farm, Shade(kMeadow, 0.9f), layer, {7.5f, 0.4f, 5.f}, {2.f, 1.4f, 1.4f});
}

eng::Image& Egg(eng::Transform& parent, const std::string& name, const std::string& artKey, const eng::Color& c) {
  eng::Image& egg = PopupPrefabs::AddImage(parent, name, {0.f, 0.f}, {70.f, 90.f});
  egg.SetColor(c);
  ArtKeys::Dress(egg, artKey.c_str());
  // Eggs lie over images that can take taps, so they must let them through; otherwise an egg on
  // the farm would block the hen under it.
  egg.SetRaycastTarget(false);
  return egg;
}

Event_EggDropRewardView& ColourView(eng::Transform& panel, const std::string& name, E_EggType type,
                                    const std::string& eggKey, const eng::Color& c, eng::Vector2 at) {
  eng::Image& bg = PopupPrefabs::AddImage(panel, name, at, {300.f, 180.f});
  bg.SetColor(eng::Color(1.f, 0.96f, 0.86f, 1.f));
  ArtKeys::Dress(bg, ArtKeys::POPUP_PANEL);
  auto& view = bg.GetGameObject().AddComponent<Event_EggDropRewardView>();
  view.eggType = type;
  // Three egg slots on the left, the colour's next reward on the right.
  for (int k = 0; k < 3; ++k) {
    // Slot centres fall at x = -100, -48 and 4; at 46 wide they leave gaps of 6, and the last ends
    // at 27, left of the reward icon's edge at 52.
    const eng::Vector2 slotAt{-100.f + 52.f * static_cast<float>(k), 0.f};
    eng::Image& slotBg = PopupPrefabs::AddImage(bg.GetTransform(), fmt::format("SlotBg_{0}", k), slotAt, {46.f, 60.f});
    slotBg.SetColor(eng::Color(0.8f, 0.75f, 0.65f, 1.f));
    ArtKeys::Dress(slotBg, EggDropPrefabs::EGG_SLOT_KEY);
    eng::Image& slot = Egg(bg.GetTransform(), fmt::format("EggSlot_{0}", k), eggKey, c);
    // Egg makes the image at the parent's centre at full size, so it is moved onto its slot and
    // shrunk to 44 by 58, a little inside the 46 by 60 background.
    slot.GetTransform().SetLocalPosition({slotAt.x, slotAt.y, 0.f});
    dynamic_cast<eng::RectTransform&>(slot.GetTransform()).SetSizeDelta({44.f, 58.f});
    // Starts hidden so that the empty slot shows. The list runs left to right, so eggs[k] belongs
    // to SlotBg_k.
    slot.GetGameObject().SetActive(false);
    view.eggs.emplace_back(&slot.GetGameObject());
  }
  eng::Image& icon = PopupPrefabs::AddImage(bg.GetTransform(), "RewardIcon", {88.f, 18.f}, {72.f, 72.f});
  icon.SetPreserveAspect(true);
  view.rewardIcon = &icon;
  eng::Text& amount = PopupPrefabs::AddText(bg.GetTransform(), "RewardAmountText", {88.f, -48.f}, {110.f, 40.f});
  amount.SetAlignment(eng::TextAnchor::MiddleCenter);
  amount.SetFontSize(30.f);
  amount.SetWordWrap(false);
  view.rewardAmountText = &amount;
  return view;
}

}  // namespace

void EggDropPrefabs::RegisterAll(eng::Assets& assets) {
  if (!assets.Contains(POPUP_KEY)) assets.RegisterPrefab(POPUP_KEY, &Build);
}

eng::GameObject& EggDropPrefabs::Build(eng::Transform* parent) {
  const int layer = eng::Layers::Register(FARM_LAYER);
  eng::GameObject& root = PopupPrefabs::PopupRootObject(POPUP_KEY, parent, true);
  // Kept inactive while it is built, so that no component starts with its pointers still unset;
  // the last step turns it on.
  root.SetActive(false);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {960.f, 1500.f});
  // The head: the event's badge and name, the player's eggs to spend and the time left.
  eng::Image& badge = PopupPrefabs::AddImage(panel, "EventImage", {-330.f, 670.f}, {120.f, 120.f});
  badge.SetRaycastTarget(false);
  EventWidgets::DressBadge(badge, EVENT_KEY);
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 670.f}, {500.f, 90.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(52.f);
  title.SetWordWrap(false);
  title.SetText(EventWidgets::EventName(EVENT_KEY));
  eng::Image& itemIcon = PopupPrefabs::AddImage(panel, "MyItemIcon", {-380.f, 570.f}, {70.f, 70.f});
  itemIcon.SetSpriteKey("item_Event_EggDrop");
  itemIcon.SetPreserveAspect(true);
  eng::Text& count = PopupPrefabs::AddText(panel, "MyItemCountText", {-250.f, 570.f}, {180.f, 70.f});
  count.SetAlignment(eng::TextAnchor::MiddleLeft);
  count.SetFontSize(44.f);
  count.SetWordWrap(false);
  eng::Text& time = EventWidgets::AddTag(panel, "LeftTimeText", {250.f, 570.f}, {320.f, 64.f}, 34.f);
  PopupPrefabs::AddCloseButton(panel);

  // The farm image and its small world.
  eng::Image& frame = PopupPrefabs::AddImage(panel, "FarmFrame", {0.f, 130.f}, {900.f, 780.f});
  frame.SetColor(Shade(kWood, 0.8f));
  // Shares the frame's centre and is 20 smaller each way, which leaves a border of 10 on every
  // side. It is created after the frame so that it is drawn on top.
  eng::RectTransform& farmRect = eng::RectTransform::Create("FarmImage", &panel);
  farmRect.SetSizeDelta({880.f, 760.f});
  farmRect.SetAnchoredPosition({0.f, 130.f});
  auto& image = farmRect.GetGameObject().AddComponent<WorldImage>();
  // The farm picture must receive the taps, as the click detector sits on the same object.
  image.SetRaycastTarget(true);
  eng::GameObject& farm = eng::GameObject::Create("Farm", &farmRect);
  farm.SetLayer(layer);
  eng::GameObject& cameraObject = eng::GameObject::Create("FarmCamera", &farm.GetTransform());
  cameraObject.SetLayer(layer);
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  // The mask is a bit set, so the layer index becomes one bit: index 9 would give 512. An object
  // of the farm without this layer would be missing from the picture.
  camera.SetCullingMask(1 << layer);
  camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(Shade(kMeadow, 0.9f));
  camera.SetFieldOfView(45.f);
  // From 7.5 up and pitched down 38 degrees, the view's centre meets the ground 7.5 / tan 38 = 9.6
  // ahead, at z = 0.6, near the middle of the flock.
  cameraObject.GetTransform().SetLocalPosition({0.f, 7.5f, -9.f});
  cameraObject.GetTransform().SetLocalRotation(eng::math::Euler(38.f, 0.f, 0.f));
  image.objectCamera = &camera;
  FarmGround(farm.GetTransform(), layer);
  eng::GameObject& group = eng::GameObject::Create("ChickenGroup", &farm.GetTransform());
  group.SetLayer(layer);
  image.worldObjects.emplace_back(&group);
  for (int i = 1; i <= 9; ++i) {
    eng::GameObject& container = eng::GameObject::Create(fmt::format("ChickenContainer_{0}", i), &group.GetTransform());
    container.SetLayer(layer);
    // Remainder and integer division lay the hens out in threes, centred on x = 0 and z = 0. In x
    // and z, hen 1 stands at (-2.6, 2.2), hen 6 at (2.6, 0) and hen 9 at (2.6, -2.2), so red is
    // the back row and purple the front.
    const int column = (i - 1) % 3, row = (i - 1) / 3;
    container.GetTransform().SetLocalPosition(
        {(static_cast<float>(column) - 1.f) * 2.6f, 0.f, (1.f - static_cast<float>(row)) * 2.2f});
    // This text goes into the hen's object name and decides its comb, so it must change at the
    // same bounds as the colour on the next line.
    const std::string colour = i <= 3 ? "Red" : i <= 6 ? "Blue" : "Purple";
    Chicken(container.GetTransform(), colour, i, i <= 3 ? kRed : i <= 6 ? kBlue : kPurple, layer);
  }
  auto& detector = farmRect.GetGameObject().AddComponent<Event_EggDropChickenClickDetector>();
  detector.worldImage = &image;

  // The egg templates sit on the farm image (their local point is the image's).
  eng::Image& red = Egg(farmRect, "Egg_Red", "Egg_Red", kRed);
  eng::Image& blue = Egg(farmRect, "Egg_Blue", "Egg_Blue", kBlue);
  eng::Image& purple = Egg(farmRect, "Egg_Purple", "Egg_Purple", kPurple);
  eng::Image& rainbow = Egg(farmRect, "Egg_Rainbow", "Egg_Rainbow", kRainbow);

  // The reward views.
  auto& redView = ColourView(panel, "RedEggView", E_EggType::Red, "Egg_Red", kRed, {-310.f, -420.f});
  // Views 300 wide stand 310 apart, leaving gaps of 10 and reaching from -460 to 460 in a panel
  // 960 wide.
  auto& blueView = ColourView(panel, "BlueEggView", E_EggType::Blue, "Egg_Blue", kBlue, {0.f, -420.f});
  auto& purpleView = ColourView(panel, "PurpleEggView", E_EggType::Purple, "Egg_Purple", kPurple, {310.f, -420.f});
  eng::Image& rainbowBg = PopupPrefabs::AddImage(panel, "RainbowEggView", {0.f, -625.f}, {900.f, 170.f});
  rainbowBg.SetColor(eng::Color(1.f, 0.96f, 0.86f, 1.f));
  ArtKeys::Dress(rainbowBg, ArtKeys::POPUP_PANEL);
  auto& rainbowView = rainbowBg.GetGameObject().AddComponent<Event_EggDropRainbowRewardView>();
  eng::Image& rainbowIcon = Egg(rainbowBg.GetTransform(), "EggIcon", "Egg_Rainbow", kRainbow);
  rainbowIcon.GetTransform().SetLocalPosition({-360.f, 0.f, 0.f});
  rainbowView.eggIcon = &rainbowIcon.GetGameObject();
  rainbowView.eggProgress =
      &EventRewardProgressBase::BuildSlider(rainbowBg.GetTransform(), "EggProgress", {-50.f, -20.f}, {460.f, 40.f});
  eng::Text& eggCount = PopupPrefabs::AddText(rainbowBg.GetTransform(), "EggCountText", {-50.f, 36.f}, {300.f, 48.f});
  eggCount.SetAlignment(eng::TextAnchor::MiddleCenter);
  eggCount.SetFontSize(32.f);
  eggCount.SetWordWrap(false);
  rainbowView.eggCountText = &eggCount;
  eng::Image& rainbowReward = PopupPrefabs::AddImage(rainbowBg.GetTransform(), "RewardIcon", {300.f, 18.f}, {80.f, 80.f});
  rainbowReward.SetPreserveAspect(true);
  rainbowView.rewardIcon = &rainbowReward;
  eng::Text& rainbowAmount =
      PopupPrefabs::AddText(rainbowBg.GetTransform(), "RewardAmountText", {300.f, -50.f}, {160.f, 40.f});
  rainbowAmount.SetAlignment(eng::TextAnchor::MiddleCenter);
  rainbowAmount.SetFontSize(30.f);
  rainbowAmount.SetWordWrap(false);
  rainbowView.rewardAmountText = &rainbowAmount;

  // Added once the parts exist and while the root is still inactive, so the popup finds the
  // pointers below set when it starts.
  auto& popup = root.AddComponent<Event_EggDropPopup>();
  popup.leftTimeText = &time;
  popup.myItemCountText = &count;
  popup.redEggView = &redView;
  popup.blueEggView = &blueView;
  popup.purpleEggView = &purpleView;
  popup.rainbowEggView = &rainbowView;
  popup.chickenClickDetector = &detector;
  // These are the egg images on the farm, not the small ones in the slots, which belong to the
  // colour views.
  popup.eggRed = &red.GetGameObject();
  popup.eggBlue = &blue.GetGameObject();
  popup.eggPurple = &purple.GetGameObject();
  popup.eggRainbow = &rainbow.GetGameObject();
  popup.chickenGroup = &group.GetTransform();
  root.SetActive(true);
  return root;
}
