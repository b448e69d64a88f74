#pragma once
// The parts of the layout system. A layout element reports the sizes it would like; a layout
// controller sets sizes and positions: a layout group those of its children, a self controller
// (a size fitter) its own; a layout ignorer takes its object out of its parent's layout.
//
// A rebuild works per axis: first every element computes its horizontal input (children before
// parents), then the controllers set widths (parents before children); then the same for heights,
// so that heights can depend on the widths just set.
namespace eng {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // A negative value means "no opinion".
  virtual float MinWidth() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual float FlexibleWidth() const = 0;
  virtual float MinHeight() const = 0;
  virtual float PreferredHeight() const = 0;
  virtual float FlexibleHeight() const = 0;
  // Among several elements of one object, the values of the highest priority win.
  virtual int LayoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};

class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

}  // namespace eng
