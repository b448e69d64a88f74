/*
 * Every Apply method takes the same path: IsCountSafe refuses counts that are too small, a
 * GetStandardIndex method turns the named anchor into a list index, ResolveAnchor checks it or
 * swaps in the custom one, and MoveAll writes positions from an offset function. The count check
 * has to come first, because the table and cube formulas divide by the column and row counts. When
 * a check fails, nothing has been moved yet.
 */
#include "game/ui/PositionOrderer.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace PositionOrder {

bool PositionOrderer::IsCountSafe(WarningRequest warning, int col, int row) const {
  if (static_cast<int>(transforms_.size()) < MIN_COUNT) {
    eng::Log::Warning("Transform count in list is too small.");
    return false;
  }
  // Tables and cubes both need the column count, so only TransformOnly skips this test. A count
  // that a layout does not use may stay at its default of 0.
  if (warning != WarningRequest::TransformOnly && col < MIN_COUNT) {
    eng::Log::Warning("Column count is too small.");
    return false;
  }
  if (warning == WarningRequest::ColumnAndRow && row < MIN_COUNT) {
    eng::Log::Warning("Row count is too small.");
    return false;
  }
  return true;
}

bool PositionOrderer::TrySetCustomIndex(int customIndex, int& result) const {
  if (customIndex >= 0 && customIndex < static_cast<int>(transforms_.size())) {
    result = customIndex;
    return true;
  }
  eng::Log::Error("Custom index out of range: " + std::to_string(customIndex));
  return false;
}

int PositionOrderer::GetStandardIndexFromLineAnchor(LineAnchor anchor) const {
  const int n = static_cast<int>(transforms_.size());
  switch (anchor) {
    case LineAnchor::Start:
      return 0;
    case LineAnchor::Center:
      return n / 2;
    case LineAnchor::End:
      return n - 1;
    // The 0 returned for Custom is a placeholder; ResolveAnchor replaces it with the caller's
    // index.
    case LineAnchor::Custom:
      break;
  }
  return 0;
}

int PositionOrderer::GetStandardIndexFromTableAnchor(TableAnchor anchor, int col) const {
  const int n = static_cast<int>(transforms_.size());
  // Rounds up so that a short last row counts: 7 elements in 3 columns give (7 + 2) / 3 = 3 rows.
  // BottomMiddle is then 3 * 2 + 1 = 7, one past the last index, and ResolveAnchor refuses it.
  const int rows = (n + col - 1) / col;
  switch (anchor) {
    case TableAnchor::TopLeft:
      return 0;
    case TableAnchor::TopMiddle:
      return col / 2;
    case TableAnchor::TopRight:
      return col - 1;
    case TableAnchor::MiddleLeft:
      return col * (rows / 2);
    case TableAnchor::Center:
      return n / 2;
    case TableAnchor::MiddleRight:
      return col * (rows / 2) + col - 1;
    case TableAnchor::BottomLeft:
      return col * (rows - 1);
    case TableAnchor::BottomMiddle:
      return col * (rows - 1) + col / 2;
    case TableAnchor::BottomRight:
      return n - 1;
    case TableAnchor::Custom:
      break;
  }
  return 0;
}

int PositionOrderer::GetStandardIndexFromCubeAnchor(CubeAnchor anchor, int col, int row) const {
  const int n = static_cast<int>(transforms_.size());
  const int layer = col * row;
  const int layers = static_cast<int>(std::ceil(static_cast<double>(n) / layer));
  // First index of the middle layer. For 27 elements in 3 x 3 layers it is (3 / 2) * 9 = 9, so
  // Forward is 10, Left 12, Right 14 and Back 16, while Up is 4 and Down 22.
  const int middle = (layers / 2) * layer;
  switch (anchor) {
    case CubeAnchor::Up:
      return layer / 2;
    case CubeAnchor::Forward:
      return middle + col / 2;
    case CubeAnchor::Left:
      return middle + (row / 2) * col;
    case CubeAnchor::Center:
      return n / 2;
    case CubeAnchor::Right:
      return middle + (row / 2) * col + col - 1;
    case CubeAnchor::Back:
      return middle + layer - 1 - col / 2;
    case CubeAnchor::Down:
      return n - 1 - layer / 2;
    case CubeAnchor::Custom:
      break;
  }
  return 0;
}

eng::Vector3 PositionOrderer::SetDistanceByAxis2D(const eng::Vector2& vector, Axis2D axis, int, int) const {
  switch (axis) {
    case Axis2D::XY:
      return {distanceX_ * vector.x, distanceY_ * vector.y, 0.f};
    case Axis2D::XZ:
      return {distanceX_ * vector.x, 0.f, distanceZ_ * vector.y};
    case Axis2D::ZY:
      return {0.f, distanceY_ * vector.y, distanceZ_ * vector.x};
  }
  return {0.f, 0.f, 0.f};
}

bool PositionOrderer::ResolveAnchor(int standardIndex, bool custom, int customIndex, int& anchor) const {
  const int n = static_cast<int>(transforms_.size());
  if (custom) {
    // This overwrites the local copy of standardIndex, so the destroyed check below covers custom
    // indices too. The caller's anchor is written only on success.
    if (!TrySetCustomIndex(customIndex, standardIndex)) return false;
  } else if (standardIndex < 0 || standardIndex >= n) {
    // A short last row or layer can put a named anchor beyond the list: refused.
    eng::Log::Error("Anchor index " + std::to_string(standardIndex) + " is outside the " + std::to_string(n) +
                    " transforms of the layout.");
    return false;
  }
  if (!transforms_[static_cast<size_t>(standardIndex)]) {
    eng::Log::Error("The anchor transform " + std::to_string(standardIndex) + " has been destroyed.");
    return false;
  }
  anchor = standardIndex;
  return true;
}

void PositionOrderer::MoveAll(int anchor, const std::function<eng::Vector3(int)>& offset) const {
  // ResolveAnchor has already checked this reference. The position is read once, before anything
  // moves.
  const eng::Vector3 origin = transforms_[static_cast<size_t>(anchor)]->Position();
  // A destroyed element is skipped but still uses up its index, so its place stays empty and later
  // elements do not close up.
  for (size_t k = 0; k < transforms_.size(); ++k)
    if (eng::Transform* t = transforms_[k].TryGet()) t->SetPosition(origin + offset(static_cast<int>(k)));
}

void PositionOrderer::ApplyLineOrder(LineAnchor anchor, int customIndex) {
  if (!IsCountSafe(WarningRequest::TransformOnly)) return;
  int a = 0;
  if (!ResolveAnchor(GetStandardIndexFromLineAnchor(anchor), anchor == LineAnchor::Custom, customIndex, a)) return;
  const eng::Vector3 spacing(distanceX_, distanceY_, distanceZ_);
  MoveAll(a, [&](int k) { return spacing * static_cast<float>(k - a); });
}

void PositionOrderer::ApplyTableOrder(TableAnchor anchor, Axis2D axis, int col, int customIndex) {
  if (!IsCountSafe(WarningRequest::Column, col)) return;
  int a = 0;
  if (!ResolveAnchor(GetStandardIndexFromTableAnchor(anchor, col), anchor == TableAnchor::Custom, customIndex, a))
    return;
  const int n = static_cast<int>(transforms_.size());
  const int rows = (n + col - 1) / col;
  MoveAll(a, [&](int k) {
    const float dc = static_cast<float>(k % col - a % col);
    // Anchor minus element, the reverse of the column difference, so with positive distances later
    // rows go toward negative y or z. With 3 columns and anchor 4, element 8 gets dc = 2 - 1 = 1
    // and dr = 1 - 2 = -1.
    const float dr = static_cast<float>(a / col - k / col);
    return SetDistanceByAxis2D({dc, dr}, axis, col, rows);
  });
}

void PositionOrderer::ApplyCubeOrder(CubeAnchor anchor, int col, int row, int customIndex) {
  if (!IsCountSafe(WarningRequest::ColumnAndRow, col, row)) return;
  int a = 0;
  if (!ResolveAnchor(GetStandardIndexFromCubeAnchor(anchor, col, row), anchor == CubeAnchor::Custom, customIndex, a))
    return;
  const int layer = col * row;
  auto column = [&](int k) { return k % col; };
  // The remainder removes the full layers first: with 3 x 3 layers, element 14 is in row (14 % 9)
  // / 3 = 1 of layer 1.
  auto rowOf = [&](int k) { return (k % layer) / col; };
  auto layerOf = [&](int k) { return k / layer; };
  MoveAll(a, [&](int k) {
    return eng::Vector3(distanceX_ * static_cast<float>(column(k) - column(a)),
                        distanceY_ * static_cast<float>(layerOf(a) - layerOf(k)),
                        distanceZ_ * static_cast<float>(rowOf(a) - rowOf(k)));
  });
}

}  // namespace PositionOrder
