/*
 * Checks the table that ties layer names to the bit positions 0 to 31, and the masks built from
 * those names. Built-in names hold low indices, and games add their own by registering a name for
 * the next free index or by defining an index outright. The table belongs to the current engine,
 * which the fixture provides.
 */
#include "engine/camera/Layers.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::LayerMask;
using eng::Layers;

class LayersTest : public testing_support::EngineTest {};

TEST_F(LayersTest, BuiltInsAndGameLayersByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // Looking up an unknown name gives -1 instead of throwing, unlike GetMask.
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");

  EXPECT_EQ(Layers::Register("Ground"), 8);
  EXPECT_EQ(Layers::Register("Enemy"), 9);
  // Registering a known name returns its index and uses up no new one.
  EXPECT_EQ(Layers::Register("Ground"), 8);
  Layers::Define(12, "CurrencyParticle");
  Layers::Define(12, "CurrencyParticle");  // same again is fine
  EXPECT_EQ(LayerMask::LayerToName(12), "CurrencyParticle");
  EXPECT_EQ(LayerMask::GetMask("Ground", "UI", "CurrencyParticle").value, (1 << 8) | (1 << 5) | (1 << 12));
  EXPECT_TRUE(LayerMask::GetMask("Enemy").Contains(9));
  EXPECT_FALSE(LayerMask::GetMask("Enemy").Contains(8));
  EXPECT_TRUE(LayerMask::Everything().Contains(31));
}

TEST_F(LayersTest, BadNamesAndIndicesAreRejected) {
  Layers::Define(8, "Ground");
  EXPECT_THROW(Layers::Define(32, "X"), std::invalid_argument);
  EXPECT_THROW(Layers::Define(-1, "X"), std::invalid_argument);
  EXPECT_THROW(Layers::Define(5, "Hud"), std::invalid_argument);     // built-in
  EXPECT_THROW(Layers::Define(8, "Player"), std::invalid_argument);  // named already
  EXPECT_THROW(Layers::Define(9, "Ground"), std::invalid_argument);  // name in use
  EXPECT_THROW(Layers::Define(9, ""), std::invalid_argument);
  try {
    (void)LayerMask::GetMask("Ground", "Grnd");
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"Grnd\""), std::string::npos);
  }
  // Register hands out indices from 8 to 31, which is 24 places. Ground holds 8, so these 23 names
  // fill 9 to 31.
  for (int i = 0; i < 23; ++i) Layers::Register("L" + std::to_string(i));
  EXPECT_THROW(Layers::Register("OneTooMany"), std::length_error);
}

TEST_F(LayersTest, NamesBelongToOneEngine) {
  Layers::Define(10, "Player");
  testing_support::EngineHarness other;  // a fresh engine knows only the built-ins
  EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
}

}  // namespace
