#include "game/stage/GroundPrefabs.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/E_GroundType.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/stage/GroundBlock.h"
#include "game/stage/GroundCrack.h"
#include "game/stage/GroundShred.h"
#include "game/stage/GroundShredAnimation.h"
#include "game/stage/LeftBlockCount.h"
#include "game/stage/PrefabPart.h"
#include "game/stage/StageArt.h"
#include "game/ui/ArtKeys.h"

#include <fmt/format.h>

#include <array>
#include <memory>

namespace {

using eng::Color;
using MaterialPtr = std::shared_ptr<eng::Material>;

// How far the slab's centre lies below the block's own height.
constexpr float SLAB_DROP = 1.1f;
// A concrete block's raider tag: its height on the block, the width its name may take beside the
// avatar, and its plate (320 x 80 px at 100 px a unit, scaled to run from the avatar's left edge to
// the name's end).
constexpr float RAID_TAG_Y = -0.5f;
constexpr float RAID_TAG_NAME_WIDTH = 2.4f;
constexpr const char* RAID_TAG_PLATE = "Raid_NameTag";
constexpr float RAID_TAG_PLATE_CENTRE = 1.3f;
constexpr eng::Vector2 RAID_TAG_PLATE_SCALE{1.08f, 1.1f};

// The block counter's place: its middle this far in from the screen's left edge (world units),
// and this far toward the camera from the marker (which stands behind the blocks), so that it
// shows in front of the ground. Without a camera, the edge of a 9:16 screen.
constexpr float LEFT_BLOCK_COUNT_MARGIN = 0.62f;
constexpr float LEFT_BLOCK_COUNT_FRONT_Z = -15.f;
constexpr float LEFT_BLOCK_COUNT_HALF_WIDTH = 5.625f;

// A dark tag (the HUD's tag picture) just behind a world text, `size` world units across: the
// white text reads on any block. Drawn before the texts of its sorting layer.
void AddTextPlate(eng::GameObject& textObject, eng::Vector2 size) {
  eng::GameObject& plate = eng::GameObject::Create("Plate", &textObject.GetTransform());
  plate.GetTransform().SetLocalPosition({0.f, 0.f, 0.02f});
  auto& sprite = plate.AddComponent<eng::SpriteRenderer>();
  sprite.SetSpriteKey(ArtKeys::EVENT_TAG);
  sprite.SetColor(Color(1.f, 1.f, 1.f, 0.92f));
  sprite.SetSortingOrder(-1);
  const eng::Vector2 art = sprite.GetSprite() ? sprite.GetSprite()->WorldSize() : eng::Vector2(1.f);
  plate.GetTransform().SetLocalScale({size.x / art.x, size.y / art.y, 1.f});
}

// The materials one block asset shares between its instances.
struct BlockMaterials {
  MaterialPtr slab, decoration, flag, stone, crack1, crack2;
};

BlockMaterials MakeMaterials(const std::string& key, const GroundPrefabs::BlockLook& look) {
  return {std::make_shared<eng::Material>(key + "_Slab", look.slab),
          std::make_shared<eng::Material>(key + "_Decoration", look.decoration),
          std::make_shared<eng::Material>(key + "_Flag", Color(0.95f, 0.95f, 0.95f)),
          std::make_shared<eng::Material>(key + "_Stone", Color::White()),
          std::make_shared<eng::Material>(key + "_Crack1", Color::White()),
          std::make_shared<eng::Material>(key + "_Crack2", Color::White())};
}

GroundCrack& Crack(int n, eng::Transform& parent, const BlockMaterials& m) {
  eng::GameObject& go = eng::GameObject::Create(fmt::format("Crack_{0}", n), &parent);
  auto& crack = go.AddComponent<GroundCrack>();
  // Deeper cracks reach further into the slab.
  const float reach = 0.2f + 0.15f * static_cast<float>(n);
  crack.stone =
      PrefabPart(eng::PrimitiveType::Box, "Stone", go.GetTransform(), {0.f, -2.f, 0.f}, {reach, 0.12f, reach}, m.stone)
          .GetComponent<eng::MeshRenderer>();
  crack.crack_1 = PrefabPart(eng::PrimitiveType::Box, "Crack_1", go.GetTransform(), {-0.1f, -2.1f, 0.f},
                             {reach, 0.04f, 0.06f}, m.crack1)
                      .GetComponent<eng::MeshRenderer>();
  crack.crack_2 = PrefabPart(eng::PrimitiveType::Box, "Crack_2", go.GetTransform(), {0.1f, -2.2f, 0.f},
                             {0.06f, 0.04f, reach}, m.crack2)
                      .GetComponent<eng::MeshRenderer>();
  go.SetActive(false);
  return crack;
}

// A block asset; `configure` adds what a kind needs beyond the common parts.
eng::GameObject& BuildBlock(const std::string& key, eng::Transform* parent, E_GroundType type,
                            const GroundPrefabs::BlockLook& look, const BlockMaterials& m) {
  eng::GameObject& root = eng::GameObject::Create(key, parent);
  auto& block = root.AddComponent<GroundBlock>();
  block.groundType = type;
  block.debrisColor = look.debris;
  block.stoneColor = look.stone;
  block.crackColor_1 = look.crack1;
  block.crackColor_2 = look.crack2;

  // The slab hangs below the block's own height: its collision slab (2 high at 0.1, set by Init)
  // then spans the 2 units from the block's y down to the next block, so the column's top (the
  // block positions) is where the drill stands and blocks tile without gaps.
  StageArt::Dress(*m.slab);
  StageArt::Dress(*m.decoration);
  eng::GameObject& slab = PrefabPart(eng::PrimitiveType::Box, "GroundModel", root.GetTransform(),
                                     {0.f, -SLAB_DROP, 0.f}, {1.f, 1.f, 1.f}, m.slab);
  slab.GetComponent<eng::MeshFilter>()->SetMesh(eng::Primitives::Box({1.f, 2.f, 1.f}));
  slab.AddComponent<eng::BoxCollider>();
  block.groundModel = slab;

  eng::GameObject& deco = eng::GameObject::Create("Decoration", &root.GetTransform());
  deco.GetTransform().SetLocalPosition({0.f, -0.05f, 0.f});
  PrefabPart(eng::PrimitiveType::Box, "Grass", deco.GetTransform(), {0.f, 0.f, 0.f}, {1.f, 0.1f, 1.f}, m.decoration);
  eng::GameObject& flag = PrefabPart(eng::PrimitiveType::Box, "Flag", deco.GetTransform(), {0.3f, 0.3f, 0.3f},
                                     {0.08f, 0.5f, 0.08f}, m.flag);
  flag.SetTag(GroundBlock::DO_NOT_MOVE_TAG);
  // The part that keeps its place while the decoration stretches to the stage's width. The
  // stretch widens it too (a slab-wide white box at the drill's tip), so the stage's look leaves
  // it out: it stays in the asset, hidden.
  flag.SetActive(false);
  block.decorationModel = deco;

  eng::GameObject& label = eng::GameObject::Create("HpText", &root.GetTransform());
  auto& text = label.AddComponent<eng::WorldText>();
  text.SetFontSize(8.f);
  text.SetColor(Color::White());
  label.GetTransform().SetLocalPosition({0.6f, 0.f, 0.f});
  AddTextPlate(label, {2.6f, 0.95f});
  label.SetActive(false);
  block.hpText = text;

  eng::GameObject& crackRoot = eng::GameObject::Create("Cracks", &root.GetTransform());
  crackRoot.GetTransform().SetLocalPosition({0.f, -SLAB_DROP, 0.f});
  for (int n = 1; n <= 4; ++n) block.cracks.emplace_back(Crack(n, crackRoot.GetTransform(), m));
  return root;
}

void Register(eng::Assets& assets, const std::string& key, eng::PrefabAsset::Builder builder) {
  if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
}

void RegisterBlock(eng::Assets& assets, const std::string& key, E_GroundType type, const GroundPrefabs::BlockLook& look,
                   bool concrete = false) {
  const BlockMaterials materials = MakeMaterials(key, look);
  Register(assets, key, [key, type, look, materials, concrete](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = BuildBlock(key, parent, type, look, materials);
    if (concrete) {
      // The raider's name tag on the block's face: on a navy plate the avatar, then the name in
      // white, fitted to the plate. It stands high on the face, clear of the labels under the
      // stage's lower buttons (the block moves it onto the face, GroundBlock::PlaceRaidTag).
      eng::GameObject& profile = eng::GameObject::Create("RaidProfile", &root.GetTransform());
      profile.GetTransform().SetLocalPosition({0.f, RAID_TAG_Y, -0.6f});
      auto& label = profile.AddComponent<ConcreteUserProfile>();
      eng::GameObject& plate = eng::GameObject::Create("Plate", &profile.GetTransform());
      plate.GetTransform().SetLocalPosition({RAID_TAG_PLATE_CENTRE, 0.f, 0.02f});
      plate.GetTransform().SetLocalScale({RAID_TAG_PLATE_SCALE.x, RAID_TAG_PLATE_SCALE.y, 1.f});
      auto& plateSprite = plate.AddComponent<eng::SpriteRenderer>();
      plateSprite.SetSpriteKey(RAID_TAG_PLATE);
      eng::GameObject& name = eng::GameObject::Create("Nickname", &profile.GetTransform());
      name.GetTransform().SetLocalPosition({0.5f, 0.f, -0.01f});
      auto& text = name.AddComponent<eng::WorldText>();
      text.SetFontSize(6.5f);
      text.SetAlignment(eng::TextAnchor::MiddleLeft);
      text.SetColor(Color::White());
      text.SetSortingOrder(2);
      label.userName = text;
      label.nameWidth = RAID_TAG_NAME_WIDTH;
      eng::GameObject& avatar = eng::GameObject::Create("Avatar", &profile.GetTransform());
      avatar.GetTransform().SetLocalPosition({0.f, 0.f, -0.01f});
      avatar.GetTransform().SetLocalScale(eng::Vector3(0.45f));
      auto& avatarSprite = avatar.AddComponent<eng::SpriteRenderer>();
      avatarSprite.SetSortingOrder(1);
      label.avatarImage = avatarSprite;
    }
    return root;
  });
}

}  // namespace

GroundPrefabs::BlockLook GroundPrefabs::StageLook(int look, int variant) {
  // Earth, sand, ice, lava rock and crystal; the second look of each stage a shade darker.
  static constexpr std::array<std::array<float, 3>, STAGE_LOOKS> kSlab{
      {{0.55f, 0.36f, 0.22f}, {0.86f, 0.74f, 0.47f}, {0.62f, 0.82f, 0.93f}, {0.35f, 0.2f, 0.18f}, {0.5f, 0.38f, 0.7f}}};
  static constexpr std::array<std::array<float, 3>, STAGE_LOOKS> kTop{
      {{0.36f, 0.7f, 0.28f}, {0.95f, 0.86f, 0.6f}, {0.95f, 0.97f, 1.f}, {0.95f, 0.45f, 0.1f}, {0.8f, 0.7f, 0.95f}}};
  const auto& s = kSlab[static_cast<size_t>((look - 1 + STAGE_LOOKS) % STAGE_LOOKS)];
  const auto& t = kTop[static_cast<size_t>((look - 1 + STAGE_LOOKS) % STAGE_LOOKS)];
  const float shade = variant == 2 ? 0.85f : 1.f;
  const Color slab(s[0] * shade, s[1] * shade, s[2] * shade);
  return {slab,
          Color(t[0], t[1], t[2]),
          slab,
          Color(s[0] * 0.7f, s[1] * 0.7f, s[2] * 0.7f),
          Color(0.15f, 0.1f, 0.08f),
          Color(0.25f, 0.2f, 0.15f)};
}

void GroundPrefabs::RegisterAll(eng::Assets& assets) {
  for (int look = 1; look <= STAGE_LOOKS; ++look)
    for (int variant = 1; variant <= 2; ++variant)
      RegisterBlock(assets, fmt::format("S{0}_GroundBlock_{1}", look, variant), E_GroundType::Normal,
                    StageLook(look, variant));
  const BlockLook gold{Color(0.95f, 0.75f, 0.15f), Color(1.f, 0.9f, 0.4f),    Color(1.f, 0.85f, 0.2f),
                       Color(0.8f, 0.6f, 0.1f),    Color(0.5f, 0.35f, 0.05f), Color(0.6f, 0.45f, 0.1f)};
  RegisterBlock(assets, "BG_GoldBlock", E_GroundType::Treasure, gold);
  const BlockLook dice{Color(0.92f, 0.92f, 0.95f), Color(0.85f, 0.2f, 0.25f), Color(0.95f, 0.95f, 0.95f),
                       Color(0.75f, 0.75f, 0.8f),  Color(0.3f, 0.3f, 0.35f),  Color(0.4f, 0.4f, 0.45f)};
  RegisterBlock(assets, "BG_DiceBlock", E_GroundType::Dice, dice);
  const BlockLook concrete{Color(0.6f, 0.6f, 0.62f),   Color(0.5f, 0.5f, 0.52f), Color(0.7f, 0.7f, 0.72f),
                           Color(0.45f, 0.45f, 0.47f), Color(0.2f, 0.2f, 0.22f), Color(0.3f, 0.3f, 0.32f)};
  RegisterBlock(assets, "BG_ConcreteBlock", E_GroundType::Normal, concrete, true);

  Register(assets, "LeftBlockCount", [](eng::Transform* parent) -> eng::GameObject& {
    // The marker stands behind its block; its count shows beside the block at the screen's left
    // edge, in front of the ground, clear of the HUD's buttons in the middle and at the sides.
    eng::GameObject& root = eng::GameObject::Create("LeftBlockCount", parent);
    auto& marker = root.AddComponent<LeftBlockCount>();
    eng::GameObject& count = eng::GameObject::Create("Count", &root.GetTransform());
    const eng::Camera* camera = eng::Camera::Main();
    const float halfWidth = camera ? camera->OrthographicSize() * camera->Aspect() : LEFT_BLOCK_COUNT_HALF_WIDTH;
    count.GetTransform().SetLocalPosition({LEFT_BLOCK_COUNT_MARGIN - halfWidth, 0.f, LEFT_BLOCK_COUNT_FRONT_Z});
    auto& text = count.AddComponent<eng::WorldText>();
    text.SetFontSize(6.f);
    text.SetColor(Color(1.f, 0.95f, 0.6f));
    AddTextPlate(count, {1.05f, 0.64f});
    marker.leftBlockCountText = text;
    return root;
  });

  auto shredMaterial = std::make_shared<eng::Material>("Stone_Broken_Piece", Color::White());
  Register(assets, "Stone_Broken", [shredMaterial](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = eng::GameObject::Create("Stone_Broken", parent);
    auto& shred = root.AddComponent<GroundShred>();
    const std::array<eng::Vector3, 3> at{{{-0.4f, 0.f, 0.f}, {0.4f, 0.1f, 0.f}, {0.f, 0.2f, -0.3f}}};
    for (const eng::Vector3& p : at)
      shred.groundShreds.emplace_back(
          PrefabPart(eng::PrimitiveType::Box, "Piece", root.GetTransform(), p, {0.35f, 0.3f, 0.35f}, shredMaterial)
              .GetComponent<eng::MeshRenderer>());
    root.AddComponent<GroundShredAnimation>();
    return root;
  });

  for (int look = 1; look <= STAGE_LOOKS; ++look) {
    const BlockLook stage = StageLook(look, 1);
    auto material = std::make_shared<eng::Material>(
        fmt::format("S{0}_Background", look), Color(stage.slab.r * 0.45f, stage.slab.g * 0.45f, stage.slab.b * 0.5f));
    Register(assets, fmt::format("S{0}_Background", look), [material](eng::Transform* parent) -> eng::GameObject& {
      StageArt::Dress(*material);
      eng::GameObject& root = eng::GameObject::Create("Background", parent);
      PrefabPart(eng::PrimitiveType::Box, "Segment", root.GetTransform(), {0.f, 0.f, 0.f},
                 {30.f, BACKGROUND_SEGMENT_HEIGHT, 0.1f}, material);
      return root;
    });
  }
}
