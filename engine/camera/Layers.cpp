/*
 * Translates between layer names and layer numbers from two sources: a fixed built-in table and
 * the names one engine stores. Lookups consult the built-in table first and still work when no
 * engine is running, while storing a new name goes through the engine. Both ways of naming a layer
 * look the name up before they write, which keeps one name from standing for two layers.
 */
#include "engine/camera/Layers.h"

#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <array>
#include <stdexcept>

namespace eng {
namespace {

// Slots not named here stay empty, and an empty slot is how the code below recognises a layer that
// is not built in, such as 3.
constexpr std::array<std::string_view, Layers::kCount> kBuiltIn = [] {
  std::array<std::string_view, Layers::kCount> names{};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}();

bool IsBuiltIn(int layer) { return !kBuiltIn[static_cast<size_t>(layer)].empty(); }

// The names the game gave to its layers, per engine.
class LayerNames {
 public:
  explicit LayerNames(Engine&) {}
  std::array<std::string, Layers::kCount> names;
};

LayerNames* Names() {
  Engine* e = Engine::TryGet();
  return e ? &e->Service<LayerNames>() : nullptr;
}

// The view points into the built-in table or the engine's own string, so it must not outlive them.
// The layer must already be within 0..31, since the index is not checked here.
std::string_view NameOf(const LayerNames* names, int layer) {
  const auto i = static_cast<size_t>(layer);
  if (!kBuiltIn[i].empty()) return kBuiltIn[i];
  return names ? std::string_view(names->names[i]) : std::string_view();
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers have an empty name as well, so without this test an empty query could match
  // one, for example layer 3.
  if (name.empty()) return -1;
  const LayerNames* names = Names();
  for (int i = 0; i < Layers::kCount; ++i)
    if (NameOf(names, i) == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::kCount) return {};
  return std::string(NameOf(Names(), layer));
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t bits = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) throw std::invalid_argument(fmt::format("LayerMask::GetMask: no layer is named \"{}\"", name));
    // "Water" and "UI" give 16 | 32 = 48. Repeating a name changes nothing, and the unsigned shift
    // keeps bit 31 well defined.
    bits |= 1u << layer;
  }
  return LayerMask(static_cast<int>(bits));
}

void Layers::Define(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount)
    throw std::invalid_argument(fmt::format("Layers::Define: layer {} is outside 0..31", layer));
  if (name.empty()) throw std::invalid_argument(fmt::format("Layers::Define: empty name for layer {}", layer));
  if (IsBuiltIn(layer)) {
    if (kBuiltIn[static_cast<size_t>(layer)] == name) return;
    throw std::invalid_argument(fmt::format("Layers::Define: layer {} is the built-in layer \"{}\"", layer,
                                            kBuiltIn[static_cast<size_t>(layer)]));
  }
  Engine& e = Engine::Get();
  auto& names = e.Service<LayerNames>().names;
  const int existing = NameToLayer(name);
  // Tested before the check for an occupied layer, so that repeating a definition returns quietly
  // instead of throwing.
  if (existing == layer) return;
  if (existing >= 0)
    throw std::invalid_argument(fmt::format("Layers::Define: \"{}\" already names layer {}", name, existing));
  if (!names[static_cast<size_t>(layer)].empty())
    throw std::invalid_argument(
        fmt::format("Layers::Define: layer {} is already named \"{}\"", layer, names[static_cast<size_t>(layer)]));
  names[static_cast<size_t>(layer)] = name;
}

int Layers::Register(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("Layers::Register: empty layer name");
  if (const int existing = NameToLayer(name); existing >= 0) return existing;
  auto& names = Engine::Get().Service<LayerNames>().names;
  // Layers 3, 6 and 7 have no built-in name but lie below this start, so they can be named through
  // Define alone.
  for (int i = kFirstUserLayer; i < kCount; ++i)
    if (names[static_cast<size_t>(i)].empty()) {
      names[static_cast<size_t>(i)] = name;
      return i;
    }
  throw std::length_error(fmt::format("Layers::Register: no free layer left for \"{}\"", name));
}

}  // namespace eng
