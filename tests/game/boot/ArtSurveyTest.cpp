// The art survey: every registered scene and prefab is built and the pictures its images, sprite
// renderers and materials ask for that have no art are listed by screen; what has its art, and a
// colour no one asked a picture for, are not.
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureKeys.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/boot/ArtSurvey.h"
#include "game/ui/ArtKeys.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ArtSurveyTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::SpriteRegistry& registry = eng::SpriteRegistry::Get();
    registry.SetArtFolder(folder_.Path() / "Art");
    for (const char* key : {"drawn_icon", "undrawn_icon", "undrawn_backdrop", "Undrawn_Slab", "Drawn_Slab"})
      registry.AddArt(key, "Hud", {64.f, 64.f});
    for (const char* key : {"drawn_icon", "Drawn_Slab"}) {
      fs::create_directories(folder_.Path() / "Art" / "Hud");
      std::ofstream(folder_.Path() / "Art" / "Hud" / (std::string(key) + ".svg")) << "<svg/>";
    }
  }

  // A prefab of one image under a root; `dress` gives the image what it asks for.
  static void AddPrefab(const std::string& key, std::function<void(eng::Image&)> dress) {
    eng::Engine::Get().Service<eng::Assets>().RegisterPrefab(
        key, [key, dress](eng::Transform* parent) -> eng::GameObject& {
          eng::RectTransform& root = eng::RectTransform::Create(key, parent);
          eng::Image& image = eng::RectTransform::Create("Icon", &root).GetGameObject().AddComponent<eng::Image>();
          dress(image);
          return root.GetGameObject();
        });
  }

  testing_support::TempFolder folder_;
};

TEST_F(ArtSurveyTest, ListsWhatEachSceneAndPrefabAsksForWithoutAPicture) {
  AddPrefab("WithArt", [](eng::Image& image) { ArtKeys::Dress(image, "drawn_icon"); });
  AddPrefab("WithoutArt", [](eng::Image& image) { ArtKeys::Dress(image, "undrawn_icon"); });
  AddPrefab("ByKey", [](eng::Image& image) { image.SetSpriteKey("no_such_key"); });
  AddPrefab("Coloured", [](eng::Image& image) { image.SetColor(eng::Color(0.2f, 0.3f, 0.4f, 1.f)); });
  AddPrefab("Meshes", [](eng::Image& image) {
    // Materials: one whose name the art table gives a file it lacks, one whose file exists, one
    // with a colour only, one whose picture is named outright.
    eng::Transform& root = *image.GetTransform().Parent();
    int n = 0;
    for (const char* name : {"Undrawn_Slab", "Drawn_Slab", "Plain_Colour", "Textured"}) {
      auto material = std::make_shared<eng::Material>(name, eng::Color(1.f, 1.f, 1.f, 1.f));
      if (std::string(name) == "Textured") material->SetTexture("undrawn_backdrop");
      eng::GameObject& mesh = eng::GameObject::Create("Mesh" + std::to_string(n++), &root);
      mesh.AddComponent<eng::MeshRenderer>().SetSharedMaterial(material);
    }
  });
  Engine().RegisterScene("Room", [](eng::Scene&) {
    eng::Image& backdrop = eng::RectTransform::Create("Backdrop").GetGameObject().AddComponent<eng::Image>();
    ArtKeys::Dress(backdrop, "undrawn_backdrop");
  });

  const std::vector<ArtSurvey::Screen> screens = ArtSurvey::Run(Engine(), 1);
  EXPECT_EQ(ArtSurvey::MissingLines(screens),
            (std::vector<std::string>{"scene Room undrawn_backdrop", "prefab ByKey no_such_key",
                                      "prefab Meshes Undrawn_Slab", "prefab Meshes undrawn_backdrop",
                                      "prefab WithoutArt undrawn_icon"}));
  std::map<std::string, std::set<std::string>> keys;
  for (const ArtSurvey::Screen& screen : screens) {
    EXPECT_EQ(screen.failure, "") << screen.name;
    keys[screen.name] = screen.keys;
  }
  EXPECT_EQ(keys["prefab WithArt"], std::set<std::string>{"drawn_icon"});
  EXPECT_TRUE(keys["prefab Coloured"].empty()) << "a colour on purpose asks for nothing";
  EXPECT_EQ(keys["prefab Meshes"], (std::set<std::string>{"Drawn_Slab", "Undrawn_Slab", "undrawn_backdrop"}));
  EXPECT_EQ(eng::GameObject::FindIncludingInactive("ArtSurvey"), nullptr) << "the holder goes with the survey";
}

TEST_F(ArtSurveyTest, AFailingBuilderIsNamedAndTheSurveyGoesOn) {
  Engine().Service<eng::Assets>().RegisterPrefab(
      "Broken", [](eng::Transform*) -> eng::GameObject& { throw std::runtime_error("no parts"); });
  AddPrefab("WithoutArt", [](eng::Image& image) { ArtKeys::Dress(image, "undrawn_icon"); });
  const std::vector<ArtSurvey::Screen> screens = ArtSurvey::Run(Engine(), 1);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].name, "prefab Broken");
  EXPECT_NE(screens[0].failure.find("no parts"), std::string::npos);
  EXPECT_EQ(ArtSurvey::MissingLines(screens), std::vector<std::string>{"prefab WithoutArt undrawn_icon"});
}

// The window tour's check asks the same questions of what it draws.
TEST_F(ArtSurveyTest, TheMissingKeyOfAnObjectIsWhatTheSurveyLists) {
  auto image = [](const char* name) -> eng::Image& {
    return eng::RectTransform::Create(name).GetGameObject().AddComponent<eng::Image>();
  };
  eng::Image& drawn = image("Drawn");
  EXPECT_TRUE(ArtKeys::Dress(drawn, "drawn_icon"));
  eng::Image& undrawn = image("Undrawn");
  EXPECT_FALSE(ArtKeys::Dress(undrawn, "undrawn_icon"));
  eng::Image& placeholder = image("Placeholder");
  placeholder.SetSpriteKey("no_such_key");
  eng::Image& plain = image("Plain");
  plain.SetSprite(eng::Sprite::Plain("dim"));
  EXPECT_EQ(eng::PictureKeys::MissingKeyOf(drawn), "");
  EXPECT_EQ(eng::PictureKeys::MissingKeyOf(undrawn), "undrawn_icon");
  EXPECT_EQ(eng::PictureKeys::MissingKeyOf(placeholder), "no_such_key");
  EXPECT_EQ(eng::PictureKeys::MissingKeyOf(plain), "");
  EXPECT_EQ(eng::PictureKeys::KeyOf(plain), "");
  // A picture given later wins over the key that had none.
  undrawn.SetSprite(drawn.GetSprite());
  EXPECT_EQ(eng::PictureKeys::MissingKeyOf(undrawn), "");
}

}  // namespace
