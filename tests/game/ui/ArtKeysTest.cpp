// The art key table and the missing-art list: the catalogue's atlas sprites and the table's keys
// without a picture, by the group they are shown in; a widget dressed from a key that has art.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/ui/ArtKeys.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// Builds a small content folder from scratch, so the catalogue and the pictures present are
// exactly those a test writes.
class ArtKeysTest : public testing_support::EngineTest {
 protected:
  // Creates the parent folders first, since an ofstream does not. The stream closes at the end of
  // its statement, so the text is on disk when Write returns.
  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((folder_.Path() / relative).parent_path());
    std::ofstream(folder_.Path() / relative) << text;
  }
  testing_support::TempFolder folder_;
};

// Flattens each entry to "group key", so that order and content can be compared as plain strings.
std::vector<std::string> Lines(const std::vector<ArtKeys::Missing>& missing) {
  std::vector<std::string> out;
  for (const auto& m : missing) out.push_back(m.group + " " + m.key);
  return out;
}

TEST_F(ArtKeysTest, TheTableNamesEachKeyOnceInAKnownGroupAndAsAFileName) {
  const std::set<std::string> groups{"Stage", "Hud", "Slot", "Popups", "Raids", "Events", "MiniGames", "Other"};
  std::set<std::string> seen;
  for (const ArtKeys::Entry& e : ArtKeys::OutsideAtlases()) {
    EXPECT_TRUE(groups.count(e.group)) << e.key << " in " << e.group;
    EXPECT_TRUE(eng::SpriteRegistry::IsArtKey(e.key)) << e.key;
    // insert reports false in its second member when the key was already there, which exposes a
    // duplicate.
    EXPECT_TRUE(seen.insert(e.key).second) << e.key << " twice";
    // The borders on both sides must leave a middle to stretch. With a border of 8 the width has
    // to be at least 17.
    EXPECT_GT(e.width, 2 * e.border);
    EXPECT_GT(e.height, 2 * e.border);
  }
}

// Atlas sprites come first, in catalogue order and under the group where they are shown, followed
// by the table's keys. Whatever has a picture file is left out.
TEST_F(ArtKeysTest, MissingArtListsAtlasSpritesByWhereTheyShowThenTheTableWithoutTheDrawnOnes) {
  Write("Catalog.json", R"({"atlases": {
    "Atlas_Item": {"sprites": {"item_Drawn": {"width": 8, "height": 8}, "item_Bare": {"width": 8, "height": 8}}},
    "Atlas_Card": {"sprites": {"Card_1": {"width": 8, "height": 8}}},
    "Atlas_Npc": {"sprites": {"Npc_Elsewhere": {"width": 8, "height": 8, "path": "Pictures/npc.svg"}}},
    "Atlas_Odd": {"sprites": {"../escape": {"width": 8, "height": 8}}}}})");
  Write("Art/Atlas_Item/item_Drawn.svg", "<svg/>");
  // Creates a folder named Card_1.svg. The path exists, but only a file counts as a picture, so
  // Card_1 stays on the list.
  Write("Art/Atlas_Card/Card_1.svg/inside", "a folder is no picture");
  Write("Art/Hud/btn_option.svg", "<svg/>");
  const auto lines = Lines(ArtKeys::MissingArt(folder_.Path()));
  // Stops here if the list is too short, because begin() + 4 below would then run past its end.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"hud item_Bare", "minigames Card_1", "popups Npc_Elsewhere", "other ../escape"}));
  // Four atlas sprites plus the whole table, minus btn_option, which was given a picture above. A
  // table of 10 keys would give 13 lines.
  EXPECT_EQ(lines.size(), 4 + ArtKeys::OutsideAtlases().size() - 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "hud btn_option"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "popups popup_panel"), 1) << "groups are written lower case";

  Write("Catalog.json", "{ not json");
  // A catalogue that cannot be parsed and one that is not there both throw, so neither can pass
  // for an empty list of missing art.
  EXPECT_THROW(ArtKeys::MissingArt(folder_.Path()), std::runtime_error);
  EXPECT_THROW(ArtKeys::MissingArt(folder_.Path() / "nowhere"), std::runtime_error);
}

// Compares a key whose picture exists with one whose picture does not, both on images built with
// the same placeholder colour.
TEST_F(ArtKeysTest, DressingGivesAKeyWithArtItsPictureAndLeavesOthersAsBuilt) {
  Write("Art/Popups/popup_panel.svg", "<svg/>");
  ArtKeys::Register(eng::SpriteRegistry::Get(), folder_.Path());
  auto image = [](const char* name) -> eng::Image& {
    auto& img = eng::RectTransform::Create(name, nullptr).GetGameObject().AddComponent<eng::Image>();
    img.SetColor(eng::Color(0.5f, 0.4f, 0.3f, 0.8f));
    return img;
  };
  eng::Image& panel = image("Panel");
  EXPECT_TRUE(ArtKeys::Dress(panel, ArtKeys::POPUP_PANEL));
  ASSERT_NE(panel.GetSprite(), nullptr);
  EXPECT_EQ(panel.GetSprite()->texture, (folder_.Path() / "Art/Popups/popup_panel.svg").string());
  EXPECT_EQ(panel.GetType(), eng::Image::Type::Sliced);
  // The colour becomes white so that it does not tint the picture, while the alpha of 0.8 is
  // carried over from the placeholder.
  EXPECT_EQ(panel.GetColor(), eng::Color(1.f, 1.f, 1.f, 0.8f));

  eng::Image& button = image("Button");
  // False tells the caller that nothing was changed: no sprite, and the colour exactly as built.
  EXPECT_FALSE(ArtKeys::Dress(button, ArtKeys::POPUP_BUTTON));
  EXPECT_EQ(button.GetSprite(), nullptr);
  EXPECT_EQ(button.GetColor(), eng::Color(0.5f, 0.4f, 0.3f, 0.8f));
}

}  // namespace
