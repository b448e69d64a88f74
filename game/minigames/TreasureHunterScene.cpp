#include "game/minigames/TreasureHunterScene.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/drops/PoolManager.h"
#include "game/minigames/Event_TreasureHunterBlock.h"
#include "game/minigames/Event_TreasureHunterManager.h"
#include "game/minigames/Event_TreasureHunterUI.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/ScreenCanvas.h"

#include <fmt/format.h>

namespace {

eng::GameObject& Primitive(eng::PrimitiveType type, const std::string& name, eng::Transform* parent,
                           const eng::Color& color) {
  eng::GameObject& go = eng::Primitives::CreateObject(type, name, parent);
  go.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(color);
  return go;
}

// A one-shot burst of particles (the explosion, the fireworks).
eng::GameObject& Burst(const std::string& name, eng::Transform* parent, double seconds, double rate) {
  eng::GameObject& go = eng::GameObject::Create(name, parent);
  eng::ParticleSystemSettings settings;
  settings.duration = seconds;
  settings.loop = false;
  settings.startLifetime = seconds;
  settings.rateOverTime = rate;
  settings.maxParticles = static_cast<int>(rate);
  go.AddComponent<eng::ParticleSystem>(settings);
  return go;
}

eng::GameObject& Firework(const std::string& name, eng::Transform& parent) {
  eng::GameObject& go = Burst(name, &parent, 1.0, 80);
  go.SetActive(false);
  return go;
}

eng::GameObject& BuildExplosion(eng::Transform* parent) {
  return Burst(Event_TreasureHunterBlock::EFFECT_KEY, parent, 0.6, 60);
}

void BuildHud(Event_TreasureHunterManager& manager) {
  eng::RectTransform& canvasRect = eng::RectTransform::Create("HUDCanvas");
  ScreenCanvas::Add(canvasRect);
  eng::RectTransform& root = eng::RectTransform::Create(Event_TreasureHunterUI::NAME, &canvasRect);
  root.Stretch();
  eng::GameObject& rootObject = root.GetGameObject();
  rootObject.SetActive(false);
  auto& hud = rootObject.AddComponent<Event_TreasureHunterUI>();

  eng::Image& itemIcon = PopupPrefabs::AddImage(root, "MyItemIcon", {-400.f, 860.f}, {80.f, 80.f});
  itemIcon.SetSpriteKey("item_Event_TreasureHunter");
  hud.myItemCountText = &PopupPrefabs::AddText(root, "MyItemCountText", {-250.f, 860.f}, {200.f, 80.f});
  hud.leftTimeText = &PopupPrefabs::AddText(root, "LeftTimeText", {0.f, 860.f}, {300.f, 70.f});
  hud.rewardCountText = &PopupPrefabs::AddText(root, "RewardCountText", {0.f, 780.f}, {400.f, 60.f});
  eng::Button& exit = PopupPrefabs::AddButton(root, "ExitButton", {430.f, 860.f}, {140.f, 100.f});
  PopupPrefabs::AddText(exit.GetTransform(), "Label", {0.f, 0.f}, {140.f, 90.f}).SetText("X");
  hud.exitButton = &exit;

  eng::RectTransform& sliderRect = eng::RectTransform::Create("ProgressSlider", &root);
  sliderRect.SetSizeDelta({800.f, 40.f});
  sliderRect.SetAnchoredPosition({0.f, 640.f});
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.35f, 0.25f, 0.18f, 1.f));
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  fill.Stretch();
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 0.78f, 0.25f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);
  hud.progressSlider = &slider;
  for (int i = 0; i < 4; ++i) {
    eng::RectTransform& container = eng::RectTransform::Create(fmt::format("RewardContainer_{0}", i), &sliderRect);
    container.SetSizeDelta({120.f, 120.f});
    container.SetLocalScale(eng::Vector3(0.6f));
    hud.rewardContainerList.emplace_back(&container.GetGameObject());
    Item_Article& icon = Item_Article::Build(container, fmt::format("RewardIcon_{0}", i), {0.f, 70.f});
    hud.rewardIconList.emplace_back(&icon);
    eng::Image& check = PopupPrefabs::AddImage(container, fmt::format("Check_{0}", i), {0.f, 70.f}, {70.f, 70.f});
    check.SetColor(eng::Color(0.3f, 0.85f, 0.3f, 1.f));
    check.GetGameObject().SetActive(false);
    hud.checkIconList.emplace_back(&check.GetGameObject());
  }
  manager.ui = &hud;
  rootObject.SetActive(true);
}

}  // namespace

void TreasureHunterScene::Register(eng::Engine& engine, eng::Assets& assets) {
  if (!assets.Contains(Event_TreasureHunterBlock::EFFECT_KEY))
    assets.RegisterPrefab(Event_TreasureHunterBlock::EFFECT_KEY, &BuildExplosion);
  if (!engine.HasScene(SCENE_NAME)) engine.RegisterScene(SCENE_NAME, &Build);
}

void TreasureHunterScene::Build(eng::Scene&) {
  eng::GameObject& cameraObject = eng::GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(eng::Color(0.55f, 0.78f, 0.92f, 1.f));
  cameraObject.GetTransform().SetPosition({0.f, 17.f, -9.f});
  cameraObject.GetTransform().LookAt({0.f, 3.f, 1.f});
  eng::GameObject& light = eng::GameObject::Create("Directional Light");
  light.AddComponent<eng::Light>();
  light.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  PoolManager::Build();

  // The manager wakes once its fields are set.
  eng::GameObject& root = eng::GameObject::Create(Event_TreasureHunterManager::NAME);
  root.SetActive(false);
  auto& manager = root.AddComponent<Event_TreasureHunterManager>();
  eng::Transform& rt = root.GetTransform();

  eng::GameObject& ground = Primitive(eng::PrimitiveType::Box, "Ground", &rt, eng::Color(0.45f, 0.33f, 0.2f, 1.f));
  ground.GetTransform().SetLocalPosition({0.f, -0.75f, 1.f});
  ground.GetTransform().SetLocalScale({14.f, 0.5f, 12.f});
  for (int n = 0; n < 36; ++n) {
    const int column = n % 6, row = n / 6;
    const bool pale = (column + row) % 2 == 0;
    eng::GameObject& block = Primitive(eng::PrimitiveType::Box, fmt::format("Block_{0}", n), &rt,
                                       pale ? eng::Color(0.82f, 0.62f, 0.38f, 1.f) : eng::Color(0.7f, 0.5f, 0.3f, 1.f));
    block.GetTransform().SetLocalPosition({static_cast<float>(column) - 2.5f, 0.f, static_cast<float>(row) - 2.5f});
    block.GetTransform().SetLocalScale(eng::Vector3(0.95f));
    block.AddComponent<eng::BoxCollider>();
    manager.blocks.emplace_back(&block.AddComponent<Event_TreasureHunterBlock>());
  }
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& stand =
        Primitive(eng::PrimitiveType::Cylinder, fmt::format("Stand_{0}", i), &rt, eng::Color(0.9f, 0.85f, 0.75f, 1.f));
    stand.GetTransform().SetLocalPosition({static_cast<float>(i - 1) * 4.2f, 0.f, 5.f});
    stand.GetTransform().SetLocalScale({3.f, 0.25f, 1.6f});
    manager.objectStands.emplace_back(stand.GetComponent<eng::MeshRenderer>());
  }
  // The picture lists: three pictures per size class, 45 pixels a cell.
  auto pictures = [](int x, int y) {
    std::vector<eng::SpritePtr> list;
    for (int k = 0; k < PICTURES_PER_CLASS; ++k) {
      const std::string key = fmt::format("TH_Object_{0}x{1}_{2}", x, y, k);
      eng::SpritePtr drawn = eng::SpriteRegistry::Get().FindDrawn(key);
      list.push_back(drawn ? drawn
                           : eng::Sprite::Make(key, {45.f * static_cast<float>(x), 45.f * static_cast<float>(y)}));
    }
    return list;
  };
  manager.objects_1x1 = pictures(1, 1);
  manager.objects_2x1 = pictures(2, 1);
  manager.objects_2x2 = pictures(2, 2);
  manager.objects_2x3 = pictures(2, 3);
  manager.objects_3x1 = pictures(3, 1);
  manager.objects_3x2 = pictures(3, 2);

  eng::GameObject& wave = Primitive(eng::PrimitiveType::Plane, "Wave", &rt, eng::Color(0.3f, 0.6f, 0.85f, 1.f));
  wave.GetTransform().SetLocalPosition({0.f, -1.f, 9.f});
  wave.GetTransform().SetLocalScale({2.f, 1.f, 0.6f});
  manager.wave = wave.GetComponent<eng::MeshRenderer>();
  eng::GameObject& dim = eng::GameObject::Create("Dimmed", &rt);
  auto& dimRenderer = dim.AddComponent<eng::SpriteRenderer>();
  dimRenderer.SetSprite(eng::Sprite::Plain("TH_Dimmed"));
  dimRenderer.SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
  dim.GetTransform().SetPosition({0.f, 9.5f, -1.f});
  dim.GetTransform().SetRotation(cameraObject.GetTransform().Rotation());
  dim.GetTransform().SetLocalScale(eng::Vector3(40.f));
  dim.SetActive(false);
  manager.dimmed = &dimRenderer;
  manager.fireworkParticle_1 = &Firework("Firework_1", rt);
  manager.fireworkParticle_2 = &Firework("Firework_2", rt);

  BuildHud(manager);
  root.SetActive(true);
}
