/*
 * Builds the treasure hunter scene in code: camera and light, the island with its 36 blocks, three
 * stands, the picture lists, the effects and the HUD. Register hands Build to the engine as the
 * scene's builder and the explosion's builder to the assets. Build creates the manager on an
 * inactive root and fills its fields as the objects come into being. BuildHud does the same for
 * the HUD on its own canvas and switches it on, and only then is the manager's root activated, so
 * neither component starts with unset references.
 */
#include "game/minigames/TreasureHunterScene.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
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
#include "game/core/ScriptLocalization.h"
#include "game/drops/PoolManager.h"
#include "game/events/EventWidgets.h"
#include "game/minigames/Event_TreasureHunterBlock.h"
#include "game/minigames/Event_TreasureHunterManager.h"
#include "game/minigames/Event_TreasureHunterUI.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/ScreenCanvas.h"

#include <fmt/format.h>

namespace {

// The palette of the drawn art (tools/art/artkit.py) for the scene's meshes.
eng::Color Hex(unsigned rgb) {
  // Splits a 0xRRGGBB number into channels from 0 to 1 with full opacity. For 0x3f9fd9 the red
  // byte is 0x3f, or 63, which gives about 0.247.
  return eng::Color(static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                    static_cast<float>(rgb & 0xff) / 255.f, 1.f);
}
const eng::Color kSea = Hex(0x3f9fd9), kSand = Hex(0xd9a86c), kGrass = Hex(0x4fae5a), kMarble = Hex(0xf7f4ee),
                 kGold = Hex(0xf6c23e);

// A block wears its drawn face on every side when the picture exists; else its plain colour.
void DressBlock(eng::MeshRenderer& renderer, const char* key) {
  if (!eng::SpriteRegistry::Get().FindDrawn(key)) return;
  eng::Material& material = renderer.GetMaterial();
  material.SetName(key);
  material.SetTexture(key);
  // White replaces the plain colour given at creation, so that colour doesn't tint the picture.
  // This is why the block is dressed after it is coloured.
  material.SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
}

// Creates the object with its mesh and renderer, then colours that object's own material. A parent
// may be null, as the pointer allows.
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
  // One value serves as both the emitting time and each particle's lifetime, so the last particles
  // can outlive the emission by that long.
  settings.duration = seconds;
  settings.loop = false;
  settings.startLifetime = seconds;
  settings.rateOverTime = rate;
  // Caps the living particles at one second's worth of emission. A firework emits 80 in its single
  // second and just fits; the explosion emits about 36 in 0.6 seconds and stays below its cap of
  // 60.
  settings.maxParticles = static_cast<int>(rate);
  go.AddComponent<eng::ParticleSystem>(settings);
  return go;
}

// Starts inactive, so the later activation of the manager's root doesn't set it off; it has to be
// switched on by itself.
eng::GameObject& Firework(const std::string& name, eng::Transform& parent) {
  eng::GameObject& go = Burst(name, &parent, 1.0, 80);
  go.SetActive(false);
  return go;
}

// Names the object after the same key that Register files this builder under.
eng::GameObject& BuildExplosion(eng::Transform* parent) {
  return Burst(Event_TreasureHunterBlock::EFFECT_KEY, parent, 0.6, 60);
}

// Fills every reference of the HUD component while its object is inactive. The canvas has no
// parent, so the HUD does not hang under the manager's root and can be switched on before it.
void BuildHud(Event_TreasureHunterManager& manager) {
  eng::RectTransform& canvasRect = eng::RectTransform::Create("HUDCanvas");
  ScreenCanvas::Add(canvasRect);
  eng::RectTransform& root = eng::RectTransform::Create(Event_TreasureHunterUI::NAME, &canvasRect);
  root.Stretch();
  eng::GameObject& rootObject = root.GetGameObject();
  // Must come before the component is added: on an active object it could start before its texts,
  // slider and button are set.
  rootObject.SetActive(false);
  auto& hud = rootObject.AddComponent<Event_TreasureHunterUI>();

  // A panel over the sea: the picks left, the time left and the way out; the level; the cycle's
  // bar with its four rewards above the quarter marks.
  eng::Image& board = PopupPrefabs::AddImage(root, "HudPanel", {0.f, 790.f}, {1040.f, 320.f});
  board.SetColor(eng::Color(0.96f, 0.93f, 0.86f, 1.f));
  ArtKeys::Dress(board, ArtKeys::POPUP_PANEL);
  // The panel is only a backdrop and must not catch touches meant for what lies behind it.
  board.SetRaycastTarget(false);
  eng::Image& itemIcon = PopupPrefabs::AddImage(root, "MyItemIcon", {-440.f, 885.f}, {72.f, 72.f});
  itemIcon.SetSpriteKey("item_Event_TreasureHunter");
  itemIcon.SetPreserveAspect(true);
  eng::Text& count = PopupPrefabs::AddText(root, "MyItemCountText", {-320.f, 885.f}, {150.f, 70.f});
  count.SetAlignment(eng::TextAnchor::MiddleLeft);
  count.SetFontSize(44.f);
  count.SetWordWrap(false);
  hud.myItemCountText = &count;
  hud.leftTimeText = &EventWidgets::AddTag(root, "LeftTimeText", {0.f, 885.f}, {300.f, 64.f}, 34.f);
  eng::Text& level = PopupPrefabs::AddText(root, "RewardCountText", {-300.f, 810.f}, {340.f, 56.f});
  level.SetAlignment(eng::TextAnchor::MiddleLeft);
  level.SetFontSize(36.f);
  level.SetWordWrap(false);
  hud.rewardCountText = &level;
  eng::Button& exit = PopupPrefabs::AddButton(root, "ExitButton", {405.f, 885.f}, {190.f, 96.f});
  eng::Text& exitLabel = PopupPrefabs::AddText(exit.GetTransform(), "Label", {0.f, 0.f}, {170.f, 86.f});
  exitLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  exitLabel.SetFontSize(40.f);
  exitLabel.SetText(ScriptLocalization::Common::Common_Tab_Exit());
  hud.exitButton = &exit;

  eng::RectTransform& sliderRect = eng::RectTransform::Create("ProgressSlider", &root);
  sliderRect.SetSizeDelta({800.f, 40.f});
  sliderRect.SetAnchoredPosition({0.f, 650.f});
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.35f, 0.25f, 0.18f, 1.f));
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  // The fill covers the whole bar at first; once it is the slider's fill rectangle, the slider
  // controls how much of it shows.
  fill.Stretch();
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 0.78f, 0.25f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(&fill);
  // The bar only displays progress, so the player can't drag it.
  slider.SetInteractable(false);
  EventWidgets::DressBar(slider);
  hud.progressSlider = &slider;
  // The three lists grow together, so index i means the same reward in each: its container, its
  // icon and its check mark. Indices 0 to 2 are the rounds and 3 is the bonus.
  for (int i = 0; i < 4; ++i) {
    eng::RectTransform& container = eng::RectTransform::Create(fmt::format("RewardContainer_{0}", i), &sliderRect);
    container.SetSizeDelta({120.f, 120.f});
    hud.rewardContainerList.emplace_back(&container.GetGameObject());
    Item_Article& icon = EventWidgets::AddArticle(container, fmt::format("RewardIcon_{0}", i), {0.f, 70.f}, 64.f, 28.f);
    hud.rewardIconList.emplace_back(&icon);
    eng::Image& check = PopupPrefabs::AddImage(container, fmt::format("Check_{0}", i), {34.f, 104.f}, {48.f, 48.f});
    check.SetColor(eng::Color(0.3f, 0.85f, 0.3f, 1.f));
    ArtKeys::Dress(check, TreasureHunterScene::CHECK_ART);
    // Hidden until the HUD shows it for a reward already paid.
    check.GetGameObject().SetActive(false);
    hud.checkIconList.emplace_back(&check.GetGameObject());
  }
  // The manager gets its HUD before either object is active, so the reference is there when the
  // manager wakes.
  manager.ui = &hud;
  rootObject.SetActive(true);
}

}  // namespace

// Both registrations are skipped when the key is already taken, so calling this again changes
// nothing.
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
  // The board is an island in the sea: the water reaches past every edge of the view, and the
  // camera clears to the same water.
  camera.SetBackgroundColor(kSea);
  cameraObject.GetTransform().SetPosition({0.f, 17.f, -9.f});
  // Aims from the position just set, so the two calls can't be swapped. The view tilts down over
  // the board towards the stands behind it.
  cameraObject.GetTransform().LookAt({0.f, 3.f, 1.f});
  eng::GameObject& light = eng::GameObject::Create("Directional Light");
  light.AddComponent<eng::Light>();
  light.GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
  PoolManager::Build();

  // The manager wakes once its fields are set.
  eng::GameObject& root = eng::GameObject::Create(Event_TreasureHunterManager::NAME);
  // Activated on the last line of Build. Anything the manager needs at its start has to be
  // assigned between the two.
  root.SetActive(false);
  auto& manager = root.AddComponent<Event_TreasureHunterManager>();
  eng::Transform& rt = root.GetTransform();

  eng::GameObject& ground = Primitive(eng::PrimitiveType::Box, "Ground", &rt, kSand);
  // One unit thick around y -1, the sand ends at -0.5. The grass, 0.3 thick around -0.62, ends at
  // -0.47, so it shows just above the sand and leaves a 0.7 wide beach on each side.
  ground.GetTransform().SetLocalPosition({0.f, -1.f, 1.5f});
  ground.GetTransform().SetLocalScale({15.f, 1.f, 13.f});
  eng::GameObject& grass = Primitive(eng::PrimitiveType::Box, "Grass", &rt, kGrass);
  grass.GetTransform().SetLocalPosition({0.f, -0.62f, 1.5f});
  grass.GetTransform().SetLocalScale({13.6f, 0.3f, 11.6f});
  for (int n = 0; n < 36; ++n) {
    // Numbers the cells row by row, six to a row. Block 8 is column 2, row 1; their sum is odd, so
    // it takes the dark face, and neighbours always differ.
    const int column = n % 6, row = n / 6;
    const bool pale = (column + row) % 2 == 0;
    eng::GameObject& block = Primitive(eng::PrimitiveType::Box, fmt::format("Block_{0}", n), &rt,
                                       pale ? eng::Color(0.82f, 0.62f, 0.38f, 1.f) : eng::Color(0.7f, 0.5f, 0.3f, 1.f));
    DressBlock(*block.GetComponent<eng::MeshRenderer>(), pale ? BLOCK_ART_LIGHT : BLOCK_ART_DARK);
    // Subtracting 2.5 centres the six by six grid on the root: block 0 sits at -2.5, -2.5 and
    // block 35 at 2.5, 2.5. Block 8 lands at x -0.5, z -1.5.
    block.GetTransform().SetLocalPosition({static_cast<float>(column) - 2.5f, 0.f, static_cast<float>(row) - 2.5f});
    // Cells are one unit apart, so 0.95 leaves a gap of 0.05 between neighbours.
    block.GetTransform().SetLocalScale(eng::Vector3(0.95f));
    block.AddComponent<eng::BoxCollider>();
    // The list order is the cell number, so keep the loop's order: position n holds Block_n.
    manager.blocks.emplace_back(&block.AddComponent<Event_TreasureHunterBlock>());
  }
  // The stands keep a unit scale: a found treasure and its silhouette are posed in a stand's own
  // space (a scaled stand would stretch them with it). The pedestal's size is its mesh's.
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& stand = eng::GameObject::Create(fmt::format("Stand_{0}", i), &rt);
    stand.AddComponent<eng::MeshFilter>().SetMesh(eng::Primitives::Cylinder(1.45f, 0.5f, 32));
    stand.AddComponent<eng::MeshRenderer>().GetMaterial().SetColor(kMarble);
    // Puts the stands at x -4.2, 0 and 4.2, beyond the last row of blocks, which is centred on z
    // 2.5. Their list runs from left to right.
    stand.GetTransform().SetLocalPosition({static_cast<float>(i - 1) * 4.2f, 0.f, 5.f});
    eng::GameObject& rim = eng::GameObject::Create("Rim", &stand.GetTransform());
    rim.AddComponent<eng::MeshFilter>().SetMesh(eng::Primitives::Cylinder(1.6f, 0.2f, 32));
    rim.AddComponent<eng::MeshRenderer>().GetMaterial().SetColor(kGold);
    rim.GetTransform().SetLocalPosition({0.f, -0.25f, 0.f});
    manager.objectStands.emplace_back(stand.GetComponent<eng::MeshRenderer>());
  }
  // The picture lists: three pictures per size class, 45 pixels a cell.
  auto pictures = [](int x, int y) {
    std::vector<eng::SpritePtr> list;
    for (int k = 0; k < PICTURES_PER_CLASS; ++k) {
      const std::string key = fmt::format("TH_Object_{0}x{1}_{2}", x, y, k);
      eng::SpritePtr drawn = eng::SpriteRegistry::Get().FindDrawn(key);
      // A missing picture is replaced by a sprite of the size's proportions, so each list has the
      // same length with or without art. For 2x3 that is 90 by 135 pixels.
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

  eng::GameObject& wave = eng::GameObject::Create("Wave", &rt);
  wave.AddComponent<eng::MeshFilter>().SetMesh(eng::Primitives::Plane(120.f));
  wave.AddComponent<eng::MeshRenderer>().GetMaterial().SetColor(kSea);
  // The water lies at -1.3, above the sand's underside at -1.5 and below its top at -0.5, so the
  // island stands in it.
  wave.GetTransform().SetLocalPosition({0.f, -1.3f, 10.f});
  manager.wave = wave.GetComponent<eng::MeshRenderer>();
  eng::GameObject& dim = eng::GameObject::Create("Dimmed", &rt);
  auto& dimRenderer = dim.AddComponent<eng::SpriteRenderer>();
  dimRenderer.SetSprite(eng::Sprite::Plain("TH_Dimmed"));
  dimRenderer.SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
  // Set in world space and turned like the camera, the sheet lies parallel to the view. Along the
  // line of sight it is about 10.8 units from the camera and the board's centre about 19, so it
  // covers the board. The camera must be aimed before its rotation is copied.
  dim.GetTransform().SetPosition({0.f, 9.5f, -1.f});
  dim.GetTransform().SetRotation(cameraObject.GetTransform().Rotation());
  dim.GetTransform().SetLocalScale(eng::Vector3(40.f));
  // Starts switched off as well as fully transparent, so showing it takes both activation and a
  // higher alpha.
  dim.SetActive(false);
  manager.dimmed = &dimRenderer;
  manager.fireworkParticle_1 = &Firework("Firework_1", rt);
  manager.fireworkParticle_2 = &Firework("Firework_2", rt);

  BuildHud(manager);
  // Wakes the manager, with the board, the lists, the effects and the HUD all assigned. New fields
  // must be set above this line.
  root.SetActive(true);
}
