/*
 * Resolves sorting layers by linear search in the running engine's table, where an entry's index
 * is its draw position and its id comes from a counter. Without an engine, lookups know only
 * "Default" and Define throws.
 */
#include "engine/ui/SortingLayer.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace eng {
namespace {
SortingLayer::Table* CurrentTable() {
  Engine* e = Engine::TryGet();
  return e ? &e->Service<SortingLayer::Table>() : nullptr;
}
}  // namespace

// Starting from "Default" alone, defining "Actors" returns id 1 at position 1; defining it again
// adds nothing and returns 1.
int SortingLayer::Define(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("SortingLayer::Define: the layer name is empty");
  Table* t = CurrentTable();
  if (!t) throw std::logic_error("SortingLayer::Define(\"" + name + "\"): no engine is running");
  for (const auto& e : t->entries)
    if (e.name == name) return e.id;
  t->entries.push_back({t->nextId, name});
  return t->nextId++;
}

int SortingLayer::NameToID(std::string_view name) {
  if (Table* t = CurrentTable()) {
    for (const auto& e : t->entries)
      if (e.name == name) return e.id;
    return -1;
  }
  return name == "Default" ? kDefaultId : -1;
}

std::string SortingLayer::IDToName(int id) {
  if (Table* t = CurrentTable()) {
    for (const auto& e : t->entries)
      if (e.id == id) return e.name;
    return "";
  }
  return id == kDefaultId ? "Default" : "";
}

// An unknown id yields 0, the same position as "Default", so callers cannot tell the two apart
// from this result.
int SortingLayer::GetLayerValueFromID(int id) {
  if (Table* t = CurrentTable())
    for (size_t i = 0; i < t->entries.size(); ++i)
      if (t->entries[i].id == id) return static_cast<int>(i);
  return 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const int id = NameToID(name);
  return id < 0 ? 0 : GetLayerValueFromID(id);
}

std::vector<std::string> SortingLayer::Names() {
  std::vector<std::string> out;
  if (Table* t = CurrentTable()) {
    for (const auto& e : t->entries) out.push_back(e.name);
  } else {
    out.push_back("Default");
  }
  return out;
}

}  // namespace eng
