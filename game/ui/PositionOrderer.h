#pragma once
// Lines up a list of objects at even spacing: in a line, in a table of columns and rows on one
// of three planes, or in a cube of columns, rows and layers. One element, the anchor, keeps its
// place (named by a position in the layout or given by index); every other element is moved to
// its world position relative to it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <vector>

namespace PositionOrder {

enum class LineAnchor { Start = 0, Center = 1, End = 2, Custom = 3 };
enum class TableAnchor {
  TopLeft = 0,
  TopMiddle = 1,
  TopRight = 2,
  MiddleLeft = 3,
  Center = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomMiddle = 7,
  BottomRight = 8,
  Custom = 9,
};
enum class CubeAnchor { Up = 0, Forward = 1, Left = 2, Center = 3, Right = 4, Back = 5, Down = 6, Custom = 7 };
// The plane of a table.
enum class Axis2D { XY = 0, XZ = 1, ZY = 2 };

class PositionOrderer {
 public:
  // Which counts the count check covers.
  enum class WarningRequest { TransformOnly = 0, Column = 1, ColumnAndRow = 2 };
  static constexpr int MIN_COUNT = 2;

  float Distance_X() const { return distanceX_; }
  void Distance_X(float value) { distanceX_ = value; }
  float Distance_Y() const { return distanceY_; }
  void Distance_Y(float value) { distanceY_ = value; }
  float Distance_Z() const { return distanceZ_; }
  void Distance_Z(float value) { distanceZ_ = value; }
  // The objects to arrange, in layout order.
  std::vector<eng::Ref<eng::Transform>>& Transforms() { return transforms_; }
  const std::vector<eng::Ref<eng::Transform>>& Transforms() const { return transforms_; }
  void Transforms(std::vector<eng::Ref<eng::Transform>> value) { transforms_ = std::move(value); }

  void ApplyLineOrder(LineAnchor anchor, int customIndex = 0);
  // Element k sits in row k / col and column k mod col.
  void ApplyTableOrder(TableAnchor anchor, Axis2D axis, int col, int customIndex = 0);
  // Element k sits in layer k / (col x row), and within it in row (k mod (col x row)) / col and
  // column k mod col.
  void ApplyCubeOrder(CubeAnchor anchor, int col, int row, int customIndex = 0);

  // The count check: warns and refuses too few elements, columns or rows.
  bool IsCountSafe(WarningRequest warning, int col = 0, int row = 0) const;
  // Takes an index inside the list; logs an error for any other.
  bool TrySetCustomIndex(int customIndex, int& result) const;
  int GetStandardIndexFromLineAnchor(LineAnchor anchor) const;
  int GetStandardIndexFromTableAnchor(TableAnchor anchor, int col) const;
  int GetStandardIndexFromCubeAnchor(CubeAnchor anchor, int col, int row) const;
  // The offset of a table cell `vector` = (column difference, row difference) on the plane.
  eng::Vector3 SetDistanceByAxis2D(const eng::Vector2& vector, Axis2D axis, int col, int row) const;

 private:
  // The anchor index for a layout, or -1 (logged) when it is unusable.
  bool ResolveAnchor(int standardIndex, bool custom, int customIndex, int& anchor) const;
  void MoveAll(int anchor, const std::function<eng::Vector3(int)>& offset) const;

  float distanceX_ = 0.f;
  float distanceY_ = 0.f;
  float distanceZ_ = 0.f;
  std::vector<eng::Ref<eng::Transform>> transforms_;
};

}  // namespace PositionOrder
