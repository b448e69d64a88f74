#include "game/minigames/EggDropPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/events/EventRewardProgressBase.h"
#include "game/minigames/Event_EggDropChicken.h"
#include "game/minigames/Event_EggDropChickenClickDetector.h"
#include "game/minigames/Event_EggDropPopup.h"
#include "game/minigames/Event_EggDropRainbowRewardView.h"
#include "game/minigames/Event_EggDropRewardView.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/WorldImage.h"

#include <fmt/format.h>

namespace {

const eng::Color kRed(0.9f, 0.25f, 0.2f, 1.f), kBlue(0.25f, 0.45f, 0.95f, 1.f), kPurple(0.6f, 0.3f, 0.85f, 1.f),
    kRainbow(1.f, 0.85f, 0.2f, 1.f);

eng::GameObject& Mesh(eng::PrimitiveType type, const std::string& name, eng::Transform& parent, const eng::Color& c,
                      int layer) {
  eng::GameObject& go = eng::Primitives::CreateObject(type, name, &parent);
  go.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(c);
  go.SetLayer(layer);
  return go;
}

eng::GameObject& Chicken(eng::Transform& container, const std::string& colour, int i, const eng::Color& c, int layer) {
  eng::GameObject& body =
      Mesh(eng::PrimitiveType::Capsule, fmt::format("Chicken_{0}_{1}", colour, i), container, c, layer);
  body.GetTransform().SetLocalPosition({0.f, 0.8f, 0.f});
  body.GetTransform().SetLocalScale(eng::Vector3(0.8f));
  body.AddComponent<eng::BoxCollider>().SetSize({1.f, 2.f, 1.f});
  auto& animator = body.AddComponent<eng::Animator>();
  animator.AddState("Idle", eng::AnimationClip("Idle", 1.0, true));
  animator.AddState("Idle_2", eng::AnimationClip("Idle_2", 1.2, false));
  animator.AddState("Jump", eng::AnimationClip("Jump", 0.66, false));
  animator.AddState("Walk", eng::AnimationClip("Walk", 0.8, true));
  animator.SetDefaultState("Idle");
  eng::GameObject& shadow =
      Mesh(eng::PrimitiveType::Cylinder, "Shadow", body.GetTransform(), eng::Color(0.15f, 0.2f, 0.1f, 1.f), layer);
  shadow.GetTransform().SetLocalPosition({0.f, -0.98f, 0.f});
  shadow.GetTransform().SetLocalScale({1.2f, 0.02f, 1.2f});
  eng::GameObject& arrow =
      Mesh(eng::PrimitiveType::Box, "Arrow", body.GetTransform(), eng::Color(1.f, 0.9f, 0.1f, 1.f), layer);
  arrow.GetTransform().SetLocalPosition({0.f, 1.6f, 0.f});
  arrow.GetTransform().SetLocalScale(eng::Vector3(0.3f));
  auto& chicken = body.AddComponent<Event_EggDropChicken>();
  chicken.arrow = &arrow;
  chicken.shadow = &shadow;
  chicken.animator = &animator;
  return body;
}

eng::Image& Egg(eng::Transform& parent, const std::string& name, const eng::Color& c) {
  eng::Image& egg = PopupPrefabs::AddImage(parent, name, {0.f, 0.f}, {70.f, 90.f});
  egg.SetColor(c);
  egg.SetRaycastTarget(false);
  return egg;
}

Event_EggDropRewardView& ColourView(eng::Transform& panel, const std::string& name, E_EggType type, const eng::Color& c,
                                    eng::Vector2 at) {
  eng::Image& bg = PopupPrefabs::AddImage(panel, name, at, {300.f, 170.f});
  bg.SetColor(eng::Color(1.f, 0.96f, 0.86f, 1.f));
  auto& view = bg.GetGameObject().AddComponent<Event_EggDropRewardView>();
  view.eggType = type;
  for (int k = 0; k < 3; ++k) {
    eng::Image& slotBg = PopupPrefabs::AddImage(bg.GetTransform(), fmt::format("SlotBg_{0}", k),
                                                {-90.f + 60.f * static_cast<float>(k), 30.f}, {50.f, 64.f});
    slotBg.SetColor(eng::Color(0.8f, 0.75f, 0.65f, 1.f));
    eng::Image& slot = Egg(bg.GetTransform(), fmt::format("EggSlot_{0}", k), c);
    slot.GetTransform().SetLocalPosition({-90.f + 60.f * static_cast<float>(k), 30.f, 0.f});
    dynamic_cast<eng::RectTransform&>(slot.GetTransform()).SetSizeDelta({46.f, 60.f});
    slot.GetGameObject().SetActive(false);
    view.eggs.emplace_back(&slot.GetGameObject());
  }
  view.rewardIcon = &PopupPrefabs::AddImage(bg.GetTransform(), "RewardIcon", {95.f, 30.f}, {70.f, 70.f});
  view.rewardAmountText = &PopupPrefabs::AddText(bg.GetTransform(), "RewardAmountText", {40.f, -50.f}, {200.f, 50.f});
  return view;
}

}  // namespace

void EggDropPrefabs::RegisterAll(eng::Assets& assets) {
  if (!assets.Contains(POPUP_KEY)) assets.RegisterPrefab(POPUP_KEY, &Build);
}

eng::GameObject& EggDropPrefabs::Build(eng::Transform* parent) {
  const int layer = eng::Layers::Register(FARM_LAYER);
  eng::GameObject& root = PopupPrefabs::PopupRootObject(POPUP_KEY, parent, true);
  root.SetActive(false);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {960.f, 1500.f});
  PopupPrefabs::AddText(panel, "Title", {0.f, 680.f}, {700.f, 90.f}).SetText("Egg Drop");
  eng::Image& itemIcon = PopupPrefabs::AddImage(panel, "MyItemIcon", {-380.f, 580.f}, {70.f, 70.f});
  itemIcon.SetSpriteKey("item_Event_EggDrop");
  eng::Text& count = PopupPrefabs::AddText(panel, "MyItemCountText", {-240.f, 580.f}, {200.f, 70.f});
  eng::Text& time = PopupPrefabs::AddText(panel, "LeftTimeText", {200.f, 580.f}, {360.f, 70.f});
  PopupPrefabs::AddCloseButton(panel);

  // The farm image and its small world.
  eng::Image& frame = PopupPrefabs::AddImage(panel, "FarmFrame", {0.f, 130.f}, {900.f, 780.f});
  frame.SetColor(eng::Color(0.45f, 0.3f, 0.15f, 1.f));
  eng::RectTransform& farmRect = eng::RectTransform::Create("FarmImage", &panel);
  farmRect.SetSizeDelta({880.f, 760.f});
  farmRect.SetAnchoredPosition({0.f, 130.f});
  auto& image = farmRect.GetGameObject().AddComponent<WorldImage>();
  image.SetRaycastTarget(true);
  eng::GameObject& farm = eng::GameObject::Create("Farm", &farmRect);
  farm.SetLayer(layer);
  eng::GameObject& cameraObject = eng::GameObject::Create("FarmCamera", &farm.GetTransform());
  cameraObject.SetLayer(layer);
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  camera.SetCullingMask(1 << layer);
  camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(eng::Color(0.62f, 0.85f, 0.98f, 1.f));
  camera.SetFieldOfView(45.f);
  cameraObject.GetTransform().SetLocalPosition({0.f, 7.5f, -9.f});
  cameraObject.GetTransform().SetLocalRotation(eng::math::Euler(38.f, 0.f, 0.f));
  image.objectCamera = &camera;
  eng::GameObject& grass =
      Mesh(eng::PrimitiveType::Box, "Grass", farm.GetTransform(), eng::Color(0.45f, 0.75f, 0.3f, 1.f), layer);
  grass.GetTransform().SetLocalPosition({0.f, -0.25f, 0.5f});
  grass.GetTransform().SetLocalScale({12.f, 0.5f, 9.f});
  eng::GameObject& group = eng::GameObject::Create("ChickenGroup", &farm.GetTransform());
  group.SetLayer(layer);
  image.worldObjects.emplace_back(&group);
  for (int i = 1; i <= 9; ++i) {
    eng::GameObject& container = eng::GameObject::Create(fmt::format("ChickenContainer_{0}", i), &group.GetTransform());
    container.SetLayer(layer);
    const int column = (i - 1) % 3, row = (i - 1) / 3;
    container.GetTransform().SetLocalPosition(
        {(static_cast<float>(column) - 1.f) * 2.6f, 0.f, (1.f - static_cast<float>(row)) * 2.2f});
    const std::string colour = i <= 3 ? "Red" : i <= 6 ? "Blue" : "Purple";
    Chicken(container.GetTransform(), colour, i, i <= 3 ? kRed : i <= 6 ? kBlue : kPurple, layer);
  }
  auto& detector = farmRect.GetGameObject().AddComponent<Event_EggDropChickenClickDetector>();
  detector.worldImage = &image;

  // The egg templates sit on the farm image (their local point is the image's).
  eng::Image& red = Egg(farmRect, "Egg_Red", kRed);
  eng::Image& blue = Egg(farmRect, "Egg_Blue", kBlue);
  eng::Image& purple = Egg(farmRect, "Egg_Purple", kPurple);
  eng::Image& rainbow = Egg(farmRect, "Egg_Rainbow", kRainbow);

  // The reward views.
  auto& redView = ColourView(panel, "RedEggView", E_EggType::Red, kRed, {-310.f, -420.f});
  auto& blueView = ColourView(panel, "BlueEggView", E_EggType::Blue, kBlue, {0.f, -420.f});
  auto& purpleView = ColourView(panel, "PurpleEggView", E_EggType::Purple, kPurple, {310.f, -420.f});
  eng::Image& rainbowBg = PopupPrefabs::AddImage(panel, "RainbowEggView", {0.f, -620.f}, {900.f, 150.f});
  rainbowBg.SetColor(eng::Color(1.f, 0.96f, 0.86f, 1.f));
  auto& rainbowView = rainbowBg.GetGameObject().AddComponent<Event_EggDropRainbowRewardView>();
  eng::Image& rainbowIcon = Egg(rainbowBg.GetTransform(), "EggIcon", kRainbow);
  rainbowIcon.GetTransform().SetLocalPosition({-370.f, 0.f, 0.f});
  rainbowView.eggIcon = &rainbowIcon.GetGameObject();
  rainbowView.eggProgress =
      &EventRewardProgressBase::BuildSlider(rainbowBg.GetTransform(), "EggProgress", {-60.f, 0.f}, {460.f, 36.f});
  rainbowView.eggCountText =
      &PopupPrefabs::AddText(rainbowBg.GetTransform(), "EggCountText", {-60.f, 45.f}, {300.f, 50.f});
  rainbowView.rewardIcon = &PopupPrefabs::AddImage(rainbowBg.GetTransform(), "RewardIcon", {300.f, 10.f}, {80.f, 80.f});
  rainbowView.rewardAmountText =
      &PopupPrefabs::AddText(rainbowBg.GetTransform(), "RewardAmountText", {300.f, -50.f}, {200.f, 40.f});

  auto& popup = root.AddComponent<Event_EggDropPopup>();
  popup.leftTimeText = &time;
  popup.myItemCountText = &count;
  popup.redEggView = &redView;
  popup.blueEggView = &blueView;
  popup.purpleEggView = &purpleView;
  popup.rainbowEggView = &rainbowView;
  popup.chickenClickDetector = &detector;
  popup.eggRed = &red.GetGameObject();
  popup.eggBlue = &blue.GetGameObject();
  popup.eggPurple = &purple.GetGameObject();
  popup.eggRainbow = &rainbow.GetGameObject();
  popup.chickenGroup = &group.GetTransform();
  root.SetActive(true);
  return root;
}
