#pragma once
// Sorting layers: named, ordered draw layers of canvases and sprite renderers. A later layer
// draws over an earlier one; within a layer the sorting order decides. "Default" (id 0) always
// exists and comes first; the game defines its own layers at start-up, in draw order.
// Layers are kept per engine; without a running engine only "Default" is known.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

class SortingLayer {
 public:
  static constexpr int kDefaultId = 0;

  // Appends a layer after the existing ones and returns its id; a name that already exists
  // keeps its place and id. Throws std::invalid_argument for an empty name.
  static int Define(const std::string& name);
  // The id of a layer, or -1 when no layer has that name.
  static int NameToID(std::string_view name);
  // The name of a layer id, or "" for an unknown id.
  static std::string IDToName(int id);
  // Draw position of a layer (0 for "Default", then 1, 2, ... in order of definition); 0 for unknown ids.
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(std::string_view name);
  // Names in draw order.
  static std::vector<std::string> Names();

  // Per-engine table behind the static functions.
  class Table {
   public:
    explicit Table(Engine&) {}
    struct Entry {
      int id;
      std::string name;
    };
    std::vector<Entry> entries{{kDefaultId, "Default"}};
    int nextId = 1;
  };
};

}  // namespace eng
