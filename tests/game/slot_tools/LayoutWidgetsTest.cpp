// The aspect-ratio table and the delayed opacity.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/slot_tools/ImageAspectRatioBehavior.h"
#include "game/slot_tools/SetNewOpacity.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kestrom::ImageAspectRatioBehavior;
using Kestrom::RatioToImage;

// Checks two small layout components by setting their inputs, running frames and reading back
// scale, position, sprite and colour. Sprite supplies bare named sprites that are told apart by
// pointer, not by name.
class LayoutWidgetsTest : public testing_support::EngineTest {
 protected:
  eng::SpritePtr Sprite(const char* name) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = name;
    return s;
  }
};

TEST_F(LayoutWidgetsTest, TheScaleFollowsTheRatioBetweenAndBeyondTheRows) {
  const eng::SpritePtr narrow = Sprite("narrow"), wide = Sprite("wide");
  Engine().SetResolution(600, 1000);
  eng::GameObject& go = eng::GameObject::Create("Back");
  auto& renderer = go.AddComponent<eng::SpriteRenderer>();
  // Kept inactive until the table is filled, so the component first becomes active with its rows
  // in place.
  go.SetActive(false);
  auto& behaviour = go.AddComponent<ImageAspectRatioBehavior>();
  behaviour.updateSprites = true;
  // The rows are given from high ratio to low, so the result must not depend on their order. At
  // 600 x 1000 the ratio is 0.6 and t = (0.6 - 0.5) / (0.75 - 0.5) = 0.4, giving scale 1.4 and y
  // 4.
  behaviour.ratios = {RatioToImage(0.75f, 2, eng::Vector3(0, 10, 0), wide),
                      RatioToImage(0.5f, 1, eng::Vector3(0.f), narrow)};
  go.SetActive(true);
  Frames(2);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 1.4f);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalPosition().y, 4.f);
  EXPECT_EQ(renderer.GetSprite(), narrow) << "t = 0.4";

  // The ratio is now 1, so t = 0.5 / 0.25 = 2 and the scale is 1 + 2 x 1 = 3.
  Engine().SetResolution(1000, 1000);
  Frames(1);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().z, 3.f) << "extrapolated";
  EXPECT_EQ(renderer.GetSprite(), wide);

  // Removes the 0.5 row; the 0.75 row with scale 2 and y 10 remains.
  behaviour.ratios.pop_back();  // one row: that row at any ratio
  Frames(1);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 2.f);
  EXPECT_FLOAT_EQ(go.GetTransform().LocalPosition().y, 10.f);
  behaviour.ratios.push_back(RatioToImage(0.25f, Sprite("more")));  // the copy grows with the table
  Frames(1);
  EXPECT_FALSE(behaviour.dirty);
  EXPECT_EQ(behaviour.ratiosOld.size(), 2u);
}

TEST_F(LayoutWidgetsTest, RowsCompareBySpriteRatioScaleAndNearPosition) {
  const eng::SpritePtr s = Sprite("s");
  const RatioToImage row(0.5f, 1, eng::Vector3(1, 2, 3), s);
  RatioToImage near = row;
  near.lPosition.x += 1e-6f;
  EXPECT_TRUE(row.IsEqual(&near));
  EXPECT_FALSE(row.IsEqual(nullptr));
  // Same name and numbers but another sprite object, so the rows differ.
  const RatioToImage otherSprite(0.5f, 1, eng::Vector3(1, 2, 3), Sprite("s"));
  EXPECT_FALSE(row.IsEqual(&otherSprite));
  // Two rows of equal ratio leave no span to divide by, so the first row is the answer.
  const auto equalRatios = ImageAspectRatioBehavior::RLerp(0.9f, row, RatioToImage(0.5f, Sprite("t")));
  EXPECT_EQ(equalRatios->sprite, s);
}

TEST_F(LayoutWidgetsTest, OpacityChangesAfterTheDelayOnTheObjectOrItsChildren) {
  eng::RectTransform& root = eng::RectTransform::Create("Root");
  auto& own = root.GetGameObject().AddComponent<eng::Image>();
  auto& childText = eng::RectTransform::Create("Child", &root).GetGameObject().AddComponent<eng::Text>();
  auto& opacity = root.GetGameObject().AddComponent<Kestrom::SetNewOpacity>();
  opacity.newOpacity = 0.25f;
  Frames(2);
  EXPECT_FLOAT_EQ(own.GetColor().a, 1.f) << "not before the delay";
  Advance(0.2);
  EXPECT_FLOAT_EQ(own.GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(own.GetColor().r, 1.f);
  // andForChildren is still off, so only the object's own image has changed.
  EXPECT_FLOAT_EQ(childText.GetColor().a, 1.f);
  opacity.andForChildren = true;
  opacity.newOpacity = 0.5f;
  // A direct call takes effect at once, without the delay.
  opacity.set_opacity();
  EXPECT_FLOAT_EQ(childText.GetColor().a, 0.5f);
}

}  // namespace
