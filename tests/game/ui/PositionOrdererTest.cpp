/*
 * Checks how a PositionOrderer arranges its list of transforms in lines, tables and cubes around
 * one anchor element, whose own position stays put. The tests fill the list through Make, set the
 * distances per axis, apply an order and read the result back with At. Elements other than the
 * anchor start at (100, 100, 100), so an order that was refused shows as positions that never left
 * that point.
 */
#include "engine/core/GameObject.h"
#include "game/ui/PositionOrderer.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace PositionOrder;
using eng::Vector3;

class PositionOrdererTest : public testing_support::EngineTest {
 protected:
  // n objects, all at `at` except element `anchor` at `anchorAt`.
  void Make(int n, Vector3 anchorAt = {5, 5, 5}, int anchor = -1) {
    // Makes a second Make in the same test start a fresh list; the earlier objects stay in the
    // scene but are no longer laid out.
    orderer.Transforms().clear();
    for (int i = 0; i < n; ++i) {
      eng::GameObject& go = eng::GameObject::Create("E" + std::to_string(i));
      // With the default anchor of -1 no index matches, so all n elements land on the common
      // point, which is what Untouched looks for.
      go.GetTransform().SetPosition(i == anchor ? anchorAt : Vector3(100, 100, 100));
      orderer.Transforms().emplace_back(&go.GetTransform());
    }
  }
  Vector3 At(int i) { return orderer.Transforms()[static_cast<size_t>(i)]->Position(); }
  bool Untouched(int n) {
    for (int i = 0; i < n; ++i)
      if (At(i) != Vector3(100, 100, 100)) return false;
    return true;
  }

  PositionOrderer orderer;
  widget_test::LogCapture log;
};

TEST_F(PositionOrdererTest, LineAroundItsCentre) {
  Make(5, {1, 2, 3}, 2);
  orderer.Distance_X(2);
  orderer.ApplyLineOrder(LineAnchor::Center);
  // The centre of five is element 2, so the x values run from 1 + 2 * (0 - 2) = -3 up to 1 + 2 *
  // (4 - 2) = 5.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(i), Vector3(1 + 2 * (i - 2), 2, 3)) << i;
  orderer.Distance_Y(1);
  orderer.ApplyLineOrder(LineAnchor::End);
  // Element 4 is now the fixed one and keeps the x of 5 from the first order; element 0 lies four
  // steps back, at x = 5 - 4 * 2 = -3 and y = 2 - 4 * 1 = -2.
  EXPECT_EQ(At(4), Vector3(5, 2, 3));
  EXPECT_EQ(At(0), Vector3(-3, -2, 3));
}

TEST_F(PositionOrdererTest, TableAnchorsAndPlanes) {
  Make(6);
  // Six elements in 3 columns make 2 rows, and an index is row * 3 + column. The middle of two
  // rows is the second one, so MiddleLeft gives the same 3 as BottomLeft.
  EXPECT_EQ(orderer.GetStandardIndexFromTableAnchor(TableAnchor::BottomLeft, 3), 3);
  EXPECT_EQ(orderer.GetStandardIndexFromTableAnchor(TableAnchor::BottomMiddle, 3), 4);
  EXPECT_EQ(orderer.GetStandardIndexFromTableAnchor(TableAnchor::MiddleLeft, 3), 3);
  EXPECT_EQ(orderer.GetStandardIndexFromTableAnchor(TableAnchor::TopRight, 3), 2);
  EXPECT_EQ(orderer.GetStandardIndexFromTableAnchor(TableAnchor::MiddleRight, 3), 5);

  Make(6, {0, 0, 0}, 0);
  orderer.Distance_X(1);
  orderer.Distance_Y(2);
  orderer.Distance_Z(3);
  orderer.ApplyTableOrder(TableAnchor::TopLeft, Axis2D::XY, 3);
  // Reads like text: columns to +x, the second row below the first.
  EXPECT_EQ(At(2), Vector3(2, 0, 0));
  // Element 4 is row 1, column 1: one Distance_X to the right and one Distance_Y down.
  EXPECT_EQ(At(4), Vector3(1, -2, 0));
  orderer.ApplyTableOrder(TableAnchor::TopLeft, Axis2D::XZ, 3);
  EXPECT_EQ(At(4), Vector3(1, 0, -3));
  // On ZY the columns run along +z and the rows down -y, so element 5 (row 1, column 2) gets z = 2
  // * 3 = 6 and y = -2.
  orderer.ApplyTableOrder(TableAnchor::TopLeft, Axis2D::ZY, 3);
  EXPECT_EQ(At(5), Vector3(0, -2, 6));
}

TEST_F(PositionOrdererTest, RefusedCountsAndBadIndicesMoveNothing) {
  Make(5);
  orderer.ApplyTableOrder(TableAnchor::Center, Axis2D::XY, 1);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Column count is too small."));
  orderer.ApplyCubeOrder(CubeAnchor::Center, 2, 1);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Row count is too small."));
  orderer.ApplyLineOrder(LineAnchor::Custom, 7);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Custom index out of range: 7"));
  // A short last row: BottomMiddle of 5 elements in 4 columns would be element 6.
  orderer.ApplyTableOrder(TableAnchor::BottomMiddle, Axis2D::XY, 4);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Anchor index 6 is outside the 5 transforms of the layout."));
  EXPECT_TRUE(Untouched(5));
  Make(1);
  orderer.ApplyLineOrder(LineAnchor::Start);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Transform count in list is too small."));
  EXPECT_TRUE(Untouched(1));
}

TEST_F(PositionOrdererTest, CubeAnchorsAndLayers) {
  Make(27);
  const std::vector<std::pair<CubeAnchor, int>> anchors = {
      {CubeAnchor::Up, 4},     {CubeAnchor::Center, 13},  {CubeAnchor::Down, 22}, {CubeAnchor::Left, 12},
      {CubeAnchor::Right, 14}, {CubeAnchor::Forward, 10}, {CubeAnchor::Back, 16}};
  // The index is layer * 9 + row * 3 + column: Up is the middle of layer 0, 0 + 3 + 1 = 4, and
  // Back is the last row of the middle layer, 9 + 6 + 1 = 16.
  for (const auto& [anchor, index] : anchors)
    EXPECT_EQ(orderer.GetStandardIndexFromCubeAnchor(anchor, 3, 3), index) << static_cast<int>(anchor);

  Make(27, {0, 0, 0}, 13);
  // Distances of different magnitude make a swapped axis show up at once in the expected
  // positions.
  orderer.Distance_X(1);
  orderer.Distance_Y(10);
  orderer.Distance_Z(100);
  orderer.ApplyCubeOrder(CubeAnchor::Center, 3, 3);
  EXPECT_EQ(At(13), Vector3(0, 0, 0));
  // Element 0: first layer (above the centre's), front row, first column.
  EXPECT_EQ(At(0), Vector3(-1, 10, 100));
  // Element 26: last layer, back row, last column.
  EXPECT_EQ(At(26), Vector3(1, -10, -100));
}

}  // namespace
