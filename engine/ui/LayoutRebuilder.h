#pragma once
// Marking layouts for rebuild and rebuilding them.
//
// The layout root of a rectangle is the topmost of the chain of its parents that carry a layout
// group (the rectangle itself when its parent has none). Marking queues that root for the UI
// system's next update pass; a root without any layout controller needs no rebuild.
namespace eng {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Rebuilds the layout below `rect` (taken as the root) at once.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // One rebuild of `root`: inputs and controls for the horizontal axis, then for the vertical one.
  static void Rebuild(RectTransform& root);
};

}  // namespace eng
