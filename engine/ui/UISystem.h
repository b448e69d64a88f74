#pragma once
// The per-engine state of the UI: registries of canvases, graphics, rectangles and layout
// groups, and the update pass that keeps them consistent.
//
// Refresh() (run by the event system before it routes the frame's input, and at the Render hook) makes root canvases
// follow the screen, their scalers and cameras, lays out against their parents the rectangles created, attached or
// moved since the last pass, with their descendants (a change of anchors, pivot or size lays the children out at
// once), and rebuilds the layouts marked for rebuild. A renderer that draws UI should call Refresh() first; calling it
// again within a frame is cheap.
#include "engine/core/Object.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The running engine's UI system (made on first use); TryGet gives null when there is none yet.
  static UISystem& Get();
  static UISystem* TryGet();

  void Refresh();
  // Places every root canvas for the current screen and lays rectangles out against their parents
  // (the first part of Refresh; also run at once when the resolution changes).
  void UpdateCanvasesAndRects();

  // Registries, filled by the components themselves.
  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  std::vector<Canvas*> Canvases();
  void AddGraphic(Graphic& g);
  void RemoveGraphic(Graphic& g);
  std::vector<Graphic*> Graphics();
  void AddRectTransform(RectTransform& r);
  void RemoveRectTransform(RectTransform& r);
  void AddLayoutGroup(LayoutGroup& g);
  void RemoveLayoutGroup(LayoutGroup& g);

  // Queues the topmost rectangle of a tree with rectangles marked for layout (RectTransform does).
  void QueueSync(RectTransform& top);
  // Queues a layout root for the next rebuild pass.
  void MarkLayoutRoot(RectTransform& root);
  bool IsMarkedForRebuild(const RectTransform& root) const;
  // Rebuilds the marked layouts now (the update pass does this).
  void RebuildMarkedLayouts();

 private:
  // Live components in order of registration; adding and removing are constant time, the dead
  // and removed are swept out when the list is read.
  template <class T>
  class Registry {
   public:
    void Add(T& item) {
      const int id = item.InstanceId();
      if (!ids_.insert(id).second) return;
      // Removed and added again before a sweep: the old entry is still in the list.
      if (removed_.erase(id) == 0) items_.emplace_back(id, Ref<T>(&item));
    }
    void Remove(T& item) {
      if (ids_.erase(item.InstanceId())) removed_.insert(item.InstanceId());
    }
    std::vector<T*> Live() {
      std::erase_if(items_, [this](const std::pair<int, Ref<T>>& e) {
        if (e.second && ids_.count(e.first)) return false;
        ids_.erase(e.first);
        removed_.erase(e.first);
        return true;
      });
      std::vector<T*> out;
      out.reserve(items_.size());
      for (const auto& e : items_) out.push_back(e.second.TryGet());
      return out;
    }

   private:
    std::vector<std::pair<int, Ref<T>>> items_;
    std::unordered_set<int> ids_;
    std::unordered_set<int> removed_;
  };

  Engine& engine_;
  int renderHook_ = 0;
  int resolutionListener_ = 0;
  bool refreshing_ = false;
  Registry<Canvas> canvases_;
  Registry<Graphic> graphics_;
  Registry<LayoutGroup> groups_;
  std::vector<Ref<RectTransform>> dirtyRoots_;
  std::vector<Ref<RectTransform>> syncQueue_;
  unsigned long long registrations_ = 0;
  Ref<RectTransform> rebuilding_;
};

}  // namespace eng
