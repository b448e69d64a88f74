/*
 * Fills the active scene with a fixed demo stage: world objects first, then a HUD canvas over
 * them. The HUD half works through two helpers that create a child rectangle at one anchor point
 * and hang an image or a text on it, so every HUD element is placed by parent, anchor, offset and
 * size. All positions, colours and texts are constants, which gives each run the same starting
 * scene. No references are kept once building ends; the dice's spin component then moves its
 * objects every frame.
 */
#include "bench/render/ShowcaseScene.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <string>

namespace showcase {
namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vector2;
using eng::Vector3;

// Turns its object about a tilted axis.
class Spin : public eng::Component {
 public:
  explicit Spin(Vector3 degreesPerSecond) : speed_(degreesPerSecond) {}

 protected:
  // Scaling by the frame time ties the turn to elapsed time, not to the frame count: 90 degrees
  // per second gives 1.5 degrees in a frame of 1/60 s.
  void Update() override { GetTransform().Rotate(speed_ * static_cast<float>(eng::Time::DeltaTime())); }

 private:
  Vector3 speed_;
};

// Both anchors are the same point, so size is the full size of the rectangle and does not stretch
// with the parent; pos is the offset from that point.
RectTransform& Box(eng::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform& rt = RectTransform::Create(name, &parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// Without a sprite name no key is set, and the image gets only its colour.
eng::Image& Picture(eng::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                    const Color& color, const std::string& sprite = {}) {
  auto& image = Box(parent, name, anchor, pos, size).GetGameObject().AddComponent<eng::Image>();
  image.SetColor(color);
  if (!sprite.empty()) image.SetSpriteKey(sprite);
  return image;
}

// The defaults, left-aligned and white, serve the counters and the rank names; titles and button
// texts pass their own alignment.
eng::Text& Label(eng::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                 const std::string& text, float fontSize, eng::TextAnchor align = eng::TextAnchor::MiddleLeft,
                 const Color& color = Color::White()) {
  auto& label = Box(parent, name, anchor, pos, size).GetGameObject().AddComponent<eng::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetAlignment(align);
  label.SetColor(color);
  return label;
}

void Build3D() {
  auto& cam = GameObject::Create("Main Camera").AddComponent<eng::Camera>();
  cam.GetGameObject().SetTag("MainCamera");
  cam.SetClearFlags(eng::CameraClearFlags::Skybox);
  cam.SetFieldOfView(50);
  cam.GetTransform().SetPosition({0, 3.2f, -8.5f});
  // The position has to be set before this call, because the rotation is worked out from where the
  // camera stands.
  cam.GetTransform().LookAt({0, -0.6f, 0});

  GameObject::Create("Sun").AddComponent<eng::Light>().GetTransform().SetEulerAngles({50, -30, 0});

  // Ground: five floors of 3 x 2 blocks, darker further down, cracked by hits on top.
  const Color floors[] = {
      {0.55f, 0.78f, 0.32f}, {0.62f, 0.45f, 0.28f}, {0.55f, 0.39f, 0.24f}, {0.47f, 0.34f, 0.22f}, {0.4f, 0.29f, 0.2f}};
  // The loop bound must match the number of entries in floors, which is indexed by floor.
  for (int floor = 0; floor < 5; ++floor)
    for (int x = -1; x <= 1; ++x)
      for (int z = 0; z <= 1; ++z) {
        auto& block =
            eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Block_" + std::to_string(floor) + "_" +
                                                                       std::to_string(x + 1) + "_" + std::to_string(z));
        // Centres lie 1.02 apart, a thin gap between unit boxes. Floor 0 is at y -0.5 and floor 4
        // at -4.58.
        block.GetTransform().SetPosition(
            {1.02f * static_cast<float>(x), -0.5f - 1.02f * static_cast<float>(floor), 1.02f * static_cast<float>(z)});
        // Gives a checkerboard. The test is against 0 because x can be negative: x -1 with z 0
        // leaves a remainder of -1, not 1, and still gets the darker 0.92.
        const float shade = (x + z) % 2 == 0 ? 1.f : 0.92f;
        const Color& c = floors[floor];
        block.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor({c.r * shade, c.g * shade, c.b * shade, 1});
      }

  // The camera stands at z -8.5, so these negative z values hang the dice in front of the column,
  // whose blocks start at z 0.
  const Vector3 dice[] = {{-1.1f, 1.1f, -1.2f}, {0.9f, 1.5f, -1.6f}};
  for (int i = 0; i < 2; ++i) {
    auto& die = eng::Primitives::CreateObject(eng::PrimitiveType::Die, "Dice_" + std::to_string(i));
    die.GetTransform().SetPosition(dice[i]);
    die.GetTransform().SetLocalScale(Vector3(0.8f));
    // The index sets the dice apart: die 0 starts at (20, 30, 10) and turns 90 degrees per second
    // about x, die 1 starts at (55, 80, 10) and turns 130.
    die.GetTransform().SetEulerAngles({20.f + 35.f * static_cast<float>(i), 30.f + 50.f * static_cast<float>(i), 10.f});
    die.AddComponent<Spin>(Vector3(90.f + 40.f * static_cast<float>(i), 60.f, 30.f));
  }

  auto& drill = eng::Primitives::CreateObject(eng::PrimitiveType::Capsule, "Drill");
  drill.GetTransform().SetPosition({0.1f, 0.45f, 0.6f});
  drill.GetTransform().SetLocalScale({0.5f, 0.45f, 0.5f});
  drill.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor({0.9f, 0.3f, 0.25f, 1});
  // As a child of the drill, the bit inherits its scale: the local offset of -1.1 becomes -1.1 x
  // 0.45 = -0.495, which puts the bit's centre at about y -0.045, just below the top of the
  // ground.
  auto& bit = eng::Primitives::CreateObject(eng::PrimitiveType::Cylinder, "DrillBit", &drill.GetTransform());
  bit.GetTransform().SetLocalPosition({0, -1.1f, 0});
  bit.GetTransform().SetLocalScale({0.5f, 0.4f, 0.5f});
  bit.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor({0.75f, 0.75f, 0.8f, 1});
  auto& glass = eng::Primitives::CreateObject(eng::PrimitiveType::Sphere, "Shield", &drill.GetTransform());
  // These factors undo the drill's uneven scale: 2.6 x 0.5 = 1.3 across and 2.8 x 0.45 = 1.26
  // high, so the shield looks nearly round.
  glass.GetTransform().SetLocalScale(Vector3(2.6f, 2.8f, 2.6f));
  glass.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor({0.4f, 0.7f, 1.f, 0.25f});

  eng::ParticleSystemSettings sparks;
  // 40 particles a second living 1.2 s each keep about 48 alive once the system has run for a
  // while.
  sparks.rateOverTime = 40;
  sparks.startLifetime = 1.2;
  GameObject::Create("HitSparks")
      .AddComponent<eng::ParticleSystem>(sparks)
      .GetTransform()
      .SetPosition({0.1f, 0.05f, 0.6f});

  auto& damage = GameObject::Create("DamageText").AddComponent<eng::WorldText>();
  damage.GetTransform().SetPosition({0.1f, 1.35f, 0.2f});
  damage.SetText("<b>-1,250</b>");
  damage.SetFontSize(4.5f);
  damage.SetColor({1, 0.85f, 0.2f, 1});
}

void BuildHud() {
  RectTransform& root = RectTransform::Create("UI_Stage");
  auto& canvas = root.GetGameObject().AddComponent<eng::Canvas>();
  canvas.SetSortingOrder(10);
  auto& scaler = root.GetGameObject().AddComponent<eng::CanvasScaler>();
  scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  // Offsets and sizes below are in units of this 1080 x 1920 reference, not in window pixels.
  scaler.SetReferenceResolution({1080, 1920});
  root.GetGameObject().AddComponent<eng::GraphicRaycaster>();

  // Top bar with three counters.
  auto& bar = Picture(root, "TopBar", {0.5f, 1}, {0, -100}, {1080, 200}, {0.08f, 0.1f, 0.16f, 0.78f});
  const char* items[] = {"item_Coin", "item_Dice", "item_Shield"};
  const char* values[] = {"12,345,678", "30/30", "3"};
  for (int i = 0; i < 3; ++i) {
    // Column centres fall at -360, 0 and 360. In the first, the icon is centred at -470 and its
    // count at -280, so 96 and 250 units of width do not overlap.
    const float x = -360.f + 360.f * static_cast<float>(i);
    Picture(bar.GetTransform(), std::string(items[i]) + "Icon", {0.5f, 0.5f}, {x - 110, 0}, {96, 96}, Color::White(),
            items[i]);
    Label(bar.GetTransform(), std::string(items[i]) + "Count", {0.5f, 0.5f}, {x + 80, 0}, {250, 80}, values[i], 40);
  }

  Label(root, "StageTitle", {0.5f, 1}, {0, -265}, {900, 90}, "<b>STAGE 3</b>  스테이지 <color=#FFD24A>3</color>", 60,
        eng::TextAnchor::MiddleCenter);
  // Floors left: a filled bar in a frame.
  Picture(root, "ProgressFrame", {0.5f, 1}, {0, -350}, {720, 44}, {0.1f, 0.1f, 0.14f, 0.9f});
  // Shares the frame's anchor and offset, and being smaller leaves a border of 10 units at the
  // sides and 8 above and below.
  auto& fill = Picture(root, "ProgressFill", {0.5f, 1}, {0, -350}, {700, 28}, {0.35f, 0.85f, 0.45f, 1}, "bar_fill");
  fill.SetType(eng::Image::Type::Filled);
  fill.SetFillMethod(eng::Image::FillMethod::Horizontal);
  // The label below holds its own literal "62%", so the two have to be changed together.
  fill.SetFillAmount(0.62f);
  Label(root, "ProgressText", {0.5f, 1}, {0, -350}, {700, 44}, "62%", 30, eng::TextAnchor::MiddleCenter);

  // A rank list of eight rows in a mask that shows four of them, faded by its group.
  auto& panel = Picture(root, "RankPanel", {1, 0.5f}, {-170, 180}, {300, 360}, {0, 0, 0, 0.45f});
  panel.GetGameObject().AddComponent<eng::CanvasGroup>().SetAlpha(0.9f);
  auto& viewport = Picture(panel.GetTransform(), "Viewport", {0.5f, 0.5f}, {0, -20}, {280, 300}, Color::White());
  // The viewport's white picture gives the mask its shape but is not drawn itself.
  viewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  for (int i = 0; i < 8; ++i) {
    // Rows 68 high at steps of 76 leave gaps of 8. Row 3 spans 234 to 302 below the viewport's
    // top, so the 300-unit mask trims its last 2 units; row 4 starts at 310 and is hidden.
    auto& row = Picture(viewport.GetTransform(), "Rank_" + std::to_string(i), {0.5f, 1},
                        {0, -40.f - 76.f * static_cast<float>(i)}, {270, 68},
                        i == 2 ? Color(1, 0.85f, 0.3f, 0.9f) : Color(1, 1, 1, 0.18f));
    // Row 2 is the highlighted one and has its own name; the others get a number from the index,
    // so row 0 reads "1. Player3" and row 7 "8. Player122".
    Label(row.GetTransform(), "Name", {0.5f, 0.5f}, {10, 0}, {250, 60},
          std::to_string(i + 1) + ". " + (i == 2 ? "나" : "Player" + std::to_string(17 * i + 3)), 30);
  }
  // Parented to the panel rather than the viewport, so the mask does not clip it.
  Label(panel.GetTransform(), "RankTitle", {0.5f, 1}, {0, -24}, {280, 44}, "<b>RANK RACE</b>", 30,
        eng::TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1});

  // Side buttons and the roll button.
  Picture(root, "BtnShop", {0, 0.5f}, {110, 200}, {150, 150}, Color::White(), "btn_shop");
  Picture(root, "BtnEvent", {0, 0.5f}, {110, 20}, {150, 150}, Color::White(), "Popup_Event_Harvest");
  auto& roll = Picture(root, "BtnRoll", {0.5f, 0}, {0, 210}, {460, 210}, {1, 0.78f, 0.25f, 1});
  Label(roll.GetTransform(), "RollText", {0.5f, 0.5f}, {0, 10}, {440, 120}, "<b>ROLL</b> <size=50>x2</size>", 84,
        eng::TextAnchor::MiddleCenter, {0.25f, 0.12f, 0.02f, 1});
  Label(roll.GetTransform(), "DiceLeft", {0.5f, 0}, {0, 34}, {440, 50}, "<sprite name=item_Dice> 30", 36,
        eng::TextAnchor::MiddleCenter, {0.25f, 0.12f, 0.02f, 1});
}

}  // namespace

// Nothing is cleared first, so a second call adds a second set of objects.
void Build(eng::Engine&) {
  Build3D();
  BuildHud();
}

}  // namespace showcase
