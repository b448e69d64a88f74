#pragma once
// The meshes of the UI graphics that carry mesh modifiers (see IMeshModifier), kept between
// frames (a per-engine service): each graphic's items in its local units, with the key of what
// they were made from. The canvas collector rebuilds a graphic's entry (and runs its modifiers)
// only when the key changed, and places the kept items in the world every frame. Entries of
// graphics that were not drawn in the last collect are dropped at the start of the next.
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/render/RenderPlan.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;

class UIMeshCache {
 public:
  explicit UIMeshCache(Engine&) {}

  // What shapes a graphic's mesh.
  struct Key {
    unsigned drawVersion = 0;
    Color color;
    Rect rect;
    const void* art = nullptr;  // the image's art file, null for none
    Vector2 uvScale{1.f}, uvOffset{0.f};
    std::size_t modifiers = 0;  // the modifiers' keys and states
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Entry {
    Key key;
    bool built = false;
    bool used = false;
    std::vector<DrawItem> items;  // in the graphic's local units, no clip, full alpha
  };

  // The entry of a graphic (by instance id), made on first use; marked as used.
  Entry& For(int graphicId);
  void CountRebuild() { ++rebuilds_; }
  // Starts a collect: entries not used since the last one go.
  void BeginCollect();

  // Meshes rebuilt since the engine started (for tests and benchmarks).
  long Rebuilds() const { return rebuilds_; }
  size_t Size() const { return entries_.size(); }

 private:
  std::unordered_map<int, Entry> entries_;
  long rebuilds_ = 0;
};

}  // namespace eng
