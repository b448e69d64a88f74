/*
 * Stores fixed layout values and requests a rebuild when one changes. Setters go through the Set
 * template, which calls SetDirty only for a different value; the layout pass later reads the
 * values through the getters.
 */
#pragma once
// Overrides the sizes an object's other layout elements report (it has the higher priority),
// or takes the object out of its parent's layout. Negative values leave a size alone.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  ENG_CLONEABLE(LayoutElement)
  LayoutElement() = default;
  LayoutElement(const LayoutElement&) = default;

  bool IgnoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool value) { Set(ignoreLayout_, value); }

  // Nothing to compute: the getters return stored values, so both input passes are empty.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return minWidth_; }
  float PreferredWidth() const override { return preferredWidth_; }
  float FlexibleWidth() const override { return flexibleWidth_; }
  float MinHeight() const override { return minHeight_; }
  float PreferredHeight() const override { return preferredHeight_; }
  float FlexibleHeight() const override { return flexibleHeight_; }
  int LayoutPriority() const override { return layoutPriority_; }

  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int v) { Set(layoutPriority_, v); }

 protected:
  // Enabling or disabling changes whether these values count, so both request a new layout.
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  template <class T>
  void Set(T& field, T value) {
    // Skipping equal values lets callers set the same size repeatedly without causing rebuilds.
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();

  bool ignoreLayout_ = false;
  // -1 is negative and so means "no opinion" until a size is set.
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  // One above the 0 that LayoutGroup reports, so these values win on an object having both.
  int layoutPriority_ = 1;
};

}  // namespace eng
