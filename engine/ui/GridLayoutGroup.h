#pragma once
// Children in a grid of equal cells. Cells fill rows (start axis horizontal) or columns from the
// start corner; the number of columns or rows can be fixed, otherwise as many as fit.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
 public:
  ENG_CLONEABLE(GridLayoutGroup)
  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup&) = default;

  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner StartCorner() const { return startCorner_; }
  void SetStartCorner(Corner c) { SetProperty(startCorner_, c); }
  StartAxis GetStartAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis a) { SetProperty(startAxis_, a); }
  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(const Vector2& size) { SetProperty(cellSize_, size); }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(const Vector2& spacing) { SetProperty(spacing_, spacing); }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint c) { SetProperty(constraint_, c); }
  int ConstraintCount() const { return constraintCount_; }
  // Throws std::invalid_argument for a count below 1.
  void SetConstraintCount(int count);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  Corner startCorner_ = Corner::UpperLeft;
  StartAxis startAxis_ = StartAxis::Horizontal;
  Vector2 cellSize_{100.f, 100.f};
  Vector2 spacing_{0.f, 0.f};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace eng
