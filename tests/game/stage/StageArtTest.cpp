/*
 * Checks that stage materials get the picture named after them. The first test calls
 * StageArt::Dress on hand-made materials against a temporary content folder; the second
 * instantiates the registered prefabs and the treasure box and inspects the materials they carry.
 * Both rely on the engine's Assets service, which holds the content path where pictures are looked
 * up.
 */
#include "game/stage/StageArt.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/GroundPrefabs.h"
#include "game/stage/TreasureBox.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class StageArtTest : public testing_support::EngineTest {
 protected:
  eng::Assets& Assets() { return Engine().Service<eng::Assets>(); }

  // Follows a child path such as "Decoration/Grass" from the root to the mesh renderer there and
  // returns its shared material. The path is added to a failure's message to tell which part was
  // at fault.
  const eng::Material& MaterialOf(eng::GameObject& root, const std::string& path) {
    eng::Transform* part = root.GetTransform().Find(path);
    EXPECT_NE(part, nullptr) << path;
    const auto* renderer = part ? part->GetGameObject().GetComponent<eng::MeshRenderer>() : nullptr;
    EXPECT_TRUE(renderer && renderer->SharedMaterial()) << path;
    return *renderer->SharedMaterial();
  }
};

TEST_F(StageArtTest, AMaterialWearsThePictureNamedAfterItOnlyWhenTheFileExists) {
  testing_support::TempFolder content;
  std::filesystem::create_directories(content.Path() / "Art" / "Stage");
  // The stream is a temporary that closes at the end of the statement, so the file is on disk
  // before Dress looks for it. Only "Drawn" gets a file; "Undrawn" stays without one.
  std::ofstream(content.Path() / "Art" / "Stage" / "Drawn.svg") << "<svg/>";
  // Dress is handed only a material, so the folder has to be set on the service beforehand.
  Assets().SetContentPath(content.Path());

  eng::Material drawn("Drawn", eng::Color(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_TRUE(StageArt::Dress(drawn));
  EXPECT_EQ(drawn.Texture(), "Drawn") << "the picture's key: the material's name";
  EXPECT_EQ(drawn.GetColor(), eng::Color(1.f, 1.f, 1.f, 0.5f)) << "white, so the picture shows as drawn; alpha kept";

  eng::Material bare("Undrawn", eng::Color(0.2f, 0.3f, 0.4f));
  EXPECT_FALSE(StageArt::Dress(bare));
  EXPECT_EQ(bare.Texture(), "");
  EXPECT_EQ(bare.GetColor(), eng::Color(0.2f, 0.3f, 0.4f)) << "no picture: the code's colour stays";

  // It shares the name "Drawn", so a picture exists for it, yet the texture set beforehand wins.
  // Dress still returns true, which means the material has a picture, not that it was changed.
  eng::Material own("Drawn", eng::Color::Red());
  own.SetTexture("Other.png");
  EXPECT_TRUE(StageArt::Dress(own));
  EXPECT_EQ(own.Texture(), "Other.png") << "a material with a picture of its own is left alone";
  EXPECT_EQ(own.GetColor(), eng::Color::Red());
}

// The shipped content: every block kind, every backdrop and the treasure box find their picture,
// so a renamed material or a missing file shows up here rather than as a flat colour on screen.
TEST_F(StageArtTest, EveryStageMeshOfTheShippedContentWearsItsPicture) {
  // The prefabs must be registered before LoadAsset can find them by key.
  GroundPrefabs::RegisterAll(Assets());
  std::vector<std::pair<std::string, std::string>> meshes{
      {"BG_GoldBlock", "GroundModel"}, {"BG_DiceBlock", "GroundModel"}, {"BG_ConcreteBlock", "GroundModel"}};
  for (int look = 1; look <= GroundPrefabs::STAGE_LOOKS; ++look) {
    meshes.emplace_back("S" + std::to_string(look) + "_GroundBlock_1", "GroundModel");
    meshes.emplace_back("S" + std::to_string(look) + "_GroundBlock_2", "GroundModel");
    meshes.emplace_back("S" + std::to_string(look) + "_Background", "Segment");
  }
  // The blocks' tops too: the onboarding's close view looks down on them.
  const size_t blocks = meshes.size();
  // The bound was taken before the loop because the loop appends to the same list. Backgrounds use
  // "Segment" and get no top entry. With a single look, 6 entries would gain 5 tops, making 11.
  for (size_t i = 0; i < blocks; ++i)
    if (meshes[i].second == "GroundModel") meshes.emplace_back(meshes[i].first, "Decoration/Grass");
  for (const auto& [key, part] : meshes) {
    eng::GameObject& root = Assets().LoadAsset<eng::PrefabAsset>(key)->Instantiate();
    const eng::Material& material = MaterialOf(root, part);
    EXPECT_EQ(material.Texture(), material.Name()) << key;
    // A texture key alone does not prove that a picture is there, so the file itself is looked up
    // under the content path.
    EXPECT_TRUE(std::filesystem::is_regular_file(Assets().ContentPath() / StageArt::PathFor(material.Name()))) << key;
    EXPECT_EQ(material.GetColor(), eng::Color::White()) << key;
  }

  // The box is built directly, without a parent, instead of through a prefab key, so its two parts
  // are checked apart from the list above.
  eng::GameObject& box = TreasureBox::Build(nullptr);
  for (const char* part : {"Box", "Lid"}) {
    const eng::Material& material = MaterialOf(box, part);
    EXPECT_EQ(material.Texture(), material.Name()) << part;
    EXPECT_TRUE(std::filesystem::is_regular_file(Assets().ContentPath() / StageArt::PathFor(material.Name()))) << part;
    EXPECT_EQ(material.GetColor(), eng::Color::White()) << part;
  }
}

}  // namespace
