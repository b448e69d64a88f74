/*
 * Reports the width and height a grid of equal cells needs, then places the children in it. A
 * fixed column or row count gives the other count by rounding up; the flexible case derives its
 * counts from the rectangle's size when placing. The height calculation can read the current
 * width, so the width must be settled before it runs. Positions come from each child's index,
 * first counted along the start axis and then mirrored for the start corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {
namespace {
// Rounds up so that a partly filled line counts: 7 cells at 3 a line give (7 + 3 - 1) / 3 = 3
// lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// Cells that fit along an axis of `length` (at least 1).
int CellsThatFit(float length, float padding, float cell, float spacing) {
  if (cell + spacing <= 0.f) return INT_MAX;
  // A line of n cells has n - 1 gaps, so one spacing is added before dividing. With length 340,
  // padding 20, cell 100 and spacing 10 this is 330.001 / 110, giving 3; the 0.001 keeps rounding
  // error from losing a cell that fits exactly.
  return std::max(1, static_cast<int>(std::floor((length - padding + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
  if (count < 1)
    throw std::invalid_argument("GridLayoutGroup::SetConstraintCount: " + std::to_string(count) + " is below 1");
  SetProperty(constraintCount_, count);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren_.size());
  int minColumns = 0, preferredColumns = 0;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = constraintCount_;
      break;
    case Constraint::FixedRowCount:
      minColumns = preferredColumns = CeilDiv(count, constraintCount_);
      break;
    case Constraint::Flexible:
      minColumns = 1;
      // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
      break;
  }
  const float padding = static_cast<float>(Padding().Horizontal());
  auto width = [&](int columns) {
    return padding + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren_.size());
  int rows = 0;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      rows = CeilDiv(count, constraintCount_);
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      break;
    case Constraint::Flexible: {
      const float width = GetRectTransform().GetRect().width;
      const int columns = CellsThatFit(width, static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
      rows = CeilDiv(count, columns);
      break;
    }
  }
  const float height =
      static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  SetLayoutInputForAxis(height, height, -1.f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes first; positions of both axes are set in the vertical pass, when the size is final.
  for (RectTransform* child : RectChildren()) SetChildAlongAxis(*child, 0, 0.f, cellSize_.x);
}

void GridLayoutGroup::SetLayoutVertical() {
  const auto children = RectChildren();
  const int count = static_cast<int>(children.size());
  // Past this point count is at least 1, which keeps the upper bounds of the clamps below from
  // falling under their lower bound of 1.
  if (count == 0) return;
  const Vector2 size = GetRectTransform().GetRect().Size();

  int columns = 1, rows = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      columns = constraintCount_;
      rows = CeilDiv(count, columns);
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      columns = CeilDiv(count, rows);
      break;
    case Constraint::Flexible:
      columns = CellsThatFit(size.x, static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
      rows = CellsThatFit(size.y, static_cast<float>(Padding().Vertical()), cellSize_.y, spacing_.y);
      break;
  }

  // Relies on the order of Corner: the remainder picks right, the quotient picks lower, so
  // LowerLeft (2) gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int perMainAxis, actualColumns, actualRows;
  if (startAxis_ == StartAxis::Horizontal) {
    perMainAxis = columns;
    // Only occupied cells count towards the block that is aligned: 3 children with room for 5
    // columns give 3 columns and 1 row.
    actualColumns = std::clamp(columns, 1, count);
    actualRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = rows;
    actualRows = std::clamp(rows, 1, count);
    actualColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
  }
  const float cols = static_cast<float>(actualColumns), rowsF = static_cast<float>(actualRows);
  const Vector2 required(cols * cellSize_.x + (cols - 1) * spacing_.x, rowsF * cellSize_.y + (rowsF - 1) * spacing_.y);
  const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));

  for (int i = 0; i < count; ++i) {
    int x, y;
    if (startAxis_ == StartAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the occupied columns: with 3 of them, index 0 lands in column 2.
    if (cornerX == 1) x = actualColumns - 1 - x;
    if (cornerY == 1) y = actualRows - 1 - y;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                      start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                      start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace eng
