// Only the tiles on a reel's window rows are drawn, at rest and while the reel turns.
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Kestrom::EaseAnim;
using Kestrom::RayCaster;
using Kestrom::SlotGroupBehavior;
using Kestrom::SlotIcon;
using Kestrom::SlotIconArray;
using Kestrom::SlotSymbol;

class ReelWindowRowsTest : public testing_support::EngineTest {
 protected:
  SlotGroupBehavior& MakeReel(int rows) {
    icons.clear();
    for (int i = 0; i < 5; ++i) {
      auto icon = std::make_shared<SlotIcon>();
      icon->iconSprite = eng::Sprite::Placeholder("icon" + std::to_string(i));
      icons.push_back(icon);
    }
    eng::GameObject& tile = eng::GameObject::Create("Tile");
    tile.AddComponent<eng::SpriteRenderer>();
    tile.AddComponent<SlotSymbol>().debug = false;
    tile.SetActive(false);
    auto& reel = eng::GameObject::Create("Reel").AddComponent<SlotGroupBehavior>();
    reel.SetSymbOrder({0, 1, 2, 3, 4, 0, 1});
    for (int j = 0; j < rows; ++j)
      reel.rayCasters.emplace_back(
          &eng::GameObject::Create("Probe" + std::to_string(j), &reel.GetTransform()).AddComponent<RayCaster>());
    reel.CreateSlotCylinder(icons, 30, tile);
    Frames(1);
    return reel;
  }

  static bool Drawn(const SlotSymbol& tile) { return tile.GetComponent<eng::SpriteRenderer>()->Enabled(); }

  // The drawn tiles, lowest row first, checked to lie less than rows / 2 tiles from the front.
  static std::vector<const SlotSymbol*> DrawnTiles(const SlotGroupBehavior& reel, int rows) {
    std::vector<const SlotSymbol*> drawn;
    for (const auto& ref : reel.slotSymbols) {
      const SlotSymbol& tile = *ref;
      double d = std::fmod(tile.initialAngle + reel.reelAngleX, 360.0);
      if (d < 0) d += 360;
      if (d > 180) d -= 360;
      if (Drawn(tile)) {
        EXPECT_LT(std::fabs(d), rows * 6.0 + 1e-9) << tile.GetGameObject().Name();
        drawn.push_back(&tile);
      }
    }
    return drawn;
  }

  SlotIconArray icons;
};

TEST_F(ReelWindowRowsTest, AtRestOnlyTheRowTilesAreDrawn) {
  // Three rows at -12, 0 and +12 degrees (tiles 0, 1, 2); four rows at -18 to +18 (tiles 0 to 3).
  for (const int rows : {3, 4}) {
    SCOPED_TRACE(rows);
    auto& reel = MakeReel(rows);
    std::vector<const SlotSymbol*> expected;
    for (int k = 0; k < rows; ++k) expected.push_back(&*reel.slotSymbols[static_cast<size_t>(k)]);
    EXPECT_EQ(DrawnTiles(reel, rows), expected);
    // The window test also takes in the tile half a row beyond the top row; it is not drawn.
    EXPECT_GT(reel.GetWindowSymbols(false).size(), static_cast<size_t>(rows));
    eng::Destroy(reel.GetGameObject());
    Frames(1);
  }
}

TEST_F(ReelWindowRowsTest, WhileTurningAtMostTheRowsAreDrawnAndTheRestingRowsAtTheEnd) {
  auto& reel = MakeReel(3);
  bool ended = false;
  reel.NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseOutQuad, EaseAnim::EaseOutBack, 1.f, 0.f, 0.3f, 0.3f,
                              7.f, 7.f, 4, [&ended] { ended = true; });
  int frames = 0;
  while (!ended && frames < 400) {
    Frames(1);
    ++frames;
    const size_t drawn = DrawnTiles(reel, 3).size();
    EXPECT_GE(drawn, 2u) << "frame " << frames;
    EXPECT_LE(drawn, 3u) << "frame " << frames;
  }
  ASSERT_TRUE(ended);
  Frames(2);
  const auto window = reel.GetWindowSymbols(false);
  const auto drawn = DrawnTiles(reel, 3);
  ASSERT_EQ(drawn.size(), 3u);
  for (const SlotSymbol* tile : drawn) EXPECT_NE(std::find(window.begin(), window.end(), tile), window.end());
  // The lowest row shows the target.
  const SlotSymbol* lowest =
      *std::min_element(drawn.begin(), drawn.end(), [](const SlotSymbol* a, const SlotSymbol* b) {
        return a->GetTransform().Position().y < b->GetTransform().Position().y;
      });
  EXPECT_EQ(lowest->IconID, (*reel.symbOrder)[4]);
}

TEST_F(ReelWindowRowsTest, HidingASymbolAndLeavingTheRowsBothKeepATileUndrawn) {
  auto& reel = MakeReel(3);
  SlotSymbol& onRow = *reel.slotSymbols[1];
  SlotSymbol& offRow = *reel.slotSymbols[10];
  onRow.HideSymbol();
  EXPECT_FALSE(Drawn(onRow));
  Frames(1);
  EXPECT_FALSE(Drawn(onRow));
  onRow.ShowSymbol();
  EXPECT_TRUE(Drawn(onRow));
  // A win show ending on a tile off the rows shows its symbol again: still not drawn.
  offRow.DestroyWinObject();
  EXPECT_FALSE(Drawn(offRow));
  Frames(1);
  EXPECT_FALSE(Drawn(offRow));
}

}  // namespace
