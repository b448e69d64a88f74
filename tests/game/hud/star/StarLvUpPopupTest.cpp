/*
 * Flies the star of a level-up popup to a target and samples its turn after every frame, so
 * arrival time, number of turns and final state are measured in engine time. The first flight has
 * an arrival callback and the second has none, and both must end with the star at zero scale.
 */
#include "engine/core/GameObject.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "tests/game/hud/star/StarTestSupport.h"

#include <cmath>

namespace {

using star_test::StarTest;

class StarLvUpPopupTest : public StarTest {};

TEST_F(StarLvUpPopupTest, TheStarArrivesAfterThreeQuartersOfASecondShrunkAfterTwoTurns) {
  UsePopupLayer();
  auto* popup = Open<StarLvUpPopup>(StarLvUpPopup::KEY);
  ASSERT_NE(popup, nullptr);
  eng::Transform& star = popup->starObj.TryGet()->GetTransform();
  const eng::Vector3 target = star.Position() + eng::Vector3(100.f, -300.f, 0.f);
  int arrived = 0;
  double arrivedAt = -1, turns = 0, lastZ = star.LocalEulerAngles().z;
  const double start = Engine().Time();
  popup->MoveStar(target, [&] {
    ++arrived;
    arrivedAt = Engine().Time() - start;
  });
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    double z = star.LocalEulerAngles().z;
    double step = z - lastZ;
    // Euler angles wrap, so a turn from 350 to 10 degrees reads as -340 and adding 360 gives the
    // real 20. The sum is right only while the star turns less than 180 degrees in a frame.
    if (step < -180) step += 360;
    if (step > 180) step -= 360;
    turns += step / 360.0;
    lastZ = z;
  }
  EXPECT_EQ(arrived, 1);
  EXPECT_NEAR(arrivedAt, 0.75, 1.0 / 60.0 + 1e-6);
  EXPECT_NEAR(turns, 2.0, 0.02);
  EXPECT_NEAR(star.Position().x, target.x, 1e-3f);
  EXPECT_NEAR(star.Position().y, target.y, 1e-3f);
  EXPECT_EQ(star.LocalScale(), eng::Vector3(0.f));
  EXPECT_EQ(popup->particleCanvas.TryGet()->SortingLayerName(), "Popup");

  // Without a callback the star still flies and shrinks.
  auto* second = Open<StarLvUpPopup>(StarLvUpPopup::KEY);
  ASSERT_NE(second, nullptr);
  eng::Transform& star2 = second->starObj.TryGet()->GetTransform();
  second->MoveStar(target);
  Advance(1);
  EXPECT_EQ(star2.LocalScale(), eng::Vector3(0.f));
}

}  // namespace
