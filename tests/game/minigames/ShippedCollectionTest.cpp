/*
 * Checks the shipped card table against the shipped texts and the sprite catalog, so a failure
 * points at content rather than at code. The tables and terms are loaded first, since the single
 * pass over the cards looks up a name, a picture and a set title for each row. That pass also
 * counts the cards of each season and group, and the counts are compared at the end.
 */
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

class ShippedCollectionTest : public testing_support::EngineTest {};

TEST_F(ShippedCollectionTest, EveryCardIsNumberedByGroupAndPositionAndHasItsNameAndPictureAndEveryGroupItsSet) {
  data_test::InstallTables(data_test::ReadSheets(data_test::ShippedSheetsFolder()));
  auto& terms = Engine().Service<eng::Localization>();
  terms.LoadFile(eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
  const auto& cards = *GameData::CollectionEventData::CollectionEventDataList;
  ASSERT_EQ(cards.size(), 54u);
  std::ifstream catalogFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "Catalog.json");
  const auto catalog = nlohmann::json::parse(catalogFile);
  const auto& pictures = catalog.at("atlases").at("Atlas_Card").at("sprites");
  std::map<std::pair<int, int>, int> positions;
  for (const auto& card : cards) {
    // Positions follow row order and start at 1, because a missing count begins at 0. The third
    // row of group 2 must be card 203, so moving a row within its group fails here. The season is
    // not part of the number.
    const int position = ++positions[{card->season, card->group}];
    EXPECT_EQ(card->index, card->group * 100 + position);
    EXPECT_TRUE(terms.HasTerm("Name/Card_" + std::to_string(card->index))) << card->index;
    EXPECT_TRUE(pictures.contains("Card_" + std::to_string(card->index))) << "the card atlas lacks " << card->index;
    EXPECT_TRUE(terms.HasTerm("Name/Card_Set_s" + std::to_string(card->season) + "_g" + std::to_string(card->group)));
  }
  // There is one entry for each season and group pair met.
  EXPECT_EQ(positions.size(), 6u);
  EXPECT_EQ(GameData::CollectionRewardData::CollectionRewardDataList->size(), 6u);
}

}  // namespace
